#pragma once
// A play state running in the headless game on the content pack, in a game
// folder of its own: "assets" and "manifest" lead to the pack, "mods" is
// the test's, where a global script can hold the first countdown back (as a
// mod that opens its dialogue first does). A recording host joins the
// scripts once the state is made. ACCEPT is ENTER.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "Alphabet.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "Paths.h"
#include "PlayState.h"
#include "PlayStateHosts.h"
#include "PlayerSettings.h"
#include "Song.h"
#include "TempGameFolder.h"
#include "TraceCapture.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/input/FlxKey.h"
#include "test/TestDriver.h"

class DialoguePlayFixture : public ::testing::Test {
public:
    static constexpr double FRAME = 1.0 / 60.0;

protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        folder_ = std::make_unique<TempGameFolder>("dialogue-play");
        game_ = folder_->root();
        const char* gameDir = std::getenv("GAME_DIR");
        const fs::path pack = gameDir && *gameDir ? fs::path(gameDir) : folder_->previous();
        fs::create_directories(game_ / "mods/scripts");
        fs::create_symlink(fs::absolute(pack / "assets"), game_ / "assets");
        fs::create_symlink(fs::absolute(pack / "manifest"), game_ / "manifest");
        Log::setEcho(false);
        PlayState::resetForTests();
        Conductor::resetForTests();
        CoolUtil::resetForTests();
        Paths::resetForTests();
        PlayerSettings::reset();
    }

    void TearDown() override {
        if (HasFailure())
            for (const std::string& line : trace.lines()) std::fprintf(stderr, "trace: %s\n", line.c_str());
        driver.reset();
        state = nullptr;
        Alphabet::soundDialog = nullptr;
        PlayerSettings::reset();
        PlayState::resetForTests();
        Conductor::resetForTests();
        CoolUtil::resetForTests();
        Paths::resetForTests();
        Log::setEcho(true);
        folder_.reset();
    }

    // Starts the game on a play state of the content pack's song; with
    // holdCountdown a mod script holds the first countdown back.
    void play(const std::string& song, bool storyMode, bool holdCountdown = false,
              EngineConfig config = TestDriver::defaultConfig()) {
        if (holdCountdown)
            std::ofstream(game_ / "mods/scripts/hold.lua") << "local held = false\n"
                                                              "function onStartCountdown()\n"
                                                              "  if not held then held = true return Function_Stop end\n"
                                                              "  return Function_Continue\n"
                                                              "end\n";
        PlayState::SONG = Song::loadFromJson(song, song);
        PlayState::isStoryMode = storyMode;
        Paths::setCurrentLevel("shared");
        state = makeRef<PlayState>();
        driver = std::make_unique<TestDriver>([s = state] { return s; }, config);
        PlayerSettings::init();
        driver->step(1, FRAME);
        recorder = makeRef<RecordingHost>("rec", log);
        state->luaArray.push_back(recorder);
    }

    void accept() {
        driver->keyDown(FlxKey::ENTER);
        driver->step(1, FRAME);
        driver->keyUp(FlxKey::ENTER);
    }
    void frames(int count) { driver->step(count, FRAME); }
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            driver->step(1, FRAME);
        }
        return done();
    }
    // How often the recording host was sent the event.
    int calls(const std::string& event) const {
        int count = 0;
        for (const auto& [name, args] : recorder->calls) count += name == event;
        return count;
    }
    // The first argument of the last call of the event (null when none).
    Value lastArgument(const std::string& event) const {
        for (auto it = recorder->calls.rbegin(); it != recorder->calls.rend(); ++it)
            if (it->first == event) return it->second.empty() ? Value() : it->second[0];
        return Value();
    }
    static Value parsed(const std::string& json) { return Json::parse(json).value; }
    // The first member of the state of class T (null when none).
    template <class T>
    Ref<T> member() const {
        for (const Ref<FlxBasic>& basic : state->members.snapshot())
            if (auto found = std::dynamic_pointer_cast<T>(basic)) return found;
        return nullptr;
    }
    bool isMember(const Ref<FlxBasic>& object) const {
        for (const Ref<FlxBasic>& basic : state->members.snapshot())
            if (basic == object) return true;
        return false;
    }

    Ref<PlayState> state;
    std::unique_ptr<TestDriver> driver;
    Ref<RecordingHost> recorder;
    std::vector<std::string> log;
    TraceCapture trace;

private:
    std::unique_ptr<TempGameFolder> folder_;
    std::filesystem::path game_;
};
