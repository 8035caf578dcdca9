// The note colour page with injected key presses: layout, the arrow and
// value selection, editing by steps and by a run with its bounds and
// rounding, RESET in both modes, the number offsets and the statics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Alphabet.h"
#include "ColorSwap.h"
#include "LoadingState.h"
#include "MenuFixture.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "options/NotesSubState.h"

namespace {

// Runs the note colour page over a plain host state. The selected arrow and value are statics that
// outlive a page, so they are reset on both sides of a test; otherwise one test's selection would
// be the next one's starting point.
class NotesSubStateTest : public MenuFixture {
public:
    void SetUp() override {
        MenuFixture::SetUp();
        NotesSubState::resetForTests();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        NotesSubState::resetForTests();
    }
    // Starts the program only if no driver exists yet. A test that needs its own stored colours
    // sets host and calls start() first, and this then just puts a new page on that host. Calling
    // it again after close() reopens the page within the same run.
    Ref<NotesSubState> open() {
        if (!driver) {
            host = makeRef<FlxState>();
            // Going through LoadingState makes the shared level current, where the arrows' sheet
            // is found. The lambda takes its own reference to the host instead of reaching into
            // the fixture.
            start(afterStartUp([h = host] { return LoadingState::getNextState(h, false); }));
        }
        page = makeRef<NotesSubState>();
        host->openSubState(page);
        step();
        return page;
    }
    // Works only while browsing: during editing ESCAPE ends the edit and the page remains, which
    // would fail the check here.
    void close() {
        tap(FlxKey::ESCAPE);
        step();
        ASSERT_EQ(host->subState, nullptr);
    }
    static int stored(int arrow, int type) { return ClientPrefs::arrowHSVAt(arrow, type); }
    // The numbers lie in one flat group, three to an arrow: arrow 2, type 1 is member 3 * 2 + 1 =
    // 7.
    std::string number(int arrow, int type) const { return page->grpNumbers->members[3 * arrow + type]->text; }
    // Holds a key for frames, then releases it.
    void hold(int key, int frames) {
        driver->keyDown(key);
        step(frames);
        driver->keyUp(key);
        step();
    }

    Ref<FlxState> host;
    Ref<NotesSubState> page;
};

// Arrow 1 gets three different colours, two of them negative, so that a swapped value, a lost sign
// or a wrong arrow would show.
TEST_F(NotesSubStateTest, LayoutFromTheStoredColours) {
    host = makeRef<FlxState>();
    start(afterStartUp([h = host] {
        // Stored inside the start-up callback, hence before open() builds the page that reads
        // them.
        ClientPrefs::arrowHSV->at(1).asArray()->items = {Value(-90), Value(20), Value(-5)};
        return LoadingState::getNextState(h, false);
    }));
    open();
    ASSERT_EQ(page->grpNumbers->members.size(), 12u);
    ASSERT_EQ(page->grpNotes->members.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto& note = page->grpNotes->members[i];
        EXPECT_DOUBLE_EQ(note->x, 230);
        EXPECT_DOUBLE_EQ(note->y, 165 * i + 35);
        // Note and ColorSwap have to share one shader object; with a copy, later changes of hue
        // would not reach the drawn arrow.
        EXPECT_EQ(note->shader, page->shaderArray[i]->shader);
        ASSERT_TRUE(note->animation && note->animation->curAnim) << "the sheet is found in the shared level";
        EXPECT_EQ(note->animation->curAnim->name, "idle");
        // Arrow 0 is selected after the reset, so it alone has full size and full alpha.
        EXPECT_DOUBLE_EQ(note->scale->x, i == 0 ? 1 : 0.75);
        EXPECT_DOUBLE_EQ(note->alpha(), i == 0 ? 1 : 0.6);
        for (int j = 0; j < 3; ++j) {
            const auto& text = page->grpNumbers->members[3 * i + j];
            EXPECT_TRUE(text->isBold);
            EXPECT_DOUBLE_EQ(text->x, 480 + 225 * j);
            EXPECT_DOUBLE_EQ(text->y, 165 * i + 95);
        }
    }
    EXPECT_EQ(number(1, 0), "-90");
    EXPECT_EQ(number(1, 2), "-5");
    // Hue is divided by 360 and the other two by 100: -90 / 360 = -0.25, 20 / 100 = 0.2, -5 / 100
    // = -0.05.
    EXPECT_DOUBLE_EQ(page->shaderArray[1]->hue, -0.25);
    EXPECT_DOUBLE_EQ(page->shaderArray[1]->saturation, 0.2);
    EXPECT_DOUBLE_EQ(page->shaderArray[1]->brightness, -0.05);
    EXPECT_DOUBLE_EQ(page->blackBG->x, 205);
    EXPECT_DOUBLE_EQ(page->blackBG->y, 15);
    EXPECT_DOUBLE_EQ(page->blackBG->width, 870);
    EXPECT_DOUBLE_EQ(page->blackBG->alpha(), 0.4);
    EXPECT_DOUBLE_EQ(page->hsbText->x, 470);
    EXPECT_DOUBLE_EQ(page->hsbText->y, -35);
    EXPECT_EQ(page->hsbText->text, "Hue    Saturation  Brightness");
    EXPECT_DOUBLE_EQ(page->grpNumbers->members[0]->alpha(), 1);
    EXPECT_DOUBLE_EQ(page->grpNumbers->members[1]->alpha(), 0.6);
}

TEST_F(NotesSubStateTest, ArrowAndValueSelectionWrapAndSurviveAReopening) {
    open();
    tap(FlxKey::UP);
    EXPECT_EQ(NotesSubState::curSelected, 3) << "UP on the first arrow selects the last";
    // The bar stands 20 above the selected arrow: 530 - 20 = 510 for the last one, 15 for the
    // first.
    EXPECT_DOUBLE_EQ(page->blackBG->y, 165 * 3 + 35 - 20);
    tap(FlxKey::DOWN);
    EXPECT_EQ(NotesSubState::curSelected, 0);
    tap(FlxKey::LEFT);
    EXPECT_EQ(NotesSubState::typeSelected, 2) << "LEFT on hue selects brightness";
    tap(FlxKey::RIGHT);
    EXPECT_EQ(NotesSubState::typeSelected, 0) << "RIGHT on brightness selects hue";
    tap(FlxKey::DOWN);
    tap(FlxKey::DOWN);
    // From arrow 0 on hue, two DOWN and one RIGHT lead to arrow 2, saturation, which the new page
    // must pick up.
    tap(FlxKey::RIGHT);
    close();
    open();
    EXPECT_EQ(NotesSubState::curSelected, 2);
    EXPECT_EQ(NotesSubState::typeSelected, 1);
    EXPECT_DOUBLE_EQ(page->grpNumbers->members[7]->alpha(), 1);
    EXPECT_DOUBLE_EQ(page->grpNotes->members[2]->scale->x, 1);
}

// The cases build on each other: the second begins at the 180 the first one left, so its run
// crosses the whole hue range down to -180.
TEST_F(NotesSubStateTest, EditingStepsRunsAndKeepsTheBounds) {
    struct Case {
        int type;
        int key;
        int bound;
    };
    const std::vector<Case> cases = {
        {0, FlxKey::RIGHT, 180}, {0, FlxKey::LEFT, -180}, {1, FlxKey::RIGHT, 100}, {2, FlxKey::LEFT, -100}};
    open();
    // ACCEPT is ignored in a page's first frames, so the first ENTER has to wait.
    step(5);
    for (const Case& c : cases) {
        while (NotesSubState::typeSelected != c.type) tap(FlxKey::RIGHT);
        tap(FlxKey::ENTER);
        ASSERT_TRUE(page->changingNote);
        EXPECT_DOUBLE_EQ(page->grpNotes->members[1]->alpha(), 0) << "only the edited arrow shows";
        const int start = stored(0, c.type);
        tap(c.key);
        EXPECT_EQ(stored(0, c.type), start + (c.key == FlxKey::RIGHT ? 1 : -1)) << "one step on a press";
        // Six seconds at 60 frames each. The longest way is from 179 down to -180, 359 steps, so
        // the run has to cover about 60 a second.
        hold(c.key, 60 * 6);
        EXPECT_EQ(stored(0, c.type), c.bound);
        EXPECT_EQ(number(0, c.type), std::to_string(c.bound));
        // curValue is the running value behind the stored one. If it ran on past the bound,
        // turning back would seem dead until the excess was used up.
        EXPECT_DOUBLE_EQ(page->curValue, c.bound) << "held past the end keeps the bound";
        tap(FlxKey::ENTER);
        EXPECT_FALSE(page->changingNote);
    }
    // The last hue case ended at -180, and -180 / 360 = -0.5.
    EXPECT_DOUBLE_EQ(page->shaderArray[0]->hue, -0.5);
    EXPECT_DOUBLE_EQ(page->shaderArray[0]->saturation, 1);
    EXPECT_DOUBLE_EQ(page->shaderArray[0]->brightness, -1);
}

TEST_F(NotesSubStateTest, RoundingAndNumberOffsets) {
    EXPECT_EQ(NotesSubState::roundHalfUp(12.5), 13);
    // Halves go towards plus infinity, not away from zero, so -12.5 becomes -12 and not -13.
    EXPECT_EQ(NotesSubState::roundHalfUp(-12.5), -12);
    EXPECT_EQ(NotesSubState::roundHalfUp(12.49), 12);
    struct Case {
        int value;
        double offset;
    };
    // Each character after the first adds 20, and a minus sign 10 more: "-12" has three
    // characters, 40 + 10 = 50; "180" gives 40; "-100" gives 60 + 10 = 70.
    for (const Case& c : std::vector<Case>{{0, 0}, {-12, 50}, {180, 40}, {7, 0}, {-100, 70}})
        EXPECT_DOUBLE_EQ(NotesSubState::numberOffset(c.value), c.offset) << c.value;

    open();
    page->curValue = 12;
    // 12 + 0.5 = 12.5 is stored as 13, while -12 - 0.5 = -12.5 further down is stored as -12.
    page->updateValue(0.5);
    EXPECT_EQ(stored(0, 0), 13);
    page->curValue = -12;
    page->updateValue(-0.5);
    EXPECT_EQ(stored(0, 0), -12);
    EXPECT_DOUBLE_EQ(page->grpNumbers->members[0]->offset->x, 50);
    page->curValue = 180.4;
    page->updateValue(0);
    EXPECT_EQ(stored(0, 0), 180) << "180.4 rounds to the bound and stays";
    // 180.6 would round to 181, beyond the bound, so curValue itself is set back to 180.
    page->curValue = 180.6;
    page->updateValue(0);
    EXPECT_DOUBLE_EQ(page->curValue, 180);
}

TEST_F(NotesSubStateTest, ResetZeroesTheArrowOrTheEditedValue) {
    host = makeRef<FlxState>();
    start(afterStartUp([h = host] {
        // Three different values other than zero, so that it shows which of them a RESET touched.
        ClientPrefs::arrowHSV->at(0).asArray()->items = {Value(30), Value(40), Value(50)};
        return Ref<FlxState>(h);
    }));
    open();
    step(5);
    // Editing: only the edited value.
    tap(FlxKey::RIGHT);
    tap(FlxKey::ENTER);
    tap(FlxKey::R);
    EXPECT_EQ(stored(0, 0), 30);
    EXPECT_EQ(stored(0, 1), 0);
    EXPECT_EQ(stored(0, 2), 50);
    EXPECT_DOUBLE_EQ(page->shaderArray[0]->saturation, 0);
    // What RESET zeroes depends on changingNote, so the edit has to end before the second half of
    // the test.
    tap(FlxKey::ESCAPE);
    EXPECT_FALSE(page->changingNote);
    EXPECT_TRUE(host->subState == page) << "BACK while editing only ends editing";
    // Browsing: all three of the arrow.
    tap(FlxKey::R);
    for (int type = 0; type < 3; ++type) {
        EXPECT_EQ(stored(0, type), 0);
        EXPECT_EQ(number(0, type), "0");
    }
    EXPECT_DOUBLE_EQ(page->shaderArray[0]->hue, 0);
}

// open() is not used because ENTER must already be down when the page is created, as it is when
// the menu's own ACCEPT opens the page.
TEST_F(NotesSubStateTest, AcceptHeldFromTheMenuStartsNoEditing) {
    host = makeRef<FlxState>();
    start(afterStartUp([h = host] { return LoadingState::getNextState(h, false); }));
    driver->keyDown(FlxKey::ENTER);
    page = makeRef<NotesSubState>();
    host->openSubState(page);
    step(3);
    driver->keyUp(FlxKey::ENTER);
    // The release and these frames must not start an edit either; only a fresh press may.
    step(3);
    EXPECT_FALSE(page->changingNote);
    driver->keyDown(FlxKey::ENTER);
    step();
    driver->keyUp(FlxKey::ENTER);
    step();
    EXPECT_TRUE(page->changingNote) << "after the first frames ACCEPT edits";
}

}  // namespace
