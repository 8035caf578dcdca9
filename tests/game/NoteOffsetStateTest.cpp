// The delay and combo calibration screen on the real content pack: the
// stage and cameras, the delay keys and hold, the combo keys and mouse drag,
// the beat with its zoom and text, leaving during the tweens, low quality.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Alphabet.h"
#include "BGSprite.h"
#include "Character.h"
#include "Conductor.h"
#include "CustomFadeTransition.h"
#include "LoadingState.h"
#include "MenuFixture.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/ui/FlxBar.h"
#include "options/NoteOffsetState.h"
#include "options/OptionsState.h"

namespace {

// Opens the calibration screen from a prepared save, sends it keys, mouse moves and frames through
// the driver, then compares the saved settings in ClientPrefs with what the screen shows. The
// screen starts in combo mode, so a test of the delay bar must switch modes first. Settings,
// music, cameras and song clock are global, which is why the screen is reached through a full
// start for each test and not built on its own. Some beat tests set curBeat and call beatHit
// directly, to choose the beat without waiting for the music.
class NoteOffsetStateTest : public MenuFixture {
public:
    // The save has to be on disk before the start, because the settings the screen opens with come
    // from it. The result is empty when another state is current, so callers assert it before use.
    Ref<NoteOffsetState> open(const std::string& save = R"({"flashing": true})") {
        writeSave(save);
        start(afterStartUp([] { return LoadingState::getNextState(makeRef<NoteOffsetState>(), false); }));
        auto screen = current<NoteOffsetState>();
        // Waits for the opening wipe so that input goes to a settled screen. The result is not
        // checked here: a wipe still open at the limit shows up only in the caller's own
        // expectations.
        if (screen) stepUntil([] { return !wipeOpen(); }, 90);
        return screen;
    }
    // Copies the four stored numbers in the order rating x, rating y, number x, number y, so a
    // whole layout can be compared in one expectation.
    static std::vector<int> offsets() {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) out.push_back(ClientPrefs::comboOffsetAt(i));
        return out;
    }
    // Works only from combo mode, since the same key switches between the two modes. A failed
    // ASSERT here returns from this helper alone; the calling test carries on.
    void toDelayMode(const Ref<NoteOffsetState>& screen) {
        tap(FlxKey::ENTER);
        ASSERT_FALSE(screen->onComboMenu);
    }
};

TEST_F(NoteOffsetStateTest, StageCamerasAndStartValues) {
    auto screen = open();
    ASSERT_TRUE(screen);
    // Asserted, not merely expected, because the next lines index the list. The order also matters
    // on screen: later cameras are drawn over earlier ones.
    ASSERT_EQ(FlxG::cameras->list.size(), 3u);
    EXPECT_EQ(FlxG::cameras->list[0], screen->camGame);
    EXPECT_EQ(FlxG::cameras->list[1], screen->camHUD);
    EXPECT_EQ(FlxG::cameras->list[2], screen->camOther);
    // The top byte of the colour is its alpha. At 0 the HUD camera leaves the stage beneath it
    // visible.
    EXPECT_EQ(screen->camHUD->bgColor >> 24, 0u);
    EXPECT_DOUBLE_EQ(screen->camGame->scroll->x, 120);
    EXPECT_DOUBLE_EQ(screen->camGame->scroll->y, 130);
    // The cast gives an empty reference for members of other types, so this counts scenery alone
    // and leaves out characters, groups and texts.
    int sceneries = 0;
    for (const auto& member : screen->members)
        if (refCast<BGSprite>(member)) ++sceneries;
    EXPECT_EQ(sceneries, 5);
    EXPECT_EQ(screen->gf->curCharacter, "gf");
    // A character stands at its stage spot plus the offset from its own data, so the expected
    // value is built from that offset and holds when the character's data changes.
    EXPECT_DOUBLE_EQ(screen->gf->x, 400 + screen->gf->positionArray[0]);
    EXPECT_TRUE(screen->boyfriend->isPlayer);
    EXPECT_DOUBLE_EQ(screen->boyfriend->y, 100 + screen->boyfriend->positionArray[1]);
    EXPECT_DOUBLE_EQ(screen->coolText->x, FlxG::width * 0.35);
    EXPECT_EQ(screen->comboNums->members().size(), 3u);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 128);
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_EQ(FlxG::sound->music->sound(), Paths::music("offsetSong"));
    EXPECT_TRUE(FlxG::sound->music->looped());
    // Combo mode first: the pop-ups and readouts, no bar.
    EXPECT_TRUE(screen->onComboMenu);
    EXPECT_TRUE(screen->rating->visible);
    EXPECT_FALSE(screen->timeBar->visible);
    EXPECT_TRUE(FlxG::mouse->visible);
    EXPECT_EQ(screen->changeModeText->text(), "< COMBO OFFSET (PRESS ACCEPT TO SWITCH) >");
    const std::vector<double> ys = {48, 78, 132, 162};
    const std::vector<std::string> texts = {"Rating Offset:", "[0, 0]", "Numbers Offset:", "[0, 0]"};
    // Rows 0 and 1 belong to the rating, 2 and 3 to the number, each a label followed by its
    // readout. Other tests rely on this when they read rows 1 and 3.
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(screen->dumbTexts->members[i]->y, ys[i]);
        EXPECT_EQ(screen->dumbTexts->members[i]->text(), texts[i]);
    }
    // The rating 40 left of the anchor and 60 above the middle; the number 90 left and 80 below.
    EXPECT_DOUBLE_EQ(screen->rating->x, FlxG::width * 0.35 - 40);
    // With a height of 720 and a rating 100 high this gives (720 - 100) / 2 - 60 = 250. The saved
    // offsets are 0 here, so these are the bare base positions.
    EXPECT_DOUBLE_EQ(screen->rating->y, (FlxG::height - screen->rating->height) / 2 - 60);
    EXPECT_DOUBLE_EQ(screen->comboNums->x, FlxG::width * 0.35 - 90);
    toDelayMode(screen);
    EXPECT_TRUE(screen->timeBar->visible);
    EXPECT_FALSE(screen->rating->visible);
    // The pointer is needed only for dragging, so it goes away together with the objects that can
    // be dragged.
    EXPECT_FALSE(FlxG::mouse->visible);
    EXPECT_EQ(screen->timeTxt->text(), "Current offset: 0 ms");
    EXPECT_EQ(screen->changeModeText->text(), "< NOTE/BEAT DELAY (PRESS ACCEPT TO SWITCH) >");
}

TEST_F(NoteOffsetStateTest, DelayKeysBoundsHoldAndReset) {
    // Starting at the upper bound lets the first RIGHT test the clamp at once, without counting up
    // to it.
    auto screen = open(R"({"flashing": true, "noteOffset": 500})");
    ASSERT_TRUE(screen);
    toDelayMode(screen);
    tap(FlxKey::RIGHT);
    EXPECT_EQ(ClientPrefs::noteOffset, 500) << "RIGHT at 500 stays";
    tap(FlxKey::R);
    EXPECT_EQ(ClientPrefs::noteOffset, 0);
    EXPECT_EQ(screen->timeTxt->text(), "Current offset: 0 ms");
    tap(FlxKey::LEFT);
    EXPECT_EQ(ClientPrefs::noteOffset, 0) << "LEFT at 0 stays";

    // Writes the setting behind the screen's back. The next press gives 11, which shows that a
    // press counts from the stored setting and not from a value the screen kept from before.
    ClientPrefs::noteOffset = 10;
    driver->keyDown(FlxKey::RIGHT);
    // The first frame with the key down is the press itself and adds exactly 1.
    step();
    EXPECT_EQ(ClientPrefs::noteOffset, 11);
    // At 60 frames a second the key has now been down for 29 frames, about 0.48 s, just short of
    // the half second after which a hold starts to run.
    step(28);
    EXPECT_EQ(ClientPrefs::noteOffset, 11) << "within half a second";
    // Brings the hold to 60 frames, or one second, so the value has run for roughly 29.5 frames:
    // 11 + 100 * 29.5 / 60 is about 60.2. The tolerance is the distance covered in one frame.
    step(31);
    // Running at 100 per second: the text floors, the setting rounds half up.
    EXPECT_NEAR(screen->barPercent, 11 + 100 * 29.5 / 60, 100 / 60.0);
    // The two roundings can differ: at 60.6 the setting is 61 while the text says 60. Each is
    // therefore computed from barPercent and not from the other.
    EXPECT_EQ(ClientPrefs::noteOffset, static_cast<int>(std::floor(screen->barPercent + 0.5)));
    EXPECT_EQ(screen->timeTxt->text(),
              "Current offset: " + std::to_string(static_cast<int>(std::floor(screen->barPercent))) + " ms");
    driver->keyUp(FlxKey::RIGHT);
    // One frame lets the screen notice the release before the resting value is sampled.
    step();
    const double stopped = screen->barPercent;
    step(30);
    EXPECT_DOUBLE_EQ(screen->barPercent, stopped) << "the release ends the run";
    EXPECT_DOUBLE_EQ(screen->timeBar->value(), stopped) << "the bar follows the value";
}

TEST_F(NoteOffsetStateTest, ComboKeysMoveEachObject) {
    // One row is a set of keys pressed in the same frame, with or without SHIFT, and the four
    // offsets expected from a zero start.
    struct Case {
        std::vector<int> keys;
        bool shift;
        std::vector<int> expected;
    };
    // Arrows move the rating and WASD the number, one unit per press or ten with SHIFT. The last
    // row presses keys of both groups together, to show that one frame can move both objects and
    // both axes.
    const std::vector<Case> cases = {
        {{FlxKey::LEFT}, false, {-1, 0, 0, 0}}, {{FlxKey::RIGHT}, false, {1, 0, 0, 0}},
        {{FlxKey::UP}, false, {0, 1, 0, 0}},    {{FlxKey::DOWN}, false, {0, -1, 0, 0}},
        {{FlxKey::A}, false, {0, 0, -1, 0}},    {{FlxKey::D}, false, {0, 0, 1, 0}},
        {{FlxKey::W}, false, {0, 0, 0, 1}},     {{FlxKey::S}, false, {0, 0, 0, -1}},
        {{FlxKey::UP}, true, {0, 10, 0, 0}},    {{FlxKey::RIGHT, FlxKey::UP, FlxKey::A}, false, {1, 1, -1, 0}},
    };
    auto screen = open();
    ASSERT_TRUE(screen);
    for (const Case& c : cases) {
        // Clears what the previous row left, so the expected offsets are absolute. The reference
        // height below must be read after this reset.
        tap(FlxKey::R);
        const double ratingY = screen->rating->y;
        if (c.shift) driver->keyDown(FlxKey::SHIFT);
        for (int key : c.keys) driver->keyDown(key);
        // Exactly one frame passes with the keys down, so each counts as a single press and the
        // hold never begins.
        step();
        for (int key : c.keys) driver->keyUp(key);
        if (c.shift) driver->keyUp(FlxKey::SHIFT);
        // Lets the releases register, so that the next row's keys count as fresh presses.
        step();
        EXPECT_EQ(offsets(), c.expected);
        // Stored y grows upwards while screen y grows downwards: with an offset of 10 the rating's
        // y is 10 smaller.
        EXPECT_DOUBLE_EQ(screen->rating->y, ratingY - c.expected[1]) << "a positive y moves up";
        EXPECT_EQ(screen->dumbTexts->members[1]->text(),
                  "[" + std::to_string(c.expected[0]) + ", " + std::to_string(c.expected[1]) + "]");
    }
    tap(FlxKey::R);
    EXPECT_EQ(offsets(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(screen->dumbTexts->members[3]->text(), "[0, 0]");
}

TEST_F(NoteOffsetStateTest, MouseDragsTheNumberOrTheRating) {
    auto screen = open();
    ASSERT_TRUE(screen);
    // A frame follows every change, so the screen sees the pointer arrive, the press, the movement
    // and the release as separate events. The press happens at the starting point, which makes dx
    // and dy the whole distance dragged.
    auto drag = [&](double fromX, double fromY, double dx, double dy) {
        driver->mouseMove(fromX, fromY);
        step();
        driver->mouseButton(0, true);
        step();
        driver->mouseMove(fromX + dx, fromY + dy);
        step();
        driver->mouseButton(0, false);
        step();
    };
    drag(5, 700, 30, -30);
    EXPECT_EQ(offsets(), (std::vector<int>{0, 0, 0, 0})) << "a press outside both drags nothing";

    // Five pixels inside the top left corner is enough to land on the object. The position is read
    // just before the drag because earlier moves shift it.
    const double numX = screen->comboNums->x + 5, numY = screen->comboNums->y + 5;
    drag(numX, numY, 20, -12);
    EXPECT_EQ(offsets(), (std::vector<int>{0, 0, 20, 12})) << "dragging up by 12 raises y by 12";
    const double ratingX = screen->rating->x + 5, ratingY = screen->rating->y + 5;
    drag(ratingX, ratingY, -7, 9);
    // The number keeps its 20 and 12 from the drag before, so grabbing the rating moves the rating
    // alone. Dragging down by 9 stores -9.
    EXPECT_EQ(offsets(), (std::vector<int>{-7, -9, 20, 12}));

    // Where both lie, the number wins.
    tap(FlxKey::R);
    while (screen->rating->y + screen->rating->height < screen->comboNums->y + 10) tap(FlxKey::DOWN);
    // The loop stopped with the rating's bottom at least 10 below the number's top, so a point 5
    // below that top lies within both vertically. The larger left edge plus 5 does the same
    // horizontally.
    const double overlapY = screen->comboNums->y + 5;
    const double overlapX = std::max(screen->comboNums->x, screen->rating->x) + 5;
    // Guards the setup: had the rating gone down past the chosen point, the press would touch only
    // the number and prove nothing about which one wins.
    ASSERT_LE(screen->rating->y, overlapY);
    const std::vector<int> before = offsets();
    drag(overlapX, overlapY, 10, 0);
    // Compared with the offsets before the drag, since lowering the rating has already changed its
    // y.
    EXPECT_EQ(offsets()[2], before[2] + 10);
    EXPECT_EQ(offsets()[0], before[0]);
}

TEST_F(NoteOffsetStateTest, BeatsDanceZoomAndSendTheText) {
    auto screen = open();
    ASSERT_TRUE(screen);
    toDelayMode(screen);
    Ref<FlxSound> music = FlxG::sound->music;
    ASSERT_TRUE(music);
    // Beat 2 (step 8) zooms and sends the text.
    screen->curBeat = 2;
    // Called by hand right after setting curBeat, with no frame between, so the music cannot
    // replace the chosen beat first.
    screen->beatHit();
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1.15);
    EXPECT_TRUE(screen->zoomTween);
    EXPECT_DOUBLE_EQ(screen->beatText->alpha(), 1);
    EXPECT_DOUBLE_EQ(screen->beatText->y, 320);
    EXPECT_DOUBLE_EQ(screen->beatText->velocity->y, -150);
    EXPECT_EQ(screen->lastBeatHit, 2);
    // The same beat again does nothing.
    FlxG::camera->zoom = 1.05;
    // lastBeatHit is already 2, so the call has to return early; otherwise the zoom of 1.05 set by
    // hand would jump back to 1.15.
    screen->beatHit();
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1.05);
    // An odd beat neither dances nor zooms; the tweens finish.
    screen->curBeat = 3;
    screen->beatHit();
    seconds(1.2);
    // The members become empty once their tweens end, so an empty member means that nothing is
    // running.
    EXPECT_FALSE(screen->zoomTween);
    EXPECT_FALSE(screen->beatTween);
    EXPECT_NEAR(screen->beatText->alpha(), 0, 1e-9);
    // The screen's own beats come from the music minus the note offset.
    ClientPrefs::noteOffset = 0;
    const int beatNow = screen->curBeat;
    EXPECT_GE(beatNow, 0);
    ClientPrefs::noteOffset = 500;
    step();
    // At 128 beats a minute a step lasts 117.1875 ms, so a 500 ms offset holds the screen back by
    // about 4.3 steps. At song position 1500 the bound is 1000 / 117.1875 = 8, plus 1 for
    // rounding, while without the offset the step would be 12.
    EXPECT_LE(screen->curStep, static_cast<int>((Conductor::songPosition - 500) / Conductor::stepCrochet) + 1);
}

TEST_F(NoteOffsetStateTest, BackDuringTheTweensLeavesNoneRunning) {
    auto screen = open();
    ASSERT_TRUE(screen);
    screen->curBeat = 6;
    // Beat 6 starts both tweens, as beat 2 does, so the screen is left while both are under way.
    screen->beatHit();
    ASSERT_TRUE(screen->zoomTween && screen->beatTween);
    // Leaving empties the screen's members. These extra references keep the tweens reachable, so
    // they can still be asked whether they run.
    Ref<FlxTween> zoom = screen->zoomTween, fade = screen->beatTween;
    tap(FlxKey::ESCAPE);
    EXPECT_FALSE(screen->zoomTween);
    EXPECT_FALSE(screen->beatTween);
    EXPECT_FALSE(zoom->isRunning());
    EXPECT_FALSE(fade->isRunning());
    EXPECT_EQ(FlxG::sound->music->sound(), Paths::music("freakyMenu"));
    EXPECT_FALSE(FlxG::mouse->visible);
    ASSERT_TRUE(stepUntil([&] { return current<OptionsState>() != nullptr; }));
    // Runs on for longer than the tweens would have lasted, with the screen already replaced, so
    // that a callback left behind would have time to fire.
    seconds(1.5);
}

TEST_F(NoteOffsetStateTest, LowQualityDropsTheLightsAndCurtains) {
    auto screen = open(R"({"flashing": true, "lowQuality": true})");
    ASSERT_TRUE(screen);
    std::vector<std::string> images;
    for (const auto& member : screen->members)
        if (auto scenery = refCast<BGSprite>(member)) images.push_back(scenery->graphic ? "drawn" : "missing");
    // Two pieces of scenery remain of the five built at normal quality. The characters, the rating
    // and the bar do not depend on the setting.
    EXPECT_EQ(images.size(), 2u);
    EXPECT_TRUE(screen->gf && screen->boyfriend && screen->rating && screen->timeBar);
}

}  // namespace
