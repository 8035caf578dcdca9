// The built-in stages on a running play state: the scenery each stage id
// builds from the content pack (draw order, places, scroll factors, what
// low quality leaves out), the effects that move it by frame and by beat,
// the three songs' step tables and the poison pictures, in a private game
// folder (the content pack's assets, a mods folder of its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "AchievementObject.h"
#include "Achievements.h"
#include "BGSprite.h"
#include "BackgroundDancer.h"
#include "BackgroundGirls.h"
#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Paths.h"
#include "PlayState.h"
#include "PlayStateHosts.h"
#include "TraceCapture.h"
#include "StrumNote.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxGame.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxBar.h"
#include "flixel/util/FlxSave.h"
#include "flixel/util/FlxTimer.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace {

namespace fs = std::filesystem;

// The running state sits on a stage id that has no scenery, so a test chooses its stage through
// build() and can tell the stage's own members from those creation added. Frame effects are
// reached by stepping the driver. Beat and step effects are mostly reached by setting curBeat or
// curStep and calling the effect directly, with no song clock involved.
class PlayStateStagesTest : public ::testing::Test {
protected:
    // previous_ must be taken before the working directory changes, because the links below and
    // TearDown both rely on it. The path and achievement resets run inside the new folder, and
    // freshState comes last because it builds a state that reads from there.
    void SetUp() override {
        Log::setEcho(false);
        previous_ = fs::current_path();
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Tests within one process share the name, so anything left there is removed
        // first.
        folder_ = fs::temp_directory_path() / ("playstate-stages-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "mods");
        // The directories are linked, not copied. Deleting the folder later removes the links and
        // leaves their targets alone, but a test that writes through a link would change the real
        // assets. A directory that does not exist is skipped.
        for (const char* shared : {"assets", "manifest"})
            if (fs::exists(previous_ / shared)) fs::create_directory_symlink(previous_ / shared, folder_ / shared);
        fs::current_path(folder_);
        Paths::resetForTests();
        Paths::setCurrentLevel("shared");
        Achievements::resetForTests();
        freshState();
    }
    void TearDown() override {
        // The driver goes before the statics are reset, so that no running game is left using
        // them. The working directory is restored before the folder is deleted, so the process
        // does not stand in a directory that is gone.
        driver.reset();
        PlayState::resetForTests();
        ClientPrefs::resetToDefaults();
        Conductor::resetForTests();
        Achievements::resetForTests();
        Paths::resetForTests();
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    // A new running play state on no built-in stage; the scenery comes from
    // build(stage).
    void freshState(EngineConfig config = TestDriver::defaultConfig()) {
        // A test may call this repeatedly. It puts every preference back to its default, so
        // lowQuality and the like must be set after the call. Achievements are not reset here, so
        // henchmenDeath carries over from one state to the next within a test.
        driver.reset();
        PlayState::resetForTests();
        ClientPrefs::resetToDefaults();
        Conductor::resetForTests();
        PlayState::curStage = "fixture";
        PlayState::SONG = Value(ValueRecord::make({{"song", "Fixture Song"}, {"bpm", 100}, {"speed", 1},
                                                   {"stage", "fixture"}, {"needsVoices", false},
                                                   {"notes", ValueArray::make()}, {"events", ValueArray::make()}}));
        state = makeRef<PlayState>();
        // The factory hands out the very object held in state, so fields a test sets on it are
        // seen by the running game. The first step comes before the clean-up below, which empties
        // the script list and sets the beat to 600 ms.
        driver = std::make_unique<TestDriver>([s = state] { return s; }, config);
        driver->step();
        state->luaArray.clear();
        Conductor::changeBPM(100);
    }
    // The members the stage adds, each as "x,y sx,sy" with " hidden",
    // " flipped" or "group of n" where they apply.
    std::vector<std::string> build(const std::string& stage) {
        // Only members appended after the recorded size are described, and since members draw in
        // list order, the result is also the draw order. Calls add up on one state: building a
        // second stage leaves the first one's pieces in place.
        PlayState::curStage = stage;
        const std::size_t before = state->members.size();
        state->buildStageScenery();
        std::vector<std::string> out;
        for (std::size_t i = before; i < state->members.size(); ++i) out.push_back(describe(state->members[i]));
        return out;
    }
    // The %g format drops trailing zeros, so a sprite at 1225,-100 with scroll factors of 0.9 that
    // is flipped reads "1225,-100 0.9,0.9 flipped", and a factor of 1.0 reads "1". A member that
    // is neither a group nor a sprite gives "?", which matches no expected row.
    static std::string describe(const Ref<FlxBasic>& member) {
        if (auto group = std::dynamic_pointer_cast<FlxGroupBase>(member))
            return "group of " + std::to_string(group->memberLength());
        auto sprite = std::dynamic_pointer_cast<FlxSprite>(member);
        if (!sprite) return "?";
        char text[96];
        std::snprintf(text, sizeof text, "%g,%g %g,%g", sprite->x, sprite->y, sprite->scrollFactor->x,
                      sprite->scrollFactor->y);
        std::string out = text;
        if (!sprite->visible) out += " hidden";
        if (sprite->flipX) out += " flipped";
        return out;
    }
    // This only replaces the three fields. The new characters are not put in the state's member
    // list, so they do not show up in what build() returns.
    void addCharacters() {
        state->gf = makeRef<Character>(400, 130, "gf");
        state->dad = makeRef<Character>(100, 100, "dad");
        state->boyfriend = makeRef<Boyfriend>(770, 100, "bf");
    }
    // Frames of 1/60 s: the frame update runs the stage's frame effects.
    void frames(int count) { driver->step(count); }
    // No frame passes here, so a test can run hundreds of beats in a row while timers, tweens and
    // sounds stand still. Effects that need time must be followed by frames() or a driver step.
    void beat(int number) {
        state->curBeat = number;
        state->stageBeatEffects();
    }
    // A null sprite, one without a controller and one with no current animation all give an empty
    // string, so a comparison with a name fails as an ordinary expectation and not as a crash.
    static std::string anim(const Ref<FlxSprite>& s) {
        return s && s->animation && s->animation->curAnim ? s->animation->curAnim->name : "";
    }

    Ref<PlayState> state;
    std::unique_ptr<TestDriver> driver;

private:
    fs::path previous_, folder_;
};

using Rows = std::vector<std::string>;

// ---- scenery ----

struct StageCase {
    // One expected scene: the exact stage id, the quality it is built in, and the rows build()
    // must return in the same order. An empty list means that the id adds nothing.
    std::string stage;
    bool lowQuality;
    Rows members;
};

TEST_F(PlayStateStagesTest, EachStageBuildsItsSceneryInDrawOrder) {
    // Comparing the two rows of a stage shows what low quality drops. "philly" loses its first
    // piece and the "-40,50" piece before the one at 2000,360, while the "-40,50" piece after it
    // stays. "spooky" and "mallEvil" are the same in both.
    const std::vector<StageCase> cases = {
        {"stage", false,
         {"-600,-200 0.9,0.9", "-650,600 0.9,0.9", "-125,-100 0.9,0.9", "1225,-100 0.9,0.9 flipped",
          "-500,-300 1.3,1.3"}},
        {"stage", true, {"-600,-200 0.9,0.9", "-650,600 0.9,0.9"}},
        {"spooky", false, {"-200,-100 1,1"}},
        {"spooky", true, {"-200,-100 1,1"}},
        {"philly", false,
         {"-100,0 0.1,0.1", "-10,0 0.3,0.3", "group of 5", "-40,50 1,1", "2000,360 1,1", "-40,50 1,1"}},
        {"philly", true, {"-10,0 0.3,0.3", "group of 5", "2000,360 1,1", "-40,50 1,1"}},
        {"limo", false,
         {"-120,-50 0.1,0.1", "-500,220 0.4,0.4 hidden", "-150,480 0.4,0.4", "-500,90 0.4,0.4 hidden",
          "-500,220 0.4,0.4 hidden", "group of 5", "-500,140 0.4,0.4 hidden", "group of 1"}},
        {"limo", true, {"-120,-50 0.1,0.1"}},
        {"mall", false,
         {"-1000,-500 0.2,0.2", "-240,-90 0.33,0.33", "-1100,-600 0.3,0.3", "370,-250 0.4,0.4", "-300,140 0.9,0.9",
          "-600,700 1,1", "-840,150 1,1"}},
        {"mall", true, {"-1000,-500 0.2,0.2", "370,-250 0.4,0.4", "-300,140 0.9,0.9", "-600,700 1,1", "-840,150 1,1"}},
        {"mallEvil", false, {"-400,-500 0.2,0.2", "300,-300 0.2,0.2", "-200,700 1,1"}},
        {"mallEvil", true, {"-400,-500 0.2,0.2", "300,-300 0.2,0.2", "-200,700 1,1"}},
        {"school", false,
         {"0,0 0.1,0.1", "-200,0 0.6,0.9", "-200,0 0.95,0.95", "-30,130 0.9,0.9", "-580,-800 0.85,0.85",
          "-200,-40 0.85,0.85", "-100,190 0.9,0.9"}},
        {"school", true, {"0,0 0.1,0.1", "-200,0 0.6,0.9", "-200,0 0.95,0.95", "-580,-800 0.85,0.85"}},
        {"schoolEvil", false, {"400,200 0.8,0.9", "-100,190 0.9,0.9 hidden"}},
        {"schoolEvil", true, {"400,200 0.8,0.9"}},
        // The comparison is exact; the modification's own stages build nothing here.
        {"Stage", false, {}},
        {"ashenmoor", false, {}},
        {"jumperr", false, {}},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.stage + (c.lowQuality ? " low quality" : ""));
        // A new state is needed for each case, or the scenery of earlier cases would still be in
        // the member list. It has to come before the quality is set, because it resets the
        // preferences.
        freshState();
        ClientPrefs::lowQuality = c.lowQuality;
        EXPECT_EQ(build(c.stage), c.members);
    }
}


TEST_F(PlayStateStagesTest, TheStagesFieldsAndTheirLowQualityNulls) {
    build("limo");
    ASSERT_NE(state->grpLimoDancers, nullptr);
    for (int i = 0; i < 5; ++i) {
        Ref<BackgroundDancer> dancer = state->grpLimoDancers->members[i];
        // The five dancers stand 370 apart from 130, at 130, 500, 870, 1240 and 1610, all at a
        // height of 80. The kill sequence has to bring them back to these places.
        EXPECT_EQ(dancer->x, 130 + 370 * i);
        EXPECT_EQ(dancer->y, 480 - 400);
        EXPECT_EQ(dancer->scrollFactor->x, 0.4);
    }
    Ref<BGSprite> blood = state->grpLimoParticles->members[0];
    EXPECT_NEAR(blood->alpha(), 0.01, 1e-9);
    EXPECT_EQ(describe(state->limo), "-120,550 1,1");  // added by creation, between girlfriend and opponent
    EXPECT_EQ(anim(state->limo), "Limo stage");
    ASSERT_NE(state->fastCar, nullptr);
    EXPECT_TRUE(state->fastCar->active);
    // Building the scenery makes these two but leaves them out of the list, because their place
    // depends on the characters' groups: the limo goes above the girlfriend and below the
    // opponent. Adding them during the build would draw them in the wrong order.
    EXPECT_FALSE(state->members.contains(state->limo));
    EXPECT_FALSE(state->members.contains(state->fastCar));

    freshState();
    ClientPrefs::lowQuality = true;
    build("limo");
    EXPECT_NE(state->limo, nullptr);
    EXPECT_NE(state->fastCar, nullptr);
    // The pointers have different types, so each is reduced to a bool before the loop. The limo
    // and the car above stay non-null in low quality, while code that uses any of these five must
    // allow for null.
    for (bool isNull : {state->grpLimoDancers == nullptr, state->limoMetalPole == nullptr,
                        state->bgLimo == nullptr, state->grpLimoParticles == nullptr, state->limoLight == nullptr})
        EXPECT_TRUE(isNull);

    // The lightning flash covers three screens, additively, invisible at first.
    freshState();
    build("spooky");
    ASSERT_NE(state->halloweenWhite, nullptr);
    // Starting one screen left of and above the origin and three screens in size, it spans -1280
    // to 2560 across and -720 to 1440 down. With a scroll factor of 0 it stays there however the
    // camera scrolls, with a full screen to spare on each side.
    EXPECT_EQ(describe(state->halloweenWhite), "-1280,-720 0,0");
    EXPECT_EQ(state->halloweenWhite->width, 1280 * 3);
    EXPECT_EQ(state->halloweenWhite->height, 720 * 3);
    EXPECT_EQ(state->halloweenWhite->alpha(), 0);
    EXPECT_EQ(state->halloweenWhite->blend, BlendMode::ADD);
    EXPECT_FALSE(state->members.contains(state->halloweenWhite));
    EXPECT_EQ(anim(state->halloweenBG), "halloweem bg0");

    // Two sets of window lights, both dark; the train's sound is listed.
    freshState();
    build("philly");
    for (const auto& group : {state->phillyCityLights, state->phillyCityLightsEvent}) {
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->size(), 5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(describe(group->members[i]), "-10,0 0.3,0.3 hidden");
    }
    // The event's set is built with the stage but placed by creation, directly above the light-out
    // overlay, so that its windows show over the darkness.
    EXPECT_FALSE(state->members.contains(state->phillyCityLightsEvent));
    ASSERT_NE(state->trainSound, nullptr);
    // Being in this list is what gets a sound updated with the game's frames. The train waits for
    // this sound to reach a certain time, so its run depends on it.
    EXPECT_TRUE(FlxG::sound->list->members.contains(state->trainSound));

    // The mall's boppers know "hey".
    freshState();
    build("mall");
    EXPECT_TRUE(state->bottomBoppers->animation->exists("hey"));
    EXPECT_NE(state->santa, nullptr);
}


// ---- frame and beat effects ----

TEST_F(PlayStateStagesTest, TheTrainRunsItsCycleFromTheCueThroughEightCarriagesToItsReset) {
    // The run is followed one frame at a time, because the jumps back and the blowing hair are
    // only visible in between. The limit of 20 seconds turns a train that does not finish into a
    // failed expectation instead of an endless loop.
    addCharacters();
    build("philly");
    state->trainStart();
    EXPECT_TRUE(state->trainMoving);
    ASSERT_TRUE(state->trainSound->playing());
    const double startX = state->phillyTrain->x;
    int jumpsBack = 0, frame = 0;
    bool sawHairBlow = false;
    double previousX = startX;
    for (; frame < 60 * 20 && state->trainMoving; ++frame) {
        frames(1);
        const double x = state->phillyTrain->x;
        // A jump is counted when x becomes exactly -1150, not while it stays there, so each
        // carriage counts once even if the train were to rest on that value for several frames.
        if (x == -1150 && previousX != -1150) ++jumpsBack;
        previousX = x;
        // The reset also clears startedMoving. Without this exit the next branch would take the
        // finished train for one that has not set off and compare its parking place with startX.
        if (!state->trainMoving) break;  // reset in this frame
        if (!state->startedMoving) {
            // Not before the sound has reached 4.7 s.
            EXPECT_EQ(x, startX);
            // The allowance of 100 ms is about six frames, since the sound's time moves on in
            // steps and the train can only react in a frame after the mark is passed.
            EXPECT_LT(state->trainSound->time(), 4700 + 100);
        } else {
            EXPECT_GE(state->trainSound->time(), 4700);
            sawHairBlow = sawHairBlow || anim(state->gf) == "hairBlow";
        }
    }
    EXPECT_FALSE(state->trainMoving);
    EXPECT_EQ(jumpsBack, 8);
    EXPECT_TRUE(sawHairBlow);
    EXPECT_EQ(anim(state->gf), "hairFall");
    // The train parks just beyond the right edge, at 1480 on a screen 1280 wide. That is not the
    // 2000 it was built at, so a second run starts from a different x than the first.
    EXPECT_EQ(state->phillyTrain->x, FlxG::width + 200);
    EXPECT_EQ(state->trainCars, 8);
    EXPECT_FALSE(state->trainFinishing);
    EXPECT_FALSE(state->startedMoving);

    // A start while the sound still plays does not restart it; without a
    // girlfriend the run goes on without her.
    state->gf = nullptr;
    state->trainStart();
    // Half a second of sound is played first. Had the second start begun it again, its time would
    // have dropped back below the value kept in heard.
    frames(30);
    const double heard = state->trainSound->time();
    state->trainStart();
    EXPECT_GE(state->trainSound->time(), heard);
    EXPECT_TRUE(state->trainMoving);
    EXPECT_NO_THROW(frames(60 * 8));
}

TEST_F(PlayStateStagesTest, TheHenchmenKillRunsItsStatesWithItsGoreAndCountsOnce) {
    build("limo");
    state->killHenchmen();
    ASSERT_EQ(state->limoKillingState, 1);
    EXPECT_TRUE(state->limoMetalPole->visible);
    EXPECT_TRUE(state->limoLight->visible);
    // Only changes are recorded, so the expected list 1, 2, 3, 4, 0 shows that each state was seen
    // at the end of some frame, in that order, with none skipped or repeated.
    std::vector<int> states{1};
    std::set<std::string> gore;
    bool corpseShown = false, corpseTwoShown = false;
    for (int frame = 0; frame < 60 * 10 && !(states.size() > 1 && state->limoKillingState == 0); ++frame) {
        frames(1);
        if (state->limoKillingState != states.back()) states.push_back(state->limoKillingState);
        // The gore's names are gathered on each frame because pieces come and go during the
        // sequence, and looking only at the end would miss them. The loop runs over a snapshot and
        // allows for empty slots.
        for (const auto& p : state->grpLimoParticles->members.snapshot())
            if (p) gore.insert(anim(p));
        corpseShown = corpseShown || state->limoCorpse->visible;
        corpseTwoShown = corpseTwoShown || state->limoCorpseTwo->visible;
        // This is tried on every frame spent in state 2 for as long as the count is still 1. If
        // one of these calls were counted, the count would be 2 and the check after the loop would
        // fail.
        if (state->limoKillingState == 2 && Achievements::henchmenDeath == 1) {
            state->killHenchmen();  // ignored while the sequence runs, and not counted
            EXPECT_EQ(state->limoKillingState, 2);
        }
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(Achievements::henchmenDeath, 1);
    EXPECT_TRUE(corpseShown);
    EXPECT_TRUE(corpseTwoShown);
    for (const char* piece : {"hench leg spin PINK", "hench arm spin PINK", "hench head spin PINK",
                              "hench leg spin 2 PINK", "hench arm spin 2 PINK", "hench head spin 2 PINK", "blood"})
        EXPECT_TRUE(gore.count(piece)) << piece;
    EXPECT_EQ(state->bgLimo->x, -150);
    // The pole is put away, the dancers ride back on the limo.
    EXPECT_FALSE(state->limoMetalPole->visible);
    EXPECT_EQ(state->limoMetalPole->x, -500);
    // The dancers' places follow from the limo's x: -150 + 280 is 130, plus 370 for each dancer,
    // which is where the stage first built them.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(state->grpLimoDancers->members[i]->x, 370 * i - 150 + 280, 1) << i;
    // Finished gore goes.
    frames(120);
    EXPECT_EQ(state->grpLimoParticles->length(), 0);

    // Then the next kill starts a new run; in low quality or without violence none does.
    state->killHenchmen();
    EXPECT_EQ(state->limoKillingState, 1);
    EXPECT_EQ(Achievements::henchmenDeath, 2);
    // The sequence just started is put back to rest by hand. Otherwise the calls below would be
    // ignored because a kill is running, and would say nothing about the two preferences. Violence
    // is switched on again before low quality is set, so that each one is tried alone.
    state->limoKillingState = 0;
    ClientPrefs::violence = false;
    state->killHenchmen();
    ClientPrefs::violence = true;
    ClientPrefs::lowQuality = true;
    state->killHenchmen();
    EXPECT_EQ(state->limoKillingState, 0);
    EXPECT_EQ(Achievements::henchmenDeath, 2);
}

// The count is written to the bound save slot at each kill; the hundredth
// unlocks "roadkill_enthusiast" with its pop-up, once, and never under bot play.
TEST_F(PlayStateStagesTest, TheHundredthKillUnlocksItsAchievementAndEachKillIsSaved) {
    // The current directory is the private folder, so the saves are deleted along with it. The
    // save root is part of the engine's configuration, so a new state and driver are needed to use
    // it, and the slot must be bound before the first kill is stored.
    const fs::path saves = fs::current_path() / "saves";
    EngineConfig config = TestDriver::defaultConfig();
    config.saveRoot = saves.string();
    freshState(config);
    ASSERT_TRUE(FlxG::save->bind("tamble", "wickerbell42"));
    build("limo");
    auto kill = [&] {
        // Without this a kill after the first would be ignored as still running. Clearing
        // achievementObj as well means that a pop-up found afterwards belongs to this kill and not
        // to an earlier one.
        state->limoKillingState = 0;
        state->achievementObj = nullptr;
        state->killHenchmen();
    };
    auto stored = [&] {
        // A file that cannot be opened gives an empty string, so a save that was not written shows
        // up as text not found, with what was read in the message.
        std::ifstream in(saves / "wickerbell42" / "tamble.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    Achievements::henchmenDeath = 98;
    kill();
    EXPECT_NE(stored().find("\"henchmenDeath\":99"), std::string::npos) << stored();
    EXPECT_EQ(state->achievementObj, nullptr);
    EXPECT_FALSE(Achievements::isAchievementUnlocked("roadkill_enthusiast"));

    state->cpuControlled = true;  // bot play counts but unlocks nothing
    kill();
    EXPECT_EQ(state->achievementObj, nullptr);
    // The kill under bot play has already taken the count to 100 without unlocking anything. It is
    // set back to 99 so that the next kill reaches 100 again, this time as a player's.
    Achievements::henchmenDeath = 99;
    state->cpuControlled = false;

    kill();
    EXPECT_EQ(Achievements::henchmenDeath, 100);
    EXPECT_TRUE(Achievements::isAchievementUnlocked("roadkill_enthusiast"));
    ASSERT_NE(state->achievementObj, nullptr);
    EXPECT_TRUE(state->members.contains(state->achievementObj));

    kill();  // already unlocked: only counted and saved
    EXPECT_EQ(state->achievementObj, nullptr);
    EXPECT_NE(stored().find("\"henchmenDeath\":101"), std::string::npos);
}

TEST_F(PlayStateStagesTest, TheFastCarTakesItsSpeedFromTheFrameTimeThenParks) {
    build("limo");
    // A sprite's velocity only moves it when it is updated, and the state updates its members.
    // Left out of the list, the car would keep its speed but stay where it is.
    state->add(state->fastCar);  // as creation does
    state->resetFastCar();
    EXPECT_EQ(state->fastCar->x, -12600);
    EXPECT_GE(state->fastCar->y, 140);
    EXPECT_LE(state->fastCar->y, 250);
    for (double frameTime : {1.0 / 60, 1.0 / 30}) {
        SCOPED_TRACE(frameTime);
        FlxG::elapsed = frameTime;
        state->fastCarDrive();
        const double speed = state->fastCar->velocity->x;
        // The speed is a distance per frame turned into one per second, times three. At 1/60 s it
        // lies between 30600 and 39600 pixels a second, and at 1/30 s between 15300 and 19800, so
        // a longer frame gives a slower car.
        EXPECT_GE(speed, 170 / frameTime * 3);
        EXPECT_LE(speed, 220 / frameTime * 3);
        EXPECT_FALSE(state->fastCarCanDrive);
        ASSERT_NE(state->carTimer, nullptr);
        driver->step(60);
        EXPECT_GT(state->fastCar->x, -12600);  // on its way
        // With the 60 frames above this makes 121, one more than two seconds, so the parking timer
        // has run out even if rounding delays it by a frame.
        driver->step(61);
        EXPECT_EQ(state->fastCar->x, -12600);  // parked after 2 s
        EXPECT_EQ(state->fastCar->velocity->x, 0);
        EXPECT_TRUE(state->fastCarCanDrive);
        EXPECT_EQ(state->carTimer, nullptr);
    }
}

TEST_F(PlayStateStagesTest, LightningStrikesWithItsScareZoomsAndFlash) {
    addCharacters();
    build("spooky");
    // Known resting zooms make the kicks exact: the strike adds 0.015 to the game camera, 1.05 to
    // 1.065, and 0.03 to the HUD camera, 1 to 1.03. Both must then return to where they started.
    state->defaultCamZoom = 1.05;
    FlxG::camera->zoom = 1.05;
    state->camHUD->zoom = 1;
    state->curBeat = 20;
    state->lightningStrikeShit();
    EXPECT_EQ(anim(state->halloweenBG), "halloweem bg lightning strike");
    EXPECT_EQ(state->lightningStrikeBeat, 20);
    EXPECT_GE(state->lightningOffset, 8);
    EXPECT_LE(state->lightningOffset, 24);
    EXPECT_EQ(anim(state->boyfriend), "scared");
    EXPECT_EQ(anim(state->gf), "scared");
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1.065);
    EXPECT_DOUBLE_EQ(state->camHUD->zoom, 1.03);
    EXPECT_NEAR(state->halloweenWhite->alpha(), 0.4, 1e-9);
    driver->step(6);  // 0.1 s: the flash at its brightest
    EXPECT_NEAR(state->halloweenWhite->alpha(), 0.5, 1e-9);
    driver->step(30);  // 0.6 s: everything back
    EXPECT_EQ(state->halloweenWhite->alpha(), 0);
    EXPECT_NEAR(FlxG::camera->zoom, 1.05, 1e-9);
    EXPECT_NEAR(state->camHUD->zoom, 1, 1e-9);

    // Low quality keeps the background still but strikes; no flashing lights, no flash.
    ClientPrefs::lowQuality = true;
    ClientPrefs::flashing = false;
    // The earlier strike left its own animation on the background, so the still one is put back to
    // show whether the second strike changes it. Beat 60 differs from the 20 recorded before,
    // which proves that this strike ran at all.
    state->halloweenBG->animation->play("halloweem bg0");
    state->gf = nullptr;
    state->curBeat = 60;
    EXPECT_NO_THROW(state->lightningStrikeShit());
    EXPECT_EQ(anim(state->halloweenBG), "halloweem bg0");
    EXPECT_EQ(state->lightningStrikeBeat, 60);
    EXPECT_EQ(state->halloweenWhite->alpha(), 0);
}

TEST_F(PlayStateStagesTest, BeatsLightAWindowNeverTheSameTwiceAndStartTheTrain) {
    build("philly");
    int lit = -1;
    // Every fourth beat picks a window, which makes a hundred picks. As lit starts at -1, which is
    // no window's index, the first pick passes whichever window it is.
    for (int b = 4; b <= 400; b += 4) {
        beat(b);
        int visible = 0;
        for (int i = 0; i < 5; ++i) visible += state->phillyCityLights->members[i]->visible ? 1 : 0;
        ASSERT_EQ(visible, 1);
        ASSERT_NE(state->curLight, lit) << b;
        lit = state->curLight;
        EXPECT_EQ(state->phillyCityLights->members[lit]->alpha(), 1);
    }
    // The cooldown grows while no train runs; on a beat 4 of 8 past it, 30 % start one.
    freshState();
    build("philly");
    int started = 0;
    for (int b = 1; b < 400 && !started; ++b) {
        // The beat adds one before it decides, so cooldown + 1 is the number that must exceed 8.
        // If the count starts at zero, beat 12 is the first that can start a train, and beats 12
        // to 396 give 49 chances. At 30 % each, all of them fail about three times in a hundred
        // million.
        const int cooldown = state->trainCooldown;
        beat(b);
        if (state->trainMoving) {
            started = b;
            EXPECT_EQ(b % 8, 4);
            EXPECT_GT(cooldown + 1, 8);
            // Starting a train sets the cooldown to between -4 and 0, so the wait before the next
            // one varies by a few beats.
            EXPECT_GE(state->trainCooldown, -4);
            EXPECT_LE(state->trainCooldown, 0);
        } else {
            EXPECT_EQ(state->trainCooldown, cooldown + 1);
        }
    }
    EXPECT_GT(started, 0);
    const int cooldown = state->trainCooldown;
    beat(started + 1);
    EXPECT_EQ(state->trainCooldown, cooldown);  // no counting while the train runs
}

TEST_F(PlayStateStagesTest, LowQualitySuppressesOnlyTheDancersTheUpperBoppersAndTheGirls) {
    for (bool low : {false, true}) {
        SCOPED_TRACE(low);
        freshState();
        // All three stages share one state, and curStage decides whose beat effects run. They are
        // built before the quality is lowered, so that every field exists and a piece that stays
        // still does so because its dance is skipped, not because it is null.
        build("mall");  // built in full quality, played in either
        build("school");
        PlayState::curStage = "limo";
        state->buildStageScenery();
        ClientPrefs::lowQuality = low;
        for (const Ref<FlxSprite>& s :
             {Ref<FlxSprite>(state->upperBoppers), Ref<FlxSprite>(state->bottomBoppers), Ref<FlxSprite>(state->santa)})
            s->animation->curAnim->setCurFrame(2);
        PlayState::curStage = "mall";
        beat(1);
        EXPECT_EQ(state->upperBoppers->animation->curAnim->curFrame() == 0, !low);
        EXPECT_EQ(state->bottomBoppers->animation->curAnim->curFrame(), 0);
        EXPECT_EQ(state->santa->animation->curAnim->curFrame(), 0);

        const bool girlsDir = state->bgGirls->danceDir;
        PlayState::curStage = "school";
        beat(2);
        EXPECT_EQ(state->bgGirls->danceDir != girlsDir, !low);

        const bool dancerDir = state->grpLimoDancers->members[0]->danceDir;
        PlayState::curStage = "limo";
        state->fastCarCanDrive = true;
        // The car starts by chance. A fixed seed makes it come on the same beat in each run, and
        // with that fixes how many beats have passed when the dancers' direction is compared after
        // the loop.
        FlxG::random->setInitialSeed(7);
        bool carDrove = false;
        for (int b = 3; b < 200 && !carDrove; ++b) {
            beat(b);
            carDrove = !state->fastCarCanDrive;
        }
        EXPECT_EQ(state->grpLimoDancers->members[0]->danceDir != dancerDir, !low || false);
        EXPECT_TRUE(carDrove);  // the car comes in either quality
    }
}

TEST_F(PlayStateStagesTest, TheScanLineRunsUpOnceAtATime) {
    PlayState::curStage = "ashenmoor";
    state->line = makeRef<FlxSprite>(0, 0);
    state->line->makeGraphic(1280, 4, 0xFFFFFFFF);
    int runs = 0;
    for (int b = 1; b < 400; ++b) {
        // Reading the flag before the beat tells a run that begins on this beat from one already
        // going. The frames below play each run to its end before the next beat is given.
        const bool wasMoving = state->alreadyMoving;
        beat(b);
        if (!wasMoving && state->alreadyMoving) {
            ++runs;
            EXPECT_EQ(state->line->y, 800);
            EXPECT_GT(b, state->lightningStrikeBeat + state->lightningOffset);
            // The line climbs 1100 pixels, from 800 to -300, at an even pace over 480 frames, so
            // 240 frames bring it to 250. The second wait has one frame more to get past the end.
            driver->step(240);  // halfway
            EXPECT_NEAR(state->line->y, 800 - 550, 1);
            EXPECT_TRUE(state->alreadyMoving);
            driver->step(241);
            EXPECT_NEAR(state->line->y, -300, 1e-6);
            EXPECT_FALSE(state->alreadyMoving);
            if (runs == 2) break;
        }
    }
    EXPECT_EQ(runs, 2);
}

// ---- the songs' step tables ----

struct StepCase {
    // One step of one song and the zoom it must leave. Names match whatever their case, so
    // "ABLAZE" counts as the song, but "his-fault" with a hyphen does not and leaves the zoom
    // untouched.
    std::string song;
    int step;
    double restingZoom;  // defaultCamZoom afterwards (1.05: untouched)
};

TEST_F(PlayStateStagesTest, TheSongTablesFireOnExactlyTheirSteps) {
    const std::vector<StepCase> cases = {
        {"Ablaze", 1, 0.85},     {"ablaze", 2, 1.05},      {"ABLAZE", 128, 1.1},  {"Ablaze", 1106, 0.85},
        {"Ablaze", 1728, 0.75},  {"Ablaze", 1027, 1.05},   {"His Fault", 144, 1}, {"his fault", 927, 0.8},
        {"his-fault", 144, 1.05}, {"His Fault", 1359, 1},  {"Hammertime", 608, 1.05},
        {"Other", 1, 1.05},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.song + " " + std::to_string(c.step));
        state->curSong = c.song;
        // The zoom is reset for each case so that one case's result cannot pass for the next
        // one's. It is read back with no frame in between, so the effect has to set the resting
        // zoom at once and not when a tween ends.
        state->defaultCamZoom = 1.05;
        state->curStep = c.step;
        state->songStepEffects();
        EXPECT_DOUBLE_EQ(state->defaultCamZoom, c.restingZoom);
    }
    // Step 1183 of "his fault" sends the receptor rows away.
    state->curSong = "his fault";
    // Step 1183 works on these groups, so they have to exist. They are empty, and what is checked
    // is only that the step runs without throwing.
    state->strumLineNotes = makeRef<FlxTypedGroup<StrumNote>>();
    state->playerStrums = makeRef<FlxTypedGroup<StrumNote>>();
    state->opponentStrums = makeRef<FlxTypedGroup<StrumNote>>();
    state->curStep = 1183;
    EXPECT_NO_THROW(state->songStepEffects());
}

TEST_F(PlayStateStagesTest, EveryStepOfTheZoomTablesAndNoOther) {
    // Step -> the resting zoom the step leaves (its tween's zoom, or the one set afterwards).
    std::map<int, double> ablaze = {{1, 0.85}, {128, 1.1}, {319, 0.9}, {413, 0.8}, {599, 0.95}, {601, 1.15},
                                    {605, 1.25}, {736, 0.8}, {927, 1.3}, {1106, 0.85}, {1533, 1.2}, {1728, 0.75}};
    // The steps that share a zoom are added to the table in groups. A step listed twice would
    // silently take the later value, so each one must appear only once.
    for (int st : {345, 417, 994}) ablaze[st] = 0.75;
    for (int st : {415, 479}) ablaze[st] = 1;
    for (int st : {481, 523, 672}) ablaze[st] = 0.9;
    for (int st : {518, 609, 863, 1026, 1088, 1281, 1409, 1537, 1633}) ablaze[st] = 1;
    for (int st : {547, 590, 800, 1056, 1104, 1345, 1601}) ablaze[st] = 0.85;
    for (int st : {581, 1473}) ablaze[st] = 1.1;
    const std::map<int, double> hisFault = {{144, 1},   {149, 1.3}, {155, 1.6}, {160, 0.8},  {415, 1},
                                            {608, 1},   {544, 1.2}, {672, 0.8}, {927, 0.8},  {1359, 1},
                                            {1375, 0.8}, {1423, 0.8}};
    const std::vector<std::pair<std::string, std::map<int, double>>> songs = {
        {"ablaze", ablaze}, {"his fault", hisFault}, {"hammertime", {}}};
    // The sweep below also passes step 1183 of "his fault", which uses the receptor rows, so the
    // groups are needed here although no zoom depends on them.
    state->strumLineNotes = makeRef<FlxTypedGroup<StrumNote>>();
    state->playerStrums = makeRef<FlxTypedGroup<StrumNote>>();
    state->opponentStrums = makeRef<FlxTypedGroup<StrumNote>>();
    for (const auto& [song, table] : songs) {
        SCOPED_TRACE(song);
        state->curSong = song;
        std::map<int, double> fired;
        for (int step = 0; step <= 2000; ++step) {
            // No table uses -1 as a zoom, so any other value afterwards means that the step fired.
            // This also catches steps that fire without being in the table, because the two maps
            // must be equal.
            state->defaultCamZoom = -1;
            state->curStep = step;
            state->songStepEffects();
            if (state->defaultCamZoom != -1) fired[step] = state->defaultCamZoom;
        }
        EXPECT_EQ(fired, table);
    }
}

TEST_F(PlayStateStagesTest, HammertimeShowsItsSubtitlesAndFlashesThenTheWhitePictureIsGone) {
    state->curSong = "HAMMERTIME";
    // The test supplies the text and the two pictures itself, all of them invisible at the start.
    // Each later change can then be traced to the step that caused it.
    state->subs = makeRef<FlxText>(0, 600, 1280, "Haha!\nIt's-a hammer time!", 32);
    state->subs->visible = false;
    state->balck = makeRef<FlxSprite>();
    state->balck->makeGraphic(1280, 720, 0xFF000000);
    state->balck->setAlpha(0);
    state->white = makeRef<FlxSprite>();
    state->white->makeGraphic(1280, 720, 0xFFFFFFFF);
    state->white->setAlpha(0);
    state->add(state->balck);
    state->add(state->white);
    auto step = [&](int s) {
        state->curStep = s;
        state->songStepEffects();
    };
    // The neighbours of 608 are tried first, which shows that the effect needs exactly that step
    // and does not fire late when the step was passed over.
    step(607);
    step(609);  // 608 skipped: nothing
    EXPECT_FALSE(state->subs->visible);
    step(608);
    EXPECT_TRUE(state->subs->visible);
    EXPECT_EQ(state->subs->text(), "Haha!\nIt's-a hammer time!");
    // The black picture takes two seconds to appear, and the extra frame gets past the end of the
    // fade. At step 640 it goes again in 13 frames, which is 0.2 s and one frame.
    driver->step(121);
    EXPECT_EQ(state->balck->alpha(), 1);
    step(640);
    EXPECT_FALSE(state->subs->visible);
    driver->step(13);
    EXPECT_EQ(state->balck->alpha(), 0);
    const std::vector<std::pair<int, const char*>> lines = {
        {1100, "I'm-a 'bout to put you 25 meters under!"}, {1216, "Ahh, that was so cute..."},
        {1240, "You can't jump like-a me, kiddo."}};
    for (const auto& [s, text] : lines) {
        step(s);
        EXPECT_TRUE(state->subs->visible);
        EXPECT_EQ(state->subs->text(), text);
    }
    for (int s : {1130, 1232, 1264}) {
        // Step 1143 puts a subtitle on the screen first, so finding it hidden afterwards is the
        // work of the step under test and not of an earlier one.
        step(1143);
        step(s);
        EXPECT_FALSE(state->subs->visible) << s;
    }
    // Step 1143: the white picture flashes in and out, then leaves the screen.
    state->add(state->white);
    state->white->setAlpha(0);
    step(1143);
    EXPECT_TRUE(state->subs->visible);
    driver->step(13);
    EXPECT_EQ(state->white->alpha(), 1);
    EXPECT_TRUE(state->members.contains(state->white));
    driver->step(13);
    EXPECT_EQ(state->white->alpha(), 0);
    EXPECT_FALSE(state->members.contains(state->white));
}

// ---- poison pictures ----

TEST_F(PlayStateStagesTest, PoisonPicturesDrainWhileTheyShowAndGiveTheBarItsColoursBack) {
    state->dad = makeRef<Character>(0, 0, "dad");
    state->boyfriend = makeRef<Boyfriend>(0, 0, "bf");
    state->healthBar = makeRef<FlxBar>(0, 0, FlxBarFillDirection::RIGHT_TO_LEFT, 100, 10);
    // Half full and filled from the right, the bar shows its filled colour over the right 50 of
    // its 100 pixels. The pixel at 90,5 read throughout this test lies in that half.
    state->healthBar->setValue(50);
    state->poisonGroup = makeRef<FlxTypedGroup<FlxSprite>>();
    state->add(state->poisonGroup);
    state->reloadHealthBarColors();
    const unsigned int normalFilled = state->healthBar->pixels()->getPixel32(90, 5);
    const unsigned int purple = 0xFF90195Au;

    state->health = 1;
    // The set has a random size of 3 to 6, so everything below is worked out from the number
    // actually found. The pictures start fully transparent and reach full alpha within 15 frames,
    // a quarter of a second.
    state->spawnRandomImages();
    const int first = state->poisonGroup->length();
    EXPECT_GE(first, 3);
    EXPECT_LE(first, 6);
    EXPECT_EQ(state->healthBar->pixels()->getPixel32(90, 5), purple);
    for (const auto& p : state->poisonGroup->members.snapshot()) {
        EXPECT_EQ(p->alpha(), 0);
        EXPECT_GE(p->scale->x, 0.5);
        EXPECT_LT(p->scale->x, 1.5);
        EXPECT_GE(p->x, 0);
        EXPECT_LT(p->x, FlxG::width);
    }
    driver->step(15);
    for (const auto& p : state->poisonGroup->members.snapshot()) EXPECT_EQ(p->alpha(), 1);
    driver->step(46);  // 1 s: every picture has drained once
    // Each picture takes 0.01 a second, so a set of four leaves 0.96 after the first second.
    EXPECT_NEAR(state->health, 1 - 0.01 * first, 1e-9);

    // A second set three seconds in; the first goes after 6 s and gives the
    // bar its colours back while the second still drains.
    driver->step(120);
    state->spawnRandomImages();
    const int second = state->poisonGroup->length() - first;
    EXPECT_GE(second, 3);
    // That is 371 frames since the first set, just over its 6 s, but only 190 since the second.
    // What is left in the group must therefore be the second set alone.
    driver->step(60 * 3 + 10);  // 6.2 s after the first set
    EXPECT_EQ(state->poisonGroup->length(), second);
    EXPECT_EQ(state->healthBar->pixels()->getPixel32(90, 5), normalFilled);
    const double afterFirst = state->health;
    driver->step(60);
    // In this second the younger set goes from about 3.2 s to 4.2 s of its life, so each of its
    // pictures drains exactly once more and the first set no longer adds anything.
    EXPECT_NEAR(state->health, afterFirst - 0.01 * second, 1e-9);
    driver->step(60 * 3);
    EXPECT_EQ(state->poisonGroup->length(), 0);
    const double settled = state->health;
    driver->step(120);
    EXPECT_DOUBLE_EQ(state->health, settled);  // gone pictures drain nothing
    EXPECT_EQ(state->healthBar->pixels()->getPixel32(90, 5), normalFilled);
}

}  // namespace

// ---- drawn by the real renderer ----

class StageRenderTest : public PlayStateStagesTest {
protected:
    void SetUp() override {
        // The base set-up builds a state with the default configuration, and rendering is chosen
        // when a driver is made. The state is therefore built a second time with offscreen
        // rendering on.
        PlayStateStagesTest::SetUp();
        EngineConfig config = TestDriver::defaultConfig();
        config.render = EngineConfig::Render::Offscreen;
        freshState(config);
        driver->step(60);  // the screen's fade-in is over
    }
    // The scene as it stands, drawn again without a frame update, so only
    // what the test changes differs between two captures.
    Ref<BitmapData> capture(const std::string& name = "") {
        // The order matters: the cameras begin a new frame, the state draws into them, and each
        // visible camera adds its effects on top before the picture is taken. Only captures given
        // a name can be saved as a file, and then only if the environment names a folder.
        FlxCamera::beginFrame();
        FlxG::state->draw();
        for (const Ref<FlxCamera>& camera : FlxG::cameras->list)
            if (camera && camera->visible && camera->exists) camera->drawFX();
        Ref<BitmapData> image = FlxG::game->captureFrame();
        if (image && !name.empty() && std::getenv("STAGE_FRAME_PNG_DIR"))
            image->savePNG(std::string(std::getenv("STAGE_FRAME_PNG_DIR")) + "/" + name + ".png");
        return image;
    }
    // Edges in screen pixels. They may lie outside the picture, as the caller sorts out pieces
    // that are off the screen.
    struct Rect {
        double left, top, right, bottom;
    };
    // Where a sprite draws on the game camera (zoom 1) scrolled to scroll:
    // scaled about its origin, shifted by its offset and its scroll factor.
    static Rect screenRect(const FlxSprite& s, double scrollX, double scrollY) {
        // A frame 100 wide at x 0, with its origin at 50 and a scale of 2, gives a left edge of 0
        // + 50 - 100 = -50 and a width of 200, so it grows evenly to both sides. Rotation and
        // camera zoom are not taken into account.
        const double w = s.frameWidth * std::fabs(s.scale->x), h = s.frameHeight * std::fabs(s.scale->y);
        const double left = s.x - scrollX * s.scrollFactor->x - s.offset->x + s.origin->x - s.origin->x * std::fabs(s.scale->x);
        const double top = s.y - scrollY * s.scrollFactor->y - s.offset->y + s.origin->y - s.origin->y * std::fabs(s.scale->y);
        return {left, top, left + w, top + h};
    }
};

TEST_F(StageRenderTest, EveryStageDrawsEachPieceAtItsComputedPlace) {
    for (const char* stage : {"stage", "spooky", "philly", "limo", "mall", "mallEvil", "school", "schoolEvil"}) {
        SCOPED_TRACE(stage);
        freshState([] {
            EngineConfig config = TestDriver::defaultConfig();
            config.render = EngineConfig::Render::Offscreen;
            return config;
        }());
        driver->step(60);
        const auto before = state->members.snapshot();
        build(stage);
        // Where the song's camera looks, between the characters.
        FlxG::camera->target = nullptr;
        FlxG::camera->zoom = 1;
        FlxG::camera->focusOn(700, 450);
        const double scrollX = FlxG::camera->scroll->x, scrollY = FlxG::camera->scroll->y;
        Ref<BitmapData> full = capture(stage);
        ASSERT_NE(full, nullptr);
        int probed = 0, shown = 0;
        bool topmostShows = false;
        for (const Ref<FlxBasic>& member : state->members.snapshot()) {
            // Only the stage's own pieces (creation's characters and HUD are there too).
            if (std::find(before.begin(), before.end(), member) != before.end()) continue;
            auto sprite = std::dynamic_pointer_cast<FlxSprite>(member);
            if (!sprite || std::dynamic_pointer_cast<FlxGroupBase>(member) || !sprite->visible || sprite->alpha() < 0.5)
                continue;
            const Rect r = screenRect(*sprite, scrollX, scrollY);
            if (r.right < 8 || r.bottom < 8 || r.left > full->width() - 8 || r.top > full->height() - 8) continue;
            // The picture is drawn once more with just this piece hidden. Pixels that differ from
            // the full picture are those where the piece can be seen, so parts covered by others
            // do not count. It must be shown again before the next piece is probed.
            sprite->visible = false;
            Ref<BitmapData> without = capture();
            sprite->visible = true;
            int inside = 0, outside = 0;
            // Every second pixel in both directions is compared, a quarter of the picture, because
            // two whole pictures are compared for each piece of each stage.
            for (int y = 0; y < full->height(); y += 2)
                for (int x = 0; x < full->width(); x += 2) {
                    if (full->getPixel32(x, y) == without->getPixel32(x, y)) continue;
                    // Two pixels of slack on each side allow for fractional edges and smoothing. A
                    // change beyond that means the piece is drawn somewhere other than computed.
                    const bool in = x >= r.left - 2 && x <= r.right + 2 && y >= r.top - 2 && y <= r.bottom + 2;
                    ++(in ? inside : outside);
                }
            EXPECT_EQ(outside, 0) << describe(sprite);
            ++probed;
            if (inside > 20) ++shown;
            topmostShows = inside > 20;  // the last one probed has nothing above it
        }
        EXPECT_GE(probed, 1);
        // A piece may be hidden behind those above it, so only half of the probed ones have to
        // show. To count as shown, a piece needs more than 20 differing samples within its
        // rectangle.
        EXPECT_GE(shown * 2, probed);
        EXPECT_TRUE(topmostShows);
    }
}
