#pragma once
// A content-pack song running in the headless game with real script hosts:
// the test's scripts go to mods/scripts/ before the play state is made, so
// its creation loads them as a mod's global scripts. `call` runs a callback
// from inside a script, as a mod would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClientPrefs.h"
#include "DialoguePlayFixture.h"
#include "TambleLua.h"

class ScriptedSongFixture : public DialoguePlayFixture {
protected:
    void TearDown() override {
        probe = nullptr;
        DialoguePlayFixture::TearDown();
        ClientPrefs::resetToDefaults();  // key bindings and options a test changed
    }

    // Every script the tests write has these functions: call(name, ...)
    // calls a callback and returns what it gives; get(name) reads a global.
    // A script that defines debugOnCreate gets "luaDebugMode" on first.
    static constexpr const char* kProbe = R"(
function call(name, ...) return _G[name](...) end
function get(name) return _G[name] end
)";

    // A global script of the mod (before play).
    void script(const std::string& name, const std::string& code) {
        std::filesystem::create_directories("mods/scripts");
        std::ofstream("mods/scripts/" + name + ".lua") << kProbe << code;
    }
    // The song with the probe script "probe" (and those written before).
    void playWithProbe(const std::string& song = "monster", EngineConfig config = TestDriver::defaultConfig()) {
        if (!std::filesystem::exists("mods/scripts/probe.lua")) script("probe", "");
        play(song, false, false, config);
        probe = host("probe");
        ASSERT_TRUE(probe && probe->lua) << "the probe script did not load";
    }
    // A new play state of the song from scratch, with the scripts written so far.
    void replay(const std::string& song = "monster") {
        driver.reset();
        state = nullptr;
        probe = nullptr;
        recorder = nullptr;
        PlayState::resetForTests();
        playWithProbe(song);
    }
    // The loaded host of mods/scripts/<name>.lua (null when none).
    Ref<TambleLua> host(const std::string& name) const {
        for (const Ref<TambleLua>& lua : state->luaArray)
            if (lua && lua->scriptName == "mods/scripts/" + name + ".lua") return lua;
        return nullptr;
    }
    // The callback called from the probe script with these arguments.
    Value call(const std::string& callback, std::vector<Value> args = {}) { return callOn(probe, callback, args); }
    static Value callOn(const Ref<TambleLua>& lua, const std::string& callback, std::vector<Value> args) {
        args.insert(args.begin(), Value(callback));
        return lua->call("call", args);
    }
    Value global(const Ref<TambleLua>& lua, const std::string& name) const { return lua->call("get", {Value(name)}); }
    // How many trace lines are exactly this text.
    int traced(const std::string& line) const {
        int n = 0;
        for (const std::string& l : trace.lines()) n += l == line;
        return n;
    }

    Ref<TambleLua> probe;
};
