// A dialogue file, read the way a song's script hands it over: written as
// mods/data/fuzz/dialogue.json in a game folder of its own (nothing else in
// it), parsed, then played as a scene line by line.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "Alphabet.h"
#include "DialogueBoxVexel.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "Paths.h"
#include "flixel/FlxG.h"

namespace {

const std::filesystem::path& gameFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "dialogue-fuzz-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
        std::filesystem::create_directories(std::filesystem::path(name.data()) / "mods" / "data" / "fuzz");
        std::filesystem::create_directories(std::filesystem::path(name.data()) / "assets");
        return std::filesystem::path(name.data());
    }();
    return folder;
}

}  // namespace

FUZZ_TARGET(dialogue) {
    FuzzSupport::Sandbox sandbox;
    if (!FlxG::bitmap) FlxG::initServices();
    std::ofstream(gameFolder() / "mods/data/fuzz/dialogue.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(gameFolder());
    Paths::resetForTests();
    {
        Value file = DialogueBoxVexel::parseDialogue("mods/data/fuzz/dialogue.json");
        if (!file.isNull()) {
            auto box = makeRef<DialogueBoxVexel>(file, "fuzz");
            for (int i = 0; i < 64; ++i) {
                box->update(1.0 / 60);
                box->startNextDialog();
            }
            box->destroy();
        }
    }
    Alphabet::soundDialog = nullptr;
    Paths::resetForTests();
    std::filesystem::current_path(previous);
}
