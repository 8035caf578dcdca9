// Hold pieces at their receptor on a running song at 120 BPM and speed 1:
// the clip rectangle each piece gets per scroll direction, side and state
// (the down-scroll tail's correction included), and bot play's return to
// idle once a note has been held long enough.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Boyfriend.h"
#include "Note.h"
#include "RunningSongFixture.h"
#include "StrumNote.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRect.h"

namespace {

using PlayStateSustainTest = RunningSongFixture;

constexpr double CLOCK = 2000;

struct ClipCase {
    const char* what;
    bool downScroll;
    bool player;
    double pastBy;  // ms the piece's time lies before the clock
    bool tail = false;
    bool hit = false;          // the piece itself was hit
    bool previousHit = false;  // the piece before it was hit
    bool ignored = false;
    bool reduce = true;  // the receptor's sustainReduce
    // Pixels of the piece on the visible side of the receptor's centre that
    // the rectangle keeps (up: cut off at the top; down: kept at the bottom);
    // none: no clip rectangle.
    std::optional<double> cut;
};

TEST_F(PlayStateSustainTest, ClipRectanglePerScrollSideAndState) {
    // Up scroll: the centre lies 56 below the receptor's top; a piece 100 ms
    // past it stands 45 above: 101 pixels are cut. Down scroll: 50 ms before
    // its time a piece stands 22.5 above the centre (the tail 6.98 lower
    // still: +19.69, -7.67 and -19 at 120 BPM and speed 1).
    const std::vector<ClipCase> cases = {
        {.what = "up: a held player piece past the receptor", .downScroll = false, .player = true, .pastBy = 100,
         .hit = true, .cut = 101},
        {.what = "up: a held piece whose top is still below the centre", .downScroll = false, .player = true,
         .pastBy = -250, .hit = true},
        {.what = "up: an opponent piece", .downScroll = false, .player = false, .pastBy = 100, .cut = 101},
        {.what = "up: an opponent piece to be ignored", .downScroll = false, .player = false, .pastBy = 100,
         .ignored = true},
        {.what = "up: an unhit player piece", .downScroll = false, .player = true, .pastBy = 100},
        {.what = "up: after a hit piece, itself past its window", .downScroll = false, .player = true, .pastBy = 200,
         .previousHit = true, .cut = 146},
        {.what = "up: a receptor that does not reduce", .downScroll = false, .player = true, .pastBy = 100,
         .hit = true, .reduce = false},
        {.what = "down: a held player piece", .downScroll = true, .player = true, .pastBy = -50, .hit = true,
         .cut = 22.5},
        {.what = "down: a held player tail", .downScroll = true, .player = true, .pastBy = -50, .tail = true,
         .hit = true, .cut = 22.5 + 56 - (56 + 19.6875 - 46.0 / 6 - 19)},
        {.what = "down: an opponent tail", .downScroll = true, .player = false, .pastBy = -50, .tail = true,
         .cut = 22.5 + 56 - (56 + 19.6875 - 46.0 / 6 - 19)},
        {.what = "down: an unhit player piece", .downScroll = true, .player = true, .pastBy = -50},
    };
    start();
    runAt(CLOCK - 1000);
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int lane = 2;
        const auto& strums = c.player ? state->playerStrums : state->opponentStrums;
        ASSERT_TRUE(strums);
        Ref<StrumNote> strum = strums->members.at(lane);
        strum->downScroll = c.downScroll;
        strum->sustainReduce = c.reduce;
        // Head, a piece and the tail after it; the tested one goes in the song.
        const double step = Conductor::stepCrochet;
        const double time = CLOCK - c.pastBy;
        auto head = makeRef<Note>(time - (c.tail ? 2 : 1) * step, lane);
        auto piece = makeRef<Note>(time - (c.tail ? step : 0), lane, head, true);
        auto tail = makeRef<Note>(time + (c.tail ? 0 : step), lane, piece, true);
        const Ref<Note>& tested = c.tail ? tail : piece;
        for (const Ref<Note>& note : {head, piece, tail}) note->mustPress = c.player;
        head->wasGoodHit = c.previousHit || c.hit;
        if (c.tail) piece->wasGoodHit = c.previousHit || c.hit;
        tested->wasGoodHit = c.hit;
        tested->ignoreNote = c.ignored;
        state->notes->add(tested);
        runAt(CLOCK);

        const Ref<FlxRect>& rect = tested->clipRect;
        if (!c.cut) {
            EXPECT_FALSE(rect);
        } else {
            ASSERT_TRUE(rect);
            const double sy = tested->scale->y;
            if (c.downScroll) {
                EXPECT_NEAR(rect->height * sy, *c.cut, 1e-6);
                EXPECT_NEAR(rect->y, tested->frameHeight - rect->height, 1e-9);
            } else {
                EXPECT_NEAR(rect->y * sy, *c.cut, 1e-6);
                EXPECT_NEAR(rect->height, tested->height / sy - rect->y, 1e-9);
            }
        }
        state->notes->remove(tested, true);
        tested->destroy();
    }
}

TEST_F(PlayStateSustainTest, AClippedPieceKeepsItsRectangleButNeverChangesOneHeldElsewhere) {
    start();
    runAt(CLOCK - 1000);
    const int lane = 1;
    Ref<StrumNote> strum = state->playerStrums->members.at(lane);
    strum->downScroll = false;
    auto head = makeRef<Note>(CLOCK - 100 - Conductor::stepCrochet, lane);
    auto piece = makeRef<Note>(CLOCK - 100, lane, head, true);
    for (const Ref<Note>& note : {head, piece}) note->mustPress = true;
    head->wasGoodHit = piece->wasGoodHit = true;
    // A rectangle a script gave the piece and keeps.
    auto scripts = makeRef<FlxRect>(1, 2, 3, 4);
    piece->clipRect = scripts;
    state->notes->add(piece);
    runAt(CLOCK);
    EXPECT_EQ(scripts->x, 1);
    EXPECT_EQ(scripts->y, 2);
    EXPECT_EQ(scripts->width, 3);
    EXPECT_EQ(scripts->height, 4);
    ASSERT_TRUE(piece->clipRect);
    EXPECT_NE(piece->clipRect, scripts);
    EXPECT_NEAR(piece->clipRect->y * piece->scale->y, 101, 1e-6);
    // The piece's own rectangle follows it from frame to frame.
    const FlxRect* own = piece->clipRect.get();
    runAt(CLOCK + 20);
    EXPECT_EQ(piece->clipRect.get(), own);
    EXPECT_GT(piece->clipRect->y * piece->scale->y, 101);
    state->notes->remove(piece, true);
    piece->destroy();
}

TEST_F(PlayStateSustainTest, BotPlayReturnsThePlayerToIdleOnceHeldPastTheThreshold) {
    struct Case {
        const char* what;
        const char* anim;
        double held;  // seconds; the threshold is a step x 4 = 0.5 s
        bool dances;
    };
    start();
    runAt(1000);
    state->cpuControlled = true;
    for (const Case& c : {Case{"past the threshold", "singLEFT", 0.6, true},
                          Case{"short of it", "singLEFT", 0.3, false},
                          Case{"a miss pose stays", "singLEFTmiss", 0.6, false}}) {
        SCOPED_TRACE(c.what);
        state->boyfriend->playAnim(c.anim, true);
        state->boyfriend->holdTimer = c.held;
        runAt(1000);
        EXPECT_EQ(animOf(*state->boyfriend).starts_with("sing"), !c.dances) << animOf(*state->boyfriend);
    }
}

}  // namespace
