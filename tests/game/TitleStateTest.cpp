// The title screen on the real content pack: the intro's beat table, the
// confirm sequence from every confirm input, later visits, the layout
// defaults, the hue control, the jingle variants and the start-up it finishes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Alphabet.h"
#include "ColorSwap.h"
#include "MainMenuState.h"
#include "MenuFixture.h"
#include "core/Reflect.h"
#include "core/ValueMap.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/FlxGamepadInputID.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"

namespace {

using TitleStateTest = MenuFixture;

// Looks through the state's direct members only, so a sprite held inside a nested group counts as
// absent.
bool hasMember(const FlxState& state, const Ref<FlxBasic>& member) {
    return std::find(state.members.begin(), state.members.end(), member) != state.members.end();
}

// The ys come back in member order, and callers compare the whole vector, so a missing, extra or
// misplaced line fails alike. Members that are not an Alphabet are passed over.
std::vector<double> lineYs(const TitleState& title) {
    std::vector<double> ys;
    for (const auto& member : title.textGroup->members)
        if (auto line = refCast<Alphabet>(member)) ys.push_back(line->y);
    return ys;
}

// siteLogo is false both when rcSpr is hidden and when it is null.
struct Shown {
    std::vector<double> ys;
    bool siteLogo = false;
};

// Runs the first visit without a press until beat 16, noting after every
// beat where the lines stand and whether the site logo shows.
std::map<int, Shown> runIntro(MenuFixture& fixture, const Ref<TitleState>& title, int lastBeat) {
    // Keyed by beat number, so a beat that is never observed leaves no entry and the caller can
    // tell it from a beat without lines.
    std::map<int, Shown> seen;
    int last = 0;
    // The limit of 840 frames ends the loop when the beat counter stands still. At 102 bpm a beat
    // lasts 60 / 102 = 0.59 s, so sixteen of them need about 9.4 s.
    for (int frame = 0; frame < 60 * 14 && title->sickBeats < lastBeat; ++frame) {
        fixture.driver->step(1, MenuFixture::FRAME);
        // Many frames share one beat, and only the first frame of each is recorded. The last beat
        // is still noted, because the loop condition is checked after this.
        if (title->sickBeats != last) {
            last = title->sickBeats;
            seen[last] = {lineYs(*title), title->rcSpr && title->rcSpr->visible};
        }
    }
    return seen;
}

// The intro is left to run without input, and each beat's picture is compared with a table of line
// positions.
TEST_F(TitleStateTest, IntroLinesFollowTheBeatTable) {
    writeAnsweredSave();
    start();
    auto title = current<TitleState>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->sickBeats, 0);
    EXPECT_FALSE(TitleState::initialized);
    // The picture and the music come only after a wait of one second, so 1.1 s is just past it.
    seconds(1.1);
    ASSERT_TRUE(TitleState::initialized);
    // The tempo comes from the content pack's layout file and sets the pace at which the beats
    // below arrive.
    EXPECT_DOUBLE_EQ(Conductor::bpm, 102);
    ASSERT_TRUE(FlxG::sound->music && FlxG::sound->music->playing());

    // The random pair is one line of the intro file.
    auto pairs = TitleState::getIntroTextShit();
    // The pair is picked at random, so the test can ask only that it is somewhere in the list, not
    // which one it is.
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), title->curWacky), pairs.end());
    ASSERT_EQ(title->curWacky.size(), 2u);

    std::map<int, Shown> seen = runIntro(*this, title, 16);
    // Each further line stands 60 below the one before: beat 3 adds three lines to the one at 215,
    // giving 275, 335 and 395. An empty list is a beat that clears the text. Beat 16 is left out
    // because it ends the intro and is checked on its own.
    const std::map<int, std::vector<double>> expected = {
        {1, {215}}, {2, {215}}, {3, {215, 275, 335, 395}}, {4, {}}, {5, {160, 220}}, {6, {160, 220}},
        {7, {160, 220, 280}}, {8, {}}, {9, {200}}, {10, {200}}, {11, {200, 260}}, {12, {}},
        {13, {200}}, {14, {200, 260}}, {15, {200, 260, 320}}};
    for (const auto& [beat, ys] : expected) {
        // Has to come before seen[beat], which would insert an empty entry: the beats that expect
        // no lines (4, 8 and 12) would then pass without ever having come.
        ASSERT_TRUE(seen.count(beat)) << "beat " << beat << " never came";
        EXPECT_EQ(seen[beat].ys, ys) << "beat " << beat;
        // The logo belongs to beat 7 alone, so the check also fails when it shows early or is
        // still there on beat 8.
        EXPECT_EQ(seen[beat].siteLogo, beat == 7) << "beat " << beat;
    }
    // Beat 16 removes the intro layer with a 4 s flash.
    ASSERT_TRUE(seen.count(16));
    // The intro counts as skipped although nothing was pressed.
    EXPECT_TRUE(title->skippedIntro);
    EXPECT_FALSE(hasMember(*title, title->credGroup));
    EXPECT_FALSE(hasMember(*title, title->rcSpr));
    // The tolerance covers the part of the flash that has already run in the frame that started
    // it.
    EXPECT_NEAR(flashSecondsLeft(), 4, 0.1);
}

// Swaps the random pair for a single text in mid-intro to reach the case where there is no second
// text to show.
TEST_F(TitleStateTest, PairWithOneTextShowsItAloneOnBeat9And11) {
    writeAnsweredSave();
    start();
    auto title = current<TitleState>();
    ASSERT_TRUE(title);
    // Beat 8 has cleared the earlier lines and beat 9 has not yet read the pair, so the
    // replacement is in place in time.
    ASSERT_TRUE(stepUntil([&] { return title->sickBeats == 8; }, 60 * 8));
    title->curWacky = {"only one text"};
    // Ending the run on beat 12 lets the empty group be seen before beat 13 adds a line again.
    std::map<int, Shown> seen = runIntro(*this, title, 12);
    EXPECT_EQ(seen[9].ys, std::vector<double>{200});
    // With two texts this beat shows {200, 260}. With one, the first line stays and no second is
    // added.
    EXPECT_EQ(seen[11].ys, std::vector<double>{200});
    ASSERT_EQ(title->textGroup->members.size(), 0u);  // beat 12 cleared it
}

TEST_F(TitleStateTest, IntroFileLinesSplitOnDashes) {
    writeAnsweredSave();
    start();
    auto pairs = TitleState::getIntroTextShit();
    ASSERT_FALSE(pairs.empty());
    // Ties the test to the first line of the content pack's intro file, so a change to that line
    // needs a change here.
    EXPECT_EQ(pairs.front(), (std::vector<std::string>{"shoutouts to", "the night shift"}));
    // The file ends in a line break: its last piece is one empty text.
    EXPECT_EQ(pairs.back(), std::vector<std::string>{""});
}

// press has to be a full press and release, because the test calls it several times and each call
// must count as a new press.
struct ConfirmCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::function<void(MenuFixture&)> press;
};

// MenuFixture is already a GoogleTest fixture, so the parameter comes from WithParamInterface,
// which adds GetParam without a second Test base.
class TitleConfirm : public MenuFixture, public ::testing::WithParamInterface<ConfirmCase> {};

// One input drives the whole path: a press too early, the skip, the confirm, a press too late,
// then the change to the menu.
TEST_P(TitleConfirm, FirstPressSkipsSecondConfirmsThenTheMenuOpens) {
    writeAnsweredSave();
    start();
    auto title = current<TitleState>();
    ASSERT_TRUE(title);
    // During the first second nothing is built and presses do nothing.
    GetParam().press(*this);
    // The early press is dropped and not kept for later: the intro still runs once the picture
    // exists.
    EXPECT_FALSE(title->skippedIntro);
    ASSERT_TRUE(stepUntil([] { return TitleState::initialized; }));
    step();

    GetParam().press(*this);
    EXPECT_TRUE(title->skippedIntro);
    // The press that skips the intro must not also confirm, so the player needs a second one.
    EXPECT_FALSE(title->transitioning);
    EXPECT_FALSE(hasMember(*title, title->credGroup));
    EXPECT_NEAR(flashSecondsLeft(), 4, 0.1);

    GetParam().press(*this);
    EXPECT_TRUE(title->transitioning);
    EXPECT_EQ(title->titleText->animation->curAnim->name, "press");
    // Comparing the whole list checks the value and also that the sound was played just once.
    EXPECT_EQ(playsOf("confirmMenu"), std::vector<double>{0.7});
    EXPECT_GT(FlxG::camera->flashAlpha(), 0);

    // Presses within the second change nothing.
    seconds(0.5);
    // Counted again after the wait because the confirm sound may have ended by now. The count may
    // shrink over the next press but must not grow, hence the "at most" below.
    std::size_t playing = playsOf("confirmMenu").size();
    GetParam().press(*this);
    EXPECT_LE(playsOf("confirmMenu").size(), playing);
    EXPECT_EQ(title->titleText->animation->curAnim->name, "press");
    EXPECT_FALSE(TitleState::closedState);
    EXPECT_EQ(current<TitleState>(), title);

    // The timer fires 1 s after the confirm; the wipe then covers the title.
    ASSERT_TRUE(stepUntil([] { return TitleState::closedState; }, 60));
    // The wipe is looked for one frame after the flag is set, not in the same frame.
    step();
    EXPECT_TRUE(wipeOpen());
    ASSERT_TRUE(stepUntil([this] { return current<MainMenuState>() != nullptr; }, 60));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TitleConfirm,
    ::testing::Values(ConfirmCase{"Enter", [](MenuFixture& f) { f.tap(FlxKey::ENTER); }},
                      ConfirmCase{"Space", [](MenuFixture& f) { f.tap(FlxKey::SPACE); }},
                      ConfirmCase{"GamepadStart",
                                  [](MenuFixture& f) {
                                      // The function keeps no state between calls, so each press
                                      // reports pad 0 as connected before it uses the button.
                                      f.driver->gamepadConnect(0);
                                      f.driver->gamepadButton(0, FlxGamepadInputID::START, true);
                                      // A frame with the button down lets the game see the press.
                                      // The frame after the release lets it see the button up, so
                                      // the next call is a new press.
                                      f.step();
                                      f.driver->gamepadButton(0, FlxGamepadInputID::START, false);
                                      f.step();
                                  }}),
    [](const auto& info) { return info.param.name; });

// Goes to the menu and back, so the second title meets statics that are already set and music that
// is already playing.
TEST_F(TitleStateTest, LaterVisitShowsThePictureAtOnceAndKeepsTheMusic) {
    auto title = startOnTitlePicture();
    ASSERT_TRUE(title);
    tap(FlxKey::ENTER);
    // Waits for the wipe to be gone as well, so that Escape reaches a menu that is no longer in
    // transition.
    ASSERT_TRUE(stepUntil([this] { return current<MainMenuState>() != nullptr && !wipeOpen(); }, 240));
    Ref<FlxSound> music = FlxG::sound->music;
    ASSERT_TRUE(music && music->playing());

    tap(FlxKey::ESCAPE);
    ASSERT_TRUE(stepUntil([this] { return current<TitleState>() != nullptr; }, 120));
    auto again = current<TitleState>();
    // The return makes a new state object: its own fields, such as skippedIntro, start over, while
    // the statics keep their values.
    ASSERT_NE(again, title);
    double before = music->time();
    // A press in the wait before the picture exists is ignored.
    tap(FlxKey::ENTER);
    EXPECT_FALSE(again->skippedIntro);
    // No press is sent here. The new state skips its intro by itself once its picture is built.
    ASSERT_TRUE(stepUntil([&] { return again->skippedIntro; }, 90));
    EXPECT_FALSE(again->transitioning);
    EXPECT_FALSE(hasMember(*again, again->credGroup));
    // The same sound object and a time that moved on belong together: either check alone would let
    // a restart or a replacement through.
    EXPECT_EQ(FlxG::sound->music, music);
    EXPECT_GT(music->time(), before);  // kept playing, not restarted
    EXPECT_NEAR(flashSecondsLeft(), 4, 0.1);

    // The beat table stays silent while the logo keeps bumping.
    int restarts = 0, lastFrame = again->logoBl->animation->curAnim->curFrame();
    for (int i = 0; i < 180; ++i) {
        step();
        int frame = again->logoBl->animation->curAnim->curFrame();
        // A bump starts the logo's animation again, which shows as a frame index lower than the
        // last one.
        if (frame < lastFrame) ++restarts;
        lastFrame = frame;
    }
    EXPECT_EQ(again->sickBeats, 0);
    // 180 frames are about 3 s, or five beats at 102 bpm, so four restarts leave room for where
    // the count begins.
    EXPECT_GE(restarts, 4);
    EXPECT_EQ(again->textGroup->members.size(), 0u);
}

// json is the layout to build from, and the other fields are what the built picture must then
// show.
struct LayoutCase {
    const char* name;
    const char* json;
    bool blackBackground;
    double gfx, gfy, startx, starty, bpm;
};

class TitleLayout : public MenuFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Builds the picture a second time from the case's own layout, without loading a file.
TEST_P(TitleLayout, AbsentKeysTakeTheirDefaults) {
    auto title = startOnTitlePicture();
    ASSERT_TRUE(title);
    const LayoutCase& c = GetParam();
    title->titleJSON = Json::parse(c.json).value;
    // The first picture has to go first. Otherwise members[0] would still be the old background
    // and the checks below would look at the wrong sprite.
    title->clear();
    title->startIntro();
    ASSERT_FALSE(title->members.empty());
    // The background comes first in the member list, so the other members are drawn over it.
    auto background = refCast<FlxSprite>(title->members[0]);
    ASSERT_TRUE(background);
    if (c.blackBackground) {
        EXPECT_EQ(background->frameWidth, FlxG::width);
        EXPECT_EQ(background->frameHeight, FlxG::height);
        EXPECT_EQ(background->pixels()->getPixel32(5, 5), 0xFF000000u);
    } else {
        EXPECT_EQ(background->graphic, Paths::image("mainmenu/menubgdx"));
    }
    EXPECT_DOUBLE_EQ(title->gfDance->x, c.gfx);
    EXPECT_DOUBLE_EQ(title->gfDance->y, c.gfy);
    EXPECT_DOUBLE_EQ(title->titleText->x, c.startx);
    EXPECT_DOUBLE_EQ(title->titleText->y, c.starty);
    // A missing or unreadable tempo arrives as 0. The 102 set by the first build must not survive.
    EXPECT_DOUBLE_EQ(Conductor::bpm, c.bpm);
    // The dancer is animated but never drawn.
    EXPECT_FALSE(hasMember(*title, title->gfDance));
    EXPECT_TRUE(hasMember(*title, title->logoBl));
}

// An empty name, "none" and a value that is not text all give the black background. Values of a
// wrong type are not converted: true does not become 1. The array is valid JSON without any keys,
// so it acts like an empty layout.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TitleLayout,
    ::testing::Values(LayoutCase{"ContentPack", R"({"startx": 100, "starty": 576, "gfx": 512, "gfy": 40, "bpm": 102,
                                                   "backgroundSprite": ""})",
                                 true, 512, 40, 100, 576, 102},
                      LayoutCase{"Empty", "{}", true, 0, 0, 0, 0, 0},
                      LayoutCase{"NoneBackground", R"({"backgroundSprite": "none", "bpm": 90})", true, 0, 0, 0, 0, 90},
                      LayoutCase{"Picture", R"({"backgroundSprite": "mainmenu/menubgdx", "gfx": -3.5})", false, -3.5, 0,
                                 0, 0, 0},
                      LayoutCase{"WrongTypes", R"({"bpm": "fast", "startx": true, "backgroundSprite": 4})", true, 0, 0,
                                 0, 0, 0},
                      LayoutCase{"NotARecord", "[1, 2]", true, 0, 0, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(TitleStateTest, LayoutFileOfTheContentPackIsRead) {
    auto title = startOnTitlePicture();
    ASSERT_TRUE(title);
    EXPECT_DOUBLE_EQ(title->layoutNumber("startx"), 100);
    EXPECT_DOUBLE_EQ(title->titleText->y, 576);
    EXPECT_DOUBLE_EQ(title->logoBl->x, 250);
    EXPECT_DOUBLE_EQ(title->logoBl->y, -100);
    // The logo is shown at 0.6 of its frame size, compared in whole pixels: a frame 101 wide gives
    // 60.6, so 60. The -1 makes an empty frame fail, where 0 would otherwise equal 0.
    EXPECT_EQ(title->logoBl->frameWidth > 0 ? static_cast<int>(title->logoBl->width) : -1,
              static_cast<int>(title->logoBl->frameWidth * 0.6));
    EXPECT_TRUE(title->titleText->animation->exists("idle"));
    EXPECT_TRUE(title->titleText->animation->exists("press"));
    EXPECT_TRUE(title->gfDance->animation->exists("danceLeft"));
    // The two dance halves differ in length, 16 and 15 frames, so swapping them would be noticed.
    EXPECT_EQ(title->gfDance->animation->getByName("danceLeft")->numFrames(), 16);
    EXPECT_EQ(title->gfDance->animation->getByName("danceRight")->numFrames(), 15);
    // Logo and dancer share one shader object, so a single change of hue reaches both.
    EXPECT_EQ(title->logoBl->shader, title->swagShader->shader);
    EXPECT_EQ(title->gfDance->shader, title->swagShader->shader);
}

TEST_F(TitleStateTest, HueFollowsTheUiDirections) {
    auto title = startOnTitlePicture();
    ASSERT_TRUE(title);
    ASSERT_DOUBLE_EQ(title->swagShader->hue, 0);
    driver->keyDown(FlxKey::LEFT);
    seconds(10);
    driver->keyUp(FlxKey::LEFT);
    step();
    // The hue moves by 0.1 a second, so ten seconds to the left give -1.0. The tolerance is the
    // step of one frame, in case the key counts for one frame more or less.
    EXPECT_NEAR(title->swagShader->hue, -1.0, 0.1 / 60 + 1e-9);

    double held = title->swagShader->hue;
    driver->keyDown(FlxKey::LEFT);
    driver->keyDown(FlxKey::RIGHT);
    seconds(2);
    driver->keyUp(FlxKey::LEFT);
    driver->keyUp(FlxKey::RIGHT);
    step();
    // Both directions held together cancel out. One alone would have moved the hue by 0.2 in these
    // two seconds.
    EXPECT_NEAR(title->swagShader->hue, held, 1e-9);
}

// saved is pasted into the save as raw JSON, so a text carries its own quotes and a bare 12 is a
// number. flash is not compared for a jingle that waits for its sound to end.
struct JingleCase {
    const char* name;
    const char* saved;  // JSON of the save value, or null for none
    double flash;
    const char* sound;  // the jingle that plays, or null
    bool musicRestartsAtOnce;
};

class TitleJingle : public MenuFixture, public ::testing::WithParamInterface<JingleCase> {};

TEST_P(TitleJingle, SkipVariantFollowsTheSavedWord) {
    const JingleCase& c = GetParam();
    std::string save = R"({"flashing": true)";
    // The closing brace is added on writing, so a null leaves the key out altogether, as in
    // {"flashing": true}.
    if (c.saved) save += std::string(R"(, "vexelDevsEasterEgg": )") + c.saved;
    writeSave(save + "}");
    start();
    auto title = current<TitleState>();
    ASSERT_TRUE(title);
    ASSERT_TRUE(stepUntil([] { return TitleState::initialized; }));
    // Lets the music run on for a while, so that a restart shows as a time lower than the one
    // noted below.
    step(30);
    TitleState::playJingle = true;
    Ref<FlxSound> music = FlxG::sound->music;
    double musicBefore = music->time();

    driver->keyDown(FlxKey::ENTER);
    step();
    driver->keyUp(FlxKey::ENTER);
    EXPECT_TRUE(title->skippedIntro);
    // The flag is used up by the skip, so it works for one skip only.
    EXPECT_FALSE(TitleState::playJingle);

    if (!c.sound) {
        EXPECT_FALSE(title->transitioning);
        EXPECT_LT(music->time(), musicBefore);  // restarted
        // The restarted music begins close to silence.
        EXPECT_NEAR(music->volume(), 0, 0.05);
        EXPECT_FALSE(hasMember(*title, title->credGroup));
        EXPECT_NEAR(flashSecondsLeft(), c.flash, 0.1);
        return;
    }
    EXPECT_TRUE(title->transitioning);
    ASSERT_EQ(playsOf(c.sound).size(), 1u);
    EXPECT_DOUBLE_EQ(playsOf(c.sound).front(), 1);
    const TitleState::Jingle* jingle = nullptr;
    // The case names only the sound. The table entry found here tells how that jingle ends, and
    // std::string makes the comparison one of text, not of addresses.
    for (const auto& j : TitleState::JINGLES)
        if (std::string(j.sound) == c.sound) jingle = &j;
    ASSERT_TRUE(jingle);

    // The sound's length is in milliseconds and the table's delay in seconds, hence the division:
    // 2500 ms become 2.5 s.
    double clearsAfter = jingle->waitsForSound ? Paths::sound(c.sound)->length() / 1000 : jingle->delaySeconds;
    // There are two kinds of jingle. One that waits for its sound takes the intro layer away at
    // once with a flash; one with a fixed delay leaves the layer up until the delay is over.
    if (jingle->waitsForSound) {
        EXPECT_FALSE(hasMember(*title, title->credGroup));
        EXPECT_GT(FlxG::camera->flashAlpha(), 0);
    } else {
        EXPECT_TRUE(hasMember(*title, title->credGroup));
    }
    // Confirm is refused while the jingle runs.
    int frames = 0;
    // transitioning stays set for as long as the jingle runs, so the frames counted here measure
    // its length. The limit of 600 ends the loop if the flag is never cleared.
    while (title->transitioning && frames < 600) {
        step();
        ++frames;
    }
    EXPECT_NEAR(frames * FRAME, clearsAfter, 0.1);
    EXPECT_FALSE(hasMember(*title, title->credGroup));
    if (jingle->waitsForSound) {
        EXPECT_NEAR(music->volume(), 0, 0.05);
        // Less than 200 ms into the track, so the music was restarted as the jingle ended and did
        // not run beneath it.
        EXPECT_LT(music->time(), 200);
    } else {
        EXPECT_NEAR(flashSecondsLeft(), c.flash, 0.1);
    }
}

// The saved word matches in any letter case, as BRAMBLE and Heather show, but only as a whole:
// "heath" is the beginning of a word and does not count.
INSTANTIATE_TEST_SUITE_P(
    Words, TitleJingle,
    ::testing::Values(JingleCase{"Absent", nullptr, 2, nullptr, true},
                      JingleCase{"NoneOfTheWords", R"("heath")", 2, nullptr, true},
                      JingleCase{"NotAText", "12", 2, nullptr, true},
                      JingleCase{"First", R"("lantern")", 3, "jingle1", false},
                      JingleCase{"Second", R"("BRAMBLE")", 3, "jingle2", false},
                      JingleCase{"Third", R"("Heather")", 0.6, "jingle3", false},
                      JingleCase{"Fourth", R"("marrow")", 3, "jingle4", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(TitleStateTest, StartUpRestoresTheSaveAndStartsPresenceOnce) {
    // A map is saved as a "$map" list of key and value pairs. week2 holds a number, to show that
    // only a real true marks a week as completed.
    writeSave(R"({"flashing": false, "weekCompleted": {"$map": [["week1", true], ["week2", 3]]},
                 "songScores": {"$map": [["tutorial", 500]]}})");
    start();
    ASSERT_TRUE(current<TitleState>());
    EXPECT_FALSE(ClientPrefs::flashing);
    EXPECT_TRUE(StoryMenuState::isWeekCompleted("week1"));
    EXPECT_FALSE(StoryMenuState::isWeekCompleted("week2"));  // not a Bool
    EXPECT_FALSE(StoryMenuState::isWeekCompleted("week3"));
    EXPECT_EQ(Highscore::songScores->get("tutorial").toInt(), 500);
    EXPECT_TRUE(DiscordClient::isInitialized);
    EXPECT_FALSE(FlxG::mouse->visible);
    EXPECT_EQ(FlxG::keys->preventDefaultKeys, std::vector<int>{FlxKey::TAB});
    // The sound system holds TitleState's own list and not a copy with the same keys.
    EXPECT_EQ(FlxG::sound->muteKeys, TitleState::muteKeys);
    EXPECT_EQ(*TitleState::volumeUpKeys, (std::vector<int>{107, 187}));
}

TEST_F(TitleStateTest, OnlyASavedTrueMakesTheWindowFullscreen) {
    struct Case {
        const char* save;
        bool startsFullscreen;
        bool fullscreen;
    };
    // A saved true switches fullscreen on. A saved false, a 1 or no value leaves the window as it
    // was, so the second case stays fullscreen in spite of its false.
    for (const Case& c : {Case{R"({"flashing": true, "fullscreen": true})", false, true},
                          Case{R"({"flashing": true, "fullscreen": false})", true, true},
                          Case{R"({"flashing": true, "fullscreen": false})", false, false},
                          Case{R"({"flashing": true, "fullscreen": 1})", false, false},
                          Case{R"({"flashing": true})", true, true}}) {
        SCOPED_TRACE(c.save);
        writeSave(c.save);
        const bool startsFullscreen = c.startsFullscreen;
        // The window mode is set in the function that makes the first state, so it is in place
        // before the title reads the save.
        start([startsFullscreen] {
            FlxG::setFullscreen(startsFullscreen);
            return Ref<FlxState>(makeRef<TitleState>());
        });
        ASSERT_TRUE(current<TitleState>());
        EXPECT_EQ(FlxG::fullscreen(), c.fullscreen);
        // Each case needs an engine of its own, because the save is read during the start.
        stop();
    }
}

// Runs without an engine. The progress is static and outlives the test, so it is reset at both
// ends.
TEST(StoryMenuWeekProgress, OnlyAMapWithTextKeysReplacesTheProgress) {
    StoryMenuState::resetForTests();
    // Holds the live map itself, so the later comparison shows whether the map was replaced, not
    // merely whether its content is equal.
    MapRef kept = StoryMenuState::weekCompleted;
    kept->set("week1", true);
    StoryMenuState::restoreWeekCompleted(Value(12));
    StoryMenuState::restoreWeekCompleted(Value("week1"));
    MapRef numeric = ValueMap::make();
    // A map is the right kind of value, but its number key makes restoreWeekCompleted refuse it.
    numeric->set(Value(3), true);
    StoryMenuState::restoreWeekCompleted(Value(numeric));
    EXPECT_EQ(StoryMenuState::weekCompleted, kept);

    RecordRef record = ValueRecord::make({{"week7", true}});
    StoryMenuState::restoreWeekCompleted(Value(record));
    EXPECT_TRUE(StoryMenuState::isWeekCompleted("week7"));
    // The restored progress takes the place of the old one and is not merged with it, so week1 is
    // gone.
    EXPECT_FALSE(StoryMenuState::isWeekCompleted("week1"));
    StoryMenuState::resetForTests();
}

TEST_F(TitleStateTest, StaticsAreReachableByName) {
    writeAnsweredSave();
    start();
    const ClassInfo* cls = Type::resolveClass("TitleState");
    ASSERT_NE(cls, nullptr);
    // Read right after the start, while the first second of waiting still runs, so initialized is
    // false here too.
    for (const char* name : {"initialized", "closedState", "playJingle"})
        EXPECT_FALSE(Reflect::getStatic(cls, name).asBool()) << name;
    EXPECT_EQ(Reflect::getStatic(cls, "updateVersion").asString(), "");
    // Writing by name changes the C++ static itself, as the next check reads it directly.
    Reflect::setStatic(cls, "playJingle", true);
    EXPECT_TRUE(TitleState::playJingle);
    EXPECT_EQ(Reflect::getStatic(cls, "volumeDownKeys").size(), 2u);
    // A script's list reaches the sound tray: it is the same list.
    Reflect::setStatic(cls, "muteKeys", Value(ValueArray::make({77})));
    EXPECT_EQ(*FlxG::sound->muteKeys, std::vector<int>{77});
    for (const char* name : {"FlashingState", "OutdatedState"}) {
        const ClassInfo* warning = Type::resolveClass(name);
        ASSERT_NE(warning, nullptr) << name;
        EXPECT_FALSE(Reflect::getStatic(warning, "leftState").asBool()) << name;
    }
}

}  // namespace
