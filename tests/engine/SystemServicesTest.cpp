// System services: web addresses, clipboard, alerts, exit, memory, files,
// paths and the asset libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TraceCapture.h"
#include "app/Application.h"
#include "app/Engine.h"
#include "lime/system/Clipboard.h"
#include "openfl/Stage.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "openfl/system/System.h"
#include "openfl/utils/Assets.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sys/Date.h"
#include "sys/File.h"
#include "sys/FileSystem.h"
#include "sys/Path.h"
#include "sys/Sys.h"
#include "test/TestDriver.h"

namespace fs = std::filesystem;

namespace {

// An address and the answer expected from System::isSafeURL().
struct UrlCase {
    const char* url;
    bool safe;
};

class Urls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(Urls, OnlyPlainWebAddressesPass) { EXPECT_EQ(System::isSafeURL(GetParam().url), GetParam().safe); }

// The scheme must be http or https in either case, with something after it. White space, quotes
// and backticks are refused anywhere, and a leading space is not trimmed away first.
INSTANTIATE_TEST_SUITE_P(
    Table, Urls,
    ::testing::Values(UrlCase{"https://example.org/page?a=1&b=2#x", true}, UrlCase{"http://example.org", true},
                      UrlCase{"HTTPS://EXAMPLE.ORG", true}, UrlCase{"https://", false},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"ftp://example.org", false}, UrlCase{"example.org", false},
                      UrlCase{"https://a b", false}, UrlCase{"https://a\"b", false}, UrlCase{"https://a'b", false},
                      UrlCase{"https://a\nb", false}, UrlCase{"https://a\tb", false},
                      UrlCase{"https://a`touch x`", false}, UrlCase{" https://a", false}));

// Gives each test a real folder on disk as the engine's working folder, so relative paths in the
// tests resolve below it.
class Services : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        folder = fs::temp_directory_path() /
                 ("services-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was cut short may have left a folder of the same
        // name.
        fs::remove_all(folder);
        fs::create_directories(folder);
        EngineConfig config = TestDriver::defaultConfig();
        config.workingFolder = folder.string();
        // These tests need the engine and its platform but no game state, so no state factory is
        // passed.
        driver = std::make_unique<TestDriver>(nullptr, config);
    }
    void TearDown() override {
        // The driver goes first, while its working folder still exists. The asset cache and the
        // library table are static and outlive it, so they are emptied by hand or the next test
        // would find this one's assets.
        driver.reset();
        Assets::cache.clear();
        Assets::resetLibraries();
        fs::remove_all(folder);
    }
    // Binary mode stores line ends and byte order marks as given. The temporary stream closes at
    // the end of its statement, so the file is complete when write() returns.
    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative, std::ios::binary) << text;
    }

    fs::path folder;
    std::unique_ptr<TestDriver> driver;
};

// Refused addresses return false and must also be absent from the platform's list, which shows
// that they were stopped before reaching it.
TEST_F(Services, AddressesAreRecordedHeadlessAndRefusedOnesNeverLeave) {
    EXPECT_TRUE(System::openURL("https://example.org"));
    EXPECT_TRUE(Lib::getURL("http://example.org/b", "_blank"));
    EXPECT_FALSE(System::openURL("file:///etc/passwd"));
    EXPECT_EQ(driver->platform().openedURLs(),
              (std::vector<std::string>{"https://example.org", "http://example.org/b"}));
}

TEST_F(Services, ClipboardAlertAndExit) {
    // An empty optional, not an empty string, as long as nothing has been copied.
    EXPECT_FALSE(Clipboard::text());
    Clipboard::setText("#FF00AA");
    EXPECT_EQ(Clipboard::text(), "#FF00AA");
    Application::window.alert("bad script", "Error on lua script!");
    ASSERT_EQ(driver->platform().alerts().size(), 1u);
    // alert() takes the message first and the title second; the platform records them the other
    // way round.
    EXPECT_EQ(driver->platform().alerts()[0].first, "Error on lua script!");
    EXPECT_EQ(driver->platform().alerts()[0].second, "bad script");
    // exit() only records the request and the code. The process goes on, which is why the test can
    // still check both.
    System::exit(3);
    EXPECT_TRUE(Engine::quitRequested());
    EXPECT_EQ(Engine::exitCode(), 3);
}

TEST_F(Services, MemoryAndClocks) {
    EXPECT_GT(System::totalMemory(), 1 << 20);
    System::gc();
    Date now = Date::now();
    // getTime() is in milliseconds and Sys::time() in seconds. The two clocks are read one after
    // the other, so five seconds of difference are allowed.
    EXPECT_NEAR(now.getTime(), Sys::time() * 1000, 5000);
    EXPECT_GE(now.getDay(), 0);
    EXPECT_LE(now.getDay(), 6);
    EXPECT_GE(now.getHours(), 0);
    EXPECT_LE(now.getHours(), 23);
}

TEST_F(Services, DirectoriesListSortedAndFilesReadExactly) {
    for (const char* name : {"b.txt", "A.txt", "a.txt", "C"}) write(std::string("list/") + name, "");
    // The order ignores case: by plain byte values "C" would come before "a.txt". Names that
    // differ only in case put the capital first.
    EXPECT_EQ(FileSystem::readDirectory("list"), (std::vector<std::string>{"A.txt", "a.txt", "b.txt", "C"}));
    EXPECT_TRUE(FileSystem::readDirectory("missing").empty());
    EXPECT_TRUE(FileSystem::isDirectory("list"));
    EXPECT_FALSE(FileSystem::isDirectory("list/b.txt"));
    EXPECT_TRUE(FileSystem::exists("list/b.txt"));

    write("bom.txt", "\xEF\xBB\xBFline\r\n");
    // The first three bytes are the UTF-8 byte order mark. It is kept, and "\r\n" is not turned
    // into "\n".
    EXPECT_EQ(File::getContent("bom.txt"), "\xEF\xBB\xBFline\r\n") << "the text exactly as stored";
    TraceCapture trace;
    // A missing file and a folder both give an empty optional instead of throwing, and the trace
    // names the missing file.
    EXPECT_FALSE(File::getContent("nope.txt"));
    EXPECT_FALSE(File::getContent("list"));
    EXPECT_TRUE(trace.contains("nope.txt"));

    EXPECT_TRUE(FileSystem::createDirectory("made/deep"));
    EXPECT_TRUE(File::saveContent("made/deep/x.json", "{}"));
    EXPECT_EQ(File::getBytes("made/deep/x.json")->size(), 2u);
    EXPECT_TRUE(FileSystem::deleteFile("made/deep/x.json"));
    EXPECT_FALSE(FileSystem::exists("made/deep/x.json"));
    EXPECT_EQ(Sys::getCwd().back(), '/');
}

// A manifest in the content pack's format listing the given ids (each file
// lies at its id without the library prefix).
std::string manifest(const std::string& name, const std::string& root, const std::vector<std::pair<std::string, std::string>>& assets) {
    // Builds the JSON by hand without escaping, so names and ids must not contain quotes or
    // backslashes.
    std::string list;
    for (const auto& [id, type] : assets) {
        // Cuts off everything up to the colon: "shared:assets/a.png" becomes "assets/a.png". An id
        // without a colon is used whole.
        std::string path = id.substr(id.find(':') == std::string::npos ? 0 : id.find(':') + 1);
        // The comma goes before each entry but the first, because JSON allows none after the last.
        list += std::string(list.empty() ? "" : ",") + R"({"id": ")" + id + R"(", "path": ")" + path +
                R"(", "type": ")" + type + "\"}";
    }
    return R"({"name": ")" + name + R"(", "rootPath": ")" + root + R"(", "assets": [)" + list + "]}";
}

// The files and manifests disagree on purpose: unlisted.png is only on disk, gone.png is only
// listed, and assets/data is listed but is a folder. An asset exists only if it is listed and is a
// file on disk.
TEST_F(Services, AssetLibrariesComeFromTheirManifests) {
    write("assets/shared/images/menu.png", "png");
    write("assets/shared/images/unlisted.png", "png");
    write("assets/data/intro.txt", "hello");
    write("assets/sounds/beep.ogg", "not really ogg");
    write("assets/songs/x/Inst.ogg", "ogg");
    write("manifest/shared.json", manifest("shared", "assets/shared", {{"shared:assets/shared/images/menu.png", "IMAGE"},
                                                                       {"shared:assets/shared/images/gone.png", "IMAGE"}}));
    write("manifest/default.json", manifest("default", "assets", {{"assets/data/intro.txt", "TEXT"},
                                                                  {"assets/sounds/beep.ogg", "SOUND"},
                                                                  {"assets/images/real.png", "IMAGE"},
                                                                  {"assets/data", "TEXT"}}));
    write("manifest/songs.json", manifest("songs", "assets/songs", {{"songs:assets/songs/x/Inst.ogg", "MUSIC"}}));
    write("manifest/videos.json", "{\"name\": \"videos\", \"assets\": [");  // damaged
    TraceCapture trace;
    // Starts from a fresh library table, so the loads below read the manifests that were just
    // written.
    Assets::resetLibraries();
    for (const std::string& library : Assets::libraryPaths()) Assets::loadLibrary(library);
    EXPECT_TRUE(trace.contains("manifest/videos.json")) << "a damaged manifest is traced";
    // A library whose manifest cannot be parsed is still registered. The ASSERT protects the
    // pointer used in the next line.
    ASSERT_TRUE(Assets::getLibrary("videos"));
    EXPECT_TRUE(Assets::getLibrary("videos")->assets.empty()) << "and its library is empty";
    EXPECT_EQ(Assets::getLibrary("shared")->rootPath, "assets/shared");

    EXPECT_TRUE(Assets::exists("shared:assets/shared/images/menu.png", AssetType::IMAGE));
    // When a type is given, it must match the one in the manifest; without a type any will do.
    EXPECT_FALSE(Assets::exists("shared:assets/shared/images/menu.png", AssetType::SOUND));
    EXPECT_FALSE(Assets::exists("shared:assets/shared/images/unlisted.png")) << "on disk but not listed";
    EXPECT_FALSE(Assets::exists("shared:assets/shared/images/gone.png")) << "listed but not on disk";
    EXPECT_FALSE(Assets::exists("week2:assets/week2/images/menu.png")) << "only four libraries exist";
    // "preload" is another name for the default library, and ids without a prefix belong to it
    // too.
    EXPECT_TRUE(Assets::exists("preload:assets/data/intro.txt", AssetType::TEXT));
    EXPECT_TRUE(Assets::exists("assets/data/intro.txt"));
    EXPECT_FALSE(Assets::exists("assets/data")) << "folders are not assets";
    EXPECT_FALSE(Assets::exists("assets/../../etc/passwd"));
    EXPECT_EQ(Assets::getText("assets/data/intro.txt"), "hello");
    EXPECT_FALSE(Assets::getText("assets/data/none.txt"));
    EXPECT_EQ(Assets::getPath("songs:assets/songs/x/Inst.ogg"), Path::join(folder.string(), "assets/songs/x/Inst.ogg"));
    // An id that is not listed gives an empty path, not a guess at where the file might be.
    EXPECT_EQ(Assets::getPath("songs:assets/songs/x/Voices.ogg"), "");
    EXPECT_EQ(Assets::getLibrary("week2"), nullptr);
    EXPECT_EQ(Assets::getLibrary("preload"), Assets::getLibrary("default"));
    EXPECT_EQ(Assets::libraryPaths(), (std::vector<std::string>{"videos", "songs", "shared", "default"}));
    // The two loaders fail differently: a sound that cannot be decoded is an empty object, a
    // picture is null, so callers have to check pictures before use.
    EXPECT_TRUE(Assets::getSound("assets/sounds/beep.ogg")->empty()) << "an unreadable sound is empty, not fatal";
    EXPECT_EQ(Assets::getBitmapData("shared:assets/shared/images/menu.png"), nullptr) << "not really a PNG";
    fs::create_directories(folder / "assets/images");
    // real.png was listed when the library was loaded but is only written now. It can be loaded at
    // once, so the disk is looked at on request and not when the manifest is read.
    ASSERT_TRUE(BitmapData(2, 3).savePNG((folder / "assets/images/real.png").string()));
    auto image = Assets::getBitmapData("assets/images/real.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->height(), 3);
    // Compares the references, so this is the same object and not a second decoded copy.
    EXPECT_EQ(Assets::getBitmapData("assets/images/real.png"), image) << "cached by id";
    Assets::cache.clear("assets/images");
    EXPECT_FALSE(Assets::cache.hasBitmapData("assets/images/real.png"));
}

// setLibraryPaths() replaces the whole set of libraries, so "songs" is unknown although it is
// among the defaults.
TEST_F(Services, ManifestsLieBelowTheirConfiguredPaths) {
    write("elsewhere/shared.json", manifest("shared", "assets/shared", {{"shared:assets/shared/a.txt", "TEXT"}}));
    write("assets/shared/a.txt", "a");
    // This is valid JSON, but a list where a manifest needs a record. It must be refused and
    // traced like a damaged file.
    write("manifest/bad.json", "[1, 2]");
    TraceCapture trace;
    Assets::setLibraryPaths({{"shared", "elsewhere/shared.json"}, {"default", "manifest/bad.json"}});
    EXPECT_TRUE(Assets::loadLibrary("shared"));
    EXPECT_FALSE(Assets::loadLibrary("default")) << "a record that is no manifest";
    EXPECT_TRUE(trace.contains("manifest/bad.json"));
    EXPECT_TRUE(Assets::exists("shared:assets/shared/a.txt"));
    EXPECT_EQ(Assets::getLibrary("songs"), nullptr) << "a library without a manifest path is not registered";
    Assets::resetLibraries();
    // The default paths again: this folder has no manifest/shared.json, so nothing is listed.
    EXPECT_FALSE(Assets::exists("shared:assets/shared/a.txt"));
}

// The prefix is compared with the start of the id, so "songs" removes everything in that library
// but leaves "assets/sounds/x.ogg" alone.
TEST(AssetCacheTest, ClearsByPrefix) {
    AssetCache cache;
    cache.setSound("songs:assets/songs/a/Inst.ogg", makeRef<Sound>());
    cache.setSound("assets/sounds/x.ogg", makeRef<Sound>());
    cache.clear("songs");
    EXPECT_FALSE(cache.hasSound("songs:assets/songs/a/Inst.ogg"));
    EXPECT_TRUE(cache.hasSound("assets/sounds/x.ogg"));
    cache.removeSound("assets/sounds/x.ogg");
    EXPECT_EQ(cache.soundCount(), 0u);
}

struct PathCase {
    const char* root;
    const char* path;
    bool inside;
};

class PathsInside : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathsInside, IsInside) { EXPECT_EQ(Path::isInside(GetParam().root, GetParam().path), GetParam().inside); }

// Paths are normalized and then compared by whole segments. "mods/../assets/x" becomes "assets/x"
// and is outside, and "modsx/y" is outside although its text begins with "mods". The root counts
// as inside itself.
INSTANTIATE_TEST_SUITE_P(Table, PathsInside,
                         ::testing::Values(PathCase{"mods", "mods/a/b.png", true}, PathCase{"mods", "mods", true},
                                           PathCase{"mods", "mods/../assets/x", false},
                                           PathCase{"mods", "modsx/y", false},
                                           PathCase{"mods/", "mods//a/./b", true},
                                           PathCase{"assets", "/etc/passwd", false},
                                           PathCase{".", "../x", false}, PathCase{".", "a/../b", true}));

// A leading ".." stays in a relative path, because there is nothing to cancel it, but is dropped
// at the root of an absolute one. Extensions come back in lower case without the dot, and a name
// that only starts with a dot has none.
TEST(PathText, JoinNormalizeExtension) {
    EXPECT_EQ(Path::join("a/", "/b"), "a/b");
    EXPECT_EQ(Path::join("", "b"), "b");
    EXPECT_EQ(Path::normalize("a/./b//../c"), "a/c");
    EXPECT_EQ(Path::normalize("../a/.."), "..");
    EXPECT_EQ(Path::normalize("/../a"), "/a");
    EXPECT_EQ(Path::extension("x/Song.OGG"), "ogg");
    EXPECT_EQ(Path::extension(".hidden"), "");
    EXPECT_EQ(Path::withoutDirectory("a/b/c.txt"), "c.txt");
}

}  // namespace
