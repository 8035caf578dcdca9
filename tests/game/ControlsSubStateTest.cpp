// The control rebinding page with injected key presses: the rows and their
// key texts, selection that skips titles and blanks, rebinding in both
// columns, the five-second give-up, the reset row and leaving with BACK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Alphabet.h"
#include "AttachedText.h"
#include "MenuFixture.h"
#include "TraceCapture.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "options/ControlsSubState.h"
#include "options/OptionsState.h"

namespace {

// Every test drives a real page frame by frame: open() puts it on an empty host state, tap() and
// step() feed it input, and the checks read the page's public fields, its static selection and
// ClientPrefs.
class ControlsSubStateTest : public MenuFixture {
public:
    // The selected row and column are static members of the page and outlive it, so without a
    // reset a test would begin where the last one stopped. RowsKeyTextsAndLayout relies on this
    // when it expects row 1.
    void SetUp() override {
        MenuFixture::SetUp();
        ControlsSubState::resetForTests();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        ControlsSubState::resetForTests();
    }

    // Starts the game only if no driver exists yet. A second call puts a new page on the same
    // host, which is how tests reopen it, and a test that starts the game itself must set host
    // first.
    Ref<ControlsSubState> open() {
        if (!driver) {
            host = makeRef<FlxState>();
            start(afterStartUp([h = host] { return Ref<FlxState>(h); }));
        }
        page = makeRef<ControlsSubState>();
        host->openSubState(page);
        step();
        return page;
    }
    // The page ignores ENTER during its first frames, so a test that accepts a row soon after
    // opening has to wait these out. AcceptInTheFirstFramesStartsNothing covers the guard itself.
    void passGuard() { step(5); }
    // Works only while ESCAPE still leads back. The extra step lets the host drop the page before
    // the check. A failed ASSERT here ends this helper, not the calling test.
    void close() {
        tap(FlxKey::ESCAPE);
        step();
        ASSERT_EQ(host->subState, nullptr);
    }
    // The key codes bound to an action.
    static std::vector<int> keys(const std::string& action) {
        std::vector<int> codes;
        for (const Value& code : *ClientPrefs::keyBind(action)) codes.push_back(code.toInt());
        return codes;
    }
    // bindingRow counts only the rows that hold keys, not page rows: page row 1 is 0, row 12 is 8,
    // row 23 is 15 and row 24 is 16.
    std::string keyText(int bindingRow, bool alt) const {
        const auto& texts = alt ? page->grpInputsAlt : page->grpInputs;
        return texts[static_cast<std::size_t>(bindingRow)]->text;
    }
    // Selects the row with the given index by DOWN presses.
    void selectRow(int row) {
        // One lap over the selectable rows takes 18 presses, so 30 reach any of them from any
        // start, and a row that can't be selected fails the check below instead of looping
        // forever.
        for (int i = 0; i < 30 && ControlsSubState::curSelected != row; ++i) tap(FlxKey::DOWN);
        ASSERT_EQ(ControlsSubState::curSelected, row);
    }

    Ref<FlxState> host;
    Ref<ControlsSubState> page;
};

TEST_F(ControlsSubStateTest, RowsKeyTextsAndLayout) {
    open();
    ASSERT_EQ(page->optionShit.size(), 27u);
    EXPECT_EQ(page->optionShit[26], std::vector<std::string>{"Reset to Default Keys"});
    EXPECT_EQ(page->optionShit[25], std::vector<std::string>{""});
    EXPECT_EQ(page->bindLength, 17);
    EXPECT_EQ(page->grpInputs.size(), 17u);
    EXPECT_EQ(ControlsSubState::curSelected, 1) << "the first opening selects Left under NOTES";
    // Titles are plain and centred, binding rows bold at x 200, the reset row bold and centred.
    const auto& title = page->grpOptions->members[0];
    EXPECT_FALSE(title->isBold);
    EXPECT_DOUBLE_EQ(title->yAdd, -55);
    EXPECT_DOUBLE_EQ(title->forceX, (FlxG::width - title->getWidth()) / 2);
    const auto& left = page->grpOptions->members[1];
    EXPECT_TRUE(left->isBold);
    EXPECT_DOUBLE_EQ(left->forceX, 200);
    EXPECT_DOUBLE_EQ(left->yMult, 60);
    const auto& reset = page->grpOptions->members[26];
    EXPECT_TRUE(reset->isBold);
    EXPECT_DOUBLE_EQ(reset->yAdd, -55);
    // Key texts: names of both keys, following their row 400 and 650 along, 55 above.
    EXPECT_EQ(keyText(0, false), "A");
    EXPECT_EQ(keyText(0, true), "Left");
    EXPECT_EQ(keyText(16, false), "8") << "debug_2's first key";
    EXPECT_EQ(keyText(16, true), "---") << "no second key";
    const auto& first = page->grpInputs[0];
    EXPECT_FALSE(first->copyAlpha);
    EXPECT_TRUE(first->copyVisible);
    EXPECT_FALSE(first->isBold);
    EXPECT_DOUBLE_EQ(first->offsetX, 400);
    EXPECT_DOUBLE_EQ(page->grpInputsAlt[0]->offsetX, 650);
    EXPECT_DOUBLE_EQ(first->offsetY, -55);
    // The rows glide to their places, so the positions are compared only after 60 frames.
    step(60);
    EXPECT_DOUBLE_EQ(first->x, left->x + 400);
    EXPECT_DOUBLE_EQ(first->y, left->y - 55);
    EXPECT_NEAR(left->y, 0.48 * FlxG::height, 1.0) << "the selected row sits on the reference line";
    // Alphas: selected row and its first-column key lit, other selectables dimmed, titles full.
    EXPECT_DOUBLE_EQ(left->alpha(), 1);
    EXPECT_DOUBLE_EQ(first->alpha(), 1);
    EXPECT_DOUBLE_EQ(page->grpInputsAlt[0]->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(page->grpOptions->members[2]->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(title->alpha(), 1);
}

TEST_F(ControlsSubStateTest, SelectionSkipsTitlesAndBlanksAndWraps) {
    open();
    std::vector<int> visited;
    // There are 18 selectable rows, the 17 bindings and the reset row, so the last press comes
    // back to row 1. The gaps in the expected list, such as 5 and 6 or 25, are titles and blanks.
    for (int i = 0; i < 18; ++i) {
        tap(FlxKey::DOWN);
        visited.push_back(ControlsSubState::curSelected);
    }
    const std::vector<int> expected = {2, 3, 4, 7, 8, 9, 10, 12, 13, 14, 15, 18, 19, 20, 23, 24, 26, 1};
    EXPECT_EQ(visited, expected);
    tap(FlxKey::UP);
    EXPECT_EQ(ControlsSubState::curSelected, 26) << "UP on row 1 wraps to the reset row";
    tap(FlxKey::UP);
    EXPECT_EQ(ControlsSubState::curSelected, 24);

    // LEFT/RIGHT flip the column once per press; both rows and column survive a reopening.
    tap(FlxKey::RIGHT);
    EXPECT_TRUE(ControlsSubState::curAlt);
    // Row 24 is the last of the 17 binding rows, hence index 16 in both key text groups.
    EXPECT_DOUBLE_EQ(page->grpInputsAlt[16]->alpha(), 1);
    EXPECT_DOUBLE_EQ(page->grpInputs[16]->alpha(), 0.6);
    close();
    open();
    EXPECT_EQ(ControlsSubState::curSelected, 24);
    EXPECT_TRUE(ControlsSubState::curAlt);
    EXPECT_DOUBLE_EQ(page->grpInputsAlt[16]->alpha(), 1);
}

TEST_F(ControlsSubStateTest, RebindingTable) {
    // The cases run in order on one page and build on each other. The first turns note_left from A
    // and LEFT into J and LEFT; the second then puts LEFT in the first column, which empties the
    // second.
    struct Case {
        int row;
        bool alt;
        int key;
        std::string action;
        std::vector<int> expected;
        std::string note;
    };
    const std::vector<Case> cases = {
        {1, false, FlxKey::J, "note_left", {FlxKey::J, FlxKey::LEFT}, "a free key"},
        {1, false, FlxKey::LEFT, "note_left", {FlxKey::LEFT, FlxKey::NONE}, "the other column's key clears it"},
        {2, true, FlxKey::S, "note_down", {FlxKey::NONE, FlxKey::S}, "the same, from the second column"},
        {3, false, FlxKey::D, "note_up", {FlxKey::D, FlxKey::UP}, "another action's key: both keep it"},
        {14, false, FlxKey::ESCAPE, "back", {FlxKey::ESCAPE, FlxKey::NONE}, "ESCAPE is taken as the key"},
    };
    open();
    passGuard();
    for (const Case& c : cases) {
        selectRow(c.row);
        // There are two columns and RIGHT flips between them, so a single press is enough in
        // either direction.
        if (ControlsSubState::curAlt != c.alt) tap(FlxKey::RIGHT);
        tap(FlxKey::ENTER);
        ASSERT_TRUE(page->rebindingKey) << c.note;
        // The index of the selected row's key text, valid for both columns.
        const int num = page->getInputTextNum();
        EXPECT_DOUBLE_EQ((c.alt ? page->grpInputsAlt : page->grpInputs)[num]->alpha(), 0) << "hidden while waiting";
        // Created after ENTER and anew for each case, so the reload message found below must come
        // from this key press. The message begins with note_left whichever action was rebound.
        TraceCapture trace;
        tap(c.key);
        EXPECT_FALSE(page->rebindingKey) << c.note;
        EXPECT_EQ(keys(c.action), c.expected) << c.note;
        EXPECT_TRUE(trace.contains("Reloaded keys: {\"note_left\":[")) << c.note;
    }
    // "note_up" keeps D and so does "note_right".
    EXPECT_EQ(ClientPrefs::keyBinds->get(Value("note_right")).asArray()->at(0).toInt(), FlxKey::D);
    EXPECT_EQ(keyText(2, false), "D");
    EXPECT_EQ(keyText(1, false), "---");
    EXPECT_EQ(keyText(1, true), "S");
    EXPECT_TRUE(host->subState == page) << "ESCAPE while waiting did not leave";
}

TEST_F(ControlsSubStateTest, FiveSecondsWithoutAKeyStoreNothing) {
    open();
    passGuard();
    for (int row : {1, 24}) {
        selectRow(row);
        // Element 1 of a row is its action name. The items go into a new array, because a
        // reference to the live one would change along with it and the comparison would prove
        // nothing.
        const Value before = Value(ValueArray::make(ClientPrefs::keyBind(page->optionShit[row][1])->items));
        tap(FlxKey::ENTER);
        ASSERT_TRUE(page->rebindingKey);
        const int num = page->getInputTextNum();
        // At 60 frames a second, 290 frames are about 4.83 seconds and the 15 after them bring the
        // wait to about 5.08, so the two checks lie on either side of the limit.
        step(290);
        EXPECT_TRUE(page->rebindingKey) << "still waiting just under five seconds";
        step(15);
        EXPECT_FALSE(page->rebindingKey);
        EXPECT_DOUBLE_EQ(page->grpInputs[num]->alpha(), 1) << "the text shows again";
        EXPECT_EQ(Json::stringify(Value(ClientPrefs::keyBind(page->optionShit[row][1]))), Json::stringify(before));
    }
}

TEST_F(ControlsSubStateTest, AcceptInTheFirstFramesStartsNothing) {
    open();
    // ENTER is held and released within the guard, so the press must be dropped, not kept for
    // later.
    driver->keyDown(FlxKey::ENTER);
    step(3);
    driver->keyUp(FlxKey::ENTER);
    step();
    EXPECT_FALSE(page->rebindingKey);
    tap(FlxKey::DOWN);
    EXPECT_EQ(ControlsSubState::curSelected, 2) << "navigation works at once";
}

TEST_F(ControlsSubStateTest, ResetRowGivesFreshCopiesOfTheDefaults) {
    open();
    passGuard();
    // Kept as text, so a later write into the default lists shows up as a difference at the end.
    const std::string defaultsBefore = Json::stringify(Value(ClientPrefs::defaultKeys));
    selectRow(8);  // ui_down
    tap(FlxKey::ENTER);
    tap(FlxKey::K);
    EXPECT_EQ(keys("ui_down"), (std::vector<int>{FlxKey::K, FlxKey::DOWN}));
    selectRow(26);
    tap(FlxKey::ENTER);
    EXPECT_EQ(keys("ui_down"), (std::vector<int>{FlxKey::S, FlxKey::DOWN}));
    // Rebinding after a reset and resetting again still gives the built-in key.
    selectRow(8);
    // If the reset had handed out the default list itself, this rebinding would write L into it
    // and the second reset would give L instead of S.
    tap(FlxKey::ENTER);
    tap(FlxKey::L);
    selectRow(26);
    tap(FlxKey::ENTER);
    EXPECT_EQ(keys("ui_down"), (std::vector<int>{FlxKey::S, FlxKey::DOWN}));
    EXPECT_EQ(Json::stringify(Value(ClientPrefs::defaultKeys)), defaultsBefore);
    // Both lists hold S and DOWN at this point, so this checks that they are separate arrays, not
    // that their contents differ.
    EXPECT_NE(ClientPrefs::keyBinds->get(Value("ui_down")).asArray(),
              ClientPrefs::defaultKeys->get(Value("ui_down")).asArray());
}

TEST_F(ControlsSubStateTest, NewBackKeyWorksOnlyAfterLeaving) {
    open();
    passGuard();
    selectRow(14);  // back
    tap(FlxKey::ENTER);
    tap(FlxKey::Q);
    EXPECT_EQ(keys("back"), (std::vector<int>{FlxKey::Q, FlxKey::ESCAPE}));
    // Moves to the second column, so that Z replaces ESCAPE and neither of the old first choices
    // remains bound to back.
    tap(FlxKey::RIGHT);
    tap(FlxKey::ENTER);
    tap(FlxKey::Z);
    EXPECT_EQ(keys("back"), (std::vector<int>{FlxKey::Q, FlxKey::Z}));
    tap(FlxKey::Q);
    EXPECT_TRUE(host->subState == page) << "the page still answers to the old keys";
    tap(FlxKey::ESCAPE);
    step();
    EXPECT_EQ(host->subState, nullptr);
    // After leaving the new keys drive the controls.
    open();
    passGuard();
    // ESCAPE is no longer bound to back, so this page stays open, whereas the previous one still
    // left on it.
    tap(FlxKey::ESCAPE);
    step();
    EXPECT_TRUE(host->subState == page);
    tap(FlxKey::Z);
    step();
    EXPECT_EQ(host->subState, nullptr);
}

TEST_F(ControlsSubStateTest, ShortKeyListsReadMissingSlotsAsNoKey) {
    host = makeRef<FlxState>();
    // The bindings are changed before the page exists, since it builds its key texts on opening.
    // One action gets an empty list, the other a string in place of a list.
    start(afterStartUp([h = host] {
        ClientPrefs::keyBinds->set(Value("debug_1"), ValueArray::make());
        ClientPrefs::keyBinds->set(Value("reset"), Value("R"));
        return Ref<FlxState>(h);
    }));
    open();
    EXPECT_EQ(keyText(15, false), "---");
    EXPECT_EQ(keyText(15, true), "---");
    EXPECT_EQ(keyText(8, false), "---") << "a key list that is no list";
    passGuard();
    selectRow(23);
    tap(FlxKey::ENTER);
    tap(FlxKey::G);
    // Binding the first column of an empty list fills it to two slots, with NONE in the second.
    EXPECT_EQ(keys("debug_1"), (std::vector<int>{FlxKey::G, FlxKey::NONE}));
}

TEST_F(ControlsSubStateTest, ClosingFromTheOptionsMenuWritesTheControlsSlot) {
    OptionsState::resetForTests();
    OptionsState::curSelected = 1;
    writeAnsweredSave();
    start(afterStartUp([] { return Ref<FlxState>(makeRef<OptionsState>()); }));
    // Input waits until the opening transition is over, for at most 90 frames.
    stepUntil([] { return !wipeOpen(); }, 90);
    tap(FlxKey::ENTER);
    // The menu creates this page itself, so it is fetched from the running state; open() and host
    // are not used here.
    page = refCast<ControlsSubState>(FlxG::state->subState);
    ASSERT_TRUE(page);
    step(5);
    selectRow(8);
    tap(FlxKey::ENTER);
    tap(FlxKey::K);
    tap(FlxKey::ESCAPE);
    step();
    std::ifstream in(slotFolder() / "controls_v2.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    // The file holds JSON that wraps encoded values, so it is parsed first and then decoded before
    // the bindings can be looked up.
    Value saved = SaveCodec::decode(Json::parse(text.str()).value);
    Value uiDown = saved.get("customControls").get("ui_down");
    EXPECT_EQ(uiDown.at(0).toInt(), FlxKey::K);
    // The menu below moves down on the new key.
    const int before = OptionsState::curSelected;
    tap(FlxKey::K);
    EXPECT_EQ(OptionsState::curSelected, before + 1);
    OptionsState::resetForTests();
}

}  // namespace
