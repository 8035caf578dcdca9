// A song screen's steady frames make no heap allocation on the game thread:
// a pack song's scene (stage, characters, HUD, the score line, the scripts'
// frame events) past its countdown, with its notes on screen but none yet
// reached, headless.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "AllocationCounter.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "DiscordClient.h"
#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/text/FlxText.h"
#include "test/TestDriver.h"

namespace {

class SteadySongFrame : public ::testing::Test {
protected:
    void SetUp() override {
        DiscordClient::isInitialized = true;
        PlayState::resetForTests();
        Paths::setCurrentLevel("shared");
    }
    void TearDown() override {
        driver.reset();
        PlayState::resetForTests();
        ClientPrefs::resetToDefaults();
        Log::setEcho(true);
    }
    std::unique_ptr<TestDriver> driver;
};

TEST_F(SteadySongFrame, AllocatesNothingWhileTheNotesScroll) {
    PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
    ASSERT_FALSE(PlayState::SONG.isNull());
    // Notes in every lane of both sides, all far enough ahead that these
    // frames only scroll them.
    ArrayRef rows = ValueArray::make();
    for (int lane = 0; lane < 8; ++lane) rows->push(ValueArray::make({12000.0 + lane * 20, lane, lane == 2 ? 150 : 0}));
    ArrayRef sections = ValueArray::make({ValueRecord::make({{"sectionNotes", rows}, {"mustHitSection", true}})});
    PlayState::SONG.asRecord()->set("notes", sections);
    auto play = makeRef<PlayState>();
    driver = std::make_unique<TestDriver>([play] { return play; });
    // The countdown and the song's first seconds, until every note is on
    // screen, and a beat more (each list at its size by then).
    driver->step();
    for (int frame = 0; frame < 60 * 15 && !play->unspawnNotes.empty(); ++frame) driver->step();
    driver->step(40);
    ASSERT_TRUE(play->notes);
    ASSERT_FALSE(play->startingSong);
    ASSERT_TRUE(play->unspawnNotes.empty());
    ASSERT_GT(play->notes->length(), 8);
    ASSERT_LT(Conductor::songPosition, 12000 - 1500);
    // The glyph cache fills as each digit of the time line first shows.
    ASSERT_TRUE(play->timeTxt);
    const std::string shown = play->timeTxt->text();
    play->timeTxt->setText("0123456789:");
    play->timeTxt->setText(shown);
    for (int frame = 0; frame < 60; ++frame) {
        const std::uint64_t before = AllocationCounter::thisThread();
        driver->step();
        EXPECT_EQ(AllocationCounter::thisThread() - before, 0u) << "frame " << frame << " at " << Conductor::songPosition;
    }
}

}  // namespace
