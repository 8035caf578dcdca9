// The main menu on the real content pack: its layout and cameras, the
// selection with wrap-around, the confirm sequence and the screen each item
// opens, BACK and the editor key, the music ramp and the clock achievement.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AchievementObject.h"
#include "CreditsState.h"
#include "FreeplayState.h"
#include "FuckYouDreeLmao.h"
#include "MainMenuState.h"
#include "MenuFixture.h"
#include "TraceCapture.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "editors/MasterEditorMenu.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/effects/FlxFlicker.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "options/OptionsState.h"

namespace {

// Shared base for the menu tests. The selection and the clock are statics of MainMenuState and
// outlive a menu object, so they are reset around each test, and a test that needs another value
// sets it before the menu is started.
class MainMenuTest : public MenuFixture {
public:
    void SetUp() override {
        MenuFixture::SetUp();
        // The reset comes before the clock is replaced, so it cannot undo the replacement.
        MainMenuState::resetForTests();
        // A weekday without the achievement unless a test says otherwise.
        MainMenuState::localClock = [] { return MainMenuState::LocalClock{2, 10}; };
    }
    // The reset runs after the fixture's own teardown, so a selection made in one test does not
    // reach the next.
    void TearDown() override {
        MenuFixture::TearDown();
        MainMenuState::resetForTests();
    }

    // The menu as the first screen, after the title's start-up, with the
    // menu music playing at withMusic (no music below 0).
    Ref<MainMenuState> openMenu(double withMusic = 0.7) {
        // The save and the music choice have to be in place before the state is created. A volume
        // of 0 still starts the music; only a negative value skips it. The lambda copies
        // withMusic, so it does not depend on this call's parameter.
        writeAnsweredSave();
        start(afterStartUp([withMusic] {
            if (withMusic >= 0) FlxG::sound->playMusic(Paths::music("freakyMenu"), withMusic);
            return Ref<FlxState>(makeRef<MainMenuState>());
        }));
        auto menu = current<MainMenuState>();
        // Waits at most 90 frames for the wipe to go. The result is not checked, and the returned
        // Ref is null when another state is current, so callers assert it before use.
        if (menu) stepUntil([] { return !wipeOpen(); }, 90);
        return menu;
    }
};

TEST_F(MainMenuTest, LayoutOfItemsBackgroundsHandAndCameras) {
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->menuItems->members.size(), 5u);
    // The rows are 200 apart starting at -192, so item i stands at -192 + 200 * i; item 4 gives
    // 608.
    const double ys[] = {-192, 8, 208, 408, 608};
    for (int i = 0; i < 5; ++i) {
        const auto& item = menu->menuItems->members[i];
        EXPECT_EQ(item->ID, i);
        EXPECT_DOUBLE_EQ(item->x, 655) << i;
        EXPECT_DOUBLE_EQ(item->y, ys[i]) << i;
        EXPECT_DOUBLE_EQ(item->scale->x, 0.85) << i;
        EXPECT_DOUBLE_EQ(item->scrollFactor->x, 0) << i;
        EXPECT_DOUBLE_EQ(item->scrollFactor->y, 0.535) << i;
        EXPECT_EQ(item->graphic, Paths::image("mainmenu/menu_" + menu->optionShit[i])) << i;
    }
    // Draw order: two backgrounds, the follow points, the hand, the items.
    auto first = refCast<FlxSprite>(menu->members[0]);
    auto second = refCast<FlxSprite>(menu->members[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->graphic, Paths::image("mainmenu/menubgdx"));
    EXPECT_EQ(second->graphic, Paths::image("mainmenu/menubgdx2"));
    for (const auto& layer : {first, second}) {
        EXPECT_DOUBLE_EQ(layer->scrollFactor->x, 0);
        EXPECT_DOUBLE_EQ(layer->scrollFactor->y, 0.2);
    }
    EXPECT_DOUBLE_EQ(first->scale->x, 1.4);
    EXPECT_DOUBLE_EQ(second->scale->x, 1.3);
    // The hand is at index 4 because the two follow points take indices 2 and 3 after the
    // backgrounds. Adding a member before it shifts these indices.
    EXPECT_EQ(menu->members[4], std::static_pointer_cast<FlxBasic>(menu->thingCursor));
    EXPECT_EQ(menu->members[5], std::static_pointer_cast<FlxBasic>(menu->menuItems));
    EXPECT_DOUBLE_EQ(menu->thingCursor->x, 425);
    EXPECT_DOUBLE_EQ(menu->thingCursor->y, -192);
    EXPECT_DOUBLE_EQ(menu->thingCursor->scale->x, 0.35);
    EXPECT_DOUBLE_EQ(menu->thingCursor->scrollFactor->y, 0.535);
    EXPECT_EQ(menu->thingCursor->animation->curAnim->name, "hand");

    // Two cameras: the game's, and a transparent one above for the pop-up.
    ASSERT_EQ(FlxG::cameras->list.size(), 2u);
    EXPECT_EQ(FlxG::cameras->list[0], menu->camGame);
    EXPECT_EQ(FlxG::cameras->list[1], menu->camAchievement);
    // The top byte of the colour is its alpha, so 0 means the camera does not cover the one below
    // it.
    EXPECT_EQ(menu->camAchievement->bgColor >> 24, 0u);
    EXPECT_EQ(menu->camGame->target, menu->camFollowPos);
    EXPECT_EQ(menu->debugKeys, std::vector<int>{FlxKey::SEVEN});

    // The target sits 40 above the selected item's midpoint; the follow point eases to it.
    Ref<FlxPoint> middle = menu->menuItems->members[0]->getGraphicMidpoint();
    EXPECT_DOUBLE_EQ(menu->camFollow->x, middle->x);
    EXPECT_DOUBLE_EQ(menu->camFollow->y, middle->y - 40);
    // Starting from 0, 0 makes the eased position a plain fraction of the target, whatever the
    // follow point had reached while the wipe was open.
    menu->camFollowPos->setPosition(0, 0);
    step(3);
    // Each frame closes 7.5 * FRAME of the remaining distance, so after three frames kept cubed of
    // it is left. With a frame of 1/60 s, kept is 0.875, its cube is about 0.67, and the point has
    // covered about 0.33 of the way.
    double kept = 1 - 7.5 * FRAME;
    EXPECT_NEAR(menu->camFollowPos->x, middle->x * (1 - kept * kept * kept), 1e-6);
    EXPECT_NEAR(menu->camFollowPos->y, (middle->y - 40) * (1 - kept * kept * kept), 1e-6);

    // Everything of the game camera's frame, in order.
    step();
    // The list is compared by object address, so both a missing sprite and a changed order fail.
    // The follow points are members of the state but are not expected here, as they draw nothing.
    const DrawList& drawn = menu->camGame->drawList();
    std::vector<const void*> order;
    for (const auto& item : drawn) order.push_back(item.object);
    std::vector<const void*> expected = {first.get(), second.get(), menu->thingCursor.get()};
    for (const auto& item : menu->menuItems->members) expected.push_back(item.get());
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(menu->camAchievement->drawList().empty());
}

// One frame of input and its result. The number of scroll sounds is kept apart from the final
// index because two moves can cancel out and still make two sounds.
struct SelectionCase {
    const char* name;
    int startAt;
    std::vector<int> keys;  // pressed together in one frame
    int selected;
    int scrollSounds;
};

class MainMenuSelection : public MainMenuTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(MainMenuSelection, MovesWithWrapAround) {
    const SelectionCase& c = GetParam();
    // Set before the menu opens, so the menu is built with this item already selected.
    MainMenuState::curSelected = c.startAt;
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    // The keys go down without a step between them, so the one step that follows sees them all as
    // pressed in the same frame.
    for (int key : c.keys) driver->keyDown(key);
    step();
    EXPECT_EQ(MainMenuState::curSelected, c.selected);
    EXPECT_EQ(static_cast<int>(playsOf("scrollMenu").size()), c.scrollSounds);
    EXPECT_DOUBLE_EQ(menu->thingCursor->y, menu->menuItems->members[c.selected]->y);
    Ref<FlxPoint> middle = menu->menuItems->members[c.selected]->getGraphicMidpoint();
    EXPECT_DOUBLE_EQ(menu->camFollow->y, middle->y - 40);
}

// The ends wrap: up from 0 gives 4 and down from 4 gives 0. With both keys, 1 goes to 0 and back
// to 1, so the index is unchanged but two sounds play.
INSTANTIATE_TEST_SUITE_P(Moves, MainMenuSelection,
                         ::testing::Values(SelectionCase{"UpOnTheFirst", 0, {FlxKey::UP}, 4, 1},
                                           SelectionCase{"DownOnTheLast", 4, {FlxKey::DOWN}, 0, 1},
                                           SelectionCase{"DownInTheMiddle", 2, {FlxKey::S}, 3, 1},
                                           SelectionCase{"UpInTheMiddle", 2, {FlxKey::W}, 1, 1},
                                           SelectionCase{"BothInOneFrame", 1, {FlxKey::UP, FlxKey::DOWN}, 1, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MainMenuTest, ReopeningKeepsTheSelectionAndTheHand) {
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    tap(FlxKey::DOWN);
    tap(FlxKey::DOWN);
    ASSERT_EQ(MainMenuState::curSelected, 2);
    tap(FlxKey::ENTER);
    // Waits for the wipe to go as well as for the screen, so that ESCAPE is pressed on a screen
    // that is fully open.
    ASSERT_TRUE(stepUntil([this] { return current<FuckYouDreeLmao>() && !wipeOpen(); }, 180));
    tap(FlxKey::ESCAPE);
    ASSERT_TRUE(stepUntil([this] { return current<MainMenuState>() != nullptr; }, 90));
    auto again = current<MainMenuState>();
    // The old menu is still held by the local Ref, so its address cannot be reused and the
    // comparison proves that a new object was made. The selection therefore survives in the
    // static, and the new hand starts at item 2's row, 208.
    EXPECT_NE(again, menu);
    EXPECT_EQ(MainMenuState::curSelected, 2);
    EXPECT_DOUBLE_EQ(again->thingCursor->y, 208);
}

// Pairs an item's index with a check on the state it opens. throughLoading tells whether the asset
// folder message is expected in the trace on the way there.
struct ItemCase {
    const char* name;
    int index;
    std::function<bool(const Ref<FlxState>&)> opened;
    bool throughLoading;
};

class MainMenuItems : public MainMenuTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(MainMenuItems, ConfirmBlinksFadesTheRestAndOpensTheScreen) {
    const ItemCase& c = GetParam();
    MainMenuState::curSelected = c.index;
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    // Capturing starts once the menu is open, so messages from start-up cannot satisfy the check
    // at the end.
    TraceCapture trace;
    tap(FlxKey::ENTER);
    EXPECT_TRUE(menu->selectedSomethin);
    EXPECT_EQ(playsOf("confirmMenu"), std::vector<double>{1});
    const auto& chosen = menu->menuItems->members[c.index];
    EXPECT_TRUE(FlxFlicker::isFlickering(chosen));
    EXPECT_TRUE(FlxFlicker::isFlickering(menu->thingCursor));

    // Keys taken after the confirm do nothing.
    int selected = MainMenuState::curSelected;
    // Each tap lands while the blink is running. A key that got through would change the
    // selection, play a sound or lead to another screen than the case expects.
    for (int key : {FlxKey::UP, FlxKey::DOWN, FlxKey::ESCAPE, FlxKey::SEVEN}) tap(key);
    EXPECT_EQ(MainMenuState::curSelected, selected);
    EXPECT_TRUE(playsOf("scrollMenu").empty());
    EXPECT_TRUE(playsOf("cancelMenu").empty());

    // The hand slid out and the other items faded and died within 0.2 s.
    seconds(0.2);
    EXPECT_NEAR(menu->thingCursor->x, -600, 1e-6);
    EXPECT_NEAR(menu->thingCursor->y, menu->menuItems->members[c.index]->y, 1e-6);
    for (const auto& item : menu->menuItems->members) {
        // The chosen item is left out because it blinks and has to stay alive until the screen
        // changes.
        if (item == chosen) continue;
        EXPECT_FALSE(item->alive) << item->ID;
        EXPECT_DOUBLE_EQ(item->alpha(), 0) << item->ID;
    }
    EXPECT_TRUE(chosen->alive);
    EXPECT_EQ(current<MainMenuState>(), menu);

    // After the 1 s blink (ending hidden) the item's screen opens through the wipe.
    ASSERT_TRUE(stepUntil([&] { return !FlxFlicker::isFlickering(chosen); }, 70));
    EXPECT_FALSE(chosen->visible);
    ASSERT_TRUE(stepUntil([this, &c] { return c.opened(FlxG::state); }, 90));
    EXPECT_EQ(trace.contains("Setting asset folder to shared"), c.throughLoading);
}

template <class T>
bool is(const Ref<FlxState>& state) {
    // refCast gives null for a state of another type, so each instantiation can serve as the
    // opened check of an ItemCase.
    return refCast<T>(state) != nullptr;
}

INSTANTIATE_TEST_SUITE_P(Items, MainMenuItems,
                         ::testing::Values(ItemCase{"Story", 0, is<StoryMenuState>, false},
                                           ItemCase{"Freeplay", 1, is<FreeplayState>, false},
                                           ItemCase{"Booklet", 2, is<FuckYouDreeLmao>, false},
                                           ItemCase{"Options", 3, is<OptionsState>, true},
                                           ItemCase{"Credits", 4, is<CreditsState>, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MainMenuTest, BackReturnsToTheTitleAndTheEditorKeyOpensTheEditorMenu) {
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    tap(FlxKey::ESCAPE);
    EXPECT_TRUE(menu->selectedSomethin);
    EXPECT_EQ(playsOf("cancelMenu").size(), 1u);
    ASSERT_TRUE(stepUntil([this] { return current<TitleState>() != nullptr; }, 90));
    // Ends the first game so that the second half starts from a new one. The later check that no
    // cancel sound was played relies on this, since the first half played one.
    stop();

    menu = openMenu();
    ASSERT_TRUE(menu);
    tap(FlxKey::SEVEN);
    EXPECT_TRUE(menu->selectedSomethin);
    EXPECT_TRUE(playsOf("cancelMenu").empty());
    ASSERT_TRUE(stepUntil([this] { return current<MasterEditorMenu>() != nullptr; }, 90));
    // Its BACK leads to a new main menu.
    ASSERT_TRUE(stepUntil([] { return !wipeOpen(); }, 90));
    tap(FlxKey::ESCAPE);
    ASSERT_TRUE(stepUntil([this] { return current<MainMenuState>() != nullptr; }, 90));
}

TEST_F(MainMenuTest, EditorKeyWithoutABindingIsInert) {
    writeSave(R"({"flashing": true})");
    // Both slots hold -1, which counts as no key, so debugKeys ends up empty. The binding is set
    // before the menu opens because the menu takes its keys from it.
    ClientPrefs::keyBinds->set("debug_1", ValueArray::make({-1, -1}));
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->debugKeys.empty());
    tap(FlxKey::SEVEN);
    EXPECT_FALSE(menu->selectedSomethin);
    // Gives a wrongly started state change 40 frames to show itself before the current state is
    // checked.
    step(40);
    EXPECT_EQ(current<MainMenuState>(), menu);
}

TEST_F(MainMenuTest, MusicRampsTo08AndNoMusicLeavesItIdle) {
    auto menu = openMenu(0.2);
    ASSERT_TRUE(menu);
    Ref<FlxSound> music = FlxG::sound->music;
    ASSERT_TRUE(music);
    // Read after the menu has opened, because the ramp has already been running during the wipe
    // and the volume is no longer 0.2.
    double before = music->volume();
    step(6);
    // The ramp adds 0.5 per second. At 60 frames a second, six frames add 0.05.
    EXPECT_NEAR(music->volume(), before + 6 * 0.5 * FRAME, 1e-9);
    seconds(2);
    EXPECT_GE(music->volume(), 0.8);
    // The volume is compared with 0.8 before the step is added, so the last step may pass 0.8, but
    // by less than one frame's share.
    EXPECT_LT(music->volume(), 0.8 + 0.5 * FRAME + 1e-9);
    stop();

    // A negative volume starts no music, so the music Ref is null and the menu's update has to run
    // without it. The DOWN key then shows that input still works, moving from 0 to 1.
    menu = openMenu(-1);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(FlxG::sound->music);
    step(10);
    tap(FlxKey::DOWN);
    EXPECT_EQ(MainMenuState::curSelected, 1);
}

TEST(MainMenuClock, AchievementDueOnlyFridayEveningWhileLocked) {
    struct Case {
        int weekday, hour;
        bool unlocked, due;
    };
    // Weekdays count from Sunday as 0, so Friday is 5. On Friday the hours 18 to 23 qualify; 17 is
    // too early, and hour 0 is the start of Friday, not the end of its evening.
    const Case cases[] = {{5, 17, false, false}, {5, 18, false, true},  {5, 23, false, true},
                          {4, 20, false, false}, {6, 20, false, false}, {0, 20, false, false},
                          {5, 19, true, false},  {5, 0, false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(MainMenuState::clockAchievementDue(c.weekday, c.hour, c.unlocked), c.due)
            << c.weekday << " " << c.hour << " " << c.unlocked;
}

// alreadyUnlocked selects the save the game starts with, and popUp is the expected outcome for
// that clock and save.
struct ClockCase {
    const char* name;
    int weekday, hour;
    bool alreadyUnlocked;
    bool popUp;
};

class MainMenuAchievement : public MainMenuTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(MainMenuAchievement, PopUpOnTheTopCameraSoundOnceAndSaved) {
    const ClockCase& c = GetParam();
    // The case is copied into the lambda, so the clock holds its own values for as long as it is
    // installed.
    MainMenuState::localClock = [c] { return MainMenuState::LocalClock{c.weekday, c.hour}; };
    if (c.alreadyUnlocked)
        writeSave(R"({"flashing": true, "achievementsMap": {"$map": [["prellow_night_play", true]]}})");
    else
        writeAnsweredSave();
    // Capturing begins before the start, because the achievement is given while the menu is being
    // created.
    TraceCapture trace;
    start(afterStartUp([] {
        FlxG::sound->playMusic(Paths::music("freakyMenu"), 0.7);
        return Ref<FlxState>(makeRef<MainMenuState>());
    }));
    auto menu = current<MainMenuState>();
    ASSERT_TRUE(menu);
    Ref<AchievementObject> popUp;
    for (const auto& member : menu->members)
        if (auto found = refCast<AchievementObject>(member)) popUp = found;
    EXPECT_EQ(popUp != nullptr, c.popUp);
    // No key is pressed in this test, so a confirm sound can only come from the pop-up.
    EXPECT_EQ(playsOf("confirmMenu").size(), c.popUp ? 1u : 0u);
    EXPECT_EQ(trace.contains("Giving achievement \"prellow_night_play\""), c.popUp);
    // With the achievement already unlocked there is no pop-up, yet it has to stay unlocked both
    // in memory and in the save.
    EXPECT_EQ(Achievements::isAchievementUnlocked("prellow_night_play"), c.popUp || c.alreadyUnlocked);
    Value saved = readSave();
    ASSERT_TRUE(saved.isRecord());
    const Value& map = saved.asRecord()->get("achievementsMap");
    // The type checks come first and stop the expression early, so a save without the map or the
    // entry reads as locked instead of being converted from the wrong type.
    bool savedUnlocked = map.isMap() && map.asMap()->get("prellow_night_play").isBool() &&
                         map.asMap()->get("prellow_night_play").asBool();
    EXPECT_EQ(savedUnlocked, c.popUp || c.alreadyUnlocked);
    if (popUp) {
        EXPECT_DOUBLE_EQ(playsOf("confirmMenu").front(), 0.7);
        // The pop-up's parts need a drawn frame before the top camera's draw list can hold them.
        step(2);
        ASSERT_FALSE(popUp->members().empty());
        for (const auto& part : popUp->members())
            EXPECT_EQ(part->getCameras(), std::vector<Ref<FlxCamera>>{menu->camAchievement});
        EXPECT_FALSE(menu->camAchievement->drawList().empty());
    }
}

// Only the hour reaches the check, so 17:59 is passed as 17 and 23:59 as 23.
INSTANTIATE_TEST_SUITE_P(Clock, MainMenuAchievement,
                         ::testing::Values(ClockCase{"Friday1759", 5, 17, false, false},
                                           ClockCase{"Friday1800", 5, 18, false, true},
                                           ClockCase{"Friday2359", 5, 23, false, true},
                                           ClockCase{"Thursday", 4, 20, false, false},
                                           ClockCase{"Saturday", 6, 20, false, false},
                                           ClockCase{"Sunday", 0, 20, false, false},
                                           ClockCase{"AlreadyUnlocked", 5, 19, true, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MainMenuTest, StaticsAreReachableByName) {
    const ClassInfo* cls = Type::resolveClass("MainMenuState");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(Reflect::getStatic(cls, "vexelEngineVersion").asString(), "0.5.2h");
    // The write goes through the class info and is read back from the C++ static, which shows that
    // both names refer to one variable and not to a copy.
    Reflect::setStatic(cls, "curSelected", 3);
    EXPECT_EQ(MainMenuState::curSelected, 3);
    for (const char* name : {"StoryMenuState", "FreeplayState", "FuckYouDreeLmao", "options.OptionsState",
                             "CreditsState", "editors.MasterEditorMenu"})
        EXPECT_NE(Type::resolveClass(name), nullptr) << name;
}

}  // namespace
