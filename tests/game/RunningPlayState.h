#pragma once
// A play state created and stepped once by the headless test driver, as the
// scripts and their debug lines find it. Scripts written by a test go to a
// temporary game folder (mods/) and are loaded from there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Conductor.h"
#include "CoolUtil.h"
#include "DebugLuaText.h"
#include "GameOverSubstate.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "core/ClassInfo.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "test/TestDriver.h"

// The game-over overlay as the lookups find it: the static "instance" of
// GameOverSubstate.
class GameOverInstance {
public:
    // A fresh overlay with its dead character.
    static Value make() { return Value(makeRef<GameOverSubstate>()); }
    // Makes overlay (null: none) what the static holds.
    static void open(const Value& overlay) { GameOverSubstate::instance = overlay.asObject<GameOverSubstate>(); }
};

// A host of the script text, loaded as "mods/<name>.lua" of a temporary
// game folder (the folder is gone once the host has loaded).
inline std::unique_ptr<TambleLua> loadTestScript(const std::string& name, const std::string& code) {
    namespace fs = std::filesystem;
    static int counter = 0;
    fs::path folder =
        fs::temp_directory_path() / ("running-play-state-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(folder / "mods");
    std::ofstream(folder / "mods" / (name + ".lua")) << code;
    fs::path previous = fs::current_path();
    fs::current_path(folder);
    auto host = std::make_unique<TambleLua>("mods/" + name + ".lua");
    fs::current_path(previous);
    fs::remove_all(folder);
    return host;
}

class RunningPlayStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        PlayState::resetForTests();
        driver = std::make_unique<TestDriver>([s = state] { return s; });
        driver->step();
    }
    void TearDown() override {
        GameOverInstance::open(Value());
        driver.reset();
        PlayState::resetForTests();
        Conductor::resetForTests();
        CoolUtil::resetForTests();
    }

    std::unique_ptr<TambleLua> loadScript(const std::string& name, const std::string& code) {
        return loadTestScript(name, code);
    }

    // A debug line of that text stands on the play screen.
    bool shown(const std::string& text) const {
        for (const auto& line : state->luaDebugGroup->members)
            if (line && line->text() == text) return true;
        return false;
    }

    Ref<PlayState> state = makeRef<PlayState>();
    std::unique_ptr<TestDriver> driver;
};
