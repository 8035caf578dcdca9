// The flashing-lights warning of the first start and the outdated-version
// notice: when they show, their keys, what reaches the save, and the way
// back (no wipe from the warning, the usual wipe from the notice).
#include <gtest/gtest.h>

#include <vector>

#include "MainMenuState.h"
#include "MenuFixture.h"
#include "flixel/effects/FlxFlicker.h"
#include "flixel/text/FlxText.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

using WarningScreens = MenuFixture;

// One row of the key table for the warning. The keys in firstFrame go down together before a
// single step, and later is pressed once the answer has been taken, so it must not change the
// outcome: ENTER followed by ESCAPE still expects disablesFlashing to be true.
struct WarningKeyCase {
    const char* name;
    std::vector<int> firstFrame;  // keys pressed together
    int later;                    // a key 0.2 s later, or 0
    bool disablesFlashing;        // ENTER's path: saved, blinking
};

class FlashingWarningKeys : public MenuFixture, public ::testing::WithParamInterface<WarningKeyCase> {};

TEST_P(FlashingWarningKeys, AnswerDecidesTheSaveAndTheWayBack) {
    const WarningKeyCase& c = GetParam();
    start();
    step();
    auto warning = current<FlashingState>();
    ASSERT_TRUE(warning) << "an empty save opens the warning first";
    EXPECT_FALSE(wipeOpen());
    EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
    EXPECT_FALSE(FlxTransitionableState::skipNextTransOut);
    ASSERT_TRUE(warning->warnText);
    EXPECT_EQ(warning->warnText->text(), FlashingState::WARNING_TEXT);
    EXPECT_FALSE(DiscordClient::isInitialized);  // presence waits for the title proper

    // All keys go down before the one step, so the page sees them in the same frame. With ENTER
    // and ESCAPE together the table expects ESCAPE to win, and flashing stays on.
    for (int key : c.firstFrame) driver->keyDown(key);
    step();
    for (int key : c.firstFrame) driver->keyUp(key);
    EXPECT_TRUE(FlashingState::leftState);
    if (c.later) {
        seconds(0.2);
        tap(c.later);
    }

    if (c.disablesFlashing) {
        EXPECT_FALSE(ClientPrefs::flashing);
        Value saved = readSave();
        // The asserts stop the test before asRecord or asBool is called on a value of another
        // kind.
        ASSERT_TRUE(saved.isRecord());
        ASSERT_TRUE(saved.asRecord()->get("flashing").isBool());
        EXPECT_FALSE(saved.asRecord()->get("flashing").asBool());
        EXPECT_TRUE(FlxFlicker::isFlickering(warning->warnText));
        // This path blinks by switching visible on and off, so alpha stays at 1; the other path
        // fades alpha instead.
        EXPECT_DOUBLE_EQ(warning->warnText->alpha(), 1);
        // 1 s of blinking, half a second of nothing, then the title.
        ASSERT_TRUE(stepUntil([&] { return !FlxFlicker::isFlickering(warning->warnText); }, 90));
        EXPECT_FALSE(warning->warnText->visible);
        // 0.4 s still lies inside the half-second pause, so the same warning object must be
        // current.
        seconds(0.4);
        EXPECT_EQ(current<FlashingState>(), warning);
    } else {
        EXPECT_TRUE(ClientPrefs::flashing);
        EXPECT_FALSE(FlxFlicker::isFlickering(warning->warnText));
        // Half a second in, the fade is under way but not over, hence the open range between 0 and
        // 0.9.
        seconds(0.5);
        EXPECT_GT(warning->warnText->alpha(), 0);
        EXPECT_LT(warning->warnText->alpha(), 0.9);
    }
    ASSERT_TRUE(stepUntil([this] { return current<TitleState>() != nullptr; }, 90));
    EXPECT_FALSE(wipeOpen()) << "the title comes back without a fade-in";
    // Declining leaves no flashing key in the save. That matters because a stored value, true or
    // false, is enough to skip the warning at a later start.
    if (!c.disablesFlashing) {
        Value saved = readSave();
        EXPECT_FALSE(saved.isRecord() && saved.asRecord()->has("flashing"));
    }
    // The title now runs its intro and starts presence.
    ASSERT_TRUE(stepUntil([] { return TitleState::initialized; }, 90));
    EXPECT_TRUE(current<TitleState>());
    EXPECT_TRUE(DiscordClient::isInitialized);
}

// The name becomes the suffix of the test name, so it must be unique here and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, FlashingWarningKeys,
    ::testing::Values(WarningKeyCase{"Enter", {FlxKey::ENTER}, 0, true},
                      WarningKeyCase{"Escape", {FlxKey::ESCAPE}, 0, false},
                      WarningKeyCase{"BothInOneFrame", {FlxKey::ENTER, FlxKey::ESCAPE}, 0, false},
                      WarningKeyCase{"EscapeAfterEnter", {FlxKey::ENTER}, FlxKey::ESCAPE, true},
                      WarningKeyCase{"EnterAfterEscape", {FlxKey::ESCAPE}, FlxKey::ENTER, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(WarningScreens, SavedFlashingChoiceSkipsTheWarning) {
    // Both values are tried because the presence of the key decides, not what it holds. The stop
    // at the end of the loop ends the first run, so the second start reads the newly written save.
    for (const char* saved : {R"({"flashing": true})", R"({"flashing": false})"}) {
        writeSave(saved);
        start();
        step(3);
        EXPECT_TRUE(current<TitleState>()) << saved;
        EXPECT_FALSE(current<FlashingState>()) << saved;
        stop();
    }
}

TEST_F(WarningScreens, OutdatedNoticeNamesTheRunningVersion) {
    EXPECT_EQ(OutdatedState::noticeText(),
              "Sup bro, looks like you're running an   \n\n\t\t\toutdated version of Vexel Engine (0.5.2h),\n\n"
              "\t\t\tplease update to !\n\n\t\t\tPress ESCAPE to proceed anyway.\n\n\t\t\t\n\n"
              "\t\t\tThank you for using the Engine!");
}

struct NoticeKeyCase {
    const char* name;
    int key;
    bool opensPage;
};

class OutdatedNoticeKeys : public MenuFixture, public ::testing::WithParamInterface<NoticeKeyCase> {};

TEST_P(OutdatedNoticeKeys, EitherKeyFadesOutToTheMainMenuWithTheWipe) {
    // The answered save keeps the flashing warning from coming up before the notice.
    writeAnsweredSave();
    start(afterStartUp([] { return Ref<FlxState>(makeRef<OutdatedState>()); }));
    auto notice = current<OutdatedState>();
    ASSERT_TRUE(notice);
    ASSERT_TRUE(stepUntil([] { return !wipeOpen(); }, 90));
    tap(GetParam().key);
    EXPECT_TRUE(OutdatedState::leftState);
    // A second answer would show in openedURLs: the ENTER row would list the page twice, and the
    // ESCAPE and BACKSPACE rows would list it once instead of not at all.
    tap(FlxKey::ENTER);  // ignored once leaving
    std::vector<std::string> expected;
    if (GetParam().opensPage) expected.push_back(OutdatedState::releasePageUrl);
    EXPECT_EQ(driver->platform().openedURLs(), expected);
    seconds(0.5);
    // An alpha near 0.5 after half a second means a fade of about one second.
    EXPECT_NEAR(notice->warnText->alpha(), 0.5, 0.1);
    ASSERT_TRUE(stepUntil([] { return wipeOpen(); }, 60));
    EXPECT_EQ(current<OutdatedState>(), notice);
    ASSERT_TRUE(stepUntil([this] { return current<MainMenuState>() != nullptr; }, 60));
}

INSTANTIATE_TEST_SUITE_P(Keys, OutdatedNoticeKeys,
                         ::testing::Values(NoticeKeyCase{"Enter", FlxKey::ENTER, true},
                                           NoticeKeyCase{"Escape", FlxKey::ESCAPE, false},
                                           NoticeKeyCase{"Backspace", FlxKey::BACKSPACE, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WarningScreens, TitleOpensTheNoticeWhenAnUpdateIsDue) {
    auto title = startOnTitlePicture();
    ASSERT_TRUE(title);
    // Set by hand, after the title picture is up, so that ENTER takes the branch to the notice.
    title->mustUpdate = true;
    tap(FlxKey::ENTER);
    ASSERT_TRUE(stepUntil([this] { return current<OutdatedState>() != nullptr; }, 180));
    EXPECT_TRUE(TitleState::closedState);
}

}  // namespace
