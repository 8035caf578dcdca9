// Save slots: type-tagged round trips, sanitised names, damaged files,
// atomic writes under a killed writer, and the volume tray's save.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TraceCapture.h"
#include "core/Json.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/input/FlxKey.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "test/TestDriver.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder, passed to a TestDriver as the save root, and binds
// FlxSave objects to slots inside it. Results are checked through a second FlxSave bound to the
// same slot or by reading the files, because only those show that data went through the disk and
// did not just stay in memory. The tests with competing and killed writers fork children that
// inherit a bound save, and the parent parses the slot file after it has reaped them.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Saves : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs, and the tests of one run, out of
        // each other's folders.
        root = fs::temp_directory_path() /
               ("save-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by a run that never reached TearDown may have
        // the same name. It is cleared before anything binds here; remove_all does nothing when
        // the path is missing.
        fs::remove_all(root);
        EngineConfig config = TestDriver::defaultConfig();
        config.saveRoot = root.string();
        driver = std::make_unique<TestDriver>([] { return makeRef<FlxState>(); }, config);
        driver->step();
    }
    void TearDown() override {
        // The driver goes first, so whatever it does while shutting down happens before its folder
        // is removed.
        driver.reset();
        fs::remove_all(root);
    }

    fs::path root;
    std::unique_ptr<TestDriver> driver;
};

TEST_F(Saves, ValuesRoundTripWithTheirTypes) {
    FlxSave save;
    EXPECT_EQ(save.data, nullptr) << "no data before binding";
    ASSERT_TRUE(save.bind("tamble", "wickerbell42"));
    // The map mixes a string key and an int key. JSON object keys are strings only, so the type of
    // the key has to survive the file as well as the type of the value.
    auto map = ValueMap::make();
    map->set(Value("week1"), Value(3));
    map->set(Value(7), Value("seven"));
    save.data->set("flag", Value(true));
    save.data->set("count", Value(42));
    // A whole-number Float would come back as an Int if it were written as a bare 1, which the
    // isFloat check below would catch.
    save.data->set("ratio", Value(1.0));
    save.data->set("name", Value("Ünïcode \"quoted\"\n"));
    save.data->set("nothing", Value());
    save.data->set("list", Value(ValueArray::make({Value(1), Value(ValueArray::make({Value(2.5)}))})));
    save.data->set("scores", Value(map));
    save.data->set("nested", Value(ValueRecord::make({{"inner", Value(-3)}})));
    ASSERT_TRUE(save.flush());
    // The second argument of bind becomes a folder under the root and the first becomes the file
    // name, with .json added.
    EXPECT_TRUE(fs::is_regular_file(root / "wickerbell42" / "tamble.json"));

    FlxSave again;
    ASSERT_TRUE(again.bind("tamble", "wickerbell42"));
    const Value data(again.data);
    EXPECT_TRUE(data.get("flag").isBool());
    EXPECT_EQ(data.get("count").asInt(), 42);
    EXPECT_TRUE(data.get("count").isInt());
    EXPECT_TRUE(data.get("ratio").isFloat()) << "1.0 stays a Float";
    EXPECT_EQ(data.get("name").asString(), "Ünïcode \"quoted\"\n");
    EXPECT_TRUE(again.data->has("nothing"));
    EXPECT_TRUE(data.get("nothing").isNull());
    EXPECT_FALSE(again.data->has("absent")) << "absent differs from null";
    EXPECT_DOUBLE_EQ(data.get("list").at(1).at(0).asFloat(), 2.5);
    ASSERT_TRUE(data.get("scores").isMap());
    MapRef scores = data.get("scores").asMap();
    EXPECT_EQ(scores->get(Value("week1")).asInt(), 3);
    EXPECT_EQ(scores->get(Value(7)).asString(), "seven");
    EXPECT_EQ(data.get("nested").get("inner").asInt(), -3);
}

// Two values of unsupported kinds go into one flush. The flush still succeeds, the plain value is
// stored, and the other two keys are dropped altogether rather than written as null, since has()
// would find a null entry.
TEST_F(Saves, ObjectsAndFunctionsAreLeftOutWithOneTrace) {
    TraceCapture trace;
    FlxSave save;
    ASSERT_TRUE(save.bind("slot"));
    save.data->set("fn", Value::function([](std::span<const Value>) { return Value(); }));
    save.data->set("object", Value(makeRef<FlxState>()));
    save.data->set("kept", Value(1));
    ASSERT_TRUE(save.flush());
    FlxSave again;
    again.bind("slot");
    EXPECT_FALSE(again.data->has("fn"));
    EXPECT_FALSE(again.data->has("object"));
    EXPECT_TRUE(again.data->has("kept"));
    int lines = 0;
    for (const auto& line : trace.lines())
        if (line.find("cannot be saved") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

// A row pairs the name and path given to bind with the file they must lead to. In a name, "../x"
// keeps its dots and turns the slash into an underscore; in a path, "../../etc" loses its parent
// steps and leaves etc.
struct UnsafeCase {
    const char* name;
    const char* path;
    const char* file;  // expected, relative to the root
};

class UnsafeNames : public Saves, public ::testing::WithParamInterface<UnsafeCase> {};

TEST_P(UnsafeNames, StayInsideTheRoot) {
    FlxSave save;
    ASSERT_TRUE(save.bind(GetParam().name, GetParam().path));
    ASSERT_TRUE(save.flush());
    EXPECT_EQ(fs::path(save.filePath()), root / GetParam().file);
    EXPECT_TRUE(fs::is_regular_file(root / GetParam().file));
    // weakly_canonical resolves links and dots even when the tail of a path does not exist. Both
    // sides go through it because the temporary folder may itself be reached by a link. rfind with
    // position 0 can match only at the start, so a result of 0 means the root is a prefix.
    auto rootText = fs::weakly_canonical(root).string();
    EXPECT_EQ(fs::weakly_canonical(save.filePath()).string().rfind(rootText, 0), 0u);
}

// Colons become underscores in names and paths alike, while spaces stay. A leading slash, an empty
// segment and a single dot drop out of a path, so "/abs//./p" comes down to abs/p.
INSTANTIATE_TEST_SUITE_P(Table, UnsafeNames,
                         ::testing::Values(UnsafeCase{"../x", "", ".._x.json"},
                                           UnsafeCase{"a:b", "", "a_b.json"},
                                           UnsafeCase{"slot", "../../etc", "etc/slot.json"},
                                           UnsafeCase{"slot", "/abs//./p", "abs/p/slot.json"},
                                           UnsafeCase{"s", "vexel engine:mods/x", "vexel engine_mods/x/s.json"}));

// An empty name leaves the save unbound, and flushing an unbound save returns false rather than
// choosing some file.
TEST_F(Saves, EmptyNameCannotBind) {
    FlxSave save;
    EXPECT_FALSE(save.bind(""));
    EXPECT_FALSE(save.isBound());
    EXPECT_FALSE(save.flush());
}

// Lists one folder without descending into subfolders. directory_iterator gives entries in no
// fixed order, so the sort is what lets callers compare by index. The folder must exist, because
// the iterator throws on a missing one.
std::vector<std::string> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Saves, DamagedFilesLoadEmptyAndAreKeptAsideWithoutReplacingEachOther) {
    fs::create_directories(root / "p");
    TraceCapture trace;
    // The three texts fail in different ways: JSON cut off in the middle, valid JSON with an array
    // at the top, and text that is not JSON. Each bind must succeed with empty data and move the
    // file away at once.
    for (const char* damaged : {"{\"volume\": 0.5,", "[1, 2]", "second damage"}) {
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before bind reads it.
        std::ofstream(root / "p" / "slot.json") << damaged;
        FlxSave save;
        ASSERT_TRUE(save.bind("slot", "p"));
        ASSERT_TRUE(save.data);
        EXPECT_EQ(save.data->size(), 0u);
        EXPECT_FALSE(fs::exists(root / "p" / "slot.json"));
    }
    auto kept = filesStartingWith(root / "p", "slot.json.corrupt-");
    ASSERT_EQ(kept.size(), 3u);
    // Copies of one second are numbered in order, so the names sort by age.
    EXPECT_EQ(readFile(root / "p" / kept[0]), "{\"volume\": 0.5,");
    EXPECT_EQ(readFile(root / "p" / kept[1]), "[1, 2]");
    EXPECT_EQ(readFile(root / "p" / kept[2]), "second damage");
    for (const auto& name : kept) EXPECT_TRUE(trace.contains("kept as " + (root / "p" / name).string()));

    // Only the newest few copies stay.
    for (int i = 0; i < 6; ++i) {
        std::ofstream(root / "p" / "slot.json") << "damage " << i;
        FlxSave save;
        save.bind("slot", "p");
    }
    kept = filesStartingWith(root / "p", "slot.json.corrupt-");
    // Three copies from the first loop and six from the second make nine. Keeping five drops the
    // first three and "damage 0", so "damage 1" is the oldest left.
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(readFile(root / "p" / kept.back()), "damage 5");
    EXPECT_EQ(readFile(root / "p" / kept.front()), "damage 1");
}

TEST_F(Saves, ADamagedFileThatCannotBeKeptAsideIsTracedSo) {
    // A slot name so long that no longer name fits beside it in the folder.
    std::string name(240, 'n');
    fs::create_directories(root);
    std::ofstream(root / (name + ".json")) << "{broken";
    TraceCapture trace;
    FlxSave save;
    ASSERT_TRUE(save.bind(name));
    EXPECT_EQ(save.data->size(), 0u);
    EXPECT_TRUE(trace.contains("could not be kept aside"));
    EXPECT_FALSE(trace.contains("; kept as "));
    // With no copy kept aside, this file is the only one holding the damaged text, so loading must
    // leave it untouched.
    EXPECT_EQ(readFile(root / (name + ".json")), "{broken");
}

// Binding still succeeds with empty data, the trace names the path, and the folder stays where it
// was.
TEST_F(Saves, AFolderInPlaceOfTheSlotIsTracedAtLoad) {
    fs::create_directories(root / "slot.json");
    TraceCapture trace;
    FlxSave save;
    ASSERT_TRUE(save.bind("slot"));
    EXPECT_EQ(save.data->size(), 0u);
    EXPECT_TRUE(trace.contains("Save slot " + (root / "slot.json").string() + " is not a file"));
    EXPECT_TRUE(fs::is_directory(root / "slot.json"));
}

TEST_F(Saves, TwoWritersOfOneSlotLeaveOneWholeContent) {
    FlxSave save;
    ASSERT_TRUE(save.bind("slot"));
    auto writer = [&](char fill) {
        pid_t child = ::fork();
        // A child that returned from here would run the rest of the test and then TearDown,
        // deleting the folder under its parent. _exit ends it on the spot without running exit
        // handlers.
        if (child == 0) {
            // Five saves in a row per child make it likely that the two writers overlap.
            for (int i = 0; i < 5; ++i) {
                save.data->set("blob", Value(std::string(300000, fill)));
                save.flush();
            }
            ::_exit(0);
        }
        return child;
    };
    for (int round = 0; round < 20; ++round) {
        pid_t a = writer('a'), b = writer('b');
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        ::waitpid(a, nullptr, 0);
        ::waitpid(b, nullptr, 0);
        Json::Result read = Json::parse(readFile(save.filePath()));
        ASSERT_TRUE(read.ok()) << "round " << round;
        std::string blob = read.value.get("blob").asString();
        // A whole save is 300000 copies of one letter. A mixture of letters or a shorter text
        // would mean that the two writes had run into each other.
        ASSERT_TRUE(blob == std::string(300000, 'a') || blob == std::string(300000, 'b')) << "round " << round;
    }
    EXPECT_TRUE(filesStartingWith(root, "slot.json.tmp").empty());
}

TEST_F(Saves, EraseAndClose) {
    FlxSave save;
    save.bind("slot");
    save.data->set("a", Value(1));
    save.flush();
    // Erasing removes the file and empties the data but leaves the save usable: filePath still
    // answers and new values can be set straight away.
    EXPECT_TRUE(save.erase());
    EXPECT_FALSE(fs::exists(save.filePath()));
    EXPECT_EQ(save.data->size(), 0u);
    save.data->set("b", Value(2));
    // Nothing flushes between the set and this call, so finding "b" afterwards shows that close
    // itself writes.
    save.close();
    EXPECT_FALSE(save.isBound());
    EXPECT_EQ(save.data, nullptr);
    FlxSave again;
    again.bind("slot");
    EXPECT_EQ(Value(again.data).get("b").asInt(), 2);
}

TEST_F(Saves, AKilledWriterLeavesTheOldOrTheNewContent) {
    FlxSave save;
    ASSERT_TRUE(save.bind("slot"));
    // Consecutive generations use different letters and so differ in every byte. The letters wrap
    // after 26, which makes generation 26 equal to generation 0, but two neighbours never match.
    auto content = [](int generation) { return std::string(1000000, static_cast<char>('a' + generation % 26)); };
    auto writeInChild = [&](const std::string& blob) {
        pid_t child = ::fork();
        if (child == 0) {
            save.data->set("blob", Value(blob));
            save.flush();
            ::_exit(0);
        }
        return child;
    };
    // One undisturbed save tells how long a save takes, so the kills below
    // land anywhere inside one.
    auto started = std::chrono::steady_clock::now();
    // This save has to finish, because it also provides the old content that the first killed
    // writer may leave in place.
    pid_t first = writeInChild(content(0));
    ASSERT_GT(first, 0);
    ::waitpid(first, nullptr, 0);
    auto saveMicros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    // The fixed seed repeats the generator's sequence, but where a kill lands still depends on the
    // measured time and on scheduling.
    std::mt19937 random(12345);
    std::string last = content(0);
    for (int generation = 1; generation <= 30; ++generation) {
        std::string next = content(generation);
        pid_t child = writeInChild(next);
        ASSERT_GT(child, 0);
        ::usleep(static_cast<useconds_t>(
            std::uniform_int_distribution<long>(0, static_cast<long>(saveMicros.count()))(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        Json::Result read = Json::parse(readFile(save.filePath()));
        ASSERT_TRUE(read.ok()) << "generation " << generation << ": the slot is never half written";
        std::string blob = read.value.get("blob").asString();
        ASSERT_TRUE(blob == last || blob == next) << "generation " << generation;
        // Whatever survived is the old content for the next round. If generation 5 was killed
        // before it took effect, generation 6 may leave 4 or 6, but not 5.
        last = blob;
        // The next write removes what a killed one left.
        ASSERT_LE(filesStartingWith(root, "slot.json.tmp").size(), 1u) << "generation " << generation;
    }
    // The children set their blobs in their own copies of the save, so the parent's data never
    // held one. This undisturbed flush also clears away any temporary file the last killed child
    // left.
    ASSERT_TRUE(save.flush());
    EXPECT_TRUE(filesStartingWith(root, "slot.json.tmp").empty());
}

TEST_F(Saves, TrayWritesVolumeAndMuteOnceWhenItHides) {
    ASSERT_TRUE(FlxG::save);
    ASSERT_TRUE(FlxG::save->bind("tamble", "wickerbell42"));
    // From 0.5, the two presses of PLUS below add 0.1 each, giving the 0.7 read back at the end.
    FlxG::sound->setVolume(0.5);
    driver->keyDown(FlxKey::PLUS);
    driver->step();
    driver->keyUp(FlxKey::PLUS);
    // The release and this second press arrive in the same step and must still count as a new
    // press. The key then stays down, and holding it must not raise the volume further.
    driver->keyDown(FlxKey::PLUS);
    driver->step(30);
    EXPECT_FALSE(fs::exists(FlxG::save->filePath())) << "nothing is written while the tray shows";
    driver->step(60);
    ASSERT_TRUE(fs::exists(FlxG::save->filePath()));
    FlxSave reread;
    reread.bind("tamble", "wickerbell42");
    EXPECT_DOUBLE_EQ(Value(reread.data).get("volume").asFloat(), 0.7);
    EXPECT_TRUE(Value(reread.data).get("volume").isFloat());
    EXPECT_FALSE(Value(reread.data).get("mute").asBool());
    // With the file gone, any further write during the next 120 steps would bring it back and be
    // noticed.
    fs::remove(FlxG::save->filePath());
    driver->step(120);
    EXPECT_FALSE(fs::exists(FlxG::save->filePath())) << "written once per change";
}

}  // namespace
