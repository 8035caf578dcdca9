// The built-in chart events on a running play state: each action through
// triggerEventNote, the character swaps, the lights of "Blammed Lights" and a
// chart carrying every event fired at song time, in a private game folder
// (the content pack's assets, a mods folder of its own).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "FrameChecks.h"
#include "Achievements.h"
#include "BGSprite.h"
#include "BackgroundGirls.h"
#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "flixel/util/FlxTimer.h"
#include "HealthIcon.h"
#include "ModchartSprite.h"
#include "Note.h"
#include "Paths.h"
#include "PlayState.h"
#include "PlayStateFolder.h"
#include "PlayStateHosts.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/ui/FlxBar.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace {

namespace fs = std::filesystem;

// Puts one event at a time through triggerEventNote on a created play state and reads both its
// effect and what the recording host heard. Creation fills in a whole stage, so freshState() then
// replaces the parts that events touch with known ones. Time passes only through seconds() or the
// driver, so tweens and shakes stand still between steps.
class PlayStateEventsTest : public PlayStateFolderTest {
protected:
    PlayStateEventsTest() : PlayStateFolderTest("playstate-events") {}

    void SetUp() override {
        PlayStateFolderTest::SetUp();
        freshState();
    }

    // A new play state with the three characters, their maps and groups,
    // the icons, the health bar, the light-out overlay and a recording host.
    void freshState(EngineConfig config = TestDriver::defaultConfig()) {
        // The running game goes before the statics are reset. BlammedLightsRenderTest calls this a
        // second time with another config, so it has to work on a live state and not just on an
        // empty one.
        driver.reset();
        PlayState::resetForTests();
        ClientPrefs::resetToDefaults();
        PlayState::curStage = "fixture";
        // The speed of 2.5 is the base that "Change Scroll Speed" multiplies. The chart has no
        // notes or events, so nothing but a test's own trigger acts on the state.
        PlayState::SONG = Value(ValueRecord::make({{"song", "Fixture Song"}, {"bpm", 100}, {"speed", 2.5},
                                                   {"stage", "fixture"}, {"player1", "bf"}, {"player2", "dad"},
                                                   {"gfVersion", "gf"}, {"needsVoices", false},
                                                   {"notes", ValueArray::make()}, {"events", ValueArray::make()}}));
        state = makeRef<PlayState>();
        startPlayState(state, config);
        log.clear();
        // Any hosts that creation added are dropped, so the log and the call counts hold this one
        // host's entries alone.
        state->luaArray.clear();
        host = makeRef<RecordingHost>("h", log);
        state->luaArray.push_back(host);

        state->boyfriendGroup = makeRef<FlxSpriteGroup>();
        state->dadGroup = makeRef<FlxSpriteGroup>();
        state->gfGroup = makeRef<FlxSpriteGroup>();
        // The maps start empty and get just the three characters below. Tests count their entries
        // to tell a reused character from a newly loaded one.
        state->boyfriendMap->clear();
        state->dadMap->clear();
        state->gfMap->clear();
        state->gf = makeRef<Character>(400, 130, "gf");
        state->dad = makeRef<Character>(100, 100, "dad");
        state->boyfriend = makeRef<Boyfriend>(770, 100, "bf");
        state->gfGroup->add(state->gf);
        state->dadGroup->add(state->dad);
        state->boyfriendGroup->add(state->boyfriend);
        state->gfMap->set("gf", state->gf);
        state->dadMap->set("dad", state->dad);
        state->boyfriendMap->set("bf", state->boyfriend);
        state->iconP1 = makeRef<HealthIcon>("bf", true);
        state->iconP2 = makeRef<HealthIcon>("dad", false);
        state->healthBar = makeRef<FlxBar>(0, 0, FlxBarFillDirection::RIGHT_TO_LEFT, 100, 10);
        // Half full and filled from the right, so the left 50 pixels of the bar are the empty
        // side.
        state->healthBar->setValue(50);
        state->reloadHealthBarColors();
        // An odd position on purpose: a test can tell a camera target that was left alone from one
        // that was set to 0.
        state->camFollow = makeRef<FlxPoint>(5, 6);
        state->blammedLightsBlack = makeRef<ModchartSprite>();
        state->blammedLightsBlack->makeGraphic(64, 64, 0xFF000000);
        state->blammedLightsBlack->setAlpha(0);
        FlxG::camera->zoom = 1;
        if (state->camHUD) state->camHUD->zoom = 1;
        // Creation took the chart's speed; these tests start from 1.
        state->songSpeed = 1;
        state->noteKillOffset = 350;
    }

    // Calls the action directly, past the chart's event list and its timing.
    void trigger(const std::string& name, const std::string& value1 = "", const std::string& value2 = "") {
        state->triggerEventNote(name, value1, value2);
    }
    // The "onEvent" calls the recording host received, as "name|value1|value2".
    std::vector<std::string> onEvents() const {
        std::vector<std::string> out;
        for (const auto& [event, args] : host->calls)
            if (event == "onEvent")
                out.push_back(args.at(0).asString() + "|" + args.at(1).asString() + "|" + args.at(2).asString());
        return out;
    }
    // Returns the last value published under the name, since a global may be set many times; null
    // when it was never set.
    Value global(const std::string& name) const {
        Value last;
        for (const auto& [variable, value] : host->globals)
            if (variable == name) last = value;
        return last;
    }
    // Turns seconds into frames of 1/60 s: 0.75 gives 45 and 1.1 gives 66. Rounding keeps a
    // product that lands just under a whole number from losing a frame.
    void seconds(double s) { driver->step(static_cast<int>(std::lround(s * 60))); }

    Ref<PlayState> state;
    std::vector<std::string> log;
    Ref<RecordingHost> host;
};

// ---- one table of the simple events ----

struct EventCase {
    const char* what;
    std::string name, value1, value2;
    std::function<void(PlayState&)> arrange;
    std::function<void(PlayState&, PlayStateEventsTest&)> expect;
    bool reported = true;  // the scripts hear "onEvent"
};

// Gives empty text for a missing sprite, a sprite without animations and one where nothing has
// played yet, so callers can compare without checking first.
std::string currentAnim(const Ref<FlxSprite>& s) {
    return s && s->animation && s->animation->curAnim ? s->animation->curAnim->name : "";
}

// The special flag and the timer belong together: the reaction has to be marked as special and
// also carry the time after which it ends. A failed null check leaves this helper only, not the
// calling test.
void expectHey(const Ref<Character>& c, const char* anim, double time) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(currentAnim(c), anim);
    EXPECT_TRUE(c->specialAnim);
    EXPECT_DOUBLE_EQ(c->heyTimer, time);
}
// Shows that a reaction meant for one character did not leak to another.
void expectStill(const Ref<Character>& c) {
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->specialAnim);
    EXPECT_EQ(c->heyTimer, 0);
}

const auto none = [](PlayState&) {};

// Built on the first call, so the suite registration below can ask for its size whenever it runs.
// The rows capture nothing and get the state passed in, which is why one table can serve every
// test.
const std::vector<EventCase>& builtInEventCases() {
    static const std::vector<EventCase> cases = {
        {"zoom with both values empty", "Add Camera Zoom", "", "", none,
         [](PlayState& s, auto&) {
             // An empty value falls back to the default step: 1 + 0.015 for the game camera and 1
             // + 0.03 for the HUD.
             EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1.015);
             EXPECT_DOUBLE_EQ(s.camHUD->zoom, 1.03);
         }},
        {"zoom by given steps, a broken HUD step takes the default", "Add Camera Zoom", "0.1", "x", none,
         [](PlayState& s, auto&) {
             // The two steps are read separately: 1 + 0.1 is used as given although the HUD's text
             // is broken.
             EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1.1);
             EXPECT_DOUBLE_EQ(s.camHUD->zoom, 1.03);
         }},
        {"no zoom at exactly 1.35", "Add Camera Zoom", "", "", [](PlayState&) { FlxG::camera->zoom = 1.35; },
         [](PlayState& s, auto&) {
             // The limit is strict, so a zoom of 1.35 is already too far. The test on the game
             // camera also holds back the HUD, which stays at 1.
             EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1.35);
             EXPECT_DOUBLE_EQ(s.camHUD->zoom, 1);
         }},
        {"no zoom with camera zooms off", "Add Camera Zoom", "", "", [](PlayState&) { ClientPrefs::camZooms = false; },
         [](PlayState&, auto&) { EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1); }},
        {"idle suffix of the player", "Alt Idle Animation", "BF", "-alt", none,
         [](PlayState& s, auto&) {
             // The target is given in capitals, so names are matched without regard to case.
             EXPECT_EQ(s.boyfriend->idleSuffix, "-alt");
             EXPECT_EQ(s.dad->idleSuffix, "");
         }},
        {"idle suffix of the girlfriend by number", "Alt Idle Animation", "2", "-alt", none,
         [](PlayState& s, auto&) { EXPECT_EQ(s.gf->idleSuffix, "-alt"); }},
        {"idle suffix of the opponent for any other text", "Alt Idle Animation", "someone", "-alt", none,
         [](PlayState& s, auto&) { EXPECT_EQ(s.dad->idleSuffix, "-alt"); }},
        {"school girls change their look", "BG Freaks Expression", "", "",
         [](PlayState& s) {
             s.bgGirls = makeRef<BackgroundGirls>(0, 0);
             s.bgGirls->isPissed = false;
         },
         [](PlayState& s, auto&) { EXPECT_TRUE(s.bgGirls->isPissed); }},
        {"no school girls: nothing", "BG Freaks Expression", "", "", none, [](PlayState&, auto&) {}},
        {"camera target at (300, 0), locked", "Camera Follow Pos", "300", "", none,
         [](PlayState& s, auto&) {
             // One valid number is enough to lock the camera; the part that is no number counts as
             // 0.
             EXPECT_EQ(s.camFollow->x, 300);
             EXPECT_EQ(s.camFollow->y, 0);
             EXPECT_TRUE(s.isCameraOnForcedPos);
         }},
        {"two non-numbers unlock without moving", "Camera Follow Pos", "", "",
         [](PlayState& s) { s.isCameraOnForcedPos = true; },
         [](PlayState& s, auto&) {
             // With neither value a number, the target keeps the 5 and 6 from freshState and just
             // the lock is released.
             EXPECT_EQ(s.camFollow->x, 5);
             EXPECT_EQ(s.camFollow->y, 6);
             EXPECT_FALSE(s.isCameraOnForcedPos);
         }},
        {"speed twice the chart's at once", "Change Scroll Speed", "2", "", none,
         [](PlayState& s, auto&) {
             // The chart's 2.5 times 2 is 5; the current speed of 1 plays no part. An empty
             // duration means no tween. The next row adds the player's modifier: 2.5 × 1.2 × 1 =
             // 3, with the negative duration also acting at once.
             EXPECT_DOUBLE_EQ(s.songSpeed, 5);
             EXPECT_EQ(s.songSpeedTween, nullptr);
         }},
        {"speed with the scroll-speed modifier, a broken multiplier is 1", "Change Scroll Speed", "fast", "-3",
         [](PlayState&) { ClientPrefs::gameplaySettings->set("scrollspeed", 1.2); },
         [](PlayState& s, auto&) { EXPECT_DOUBLE_EQ(s.songSpeed, 3); }},
        {"no speed change and no report under a constant scroll type", "Change Scroll Speed", "2", "",
         [](PlayState& s) { s.songSpeedType = "constant"; },
         [](PlayState& s, auto&) { EXPECT_DOUBLE_EQ(s.songSpeed, 1); }, false},
        {"the girlfriend alone cheers for 0.6 s", "Hey!", "1", "", none,
         [](PlayState& s, auto&) {
             expectHey(s.gf, "cheer", 0.6);
             expectStill(s.boyfriend);
         }},
        {"both react for the given time", "Hey!", "", "2", none,
         [](PlayState& s, auto&) {
             expectHey(s.gf, "cheer", 2);
             expectHey(s.boyfriend, "hey", 2);
         }},
        {"the player alone", "Hey!", " BF ", "0", none,
         [](PlayState& s, auto&) {
             // The name is trimmed and lowercased before it is matched, and a time of 0 counts as
             // no time, so the default of 0.6 applies.
             expectHey(s.boyfriend, "hey", 0.6);
             expectStill(s.gf);
         }},
        {"an opponent who is a girlfriend cheers in her place", "Hey!", "gf", "",
         [](PlayState& s) { s.dad = makeRef<Character>(0, 0, "gf"); },
         [](PlayState& s, auto&) {
             expectHey(s.dad, "cheer", 0.6);
             expectStill(s.gf);
         }},
        {"no girlfriend: the player still reacts", "Hey!", "", "",
         [](PlayState& s) { s.gf = nullptr; },
         [](PlayState& s, auto&) { expectHey(s.boyfriend, "hey", 0.6); }},
        {"the mall's boppers cheer too", "Hey!", "gf", "1.5",
         [](PlayState& s) {
             // The stage name is static and outlives this state; freshState puts it back for the
             // next test.
             PlayState::curStage = "mall";
             s.bottomBoppers = makeRef<BGSprite>("christmas/bottomBop", -300, 140, 0.9, 0.9,
                                                 std::vector<std::string>{"Bottom Level Boppers Idle"});
             s.bottomBoppers->animation->addByPrefix("hey", "Bottom Level Boppers HEY", 24, false);
         },
         [](PlayState& s, auto&) {
             // The boppers are plain sprites without a timer of their own, so the state itself
             // keeps the 1.5 s for them.
             EXPECT_EQ(currentAnim(s.bottomBoppers), "hey");
             EXPECT_DOUBLE_EQ(s.heyTimer, 1.5);
         }},
        {"a forced special animation", "Play Animation", "singUP", " Girlfriend ", none,
         [](PlayState& s, auto&) {
             EXPECT_EQ(currentAnim(s.gf), "singUP");
             EXPECT_TRUE(s.gf->specialAnim);
         }},
        {"the player's animation by number", "Play Animation", "singLEFT", "1", none,
         [](PlayState& s, auto&) { EXPECT_EQ(currentAnim(s.boyfriend), "singLEFT"); }},
        {"girlfriend speed 3", "Set GF Speed", "3", "", none, [](PlayState& s, auto&) { EXPECT_EQ(s.gfSpeed, 3); }},
        {"girlfriend speed 0 gives 1", "Set GF Speed", "0", "", [](PlayState& s) { s.gfSpeed = 4; },
         [](PlayState& s, auto&) { EXPECT_EQ(s.gfSpeed, 1); }},
        {"girlfriend speed of no integer gives 1", "Set GF Speed", "two", "", [](PlayState& s) { s.gfSpeed = 4; },
         [](PlayState& s, auto&) { EXPECT_EQ(s.gfSpeed, 1); }},
        {"ghouls on the evil school", "Trigger BG Ghouls", "", "",
         [](PlayState& s) {
             PlayState::curStage = "schoolEvil";
             s.bgGhouls = makeRef<BGSprite>("weeb/bgGhouls", -100, 190, 0.9, 0.9,
                                            std::vector<std::string>{"BG freaks glitch instance"}, false);
             // Hidden first, so becoming visible can only be the work of the event.
             s.bgGhouls->visible = false;
         },
         [](PlayState& s, auto&) { EXPECT_TRUE(s.bgGhouls->visible); }},
        {"no ghouls in low quality", "Trigger BG Ghouls", "", "",
         [](PlayState& s) {
             // The stage is the right one here, which leaves the low quality setting as the sole
             // reason for nothing to happen.
             PlayState::curStage = "schoolEvil";
             ClientPrefs::lowQuality = true;
             s.bgGhouls = makeRef<BGSprite>("weeb/bgGhouls");
             s.bgGhouls->visible = false;
         },
         [](PlayState& s, auto&) { EXPECT_FALSE(s.bgGhouls->visible); }},
        {"no ghouls on another stage", "Trigger BG Ghouls", "", "",
         [](PlayState& s) {
             s.bgGhouls = makeRef<BGSprite>("weeb/bgGhouls");
             s.bgGhouls->visible = false;
         },
         [](PlayState& s, auto&) { EXPECT_FALSE(s.bgGhouls->visible); }},
        {"the henchmen run into the pole", "Kill Henchmen", "", "",
         [](PlayState& s) {
             PlayState::curStage = "limo";
             s.limoMetalPole = makeRef<BGSprite>("gore/metalPole", -500, 220);
         },
         [](PlayState& s, auto&) {
             // Starting the kill moves the pole 100 to the right at once, from -500 to -400, and
             // counts one death on the static achievement counter.
             EXPECT_EQ(s.limoKillingState, 1);
             EXPECT_EQ(s.limoMetalPole->x, -400);
             EXPECT_EQ(Achievements::henchmenDeath, 1);
         }},
        {"an unknown name only reaches the scripts", "My Own Event", "1", "2", none,
         [](PlayState& s, auto&) {
             EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1);
             EXPECT_EQ(s.gfSpeed, 1);
         }},
    };
    return cases;
}

// The parameter is the row's index and not the row itself; the test looks the row up and names it
// through its what text.
class BuiltInEventTest : public PlayStateEventsTest, public ::testing::WithParamInterface<std::size_t> {};

// Each row must end in exactly one "onEvent", or in none where reported is false. The report
// carries the texts as they were given: " BF " reaches the scripts with its spaces although the
// action trimmed it.
TEST_P(BuiltInEventTest, DoesItsActionThenReachesTheScripts) {
    const EventCase& c = builtInEventCases().at(GetParam());
    SCOPED_TRACE(c.what);
    c.arrange(*state);
    trigger(c.name, c.value1, c.value2);
    c.expect(*state, *this);
    const std::vector<std::string> expected =
        c.reported ? std::vector<std::string>{c.name + "|" + c.value1 + "|" + c.value2} : std::vector<std::string>{};
    EXPECT_EQ(onEvents(), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryCase, BuiltInEventTest, ::testing::Range<std::size_t>(0, builtInEventCases().size()));

TEST_F(PlayStateEventsTest, ScreenShakeTakesDurationAndIntensityPerCamera) {
    const double width = FlxG::camera->width;
    // The first value shakes the game camera and the second the HUD, each as duration and
    // intensity. The spaces around the parts must not break the numbers.
    trigger("Screen Shake", " 1 , 0.05", "");
    seconds(0.5);
    const double offset = std::fabs(FlxG::camera->shakeOffsetX()) + std::fabs(FlxG::camera->shakeOffsetY());
    EXPECT_GT(offset, 0);
    // The intensity is a share of the camera's width, so 0.05 allows an offset of at most a
    // twentieth of it.
    EXPECT_LE(std::fabs(FlxG::camera->shakeOffsetX()), 0.05 * width);
    EXPECT_EQ(state->camHUD->shakeOffsetX(), 0);  // an empty value leaves the HUD still
    EXPECT_EQ(state->camHUD->shakeOffsetY(), 0);
    // 0.5 + 0.6 = 1.1 s, just past the duration of 1 s.
    seconds(0.6);
    EXPECT_EQ(FlxG::camera->shakeOffsetX(), 0);  // over after 1 s
    EXPECT_EQ(FlxG::camera->shakeOffsetY(), 0);

    // An intensity of 0, a missing part or no number: no shake.
    for (const char* text : {"1, 0", "1", "x, 0.05", "-1, 0.05", ""}) {
        SCOPED_TRACE(text);
        // The same text goes to both cameras, so each one's reading of a bad value is tested.
        trigger("Screen Shake", text, text);
        driver->step(2);
        EXPECT_EQ(FlxG::camera->shakeOffsetX(), 0);
        EXPECT_EQ(state->camHUD->shakeOffsetX(), 0);
    }
    // The HUD alone, restarting a running shake.
    trigger("Screen Shake", "", "0.5, 0.02");
    seconds(0.3);
    // Started again at 0.3 s, the shake now runs to 0.8 s. At 0.7 s the first one would have been
    // over since 0.5 s, yet the HUD still moves; at 0.9 s it is still.
    trigger("Screen Shake", "", "0.5, 0.02");
    seconds(0.4);
    EXPECT_NE(std::fabs(state->camHUD->shakeOffsetX()) + std::fabs(state->camHUD->shakeOffsetY()), 0);
    seconds(0.2);
    EXPECT_EQ(state->camHUD->shakeOffsetX(), 0);
}

TEST_F(PlayStateEventsTest, AnEasedSpeedChangeRunsTheSetterAndOnlyItsOwnEndClearsTheTween) {
    // The target is 2.5 × 2 = 5, reached from 1 over 1.5 s.
    trigger("Change Scroll Speed", "2", "1.5");
    Ref<FlxTween> first = state->songSpeedTween;
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(state->songSpeed, 1);
    seconds(0.75);
    EXPECT_NEAR(state->songSpeed, 3, 0.05);  // halfway from 1 to 5, linear
    // A tween that wrote the speed field directly would leave this offset at its old value.
    EXPECT_NEAR(state->noteKillOffset, 350 / state->songSpeed, 1e-9);  // every step through the setter
    // A second change while the first runs: both go on, the newer is kept.
    trigger("Change Scroll Speed", "4", "2");
    // This one heads for 2.5 × 4 = 10 and lasts 2 s, so it ends 2.75 s after the start, while the
    // first ends at 1.5 s.
    Ref<FlxTween> second = state->songSpeedTween;
    ASSERT_NE(second, first);
    seconds(0.8);
    // Now at 1.55 s. The first tween's end has to compare itself with the stored one before
    // clearing it, or the running second tween would be forgotten.
    EXPECT_EQ(state->songSpeedTween, second);  // the first ended without clearing the newer
    // 1.55 + 1.3 = 2.85 s, past the second tween's end at 2.75 s.
    seconds(1.3);
    EXPECT_EQ(state->songSpeedTween, nullptr);
    EXPECT_DOUBLE_EQ(state->songSpeed, 10);
    EXPECT_EQ(onEvents().size(), 2u);
}

TEST_F(PlayStateEventsTest, ASpeedChangeRescalesTheHoldPiecesAlreadyOnScreen) {
    // One note at 0 ms in lane 0 with a 600 ms hold, which at 100 BPM is four steps of 150 ms and
    // so gives several body pieces. It must be in the song before generateSong reads it.
    PlayState::SONG.asRecord()->set(
        "notes", ValueArray::make({Value(ValueRecord::make(
                     {{"mustHitSection", true},
                      {"sectionNotes", ValueArray::make({Value(ValueArray::make({0, 0, 600}))})}}))}));
    state->generateSong("fixture-song");
    ASSERT_NE(state->notes, nullptr);
    // Half the pieces on screen, half still waiting.
    std::vector<Ref<Note>> bodies;
    // Tails are left out because a speed change does not stretch them. The snapshot keeps the walk
    // apart from the list that is changed below.
    for (const auto& n : state->unspawnNotes.snapshot())
        if (n->isSustainNote && !currentAnim(n).ends_with("end")) bodies.push_back(n);
    ASSERT_GE(bodies.size(), 2u);
    state->notes->add(bodies[0]);
    // Taken out of the waiting list after joining the spawned group: a piece found in both would
    // be rescaled twice and end at a quarter instead of a half.
    state->unspawnNotes.remove(bodies[0]);
    const double before = bodies[0]->scale->y, waiting = bodies[1]->scale->y;
    trigger("Change Scroll Speed", "0.5", "");  // 2.5 → 1.25
    EXPECT_DOUBLE_EQ(state->songSpeed, 1.25);
    EXPECT_NEAR(bodies[0]->scale->y, before * 0.5, 1e-9);
    EXPECT_NEAR(bodies[1]->scale->y, waiting * 0.5, 1e-9);
}

// ---- "Change Character" ----

TEST_F(PlayStateEventsTest, ChangeCharacterSwapsSpriteIconColoursAndNameAndSwapsBack) {
    Ref<Character> oldDad = state->dad;
    // An unusual opacity, to show that the newcomer takes over the alpha of the character it
    // replaces.
    oldDad->setAlpha(0.8);
    // x = 10 lies in the bar's empty left half, the opponent's side.
    const unsigned int oldEmpty = state->healthBar->pixels()->getPixel32(10, 5);
    // value1 1 is the opponent at trigger time (the precache read it as the girlfriend).
    trigger("Change Character", "1", "senpai");
    ASSERT_NE(state->dad, oldDad);
    EXPECT_EQ(state->dad->curCharacter, "senpai");
    EXPECT_TRUE(state->dadMap->has("senpai"));
    EXPECT_TRUE(state->dadGroup->members().contains(state->dad));
    // The old character is not removed, just made almost fully transparent. It stays in the map,
    // ready for the change back.
    EXPECT_NEAR(oldDad->alpha(), 0.00001, 1e-12);
    EXPECT_DOUBLE_EQ(state->dad->alpha(), 0.8);
    // A character without an icon of its own shows "face".
    EXPECT_EQ(state->iconP2->getCharacter(), state->dad->healthIcon.value_or("face"));
    EXPECT_EQ(global("dadName").asString(), "senpai");
    // The bar's empty (left) side is the opponent's colour.
    const auto& rgb = state->dad->healthColorArray;
    // Packs the three colour numbers into opaque ARGB, red in the highest of the three bytes, the
    // layout that getPixel32 returns.
    const unsigned int expected = 0xFF000000u | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
    EXPECT_EQ(state->healthBar->pixels()->getPixel32(10, 5), expected);
    // Guards the check above: with equal colours for both characters it would pass even if the bar
    // had not been redrawn.
    EXPECT_NE(expected, oldEmpty);

    // Back: the loaded one is reused.
    Ref<Character> spooky = state->dad;
    trigger("Change Character", "dad", "dad");
    // Compares the object and not its name: the first one comes back with its 0.8, and the map
    // stays at two entries.
    EXPECT_EQ(state->dad, oldDad);
    EXPECT_DOUBLE_EQ(oldDad->alpha(), 0.8);
    EXPECT_NEAR(spooky->alpha(), 0.00001, 1e-12);
    EXPECT_EQ(state->dadMap->size(), 2u);
    EXPECT_EQ(state->iconP2->getCharacter(), "dad");
    EXPECT_EQ(state->healthBar->pixels()->getPixel32(10, 5), oldEmpty);

    // To the character already shown: only the global and the colours again.
    host->globals.clear();
    trigger("Change Character", "opponent", "dad");
    EXPECT_EQ(state->dad, oldDad);
    EXPECT_EQ(global("dadName").asString(), "dad");
    EXPECT_EQ(state->dadMap->size(), 2u);
}

TEST_F(PlayStateEventsTest, ChangeCharacterOfThePlayerTheGirlfriendAndAnOpponentTakingHerPlace) {
    trigger("Change Character", "0", "bf-pixel");
    EXPECT_EQ(state->boyfriend->curCharacter, "bf-pixel");
    // The new player has to be built as a player character, not in the way the opponent and
    // girlfriend are.
    EXPECT_TRUE(state->boyfriend->isPlayer);
    EXPECT_EQ(state->iconP1->getCharacter(), state->boyfriend->healthIcon.value_or("face"));
    EXPECT_EQ(global("boyfriendName").asString(), "bf-pixel");

    trigger("Change Character", "girlfriend", "gf-car");
    EXPECT_EQ(state->gf->curCharacter, "gf-car");
    EXPECT_EQ(global("gfName").asString(), "gf-car");

    // An opponent that is a girlfriend character hides her; a normal one shows her again.
    trigger("Change Character", "dad", "gf");
    EXPECT_FALSE(state->gf->visible);
    trigger("Change Character", "dad", "dad");
    EXPECT_TRUE(state->gf->visible);

    // A name without a file loads the default character under that name.
    trigger("Change Character", "bf", "nobody-of-that-name");
    // The state keeps the asked name while the picture comes from the default character, so the
    // name alone does not tell that the file was missing.
    EXPECT_EQ(state->boyfriend->curCharacter, "nobody-of-that-name");
    EXPECT_EQ(state->boyfriend->imageFile, makeRef<Character>(0, 0, Character::DEFAULT_CHARACTER)->imageFile);

    // No girlfriend: her change is skipped; an unknown type does nothing but
    // the colours; nothing raises.
    state->gf = nullptr;
    trigger("Change Character", "gf", "gf-christmas");
    // The change is dropped before anything is loaded, so the map gets no entry.
    EXPECT_FALSE(state->gfMap->has("gf-christmas"));
    trigger("Change Character", "7", "dad");
    state->boyfriend = nullptr;
    EXPECT_NO_THROW(trigger("Change Character", "0", "bf"));
    // All eight triggers are reported, including the three that had no character to change.
    EXPECT_EQ(onEvents().size(), 8u);
}

// ---- "Blammed Lights" ----

constexpr unsigned int BLUE = 0xFF31A2FD, GREEN = 0xFF31FD8C;

TEST_F(PlayStateEventsTest, BlammedLightsTintTheCharactersAndDarkenTheStage) {
    // A reference to the state's own field, not a copy. Once the overlay is set to null near the
    // end it is null too and must not be used.
    const auto& black = state->blammedLightsBlack;
    trigger("Blammed Lights", "1");
    EXPECT_EQ(state->curLightEvent, 1);
    ASSERT_NE(state->blammedLightsBlackTween, nullptr);
    ASSERT_NE(state->boyfriend->colorTween, nullptr);
    seconds(0.5);
    // Halfway through the one-second fade, with room for a frame more or less.
    EXPECT_GT(black->alpha(), 0.3);
    EXPECT_LT(black->alpha(), 0.7);
    seconds(0.6);
    EXPECT_DOUBLE_EQ(black->alpha(), 1);
    for (const Ref<Character>& c : {Ref<Character>(state->boyfriend), state->gf, state->dad}) {
        EXPECT_EQ(c->color(), BLUE);
        // The character forgets its tint when it has finished. A tween left here would look like
        // one still running to the next light event.
        EXPECT_EQ(c->colorTween, nullptr);  // cleared by its own end
    }
    EXPECT_EQ(state->blammedLightsBlackTween, nullptr);

    // Lit already: a new colour shows at once.
    trigger("Blammed Lights", "2");
    // No time has passed since the trigger, so the colour was set directly; the null tweens below
    // confirm that no fade was started.
    EXPECT_EQ(state->boyfriend->color(), GREEN);
    EXPECT_EQ(state->dad->color(), GREEN);
    EXPECT_EQ(state->boyfriend->colorTween, nullptr);
    EXPECT_EQ(state->blammedLightsBlackTween, nullptr);

    // The same id again turns the lights off over a second.
    trigger("Blammed Lights", "2");
    EXPECT_EQ(state->curLightEvent, 0);
    EXPECT_EQ(state->curLight, 0);
    seconds(1.1);
    EXPECT_EQ(black->alpha(), 0);
    // White is the neutral tint: the characters show their own colours again.
    for (const Ref<Character>& c : {Ref<Character>(state->boyfriend), state->gf, state->dad})
        EXPECT_EQ(c->color(), 0xFFFFFFFFu);

    // Off while a fade-in runs: the running tweens are cancelled, not finished.
    trigger("Blammed Lights", "3");
    seconds(0.5);
    // The local reference keeps the tint at hand after the character lets go of it, so its state
    // can be read once it is cancelled.
    Ref<FlxTween> tint = state->boyfriend->colorTween;
    trigger("Blammed Lights", "0");
    EXPECT_FALSE(tint->isRunning());
    seconds(1.1);
    // A fade-in that was still alive would pull the overlay back up against the fade-out; the
    // alpha of exactly 0 shows that one tween had the field to itself.
    EXPECT_EQ(black->alpha(), 0);
    EXPECT_EQ(state->boyfriend->color(), 0xFFFFFFFFu);

    // Without an overlay or a girlfriend the characters still tint.
    state->blammedLightsBlack = nullptr;
    state->gf = nullptr;
    trigger("Blammed Lights", "4");
    // With the overlay gone the tint still runs its full second, so the characters' part does not
    // depend on the overlay.
    seconds(1.1);
    EXPECT_EQ(state->dad->color(), 0xFFF96D63u);
}

TEST_F(PlayStateEventsTest, ABlammedLightAboveFiveIsAnyColourButTheCurrentOne) {
    // A fixed seed makes the picks the same in every run.
    FlxG::random->setInitialSeed(1);
    trigger("Blammed Lights", "3");
    // If a pick could repeat the current colour one time in five, 40 rounds would miss it with a
    // chance of 0.8^40, about 0.0001.
    for (int i = 0; i < 40; ++i) {
        const int before = state->curLightEvent;
        trigger("Blammed Lights", "6");
        ASSERT_GE(state->curLightEvent, 1);
        ASSERT_LE(state->curLightEvent, 5);
        ASSERT_NE(state->curLightEvent, before);
    }
}

TEST_F(PlayStateEventsTest, BlammedLightsOnPhillyLightTheEventWindowAndFadeIt) {
    PlayState::curStage = "philly";
    // Builds five hidden windows. It is called twice because the beat's lights and the event's
    // lights are separate groups, and the test must tell which one was touched.
    auto windows = [] {
        auto group = makeRef<FlxTypedGroup<BGSprite>>();
        for (int i = 0; i < 5; ++i) {
            auto light = makeRef<BGSprite>("philly/win" + std::to_string(i), -10, 0, 0.3, 0.3);
            light->visible = false;
            group->add(light);
        }
        return group;
    };
    state->phillyCityLights = windows();
    state->phillyCityLightsEvent = windows();
    state->phillyCityLights->members[2]->visible = true;  // the beat's window

    trigger("Blammed Lights", "4");
    // Ids count from 1 and windows from 0, so light 4 is window 3. The next trigger moves to
    // window 1 and must hide window 3 again.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(state->phillyCityLightsEvent->members[i]->visible, i == 3) << i;
    trigger("Blammed Lights", "2");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(state->phillyCityLightsEvent->members[i]->visible, i == 1) << i;

    trigger("Blammed Lights", "0");
    // The beat's windows are hidden at once, window 2 included; the event's window goes out slowly
    // and is still visible when its fade starts.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(state->phillyCityLights->members[i]->visible) << i;
    Ref<BGSprite> lit = state->phillyCityLightsEvent->members[1];
    EXPECT_TRUE(lit->visible);
    ASSERT_NE(state->phillyCityLightsEventTween, nullptr);
    seconds(1.1);
    EXPECT_EQ(lit->alpha(), 0);
    EXPECT_EQ(state->phillyCityLightsEventTween, nullptr);

    // Off again with nothing lit: no window to fade.
    trigger("Blammed Lights", "0");
    // The light id is already 0, so there is no lit window to look up: 0 - 1 would be an index
    // before the first.
    EXPECT_EQ(state->phillyCityLightsEventTween, nullptr);
}

// ---- every event of a chart at song time ----

TEST_F(PlayStateEventsTest, AChartWithEveryEventFiresEachInItsFrameInListOrder) {
    // Builds one chart entry in the file's own form: a time and a list of [name, value1, value2],
    // so one entry can hold several events.
    auto entry = [](double time, std::initializer_list<std::array<const char*, 3>> events) {
        auto list = ValueArray::make();
        for (const auto& e : events) list->push(Value(ValueArray::make({e[0], e[1], e[2]})));
        return Value(ValueArray::make({time, Value(list)}));
    };
    // "Kill Henchmen" acts on this stage alone and moves the pole, so both must be in place before
    // the song runs.
    PlayState::curStage = "limo";
    state->limoMetalPole = makeRef<BGSprite>("gore/metalPole", -500, 220);
    PlayState::SONG.asRecord()->set(
        "events", ValueArray::make({
                      entry(100, {{"Add Camera Zoom", "", ""}, {"Set GF Speed", "2", ""}}),  // one frame, two events
                      entry(400, {{"Alt Idle Animation", "bf", "-alt"}}),
                      entry(600, {{"BG Freaks Expression", "", ""}}),
                      entry(800, {{"Blammed Lights", "1", ""}}),
                      entry(1000, {{"Camera Follow Pos", "10", "20"}}),
                      entry(1200, {{"Change Character", "1", "senpai"}}),
                      entry(1400, {{"Change Scroll Speed", "2", ""}}),
                      entry(1600, {{"Hey!", "", ""}}),
                      entry(2080, {{"Kill Henchmen", "", ""}}),  // fires 280 ms early, at 1800
                      entry(2000, {{"Play Animation", "singDOWN", "dad"}}),
                      entry(2200, {{"Screen Shake", "0.2, 0.01", ""}}),
                      entry(2400, {{"Trigger BG Ghouls", "", ""}}),
                      entry(2600, {{"Blammed Lights", "0", ""}}),
                  }));
    state->generateSong("fixture-song");
    // Thirteen entries, of which the first holds two events, give fourteen single ones.
    ASSERT_EQ(state->eventNotes.size(), 14u);

    // The clock runs 1/60 s per frame; each event fires in the first frame at
    // or after its time.
    std::vector<std::pair<int, std::string>> fired;
    Conductor::songPosition = 0;
    // 200 frames are about 3333 ms, well past the last event at 2600 ms, so an event that never
    // fires ends in a failed comparison and not in an endless loop.
    for (int frame = 0; frame < 200 && !state->eventNotes.empty(); ++frame) {
        Conductor::songPosition += 1000.0 / 60;
        // Remembering the count picks out the calls of this frame alone. The host also hears other
        // events, which the name check leaves out.
        const std::size_t before = host->calls.size();
        state->checkEventNote();
        for (std::size_t i = before; i < host->calls.size(); ++i)
            if (host->calls[i].first == "onEvent") fired.emplace_back(frame, host->calls[i].second[0].asString());
    }
    // The frame in which the same clock first reaches ms.
    auto frameOf = [](double ms) {
        double position = 0;
        for (int frame = 0;; ++frame)
            if ((position += 1000.0 / 60) >= ms) return frame;
    };
    const std::vector<std::pair<int, std::string>> expected = {
        {frameOf(100), "Add Camera Zoom"}, {frameOf(100), "Set GF Speed"},   {frameOf(400), "Alt Idle Animation"},
        {frameOf(600), "BG Freaks Expression"}, {frameOf(800), "Blammed Lights"},
        {frameOf(1000), "Camera Follow Pos"}, {frameOf(1200), "Change Character"},
        {frameOf(1400), "Change Scroll Speed"}, {frameOf(1600), "Hey!"}, {frameOf(1800), "Kill Henchmen"},
        {frameOf(2000), "Play Animation"},     {frameOf(2200), "Screen Shake"},
        {frameOf(2400), "Trigger BG Ghouls"},  {frameOf(2600), "Blammed Lights"},
    };
    // Compares frame, name and order at once. "Kill Henchmen" is due at 2080 - 280 = 1800 ms and
    // so has to come before the event at 2000 ms.
    EXPECT_EQ(fired, expected);

    // The state afterwards.
    EXPECT_EQ(state->gfSpeed, 2);
    EXPECT_EQ(state->boyfriend->idleSuffix, "-alt");
    EXPECT_TRUE(state->isCameraOnForcedPos);
    EXPECT_EQ(state->camFollow->x, 10);
    EXPECT_EQ(state->dad->curCharacter, "senpai");
    // The chart's 2.5 times 2, set without a tween since the event gave no duration.
    EXPECT_DOUBLE_EQ(state->songSpeed, 5);
    EXPECT_EQ(state->limoKillingState, 1);
    EXPECT_EQ(Achievements::henchmenDeath, 1);
    EXPECT_EQ(state->curLightEvent, 0);
    // The opponent was swapped at 1200 ms, so this is the new character: later events act on
    // whoever holds the place when they fire.
    EXPECT_EQ(currentAnim(state->dad), "singDOWN");
}

// ---- drawn by the real renderer ----

class BlammedLightsRenderTest : public PlayStateEventsTest {
protected:
    void SetUp() override {
        PlayStateEventsTest::SetUp();
        // The base class has already made a state that is not drawn to an image this test can use;
        // it is built anew with an offscreen renderer at 640 × 360, the size that the pixel
        // positions below rely on.
        EngineConfig config = TestDriver::defaultConfig();
        config.render = EngineConfig::Render::Offscreen;
        config.stageWidth = 640;
        config.stageHeight = 360;
        freshState(config);
        // Creation built the HUD and aimed the camera at the singer: these
        // frames show the stage alone, from its top left corner.
        state->camHUD->visible = false;
        // Following has to stop before the scroll is set, or the camera would move away from the
        // corner again.
        FlxG::camera->follow(nullptr);
        FlxG::camera->scroll->set(0, 0);
        // Hides all that creation added. The sprites added below come later and stay visible.
        for (const auto& member : state->members.snapshot())
            if (member) member->visible = false;
        if (state->startTimer) state->startTimer->cancel();  // no countdown pictures
        // A bright backdrop, the overlay over it, then the characters.
        auto backdrop = makeRef<FlxSprite>(-200, -200);
        backdrop->makeGraphic(2000, 1400, BACKDROP);
        // The order of the add calls is the drawing order: backdrop, overlay, characters. With the
        // overlay last it would cover the characters and the tint could not be seen.
        state->add(backdrop);
        state->blammedLightsBlack->makeGraphic(2000, 1400, 0xFF000000);
        // From -200 the 2000 × 1400 overlay reaches far past the 640 × 360 view on all sides, so
        // no strip of backdrop is left at an edge.
        state->blammedLightsBlack->setPosition(-200, -200);
        state->blammedLightsBlack->setAlpha(0);
        state->add(state->blammedLightsBlack);
        state->dad->setPosition(20, 20);
        state->boyfriend->setPosition(330, 20);
        state->add(state->dadGroup);
        state->add(state->boyfriendGroup);
        seconds(1);  // the screen's fade-in is over
    }
    // Steps one frame first, so the picture shows changes made since the last step. Fades
    // therefore get this extra frame on top of the seconds a test waits.
    Ref<BitmapData> capture(const std::string& name) {
        driver->step();
        return frame_checks::capture("EVENT_FRAME_PNG_DIR", name);
    }
    // Pixels inside a character whose 3×3 neighbourhood is one opaque colour
    // other than the backdrop (no edges, no antialiasing).
    static std::vector<std::pair<int, int>> interiorPixels(const BitmapData& image, const Ref<Character>& c) {
        std::vector<std::pair<int, int>> out;
        // The box is cut to the image with a border of one pixel, so the neighbours at x - 1 and x
        // + 1 can always be read. A character partly outside gives fewer points, not a bad read.
        const int x0 = std::max(1, static_cast<int>(c->x)), y0 = std::max(1, static_cast<int>(c->y));
        const int x1 = std::min(image.width() - 2, static_cast<int>(c->x + c->width));
        const int y1 = std::min(image.height() - 2, static_cast<int>(c->y + c->height));
        for (int y = y0; y < y1; y += 3)
            for (int x = x0; x < x1; x += 3) {
                const unsigned int p = image.getPixel32(x, y);
                // Gaps between the limbs show the backdrop, which the overlay blackens; they would
                // not follow the tint.
                if (p == BACKDROP) continue;
                bool flat = true;
                // Both loops stop at the first neighbour that differs. A pixel on an edge mixes
                // two colours, so the simple multiplication tested later would not hold for it.
                for (int dy = -1; dy <= 1 && flat; ++dy)
                    for (int dx = -1; dx <= 1 && flat; ++dx) flat = image.getPixel32(x + dx, y + dy) == p;
                if (flat) out.emplace_back(x, y);
            }
        return out;
    }
    static constexpr unsigned int BACKDROP = 0xFF20C040;
};

// Takes one 8-bit part out of a colour: shift 16 gives red, 8 green and 0 blue.
int channel(unsigned int argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

TEST_F(BlammedLightsRenderTest, OneSecondAfterTheLightsTheStageIsBlackAndTheCharactersBlue) {
    Ref<BitmapData> before = capture("lights-before");
    ASSERT_NE(before, nullptr);
    // A point near the bottom left corner, away from both characters, stands for the stage in all
    // three pictures.
    EXPECT_EQ(before->getPixel32(5, 350), BACKDROP);
    std::vector<std::pair<int, int>> probes;
    for (const Ref<Character>& c : {state->dad, Ref<Character>(state->boyfriend)}) {
        auto inside = interiorPixels(*before, c);
        // Without a minimum, a character that was not drawn would leave nothing to compare and the
        // test would pass.
        ASSERT_GE(inside.size(), 10u) << c->curCharacter;
        probes.insert(probes.end(), inside.begin(), inside.end());
    }

    trigger("Blammed Lights", "1");
    seconds(1);
    Ref<BitmapData> lit = capture("lights-on");
    EXPECT_EQ(lit->getPixel32(5, 350), 0xFF000000u);  // the overlay, opaque
    // The parts of 0xFF31A2FD, the colour of light 1: 0x31 = 49, 0xA2 = 162, 0xFD = 253.
    const int blue[3] = {49, 162, 253};
    for (const auto& [x, y] : probes) {
        const unsigned int was = before->getPixel32(x, y), now = lit->getPixel32(x, y);
        for (int k = 0; k < 3; ++k) {
            const int shift = 16 - 8 * k;
            // A tint multiplies each part: a red of 200 becomes 200 × 49 / 255 = 38.4. The margin
            // of 2.5 takes up rounding in the renderer.
            EXPECT_NEAR(channel(now, shift), channel(was, shift) * blue[k] / 255.0, 2.5) << x << "," << y;
        }
    }

    trigger("Blammed Lights", "0");
    seconds(1);
    Ref<BitmapData> off = capture("lights-off");
    EXPECT_EQ(off->getPixel32(5, 350), BACKDROP);
    // Here the match is exact: with a white tint and a transparent overlay each pixel must come
    // back unchanged, without a margin.
    for (const auto& [x, y] : probes) EXPECT_EQ(off->getPixel32(x, y), before->getPixel32(x, y)) << x << "," << y;
}

}  // namespace
