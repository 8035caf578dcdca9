#pragma once
// A play state over a 4-second fixture song (100 beats a minute) with a save
// slot in the test's own folder, and helpers to play it to a moment, to let
// the engine run and to find the screen it has switched to.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Achievements.h"
#include "ClientPrefs.h"
#include "Highscore.h"
#include "OggWriter.h"
#include "PlaySceneFixture.h"
#include "PlayerSettings.h"
#include "StoryMenuState.h"
#include "WeekData.h"
#include "core/Json.h"
#include "core/Ref.h"
#include "flixel/FlxG.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/util/FlxSave.h"

class SongEndFixture : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        resetSongEndStatics();
        PlayerSettings::init();
        writeSong("fixture-song");
        PlayState::SONG = songChart("Fixture Song", {});
        write("mods/scripts/probe.lua", "");
    }
    void TearDown() override {
        PlaySceneFixture::TearDown();
        PlayerSettings::reset();
        resetSongEndStatics();
    }

    // What a song's end reads and writes beyond the play state: achievements,
    // scores, the story week, the loaded weeks and the wipe's skip flags.
    static void resetSongEndStatics() {
        Achievements::resetForTests();
        Highscore::resetForTests();
        StoryMenuState::resetForTests();
        WeekData::resetForTests();
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
    }

    // The song's 4-second instrumental in the mods folder.
    void writeSong(const std::string& folder) {
        std::filesystem::create_directories(this->folder() / "mods/songs" / folder);
        ASSERT_TRUE(writeOggTone((this->folder() / "mods/songs" / folder / "Inst.ogg").string(), 1, 22050, 4 * 22050));
    }

    // A chart of the song at 100 beats a minute: the player's notes at the
    // given times (lane 0), in a section the player sings.
    static Value songChart(const std::string& song, std::initializer_list<double> playerNotes) {
        Value chart = PlaySceneFixture::chart(song, "");
        chart.asRecord()->set("bpm", 100);
        auto rows = ValueArray::make();
        for (double time : playerNotes) rows->push(Value(ValueArray::make({time, 0, 0})));
        chart.asRecord()->set("notes", ValueArray::make({Value(ValueRecord::make(
                                           {{"mustHitSection", true}, {"gfSection", false}, {"sectionNotes", rows}}))}));
        chart.asRecord()->set("validScore", true);
        return chart;
    }

    // Writes a chart as the song's file in the mods folder, as the menus load it.
    void writeChart(const std::string& songPath, const Value& chart) {
        write("mods/data/" + songPath + "/" + songPath + ".json", "{\"song\": " + Json::stringify(chart) + "}");
    }

    // Starts the play state with the save slot in the test's folder and
    // plays until the song has started.
    void startPlaying() {
        EngineConfig config = TestDriver::defaultConfig();
        config.saveRoot = (folder() / "save").string();
        start(config);
        FlxG::save->bind("tamble", "wickerbell42");
        for (int frame = 0; frame < 400 && state->startingSong; ++frame) driver->step();
        ASSERT_FALSE(state->startingSong) << "the song did not start";
    }

    // The song end's own achievements count as earned, so they stay out of the way.
    static void unlockSongEndAchievements() {
        for (const std::string& tag : PlayState::songEndAchievements()) Achievements::achievementsMap->set(tag, true);
    }

    // Steps until the test holds or the frames run out; true when it held.
    bool stepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) return true;
            driver->step();
        }
        return done();
    }

    template <class T>
    static Ref<T> current() {
        return refCast<T>(FlxG::state);
    }
    template <class T>
    bool reached(int frames = 600) {
        return stepUntil([] { return current<T>() != nullptr; }, frames);
    }
};
