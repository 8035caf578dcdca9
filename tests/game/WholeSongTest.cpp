// A whole content-pack song under bot play, in the real game: the start-up
// of the program (headless, fixed 1/60 s frames, the null audio, a save root
// of the test's own), the song chosen the way the song list does, then frames
// until the play screen has gone back to the song list by itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Achievements.h"
#include "ApplicationMain.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "FreeplayState.h"
#include "GameOverSubstate.h"
#include "Highscore.h"
#include "LoadingState.h"
#include "Main.h"
#include "Note.h"
#include "Paths.h"
#include "PauseSubState.h"
#include "PlayState.h"
#include "PlayStateHosts.h"
#include "PlayerSettings.h"
#include "Song.h"
#include "StoryMenuState.h"
#include "TraceCapture.h"
#include "WeekData.h"
#include "app/Engine.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/util/FlxTimer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

void resetGameStatics() {
    PlayState::resetForTests();
    GameOverSubstate::resetForTests();
    PauseSubState::resetForTests();
    ClientPrefs::resetToDefaults();
    Conductor::resetForTests();
    CoolUtil::resetForTests();
    Highscore::resetForTests();
    Achievements::resetForTests();
    StoryMenuState::resetForTests();
    WeekData::resetForTests();
    Paths::resetForTests();
    PlayerSettings::reset();
}

// Trace lines that report a fault.
std::vector<std::string> faultLines(const TraceCapture& trace) {
    std::vector<std::string> out;
    for (const std::string& line : trace.lines()) {
        for (const char* word : {"rror", "annot", "ould not", "ailed", "Rejected", "issing", "not found"}) {
            if (line.find(word) != std::string::npos) {
                out.push_back(line);
                break;
            }
        }
    }
    return out;
}

class WholeSongTest : public ::testing::Test {
protected:
    void SetUp() override {
        saveRoot_ = std::filesystem::temp_directory_path() / ("whole-song-" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveRoot_);
        resetGameStatics();
        ClientPrefs::showFPS = false;
    }
    void TearDown() override {
        if (Engine::hasPlatform()) Engine::stop();
        Main::fpsVar = nullptr;
        resetGameStatics();
        std::filesystem::remove_all(saveRoot_);
    }

    void frame() {
        static_cast<HeadlessPlatform&>(Engine::platform()).advanceClock(FRAME);
        FlxG::game->frame(FRAME);
    }

    // The program's own start-up, up to its first screen.
    void startUp() {
        EngineConfig config = TestDriver::defaultConfig();
        config.saveRoot = saveRoot_.string();
        ApplicationMain::create(config);
        ApplicationMain::start();
        for (int i = 0; i < 10; ++i) frame();
        ASSERT_TRUE(FlxG::state) << "no first screen";
    }

    // What the song list does with the chosen song at the default difficulty,
    // with the bot-play modifier on.
    Ref<PlayState> chooseSong(const std::string& song) {
        ClientPrefs::gameplaySettings->set("botplay", true);
        PlayState::SONG = Song::loadFromJson(Highscore::formatSong(song, 1), song);
        EXPECT_FALSE(PlayState::SONG.isNull()) << song;
        PlayState::isStoryMode = false;
        PlayState::storyDifficulty = 1;
        auto play = makeRef<PlayState>();
        LoadingState::loadAndSwitchState(play);
        return play;
    }

    std::filesystem::path saveRoot_;
};

TEST_F(WholeSongTest, DaybreakUnderBotPlayFromTheCountdownToTheSongList) {
    TraceCapture trace;
    startUp();
    Ref<PlayState> play = chooseSong("daybreak");
    int frames = 0;
    for (; frames < 120 && !(FlxG::state == play && play->generatedMusic); ++frames) frame();
    ASSERT_EQ(FlxG::state, play) << "the play screen did not open";

    // Every note the chart made, kept past its removal.
    const std::vector<Ref<Note>> made = play->unspawnNotes.snapshot();
    ASSERT_GT(made.size(), 100u);
    // A host of our own hears what the scripts hear, from here on.
    std::vector<std::string> log;
    auto probe = makeRef<RecordingHost>("probe", log);
    double endedAt = -1;
    probe->answer = [&](RecordingHost&, const std::string& event, const std::vector<Value>&) {
        if (event == "onEndSong") endedAt = Conductor::songPosition;
        return Value(TambleLua::Function_Continue);
    };
    play->luaArray.push_back(probe);

    // Much longer than the song, so a time limit would show.
    const int limit = 60 * 60 * 4;
    for (; frames < limit && !refCast<FreeplayState>(FlxG::state); ++frames) frame();
    ASSERT_TRUE(refCast<FreeplayState>(FlxG::state)) << "the song never went back to the song list";

    auto count = [&](const std::string& event) {
        return std::count(log.begin(), log.end(), "probe:" + event);
    };
    // The countdown's five ticks came before the song started.
    auto firstOf = [&](const std::string& event) {
        return std::find(log.begin(), log.end(), "probe:" + event) - log.begin();
    };
    EXPECT_EQ(count("onCountdownTick"), 5);
    EXPECT_EQ(count("onSongStart"), 1);
    EXPECT_LT(firstOf("onCountdownTick"), firstOf("onSongStart"));
    // It ended once, at the instrumental's end.
    EXPECT_EQ(count("onEndSong"), 1);
    EXPECT_GE(endedAt, play->songLength - 100);
    EXPECT_GT(play->songLength, 10000);
    EXPECT_EQ(count("onGameOver"), 0);
    EXPECT_EQ(count("noteMiss"), 0);
    EXPECT_EQ(count("noteMissPress"), 0);
    EXPECT_EQ(play->songMisses, 0);
    EXPECT_FALSE(play->isDead);

    int playerHeads = 0, playerTaken = 0, opponentSung = 0;
    for (const Ref<Note>& note : made) {
        SCOPED_TRACE(testing::Message() << "note at " << note->strumTime << " lane " << note->noteData << " type "
                                        << note->noteType << (note->isSustainNote ? " (hold)" : ""));
        if (note->mustPress) {
            if (note->ignoreNote || note->hitCausesMiss) {
                EXPECT_FALSE(note->wasGoodHit);
                continue;
            }
            EXPECT_TRUE(note->wasGoodHit);
            ++playerTaken;
            if (!note->isSustainNote) ++playerHeads;
        } else if (!note->ignoreNote) {
            EXPECT_TRUE(note->hitByOpponent);
            ++opponentSung;
        }
    }
    EXPECT_GT(playerTaken, 0);
    EXPECT_GT(opponentSung, 0);
    // At 60 frames a second every head is hit within a frame of its time.
    EXPECT_EQ(play->sicks, playerHeads);
    EXPECT_EQ(play->sicks + play->goods + play->bads + play->shits, playerHeads);
    EXPECT_EQ(faultLines(trace), std::vector<std::string>{});
}

}  // namespace
