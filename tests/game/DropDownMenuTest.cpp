// The editors' drop-down list on a small screen of the test's own, driven
// by injected mouse moves, presses and wheel steps: opening and closing, the
// scroll of a long list, the open direction, the entries replaced, the
// selection by id and label, hiding while open, and the choice reaching the
// callback and the state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FlxUIDropDownHeader.h"
#include "FrameChecks.h"
#include "FlxUIDropDownMenuCustom.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI9SliceSprite.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUIState.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/addons/ui/StrNameLabel.h"
#include "flixel/input/FlxKey.h"
#include "flixel/math/FlxPoint.h"
#include "test/TestDriver.h"

namespace {

// A screen that records the widget events it receives.
class EventProbe : public FlxUIState {
public:
    // The drop-down events, with their data.
    std::vector<std::pair<std::string, Value>> events;
    // Other widget events are dropped here, so the counts in the tests speak of drop-down choices
    // alone.
    void getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                  const std::vector<Value>& params) override {
        (void)sender;
        (void)params;
        if (id == "click_dropdown") events.emplace_back(id, data);
    }
    int dropDownEvents() const { return static_cast<int>(events.size()); }
};

// The number in the label equals the index, so with index ids entry "entry 3" has the id "3" and a
// test can tell from either which row was hit.
std::vector<std::string> names(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("entry " + std::to_string(i));
    return out;
}

// Runs a probe screen under a test driver. The input helpers step the frames themselves, so a test
// can check the result directly after the call.
class DropDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The echo setting is global to the process; TearDown turns it on again for the tests that
        // follow.
        Log::setEcho(false);
        start(TestDriver::defaultConfig());
    }
    // Apart from SetUp so that a test can start over with another configuration, as the drawing
    // test does.
    void start(EngineConfig config) {
        // The old driver has to go first: the assignment alone would build the new one while the
        // old one still exists.
        driver.reset();
        // The lambda reads the member when it is called, so a probe replaced before start() is the
        // one that gets shown.
        driver = std::make_unique<TestDriver>([this] { return probe; }, config);
        driver->step();
    }
    void TearDown() override {
        driver.reset();
        Log::setEcho(true);
    }

    // A list of count entries ("entry i", ids "i") added to the screen at (x, y).
    Ref<FlxUIDropDownMenuCustom> makeList(int count, double x = 100, double y = 40) {
        // The true asks for index ids. The callback appends to the fixture's own record, which all
        // lists of a test share.
        auto list = makeRef<FlxUIDropDownMenuCustom>(
            x, y, FlxUIDropDownMenuCustom::makeStrIdLabelArray(names(count), true),
            [this](const std::string& id) { chosen.push_back(id); });
        probe->add(list);
        driver->step();
        return list;
    }
    void moveTo(double x, double y) {
        driver->mouseMove(x, y);
        driver->step();
    }
    // Press and release fall into separate frames, so the widgets see both changes of the button.
    // The pointer stays where it clicked.
    void click(double x, double y) {
        driver->mouseMove(x, y);
        driver->mouseButton(0, true);
        driver->step();
        driver->mouseButton(0, false);
        driver->step();
    }
    // Negative steps move towards later entries, positive ones back to the first.
    void wheel(int steps) {
        driver->wheel(steps);
        driver->step();
    }
    // The key is released in a frame of its own, so that repeated calls count as separate presses
    // and not as one held key.
    void key(int code) {
        driver->keyDown(code);
        driver->step();
        driver->keyUp(code);
        driver->step();
    }
    // The rows' y positions, in entry order.
    static std::vector<double> rowYs(const FlxUIDropDownMenuCustom& list) {
        // Includes rows that are scrolled out of the list, so the index in the result remains the
        // entry's index.
        std::vector<double> ys;
        for (const auto& row : list.list) ys.push_back(row->y);
        return ys;
    }

    // Held here as well as by the driver, so tests can add widgets to the running screen directly.
    Ref<EventProbe> probe = makeRef<EventProbe>();
    std::unique_ptr<TestDriver> driver;
    // The ids handed to the callback, oldest first.
    std::vector<std::string> chosen;
};

TEST_F(DropDownTest, HeaderRowWithTheMarkAtItsRightEnd) {
    auto header = makeRef<FlxUIDropDownHeader>();
    ASSERT_TRUE(header->background && header->text && header->button);
    EXPECT_DOUBLE_EQ(header->background->getWidth(), 120);
    EXPECT_DOUBLE_EQ(header->background->getHeight(), 20);
    // The hit box spans the row; the face is drawn 20 × 20 at its right end.
    EXPECT_DOUBLE_EQ(header->button->x, 0);
    EXPECT_DOUBLE_EQ(header->button->width, 120);
    EXPECT_DOUBLE_EQ(header->button->height, 20);
    EXPECT_EQ(header->button->frameWidth, 20);
    // The offset moves the drawn face away from the hit box: 120 wide less the 20 of the face puts
    // it at 100.
    EXPECT_DOUBLE_EQ(header->button->x - header->button->offset->x, 100);
    EXPECT_DOUBLE_EQ(header->text->x, 2);
    EXPECT_DOUBLE_EQ(header->text->y, 4);
    EXPECT_EQ(header->text->color(), 0xFF000000u);
    EXPECT_DOUBLE_EQ(header->text->fieldWidth(), 120);
    // Drawn order: box, button, text on top.
    ASSERT_EQ(header->members().size(), 3u);
    // Members are drawn in list order, so the text has to come last or the box would cover it.
    EXPECT_EQ(header->members()[0], header->background);
    EXPECT_EQ(header->members()[2], std::static_pointer_cast<FlxSprite>(header->text));

    // Reachable by name, and emptied by destroy.
    EXPECT_EQ(Reflect::getProperty(header, "background").asObject(), header->background);
    // The references must be let go too, not just the sprites destroyed.
    header->destroy();
    EXPECT_FALSE(header->background);
    EXPECT_FALSE(header->text);
    EXPECT_FALSE(header->button);

    // A text handed in is adopted, not copied: its place (50, 60) and its red colour are
    // overwritten by the header's own (2, 4) and black.
    auto given = makeRef<FlxUIText>(50, 60, 10, "given", 8);
    given->setColor(0xFFFF0000);
    // Without a background one is made at the width asked for; the face then stands at 200 - 20 =
    // 180.
    auto wide = makeRef<FlxUIDropDownHeader>(200, nullptr, given);
    EXPECT_EQ(wide->text, given);
    EXPECT_DOUBLE_EQ(given->x, 2);
    EXPECT_DOUBLE_EQ(given->y, 4);
    EXPECT_EQ(given->color(), 0xFF000000u);
    EXPECT_DOUBLE_EQ(wide->background->getWidth(), 200);
    EXPECT_DOUBLE_EQ(wide->button->width, 200);
    EXPECT_DOUBLE_EQ(wide->button->x - wide->button->offset->x, 180);
}

TEST_F(DropDownTest, ClickAnywhereOnTheRowOpensAndAClickOutsideCloses) {
    auto list = makeList(3);
    // The first entry is selected from the start, without a call to the callback.
    EXPECT_EQ(list->get_selectedId(), "0");
    EXPECT_EQ(list->get_selectedLabel(), "entry 0");
    EXPECT_EQ(list->header->text->text(), "entry 0");
    EXPECT_EQ(list->get_dropDirection(), FlxUIDropDownMenuDropDirection::Down);
    EXPECT_FALSE(list->isOpen());
    for (const auto& row : list->list) EXPECT_FALSE(row->visible);

    click(105, 50);  // the left end of the row, far from the mark
    ASSERT_TRUE(list->isOpen());
    for (const auto& row : list->list) EXPECT_TRUE(row->visible && row->active);
    // The header at y 40 is 20 high, so the rows begin at 60 and three of them make a panel 60
    // high.
    EXPECT_EQ(rowYs(*list), (std::vector<double>{60, 80, 100}));
    EXPECT_DOUBLE_EQ(list->dropPanel->y, 60);
    EXPECT_DOUBLE_EQ(list->dropPanel->getHeight(), 60);

    click(600, 500);
    EXPECT_FALSE(list->isOpen());
    for (const auto& row : list->list) EXPECT_FALSE(row->visible);
    // The mark covers x 200 to 220: the list's 100 plus the face's 100 inside the row.
    click(215, 50);  // the mark
    EXPECT_TRUE(list->isOpen());
    click(215, 50);
    EXPECT_FALSE(list->isOpen());
    // Opening and closing alone is no choice: neither the callback nor the screen hears of it.
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(probe->dropDownEvents(), 0);
}

TEST_F(DropDownTest, AChosenEntryReachesTheCallbackAndTheStateAndNothingBeneath) {
    auto list = makeList(30);
    int beneath = 0;
    // The button starts at y 120, under the open rows, so the click at (150, 130) lies over both
    // it and entry 3.
    auto under = makeRef<FlxUIButton>(100, 120, "under", [&beneath] { ++beneath; });
    probe->insert(0, under);  // drawn and updated below the list
    click(150, 50);
    ASSERT_TRUE(list->isOpen());
    click(150, 130);  // entry 3 (rows of 20 from y 60), over the button beneath
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(chosen, std::vector<std::string>{"3"});
    ASSERT_EQ(probe->events.size(), 1u);
    EXPECT_EQ(probe->events[0].first, "click_dropdown");
    EXPECT_EQ(probe->events[0].second.asString(), "3");
    EXPECT_EQ(list->get_selectedId(), "3");
    EXPECT_EQ(list->header->text->text(), "entry 3");
    // The open list has to keep the click to itself; otherwise choosing an entry would also press
    // whatever the editor has at that place.
    EXPECT_EQ(beneath, 0);
    click(150, 130);  // closed: the button beneath takes clicks again
    EXPECT_EQ(beneath, 1);

    // The flag silences the event to the screen only; the callback still gets the id "0" of the
    // row at y 60 to 80.
    list->broadcastToFlxUI = false;
    click(150, 50);
    click(150, 70);
    EXPECT_EQ(chosen.back(), "0");
    EXPECT_EQ(probe->events.size(), 1u) << "no event without broadcasting";
}

TEST_F(DropDownTest, TheOpenListScrollsOneEntryAFrame) {
    auto list = makeList(30);
    click(150, 50);
    // The pointer rests over the open rows while the wheel turns.
    moveTo(150, 200);
    for (int i = 0; i < 5; ++i) wheel(-1);
    EXPECT_EQ(list->currentScroll, 5);
    std::vector<double> ys = rowYs(*list);
    // Rows scrolled past are parked far off the screen at -99999 and the others move up: entry 5
    // stands at 60, entry 29 at 60 + 20 * 24 = 540.
    for (int i = 0; i < 30; ++i) EXPECT_DOUBLE_EQ(ys[i], i < 5 ? -99999 : 60 + 20 * (i - 5)) << i;

    wheel(-7);  // one step, whatever the amount
    EXPECT_EQ(list->currentScroll, 6);
    // UP and DOWN in one frame: up wins.
    driver->keyDown(FlxKey::UP);
    // Both keys go down before the step, so the list sees them in the same frame: from 6 it goes
    // to 5.
    driver->keyDown(FlxKey::DOWN);
    driver->step();
    driver->keyUp(FlxKey::UP);
    driver->keyUp(FlxKey::DOWN);
    driver->step();
    EXPECT_EQ(list->currentScroll, 5);
    // Forty presses from 5 would lead to 45; the scroll is held at 29, the last index, where the
    // last entry stands alone at the top.
    for (int i = 0; i < 40; ++i) key(FlxKey::DOWN);
    EXPECT_EQ(list->currentScroll, 29) << "stops at the last entry";
    EXPECT_DOUBLE_EQ(list->list[29]->y, 60);

    click(150, 50);  // closed and opened again: the first entry first
    EXPECT_FALSE(list->isOpen());
    // Closing resets the scroll, not the next opening.
    EXPECT_EQ(list->currentScroll, 0);
    click(150, 50);
    EXPECT_DOUBLE_EQ(list->list[0]->y, 60);
    wheel(1);
    EXPECT_EQ(list->currentScroll, 0) << "no step above the first";

    // Stands clear to the right of the first list, with its header from x 400 to 520. With one
    // entry the last index is 0, so neither wheel nor key may move it.
    auto single = makeList(1, 400, 40);
    click(450, 50);
    ASSERT_TRUE(single->isOpen());
    wheel(-1);
    key(FlxKey::DOWN);
    EXPECT_EQ(single->currentScroll, 0);
}

// Drawn by the real renderer: the header row, and the open list scrolled by
// two entries stacked under it. RENDER_TEST_PNG_DIR keeps the frames.
TEST_F(DropDownTest, DrawnHeaderAndOpenList) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    // The first probe has already been run by the driver from SetUp, so the new driver gets a
    // fresh screen.
    probe = makeRef<EventProbe>();
    start(config);
    auto list = makeList(30);
    Ref<BitmapData> closed = frame_checks::capture("RENDER_TEST_PNG_DIR", "DropDownClosed");
    ASSERT_TRUE(closed);
    EXPECT_GT(frame_checks::brightness(*closed, 102, 42, 90, 16), 0.5) << "the box behind the label";
    // The mark sits on the face at the right end of the row, nowhere else.
    EXPECT_GT(frame_checks::drawnBy(
                  *driver, [&](bool shown) { list->header->button->labelSprite->visible = shown; }, 200, 40, 20, 20),
              4);
    // The same switch, looked at in the area from x 220 on, where the row has ended: hiding the
    // mark must change no pixel there.
    EXPECT_EQ(frame_checks::drawnBy(
                  *driver, [&](bool shown) { list->header->button->labelSprite->visible = shown; }, 220, 0, 400, 100),
              0);
    click(150, 50);
    moveTo(150, 200);
    wheel(-1);
    wheel(-1);
    driver->step();
    Ref<BitmapData> open = frame_checks::capture("RENDER_TEST_PNG_DIR", "DropDownOpen");
    ASSERT_TRUE(open);
    // Closed and open frame are compared in the column below the header, 120 wide from y 60.
    EXPECT_GT(frame_checks::changedPixels(*closed, *open, 100, 60, 120, 600), 5000) << "the rows under the header";
    // A wide margin beside the list must stay identical, which also shows that nothing else on the
    // screen moved between the two frames.
    EXPECT_EQ(frame_checks::changedPixels(*closed, *open, 300, 0, 900, 720), 0) << "nothing beside the list";
}

TEST_F(DropDownTest, OpenDirection) {
    struct Case {
        FlxUIDropDownMenuDropDirection direction;
        double y;
        double panelY;  // 10 entries of 20 pixels
    };
    // Ten rows are 200 high. At y 600 they would run from 620 to 820, below the screen, so
    // Automatic turns up to 600 - 200 = 400; at y 100 they end at 320 and it stays down. A fixed
    // direction is obeyed even where the list leaves the screen, as with Up at 100, which begins
    // at -100.
    const Case cases[] = {
        {FlxUIDropDownMenuDropDirection::Down, 600, 620},
        {FlxUIDropDownMenuDropDirection::Automatic, 600, 400},
        {FlxUIDropDownMenuDropDirection::Automatic, 100, 120},
        {FlxUIDropDownMenuDropDirection::Up, 100, -100},
    };
    for (const Case& c : cases) {
        auto list = makeList(10, 100, c.y);
        // The list stays closed in this test: panel and rows are placed as soon as the direction
        // is set, not when the list opens.
        list->set_dropDirection(c.direction);
        EXPECT_DOUBLE_EQ(list->dropPanel->y, c.panelY) << static_cast<int>(c.direction) << " at " << c.y;
        EXPECT_DOUBLE_EQ(list->list[0]->y, c.panelY);
        // The last of ten rows lies 9 * 20 = 180 below the first in both directions; opening
        // upwards does not reverse the order.
        EXPECT_DOUBLE_EQ(list->list[9]->y, c.panelY + 180);
        EXPECT_EQ(list->dropsUp(), c.panelY < c.y);
        // Taken out before the next case, so that no two lists share the screen.
        probe->remove(list, true);
        list->destroy();
    }
}

TEST_F(DropDownTest, EntriesReplacedSelectionByIdAndLabel) {
    // With true the id is the index; with false the label serves as the id too.
    EXPECT_EQ(FlxUIDropDownMenuCustom::makeStrIdLabelArray({"bf", "dad"}, true)[1]->name, "1");
    EXPECT_EQ(FlxUIDropDownMenuCustom::makeStrIdLabelArray({"bf", "dad"}, true)[1]->label, "dad");
    EXPECT_EQ(FlxUIDropDownMenuCustom::makeStrIdLabelArray({"bf", "dad"}, false)[1]->name, "dad");

    auto list = makeList(5);
    list->set_selectedLabel("entry 2");
    EXPECT_EQ(list->get_selectedId(), "2");
    // Unknown labels and ids are ignored: the selection and the header's text stay as they were.
    list->set_selectedLabel("nobody");
    list->set_selectedId("77");
    EXPECT_EQ(list->get_selectedId(), "2");
    EXPECT_EQ(list->get_selectedLabel(), "entry 2");
    EXPECT_EQ(list->header->text->text(), "entry 2");
    list->set_selectedId("4");
    EXPECT_EQ(list->get_selectedLabel(), "entry 4");

    // Keeps the old buttons alive past setData, so that they can be compared by identity and asked
    // whether they were destroyed.
    const std::vector<Ref<FlxUIButton>> before = list->list;
    list->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray({"a", "b", "c"}));
    ASSERT_EQ(list->list.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list->list[i], before[i]) << "reused";
    // Surplus rows are destroyed, not just hidden.
    EXPECT_TRUE(before[3]->destroyed() && before[4]->destroyed());
    EXPECT_EQ(list->list[2]->text(), "c");
    // The selected id "4" does not exist in the new entries, so the first one is selected and
    // shown in the header.
    EXPECT_EQ(list->get_selectedId(), "a");
    EXPECT_EQ(list->header->text->text(), "a");
    EXPECT_DOUBLE_EQ(list->dropPanel->getHeight(), 60);

    list->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(names(6)));
    ASSERT_EQ(list->list.size(), 6u);
    EXPECT_EQ(list->list[0], before[0]);
    // A row added to a closed list must start hidden like the others.
    EXPECT_FALSE(list->list[5]->visible);
    EXPECT_DOUBLE_EQ(list->dropPanel->getHeight(), 120);
    // The callback is for the user's choices: selecting by code or replacing the entries does not
    // call it.
    EXPECT_TRUE(chosen.empty()) << "no callback";

    list->setData({});
    EXPECT_EQ(list->get_selectedId(), "entry 0") << "an empty list keeps the selection";
    EXPECT_EQ(list->header->text->text(), "entry 0");
}

TEST_F(DropDownTest, HidingKeepsTheListOpenOrClosed) {
    auto list = makeList(4);
    click(150, 50);
    ASSERT_TRUE(list->isOpen());
    list->set_visible(false);
    driver->step();
    // The parts follow the list's own visibility, the header included.
    EXPECT_FALSE(list->header->visible);
    list->set_visible(true);
    driver->step();
    // Being open is remembered apart from being visible, so showing the list brings its rows back.
    EXPECT_TRUE(list->isOpen());
    for (const auto& row : list->list) EXPECT_TRUE(row->visible);
    // Written to the field (a hidden tab page does it so) just the same.
    list->visible = false;
    driver->step();
    list->visible = true;
    driver->step();
    EXPECT_TRUE(list->isOpen());
    // Now the other half: closed by a click outside, the list must show its header again but no
    // rows.
    click(600, 600);
    list->visible = false;
    driver->step();
    list->visible = true;
    driver->step();
    EXPECT_FALSE(list->isOpen());
    for (const auto& row : list->list) EXPECT_FALSE(row->visible);
    EXPECT_TRUE(list->header->visible);

    // Filled or moved while hidden (a page not shown yet), it is still
    // closed once shown.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { list->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(names(6), true)); },
             [&] { list->setY(list->y + 5); }}) {
        // Both changes lay out the rows again, which must not turn them visible. The list keeps
        // what the earlier change did, so the second one moves a list of six entries.
        list->visible = false;
        change();
        list->visible = true;
        driver->step();
        EXPECT_FALSE(list->isOpen());
        for (const auto& row : list->list) EXPECT_FALSE(row->visible);
        EXPECT_FALSE(list->dropPanel->visible);
    }
}

}  // namespace
