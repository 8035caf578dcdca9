#pragma once
// A play state built by its real creation in a private game folder: a copy
// of the content pack's assets (hard links) so a test can add files beside
// the pack's, its manifests, and a mods folder of its own. Hosts are
// recording hosts: each logs "path:event" in load order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "GameOverSubstate.h"
#include "ManifestResources.h"
#include "Paths.h"
#include "PauseSubState.h"
#include "PlayState.h"
#include "PlayStateHosts.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "test/TestDriver.h"

// The play state with recording hosts in place of Lua ones.
class RecordingPlayState : public PlayState {
public:
    explicit RecordingPlayState(std::vector<std::string>& log) : log_(log) {}

    // Run on each new host before it hears "onCreate" (tests set answers).
    std::function<void(RecordingHost&)> onHost;
    // Run right after creation, before the first frame moves anything.
    std::function<void(RecordingPlayState&)> afterCreate;
    std::vector<Ref<RecordingHost>> hosts;

    void create() override {
        PlayState::create();
        if (afterCreate) afterCreate(*this);
    }

protected:
    Ref<TambleLua> newLuaHost(const std::string& path) override {
        auto host = makeRef<RecordingHost>(path, log_);
        hosts.push_back(host);
        if (onHost) onHost(*host);
        host->call("onCreate", {});  // as a real host does while it loads
        return host;
    }

private:
    std::vector<std::string>& log_;
};

class PlaySceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        Log::setEcho(false);
        previous_ = fs::current_path();
        folder_ = fs::temp_directory_path() / ("play-scene-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "mods");
        if (fs::exists(previous_ / "manifest")) fs::create_directory_symlink(previous_ / "manifest", folder_ / "manifest");
        mirror(previous_ / "assets", folder_ / "assets");
        fs::current_path(folder_);
        resetStatics();
        PlayState::SONG = chart("Fixture Song", "");
    }
    void TearDown() override {
        driver.reset();
        resetStatics();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    // A chart with one section of each side and no notes.
    static Value chart(const std::string& song, const std::string& stage, const std::string& player2 = "dad",
                       const std::string& gfVersion = "") {
        auto section = [](bool mustHit) {
            return Value(ValueRecord::make(
                {{"mustHitSection", mustHit}, {"gfSection", false}, {"sectionNotes", ValueArray::make()}}));
        };
        return Value(ValueRecord::make({{"song", song},
                                        {"bpm", 120},
                                        {"speed", 1},
                                        {"needsVoices", false},
                                        {"player1", "bf"},
                                        {"player2", player2},
                                        {"gfVersion", gfVersion},
                                        {"stage", stage},
                                        {"notes", ValueArray::make({section(false), section(true)})},
                                        {"events", ValueArray::make()}}));
    }

    // Switches to the play state (creation runs in the first step).
    void start(EngineConfig config = TestDriver::defaultConfig()) {
        ManifestResources::registerFonts();  // as the game's start-up does (the school box's font)
        driver = std::make_unique<TestDriver>([s = state] { return s; }, config);
        driver->step();
    }

    // A new file (an existing one is unlinked first: it may share its data
    // with the content pack's copy).
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((folder_ / path).parent_path());
        std::filesystem::remove(folder_ / path);
        std::ofstream(folder_ / path) << text;
    }
    void remove(const std::string& path) { std::filesystem::remove_all(folder_ / path); }
    std::filesystem::path folder() const { return folder_; }

    // The logged events of that name, as "path:event".
    std::vector<std::string> logged(const std::string& event) const {
        std::vector<std::string> out;
        for (const auto& line : log)
            if (line.size() > event.size() && line.ends_with(":" + event)) out.push_back(line);
        return out;
    }

    std::vector<std::string> log;
    Ref<RecordingPlayState> state = makeRef<RecordingPlayState>(log);
    std::unique_ptr<TestDriver> driver;

private:
    static void resetStatics() {
        Paths::resetForTests();
        Paths::setCurrentLevel("shared");
        ClientPrefs::resetToDefaults();
        Conductor::resetForTests();
        PlayState::resetForTests();
        GameOverSubstate::resetForTests();
        PauseSubState::resetForTests();
    }
    // A copy of the tree at from in to, made of hard links where the file
    // system allows (the path rule refuses symbolic links that leave the
    // tree); tests only ever add files to it.
    static void mirror(const std::filesystem::path& from, const std::filesystem::path& to) {
        namespace fs = std::filesystem;
        fs::create_directories(to);
        std::error_code error;
        for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
            const fs::path target = to / fs::relative(it->path(), from);
            if (it->is_directory()) {
                fs::create_directories(target);
            } else if (it->is_regular_file()) {
                std::error_code linkError;
                fs::create_hard_link(it->path(), target, linkError);
                if (linkError) fs::copy_file(it->path(), target);
            }
        }
    }

    std::filesystem::path previous_, folder_;
};
