// A character file, read the way the game reads it: written as
// mods/characters/fuzz.json in a game folder of its own (nothing else in
// it), then a character is made from it.
#include "Character.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "flixel/FlxG.h"

FUZZ_TARGET(character) {
    static const std::filesystem::path folder = FuzzSupport::gameFolder("character-fuzz", {"mods/characters", "assets"});
    FuzzSupport::Sandbox sandbox;
    if (!FlxG::bitmap) FlxG::initServices();
    FuzzSupport::InGameFolder inFolder(folder, "mods/characters/fuzz.json", data, size);
    auto character = makeRef<Character>(0, 0, "fuzz");
    character->dance();
    character->update(1.0 / 60);
}
