// The options menu on the real content pack: the six labels and the markers,
// wrap-around and the selection kept within a run, the page each label
// opens, the save written on entry and when each overlay closes, the
// calibration screen and BACK to the main menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Alphabet.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "MenuFixture.h"
#include "options/ControlsSubState.h"
#include "options/GameplaySettingsSubState.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/NoteOffsetState.h"
#include "options/NotesSubState.h"
#include "options/OptionsState.h"
#include "options/VisualsUISubState.h"

namespace {

// Runs the whole game loop around an options screen: a test starts a state, taps keys, steps until
// a condition holds, then looks at the current state or at the save file. The selection lives in a
// static of OptionsState, so it outlives each menu object and would leak from one test into the
// next. For that reason it is reset on both sides of a test. Tests that press keys go through
// openMenu first, because a screen ignores keys while its fade is still running.
class OptionsMenuTest : public MenuFixture {
public:
    void SetUp() override {
        MenuFixture::SetUp();
        OptionsState::resetForTests();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        OptionsState::resetForTests();
    }

    // The menu as the main menu opens it, once its fade-in is over.
    Ref<OptionsState> openMenu() {
        // The save has to be on disk before start, so that the game finds it while coming up.
        writeAnsweredSave();
        start(afterStartUp([] { return LoadingState::getNextState(makeRef<OptionsState>(), false); }));
        auto menu = current<OptionsState>();
        // The wait is bounded and its result is dropped. When the menu failed to open, the null
        // goes back to the caller, whose ASSERT_TRUE ends the test before anything is
        // dereferenced.
        if (menu) stepUntil([] { return !wipeOpen(); }, 90);
        return menu;
    }
    // Presses a key until the screen or its overlay changes (screens ignore
    // keys under their own fade).
    bool pressUntil(int key, const std::function<bool()>& done) {
        // The condition is asked before each tap, so no extra key reaches the new screen once it
        // holds. After at most 120 taps it is asked once more, which also counts a change made by
        // the last tap.
        for (int i = 0; i < 120 && !done(); ++i) tap(key);
        return done();
    }
};

// Repeats the steps of openMenu instead of calling it, because the sound count must be taken
// before the wait for the fade.
TEST_F(OptionsMenuTest, LabelsMarkersAndTheEntrySound) {
    writeAnsweredSave();
    start(afterStartUp([] { return LoadingState::getNextState(makeRef<OptionsState>(), false); }));
    auto menu = current<OptionsState>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(playsOf("scrollMenu").size(), 1u) << "one scroll sound on entry";
    stepUntil([] { return !wipeOpen(); }, 90);
    const std::vector<std::string> labels = {"Note Colors", "Controls", "Adjust Delay and Combo",
                                             "Graphics", "Visuals and UI", "Gameplay"};
    EXPECT_EQ(menu->options, labels);
    // A fatal check, since the loop below indexes members by the position of each expected label.
    ASSERT_EQ(menu->grpOptions->members.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto& label = menu->grpOptions->members[i];
        EXPECT_EQ(label->text, labels[i]);
        EXPECT_TRUE(label->isBold);
        EXPECT_FALSE(label->isMenuItem);
        const double centred = (FlxG::height - label->getHeight()) / 2;
        // The labels sit 100 apart around the vertical centre: the offsets run -250, -150, -50,
        // 50, 150, 250, so six entries balance exactly. Another entry would need a new starting
        // offset.
        EXPECT_NEAR(label->y - centred, -250.0 + 100.0 * static_cast<double>(i), 1e-6) << labels[i];
        EXPECT_NEAR(label->x, (FlxG::width - label->getWidth()) / 2, 1e-6) << labels[i];
        EXPECT_DOUBLE_EQ(label->alpha(), i == 0 ? 1.0 : 0.6);
    }
    const auto& first = menu->grpOptions->members[0];
    EXPECT_EQ(menu->selectorLeft->text, ">");
    // The markers hug the selected label: the left one starts 63 before its left edge, the right
    // one 15 after its right edge, so the latter depends on the width of the text.
    EXPECT_DOUBLE_EQ(menu->selectorLeft->x, first->x - 63);
    EXPECT_DOUBLE_EQ(menu->selectorLeft->y, first->y);
    EXPECT_DOUBLE_EQ(menu->selectorRight->x, first->x + first->getWidth() + 15);
    // Opening wrote the settings.
    EXPECT_FALSE(readSave().get("gameplaySettings").isNull());
    EXPECT_FALSE(readSave().get("framerate").isNull());
}

TEST_F(OptionsMenuTest, WrapsAndKeepsTheSelectionWithinARun) {
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    tap(FlxKey::UP);
    // With six entries the index runs from 0 to 5, so one step up from 0 lands on 5 and one step
    // down from 5 lands on 0.
    EXPECT_EQ(OptionsState::curSelected, 5) << "up from the first selects the last";
    tap(FlxKey::DOWN);
    EXPECT_EQ(OptionsState::curSelected, 0) << "down from the last selects the first";
    tap(FlxKey::DOWN);
    tap(FlxKey::DOWN);
    tap(FlxKey::DOWN);
    EXPECT_EQ(OptionsState::curSelected, 3);

    // BACK: "cancelMenu" and a new main menu; the next visit starts on Graphics.
    const std::size_t before = playsOf("cancelMenu").size();
    tap(FlxKey::ESCAPE);
    EXPECT_EQ(playsOf("cancelMenu").size() - before, 1u);
    ASSERT_TRUE(stepUntil([&] { return current<MainMenuState>() != nullptr; }));
    // A brand new menu object is made here, so the selection it shows can only come from the
    // static left behind by the first one.
    MusicBeatState::switchState(LoadingState::getNextState(makeRef<OptionsState>(), false));
    ASSERT_TRUE(stepUntil([&] { return current<OptionsState>() && !wipeOpen(); }));
    auto again = current<OptionsState>();
    EXPECT_EQ(OptionsState::curSelected, 3);
    // The static alone would not prove much. The alpha shows that the new menu also highlighted
    // the remembered entry while building its labels.
    EXPECT_DOUBLE_EQ(again->grpOptions->members[3]->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(again->grpOptions->members[0]->alpha(), 0.6);
}

TEST_F(OptionsMenuTest, EachLabelOpensItsPageAndClosingOneSaves) {
    struct Case {
        int index;
        std::function<bool(const Ref<FlxSubState>&)> isPage;
    };
    // Index 2 is left out because that entry switches to another state instead of opening an
    // overlay; the calibration test covers it. The indices rise, so DOWN walks from one case to
    // the next without wrapping.
    const std::vector<Case> cases = {
        {0, [](const Ref<FlxSubState>& s) { return refCast<NotesSubState>(s) != nullptr; }},
        {1, [](const Ref<FlxSubState>& s) { return refCast<ControlsSubState>(s) != nullptr; }},
        {3, [](const Ref<FlxSubState>& s) { return refCast<GraphicsSettingsSubState>(s) != nullptr; }},
        {4, [](const Ref<FlxSubState>& s) { return refCast<VisualsUISubState>(s) != nullptr; }},
        {5, [](const Ref<FlxSubState>& s) { return refCast<GameplaySettingsSubState>(s) != nullptr; }},
    };
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    for (const Case& c : cases) {
        while (OptionsState::curSelected != c.index) tap(FlxKey::DOWN);
        tap(FlxKey::ENTER);
        // The null test comes first, so a page that failed to open ends the test with its index
        // and the cast is not tried.
        ASSERT_TRUE(menu->subState && c.isPage(menu->subState)) << c.index;
        // A change made while the page is open reaches the disk when it closes.
        ClientPrefs::ratingOffset = 10 + c.index;
        // Each page gets its own value, 10 for index 0 up to 15 for index 5, so a value saved by
        // an earlier page cannot satisfy the check after closing.
        EXPECT_NE(readSave().get("ratingOffset").toInt(), 10 + c.index);
        pressUntil(FlxKey::ESCAPE, [&] { return menu->subState == nullptr; });
        EXPECT_EQ(readSave().get("ratingOffset").toInt(), 10 + c.index) << c.index;
        // Compares the objects: the menu stayed in place beneath the overlay and was not rebuilt.
        EXPECT_TRUE(current<OptionsState>() == menu);
    }
}

TEST_F(OptionsMenuTest, CalibrationLeavesWithoutAnOverlayAndComesBack) {
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    tap(FlxKey::DOWN);
    tap(FlxKey::DOWN);
    tap(FlxKey::ENTER);
    // Only an options page fails this check; a sub state of another type would pass it.
    EXPECT_FALSE(refCast<BaseOptionsMenu>(menu->subState)) << "no page opens";
    ASSERT_TRUE(stepUntil([&] { return current<NoteOffsetState>() != nullptr; }));
    EXPECT_EQ(*Paths::currentLevel, "shared");
    // Calibration replaced the menu state, so the return is recognised by asking for the current
    // state, not through the old menu reference.
    ASSERT_TRUE(pressUntil(FlxKey::ESCAPE, [&] { return current<OptionsState>() != nullptr; }));
    EXPECT_EQ(OptionsState::curSelected, 2);
}

}  // namespace
