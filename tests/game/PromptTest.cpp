// The confirmation overlay: layout, rounded panel pixels, both buttons with
// and without actions, and the confirm-at-once mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Prompt.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace {

class PromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The capture copies the reference, so the driver's callback keeps the state alive on its
        // own and does not reach through the fixture.
        driver = std::make_unique<TestDriver>([s = state] { return s; });
        driver->step();
    }
    void TearDown() override { driver.reset(); }

    // Opens the overlay and runs the frame that creates it.
    void open(const Ref<Prompt>& prompt) {
        state->openSubState(prompt);
        driver->step();
    }
    // Aims at the middle of the button. The move, the press and the release each get a frame of
    // their own, so that the button sees them one after the other.
    void click(const Ref<FlxButton>& button) {
        driver->mouseMove(button->x + button->width / 2, button->y + button->height / 2);
        driver->step();
        driver->mouseButton(0, true);
        driver->step();
        driver->mouseButton(0, false);
        driver->step();
        driver->step();  // the close takes effect at the parent's next update
    }
    // Compares identity: another prompt being open does not count.
    bool isOpen(const Ref<Prompt>& prompt) const { return state->subState == prompt; }

    Ref<FlxState> state = makeRef<FlxState>();
    std::unique_ptr<TestDriver> driver;
};

TEST_F(PromptTest, LayoutIsCentredOnTheScreen) {
    auto prompt = makeRef<Prompt>("Proceed?");
    open(prompt);
    ASSERT_TRUE(isOpen(prompt));
    ASSERT_TRUE(prompt->panel && prompt->panelbg);
    // The screen is 1280 by 720 and the panel 300 by 150, so it starts at (1280 - 300) / 2 = 490
    // and (720 - 150) / 2 = 285. The black one, 302 by 165, starts at 489 and 277.5 by the same
    // rule.
    EXPECT_DOUBLE_EQ(prompt->panel->x, 490);
    EXPECT_DOUBLE_EQ(prompt->panel->y, 285);
    EXPECT_DOUBLE_EQ(prompt->panelbg->x, 489);
    EXPECT_DOUBLE_EQ(prompt->panelbg->y, 277.5);
    EXPECT_DOUBLE_EQ(prompt->buttonAccept->y, 405);
    EXPECT_DOUBLE_EQ(prompt->buttonNo->y, 405);
    // Each button starts centred and moves two thirds of its width to its side. Buttons 90 wide
    // would move 60 each way and leave a gap of 30 between them.
    const double shift = prompt->buttonNo->width / 1.5;
    const double centredX = (FlxG::width - prompt->buttonNo->width) / 2;
    EXPECT_DOUBLE_EQ(prompt->buttonAccept->x, centredX - shift);
    EXPECT_DOUBLE_EQ(prompt->buttonNo->x, centredX + shift);
    // A scroll factor of 0 keeps the overlay in place on the screen when the camera scrolls.
    EXPECT_DOUBLE_EQ(prompt->panel->scrollFactor->x, 0);
    EXPECT_DOUBLE_EQ(prompt->panelbg->scrollFactor->y, 0);

    // Drawing order: black panel, grey panel, the two buttons, the question on top.
    ASSERT_EQ(prompt->length(), 5);
    // The group stores its members as FlxBasic, so the pointers are cast to that type before they
    // are compared.
    EXPECT_EQ(prompt->members[0].get(), static_cast<FlxBasic*>(prompt->panelbg.get()));
    EXPECT_EQ(prompt->members[1].get(), static_cast<FlxBasic*>(prompt->panel.get()));
    EXPECT_EQ(prompt->members[2].get(), static_cast<FlxBasic*>(prompt->buttonAccept.get()));
    EXPECT_EQ(prompt->members[3].get(), static_cast<FlxBasic*>(prompt->buttonNo.get()));
    auto question = refCast<FlxText>(prompt->members[4]);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), "Proceed?");
    EXPECT_EQ(question->size(), 16);
    EXPECT_DOUBLE_EQ(question->x, 490);
    EXPECT_DOUBLE_EQ(question->scrollFactor->x, 0);
}

TEST_F(PromptTest, PanelHasRoundedCornersAndASolidMiddle) {
    auto prompt = makeRef<Prompt>();
    open(prompt);
    // Pixels are read as ARGB: a shift by 24 leaves only the alpha, which is 0 where a corner has
    // been left out.
    Ref<BitmapData> grey = prompt->panel->pixels();
    ASSERT_TRUE(grey);
    ASSERT_EQ(grey->width(), 300);
    ASSERT_EQ(grey->height(), 150);
    for (auto [x, y] : {std::pair{0, 0}, {299, 0}, {0, 149}, {299, 149}})
        EXPECT_EQ(grey->getPixel32(x, y) >> 24, 0u) << x << "," << y;
    EXPECT_EQ(grey->getPixel32(150, 75), 0xFF999999u);
    // The top-left edge: bar 1 covers x 1..10 on rows 8..10, bar 7 x 8..10 on row 1.
    EXPECT_EQ(grey->getPixel32(1, 8), 0xFF999999u);
    EXPECT_EQ(grey->getPixel32(8, 1), 0xFF999999u);
    EXPECT_EQ(grey->getPixel32(7, 1) >> 24, 0u);
    // Every bar of the right-hand corners starts at W - cornerSize.
    EXPECT_EQ(grey->getPixel32(290, 1), 0xFF999999u);
    EXPECT_EQ(grey->getPixel32(293, 1) >> 24, 0u);  // bar 7 is only 3 wide
    // Lower corners take their rows from the bottom edge: bar 7 at H - 2.
    EXPECT_EQ(grey->getPixel32(8, 148), 0xFF999999u);
    // Bar 7 is one row high and lies on row 148 of 150, so the last row stays clear at this x.
    EXPECT_EQ(grey->getPixel32(8, 149) >> 24, 0u);

    Ref<BitmapData> black = prompt->panelbg->pixels();
    ASSERT_TRUE(black);
    // Two wider and 15 higher than the grey panel, which leaves a rim of 1 at each side and 7.5
    // above and below.
    EXPECT_EQ(black->width(), 302);
    EXPECT_EQ(black->height(), 165);
    EXPECT_EQ(black->getPixel32(151, 80), 0xFF000000u);
    EXPECT_EQ(black->getPixel32(0, 0) >> 24, 0u);
}

TEST_F(PromptTest, EachButtonRunsItsActionAndCloses) {
    // Both prompts share these counters, so the second half also shows that cancelling does not
    // run the accept action.
    int confirmed = 0, cancelled = 0;
    auto accept = makeRef<Prompt>("", 0, [&] { ++confirmed; }, [&] { ++cancelled; });
    open(accept);
    click(accept->buttonAccept);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(isOpen(accept));

    auto cancel = makeRef<Prompt>("", 0, [&] { ++confirmed; }, [&] { ++cancelled; });
    open(cancel);
    click(cancel->buttonNo);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(isOpen(cancel));
}

TEST_F(PromptTest, ButtonWithoutActionOnlyCloses) {
    bool stillOpenDuringAction = false;
    // The type is spelled out because the lambda names the variable inside its own initializer,
    // which auto does not allow. The capture is by reference, so the action sees the finished
    // prompt when it runs.
    Ref<Prompt> prompt = makeRef<Prompt>("", 0, [&] { stillOpenDuringAction = isOpen(prompt); });
    open(prompt);
    click(prompt->buttonNo);
    EXPECT_FALSE(isOpen(prompt));

    prompt = makeRef<Prompt>("", 0, [&] { stillOpenDuringAction = isOpen(prompt); });
    open(prompt);
    click(prompt->buttonAccept);
    // The action runs before the close, so it still finds its prompt open.
    EXPECT_TRUE(stillOpenDuringAction);
    EXPECT_FALSE(isOpen(prompt));
}

TEST_F(PromptTest, ConfirmAtOnceShowsNothing) {
    int confirmed = 0, cancelled = 0;
    auto prompt = makeRef<Prompt>("Proceed?", 0, [&] { ++confirmed; }, [&] { ++cancelled; }, true);
    open(prompt);
    // The action has already run in the frame that creates the overlay, and no panel or member was
    // made for it.
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(prompt->panel);
    EXPECT_EQ(prompt->length(), 0);
    // More frames let the close take effect and show that the action is not run a second time.
    driver->step(5);
    EXPECT_FALSE(isOpen(prompt));
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0);

    // With no actions at all, this mode must still close the overlay.
    auto silent = makeRef<Prompt>("", 0, nullptr, nullptr, true);
    open(silent);
    driver->step();
    EXPECT_FALSE(isOpen(silent));
}

TEST_F(PromptTest, LabelsDefaultPerButton) {
    // The labels are read without opening the prompt, so the buttons have to exist once the
    // constructor is done.
    auto plain = makeRef<Prompt>();
    EXPECT_EQ(plain->buttonAccept->text(), "OK");
    EXPECT_EQ(plain->buttonNo->text(), "CANCEL");
    EXPECT_EQ(plain->cornerSize, 10);
    auto yes = makeRef<Prompt>("", 0, nullptr, nullptr, false, "YES");
    EXPECT_EQ(yes->buttonAccept->text(), "YES");
    EXPECT_EQ(yes->buttonNo->text(), "CANCEL");
}

TEST_F(PromptTest, ScriptsReachFieldsAndActionsByName) {
    auto prompt = makeRef<Prompt>("Sure?");
    EXPECT_EQ(Reflect::getProperty(Value(prompt), "theText").asString(), "Sure?");
    EXPECT_TRUE(Reflect::getProperty(Value(prompt), "okc").isNull());
    int confirmed = 0;
    // The action is set after construction, so the button must not depend on a copy taken in the
    // constructor.
    Reflect::setProperty(Value(prompt), "okc", Value::function([&](std::span<const Value>) {
                             ++confirmed;
                             return Value();
                         }));
    ASSERT_TRUE(Reflect::getProperty(Value(prompt), "okc").isFunction());
    open(prompt);
    click(prompt->buttonAccept);
    EXPECT_EQ(confirmed, 1);
}

TEST_F(PromptTest, ButtonHeldAfterTheOverlayIsGoneIsHarmless) {
    int confirmed = 0;
    Ref<FlxButton> kept;
    {
        auto prompt = makeRef<Prompt>("", 0, [&] { ++confirmed; });
        kept = prompt->buttonAccept;
        // The prompt is destroyed and its last local reference dropped at the end of the block,
        // while kept still holds the button.
        prompt->destroy();
    }
    ASSERT_TRUE(kept);
    // The callback may have been cleared or may still be set. Either will do, as long as calling
    // it does not run the action.
    if (kept->onClick) kept->onClick();
    EXPECT_EQ(confirmed, 0);
}

TEST(PromptRender, OverlayDrawsPanelsButtonsAndQuestion) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    auto state = makeRef<FlxState>();
    TestDriver driver([state] { return state; }, config);
    driver.step();
    // getPixel returns the colour without alpha, so the plain value is kept for the comparisons
    // and the opaque alpha is added only for the camera.
    const std::uint32_t background = 0x204080;
    FlxG::camera->bgColor = 0xFF000000 | background;
    auto prompt = makeRef<Prompt>("This action will clear current progress.\n\nProceed?");
    state->openSubState(prompt);
    driver.step(2);
    Ref<BitmapData> image = FlxG::game->captureFrame();
    ASSERT_TRUE(image);
    // The picture is saved only when the variable names a folder; the checks below do not need it.
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR")) image->savePNG(std::string(dir) + "/prompt.png");

    // The grey panel covers rows 285 to 434, so row 300 is inside it, while row 280 lies in the
    // strip of the black panel that shows above.
    EXPECT_EQ(image->getPixel(640, 300), 0x999999u);  // grey panel
    EXPECT_EQ(image->getPixel(640, 280), 0x000000u);  // black rim above it
    EXPECT_EQ(image->getPixel(489, 278), background);  // cut corner of the rim
    EXPECT_EQ(image->getPixel(100, 100), background);
    // The question's ink lies inside the panel, above the buttons.
    int ink = 0;
    // The area stays inside the grey panel and ends above the buttons, which start at row 405, so
    // a pixel of another colour here belongs to the text.
    for (int y = 290; y < 400; ++y)
        for (int x = 495; x < 785; ++x)
            if (image->getPixel(x, y) != 0x999999u) ++ink;
    // A low bar for an area of 290 by 110 pixels: it proves that text was drawn without depending
    // on the exact shapes of the letters.
    EXPECT_GT(ink, 100);
    // Both buttons are drawn on their row.
    for (const Ref<FlxButton>& button : {prompt->buttonAccept, prompt->buttonNo})
        EXPECT_NE(image->getPixel(static_cast<int>(button->x) + 5, 410), 0x999999u);
}

}  // namespace
