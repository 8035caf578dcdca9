// How a song ends: the note-offset wait, the unplayed-note penalty and the
// death check before anything else, the achievement pop-up first, the
// scripts' veto, the score saved, charting mode, the story week going on
// (or finishing with its score and completion) and free play back to the
// song list; the death check itself, and what the state leaves behind when
// it is left.
#include <gtest/gtest.h>

#include "AchievementObject.h"
#include "Boyfriend.h"
#include "FreeplayState.h"
#include "GameOverSubstate.h"
#include "Note.h"
#include "SongEndFixture.h"
#include "TraceCapture.h"
#include "editors/CharacterEditorState.h"
#include "editors/ChartingState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/input/FlxKey.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/NumTween.h"
#include "flixel/ui/FlxBar.h"
#include "AttachedSprite.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxTimer.h"

namespace {

// Sounds are matched by object, not by name: this holds as long as Paths::sound returns the same
// Sound for a key as the game got when it played it.
bool playedSound(const std::string& key) {
    const Ref<Sound> wanted = Paths::sound(key);
    // Without this a missing asset would be null and could match a list entry that holds no sound,
    // turning a missing file into a pass.
    if (!wanted) return false;
    for (const Ref<FlxSound>& sound : FlxG::sound->list->members)
        if (sound && sound->sound() == wanted) return true;
    return false;
}

// The middle test keeps two nulls from comparing equal when the music object has no sound and the
// wanted track cannot be found.
bool musicIs(const std::string& key) {
    return FlxG::sound->music && FlxG::sound->music->sound() && FlxG::sound->music->sound() == Paths::music(key);
}

// The endings are free lambdas that get the test by reference, so they cannot use protected
// fixture members; the using lines below widen the access to public.
class PlayStateSongEndTest : public SongEndFixture {
public:
    // The table's rows reach these.
    using PlaySceneFixture::driver;
    using PlaySceneFixture::state;
    using SongEndFixture::current;
    using SongEndFixture::reached;
    using SongEndFixture::songChart;
    using SongEndFixture::startPlaying;
    using SongEndFixture::stepUntil;
    using SongEndFixture::unlockSongEndAchievements;
    using SongEndFixture::writeChart;
    using SongEndFixture::writeSong;

    // Every host answers "onEndSong" and "onGameOver" as told.
    void answerWith(const std::string& event, Value result) {
        // Event and result are captured by value in both closures, since they run long after this
        // call has returned. Call this before startPlaying, as the rows do, so that the hook is in
        // place when the hosts appear. Other events get Function_Continue.
        state->onHost = [event, result](RecordingHost& host) {
            host.answer = [event, result](RecordingHost&, const std::string& heard, const std::vector<Value>&) {
                return heard == event ? result : Value(TambleLua::Function_Continue);
            };
        };
    }
    // Adds up the calls over all hosts: the leaving test at the end expects one onDestroy for each
    // host, not one in total.
    int heard(const std::string& event) const { return static_cast<int>(logged(event).size()); }
};

// ---- the table of endings --------------------------------------------------

struct Ending {
    // Becomes part of the gtest name, so it must be unique in the table and made of letters,
    // digits and underscores only.
    const char* name;
    std::function<void(PlayStateSongEndTest&)> run;
};

// WithParamInterface adds the parameter to a fixture that already derives from a test class.
class SongEndingTable : public PlayStateSongEndTest, public ::testing::WithParamInterface<Ending> {};

// Each row gets its own fixture object with its own SetUp. A failing ASSERT in a row leaves only
// the lambda, which here ends the test as well.
TEST_P(SongEndingTable, Ends) { GetParam().run(*this); }

// The rows capture nothing and touch the game only inside run, so building this table during
// static initialization needs no running game.
const Ending kEndings[] = {
    {"NoteOffsetWaitsWithTheMusicSilenced",
     [](PlayStateSongEndTest& t) {
         ClientPrefs::noteOffset = 100;
         // An achievement earned at the end would put its pop-up before the ending, so rows that
         // look at the state right after finishSong unlock them first.
         t.unlockSongEndAchievements();
         t.startPlaying();
         // This copies the Ref, so the play state can still be read and compared after the game
         // has switched to another one.
         auto state = t.state;
         state->finishSong();
         EXPECT_FALSE(state->endingSong);
         EXPECT_FALSE(state->updateTime);
         EXPECT_EQ(FlxG::sound->music->volume(), 0);
         t.driver->step(5);  // 83 ms
         EXPECT_FALSE(state->endingSong);
         // At 60 steps a second the 100 ms wait ends on the sixth step. The checks stand one step
         // to either side, at five and seven, so rounding on the boundary cannot decide the
         // result.
         t.driver->step(2);  // 117 ms
         EXPECT_TRUE(state->endingSong);
     }},
    {"ThreeNotesLeftCostHealthAndTheOnePastTheSafeZoneNothing",
     [](PlayStateSongEndTest& t) {
         PlayState::SONG = PlayStateSongEndTest::songChart("Fixture Song", {2000, 2500, 3000, 3900});
         ClientPrefs::gameplaySettings->set("healthloss", 2);
         t.unlockSongEndAchievements();
         t.startPlaying();
         auto state = t.state;
         state->health = 1;
         state->finishSong(true);  // the pause overlay's "End Song"
         // Three notes at 0.05 each, doubled by the health loss setting, cost 0.3 and leave 0.7.
         // Were the note at 3900 counted too, 0.6 would be left.
         EXPECT_NEAR(state->health, 1 - 3 * 0.05 * 2, 1e-9);
         EXPECT_TRUE(state->endingSong);
         EXPECT_FALSE(state->isDead);
     }},
    {"AnEarlyEndCanKill",
     [](PlayStateSongEndTest& t) {
         PlayState::SONG = PlayStateSongEndTest::songChart("Fixture Song", {2000, 2500, 3000});
         t.unlockSongEndAchievements();
         t.startPlaying();
         auto state = t.state;
         // With a loss multiplier of 1 the three unplayed notes cost 0.15, more than the 0.1 left
         // here, so the penalty alone takes health below zero.
         state->health = 0.1;
         state->finishSong(true);
         EXPECT_TRUE(state->isDead);
         EXPECT_FALSE(state->endingSong) << "the player dies instead of finishing";
         EXPECT_EQ(t.heard("onEndSong"), 0);
         // The death check only asks for the overlay; the sub-state is in place after the next
         // step.
         t.driver->step();
         EXPECT_NE(refCast<GameOverSubstate>(state->subState), nullptr);
     }},
    {"OnEndSongStoppedLeavesTheHudHiddenAndSavesNothing",
     [](PlayStateSongEndTest& t) {
         t.answerWith("onEndSong", Value(TambleLua::Function_Stop));
         t.unlockSongEndAchievements();
         t.startPlaying();
         auto state = t.state;
         // A score above zero, so that saving it by mistake would leave a visible entry.
         state->songScore = 700;
         state->finishSong();
         EXPECT_TRUE(state->endingSong);
         EXPECT_FALSE(state->canPause);
         // The condition is true if any one of the three is still visible, so the check passes
         // only when all are hidden.
         EXPECT_FALSE(state->timeBar->visible || state->timeBarBG->visible || state->timeTxt->visible);
         EXPECT_FALSE(state->transitioning);
         // Asks for the entry itself, because a score of 0 could also mean that nothing was
         // stored.
         EXPECT_FALSE(Highscore::songScores->has(Highscore::formatSong("Fixture Song", 1)));
         t.driver->step(60);
         EXPECT_EQ(t.current<PlayState>(), state) << "the song stays on screen";
     }},
    {"AnAchievementShowsFirstAndTheScoreIsSavedWhenItCloses",
     [](PlayStateSongEndTest& t) {
         t.unlockSongEndAchievements();
         // Locks this one again after the call above unlocked the set; the order matters, as the
         // other way round no pop-up would appear.
         Achievements::achievementsMap->set("hype", false);
         TraceCapture trace;
         t.startPlaying();
         auto state = t.state;
         state->songScore = 700;
         state->finishSong();
         ASSERT_NE(state->achievementObj, nullptr);
         for (const auto& piece : state->achievementObj->members())
             EXPECT_EQ(piece->getCameras(), std::vector<Ref<FlxCamera>>{state->camOther});
         EXPECT_TRUE(trace.contains("Giving achievement hype"));
         EXPECT_TRUE(Achievements::isAchievementUnlocked("hype"));
         // While the pop-up is up the scripts have not been told and no score is stored. The
         // pop-up lasts 3.5 s, or 210 steps, so the limit of 240 below leaves half a second to
         // spare.
         EXPECT_EQ(t.heard("onEndSong"), 0);
         EXPECT_FALSE(Highscore::songScores->has(Highscore::formatSong("Fixture Song", 1)));
         // 0.5 s in, 2.5 s shown, 0.5 s out: then the end goes on.
         ASSERT_TRUE(t.stepUntil([&] { return state->achievementObj == nullptr; }, 4 * 60));
         EXPECT_EQ(t.heard("onEndSong"), 1);
         EXPECT_EQ(Highscore::getScore("Fixture Song", 1), 700);
         EXPECT_TRUE(t.reached<FreeplayState>());
     }},
    {"ChartingModeSavesTheScoreThenOpensTheChartEditor",
     [](PlayStateSongEndTest& t) {
         PlayState::chartingMode = true;
         t.startPlaying();
         auto state = t.state;
         state->songScore = 420;
         state->finishSong();
         // This row does not unlock the achievements beforehand, so the missing pop-up is the
         // effect of charting mode and not of having nothing left to earn.
         EXPECT_EQ(state->achievementObj, nullptr) << "nothing unlocks in charting mode";
         EXPECT_EQ(Highscore::getScore("Fixture Song", 1), 420);
         EXPECT_FALSE(state->transitioning);
         EXPECT_TRUE(PlayState::chartingMode);
         EXPECT_TRUE(t.reached<ChartingState>());
     }},
    {"FreePlayGoesBackToTheSongListWithTheMenuMusic",
     [](PlayStateSongEndTest& t) {
         t.unlockSongEndAchievements();
         TraceCapture trace;
         t.startPlaying();
         auto state = t.state;
         state->songScore = 300;
         state->ratingPercent = std::nan("");
         PlayState::changedDifficulty = true;
         state->finishSong();
         EXPECT_TRUE(trace.contains("WENT BACK TO FREEPLAY??"));
         EXPECT_EQ(Highscore::getScore("Fixture Song", 1), 300);
         EXPECT_EQ(Highscore::getRating("Fixture Song", 1), 0) << "a rating that is not a number is saved as 0";
         EXPECT_TRUE(musicIs("freakyMenu"));
         EXPECT_FALSE(PlayState::changedDifficulty);
         EXPECT_TRUE(state->transitioning);
         EXPECT_EQ(PlayState::deathCounter, 0);
         // A script ending it again tells the scripts but switches no more.
         state->endSong();
         // One call came from finishSong and one from the direct endSong above.
         EXPECT_EQ(t.heard("onEndSong"), 2);
         EXPECT_TRUE(t.reached<FreeplayState>());
     }},
    {"APracticeWeekSavesNeitherCompletionNorWeekScore",
     [](PlayStateSongEndTest& t) {
         ClientPrefs::gameplaySettings->set("practice", true);
         // storyWeek is an index into this list, so 0 names the fixture week.
         WeekData::weeksList = {"fixtureweek"};
         PlayState::storyWeek = 0;
         PlayState::isStoryMode = true;
         // With a single song in the playlist, its end is also the end of the week, the point
         // where completion and week score would be stored.
         PlayState::storyPlaylist.push_back("Fixture Song");
         t.startPlaying();
         auto state = t.state;
         state->songScore = 900;
         state->finishSong();
         EXPECT_FALSE(StoryMenuState::isWeekCompleted("fixtureweek"));
         EXPECT_EQ(Highscore::getWeekScore("fixtureweek", 1), 0);
         // Looks at the save data as well as the story menu's own record: the key must not even be
         // created.
         EXPECT_FALSE(FlxG::save->data->has("weekCompleted"));
         EXPECT_EQ(Highscore::getScore("Fixture Song", 1), 900) << "the song's own score still counts";
         EXPECT_TRUE(t.reached<StoryMenuState>());
     }},
    {"EggnogGoesOnAfterABlackScreenAndTheLightsSound",
     [](PlayStateSongEndTest& t) {
         t.unlockSongEndAchievements();
         t.writeSong("eggnog");
         PlayState::SONG = PlayStateSongEndTest::songChart("Eggnog", {});
         // The chart goes in the folder named by the song in lower case with hyphens, which is
         // where the story looks for the next playlist entry.
         t.writeChart("after-eggnog", PlayStateSongEndTest::songChart("After Eggnog", {}));
         PlayState::isStoryMode = true;
         PlayState::storyPlaylist.push_back("Eggnog");
         PlayState::storyPlaylist.push_back("After Eggnog");
         t.startPlaying();
         auto state = t.state;
         state->finishSong();
         const auto members = state->members.snapshot();
         // The cover is known only by its shape: three screens wide and not scrolling sideways.
         // refCast gives null for members that are not sprites, and these are passed over.
         EXPECT_TRUE(std::any_of(members.begin(), members.end(), [](const Ref<FlxBasic>& member) {
             auto cover = refCast<FlxSprite>(member);
             return cover && cover->width == 3 * FlxG::width && cover->scrollFactor->x == 0;
         })) << "the black cover";
         EXPECT_FALSE(state->camHUD->visible);
         EXPECT_TRUE(playedSound("Lights_Shut_off"));
         // The next chart is already loaded while the old song is still on screen; only the switch
         // waits.
         EXPECT_EQ(PlayState::SONG.getString("song"), "After Eggnog");
         t.driver->step(85);  // 1.42 s
         EXPECT_EQ(t.current<PlayState>(), state);
         // That makes 95 steps, or 1.58 s, so the switch must fall between 1.42 s and 1.58 s after
         // the end.
         t.driver->step(10);
         auto next = t.current<PlayState>();
         ASSERT_NE(next, nullptr);
         EXPECT_NE(next, state);
     }},
    {"InstantKillDiesOnAMissAtFullHealthAndPracticeNever",
     [](PlayStateSongEndTest& t) {
         ClientPrefs::gameplaySettings->set("instakill", true);
         t.startPlaying();
         auto state = t.state;
         state->health = 2;
         state->noteMissPress(0);
         EXPECT_TRUE(state->isDead);
         EXPECT_EQ(t.heard("onGameOver"), 1);

         // Practice mode: neither a miss nor health 0 kills.
         state->isDead = false;
         // isDead had to be cleared first: a check on a dead player returns false anyway, and the
         // two checks below would then prove nothing about practice mode.
         state->practiceMode = true;
         state->health = 0;
         EXPECT_FALSE(state->doDeathCheck(true));
         EXPECT_FALSE(state->doDeathCheck());
         // Still the one call from the instant kill, so practice mode returns before the scripts
         // are asked.
         EXPECT_EQ(t.heard("onGameOver"), 1);
     }},
    {"OnGameOverStoppedAtHealthZeroKeepsPlayingAndAsksEveryFrame",
     [](PlayStateSongEndTest& t) {
         t.answerWith("onGameOver", Value(TambleLua::Function_Stop));
         t.startPlaying();
         auto state = t.state;
         state->health = 0;
         const double before = Conductor::songPosition;
         t.driver->step(3);
         EXPECT_FALSE(state->isDead);
         // One call for each of the three steps: a refused death is not remembered, and health
         // still at 0 brings the question up again next frame.
         EXPECT_EQ(t.heard("onGameOver"), 3);
         EXPECT_GT(Conductor::songPosition, before);
         EXPECT_EQ(state->subState, nullptr);
     }},
};

// The last argument names each test after its row; without it gtest would number them, and adding
// a row in the middle would shift the numbers.
INSTANTIATE_TEST_SUITE_P(PlayStateSongEnd, SongEndingTable, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// ---- a story week of two songs -------------------------------------------------

class StoryWeekTest : public PlayStateSongEndTest {
protected:
    // The base SetUp comes first, as the rest builds on the folders and state it prepares. Tests
    // may still change files and settings afterwards, because the song starts only with
    // startPlaying.
    void SetUp() override {
        PlayStateSongEndTest::SetUp();
        unlockSongEndAchievements();
        writeSong("second-song");
        writeChart("second-song", songChart("Second Song", {}));
        // The played week stands at index 1 behind another one, so marking the wrong index as
        // completed would show.
        WeekData::weeksList = {"otherweek", "fixtureweek"};
        PlayState::storyWeek = 1;
        PlayState::isStoryMode = true;
        // The playlist starts with the song being played; its end removes that entry, and what
        // then comes first is played next.
        PlayState::storyPlaylist.push_back("Fixture Song");
        PlayState::storyPlaylist.push_back("Second Song");
    }

    // Plays the first song to its end with that score and misses; returns the next play state.
    Ref<PlayState> finishFirstSong() {
        startPlaying();
        state->songScore = 350;
        state->songMisses = 2;
        state->camFollow->set(111, 222);
        state->camFollowPos->setPosition(333, 444);
        state->finishSong();
        EXPECT_TRUE(state->transitioning);
        // The camera's places go on to the next song's creation.
        EXPECT_EQ(PlayState::prevCamFollowPos, state->camFollowPos);
        EXPECT_EQ(PlayState::prevCamFollow, state->camFollow);
        // A single step is enough because the switch within a week has no wipe to wait for.
        driver->step();
        auto next = current<PlayState>();
        // ASSERT cannot be used in a function that returns a value, so a null is only recorded
        // here and callers must check the result before using it. The fixture's state still points
        // to the first song.
        EXPECT_NE(next, nullptr);
        EXPECT_NE(next, state);
        return next;
    }
    void finishSecondSong(const Ref<PlayState>& next) {
        // The score must be set on a song that is really running, so this waits out the start, at
        // most 400 steps or 6.7 s.
        ASSERT_TRUE(stepUntil([&] { return !next->startingSong; }, 400));
        next->songScore = 100;
        next->songMisses = 1;
        next->finishSong();
        EXPECT_TRUE(reached<StoryMenuState>());
    }
};

TEST_F(StoryWeekTest, TwoSongsAddUpTheCampaignCarryTheCameraAndCompleteTheWeek) {
    Ref<PlayState> next = finishFirstSong();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(PlayState::campaignScore, 350);
    EXPECT_EQ(PlayState::campaignMisses, 2);
    EXPECT_EQ(PlayState::storyPlaylist.size(), 1u);
    EXPECT_EQ(PlayState::SONG.getString("song"), "Second Song");
    // The next song starts at once, without a wipe either way.
    EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
    // The next song made new camera objects from the carried ones.
    EXPECT_EQ(PlayState::prevCamFollowPos, nullptr);
    // The fixture still holds the first state, so its camera objects are alive and a new object
    // cannot share their address by chance.
    EXPECT_NE(next->camFollow, state->camFollow);
    EXPECT_NE(next->camFollowPos, state->camFollowPos);

    // Keys of other owners in the slot stay as they are.
    FlxG::save->data->set("ignoreWarnings", true);
    // These are set before the second song ends, so the save made at the end of the week has to
    // carry them along.
    FlxG::save->data->set("chart_waveformInst", true);
    finishSecondSong(next);
    // 350 from the first song plus 100 from the second; the misses are 2 plus 1.
    EXPECT_EQ(PlayState::campaignScore, 450);
    EXPECT_EQ(PlayState::campaignMisses, 3);
    EXPECT_TRUE(StoryMenuState::isWeekCompleted("fixtureweek"));
    EXPECT_FALSE(StoryMenuState::isWeekCompleted("otherweek"));
    EXPECT_EQ(Highscore::getWeekScore("fixtureweek", 1), 450);
    EXPECT_TRUE(FlxG::save->data->get("weekCompleted").isMap());
    EXPECT_TRUE(musicIs("freakyMenu"));

    // What was flushed is on disk, beside the keys of other owners.
    auto reread = makeRef<FlxSave>();
    // A second save object reads what was stored, so values held only in the memory of FlxG::save
    // would not be found.
    reread->bind("tamble", "wickerbell42");
    EXPECT_TRUE(reread->data->get("weekCompleted").isMap());
    EXPECT_TRUE(reread->data->get("ignoreWarnings").toBool());
    EXPECT_TRUE(reread->data->get("chart_waveformInst").toBool());
}

TEST_F(StoryWeekTest, UnderBotPlayTheWeekIsNotMarkedCompleted) {
    ClientPrefs::gameplaySettings->set("botplay", true);
    Ref<PlayState> next = finishFirstSong();
    ASSERT_NE(next, nullptr);
    finishSecondSong(next);
    // The week does run to its end and back to the story menu; only its completion and score are
    // held back.
    EXPECT_FALSE(StoryMenuState::isWeekCompleted("fixtureweek"));
    EXPECT_EQ(Highscore::getWeekScore("fixtureweek", 1), 0);
}

TEST_F(StoryWeekTest, ANextChartThatCannotBeLoadedGoesBackToTheStoryMenu) {
    // Takes away the chart SetUp wrote, so the failure comes when the first song ends and the next
    // one is to be loaded.
    remove("mods/data/second-song");
    TraceCapture trace;
    startPlaying();
    state->finishSong();
    EXPECT_TRUE(trace.contains("cannot be loaded"));
    // Both skip flags must be off here, or the way back to the menu would lose its transition too.
    EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
    EXPECT_FALSE(FlxTransitionableState::skipNextTransOut);
    EXPECT_TRUE(musicIs("freakyMenu"));
    EXPECT_EQ(PlayState::SONG.getString("song"), "Fixture Song");
    EXPECT_TRUE(reached<StoryMenuState>());
    EXPECT_FALSE(StoryMenuState::isWeekCompleted("fixtureweek"));
}

// ---- the death check and leaving -------------------------------------------------

TEST_F(PlayStateSongEndTest, DeathStopsTheSongAndOpensTheOverlayAtThePlayersPlace) {
    startPlaying();
    state->health = -0.5;
    driver->step();  // the frame's own check
    EXPECT_TRUE(state->isDead);
    EXPECT_TRUE(state->paused);
    EXPECT_TRUE(state->boyfriend->stunned);
    EXPECT_FALSE(state->persistentUpdate);
    EXPECT_FALSE(state->persistentDraw);
    EXPECT_EQ(PlayState::deathCounter, 1);
    EXPECT_FALSE(FlxG::sound->music->playing());
    EXPECT_EQ(heard("onGameOver"), 1);
    driver->step();  // the overlay opens
    // The instance is a weak reference, so lock gives null when no overlay is alive.
    auto overlay = GameOverSubstate::instance.lock();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(state->subState, overlay);
    EXPECT_EQ(heard("onGameOverStart"), 1);
    // A second check while dead opens nothing more.
    EXPECT_FALSE(state->doDeathCheck());
    EXPECT_EQ(PlayState::deathCounter, 1);
}

TEST_F(PlayStateSongEndTest, TheDeadCharacterStandsOnThePlayersScreenPlace) {
    startPlaying();
    // Changed after creation, so the character is not moved by it. The negative y shows that the
    // offset is subtracted: taking away -20 adds 20.
    state->boyfriend->positionArray = {30, -20};
    Ref<FlxPoint> screen = state->boyfriend->getScreenPosition();
    state->health = 0;
    // The check is called directly, so no frame can move the camera or the character between
    // measuring the place and dying.
    ASSERT_TRUE(state->doDeathCheck());
    driver->step();
    auto overlay = GameOverSubstate::instance.lock();
    ASSERT_NE(overlay, nullptr);
    // Less the living one's file offsets, plus the dead one's.
    EXPECT_NEAR(overlay->boyfriend->x, screen->x - 30 + overlay->boyfriend->positionArray[0], 1e-6);
    // For example, a screen y of 400 and a dead character's offset of 350 give 400 + 20 + 350 =
    // 770.
    EXPECT_NEAR(overlay->boyfriend->y, screen->y + 20 + overlay->boyfriend->positionArray[1], 1e-6);
}

TEST_F(PlayStateSongEndTest, AnOverlayOverThePausedSongFreezesItsTimersAndTweens) {
    startPlaying();
    // Ten seconds is far longer than the test, so an inactive timer or tween has been frozen and
    // has not simply finished.
    auto timer = makeRef<FlxTimer>()->start(10, nullptr);
    state->modchartTimers->set("t", Value(timer));
    auto tween = FlxTween::num(0, 1, 10);
    state->modchartTweens->set("w", Value(tween));
    state->songSpeedTween = FlxTween::num(0, 1, 10);
    auto unpausedTimer = makeRef<FlxTimer>()->start(10, nullptr);
    state->finishTimer = unpausedTimer;
    state->openSubState(makeRef<MusicBeatSubstate>());  // not paused: nothing freezes
    EXPECT_TRUE(timer->active);
    state->paused = true;
    state->openSubState(makeRef<MusicBeatSubstate>());
    // No step runs between the two calls, so the flags were changed by openSubState itself.
    EXPECT_FALSE(timer->active);
    EXPECT_FALSE(tween->active);
    EXPECT_FALSE(state->songSpeedTween->active);
    EXPECT_FALSE(unpausedTimer->active);
    EXPECT_FALSE(FlxG::sound->music->playing());
}

TEST_F(PlayStateSongEndTest, TheDebugKeysLeaveForTheEditorsExceptInACutsceneOrAtTheEnd) {
    // The second step lets the game see the release, so that the next press of the same key counts
    // as a new one.
    const auto pressKey = [this](int key) {
        driver->keyDown(key);
        driver->step();
        driver->keyUp(key);
        driver->step();
    };
    // Blocked while a cutscene runs and once the song is ending.
    startPlaying();
    state->inCutscene = true;
    pressKey(FlxKey::SEVEN);
    state->inCutscene = false;
    // Only the flag is set by hand; no ending runs, and clearing it makes the song playable again.
    state->endingSong = true;
    pressKey(FlxKey::EIGHT);
    state->endingSong = false;
    EXPECT_FALSE(state->paused);
    EXPECT_EQ(current<PlayState>(), state);

    // The key that was refused above works once both flags are cleared, so the refusal came from
    // the flags.
    pressKey(FlxKey::EIGHT);
    EXPECT_TRUE(state->paused);
    EXPECT_FALSE(state->persistentUpdate);
    ASSERT_TRUE(reached<CharacterEditorState>());
    EXPECT_EQ(current<CharacterEditorState>()->daAnim, "dad");
    EXPECT_TRUE(current<CharacterEditorState>()->goToPlayState);
    EXPECT_FALSE(PlayState::chartingMode);

    // Back from the editor (once it has faded in): the song again, then the
    // chart editor's key.
    driver->step(60);
    pressKey(FlxKey::ESCAPE);
    ASSERT_TRUE(reached<PlayState>());
    driver->step(5);
    pressKey(FlxKey::SEVEN);
    EXPECT_TRUE(PlayState::chartingMode);
    EXPECT_TRUE(reached<ChartingState>());
}

TEST_F(PlayStateSongEndTest, LeavingStopsTheScriptsOnceAndLeavesNoListenerOrTimer) {
    startPlaying();
    // It would fire after about three steps, well within the ten run below, so a timer that
    // survives the switch fails the test.
    auto timer = makeRef<FlxTimer>()->start(0.05, [](const Ref<FlxTimer>&) { ADD_FAILURE() << "a script timer outlived its song"; });
    state->modchartTimers->set("late", Value(timer));
    // With no hosts the counts below would compare 0 with 0 and the loop would check nothing.
    ASSERT_FALSE(state->hosts.empty());
    FlxG::switchState(makeRef<FreeplayState>());
    driver->step(10);
    // The fixture's reference keeps the destroyed state readable for the checks that follow.
    EXPECT_TRUE(state->destroyed());
    EXPECT_EQ(heard("onDestroy"), static_cast<int>(state->hosts.size()));
    for (const auto& host : state->hosts) EXPECT_EQ(host->stops, 1) << host->scriptName;
    EXPECT_TRUE(state->luaArray.empty());
    // The old song's key handler hears nothing more.
    driver->keyDown(FlxKey::LEFT);
    driver->step();
    driver->keyUp(FlxKey::LEFT);
    // The key went down and up after the switch, so both a changed lane flag and a logged key
    // press would point to a listener left behind.
    EXPECT_FALSE(state->keysPressed.at(0));
    EXPECT_EQ(heard("onKeyPress"), 0);
}

}  // namespace
