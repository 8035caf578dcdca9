#pragma once
// A game folder of its own for the dialogue tests: the speech-bubble sheet
// and the default portrait "bf" of the content pack (base assets), a mods
// folder the test fills with portrait and dialogue files, and a headless
// game whose only state holds what the test adds. ACCEPT is ENTER.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "FolderLibraries.h"
#include "Paths.h"
#include "PlayerSettings.h"
#include "TempGameFolder.h"
#include "TraceCapture.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/input/FlxKey.h"
#include "openfl/utils/Assets.h"
#include "test/TestDriver.h"

class DialogueFixture : public ::testing::Test {
public:
    static constexpr double FRAME = 1.0 / 60.0;

protected:
    void SetUp() override {
        const char* gameDir = std::getenv("GAME_DIR");
        pack_ = gameDir && *gameDir ? std::filesystem::path(gameDir) : std::filesystem::current_path();
        folder_ = std::make_unique<TempGameFolder>("dialogue");
        game_ = folder_->root();
        copyFromPack("assets/shared/images/speech_bubble.png", "assets/shared/images/speech_bubble.png");
        copyFromPack("assets/shared/images/speech_bubble.xml", "assets/shared/images/speech_bubble.xml");
        for (const char* file : {"bf.json", "BF_Dialogue.png", "BF_Dialogue.xml"}) {
            copyFromPack(std::string("assets/images/dialogue/") + file, std::string("assets/images/dialogue/") + file);
            copyFromPack(std::string("assets/images/dialogue/") + file, std::string("mods/images/dialogue/") + file);
        }
        std::filesystem::create_directories(game_ / "mods/data");
        Log::setEcho(false);
        ClientPrefs::globalAntialiasing = true;
        PlayerSettings::reset();
        driver = std::make_unique<TestDriver>([s = state] { return s; });
        relist();  // the engine's start-up reads the (absent) manifests
        PlayerSettings::init();
        driver->step();
    }

    void TearDown() override {
        if (HasFailure())
            for (const std::string& line : trace.lines()) std::fprintf(stderr, "trace: %s\n", line.c_str());
        driver.reset();
        Alphabet::soundDialog = nullptr;
        PlayerSettings::reset();
        Paths::resetForTests();
        Assets::resetLibraries();
        Log::setEcho(true);
        folder_.reset();
    }

    void copyFromPack(const std::string& from, const std::string& to) const {
        std::filesystem::create_directories((game_ / to).parent_path());
        std::filesystem::copy_file(pack_ / from, game_ / to, std::filesystem::copy_options::overwrite_existing);
    }
    // Copies a folder of the content pack into the same place here (before
    // the libraries are listed: call it from SetUp, then relist).
    void copyPackFolder(const std::string& folder) const {
        std::filesystem::create_directories(game_ / folder);
        std::filesystem::copy(pack_ / folder, game_ / folder,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    // Lists the asset libraries of this folder again (after copies).
    static void relist() {
        Assets::resetLibraries();
        listFolderLibraries();
        Paths::resetForTests();
        Paths::setCurrentLevel("shared");  // as the screen change sets it before gameplay
    }
    // Writes a file below the game folder (a relative path from its root).
    void write(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories((game_ / path).parent_path());
        std::ofstream(game_ / path, std::ios::binary) << text;
    }
    // A portrait file in the mods folder on the content pack's "bf" sheet,
    // with the expressions "talk" and "angry" unless others are given.
    void writePortrait(const std::string& name, const std::string& side, const std::string& extra = "",
                       const std::string& animations = "") const {
        const std::string anims = !animations.empty() ? animations : R"([
            {"anim": "talk", "loop_name": "BF talk loop", "loop_offsets": [5, 6],
             "idle_name": "BF talk idle", "idle_offsets": [7, 8]},
            {"anim": "angry", "loop_name": "BF angry loop", "loop_offsets": [1, 2],
             "idle_name": "BF angry idle", "idle_offsets": [3, 4]}])";
        write("mods/images/dialogue/" + name + ".json",
              R"({"image": "BF_Dialogue", "dialogue_pos": ")" + side + R"(", "position": [0, 0], "scale": 1)" +
                  extra + R"(, "animations": )" + anims + "}");
    }
    static Value parsed(const std::string& json) { return Json::parse(json).value; }

    // One frame with the key held down in it (the press is seen in that frame).
    void tap(int key) {
        driver->keyDown(key);
        driver->step(1, FRAME);
        driver->keyUp(key);
    }
    void accept() { tap(FlxKey::ENTER); }
    void frames(int count) { driver->step(count, FRAME); }
    // Steps until done() holds; false after maxFrames.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            driver->step(1, FRAME);
        }
        return done();
    }

    Ref<FlxState> state = makeRef<FlxState>();
    std::unique_ptr<TestDriver> driver;
    TraceCapture trace;

private:
    std::unique_ptr<TempGameFolder> folder_;
    std::filesystem::path pack_, game_;
};
