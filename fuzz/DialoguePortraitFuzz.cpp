// A dialogue portrait file, read the way the dialogue box reads it: written
// as mods/images/dialogue/fuzz.json in a game folder of its own (nothing else
// in it), then a portrait is made from it and plays each of its expressions.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "DialogueCharacter.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "Paths.h"
#include "flixel/FlxG.h"

namespace {

const std::filesystem::path& gameFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "portrait-fuzz-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
        std::filesystem::create_directories(std::filesystem::path(name.data()) / "mods" / "images" / "dialogue");
        std::filesystem::create_directories(std::filesystem::path(name.data()) / "assets");
        return std::filesystem::path(name.data());
    }();
    return folder;
}

}  // namespace

FUZZ_TARGET(dialogueportrait) {
    FuzzSupport::Sandbox sandbox;
    if (!FlxG::bitmap) FlxG::initServices();
    std::ofstream(gameFolder() / "mods/images/dialogue/fuzz.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(gameFolder());
    Paths::resetForTests();
    {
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
    Paths::resetForTests();
    std::filesystem::current_path(previous);
}
