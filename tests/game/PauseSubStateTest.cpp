// The pause overlay over a fixture song, driven with key presses: its menus,
// its slowly rising music, resuming in step, restarting, skipping time,
// changing the difficulty, the charting-mode toggles and leaving.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <cmath>

#include "DiscordClient.h"
#include "FakePresenceService.h"
#include "PresenceFolder.h"
#include "Alphabet.h"
#include "Boyfriend.h"
#include "CustomFadeTransition.h"
#include "FreeplayState.h"
#include "Highscore.h"
#include "Note.h"
#include "OggWriter.h"
#include "PlaySceneFixture.h"
#include "PlayerSettings.h"
#include "StoryMenuState.h"
#include "TraceCapture.h"
#include "core/Json.h"
#include "core/ValueMap.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/input/FlxKey.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/FlxCamera.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/NumTween.h"
#include "flixel/util/FlxTimer.h"

namespace {

constexpr double FRAME = 1.0 / 60;
// The instrumental's length: 8 s.
constexpr double SONG_MS = 8000;

Value row(std::initializer_list<Value> values) { return Value(ValueArray::make(values)); }

// A recording play state that a restart rebuilds as another of its kind.
class RestartablePlayState : public RecordingPlayState {
public:
    explicit RestartablePlayState(std::vector<std::string>& log) : RecordingPlayState(log), log_(log) {}
    Ref<FlxState> newInstance() const override {
        auto next = makeRef<RestartablePlayState>(log_);
        next->onHost = onHost;
        return next;
    }

private:
    std::vector<std::string>& log_;
};

class PauseSubStateTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        state = makeRef<RestartablePlayState>(log);
        std::filesystem::create_directories(folder() / "mods/songs/fixture-song");
        for (const char* track : {"Inst", "Voices"})
            ASSERT_TRUE(writeOggTone((folder() / "mods/songs/fixture-song" / (std::string(track) + ".ogg")).string(), 1,
                                     22050, static_cast<int>(SONG_MS / 1000 * 22050)));
        PlayState::SONG = fixtureChart(100);
        CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
        PlayState::storyDifficulty = 1;
        PlayerSettings::init();  // the overlay and the pause key read the player's controls
        write("mods/scripts/probe.lua", "");
    }
    void TearDown() override {
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
        CoolUtil::resetForTests();
        Highscore::resetForTests();
        PlaySceneFixture::TearDown();
    }

    // Player notes every 500 ms from 500 to 7500.
    static Value fixtureChart(double bpm) {
        Value song = chart("Fixture Song", "");
        song.asRecord()->set("bpm", bpm);
        song.asRecord()->set("needsVoices", true);
        auto rows = ValueArray::make();
        for (int t = 500; t < SONG_MS; t += 500) rows->items.push_back(row({t, 0, 0}));
        auto section = ValueRecord::make({{"mustHitSection", true}, {"gfSection", false}, {"sectionNotes", rows}});
        song.asRecord()->set("notes", ValueArray::make({Value(section)}));
        return song;
    }

    // A new play state for the next start (tests that start several songs).
    void freshState() {
        driver.reset();
        log.clear();
        state = makeRef<RestartablePlayState>(log);
    }
    void tap(int key) {
        driver->keyDown(key);
        driver->step();
        driver->keyUp(key);
        driver->step();
    }
    void hold(int key, int frames) {
        driver->keyDown(key);
        driver->step(frames);
        driver->keyUp(key);
    }
    // Starts the song and plays until the clock reads about ms.
    void playUntil(double ms) {
        start();
        for (int i = 0; i < 1200 && Conductor::songPosition < ms; ++i) driver->step();
        ASSERT_FALSE(state->startingSong);
    }
    Ref<PauseSubState> pause() {
        tap(FlxKey::ESCAPE);
        auto overlay = refCast<PauseSubState>(state->subState);
        EXPECT_NE(overlay, nullptr) << "the pause key opened no overlay";
        return overlay;
    }
    // Moves the selection to the item of that text and waits a frame.
    void select(const Ref<PauseSubState>& overlay, const std::string& text) {
        for (std::size_t i = 0; i < overlay->menuItems.size() && overlay->menuItems[overlay->curSelected] != text; ++i)
            tap(FlxKey::DOWN);
        ASSERT_EQ(overlay->menuItems.at(overlay->curSelected), text);
    }
    static std::vector<std::string> texts(const SharedList<std::string>& list) {
        return {list.begin(), list.end()};
    }
    static std::vector<std::string> shownItems(const PauseSubState& overlay) {
        std::vector<std::string> out;
        for (const auto& item : overlay.grpMenuShit->members)
            if (item) out.push_back(item->text);
        return out;
    }
    int events(const std::string& event) const { return static_cast<int>(logged(event).size()); }
    double musicTime() const { return FlxG::sound->music ? FlxG::sound->music->time() : -1; }
};

// ---- the menus ----

TEST_F(PauseSubStateTest, MainMenuForEachModeWithAndWithoutASecondDifficulty) {
    const std::vector<std::string> normal = {"Resume", "Restart Song", "Change Difficulty", "Exit to menu"};
    const std::vector<std::string> running = {"Resume",      "Restart Song",         "Leave Charting Mode",
                                              "Skip Time",   "End Song",             "Toggle Practice Mode",
                                              "Toggle Botplay", "Change Difficulty", "Exit to menu"};
    const std::vector<std::string> starting = {"Resume",   "Restart Song",         "Leave Charting Mode",
                                               "End Song", "Toggle Practice Mode", "Toggle Botplay",
                                               "Change Difficulty", "Exit to menu"};
    struct Case {
        bool charting, started;
        std::vector<std::string> items;
    };
    const Case cases[] = {{false, true, normal}, {false, false, normal}, {true, true, running}, {true, false, starting}};
    start();
    for (const Case& c : cases) {
        for (int difficulties : {3, 1}) {
            SCOPED_TRACE(std::string(c.charting ? "charting" : "normal") + (c.started ? ", running" : ", starting") +
                         ", difficulties " + std::to_string(difficulties));
            CoolUtil::difficulties.assign({"Easy", "Normal", "Hard"});
            CoolUtil::difficulties.resize(static_cast<std::size_t>(difficulties));
            PlayState::chartingMode = c.charting;
            state->startingSong = !c.started;
            std::vector<std::string> expected = c.items;
            if (difficulties < 2) std::erase(expected, std::string("Change Difficulty"));

            auto overlay = makeRef<PauseSubState>();
            EXPECT_EQ(texts(overlay->menuItemsOG), expected);
            EXPECT_EQ(overlay->menuItems.array(), overlay->menuItemsOG.array()) << "the main menu is the one shown";
            EXPECT_EQ(shownItems(*overlay), expected);
            std::vector<std::string> choices = CoolUtil::difficulties;
            choices.push_back("BACK");
            EXPECT_EQ(texts(overlay->difficultyChoices), choices);
            EXPECT_EQ(overlay->curSelected, 0);
            EXPECT_EQ(overlay->skipTimeText != nullptr, c.charting && c.started);
            EXPECT_EQ(overlay->chartingText->visible, c.charting);
            overlay->destroy();
        }
    }
}

TEST_F(PauseSubStateTest, OpensOnTheTopCameraWithItsLinesFadingIn) {
    PlayState::deathCounter = 3;
    playUntil(1000);
    auto overlay = pause();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->ownCameras(), nullptr);
    EXPECT_EQ(*overlay->ownCameras(), std::vector<Ref<FlxCamera>>{FlxG::cameras->list.back()});
    EXPECT_EQ(FlxG::cameras->list.back(), state->camOther);

    std::vector<Ref<FlxText>> lines;
    for (const auto& member : overlay->members)
        if (auto text = refCast<FlxText>(member); text && text != overlay->practiceText && text != overlay->chartingText)
            lines.push_back(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->text(), "Fixture Song");
    EXPECT_EQ(lines[1]->text(), "NORMAL");
    EXPECT_EQ(lines[2]->text(), "Blueballed: 3");
    for (const auto& line : lines) {
        EXPECT_NEAR(line->x, FlxG::width - (line->width + 20), 1e-9) << line->text();
        EXPECT_LT(line->alpha(), 1);
    }
    EXPECT_FALSE(overlay->practiceText->visible);
    EXPECT_FALSE(overlay->chartingText->visible);

    driver->step(90);  // every tween has ended (the last starts after 0.7 s and runs 0.4 s)
    for (const auto& line : lines) EXPECT_DOUBLE_EQ(line->alpha(), 1) << line->text();
    EXPECT_DOUBLE_EQ(lines[0]->y, 20);
    EXPECT_DOUBLE_EQ(lines[1]->y, 47 + 5);
    EXPECT_DOUBLE_EQ(lines[2]->y, 79 + 5);
    // The selected item bright, the others dimmed; the selection wraps both ways.
    EXPECT_DOUBLE_EQ(overlay->grpMenuShit->members[0]->alpha(), 1);
    EXPECT_DOUBLE_EQ(overlay->grpMenuShit->members[1]->alpha(), 0.6);
    tap(FlxKey::UP);
    EXPECT_EQ(overlay->curSelected, 3);
    EXPECT_DOUBLE_EQ(overlay->grpMenuShit->members[3]->alpha(), 1);
    EXPECT_DOUBLE_EQ(overlay->grpMenuShit->members[3]->targetY, 0);
    EXPECT_DOUBLE_EQ(overlay->grpMenuShit->members[0]->targetY, -3);
    tap(FlxKey::DOWN);
    EXPECT_EQ(overlay->curSelected, 0);
}

TEST_F(PauseSubStateTest, PauseMusicRisesSlowlyFromARandomPlaceAndLeavesWithTheOverlay) {
    struct Case {
        std::optional<std::string> songName;
        std::string setting;
        std::string track;  // empty: silent
    };
    const Case cases[] = {{std::nullopt, "Tea Time", "tea-time"},
                          {std::nullopt, "Breakfast", "breakfast"},
                          {std::nullopt, "None", ""},
                          {std::string("breakfast"), "Tea Time", "breakfast"},
                          {std::string("no-such-track"), "Tea Time", ""}};
    playUntil(500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.songName.value_or("null") + " / " + c.setting);
        PauseSubState::songName = c.songName;
        ClientPrefs::pauseMusic = c.setting;
        auto overlay = makeRef<PauseSubState>();
        const Ref<FlxSound> music = overlay->pauseMusic;
        ASSERT_NE(music, nullptr);
        EXPECT_DOUBLE_EQ(music->volume(), 0);
        EXPECT_TRUE(music->looped());
        EXPECT_TRUE(music->autoDestroy);
        EXPECT_TRUE(FlxG::sound->list->contains(music));
        if (c.track.empty()) {
            EXPECT_DOUBLE_EQ(music->length(), 0) << "silent";
        } else {
            EXPECT_EQ(music->sound(), Paths::music(c.track));
            EXPECT_GT(music->length(), 0);
            EXPECT_LE(music->time(), music->length() / 2 + 1);
        }
        overlay->destroy();
        EXPECT_TRUE(music->destroyed());
    }

    // Opened by the key: 0.01 a second, never past 0.5 by more than a frame's rise.
    PauseSubState::songName = std::nullopt;
    ClientPrefs::pauseMusic = "Tea Time";
    auto overlay = pause();
    ASSERT_NE(overlay, nullptr);
    driver->step(600);
    EXPECT_NEAR(overlay->pauseMusic->volume(), 0.1, 0.002);
    overlay->pauseMusic->setVolume(0.4995);
    driver->step(120);
    EXPECT_GE(overlay->pauseMusic->volume(), 0.5);
    EXPECT_LT(overlay->pauseMusic->volume(), 0.5 + 0.01 * FRAME + 1e-12);
}

// ---- pausing and resuming ----

TEST_F(PauseSubStateTest, PausingFreezesTheSongAndResumeGoesOnInStep) {
    playUntil(1500);
    // A running speed tween, a character's colour tween and the scripts' tweens and timers.
    Ref<FlxTween> speedTween = FlxTween::num(0, 1, 10);
    Ref<FlxTween> scriptTween = FlxTween::num(0, 1, 10);
    Ref<FlxTimer> scriptTimer = makeRef<FlxTimer>()->start(10);
    Ref<FlxTween> colourTween = FlxTween::num(0, 1, 10);
    state->songSpeedTween = speedTween;
    state->modchartTweens->set("tw", Value(scriptTween));
    state->modchartTimers->set("tm", Value(scriptTimer));
    state->boyfriend->colorTween = colourTween;
    const int updates = events("onUpdate");
    auto overlay = pause();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(events("onPause"), 1);
    EXPECT_TRUE(state->paused);
    EXPECT_FALSE(state->persistentUpdate);
    EXPECT_TRUE(state->persistentDraw);
    EXPECT_FALSE(FlxG::sound->music->playing());
    EXPECT_FALSE(state->vocals->playing());

    const double position = Conductor::songPosition;
    const double heldAt = musicTime();
    const int notesLeft = static_cast<int>(state->unspawnNotes.size()) + state->notes->length();
    const double tweenAt = speedTween->percent(), timerAt = scriptTimer->elapsedTime();
    driver->step(120);
    EXPECT_EQ(events("onUpdate"), updates + 1) << "the play state's frame stops once the overlay is open";
    EXPECT_DOUBLE_EQ(Conductor::songPosition, position);
    EXPECT_DOUBLE_EQ(musicTime(), heldAt);
    EXPECT_EQ(static_cast<int>(state->unspawnNotes.size()) + state->notes->length(), notesLeft);
    for (const auto& tween : {speedTween, scriptTween, colourTween}) EXPECT_FALSE(tween->active);
    EXPECT_FALSE(scriptTimer->active);
    EXPECT_DOUBLE_EQ(speedTween->percent(), tweenAt);
    EXPECT_DOUBLE_EQ(scriptTimer->elapsedTime(), timerAt);

    ASSERT_EQ(overlay->menuItems.at(overlay->curSelected), "Resume");
    tap(FlxKey::ENTER);
    EXPECT_EQ(state->subState, nullptr);
    EXPECT_TRUE(overlay->destroyed());
    EXPECT_FALSE(state->paused);
    EXPECT_EQ(events("onResume"), 1);
    for (const auto& tween : {speedTween, scriptTween, colourTween}) EXPECT_TRUE(tween->active);
    EXPECT_TRUE(scriptTimer->active);
    EXPECT_TRUE(FlxG::sound->music->playing());
    EXPECT_TRUE(state->vocals->playing());
    // Resynced to the instrumental, then on with it.
    EXPECT_NEAR(Conductor::songPosition, musicTime(), 1000 * FRAME + 1);
    EXPECT_NEAR(state->vocals->time(), musicTime(), 1000 * FRAME + 1);
    EXPECT_NEAR(Conductor::songPosition, heldAt, 3 * 1000 * FRAME);
    driver->step(30);
    EXPECT_NEAR(Conductor::songPosition, heldAt + 500, 4 * 1000 * FRAME);
    EXPECT_GT(events("onUpdate"), updates + 30);
}

TEST_F(PauseSubStateTest, PausingDuringTheCountdownResumesWithoutResync) {
    start();
    driver->step(30);
    ASSERT_TRUE(state->startingSong);
    auto overlay = pause();
    ASSERT_NE(overlay, nullptr);
    const double position = Conductor::songPosition;
    ASSERT_LT(position, 0);
    EXPECT_EQ(overlay->menuItems.size(), 4u);
    EXPECT_FALSE(state->startTimer->active) << "the countdown holds";
    driver->step(60);
    tap(FlxKey::ENTER);
    EXPECT_FALSE(state->paused);
    EXPECT_EQ(events("onResume"), 1);
    // No resync: the clock goes on from where it stood, the instrumental has not started.
    EXPECT_NEAR(Conductor::songPosition, position + 1000 * FRAME, 1e-6);
    EXPECT_TRUE(state->startingSong);
    EXPECT_FALSE(state->startTimer->finished());
    EXPECT_TRUE(state->startTimer->active);
}

// The last activity the presence stand-in received holds text (waits for it).
bool lastActivityHas(const FakePresenceService& service, const std::string& text, bool withEnd) {
    for (int tries = 0; tries < 250; ++tries) {
        std::string last;
        for (const ReceivedFrame& frame : service.frames())
            if (frame.opcode == 1) last = frame.payload;
        if (last.find(text) != std::string::npos && (last.find("\"end\":") != std::string::npos) == withEnd)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST_F(PauseSubStateTest, ThePresenceFollowsThePauseTheResumeAndTheWindowsFocus) {
    PresenceFolder presence;
    FakePresenceService service(presence.path());
    service.start();
    DiscordClient::initialize();
    const std::string paused = R"("details":"Paused - Freeplay")", playing = R"("details":"Freeplay")";

    // Resumed during the countdown: the song's line again, with no end time yet.
    start();
    driver->step(30);
    ASSERT_TRUE(state->startingSong);
    ASSERT_NE(pause(), nullptr);
    EXPECT_TRUE(lastActivityHas(service, paused, false));
    tap(FlxKey::ENTER);
    EXPECT_TRUE(lastActivityHas(service, playing, false));

    // Resumed in the song: with the time left.
    for (int i = 0; i < 1200 && Conductor::songPosition < 2000; ++i) driver->step();
    ASSERT_NE(pause(), nullptr);
    EXPECT_TRUE(lastActivityHas(service, paused, false));
    tap(FlxKey::ENTER);
    ASSERT_FALSE(state->paused);
    EXPECT_TRUE(lastActivityHas(service, playing, true));

    // The window's focus: lost shows the paused line, gained the song's again.
    driver->focus(false);
    driver->step();
    EXPECT_TRUE(lastActivityHas(service, paused, false));
    driver->focus(true);
    driver->step();
    EXPECT_TRUE(lastActivityHas(service, playing, true));
    DiscordClient::shutdown();
    DiscordClient::isInitialized = false;
}

TEST_F(PauseSubStateTest, WithoutTheEngineMusicThePauseAndTheResumeStillWork) {
    playUntil(1500);
    FlxG::sound->music = nullptr;
    auto overlay = pause();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(state->paused);
    const double position = Conductor::songPosition;
    driver->step(30);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, position);
    tap(FlxKey::ENTER);
    EXPECT_EQ(state->subState, nullptr);
    EXPECT_FALSE(state->paused);
    EXPECT_EQ(events("onResume"), 1);
    driver->step(30);
    EXPECT_GT(Conductor::songPosition, position) << "the clock goes on without a track to follow";
}

TEST_F(PauseSubStateTest, ThePauseKeyDoesNothingBeforeTheCountdownOrWhenAScriptStopsIt) {
    struct Case {
        const char* name;
        bool holdCountdown, stopPause, canPause;
    };
    const Case cases[] = {{"countdown held back", true, false, true},
                          {"onPause answers Function_Stop", false, true, true},
                          {"canPause off", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshState();
        state->onHost = [c](RecordingHost& host) {
            host.answer = [c](RecordingHost&, const std::string& event, const std::vector<Value>&) {
                const bool stop = (event == "onStartCountdown" && c.holdCountdown) || (event == "onPause" && c.stopPause);
                return Value(stop ? TambleLua::Function_Stop : TambleLua::Function_Continue);
            };
        };
        start();
        state->canPause = c.canPause;
        driver->step(10);
        tap(FlxKey::ESCAPE);
        EXPECT_EQ(refCast<PauseSubState>(state->subState), nullptr);
        EXPECT_FALSE(state->paused);
        EXPECT_EQ(events("onPause"), c.stopPause ? 1 : 0);
    }
}

TEST_F(PauseSubStateTest, TheEnterThatStartsTheCountdownDoesNotAlsoPause) {
    // ENTER accepts and pauses. Like a dialogue closed by the player, the
    // script holds the countdown back and starts it when ACCEPT is pressed,
    // within that very frame.
    bool released = false;
    state->onHost = [&](RecordingHost& host) {
        host.answer = [&](RecordingHost&, const std::string& event, const std::vector<Value>&) {
            if (event == "onStartCountdown" && !released) return Value(TambleLua::Function_Stop);
            if (event == "onUpdate" && !released && state->controls()->ACCEPT()) {
                released = true;
                state->startCountdown();
            }
            return Value(TambleLua::Function_Continue);
        };
    };
    start();
    driver->step(10);
    ASSERT_FALSE(state->startedCountdown);
    tap(FlxKey::ENTER);
    ASSERT_TRUE(state->startedCountdown);
    EXPECT_EQ(refCast<PauseSubState>(state->subState), nullptr);
    EXPECT_FALSE(state->paused);
    EXPECT_EQ(events("onPause"), 0);
    // The next ENTER, with the countdown running, pauses.
    tap(FlxKey::ENTER);
    EXPECT_NE(refCast<PauseSubState>(state->subState), nullptr);
    EXPECT_TRUE(state->paused);
}

// ---- restarting and leaving ----

TEST_F(PauseSubStateTest, RestartSongRebuildsThePlayStateThroughTheWipe) {
    playUntil(1000);
    auto overlay = pause();
    ASSERT_NE(overlay, nullptr);
    select(overlay, "Restart Song");
    tap(FlxKey::ENTER);
    EXPECT_TRUE(state->paused);
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume(), 0);
    EXPECT_DOUBLE_EQ(state->vocals->volume(), 0);
    EXPECT_NE(refCast<CustomFadeTransition>(state->subState), nullptr) << "the wipe covers the song";
    EXPECT_TRUE(overlay->destroyed());
    EXPECT_TRUE(overlay->pauseMusic->destroyed());
    EXPECT_EQ(FlxG::state, state);
    driver->step(60);
    auto rebuilt = refCast<PlayState>(FlxG::state);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, state);
    EXPECT_TRUE(rebuilt->startingSong) << "the song counts in again";
}

TEST_F(PauseSubStateTest, ExitToMenuReachesTheSongListOrTheStoryMenuWithTheMenuMusic) {
    for (bool story : {false, true}) {
        SCOPED_TRACE(story ? "story mode" : "song list");
        freshState();
        PlayState::SONG = fixtureChart(100);
        PlayState::isStoryMode = story;
        PlayState::deathCounter = 2;
        PlayState::seenCutscene = true;
        PlayState::changedDifficulty = true;
        playUntil(500);
        auto overlay = pause();
        ASSERT_NE(overlay, nullptr);
        select(overlay, "Exit to menu");
        tap(FlxKey::ENTER);
        EXPECT_EQ(PlayState::deathCounter, 0);
        EXPECT_FALSE(PlayState::seenCutscene);
        EXPECT_FALSE(PlayState::changedDifficulty);
        EXPECT_FALSE(PlayState::chartingMode);
        ASSERT_NE(FlxG::sound->music, nullptr);
        EXPECT_EQ(FlxG::sound->music->sound(), Paths::music("freakyMenu"));
        EXPECT_TRUE(FlxG::sound->music->looped());
        driver->step(60);
        if (story) EXPECT_NE(refCast<StoryMenuState>(FlxG::state), nullptr);
        else EXPECT_NE(refCast<FreeplayState>(FlxG::state), nullptr);
    }
}

// ---- charting mode ----

class PauseChartingTest : public PauseSubStateTest {
protected:
    void SetUp() override {
        PauseSubStateTest::SetUp();
        PlayState::chartingMode = true;
    }
    Ref<PauseSubState> pauseAtSkipTime(double ms) {
        playUntil(ms);
        auto overlay = pause();
        if (overlay) select(overlay, "Skip Time");
        return overlay;
    }
};

TEST_F(PauseChartingTest, SkipTimeKeysStepHoldAndWrap) {
    const double run = 45000 * FRAME;  // the time a held key adds in a frame past 0.5 s
    // Into 0 .. length, as the overlay wraps.
    auto wrapped = [](double ms, double length) { return ms - length * std::floor(ms / length); };
    struct Case {
        const char* name;
        double songMs;
        int key;
        int heldFrames;
        double moved;  // from the song position, before wrapping
    };
    const Case cases[] = {
        {"left at 0.5 s wraps to the length - 0.5 s in the same frame", 500, FlxKey::LEFT, 1, -1000},
        {"right held for 0.5 s moves by the press only", 2000, FlxKey::RIGHT, 30, 1000},
        {"right held longer runs at 45 s a second", 2000, FlxKey::RIGHT, 45, 1000 + 15 * run},
        {"left held longer runs backwards, wrapping each time it passes 0", 2000, FlxKey::LEFT, 45, -1000 - 15 * run},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshState();
        auto overlay = pauseAtSkipTime(c.songMs);
        ASSERT_NE(overlay, nullptr);
        ASSERT_NEAR(FlxG::sound->music->length(), SONG_MS, 0.5);
        const double position = Conductor::songPosition;
        EXPECT_DOUBLE_EQ(overlay->curTime, position) << "selecting the item starts at the song position";
        hold(c.key, c.heldFrames);
        const double length = FlxG::sound->music->length();
        EXPECT_NEAR(overlay->curTime, wrapped(position + c.moved, length), 1e-6);
        EXPECT_GE(overlay->curTime, 0);
        EXPECT_LT(overlay->curTime, length);
        const int shown = static_cast<int>(overlay->curTime / 1000);
        EXPECT_EQ(overlay->skipTimeText->text(), "0:0" + std::to_string(shown) + " / 0:08");
    }
}

TEST_F(PauseChartingTest, ChoosingTheSongPositionOnlyClosesTheOverlay) {
    auto overlay = pauseAtSkipTime(2000);
    ASSERT_NE(overlay, nullptr);
    const double position = Conductor::songPosition;
    const int notesLeft = static_cast<int>(state->unspawnNotes.size()) + state->notes->length();
    tap(FlxKey::ENTER);
    EXPECT_EQ(FlxG::state, state);
    EXPECT_EQ(state->subState, nullptr);
    EXPECT_FALSE(state->paused);
    EXPECT_EQ(static_cast<int>(state->unspawnNotes.size()) + state->notes->length(), notesLeft);
    EXPECT_NEAR(Conductor::songPosition, position, 3 * 1000 * FRAME);
}

TEST_F(PauseChartingTest, SkippingForwardsDropsTheSkippedNotesAndSeeks) {
    auto overlay = pauseAtSkipTime(1000);
    ASSERT_NE(overlay, nullptr);
    tap(FlxKey::RIGHT);
    tap(FlxKey::RIGHT);
    tap(FlxKey::RIGHT);
    const double chosen = overlay->curTime;
    ASSERT_NEAR(chosen, Conductor::songPosition + 3000, 1e-6);
    tap(FlxKey::ENTER);
    EXPECT_EQ(FlxG::state, state);
    EXPECT_EQ(state->subState, nullptr);
    EXPECT_NEAR(Conductor::songPosition, chosen, 2 * 1000 * FRAME + 1);
    EXPECT_NEAR(musicTime(), chosen, 2 * 1000 * FRAME + 1);
    for (const auto& note : state->unspawnNotes) EXPECT_GE(note->strumTime - 500, chosen);
    for (const auto& note : state->notes->members)
        if (note) EXPECT_GE(note->strumTime - 500, chosen) << "a skipped note is left";
}

TEST_F(PauseChartingTest, SkippingBackwardsRebuildsAtOnceAtTheChosenTime) {
    auto overlay = pauseAtSkipTime(3000);
    ASSERT_NE(overlay, nullptr);
    tap(FlxKey::LEFT);
    const double chosen = overlay->curTime;
    ASSERT_NEAR(chosen, Conductor::songPosition - 1000, 1e-6);
    driver->keyDown(FlxKey::ENTER);
    driver->step();
    EXPECT_DOUBLE_EQ(PlayState::startOnTime, chosen);
    EXPECT_EQ(refCast<CustomFadeTransition>(state->subState), nullptr) << "no wipe";
    driver->keyUp(FlxKey::ENTER);
    driver->step();
    auto rebuilt = refCast<PlayState>(FlxG::state);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, state);
    EXPECT_EQ(refCast<CustomFadeTransition>(rebuilt->subState), nullptr) << "no fade-in either";
    EXPECT_FALSE(FlxTransitionableState::skipNextTransOut) << "used by that creation";
    EXPECT_TRUE(PlayState::chartingMode);
    // The rebuilt song counts in from half a second before the chosen time.
    EXPECT_NEAR(Conductor::songPosition, chosen - 500, 2 * 1000 * FRAME);
    for (const auto& note : rebuilt->unspawnNotes) EXPECT_GE(note->strumTime - 500, chosen);
}

TEST_F(PauseChartingTest, TogglesAndEndSong) {
    playUntil(1000);
    auto overlay = pause();
    ASSERT_NE(overlay, nullptr);
    ASSERT_FALSE(state->practiceMode);
    EXPECT_TRUE(overlay->chartingText->visible);

    select(overlay, "Toggle Practice Mode");
    tap(FlxKey::ENTER);
    EXPECT_TRUE(state->practiceMode);
    EXPECT_TRUE(overlay->practiceText->visible);
    EXPECT_TRUE(PlayState::changedDifficulty);
    tap(FlxKey::ENTER);
    EXPECT_FALSE(state->practiceMode);
    EXPECT_FALSE(overlay->practiceText->visible);

    state->botplaySine = 42;
    state->botplayTxt->setAlpha(0.3);
    select(overlay, "Toggle Botplay");
    tap(FlxKey::ENTER);
    EXPECT_TRUE(state->cpuControlled);
    EXPECT_TRUE(state->botplayTxt->visible);
    EXPECT_DOUBLE_EQ(state->botplaySine, 0);
    EXPECT_DOUBLE_EQ(state->botplayTxt->alpha(), 1);
    EXPECT_EQ(state->subState, overlay) << "the toggles keep the overlay open";

    select(overlay, "End Song");
    ASSERT_TRUE(state->updateTime);
    tap(FlxKey::ENTER);
    EXPECT_TRUE(overlay->destroyed()) << "the overlay closed";
    EXPECT_EQ(refCast<PauseSubState>(state->subState), nullptr);
    EXPECT_FALSE(state->updateTime) << "the song was finished";
}

TEST_F(PauseChartingTest, LeaveChartingModeRestartsThroughTheWipe) {
    playUntil(1000);
    auto overlay = pause();
    ASSERT_NE(overlay, nullptr);
    select(overlay, "Leave Charting Mode");
    tap(FlxKey::ENTER);
    EXPECT_FALSE(PlayState::chartingMode);
    EXPECT_NE(refCast<CustomFadeTransition>(state->subState), nullptr);
}

// One sequence: the time label follows the selection; a difficulty without
// a chart keeps everything; BACK returns to the first item; a difficulty with
// a chart is loaded through the wipe, clears charting mode and saves nothing.
TEST_F(PauseChartingTest, ChangingTheDifficulty) {
    Value hard = fixtureChart(150);
    write("mods/data/fixture-song/fixture-song-hard.json",
          "{\"song\": " + Json::stringify(hard) + "}");
    playUntil(1000);
    auto overlay = pause();
    ASSERT_NE(overlay, nullptr);

    select(overlay, "Skip Time");
    ASSERT_NE(overlay->skipTimeText, nullptr);
    EXPECT_TRUE(overlay->skipTimeText->visible);
    // Beside its item, 60 pixels right of the item's last letter.
    const Ref<Alphabet> tracker = overlay->skipTimeTracker;
    ASSERT_NE(tracker, nullptr);
    ASSERT_GT(tracker->getWidth(), 200);
    EXPECT_DOUBLE_EQ(overlay->skipTimeText->x, tracker->x + tracker->getWidth() + 60);
    EXPECT_DOUBLE_EQ(overlay->skipTimeText->y, tracker->y);
    tap(FlxKey::DOWN);
    EXPECT_FALSE(overlay->skipTimeText->visible);
    tap(FlxKey::UP);
    EXPECT_TRUE(overlay->skipTimeText->visible);
    tap(FlxKey::UP);
    EXPECT_FALSE(overlay->skipTimeText->visible);

    select(overlay, "Change Difficulty");
    tap(FlxKey::ENTER);
    EXPECT_EQ(overlay->menuItems.array(), overlay->difficultyChoices.array());
    EXPECT_EQ(shownItems(*overlay), (std::vector<std::string>{"Easy", "Normal", "Hard", "BACK"}));
    EXPECT_EQ(overlay->curSelected, 0);
    EXPECT_EQ(overlay->skipTimeText, nullptr) << "the label left with its item";

    const Value before = PlayState::SONG;
    {
        TraceCapture trace;
        tap(FlxKey::ENTER);  // "Easy": no such chart
        EXPECT_TRUE(trace.contains("Easy"));
    }
    EXPECT_EQ(state->subState, overlay);
    EXPECT_EQ(PlayState::SONG.asRecord(), before.asRecord());
    EXPECT_EQ(PlayState::storyDifficulty, 1);
    EXPECT_FALSE(PlayState::changedDifficulty);
    EXPECT_TRUE(PlayState::chartingMode);

    select(overlay, "BACK");
    tap(FlxKey::ENTER);
    EXPECT_EQ(overlay->menuItems.array(), overlay->menuItemsOG.array());
    EXPECT_EQ(overlay->curSelected, 0);
    EXPECT_EQ(shownItems(*overlay), texts(overlay->menuItemsOG));
    EXPECT_EQ(state->subState, overlay) << "BACK matches no action";

    select(overlay, "Change Difficulty");
    tap(FlxKey::ENTER);
    select(overlay, "Hard");
    tap(FlxKey::ENTER);
    EXPECT_DOUBLE_EQ(PlayState::SONG.asRecord()->get("bpm").toFloat(), 150);
    EXPECT_EQ(PlayState::storyDifficulty, 2);
    EXPECT_TRUE(PlayState::changedDifficulty);
    EXPECT_FALSE(PlayState::chartingMode);
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume(), 0);
    EXPECT_NE(refCast<CustomFadeTransition>(state->subState), nullptr) << "rebuilt through the wipe";
    EXPECT_EQ(Highscore::songScores->size(), 0u) << "nothing saved";
    driver->step(60);
    auto rebuilt = refCast<PlayState>(FlxG::state);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, state);
}

}  // namespace
