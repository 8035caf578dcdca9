// Editor widgets driven headless: clicks, typing, steppers, check boxes, tabs
// and the events the state receives from them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUIState.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

namespace {

// Builds editor widgets inside a headless game, feeds them mouse, key and text input and checks
// both their own state and what they report. The state under test is a recorder: widgets send
// their events to it, and it stores them for the tests to compare. The fixture's input helpers
// queue input and then run a game step, because widgets react only when the game steps. Text focus
// and forced focus are shared by all widgets, so the fixture clears them after each test.
struct Received {
    std::string id;
    Ref<Object> sender;
    Value data;
};

// Stands in for an editor state. It keeps what widgets send it, and which keys it could still see
// itself in the same step.
class RecordingState : public FlxUIState {
public:
    std::vector<Received> events;
    // Keys the state saw through FlxG.keys while widgets took them.
    std::vector<int> justPressedKeys;

    void getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                  const std::vector<Value>& params) override {
        (void)params;
        // Holding the sender as a reference lets a test compare it with the widget later, whatever
        // has happened to the widget since.
        events.push_back({id, sender, data});
    }
    void update(double elapsed) override {
        // Widgets update first, so the check below shows whether a key they have already handled
        // is still visible to the state.
        FlxUIState::update(elapsed);
        for (int key : {FlxKey::ENTER, FlxKey::B, FlxKey::BACKSPACE})
            if (FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED)) justPressedKeys.push_back(key);
    }
};

class UiWidgets : public ::testing::Test {
protected:
    Ref<RecordingState> state = makeRef<RecordingState>();
    std::unique_ptr<TestDriver> driver;

    void SetUp() override {
        EngineConfig config = TestDriver::defaultConfig();
        config.stageWidth = 320;
        config.stageHeight = 240;
        // The factory copies this reference, so the running state is the very object the tests
        // hold and add widgets to.
        Ref<RecordingState> first = state;
        driver = std::make_unique<TestDriver>([first] { return first; }, config);
        // The first step creates the state; tests add their widgets after that.
        driver->step();
    }
    void TearDown() override {
        // Focus outlives the driver, so it is released here; otherwise the next test would begin
        // with a field or list of this one in focus.
        FlxUI::setTextFocus(nullptr);
        FlxUI::forceFocus(false, nullptr);
        driver.reset();
    }

    void press(double x, double y) {
        // Movement and button change arrive in the same step, so the widget must use the new
        // position for the press.
        driver->mouseMove(x, y);
        driver->mouseButton(0, true);
        driver->step();
    }
    void release(double x, double y) {
        driver->mouseMove(x, y);
        driver->mouseButton(0, false);
        driver->step();
    }
    // Press and release take a step each, as a click needs both changes to be seen separately.
    void click(double x, double y) {
        press(x, y);
        release(x, y);
    }
    void type(const std::string& text) {
        // Sends one text event per character but runs a single step, so "ab" must still be handled
        // as two edits.
        for (char c : text) driver->text(std::string(1, c));
        driver->step();
    }
    // Down, repeats and up all arrive before one step. A tap that is over within the step must
    // still have its effect.
    void key(int code, int repeats = 0) {
        driver->keyDown(code);
        for (int i = 0; i < repeats; ++i) driver->keyDown(code, true);
        driver->keyUp(code);
        driver->step();
    }
    std::vector<std::string> eventIds() const {
        std::vector<std::string> ids;
        for (const Received& e : state->events) ids.push_back(e.id);
        return ids;
    }
};

TEST_F(UiWidgets, ButtonClicksOnlyWhenPressedAndReleasedOverIt) {
    int clicks = 0;
    auto button = makeRef<FlxUIButton>(20, 20, "Go", [&] { ++clicks; });
    button->name = "go";
    state->add(button);
    // The default size puts the button at x 20 to 100 and y 20 to 40, so clicks at (30, 25) hit
    // it.
    EXPECT_EQ(button->width, 80);
    EXPECT_EQ(button->height, 20);
    EXPECT_EQ(button->uiLabel()->text(), "Go");

    struct Case {
        double pressX, releaseX;
        int clicks;
    };
    // Over (30) or off (200) the button at press and at release.
    for (const Case& c : {Case{30, 30, 1}, Case{30, 200, 0}, Case{200, 30, 0}, Case{200, 200, 0}}) {
        // Cases share one button, so the counts are cleared to keep a click of one case out of the
        // next.
        clicks = 0;
        state->events.clear();
        press(c.pressX, 25);
        release(c.releaseX, 25);
        EXPECT_EQ(clicks, c.clicks) << c.pressX << " → " << c.releaseX;
        // One event for a real click and none otherwise; presses and releases alone are not
        // reported.
        EXPECT_EQ(state->events.size(), static_cast<std::size_t>(c.clicks));
    }
    click(30, 25);
    ASSERT_EQ(state->events.size(), 1u);
    EXPECT_EQ(state->events[0].id, FlxUIButton::CLICK_EVENT);
    EXPECT_EQ(state->events[0].sender, button);

    // Rows of a list click without telling the state.
    button->broadcastToFlxUI = false;
    state->events.clear();
    clicks = 0;
    // The callback still runs; only the report to the state is switched off.
    click(30, 25);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(state->events.empty());
}

TEST_F(UiWidgets, ForcedFocusKeepsPressesInsideTheOpenList) {
    int below = 0, row = 0;
    auto beneath = makeRef<FlxUIButton>(20, 20, "Beneath", [&] { ++below; });
    auto list = makeRef<FlxUIGroup>(0, 0);
    // The row lies at y 60, below the other button, so each click can hit only one of the two.
    auto listRow = makeRef<FlxUIButton>(20, 60, "Row", [&] { ++row; });
    list->add(listRow);
    state->add(beneath);
    state->add(list);
    // The list becomes the owner of the focus, and widgets outside it get no presses until that
    // owner gives it up.
    FlxUI::forceFocus(true, list);
    // Over the button outside the list: the press must go nowhere. The next click, at y 65, lands
    // on the row inside it.
    click(30, 25);
    click(30, 65);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(row, 1);
    // Another widget cannot release it; its owner can.
    FlxUI::forceFocus(false, beneath);
    click(30, 25);
    EXPECT_EQ(below, 0);
    FlxUI::forceFocus(false, list);
    click(30, 25);
    EXPECT_EQ(below, 1);
}

TEST_F(UiWidgets, FixedPanelOnAScrolledCameraIsHitWhereItIsDrawn) {
    int clicks = 0;
    auto button = makeRef<FlxUIButton>(20, 20, "Fixed", [&] { ++clicks; });
    // A scroll factor of 0 fixes the button to the screen, whatever the camera scrolls.
    button->scrollFactor->set(0, 0);
    state->add(button);
    // The mouse at (30, 25) is now at (530, 325) in the world, so a hit test in world coordinates
    // would miss the button at (20, 20).
    FlxG::camera->scroll->set(500, 300);
    click(30, 25);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiWidgets, InputTextEditsAtTheCaretAndReportsEveryEdit) {
    auto field = makeRef<FlxUIInputText>(10, 10, 100, "");
    field->name = "song";
    std::vector<std::string> actions;
    // Receives an action for each handled key or edit, including keys such as ENTER that change no
    // text.
    field->callback = [&](const std::string&, const std::string& action) { actions.push_back(action); };
    state->add(field);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(driver->platform().textInputOn());

    click(20, 15);
    ASSERT_TRUE(field->hasFocus());
    // The platform's text input follows the focus; without it no typed characters would arrive.
    EXPECT_TRUE(driver->platform().textInputOn());

    type("ab");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->caretIndex(), 2);
    // One event per character, each with the text as it was after that edit: "a", then "ab".
    ASSERT_EQ(state->events.size(), 2u);
    EXPECT_EQ(state->events[0].data.toString(), "a");
    EXPECT_EQ(state->events[1].data.toString(), "ab");
    EXPECT_EQ(state->events[1].id, FlxUIInputText::CHANGE_EVENT);
    EXPECT_EQ(state->events[1].sender, field);

    struct Step {
        int key;
        int repeats;
        std::string text;
        int caret;
        int events;  // change events this key sends
    };
    field->setText("abcd");  // by code: no event
    // Puts the caret at the end, where the table below begins.
    field->setCaretIndex(4);
    state->events.clear();
    // Each row starts from the state the row before left. From "abcd" with the caret at 4, LEFT
    // moves to 3 and BACKSPACE removes the c. At HOME, BACKSPACE finds nothing to remove and sends
    // no event, while DELETE removes the a. RIGHT at the end stays put, and ENTER changes nothing.
    const Step steps[] = {
        {FlxKey::LEFT, 0, "abcd", 3, 0},      {FlxKey::BACKSPACE, 0, "abd", 2, 1},
        {FlxKey::HOME, 0, "abd", 0, 0},       {FlxKey::BACKSPACE, 0, "abd", 0, 0},
        {FlxKey::DELETE, 0, "bd", 0, 1},      {FlxKey::END, 0, "bd", 2, 0},
        {FlxKey::RIGHT, 0, "bd", 2, 0},       {FlxKey::ENTER, 0, "bd", 2, 0},
        {FlxKey::BACKSPACE, 1, "", 0, 2},  // held: the repeat deletes too
    };
    for (const Step& s : steps) {
        // Counts are taken as differences, so the list need not be cleared between rows.
        const std::size_t before = state->events.size();
        key(s.key, s.repeats);
        EXPECT_EQ(field->text(), s.text) << FlxKey::toString(s.key);
        EXPECT_EQ(field->caretIndex(), s.caret) << FlxKey::toString(s.key);
        EXPECT_EQ(state->events.size() - before, static_cast<std::size_t>(s.events)) << FlxKey::toString(s.key);
    }
    EXPECT_TRUE(field->hasFocus()) << "ENTER keeps the focus";
    EXPECT_EQ(actions.back(), FlxUIInputText::BACKSPACE_ACTION);
    // ENTER is reported to the field's callback even though it sends no change event.
    EXPECT_NE(std::find(actions.begin(), actions.end(), FlxUIInputText::ENTER_ACTION), actions.end());

    // The state still sees every key through FlxG.keys.
    EXPECT_NE(std::find(state->justPressedKeys.begin(), state->justPressedKeys.end(), FlxKey::ENTER),
              state->justPressedKeys.end());

    // CONTROL+V types nothing.
    state->events.clear();
    driver->keyDown(FlxKey::CONTROL);
    driver->keyDown(FlxKey::V);
    // The character arrives as text although CONTROL is held, so the field itself has to ignore
    // it.
    driver->text("v");
    driver->step();
    driver->keyUp(FlxKey::V);
    driver->keyUp(FlxKey::CONTROL);
    driver->step();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(state->events.empty());

    // maxLength cuts typed text.
    field->maxLength = 3;
    // The field is empty here, so the first three characters fit and the z is dropped.
    type("wxyz");
    EXPECT_EQ(field->text(), "wxy");

    // A press elsewhere ends the focus and the text input.
    click(200, 200);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(driver->platform().textInputOn());
    state->events.clear();
    // Text typed without a focused field changes nothing and sends nothing.
    type("q");
    EXPECT_EQ(field->text(), "wxy");
    EXPECT_TRUE(state->events.empty());
}

TEST_F(UiWidgets, InputTextCaretFollowsGlyphsAndScrollsLongText) {
    auto field = makeRef<FlxUIInputText>(10, 10, 60, "abcdef");
    state->add(field);
    // A press goes to the nearest boundary between characters.
    field->setCaretIndex(3);
    // Taken from the field and not written as a number, so the test does not depend on the widths
    // of the font.
    const double third = field->caretX();
    field->setCaretIndex(0);
    EXPECT_LT(field->caretX(), third);
    // One pixel right of the boundary after the third character, which is still the nearest one.
    click(third + 1, 15);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->caretIndex(), 3);

    // Typed text wider than the field scrolls, keeping the caret inside.
    key(FlxKey::END);
    // All 26 letters do not fit into 60 pixels, so the text has to scroll to keep the caret at its
    // end in view.
    type("ghijklmnopqrstuvwxyz");
    EXPECT_GT(field->scrollOffset(), 0);
    EXPECT_GT(field->caretX(), field->x);
    EXPECT_LT(field->caretX(), field->x + field->width);
    key(FlxKey::HOME);
    // Going back to the start must also undo the scrolling, or the caret would lie left of the
    // field.
    EXPECT_EQ(field->scrollOffset(), 0);
    EXPECT_GE(field->caretX(), field->x);
}

TEST_F(UiWidgets, FocusEndsWithAHiddenOrDestroyedField) {
    auto first = makeRef<FlxUIInputText>(10, 10, 100, "");
    auto second = makeRef<FlxUIInputText>(10, 40, 100, "");
    state->add(first);
    state->add(second);
    click(20, 15);
    ASSERT_TRUE(first->hasFocus());
    // One field at a time.
    click(20, 45);
    EXPECT_FALSE(first->hasFocus());
    ASSERT_TRUE(second->hasFocus());
    second->visible = false;
    driver->step();
    // A hidden field cannot show what is typed, so a step takes its focus away, and with it the
    // platform's text input.
    EXPECT_FALSE(second->hasFocus());
    EXPECT_FALSE(driver->platform().textInputOn());

    // Focus set by code turns the text input on at once, without a click or a step.
    first->setHasFocus(true);
    EXPECT_TRUE(driver->platform().textInputOn());
    first->destroy();
    driver->step();
    // The shared focus must not go on pointing at a destroyed field.
    EXPECT_EQ(FlxUI::textFocus(), nullptr);
    EXPECT_FALSE(driver->platform().textInputOn());
}

TEST_F(UiWidgets, StepperStepsTypesAndClamps) {
    // Steps of 1, starting at 9, within 0 to 10 and without decimals. Starting one below the
    // maximum lets the second click meet the bound.
    auto stepper = makeRef<FlxUINumericStepper>(10, 10, 1, 9, 0, 10, 0);
    stepper->name = "song_bpm";
    state->add(stepper);
    // Steppers stand side by side 100 pixels apart.
    EXPECT_LE(stepper->getWidth(), 90);
    EXPECT_LE(stepper->getHeight(), 20);
    EXPECT_EQ(stepper->text_field->text(), "9");
    // The stepper places its own buttons, so their centres are computed from where they ended up.
    auto centre = [](const Ref<FlxUIButton>& b) { return std::pair(b->x + b->width / 2, b->y + b->height / 2); };

    auto [plusX, plusY] = centre(stepper->button_plus);
    click(plusX, plusY);
    click(plusX, plusY);  // at the maximum: stays, still reports
    ASSERT_EQ(state->events.size(), 2u);
    EXPECT_EQ(state->events[1].id, FlxUINumericStepper::CHANGE_EVENT);
    EXPECT_EQ(state->events[1].sender, stepper);
    // The event carries the value after clamping: 9 + 1 = 10, and the second click leaves it
    // there.
    EXPECT_EQ(state->events[1].data.toFloat(), 10);
    EXPECT_EQ(stepper->value(), 10);
    auto [minusX, minusY] = centre(stepper->button_minus);
    click(minusX, minusY);
    EXPECT_EQ(stepper->value(), 9);
    EXPECT_EQ(stepper->text_field->text(), "9");

    // Set by code: kept in range, shown, no event.
    state->events.clear();
    stepper->setValue(55);
    EXPECT_EQ(stepper->value(), 10);
    EXPECT_EQ(stepper->text_field->text(), "10");
    // NaN compares false with both bounds, so clamping alone would let it through; the old value
    // has to stay.
    stepper->setValue(NAN);
    EXPECT_EQ(stepper->value(), 10);
    EXPECT_TRUE(state->events.empty());

    // Typing: a number becomes the value; other text changes nothing.
    stepper->text_field->setText("");
    click(stepper->text_field->x + 5, stepper->text_field->y + 5);
    ASSERT_TRUE(stepper->text_field->hasFocus());
    type("x");
    // The field shows what was typed, but a text that is not a number leaves the value alone.
    EXPECT_EQ(stepper->value(), 10);
    EXPECT_EQ(stepper->text_field->text(), "x");
    EXPECT_TRUE(state->events.empty()) << "neither the stepper nor its field reports";
    key(FlxKey::BACKSPACE);
    type("7");
    EXPECT_EQ(stepper->value(), 7);
    // One event for the 7, sent by the stepper; its inner field does not report the same edit
    // again.
    ASSERT_EQ(state->events.size(), 1u);
    EXPECT_EQ(state->events[0].data.toFloat(), 7);
    type("5");  // "75" is above the maximum: the text shows the bound
    EXPECT_EQ(stepper->value(), 10);
    EXPECT_EQ(stepper->text_field->text(), "10");
}

TEST_F(UiWidgets, StepperDecimals) {
    auto tenths = makeRef<FlxUINumericStepper>(10, 10, 0.1, 0, 0, 100, 1);
    state->add(tenths);
    auto plus = tenths->button_plus;
    for (int i = 0; i < 3; ++i) click(plus->x + 5, plus->y + 5);
    EXPECT_EQ(tenths->text_field->text(), "0.3");
    // Adding 0.1 three times in binary gives 0.30000000000000004. The exact comparison holds only
    // if the value is rounded to its one decimal.
    EXPECT_EQ(tenths->value(), 0.3);

    tenths->text_field->setText("");
    click(tenths->text_field->x + 5, tenths->text_field->y + 5);
    // Cleared after the click that gives the focus, so just the four typed edits are counted.
    state->events.clear();
    type("12.3");
    EXPECT_EQ(tenths->value(), 12.3);
    EXPECT_EQ(tenths->text_field->text(), "12.3");
    // One report per edit ("1", "12", "12." and "12.3" all read as numbers).
    EXPECT_EQ(state->events.size(), 4u);
}

TEST_F(UiWidgets, CheckBoxRunsItsCallbackThenTellsTheState) {
    std::vector<std::string> order;
    auto box = makeRef<FlxUICheckBox>(10, 10, "", "", "Alt Animation", 100);
    box->callback = [&] { order.push_back("callback"); };
    state->add(box);
    EXPECT_FALSE(box->checked());
    EXPECT_EQ(box->getLabel()->text(), "Alt Animation");

    // The inner box is the graphic; the widget around it also includes the label.
    click(box->box->x + 4, box->box->y + 4);
    EXPECT_TRUE(box->checked());
    order.push_back(state->events.empty() ? "" : state->events.back().id);
    EXPECT_EQ(order, (std::vector<std::string>{"callback", FlxUICheckBox::CLICK_EVENT}));
    EXPECT_EQ(state->events.back().data.toBool(), true);
    EXPECT_EQ(state->events.back().sender, box);

    // The label is part of the box.
    const auto& label = box->getLabel();
    click(label->x + 4, label->y + label->height / 2);
    EXPECT_FALSE(box->checked());
    // The click on the label sent the second event, just as a click on the box does.
    EXPECT_EQ(state->events.size(), 2u);

    // Set by code: no callback, no event.
    order.clear();
    box->setChecked(true);
    // The mark is looked at after a step, which gives the widget the chance to bring it in line
    // with the new value.
    driver->step();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(state->events.size(), 2u);
    EXPECT_TRUE(box->mark->visible);
    box->setChecked(false);
    driver->step();
    EXPECT_FALSE(box->mark->visible);
}

TEST_F(UiWidgets, TabMenuShowsOnlyTheSelectedPage) {
    // Each tab is a pair, and pages are matched to tabs by name in addGroup.
    auto menu = makeRef<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Song", "Song"}, {"Chart", "Chart"}});
    menu->resize(200, 120);
    menu->setPosition(40, 20);
    int songClicks = 0, chartClicks = 0;
    auto songPage = makeRef<FlxUI>(nullptr, nullptr);
    songPage->name = "Song";
    songPage->add(makeRef<FlxUIButton>(10, 10, "Song", [&] { ++songClicks; }));
    auto chartPage = makeRef<FlxUI>();
    chartPage->name = "Chart";
    chartPage->add(makeRef<FlxUIButton>(10, 10, "Chart", [&] { ++chartClicks; }));
    auto stray = makeRef<FlxUI>();
    // No tab has this name, so the page can never be selected and has to stay hidden.
    stray->name = "Nowhere";
    menu->addGroup(songPage);
    menu->addGroup(chartPage);
    menu->addGroup(stray);
    state->add(menu);
    driver->step();

    EXPECT_EQ(menu->selected_tab(), 0);
    EXPECT_EQ(menu->selected_tab_id(), "Song");
    EXPECT_TRUE(songPage->visible);
    EXPECT_FALSE(chartPage->visible);
    // Hidden pages are inactive too; otherwise their buttons would still react to clicks meant for
    // the page shown.
    EXPECT_FALSE(chartPage->active);
    EXPECT_FALSE(stray->visible);
    // Page content sits below the tab row, from the panel's left edge.
    EXPECT_EQ(songPage->members()[0]->x, 50);
    EXPECT_EQ(songPage->members()[0]->y, 20 + FlxUITabMenu::TAB_HEIGHT + 10);

    // Both pages' buttons lie at the same spot; only the shown one clicks.
    click(60, 55);
    EXPECT_EQ(songClicks, 1);
    EXPECT_EQ(chartClicks, 0);

    // Stretched tabs share the width; a click on the second selects it.
    const auto& tabs = menu->tabButtons();
    ASSERT_EQ(tabs.size(), 2u);
    // The whole width given to resize() is divided up, with nothing left over at the right edge.
    EXPECT_EQ(tabs[0]->width + tabs[1]->width, 200);
    click(tabs[1]->x + 10, tabs[1]->y + 10);
    EXPECT_EQ(menu->selected_tab_id(), "Chart");
    EXPECT_FALSE(songPage->visible);
    EXPECT_TRUE(chartPage->visible);
    click(60, 55);
    EXPECT_EQ(songClicks, 1);
    EXPECT_EQ(chartClicks, 1);

    // By code, by index or by name; unknown ones are ignored; no events.
    state->events.clear();
    menu->set_selected_tab(0);
    EXPECT_EQ(menu->selected_tab_id(), "Song");
    // Index 7 is out of range and the name below has no tab; both leave the selection at 0.
    menu->set_selected_tab(7);
    menu->showTabId("Missing");
    EXPECT_EQ(menu->selected_tab(), 0);
    menu->showTabId("Chart");
    EXPECT_EQ(menu->selected_tab(), 1);
    EXPECT_TRUE(state->events.empty());
}

TEST_F(UiWidgets, HiddenTabPageTakesTheFocusAwayFromItsField) {
    auto menu = makeRef<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"A", "A"}, {"B", "B"}});
    auto page = makeRef<FlxUI>();
    page->name = "A";
    auto field = makeRef<FlxUIInputText>(10, 10, 80, "");
    page->add(field);
    menu->addGroup(page);
    state->add(menu);
    driver->step();
    field->setHasFocus(true);
    ASSERT_TRUE(field->hasFocus());
    // The test never touches the field itself: hiding its page must be enough to end the focus and
    // the text input.
    menu->set_selected_tab(1);
    driver->step();
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(driver->platform().textInputOn());
}

}  // namespace
