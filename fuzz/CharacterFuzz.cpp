// A character file, read the way the game reads it: written as
// mods/characters/fuzz.json in a game folder of its own (nothing else in
// it), then a character is made from it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "Character.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "Paths.h"
#include "flixel/FlxG.h"

namespace {

const std::filesystem::path& gameFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "character-fuzz-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
        std::filesystem::create_directories(std::filesystem::path(name.data()) / "mods" / "characters");
        std::filesystem::create_directories(std::filesystem::path(name.data()) / "assets");
        return std::filesystem::path(name.data());
    }();
    return folder;
}

}  // namespace

FUZZ_TARGET(character) {
    FuzzSupport::Sandbox sandbox;
    if (!FlxG::bitmap) FlxG::initServices();
    std::ofstream(gameFolder() / "mods/characters/fuzz.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(gameFolder());
    Paths::resetForTests();
    {
        auto character = makeRef<Character>(0, 0, "fuzz");
        character->dance();
        character->update(1.0 / 60);
    }
    Paths::resetForTests();
    std::filesystem::current_path(previous);
}
