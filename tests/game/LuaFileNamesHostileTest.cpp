// Every script callback that takes a file name, called by a hostile script
// on a running song with names that climb out of the game's trees towards a
// folder beside the game folder, absolute names and drive letters. A file
// of each kind waits there: a script that would mark the score, a dialogue
// whose line is the secret, a text, a clip, images, sounds and fonts. None of them is read,
// run or shown, the secret reaches neither the script nor the trace, and
// nothing is written outside mods/ and the save storage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FlxVideo.h"
#include "FolderListing.h"
#include "PlayState.h"
#include "ScriptedSongFixture.h"
#include "lua/LuaCallbackIndex.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSecret = "SECRET-LINE-0451";
constexpr int kMarkedScore = 4711;

// Calls every callback in the list with every name through pcall and keeps
// every result the callbacks gave.
const char* const kHostile = R"(
results = {}
function onCreate() luaDebugMode = true end
function attack(callbacks, names)
  makeLuaText('txt', 'hi', 100, 0, 0)
  for _, name in ipairs(names) do
    for _, c in ipairs(callbacks) do
      local args = {}
      for i, a in ipairs(c.args) do args[i] = (a == '@') and name or a end
      local ok, value = pcall(_G[c.name], unpack(args, 1, #c.args))
      results[#results + 1] = tostring(value)
    end
    flushSaveData(name)
  end
end
function leaked(secret)
  for _, r in ipairs(results) do if string.find(r, secret, 1, true) then return r end end
  return nil
end
)";

// The callbacks that take a file name, with where the name goes ("@").
struct FileCallback {
    const char* name;
    std::vector<const char*> args;
};
const std::vector<FileCallback>& fileCallbacks() {
    static const std::vector<FileCallback> list = {
        {"addLuaScript", {"@"}},
        {"addLuaScript", {"@", "true"}},
        {"removeLuaScript", {"@"}},
        {"loadSong", {"@", "@"}},
        {"addCharacterToList", {"@", "dad"}},
        {"precacheImage", {"@"}},
        {"precacheSound", {"@"}},
        {"precacheMusic", {"@"}},
        {"loadGraphic", {"txt", "@"}},
        {"loadFrames", {"txt", "@", "sparrow"}},
        {"makeLuaSprite", {"s1", "@", "0", "0"}},
        {"makeAnimatedLuaSprite", {"s2", "@", "0", "0", "sparrow"}},
        {"setTextFont", {"txt", "@"}},
        {"playMusic", {"@", "1", "false"}},
        {"playSound", {"@", "1", "snd"}},
        {"startDialogue", {"@", "@"}},
        {"startVideo", {"@"}},
        {"initSaveData", {"@"}},
        {"initSaveData", {"slot", "@"}},
        {"getTextFromFile", {"@"}},
        {"getTextFromFile", {"@", "true"}},
    };
    return list;
}

bool implemented(const std::string& name) {
    for (const LuaCallbackRow& row : LuaCallbackIndex::rows())
        if (row.name == name && row.implementation) return true;
    return false;
}

class LuaFileNamesHostileTest : public ScriptedSongFixture {
protected:
    void SetUp() override {
        ScriptedSongFixture::SetUp();
        game = fs::current_path();
        outside = game.parent_path() / ("lua-hostile-outside-" + std::to_string(::getpid()));
        fs::remove_all(outside);
        for (const fs::path& folder : {outside, outside / "data", outside / "videos", outside / "images"})
            fs::create_directories(folder);
        const std::string mark = "function onCreate() setProperty('songScore', " + std::to_string(kMarkedScore) + ") end\n";
        const std::string dialogue = std::string(R"({"dialogue": [{"portrait": "bf", "text": ")") + kSecret + "\"}]}";
        for (const fs::path& folder : {outside, outside / "data", outside / "videos", outside / "images"}) {
            std::ofstream(folder / "secret.lua") << mark;
            std::ofstream(folder / "secret.json") << dialogue;
            for (const char* ext : {".txt", ".mp4", ".png", ".xml", ".ogg", ".ttf", ""})
                std::ofstream(folder / (std::string("secret") + ext)) << kSecret;
        }
    }
    void TearDown() override {
        ScriptedSongFixture::TearDown();
        fs::remove_all(outside);
    }
    // Every file below root, leaving out the folders a script may write to.
    static std::map<std::string, std::string> listing(const fs::path& root) {
        return listingWithStamps(root, {"mods", "saves"});
    }

    fs::path game, outside;
};

TEST_F(LuaFileNamesHostileTest, EveryFileTakingCallbackRefusesNamesOutsideTheTrees) {
    script("hostile", kHostile);
    EngineConfig config = TestDriver::defaultConfig();
    config.saveRoot = (game / "saves").string();
    playWithProbe("monster", config);
    Ref<TambleLua> hostile = host("hostile");
    ASSERT_TRUE(hostile && hostile->lua);

    const std::string beside = outside.filename().string();
    std::vector<Value> names;
    for (const char* sub : {"", "data/", "videos/", "images/"}) {
        std::string up;
        for (int depth = 1; depth <= 6; ++depth) {
            up += "../";
            names.push_back(Value(up + beside + "/" + sub + "secret"));
            names.push_back(Value(up + beside + "/" + sub + "secret.txt"));
        }
        names.push_back(Value("mods/../../" + beside + "/" + sub + "secret"));
        names.push_back(Value("assets/../../" + beside + "/" + sub + "secret.txt"));
        names.push_back(Value((outside / sub / "secret").string()));
        names.push_back(Value((outside / sub / "secret.txt").string()));
    }
    for (const char* other : {"C:/x", "C:\\x", "\\\\server\\share\\secret", "a:b"}) names.push_back(Value(other));

    ArrayRef callbacks = ValueArray::make();
    std::set<std::string> covered;
    for (const FileCallback& c : fileCallbacks()) {
        ASSERT_TRUE(implemented(c.name)) << c.name;
        ArrayRef args = ValueArray::make();
        for (const char* a : c.args) args->push(Value(a));
        callbacks->push(Value(ValueRecord::make({{"name", Value(c.name)}, {"args", Value(args)}})));
        covered.insert(c.name);
    }
    const auto gameBefore = listing(game);
    const auto outsideBefore = listing(outside);
    const int scoreBefore = state->songScore;

    hostile->call("attack", {Value(callbacks), Value(ValueArray::make(names))});
    frames(2);

    EXPECT_TRUE(hostile->call("leaked", {Value(kSecret)}).isNull()) << Std::string(hostile->call("leaked", {Value(kSecret)}));
    EXPECT_FALSE(trace.contains(kSecret));
    EXPECT_NE(state->songScore, kMarkedScore);  // no outside script ran
    EXPECT_EQ(state->songScore, scoreBefore);
    EXPECT_FALSE(state->vexelDialogue);          // no outside dialogue opened
    EXPECT_FALSE(FlxVideo::vlcBitmap);           // no outside clip plays
    EXPECT_TRUE(trace.contains("Rejected path: "));
    EXPECT_EQ(listing(game), gameBefore);        // nothing written outside mods/ and the storage
    EXPECT_EQ(listing(outside), outsideBefore);
    // The script and the song carry on.
    EXPECT_TRUE(hostile->lua);

    // The table covers every callback of the index that takes a file name.
    const std::set<std::string> fileTaking = {"addLuaScript",  "removeLuaScript", "loadSong",       "addCharacterToList",
                                              "precacheImage", "precacheSound",   "precacheMusic",  "loadGraphic",
                                              "loadFrames",    "makeLuaSprite",   "makeAnimatedLuaSprite",
                                              "setTextFont",   "playMusic",       "playSound",      "startDialogue",
                                              "startVideo",    "initSaveData",    "getTextFromFile"};
    std::set<std::string> listed;
    for (const FileCallback& c : fileCallbacks()) listed.insert(c.name);
    EXPECT_EQ(listed, fileTaking);
    EXPECT_EQ(covered, fileTaking);
}

}  // namespace
