// A song runs: the countdown ticks five times one beat apart, the clock
// starts the instrumental at zero, notes spawn, scroll to their receptors and
// are hit by the opponent and (in bot play) by the player, passed notes count
// as misses, and the instrumental's end finishes the song.
#include <gtest/gtest.h>

#include "Boyfriend.h"
#include "Character.h"
#include "Note.h"
#include "OggWriter.h"
#include "PlaySceneFixture.h"
#include "StrumNote.h"
#include "flixel/FlxSprite.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"

namespace {

Value row(std::initializer_list<Value> values) { return Value(ValueArray::make(values)); }

Value section(bool mustHit, std::initializer_list<Value> rows) {
    return Value(ValueRecord::make(
        {{"mustHitSection", mustHit}, {"gfSection", false}, {"sectionNotes", ValueArray::make(rows)}}));
}

class PlayStateSongTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        // A 4-second instrumental at 100 beats a minute (600 ms a beat, 150 a step).
        std::filesystem::create_directories(folder() / "mods/songs/fixture-song");
        ASSERT_TRUE(writeOggTone((folder() / "mods/songs/fixture-song/Inst.ogg").string(), 1, 22050, 4 * 22050));
        Value song = chart("Fixture Song", "");
        song.asRecord()->set("bpm", 100);
        // Section 0 is the opponent's: lanes 0-3 are its, 4-7 the player's.
        song.asRecord()->set("notes", ValueArray::make({
            section(false, {row({0, 0, 0}), row({600, 1, 0}), row({1200, 2, 0}), row({1200, 2, 0}),
                            row({300, 4, 0}), row({900, 5, 450})}),
            section(true, {row({2400, 0, 0}), row({3000, 3, 0}), row({2700, 4, 0})}),
        }));
        PlayState::SONG = song;
        state->afterCreate = [this](RecordingPlayState& s) {
            for (const auto& note : s.unspawnNotes) {
                if (note->mustPress) {
                    ++playerNotes;
                    if (!note->isSustainNote) playerHeads.push_back(note->strumTime);
                } else {
                    ++opponentNotes;
                }
            }
        };
        // Every host records the song clock at each event it hears.
        state->onHost = [this](RecordingHost& host) {
            host.answer = [this](RecordingHost&, const std::string& event, const std::vector<Value>& args) {
                clock.push_back({event, Conductor::songPosition, args});
                return Value(TambleLua::Function_Continue);
            };
        };
        write("mods/scripts/probe.lua", "");
    }

    struct Heard {
        std::string event;
        double songPosition;
        std::vector<Value> args;
    };
    std::vector<Heard> heard(const std::string& event) const {
        std::vector<Heard> out;
        for (const auto& h : clock)
            if (h.event == event) out.push_back(h);
        return out;
    }
    // Steps until the instrumental has ended and the song finished (the
    // time display stops), at most the given seconds.
    void playThrough(double seconds = 10) {
        for (int frame = 0; frame < seconds * 60 && state->updateTime; ++frame) driver->step();
    }

    std::vector<Heard> clock;
    int playerNotes = 0, opponentNotes = 0;
    std::vector<double> playerHeads;
};

TEST_F(PlayStateSongTest, UnderBotPlayTheWholeChartIsHitAndTheSongFinishes) {
    ClientPrefs::gameplaySettings->set("botplay", true);
    start();
    ASSERT_EQ(playerHeads.size(), 4u);
    EXPECT_EQ(playerNotes, 4 + 4);  // the hold of three steps has four pieces
    EXPECT_EQ(opponentNotes, 5);
    EXPECT_EQ(state->strumLineNotes->length(), 8);
    EXPECT_EQ(state->opponentStrums->length(), 4);
    EXPECT_EQ(state->playerStrums->length(), 4);
    playThrough();
    EXPECT_FALSE(state->updateTime) << "the song did not finish";

    // Five ticks one beat apart, from five beats before zero.
    auto ticks = heard("onCountdownTick");
    ASSERT_EQ(ticks.size(), 5u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].args.at(0).toInt(), static_cast<int>(i));
        EXPECT_NEAR(ticks[i].songPosition, -3000 + 600.0 * (i + 1), 1000.0 / 60 + 1e-6);
    }
    auto started = heard("onSongStart");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_GE(started[0].songPosition, 0);
    EXPECT_LT(started[0].songPosition, 1000.0 / 60);
    EXPECT_FALSE(state->startingSong);
    EXPECT_NEAR(state->songLength, 4000, 1);

    // Every player note hit in the frame its time comes; every opponent note sung.
    std::vector<double> headHits;
    int pieceHits = 0;
    for (const auto& h : heard("goodNoteHit")) {
        if (h.args.at(3).toBool()) ++pieceHits;
        else headHits.push_back(h.songPosition);
    }
    ASSERT_EQ(headHits.size(), playerHeads.size());
    for (std::size_t i = 0; i < headHits.size(); ++i) {
        EXPECT_GE(headHits[i], playerHeads[i]);
        EXPECT_LT(headHits[i], playerHeads[i] + 1000.0 / 60 + 1e-6);
    }
    EXPECT_EQ(pieceHits, 4);
    EXPECT_EQ(heard("opponentNoteHit").size(), 5u);
    EXPECT_TRUE(heard("noteMiss").empty());
    EXPECT_NEAR(state->health, 1 + 8 * 0.023, 1e-9);
    EXPECT_EQ(state->combo, 4);
    EXPECT_EQ(state->songMisses, 0);
    EXPECT_TRUE(state->notes->members.empty() || state->notes->length() == 0);
}

TEST_F(PlayStateSongTest, WithoutBotPlayEveryUnplayedNoteIsOneMiss) {
    start();
    playThrough();
    EXPECT_FALSE(state->updateTime);
    EXPECT_EQ(static_cast<int>(heard("noteMiss").size()), playerNotes);
    EXPECT_EQ(state->songMisses, playerNotes);
    EXPECT_EQ(state->songScore, -10 * playerNotes);
    EXPECT_EQ(state->totalPlayed, playerNotes);
    EXPECT_NEAR(state->health, 1 - playerNotes * 0.0475, 1e-9);
    EXPECT_TRUE(heard("goodNoteHit").empty());
    EXPECT_EQ(heard("opponentNoteHit").size(), 5u);
}

}  // namespace
