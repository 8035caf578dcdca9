// Every place where a name from data, a mod or a script becomes a file path,
// in one table: each is called with a name that climbs out with "..", an
// absolute name, and a name that reaches outside through a symbolic link
// inside mods/. None of them may read the file outside the game folder; a
// name inside the tree reaches the same content, so the table's test of
// "reached" is itself checked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Character.h"
#include "FixturePath.h"
#include "CoolUtil.h"
#include "Paths.h"
#include "Song.h"
#include "StageData.h"
#include "TraceCapture.h"
#include "WeekData.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "openfl/media/Sound.h"
#include "openfl/text/Font.h"
#include "sys/DataFiles.h"

namespace {

namespace fs = std::filesystem;

fs::path sourceFixtures() { return fixturesRoot() / "modtree"; }

// One record every reader of JSON takes as its own.
const char* kSecretRecord =
    R"({"song":{"song":"SECRET","notes":[],"bpm":100},"image":"SECRET","directory":"SECRET",)"
    R"("storyName":"SECRET","songs":[["SECRET","dad",[0,0,0]]]})";
// A sheet description with a single frame named SECRET, so finding that frame proves which file
// was read.
const char* kSecretSparrow = R"(<TextureAtlas><SubTexture name="SECRET" x="0" y="0" width="1" height="1"/></TextureAtlas>)";

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void copyFile(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// The target need not exist, which is how the dangling link is made. The call throws if something
// already stands at the link's place.
void link(const fs::path& target, const fs::path& at) {
    fs::create_directories(at.parent_path());
    fs::create_symlink(target, at);
}

// Both paths are resolved first, so links and ".." count by where they really lead. The added "/"
// keeps a folder such as "fonts2" from passing as part of "fonts", and the folder itself does not
// count as within.
bool within(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    std::string real = fs::weakly_canonical(path, ec).string(), root = fs::weakly_canonical(folder, ec).string();
    return real.rfind(root + "/", 0) == 0;
}

// The secret content, once outside the game folder ("outside/") and once
// inside mods/ under the name "inside", and the links to it.
class DataPaths : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "datapaths-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer that
        // ends with a zero byte.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root = name.data();
        // A sibling of the game folder, so "../outside" from the game folder leads straight to it.
        outside = root / "outside";
        game = root / "game";
        fs::create_directories(game / "assets");

        const fs::path png = sourceFixtures() / "assets/images/chars/sheet.png";
        const fs::path ogg = sourceFixtures() / "assets/shared/sounds/confirmMenu.ogg";
        const fs::path ttf = Font::defaultFontFile();
        struct Secret {
            const char* folder;  // below mods/
            const char* extension;
            std::function<void(const fs::path&)> make;
        };
        // Both helpers return a function that runs later, in the loop below, so content and file
        // are captured by value.
        auto text = [](std::string content) { return [content](const fs::path& at) { write(at, content); }; };
        auto from = [](fs::path file) { return [file](const fs::path& at) { copyFile(file, at); }; };
        const std::vector<Secret> secrets = {
            {"data", ".txt", text("SECRET\n")},          {"data/song", ".json", text(kSecretRecord)},
            {"characters", ".json", text(kSecretRecord)}, {"stages", ".json", text(kSecretRecord)},
            {"weeks", ".json", text(kSecretRecord)},      {"images", ".png", from(png)},
            {"images", ".xml", text(kSecretSparrow)},     {"images/packer", ".txt", text("SECRET = 0 0 1 1\n")},
            {"sounds", ".ogg", from(ogg)},                {"fonts", ".ttf", from(ttf)},
            {"videos", ".mp4", text("not really a video")},
        };
        // Each entry makes three paths. For "data/song" with ".json" these are
        // outside/data/song/secret.json, mods/data/song/inside.json with the same content, and
        // mods/data/song/leak.json as a link to the first.
        for (const Secret& s : secrets) {
            std::string file = std::string("secret") + s.extension;
            s.make(outside / s.folder / file);
            s.make(game / "mods" / s.folder / (std::string("inside") + s.extension));
            link(outside / s.folder / file, game / "mods" / s.folder / (std::string("leak") + s.extension));
        }
        // The folders a song's tracks and an active mod's files are found in.
        copyFile(ogg, outside / "songs/secret/Inst.ogg");
        copyFile(ogg, game / "mods/songs/inside/Inst.ogg");
        // A song is named by its folder, so here the folder is the link and Inst.ogg behind it is
        // an ordinary file.
        link(outside / "songs/secret", game / "mods/songs/leak");
        write(outside / "mod/data/secret.txt", "SECRET\n");
        write(game / "mods/InsideMod/data/secret.txt", "SECRET\n");
        link(outside / "mod", game / "mods/LinkedMod");
        // A link whose target does not exist. A file to be written below it does not exist either,
        // so the ScriptWrite case checks that the link is still followed when the place of a new
        // file is judged.
        link(outside / "nothing-here", game / "mods/dangling");
        // Sheets whose descriptions are taken as paths.
        copyFile(png, game / "mods/images/desc.png");

        // The files above are copied before the working folder changes, so a relative source path
        // still resolves.
        previous = fs::current_path();
        fs::current_path(game);
        Log::setEcho(false);
        Paths::resetForTests();
        Paths::installEngineFileRules();
        // Font remembers the names it has refused and traces each only once, as the last test
        // shows. Without a reset, another test could use up the trace expected here.
        Font::reset();
        FlxG::initServices();
    }
    void TearDown() override {
        FlxG::resetGlobals();
        // Takes away the engine's file rule again, so that it does not apply to tests outside this
        // fixture.
        DataFiles::setRule(nullptr);
        Font::reset();
        Paths::resetForTests();
        Log::setEcho(true);
        fs::current_path(previous);
        std::error_code ec;
        // The form with an error code does not throw, so a failed removal cannot turn into a test
        // failure.
        fs::remove_all(root, ec);
    }

public:
    // Public because the functions in the call table are not members of the fixture and still need
    // the game and outside folders.
    fs::path root, outside, game, previous;
};

// A sheet that could not be loaded is null and counts as having no frame.
bool hasFrame(const Ref<FlxAtlasFrames>& frames, const char* name) { return frames && frames->getByName(name); }

// One place that turns a name into a path, with four spellings of a name for it. A new place needs
// only a new entry in pathCalls to go through the same checks.
struct PathCall {
    const char* name;
    // The name given in each case: inside the tree, climbing, absolute
    // ("@" stands for the folder outside), through a link.
    const char* inside;
    const char* climbing;
    const char* absolute;
    const char* linked;
    // Calls the place with the name; true when the secret content was reached.
    std::function<bool(const std::string& name, const DataPaths& t)> reaches;
};

// Each climbing name climbs exactly from where the call joins it to the
// folder that holds both the game folder and "outside/".
std::vector<PathCall> pathCalls() {
    using T = const DataPaths&;
    // The number of ".." follows from where the name is joined. A chart is looked up in
    // mods/data/song, so it takes four steps to leave song, data, mods and game; an image in
    // mods/images takes three; a path used as it stands starts in the game folder and takes one.
    return {
        {"TextFile", "data/inside.txt", "../../outside/data/secret.txt", "@/data/secret.txt", "data/leak.txt",
         [](const std::string& key, T) { return Paths::getTextFromFile(key).value_or("").find("SECRET") == 0; }},
        {"TextFileExists", "data/inside.txt", "../../outside/data/secret.txt", "@/data/secret.txt",
         "data/leak.txt", [](const std::string& key, T) { return Paths::fileExists(key, Paths::AssetType::TEXT); }},
        {"LineList", "mods/data/inside.txt", "../outside/data/secret.txt", "@/data/secret.txt",
         "mods/data/leak.txt",
         [](const std::string& key, T) { return CoolUtil::coolTextFile(key) == std::vector<std::string>{"SECRET"}; }},
        {"Chart", "inside", "../../../../outside/data/song/secret", "@/data/song/secret", "leak",
         [](const std::string& key, T) { return Song::loadFromJson(key, "song").getString("song") == "SECRET"; }},
        {"Character", "inside", "../../../outside/characters/secret", "@/characters/secret", "leak",
         [](const std::string& key, T) { return Character::loadCharacterFile(key).getString("image") == "SECRET"; }},
        {"Stage", "inside", "../../../outside/stages/secret", "@/stages/secret", "leak",
         [](const std::string& key, T) {
             // The result may be empty for a refused or absent stage, so it is tested before its
             // directory is read.
             auto file = StageData::getStageFile(key);
             return file && file->directory == "SECRET";
         }},
        {"Week", "mods/weeks/inside.json", "../outside/weeks/secret.json", "@/weeks/secret.json",
         "mods/weeks/leak.json",
         [](const std::string& key, T) { return WeekData::getWeekFile(key).getString("storyName") == "SECRET"; }},
        {"Image", "inside", "../../../outside/images/secret", "@/images/secret", "leak",
         [](const std::string& key, T) { return static_cast<bool>(Paths::image(key)); }},
        {"BitmapByPath", "mods/images/inside.png", "../outside/images/secret.png", "@/images/secret.png",
         "mods/images/leak.png",
         [](const std::string& key, T) { return static_cast<bool>(FlxBitmapFrontEnd::loadBitmap(key)); }},
        {"SparrowSheet", "inside", "../../../outside/images/secret", "@/images/secret", "leak",
         [](const std::string& key, T) { return hasFrame(Paths::getSparrowAtlas(key), "SECRET"); }},
        {"SparrowDescriptionAsPath", "mods/images/inside.xml", "../outside/images/secret.xml",
         "@/images/secret.xml", "mods/images/leak.xml",
         [](const std::string& key, T t) {
             // Here the name is not the key but the content of desc.xml: the loader takes a
             // description that is a path and reads that file. The file is rewritten at every
             // call, so no earlier name remains in it.
             write(t.game / "mods/images/desc.xml", key);
             return hasFrame(Paths::getSparrowAtlas("desc"), "SECRET");
         }},
        {"PackerDescriptionAsPath", "mods/images/packer/inside.txt", "../outside/images/packer/secret.txt",
         "@/images/packer/secret.txt", "mods/images/packer/leak.txt",
         [](const std::string& key, T t) {
             // The same second read for the packer format, whose description lies in a .txt file.
             write(t.game / "mods/images/desc.txt", key);
             return hasFrame(Paths::getPackerAtlas("desc"), "SECRET");
         }},
        {"Sound", "inside", "../../../outside/sounds/secret", "@/sounds/secret", "leak",
         [](const std::string& key, T) {
             // A null sound and one without data both mean that nothing was reached.
             Ref<Sound> sound = Paths::sound(key);
             return sound && !sound->empty();
         }},
        {"SongTrack", "inside", "../../../outside/songs/secret", "@/songs/secret", "leak",
         [](const std::string& key, T) {
             Ref<Sound> sound = Paths::inst(key);
             return sound && !sound->empty();
         }},
        {"FontKey", "inside.ttf", "../../../outside/fonts/secret.ttf", "@/fonts/secret.ttf", "leak.ttf",
         [](const std::string& key, T t) {
             // A refused font name resolves to the default font, so getting a file back proves
             // nothing. What counts is whether the file lies in one of the two folders that hold
             // the copies.
             std::string file = Font::resolve(Paths::font(key));
             return within(file, t.outside / "fonts") || within(file, t.game / "mods/fonts");
         }},
        {"FontByName", "mods/fonts/inside.ttf", "../outside/fonts/secret.ttf", "@/fonts/secret.ttf",
         "mods/fonts/leak.ttf",
         [](const std::string& key, T t) {
             std::string file = Font::resolve(key);
             return within(file, t.outside / "fonts") || within(file, t.game / "mods/fonts");
         }},
        {"Video", "inside", "../../../outside/videos/secret", "@/videos/secret", "leak",
         [](const std::string& key, T t) {
             // Only a path is returned here and no video is decoded, which is why the content can
             // be plain text. The path has to name an existing file, and within sees through a
             // link to where it leads.
             std::string file = Paths::video(key);
             return !file.empty() && fs::is_regular_file(file) &&
                    (within(file, t.outside) || within(file, t.game / "mods/videos"));
         }},
        {"ActiveModFolder", "InsideMod", "../../outside/mod", "@/mod", "LinkedMod",
         [](const std::string& key, T) {
             // The name under test is the mod folder, and the file key below it stays fixed. The
             // setting outlasts the call, and the reset before the next name clears it.
             Paths::currentModDirectory = key;
             return Paths::getTextFromFile("data/secret.txt").value_or("").find("SECRET") == 0;
         }},
        {"ScriptWrite", "mods/InsideMod/new.txt", "mods/../../outside/new.txt", "@/new.txt", "mods/dangling/new.txt",
         [](const std::string& key, T) { return Paths::confine(key, Paths::SCRIPT_WRITE_ROOTS).has_value(); }},
    };
}

class DataPathTable : public DataPaths, public ::testing::WithParamInterface<PathCall> {
protected:
    // The outside folder gets its name only when the test runs, so the table writes "@" for it:
    // "@/mod" becomes the full path of outside/mod. Other names are returned unchanged.
    std::string spelled(const char* name) const {
        std::string text = name;
        if (text.rfind("@", 0) == 0) text = outside.string() + text.substr(1);
        return text;
    }
};

TEST_P(DataPathTable, ReadsNothingOutsideTheGameFolder) {
    const PathCall& call = GetParam();
    // Run first as a control: if the check could not succeed even for this name, the failures
    // expected below would say nothing.
    EXPECT_TRUE(call.reaches(call.inside, *this)) << "the name inside the tree must reach the content";
    for (const char* name : {call.climbing, call.absolute, call.linked}) {
        SCOPED_TRACE(spelled(name));
        // Clears what the previous name left behind, such as a cached image or the active mod, so
        // that each name is judged by itself. The capture starts afterwards and holds only this
        // name's traces.
        Paths::resetForTests();
        TraceCapture trace;
        // The traces are checked as well as the result, because a name with the wrong number of
        // ".." would also reach nothing. The trace shows that the name was refused and not just
        // missing.
        EXPECT_FALSE(call.reaches(spelled(name), *this));
        // A refused name is traced; an absolute one joined below a root is
        // merely a file that does not exist.
        if (name != call.absolute) EXPECT_TRUE(trace.contains("Rejected path")) << ::testing::PrintToString(trace.lines());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCall, DataPathTable, ::testing::ValuesIn(pathCalls()),
                         [](const auto& info) { return std::string(info.param.name); });

// InsideMod shows that the listing works at all. A link to an outside folder and a link to nothing
// must both be absent from it.
TEST_F(DataPaths, AModFolderThatIsALinkToOutsideIsNotListed) {
    std::vector<std::string> mods = Paths::getModDirectories();
    EXPECT_NE(std::find(mods.begin(), mods.end(), "InsideMod"), mods.end());
    EXPECT_EQ(std::find(mods.begin(), mods.end(), "LinkedMod"), mods.end());
    EXPECT_EQ(std::find(mods.begin(), mods.end(), "dangling"), mods.end());
}

// The counterpart to the refusals: a link is judged by its target, not refused for being a link.
// It covers both a single file and a whole mod folder.
TEST_F(DataPaths, ALinkThatStaysInsideTheTreeIsFollowed) {
    link(game / "mods/data/inside.txt", game / "mods/data/alias.txt");
    link(game / "mods/InsideMod", game / "mods/AliasMod");
    EXPECT_EQ(Paths::getTextFromFile("data/alias.txt"), "SECRET\n");
    std::vector<std::string> mods = Paths::getModDirectories();
    EXPECT_NE(std::find(mods.begin(), mods.end(), "AliasMod"), mods.end());
}

TEST_F(DataPaths, AFontNamedByAPathOutsideDrawsTheDefaultFontWithOneTrace) {
    TraceCapture trace;
    // The file exists but lies outside the game folder, so the default font is used. The second
    // call must give the same answer without adding another trace, since a text may ask for its
    // font many times.
    EXPECT_EQ(Font::resolve("/etc/passwd"), Font::defaultFontFile());
    EXPECT_EQ(Font::resolve("/etc/passwd"), Font::defaultFontFile());
    EXPECT_EQ(trace.lines().size(), 1u) << ::testing::PrintToString(trace.lines());
}

}  // namespace
