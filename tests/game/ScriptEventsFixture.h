#pragma once
// A running play state whose scripts are real hosts of its script list, as
// the song's scripts are: each written to "mods/scripts/<name>.lua" of a
// game folder of the test's own (the content pack's assets and manifests
// linked in) and loaded through the play state. Every script made with
// recorder() notes the completion events it hears, in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PlayState.h"
#include "RunningPlayState.h"
#include "TambleLua.h"
#include "TempGameFolder.h"

class ScriptEventsTest : public RunningPlayStateTest {
protected:
    // A script that notes "tween <tag>", "timer <tag> <loops> <left>" and
    // "sound <tag>" as it hears them, calls any callback through probe and
    // hands its notes over through heard() (emptying them), plus code.
    static std::string recorder(const std::string& code = "") {
        return R"(
notes = ''
function onCreate() luaDebugMode = true end
function note(text) notes = notes .. text .. ';' end
function onTweenCompleted(tag) note('tween ' .. tag) end
function onTimerCompleted(tag, loops, left) note('timer ' .. tag .. ' ' .. loops .. ' ' .. left) end
function onSoundFinished(tag) note('sound ' .. tag) end
function probe(name, a, b, c, d, e) return _G[name](a, b, c, d, e) end
function heard() local n = notes notes = '' return n end
)" + code;
    }

    void SetUp() override {
        namespace fs = std::filesystem;
        folder_ = std::make_unique<TempGameFolder>("script-events");
        for (const char* shared : {"assets", "manifest"})
            if (fs::exists(folder_->previous() / shared))
                fs::create_directory_symlink(folder_->previous() / shared, folder_->root() / shared);
        RunningPlayStateTest::SetUp();
    }
    void TearDown() override {
        RunningPlayStateTest::TearDown();
        folder_.reset();
    }

    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((folder_->root() / path).parent_path());
        std::ofstream(folder_->root() / path) << text;
    }
    const std::filesystem::path& root() const { return folder_->root(); }

    // A script of the song, listed in the play state's scripts.
    Ref<TambleLua> addScript(const std::string& name, const std::string& code) {
        write("mods/scripts/" + name + ".lua", code);
        auto host = state->makeLuaHost("mods/scripts/" + name + ".lua");
        EXPECT_NE(host->lua, nullptr) << name;
        return host;
    }

    // Calls a callback the way the script would, with up to five arguments.
    static Value call(const Ref<TambleLua>& host, const std::string& callback, std::vector<Value> args = {}) {
        args.insert(args.begin(), Value(callback));
        return host->call("probe", args);
    }
    static std::string heard(const Ref<TambleLua>& host) { return host->call("heard", {}).toString(); }

private:
    std::unique_ptr<TempGameFolder> folder_;
};
