#pragma once
// The chart editor's test play run by the headless driver over a small
// chart of the test's own: chart rows and sections, the content pack's
// assets with a mods folder, the player's controls, and helpers to stand the
// clock at a time, press the lane keys and find what the screen shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ClientPrefs.h"
#include "Note.h"
#include "Conductor.h"
#include "OggWriter.h"
#include "PlayState.h"
#include "PlayStateFolder.h"
#include "PlayerSettings.h"
#include "StrumNote.h"
#include "TraceCapture.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "editors/EditorPlayState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "test/TestDriver.h"

namespace editor_play {

inline Value row(double time, double lane, double sustain = 0, const Value& type = Value("")) {
    return Value(ValueArray::make({Value(time), Value(lane), Value(sustain), type}));
}
inline Value section(bool mustHit, std::vector<Value> rows) {
    return Value(ValueRecord::make(
        {{"mustHitSection", mustHit}, {"sectionNotes", Value(ValueArray::make(std::move(rows)))}}));
}
// A chart of the song "Test Play" at 120 beats a minute (a step of 125 ms).
inline Value chart(std::vector<Value> sections, double speed = 1, bool needsVoices = false) {
    return Value(ValueRecord::make({{"song", "Test Play"},
                                    {"bpm", 120},
                                    {"speed", speed},
                                    {"needsVoices", needsVoices},
                                    {"notes", Value(ValueArray::make(std::move(sections)))}}));
}

// The animation a sprite plays ("" for none).
inline std::string animOf(const FlxSprite& sprite) {
    return sprite.animation && sprite.animation->curAnim ? sprite.animation->curAnim->name : "";
}
// The image key a sprite shows ("" for none).
inline std::string imageOf(const FlxSprite& sprite) { return sprite.graphic ? sprite.graphic->key : ""; }

}  // namespace editor_play

class EditorPlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Conductor::changeBPM(120);  // as the chart editor leaves it: a beat of 500 ms
        skipFades();
        PlayerSettings::init();
    }
    void TearDown() override {
        driver.reset();
        EditorPlayState::instance.reset();
        PlayerSettings::reset();
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
    }
    // The screen's fade-in would hold its updates back.
    static void skipFades() {
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
    }

    // The test play of that chart from startPos, created in the first frame
    // (without its fade-in).
    void start(const Value& song, double startPos = 0, EngineConfig config = TestDriver::defaultConfig()) {
        driver.reset();
        skipFades();
        PlayState::SONG = song;
        play = makeRef<EditorPlayState>(startPos);
        driver = std::make_unique<TestDriver>([p = play] { return p; }, config);
        driver->step();
    }
    std::vector<Ref<Note>> unspawned() const { return play->unspawnNotes.snapshot(); }
    // Every note of the test play, spawned or not, in time order.
    std::vector<Ref<Note>> allNotes() const {
        std::vector<Ref<Note>> all = play->notes->members.snapshot();
        for (const auto& note : unspawned()) all.push_back(note);
        std::stable_sort(all.begin(), all.end(),
                         [](const Ref<Note>& a, const Ref<Note>& b) { return a->strumTime < b->strumTime; });
        return all;
    }

    // The song's instrumental: a tone of that many seconds.
    void writeInstrumental(double seconds) {
        const auto dir = folder.root() / "mods/songs/test-play";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(writeOggTone((dir / "Inst.ogg").string(), 1, 22050, static_cast<int>(seconds * 22050)));
    }

    // The song running on the frame clock (no instrumental), standing at
    // time ms once this frame is over: the notes have learnt whether they
    // can be hit, and a press before the next frame is judged at that time.
    void runAt(double time) {
        play->startingSong = false;
        Conductor::songPosition = time - 1000.0 / 60;
        driver->step();
    }

    int keyOf(int lane) const { return play->keysArray->at(static_cast<std::size_t>(lane)).at(0).toInt(); }
    // A press of a lane's key taken between two frames; released after the
    // next one unless held.
    void press(int lane, bool hold = false) {
        driver->keyDown(keyOf(lane));
        driver->step();
        if (hold) return;
        driver->keyUp(keyOf(lane));
        driver->step();
    }

    PlayStateFolder folder{"editor-play"};
    TraceCapture trace;
    Ref<EditorPlayState> play;
    std::unique_ptr<TestDriver> driver;
};
