// A dialogue portrait file, read the way the dialogue box reads it: written
// as mods/images/dialogue/fuzz.json in a game folder of its own (nothing else
// in it), then a portrait is made from it and plays each of its expressions.
#include "DialogueCharacter.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "flixel/FlxG.h"

FUZZ_TARGET(dialogueportrait) {
    static const std::filesystem::path folder =
        FuzzSupport::gameFolder("portrait-fuzz", {"mods/images/dialogue", "assets"});
    FuzzSupport::Sandbox sandbox;
    if (!FlxG::bitmap) FlxG::initServices();
    FuzzSupport::InGameFolder inFolder(folder, "mods/images/dialogue/fuzz.json", data, size);
    auto portrait = makeRef<DialogueCharacter>(0, 0, "fuzz");
    for (const DialogueAnimRecord& anim : portrait->jsonFile.animations) {
        portrait->playAnim(anim.anim, false);
        portrait->update(1.0 / 60);
        portrait->playAnim(anim.anim, true);
        portrait->animationIsLoop();
    }
    portrait->playAnim(std::nullopt);
    portrait->update(1.0 / 60);
}
