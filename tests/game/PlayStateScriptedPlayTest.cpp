// Whole songs played by injected key presses and by bot play: a planned
// sequence of late presses gives the score, accuracy, rating name and
// full-combo label the timing table predicts; "sick" hits take their splashes
// from a pool that stops growing once it holds the splashes that overlap.
#include <gtest/gtest.h>

#include <algorithm>

#include "Note.h"
#include "NoteSplash.h"
#include "OggWriter.h"
#include "RunningSongFixture.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"

namespace {

Value row(double time, int lane) { return Value(ValueArray::make({time, lane, 0})); }

class PlayStateScriptedPlayTest : public RunningSongFixture {
protected:
    // One section of the player's notes at 100 beats a minute (600 ms a
    // beat) over an instrumental of the given seconds.
    void song(const std::vector<std::pair<double, int>>& notes, int seconds) {
        std::filesystem::create_directories(folder() / "mods/songs/fixture-song");
        ASSERT_TRUE(
            writeOggTone((folder() / "mods/songs/fixture-song/Inst.ogg").string(), 1, 22050, seconds * 22050));
        ArrayRef rows = ValueArray::make();
        for (const auto& [time, lane] : notes) rows->push(row(time, lane));
        Value chart = PlaySceneFixture::chart("Fixture Song", "");
        chart.asRecord()->set("bpm", 100);
        chart.asRecord()->set(
            "notes", ValueArray::make({Value(ValueRecord::make(
                         {{"mustHitSection", true}, {"gfSection", false}, {"sectionNotes", rows}}))}));
        PlayState::SONG = chart;
    }
    double musicTime() const { return FlxG::sound && FlxG::sound->music ? FlxG::sound->music->time() : -1; }
    bool playing() const { return state->updateTime || state->startingSong; }
};

TEST_F(PlayStateScriptedPlayTest, PlannedPressesGiveTheExpectedScoreAccuracyAndLabels) {
    // Each press comes in the first frame at which the instrumental has
    // passed its note by the planned lateness, so its error lies within one
    // frame (16.7 ms) above it: well inside one rating's window. Notes are
    // 600 ms apart in turn over the four lanes; a lateness below 0 is a note
    // never pressed (a miss).
    struct Play {
        const char* what;
        std::vector<double> lateBy;
        int sicks, goods, bads, shits, misses, score;
        double accuracy;
        std::string ratingName, ratingFC, scoreText;
    };
    const std::vector<Play> plays = {
        {"every rating and a miss", {0, 20, 60, 100, 140, -1}, 2, 1, 1, 1, 1, 350 + 350 + 200 + 100 + 50 - 10,
         (1 + 1 + 0.75 + 0.5 + 0) / 6, "Bruh", "SDCB", "Score: 1040 | Misses: 1 | Rating: Bruh (54.16%) - SDCB"},
        {"all sick", {0, 20, 10, 30}, 4, 0, 0, 0, 0, 4 * 350, 1, "Perfect!!", "SFC",
         "Score: 1400 | Misses: 0 | Rating: Perfect!! (100%) - SFC"},
        {"a good among sicks", {0, 60, 10}, 2, 1, 0, 0, 0, 350 + 200 + 350, (1 + 0.75 + 1) / 3, "Sick!", "GFC",
         "Score: 900 | Misses: 0 | Rating: Sick! (91.66%) - GFC"},
        {"a shit keeps the combo: full combo", {0, 140}, 1, 0, 0, 1, 0, 350 + 50, 0.5, "Bruh", "FC",
         "Score: 400 | Misses: 0 | Rating: Bruh (50%) - FC"},
    };
    for (const Play& p : plays) {
        SCOPED_TRACE(p.what);
        freshState();
        std::vector<std::pair<double, int>> notes;
        for (std::size_t i = 0; i < p.lateBy.size(); ++i)
            notes.emplace_back(1200 + 600.0 * static_cast<double>(i), static_cast<int>(i % 4));
        song(notes, 2 + static_cast<int>(p.lateBy.size()));
        start();

        // Everything is judged once the last note has passed its removal
        // (a miss counts then), and every pop-up has faded two beats and
        // 0.2 s after the last press; both come before the song ends.
        double lastPress = 0;
        for (std::size_t i = 0; i < notes.size(); ++i)
            if (p.lateBy[i] >= 0) lastPress = std::max(lastPress, notes[i].first + p.lateBy[i] + 1000.0 / 60);
        const double settled = std::max(notes.back().first + 600, lastPress + 2 * 600 + 200 + 100);

        std::vector<bool> pressed(notes.size(), false);
        std::size_t baseline = 0;
        for (int frame = 0; frame < 60 * 12 && playing() && (state->startingSong || musicTime() < settled);
             ++frame) {
            for (std::size_t i = 0; i < notes.size(); ++i) {
                if (pressed[i] || p.lateBy[i] < 0 || state->startingSong ||
                    musicTime() < notes[i].first + p.lateBy[i])
                    continue;
                if (baseline == 0) baseline = state->members.size();
                pressed[i] = true;
                driver->keyDown(keyOf(notes[i].second));
                driver->step();
                driver->keyUp(keyOf(notes[i].second));
            }
            driver->step();
        }
        ASSERT_TRUE(playing()) << "the song ended before its notes were judged";
        ASSERT_GE(musicTime(), settled);

        EXPECT_EQ(state->sicks, p.sicks);
        EXPECT_EQ(state->goods, p.goods);
        EXPECT_EQ(state->bads, p.bads);
        EXPECT_EQ(state->shits, p.shits);
        EXPECT_EQ(state->songHits, p.sicks + p.goods + p.bads + p.shits);
        EXPECT_EQ(state->songMisses, p.misses);
        EXPECT_EQ(state->totalPlayed, static_cast<int>(notes.size()));
        EXPECT_EQ(state->songScore, p.score);
        EXPECT_DOUBLE_EQ(state->ratingPercent, p.accuracy);
        EXPECT_EQ(state->ratingName, p.ratingName);
        EXPECT_EQ(state->ratingFC, p.ratingFC);
        EXPECT_EQ(state->scoreTxt->text(), p.scoreText);
        EXPECT_EQ(state->members.size(), baseline) << "pop-up sprites were left in the members";
    }
}

TEST_F(PlayStateScriptedPlayTest, SplashesComeFromARecycledPoolThatStopsGrowing) {
    // 48 notes 100 ms apart in turn over the four lanes, every one hit
    // "sick" by bot play: splashes overlap a few at a time.
    std::vector<std::pair<double, int>> notes;
    for (int i = 0; i < 48; ++i) notes.emplace_back(600 + 100.0 * i, i % 4);
    song(notes, 7);
    ClientPrefs::gameplaySettings->set("botplay", true);
    start();

    int peakLiving = 0;
    std::size_t poolAtHalf = 0;
    for (int frame = 0; frame < 60 * 10 && playing() && state->sicks < 48; ++frame) {
        driver->step();
        int living = 0;
        for (const auto& splash : state->grpNoteSplashes->members)
            if (splash && splash->exists && splash->alive) ++living;
        peakLiving = std::max(peakLiving, living);
        if (state->sicks == 24 && poolAtHalf == 0) poolAtHalf = state->grpNoteSplashes->members.size();
    }
    ASSERT_EQ(state->sicks, 48);
    const std::size_t pool = state->grpNoteSplashes->members.size();
    EXPECT_GE(peakLiving, 2) << "the splashes never overlapped: the check shows nothing";
    EXPECT_LE(pool, static_cast<std::size_t>(peakLiving)) << "the pool grew past the splashes alive at once";
    EXPECT_EQ(pool, poolAtHalf) << "the second half of the song still added splashes";
}

}  // namespace
