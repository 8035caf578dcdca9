// A dialogue file, read the way a song's script hands it over: written as
// mods/data/fuzz/dialogue.json in a game folder of its own (nothing else in
// it), parsed, then played as a scene line by line.
#include "Alphabet.h"
#include "DialogueBoxVexel.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "flixel/FlxG.h"

FUZZ_TARGET(dialogue) {
    static const std::filesystem::path folder = FuzzSupport::gameFolder("dialogue-fuzz", {"mods/data/fuzz", "assets"});
    FuzzSupport::Sandbox sandbox;
    if (!FlxG::bitmap) FlxG::initServices();
    FuzzSupport::InGameFolder inFolder(folder, "mods/data/fuzz/dialogue.json", data, size);
    Value file = DialogueBoxVexel::parseDialogue("mods/data/fuzz/dialogue.json");
    if (!file.isNull()) {
        auto box = makeRef<DialogueBoxVexel>(file, "fuzz");
        for (int i = 0; i < 64; ++i) {
            box->update(1.0 / 60);
            box->startNextDialog();
        }
        box->destroy();
    }
    Alphabet::soundDialog = nullptr;
}
