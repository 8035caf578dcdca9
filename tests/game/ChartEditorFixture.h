#pragma once
// The chart editor opened headless (null audio: exact music times) in a
// game folder of its own holding the content pack, with a bound save slot.
// The fixture song "Editor Fixture" (tests/fixtures/charts/mods/data/
// editor-fixture: several sections, a tempo change, notes in every lane,
// holds, typed notes, multi-event entries) is copied into the folder's
// "mods/" with two short tracks of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "FixturePath.h"
#include "MenuFixture.h"
#include "OggWriter.h"
#include "PlayState.h"
#include "PlayStateFolder.h"
#include "Song.h"
#include "editors/ChartingState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"

class ChartEditorFixture : public MenuFixture {
public:
    // Length of the fixture song's tracks.
    static constexpr int TRACK_RATE = 22050;
    static constexpr double TRACK_SECONDS = 8;

    void SetUp() override {
        MenuFixture::SetUp();
        folder_.emplace("chart-editor", PlayStateFolder::Assets::Mirrored);
        ChartingState::resetForTests();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        folder_.reset();
        ChartingState::resetForTests();
    }

    std::filesystem::path root() const { return folder_->root(); }
    void write(const std::string& path, const std::string& text) const { folder_->write(path, text); }
    void remove(const std::string& path) const { folder_->remove(path); }

    static std::string fixtureText(const std::string& file) {
        std::ifstream in(fixturesRoot() / "charts/mods/data/editor-fixture" / file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The fixture chart record, as the song list would load it.
    static Value fixtureChart() { return Song::parseJSONshit(fixtureText("editor-fixture.json")); }

    // The fixture song's charts and tracks below "mods/" (tracks: Inst, Voices).
    void installFixtureSong(bool instrumental = true, bool voices = true) const {
        for (const char* file : {"editor-fixture.json", "editor-fixture-hard.json"})
            write(std::string("mods/data/editor-fixture/") + file, fixtureText(file));
        std::filesystem::create_directories(root() / "mods/songs/editor-fixture");
        const int frames = static_cast<int>(TRACK_RATE * TRACK_SECONDS);
        if (instrumental) writeOggTone((root() / "mods/songs/editor-fixture/Inst.ogg").string(), 1, TRACK_RATE, frames);
        if (voices) writeOggTone((root() / "mods/songs/editor-fixture/Voices.ogg").string(), 1, TRACK_RATE, frames);
    }

    // Opens the editor on chart (null: no chart loaded) as the first screen,
    // past its fade-in.
    Ref<ChartingState> openEditor(const Value& chart, EngineConfig config = TestDriver::defaultConfig()) {
        writeAnsweredSave();
        PlayState::SONG = chart;
        start(afterStartUp([] { return Ref<FlxState>(makeRef<ChartingState>()); }), config);
        stepUntil([] { return !wipeOpen(); }, 90);
        return current<ChartingState>();
    }
    // The same, drawn by the off-screen renderer, so that its frames can be
    // captured and checked.
    Ref<ChartingState> openRenderedEditor(const Value& chart) {
        EngineConfig config = TestDriver::defaultConfig();
        config.render = EngineConfig::Render::Offscreen;
        return openEditor(chart, config);
    }
    // A new editor screen on whatever PlayState.SONG holds now, as the test
    // play's return or a reload makes one.
    Ref<ChartingState> reopen() {
        Ref<FlxState> before = FlxG::state;
        FlxG::switchState(makeRef<ChartingState>());
        stepUntil([&] { return FlxG::state != before && current<ChartingState>() && !wipeOpen(); }, 90);
        return current<ChartingState>();
    }

    static Ref<FlxSound> music() { return FlxG::sound ? FlxG::sound->music : nullptr; }

    // A section record as addSection writes it, with these notes.
    static Value section(ArrayRef notes = ValueArray::make(), bool changeBPM = false, double bpm = 150,
                         int lengthInSteps = 16) {
        return Value(ValueRecord::make({{"lengthInSteps", lengthInSteps},
                                        {"bpm", bpm},
                                        {"changeBPM", changeBPM},
                                        {"mustHitSection", true},
                                        {"sectionNotes", notes}}));
    }

private:
    std::optional<PlayStateFolder> folder_;
};
