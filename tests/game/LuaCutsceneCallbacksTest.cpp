// Cutscenes started by scripts on a running song: the content pack's songs
// whose scripts hold the countdown back for their dialogue and their clip
// play them and start when they end; the dialogue file's path from the
// song's name; a missing, unreadable or refused dialogue file lets the
// countdown start at once, one without lines keeps it held back, and so
// does a missing or refused clip; while the song is ending a missing file
// ends it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <string>

#include "DialogueBoxVexel.h"
#include "FlxVideo.h"
#include "PlayState.h"
#include "ScriptedSongFixture.h"
#include "core/ValueRecord.h"

namespace {

namespace fs = std::filesystem;

// Holds the first countdown back and counts the countdown's starts; debug
// lines on.
const char* const kHolder = R"(
local held = false
starts = 0
ends = 0
function onCreate() luaDebugMode = true end
function onEndSong() ends = ends + 1 return Function_Stop end
function onStartCountdown()
  starts = starts + 1
  if not held then held = true return Function_Stop end
  return Function_Continue
end
)";

const char* const kTwoLines = R"({"dialogue": [
    {"portrait": "dad", "expression": "talk", "text": "Sing with me", "speed": 0.05},
    {"portrait": "bf", "expression": "talk", "text": "Beep", "speed": 0.05}]})";

class LuaCutsceneCallbacksTest : public ScriptedSongFixture {
protected:
    void holdAndPlay(const std::string& song = "monster") {
        script("probe", kHolder);
        playWithProbe(song);
        ASSERT_FALSE(state->startedCountdown);
    }
    int starts() const { return global(probe, "starts").toInt(); }
    void write(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }
    // Frames at the real pace until done() holds (a clip plays in real time).
    bool runUntil(const std::function<bool()>& done, double seconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return true;
    }
    // Accepts line after line until the box has closed.
    bool readThrough() {
        return stepUntil([&] {
            if (!state->vexelDialogue) return true;
            accept();
            frames(10);
            return false;
        }, 200);
    }
};

TEST_F(LuaCutsceneCallbacksTest, TheSongsOwnScriptPlaysItsDialogueAndTheSongStartsWhenItEnds) {
    // The content pack's "daybreak" script holds the countdown back once and
    // opens data/daybreak/dialogue.json.
    play("daybreak", true);  // the pack's script shows it in story mode, before the first countdown
    ASSERT_TRUE(state->vexelDialogue);
    EXPECT_FALSE(state->startedCountdown);
    EXPECT_TRUE(state->inCutscene);
    frames(30);
    EXPECT_FALSE(state->startedCountdown);
    ASSERT_TRUE(readThrough());
    EXPECT_TRUE(state->startedCountdown);
    ASSERT_TRUE(stepUntil([&] { return !state->startingSong; }, 600));  // the countdown ran out: the song plays
    EXPECT_FALSE(state->vexelDialogue);
}

TEST_F(LuaCutsceneCallbacksTest, TheSongsOwnScriptPlaysItsClipAndTheSongStartsWhenItEnds) {
    if (!fs::exists("assets/videos/moor-intro.mp4")) GTEST_SKIP() << "the content pack has no clip";
    // The content pack's "pulse" script holds the countdown back once and
    // plays videos/moor-intro.mp4.
    play("pulse", true);  // in story mode, before the first countdown
    EXPECT_TRUE(state->inCutscene);
    EXPECT_FALSE(state->startedCountdown);
    ASSERT_TRUE(FlxVideo::vlcBitmap);
    ASSERT_TRUE(runUntil([&] { return state->startedCountdown; }));
    EXPECT_FALSE(FlxVideo::vlcBitmap);
    ASSERT_TRUE(stepUntil([&] { return !state->startingSong; }, 600));  // the song plays
}

TEST_F(LuaCutsceneCallbacksTest, AClipFoundNowhereOnlyReports) {
    // A clip waits beside the game folder, where a climbing name (three
    // levels up from the videos folder) points.
    const fs::path outside = fs::absolute("../lua-cutscene-clip-" + std::to_string(::getpid()));
    fs::create_directories(outside);
    std::ofstream(outside / "clip.mp4") << "a clip";
    holdAndPlay();
    const std::string names[] = {"no-such-clip", "../../../" + outside.filename().string() + "/clip",
                                 "mods/../../" + outside.filename().string() + "/clip", outside.string() + "/clip",
                                 "C:/x"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const int before = starts();
        call("startVideo", {Value(name)});
        EXPECT_EQ(traced("Video file not found: " + name), 1);
        EXPECT_FALSE(FlxVideo::vlcBitmap);
        EXPECT_FALSE(state->inCutscene);
        EXPECT_EQ(starts(), before);  // the held-back countdown stays held back
    }
    EXPECT_FALSE(state->startedCountdown);
    fs::remove_all(outside);
}

TEST_F(LuaCutsceneCallbacksTest, FilesAreLookedUpInTheSongsDataFolder) {
    holdAndPlay();
    PlayState::SONG.asRecord()->set("song", Value("My Song"));
    write("mods/data/my-song/intro.json", kTwoLines);
    call("startDialogue", {Value("intro"), Value("breakfast")});
    EXPECT_EQ(traced("Trying to load dialogue: mods/data/my-song/intro.json"), 1);
    EXPECT_EQ(traced("Successfully loaded dialogue"), 1);
    ASSERT_TRUE(state->vexelDialogue);
    EXPECT_EQ(state->vexelDialogue->dialogueList.get("dialogue").size(), 2u);
    EXPECT_FALSE(state->startedCountdown);  // until the dialogue ends
    ASSERT_TRUE(readThrough());
    EXPECT_TRUE(state->startedCountdown);
}

TEST_F(LuaCutsceneCallbacksTest, WithoutAReadableFileTheCountdownStartsAtOnce) {
    struct Case {
        const char* file;
        const char* content;  // written to mods/data/monster/<file>.json (null: none)
        const char* tried;    // the path of the first trace line
        const char* verdict;
        bool countdown;
    };
    const Case cases[] = {
        {"empty", R"({"dialogue": []})", "mods/data/monster/empty.json", "Your dialogue file is badly formatted!", false},
        {"nolines", R"({"other": 1})", "mods/data/monster/nolines.json", "Your dialogue file is badly formatted!",
         false},
        {"missing", nullptr, "assets/data/monster/missing.json", "Dialogue file not found", true},
        {"broken", "{not json", "mods/data/monster/broken.json", "Dialogue file not found", true},
        {"list", "[1, 2]", "mods/data/monster/list.json", "Dialogue file not found", true},
    };
    holdAndPlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.content) write(std::string("mods/data/monster/") + c.file + ".json", c.content);
        const int verdicts = traced(c.verdict), before = starts();
        call("startDialogue", {Value(c.file)});
        EXPECT_EQ(traced(std::string("Trying to load dialogue: ") + c.tried), 1);
        EXPECT_EQ(traced(c.verdict), verdicts + 1);
        EXPECT_EQ(traced("Successfully loaded dialogue"), 0);
        EXPECT_FALSE(state->vexelDialogue);
        EXPECT_EQ(starts(), before + (c.countdown ? 1 : 0));
        EXPECT_EQ(state->startedCountdown, starts() > 1);
    }
}

TEST_F(LuaCutsceneCallbacksTest, WhileTheSongIsEndingAMissingFileEndsIt) {
    holdAndPlay();
    state->endingSong = true;  // as when a script cancelled "onEndSong" to show its closing dialogue
    call("startDialogue", {Value("missing")});
    EXPECT_EQ(traced("Dialogue file not found"), 1);
    // The song's end ran (the probe stops it there), after the pop-up of the
    // achievement the song's low rating earns.
    ASSERT_TRUE(stepUntil([&] { return global(probe, "ends").toInt() == 1; }, 900));
    EXPECT_EQ(starts(), 1);  // and no countdown
    // A file that is there opens its dialogue, whose end will end the song.
    write("mods/data/monster/outro.json", kTwoLines);
    call("startDialogue", {Value("outro")});
    ASSERT_TRUE(state->vexelDialogue);
    ASSERT_TRUE(readThrough());
    EXPECT_EQ(global(probe, "ends").toInt(), 2);
    EXPECT_EQ(starts(), 1);
}

TEST_F(LuaCutsceneCallbacksTest, NamesThatClimbOutOfTheTreesReadNothing) {
    // A dialogue file waits beside the game folder, where a climbing name
    // (four levels up from the song's data folder) points.
    const fs::path outside = fs::absolute("../lua-cutscene-outside-" + std::to_string(::getpid()));
    fs::create_directories(outside);
    std::ofstream(outside / "secret.json") << kTwoLines;
    holdAndPlay();
    const std::string beside = "../../../../" + outside.filename().string() + "/secret";
    const std::string names[] = {beside, "mods/../../" + outside.filename().string() + "/secret",
                                 outside.string() + "/secret", "C:/x"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const int before = starts();
        call("startDialogue", {Value(name)});
        EXPECT_FALSE(state->vexelDialogue);
        EXPECT_EQ(starts(), before + 1);  // the missing-file branch
    }
    EXPECT_EQ(traced("Dialogue file not found"), 4);
    EXPECT_FALSE(trace.contains("Sing with me"));
    fs::remove_all(outside);
}

}  // namespace
