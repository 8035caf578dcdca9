#pragma once
// A play state built by its real creation in a private game folder whose
// assets mirror the content pack's, so a test can add files beside the
// pack's. Hosts are recording hosts: each logs "path:event" in load order.
#include <gtest/gtest.h>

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
#include "PlayStateFolder.h"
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
    // A rebuild (a retry, a restart) is a recording state too.
    Ref<FlxState> newInstance() const override {
        auto fresh = makeRef<RecordingPlayState>(log_);
        fresh->onHost = onHost;
        fresh->afterCreate = afterCreate;
        return fresh;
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

class PlaySceneFixture : public PlayStateFolderTest {
protected:
    PlaySceneFixture() : PlayStateFolderTest("play-scene", PlayStateFolder::Assets::Mirrored) {}

    void SetUp() override {
        PlayStateFolderTest::SetUp();
        PlayState::SONG = chart("Fixture Song", "");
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
        startPlayState(state, config);
    }

    // The logged events of that name, as "path:event".
    std::vector<std::string> logged(const std::string& event) const {
        std::vector<std::string> out;
        for (const auto& line : log)
            if (line.size() > event.size() && line.ends_with(":" + event)) out.push_back(line);
        return out;
    }

    std::vector<std::string> log;
    Ref<RecordingPlayState> state = makeRef<RecordingPlayState>(log);
};
