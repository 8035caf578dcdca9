// A script's save slots and text files on a running song: slots bound by
// name under a folder of the save storage, shared by the song's scripts,
// written only when flushed and read back by the scripts of a later song;
// the folder and name checks (nothing is written outside the storage); and
// text files from the mod folders, then the assets, with names that climb
// out of the trees reading nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "PlayState.h"
#include "ScriptedSongFixture.h"
#include "core/Std.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/util/FlxSave.h"

namespace {

namespace fs = std::filesystem;

// Put into two files outside the game folder; the text file test then makes sure that it does not
// turn up in the trace.
const char* const kSecret = "the secret words";

const char* const kDebug = "function onCreate() luaDebugMode = true end\n";

// Plays a song with two scripts, probe and other, whose saves go to a folder of the test's own.
// Starting the song is kept apart from SetUp so that a test can end one song and start a later one
// on the same storage.
class LuaSaveCallbacksTest : public ScriptedSongFixture {
protected:
    void SetUp() override {
        ScriptedSongFixture::SetUp();
        // Made absolute once, so that later uses of the path do not depend on the working
        // directory.
        saves = fs::absolute("saves");
        // The process id in the name keeps test processes that run side by side from sharing, or
        // deleting, each other's folder.
        outside = fs::absolute("../lua-saves-outside-" + std::to_string(::getpid()));
        fs::create_directories(outside);
        std::ofstream(outside / "secret.txt") << kSecret;
        std::ofstream(outside / "secret.json") << kSecret;
        script("probe", kDebug);
        script("other", "");
        // Comes last because the scripts must be in place before the song is played.
        start();
    }
    // Lets go of the second script before the base class takes the song down. The outside folder
    // is removed here because it lies beside the game folder, not in it.
    void TearDown() override {
        other = nullptr;
        ScriptedSongFixture::TearDown();
        fs::remove_all(outside);
    }
    // The assertion at the end checks that the second script was found and has a live state, as
    // callOn needs it.
    void start() {
        EngineConfig config = TestDriver::defaultConfig();
        config.saveRoot = saves.string();
        playWithProbe("monster", config);
        other = host("other");
        ASSERT_TRUE(other && other->lua);
    }
    // Every file below the folder, relative to it.
    static std::set<std::string> filesBelow(const fs::path& folder) {
        std::set<std::string> out;
        std::error_code error;
        // With the error code forms a folder that does not exist gives an empty set instead of an
        // exception. The tests rely on this where they expect that nothing was written, since the
        // storage folder may not be there yet.
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file()) out.insert(fs::relative(it->path(), folder).generic_string());
        return out;
    }

    fs::path saves, outside;
    Ref<TambleLua> other;
};

// Follows one slot through a first binding, a second one that changes nothing, and use from two
// scripts.
TEST_F(LuaSaveCallbacksTest, ASlotIsBoundOnceAndSharedByTheSongsScripts) {
    call("initSaveData", {Value("progress")});
    ASSERT_TRUE(state->modchartSaves->has(Value("progress")));
    // Kept to compare with later: a second binding must leave this very object in place, not an
    // equal new one.
    auto slot = state->modchartSaves->get(Value("progress")).asObject<FlxSave>();
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->path(), "vexelenginemods");
    // A second binding only reports, also with another folder.
    call("initSaveData", {Value("progress"), Value("elsewhere")});
    EXPECT_EQ(traced("Save file already initialized: progress"), 1);
    EXPECT_EQ(state->modchartSaves->get(Value("progress")).asObject<FlxSave>(), slot);
    EXPECT_EQ(slot->path(), "vexelenginemods");
    // Another script reaches the same slot by its name.
    callOn(other, "setDataFromSave", {Value("progress"), Value("level"), Value(3)});
    // The other script's value is seen without a flush, because both scripts work on the same slot
    // in memory.
    EXPECT_EQ(call("getDataFromSave", {Value("progress"), Value("level")}), Value(3));
    EXPECT_TRUE(call("getDataFromSave", {Value("progress"), Value("absent")}).isNull());
}

TEST_F(LuaSaveCallbacksTest, NamesNeverInitialisedReportAndReadNil) {
    struct Case {
        const char* callback;
        std::vector<Value> args;
    };
    const Case cases[] = {
        {"getDataFromSave", {Value("nope"), Value("field")}},
        {"setDataFromSave", {Value("nope"), Value("field"), Value(1)}},
        {"flushSaveData", {Value("nope")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        // The three callbacks leave the same line, so the count is taken anew for each case: it
        // goes from 0 to 1, from 1 to 2 and from 2 to 3.
        const int before = traced("Save file not initialized: nope");
        EXPECT_TRUE(call(c.callback, c.args).isNull());
        EXPECT_EQ(traced("Save file not initialized: nope"), before + 1);
    }
    // Using an unknown name must not create the slot as a side effect, and the flush must not
    // create a file.
    EXPECT_FALSE(state->modchartSaves->has(Value("nope")));
    EXPECT_TRUE(filesBelow(saves).empty());
}

// Stores a value of each kind, flushes, starts another song and expects the same texts back. What
// is compared is the text form, so a list or a record read from the file is judged by its content.
TEST_F(LuaSaveCallbacksTest, ValuesReadBackAsGivenBeforeAndAfterAFlushInALaterSong) {
    call("initSaveData", {Value("slot"), Value("my mod/sub")});
    const Value table = Value(ValueArray::make({Value(1), Value("two"), Value(true)}));
    const Value record = Value(ValueRecord::make({{"a", Value(1.5)}}));
    struct Case {
        const char* field;
        Value value;
    };
    const Case cases[] = {
        {"int", Value(42)},         {"float", Value(2.5)},      {"text", Value("hello")},
        {"flag", Value(false)},     {"list", table},            {"record", record},
        {"empty", Value("")},       {"negative", Value(-1e300)},
    };
    for (const Case& c : cases) call("setDataFromSave", {Value("slot"), Value(c.field), c.value});
    EXPECT_TRUE(filesBelow(saves).empty());  // nothing written before the flush
    auto shapeOf = [&](const char* field) { return Std::string(call("getDataFromSave", {Value("slot"), Value(field)})); };
    // The texts read before the flush, in the order of the cases; the later song's values are
    // compared with them by index.
    std::vector<std::string> before;
    for (const Case& c : cases) {
        before.push_back(shapeOf(c.field));
        EXPECT_EQ(before.back(), Std::string(c.value)) << c.field;
    }
    call("flushSaveData", {Value("slot")});
    // The folder keeps its space and its subfolder, and the slot name becomes the file name with
    // .json added.
    EXPECT_EQ(filesBelow(saves), (std::set<std::string>{"my mod/sub/slot.json"}));

    // A new song: the same name and folder read the values back.
    driver.reset();
    // These still refer to the song that has just ended, so they are cleared before start() plays
    // the next one.
    state = nullptr;
    probe = nullptr;
    other = nullptr;
    PlayState::resetForTests();
    start();
    // Slots belong to the song's state: a new song has none, although the file is on disk, and
    // reading by the name gives nil until initSaveData binds it again.
    EXPECT_FALSE(state->modchartSaves->has(Value("slot")));
    EXPECT_TRUE(call("getDataFromSave", {Value("slot"), Value("int")}).isNull());
    call("initSaveData", {Value("slot"), Value("my mod/sub")});
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(shapeOf(cases[i].field), before[i]) << cases[i].field;
    // Another folder is another slot.
    call("initSaveData", {Value("slot2"), Value("other")});
    // The name differs as well because "slot" is already bound in this song, and a second binding
    // would only report.
    EXPECT_TRUE(call("getDataFromSave", {Value("slot2"), Value("int")}).isNull());
}

// The two parts are treated differently. A folder may hold ".." as long as the result stays below
// the storage, and is refused otherwise; a name has its separators and special characters
// replaced, and is refused when it is "." or "..".
TEST_F(LuaSaveCallbacksTest, FoldersThatLeaveTheStorageAreRefusedAndNamesStayOneFile) {
    struct Case {
        Value name, folder;
        const char* file;  // the slot file below the storage; null: refused
    };
    const std::string escape = "lua-save-escape-" + std::to_string(::getpid());
    // "deep/er/../folder" comes down to deep/folder, and the six special characters after "odd"
    // become six dashes. An empty folder text is refused, while a null folder selects the default
    // one. All cases run in one song, where a bound name stays bound, so the name "a" stands only
    // in refused cases.
    const Case cases[] = {
        {Value("a"), Value("../" + escape), nullptr},
        {Value("a"), Value("/abs"), nullptr},
        {Value("a"), Value("a:b"), nullptr},
        {Value("a"), Value("C:/x"), nullptr},
        {Value("a"), Value("\\\\server\\share"), nullptr},
        {Value("a"), Value("mods/../../" + escape), nullptr},
        {Value("a"), Value(""), nullptr},
        {Value(".."), Value("f"), nullptr},
        {Value("."), Value("f"), nullptr},
        {Value("../../../escape"), Value("f"), "f/..-..-..-escape.json"},
        {Value("sub/name"), Value("f"), "f/sub-name.json"},
        {Value("c:d"), Value("f"), "f/c-d.json"},
        {Value("plain"), Value("deep/er/../folder"), "deep/folder/plain.json"},
        {Value("dflt"), Value(), "vexelenginemods/dflt.json"},
        {Value("odd<>|?*\""), Value("f"), "f/odd------.json"},
        {Value("inside"), Value("x/../y"), "y/inside.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Std::string(c.name) + " in " + Std::string(c.folder));
        // Empties the storage, so that the listing below shows this case's file alone.
        fs::remove_all(saves);
        const std::string name = c.name.toString();
        call("initSaveData", {c.name, c.folder});
        // Setting and flushing are also tried after a refused binding, where they must neither
        // create the slot nor write a file.
        call("setDataFromSave", {c.name, Value("k"), Value(1)});
        call("flushSaveData", {c.name});
        if (!c.file) {
            const std::string folder = c.folder.isNull() ? "vexelenginemods" : c.folder.toString();
            // The line holds the folder and the name as the script gave them: the name ".." in the
            // folder "f" is reported as f/.. and not in a shortened form.
            EXPECT_EQ(traced("Invalid save path: " + folder + "/" + name), 1);
            EXPECT_FALSE(state->modchartSaves->has(c.name));
            EXPECT_TRUE(call("getDataFromSave", {c.name, Value("k")}).isNull());
            EXPECT_TRUE(filesBelow(saves).empty());
        } else {
            // Comparing the whole set shows both that the file is where it should be and that no
            // second one was written.
            EXPECT_EQ(filesBelow(saves), (std::set<std::string>{c.file}));
            EXPECT_EQ(call("getDataFromSave", {c.name, Value("k")}), Value(1));
        }
    }
    // Nothing appeared beside the game folder or in it.
    EXPECT_EQ(filesBelow(outside), (std::set<std::string>{"secret.json", "secret.txt"}));
    // From the storage folder, "../" and "mods/../../" both lead to the game folder, which this
    // line checks; the next two look one and two levels higher.
    EXPECT_FALSE(fs::exists(escape));
    EXPECT_FALSE(fs::exists("../" + escape));
    EXPECT_FALSE(fs::exists("../../" + escape));
    // Where the name "../../../escape" would land if its separators were kept: from saves/f, three
    // steps up lead to the folder above the game folder.
    EXPECT_FALSE(fs::exists(saves.parent_path().parent_path() / "escape.json"));
}

TEST_F(LuaSaveCallbacksTest, TextFilesComeFromTheModFoldersFirstAndNeverFromOutside) {
    // The mod's copy of a file the content pack has, and a file only the mod has.
    std::filesystem::create_directories("mods/data/daybreak");
    // The same path below mods and below assets, so the text that comes back tells which tree was
    // read.
    std::ofstream("mods/data/daybreak/dialogue.json") << "from the mod";
    std::ofstream("mods/data/only-mod.txt") << "mod only";
    std::ifstream packFile("assets/data/daybreak/dialogue.json");
    const std::string pack((std::istreambuf_iterator<char>(packFile)), std::istreambuf_iterator<char>());
    // A missing pack file would read as an empty text, and the case that skips the mods would then
    // have nothing real to compare with.
    ASSERT_FALSE(pack.empty());
    struct Case {
        Value path;
        Value skipMods;
        Value expected;
    };
    // With the folder's bare name the climbing paths can point at a file that really exists: mods/
    // followed by "../../" and this name reaches secret.txt. A nil result then means that the path
    // was refused, not that the file was missing.
    const std::string outsideName = outside.filename().string();
    const Case cases[] = {
        {Value("data/daybreak/dialogue.json"), Value(), Value("from the mod")},
        {Value("data/daybreak/dialogue.json"), Value(false), Value("from the mod")},
        {Value("data/daybreak/dialogue.json"), Value(true), Value(pack)},
        {Value("data/only-mod.txt"), Value(), Value("mod only")},
        {Value("data/only-mod.txt"), Value(true), Value()},
        {Value("data/nothing-here.txt"), Value(), Value()},
        {Value(), Value(), Value()},
        // Names that climb out of the trees, absolute ones, drive letters.
        {Value("../" + outsideName + "/secret.txt"), Value(), Value()},
        {Value("../../" + outsideName + "/secret.txt"), Value(), Value()},
        {Value("mods/../../" + outsideName + "/secret.txt"), Value(), Value()},
        {Value((outside / "secret.txt").string()), Value(), Value()},
        {Value((outside / "secret.txt").string()), Value(true), Value()},
        {Value("C:/x"), Value(), Value()},
        {Value("../outside/secret.txt"), Value(true), Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Std::string(c.path) + " " + Std::string(c.skipMods));
        EXPECT_EQ(call("getTextFromFile", {c.path, c.skipMods}), c.expected);
    }
    // A refused path may be reported, but the file's content must not appear in the trace either.
    EXPECT_FALSE(trace.contains(kSecret));
}

}  // namespace
