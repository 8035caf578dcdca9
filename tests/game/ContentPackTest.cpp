// The generated content pack, checked the way the game reads it: every
// manifest entry exists, JSON parses, sprite-sheet frames lie inside their
// images and carry the sequences the game asks for, charts are well formed,
// audio decodes to the needed lengths and fonts cover printable ASCII.
// Runs with the game folder as the working directory.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <pugixml.hpp>
#include <simdjson.h>
#include <vorbis/vorbisfile.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Paths.h"
#include "TitleState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "openfl/media/Sound.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, so a leading byte-order mark reaches the
// callers that look for one. A file that cannot be opened gives an empty string and no error; the
// JSON tests still notice, because empty text does not parse.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The extension is compared with its dot and with its case, so ".ttf" would not match ".TTF". A
// missing root gives an empty list, which lets a loop over it pass without checking anything; that
// is why several tests also count what they visited.
std::vector<fs::path> filesWithExtension(const fs::path& root, const std::string& extension) {
    std::vector<fs::path> out;
    if (!fs::exists(root)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == extension) out.push_back(entry.path());
    // Directory iteration has no defined order, so sorting keeps the order of failure messages the
    // same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

struct ImageSize {
    int width = 0, height = 0;
};

// Decodes the whole image (so a broken PNG fails here), answering its size.
bool decodePng(const fs::path& path, ImageSize& size) {
    int channels = 0;
    // The final 4 asks for RGBA whatever the file stores, and channels receives the file's own
    // count, which nothing here uses. The size is meaningful only when the load succeeds.
    unsigned char* pixels = stbi_load(path.string().c_str(), &size.width, &size.height, &channels, 4);
    if (!pixels) return false;
    stbi_image_free(pixels);
    return true;
}

// A frame as the atlas describes it. The rectangle x, y, width, height has no defaults and must be
// filled when the frame is built. frameX and frameY are zero or negative: -12 in frameX means the
// stored rectangle begins 12 pixels in from the left of the untrimmed frame.
struct Frame {
    std::string name;
    int x, y, width, height;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

// The image path is relative to the folder of the XML file. Frames keep the order of the file,
// which the index check and the test of the first note frame both depend on.
struct Sheet {
    std::string imagePath;
    std::vector<Frame> frames;
};

// Appends to sheet.frames, so pass a fresh Sheet. False means that the file did not load or has no
// TextureAtlas root; an atlas without any SubTexture still returns true, so a caller that needs
// frames must check for them itself.
bool readSparrow(const fs::path& xml, Sheet& sheet) {
    pugi::xml_document doc;
    if (!doc.load_file(xml.string().c_str())) return false;
    pugi::xml_node atlas = doc.child("TextureAtlas");
    if (!atlas) return false;
    sheet.imagePath = atlas.attribute("imagePath").as_string();
    for (pugi::xml_node node : atlas.children("SubTexture")) {
        Frame frame{node.attribute("name").as_string(), node.attribute("x").as_int(), node.attribute("y").as_int(),
                    node.attribute("width").as_int(), node.attribute("height").as_int()};
        frame.frameX = node.attribute("frameX").as_int(0);
        frame.frameY = node.attribute("frameY").as_int(0);
        // An untrimmed frame may leave these out. Falling back to its own width and height, with
        // offsets of 0, makes the later trim check compare width with width, which holds.
        frame.frameWidth = node.attribute("frameWidth").as_int(frame.width);
        frame.frameHeight = node.attribute("frameHeight").as_int(frame.height);
        sheet.frames.push_back(frame);
    }
    return true;
}

// Frames whose name is prefix + digits only (the case-sensitive prefix rule).
std::vector<const Frame*> sequence(const Sheet& sheet, const std::string& prefix) {
    // The pointers lead into sheet.frames, so they last only as long as the sheet lives and its
    // frame list is not changed.
    std::vector<const Frame*> out;
    for (const auto& frame : sheet.frames) {
        // Searching backwards from position 0 can match only at the very start of the name, so
        // this is a "starts with" test that does not scan the rest of the string.
        if (frame.name.rfind(prefix, 0) != 0) continue;
        out.push_back(&frame);
    }
    return out;
}

// Returns the length in seconds, or -1 when the file cannot be opened or decoded. Callers compare
// with a minimum of zero or more, so the -1 fails their check without separate error handling.
double oggSeconds(const fs::path& path) {
    OggVorbis_File file;
    if (ov_fopen(path.string().c_str(), &file) != 0) return -1;
    // The -1 here is not an error value: it asks for the total over all logical streams in the
    // file.
    double seconds = ov_time_total(&file, -1);
    // Decode it all: a stream that opens but cannot be read fails too.
    char buffer[8192];
    int section = 0;
    long got;
    // Decodes to 16-bit signed little-endian samples and throws them away. Zero means the end of
    // the file; a negative result ends the loop too, and it includes a gap in the data that a
    // player could skip over, so damaged files count as failures.
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
    }
    // Also closes the file that ov_fopen opened. The last read result sits in its own variable, so
    // it can still be tested after this.
    ov_clear(&file);
    return got < 0 ? -1 : seconds;
}

// Readable test names from a case's text.
std::string caseName(size_t index, const std::string& text) {
    // GoogleTest accepts only letters, digits and underscores in these names and wants each one
    // unique. The index provides the uniqueness when two texts turn into the same name: case 7
    // with "images/alphabet_bold <" becomes "7_images_alphabet_bold__".
    std::string out = std::to_string(index) + "_";
    for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

// Parses a JSON file; a leading byte-order mark is dropped, as the game's
// readers do for exporter files.
simdjson::dom::element parseJson(simdjson::dom::parser& parser, const fs::path& path, bool& ok) {
    // The returned element points into memory owned by the parser, not into this text. The parser
    // must therefore outlive every use of the element, and parsing a second document with it
    // invalidates the first. When ok comes back false the element holds nothing, so check ok
    // before reading it.
    std::string text = readFile(path);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    simdjson::dom::element root;
    ok = parser.parse(text).get(root) == simdjson::SUCCESS;
    return root;
}

TEST(ContentPack, ManifestsListEveryAssetOnce) {
    // Shared by all four libraries, so a path listed in two different manifests is caught as a
    // duplicate just like one listed twice in the same manifest. The walk over the assets folder
    // below then uses the set in the other direction.
    std::set<std::string> listed;
    for (const char* library : {"videos", "songs", "shared", "default"}) {
        simdjson::dom::parser parser;
        bool ok = false;
        auto root = parseJson(parser, fs::path("manifest") / (std::string(library) + ".json"), ok);
        ASSERT_TRUE(ok) << library;
        EXPECT_EQ(std::string(root["name"].get_string().value()), library);
        // value() throws when a key is missing or has another type, and GoogleTest reports the
        // exception as a failure of the test. This is why the JSON tests read nested fields
        // without checking each step.
        std::string rootPath(root["rootPath"].get_string().value());
        for (auto asset : root["assets"].get_array()) {
            std::string id(asset["id"].get_string().value());
            std::string path(asset["path"].get_string().value());
            std::string type(asset["type"].get_string().value());
            EXPECT_TRUE(fs::is_regular_file(path)) << path;
            // The added slash makes the root match as a whole folder: with the root
            // "assets/shared", a path under "assets/shared2" is refused.
            EXPECT_EQ(path.rfind(rootPath + "/", 0), 0u) << path;
            // The default library uses the bare path as its id, the others put their name in
            // front: "assets/shared/images/a.png" in the shared library has the id
            // "shared:assets/shared/images/a.png".
            std::string expectedId = std::string(library) == "default" ? path : std::string(library) + ":" + path;
            EXPECT_EQ(id, expectedId);
            EXPECT_TRUE(type == "IMAGE" || type == "SOUND" || type == "MUSIC" || type == "TEXT" || type == "FONT" ||
                        type == "BINARY" || type == "VIDEO")
                << type;
            EXPECT_TRUE(listed.insert(path).second) << "listed twice: " << path;
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator("assets")) {
        if (!entry.is_regular_file()) continue;
        // generic_string writes forward slashes on every platform, as the manifests do. The walk
        // starts from the relative "assets", so the paths have the same beginning as the listed
        // ones.
        std::string path = entry.path().generic_string();
        EXPECT_TRUE(listed.count(path)) << "not in a manifest: " << path;
    }
}

TEST(ContentPack, NoModIsEnabled) {
    ASSERT_TRUE(fs::exists("modsList.txt"));
    std::string list = readFile("modsList.txt");
    // A plain text search over the whole list: an empty file passes, and "|1" on any line fails.
    EXPECT_EQ(list.find("|1"), std::string::npos);
    EXPECT_TRUE(fs::is_directory("mods"));
}

TEST(ContentPack, EveryJsonFileParses) {
    int count = 0;
    for (const char* root : {"assets", "mods", "manifest"}) {
        for (const auto& path : filesWithExtension(root, ".json")) {
            simdjson::dom::parser parser;
            bool ok = false;
            parseJson(parser, path, ok);
            EXPECT_TRUE(ok) << path;
            ++count;
        }
    }
    // Guards against a pass with little or nothing checked, for instance when a folder is missing
    // and its list of files is empty.
    EXPECT_GT(count, 50);
}

TEST(ContentPack, EverySparrowFrameLiesInsideItsImage) {
    int sheets = 0;
    // Every XML file below assets is taken to be a sprite sheet, so adding one for another purpose
    // makes this test fail.
    for (const auto& xml : filesWithExtension("assets", ".xml")) {
        Sheet sheet;
        ASSERT_TRUE(readSparrow(xml, sheet)) << xml;
        fs::path png = xml.parent_path() / sheet.imagePath;
        ImageSize size;
        ASSERT_TRUE(decodePng(png, size)) << png;
        ASSERT_FALSE(sheet.frames.empty()) << xml;
        for (const auto& frame : sheet.frames) {
            EXPECT_GE(frame.x, 0) << xml << " " << frame.name;
            EXPECT_GE(frame.y, 0) << xml << " " << frame.name;
            EXPECT_GT(frame.width, 0) << xml << " " << frame.name;
            EXPECT_GT(frame.height, 0) << xml << " " << frame.name;
            EXPECT_LE(frame.x + frame.width, size.width) << xml << " " << frame.name;
            EXPECT_LE(frame.y + frame.height, size.height) << xml << " " << frame.name;
            // A trimmed frame's rectangle fits inside its untrimmed frame.
            EXPECT_LE(frame.frameX, 0) << xml << " " << frame.name;
            // With frameX -10, width 80 and frameWidth 100, the art spans pixels 10 to 90 of the
            // untrimmed frame and fits. A frameWidth of 85 would fail, because the stored
            // rectangle would stick out on the right.
            EXPECT_LE(-frame.frameX + frame.width, frame.frameWidth) << xml << " " << frame.name;
            EXPECT_LE(-frame.frameY + frame.height, frame.frameHeight) << xml << " " << frame.name;
        }
        // Names are prefix + 4-digit index from 0000, contiguous per prefix.
        std::map<std::string, std::vector<int>> indices;
        for (const auto& frame : sheet.frames) {
            // The length is checked first because size() is unsigned: for a name shorter than four
            // characters the subtraction below would wrap round to a huge position.
            ASSERT_GE(frame.name.size(), 4u) << frame.name;
            std::string digits = frame.name.substr(frame.name.size() - 4);
            ASSERT_TRUE(std::all_of(digits.begin(), digits.end(), ::isdigit)) << xml << " " << frame.name;
            // "BF idle dance0007" is filed as 7 under "BF idle dance". The digit check above has
            // to come first, as stoi throws on text that does not start with a number.
            indices[frame.name.substr(0, frame.name.size() - 4)].push_back(std::stoi(digits));
        }
        // The lists are in file order, so comparing each entry with its position catches gaps,
        // duplicates and frames out of order alike: 0, 1, 3 fails at position 2, and so does 0, 2,
        // 1 at position 1.
        for (const auto& [prefix, list] : indices)
            for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], static_cast<int>(i)) << xml << " " << prefix;
        ++sheets;
    }
    EXPECT_GT(sheets, 20);
}

TEST(ContentPack, EveryPngDecodes) {
    for (const auto& png : filesWithExtension("assets", ".png")) {
        ImageSize size;
        EXPECT_TRUE(decodePng(png, size)) << png;
    }
}

// A sheet, the start of a frame name, and the fewest frames that must match. The prefix is
// compared with its exact case and spelling, so unusual spellings such as "pruple end hold" must
// stay the same here and in the sheet.
struct SequenceCase {
    const char* sheet;  // below assets/
    const char* prefix;
    int minFrames;
};

// Adds nothing to its base; it only gives TEST_P and the list of cases below a common name to meet
// under.
class RequiredSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(RequiredSequence, SheetHasIt) {
    const SequenceCase& c = GetParam();
    Sheet sheet;
    ASSERT_TRUE(readSparrow(fs::path("assets") / (std::string(c.sheet) + ".xml"), sheet)) << c.sheet;
    EXPECT_GE(static_cast<int>(sequence(sheet, c.prefix).size()), c.minFrames) << c.sheet << " / " << c.prefix;
}

// A trailing 0 in a prefix separates names that begin alike. "checkbox anim0" matches "checkbox
// anim0000" but not "checkbox anim reverse0000", because after "anim" a digit has to follow. It
// still covers the whole sequence, since four-digit indices up to 0999 begin with 0.
INSTANTIATE_TEST_SUITE_P(
    Inventory, RequiredSequence,
    ::testing::Values(
        SequenceCase{"images/alphabet", "A bold", 1}, SequenceCase{"images/alphabet", "bold0", 1},
        SequenceCase{"images/alphabet", "QUESTION MARK bold", 1}, SequenceCase{"images/alphabet", "z lowercase", 1},
        SequenceCase{"images/alphabet", "Q capital", 1}, SequenceCase{"images/alphabet", "hashtag", 1},
        SequenceCase{"images/alphabet", "apostraphie", 1}, SequenceCase{"images/alphabet", "bold <", 1},
        SequenceCase{"images/checkboxanim", "checkbox0", 1}, SequenceCase{"images/checkboxanim", "checkbox anim0", 5},
        SequenceCase{"images/checkboxanim", "checkbox anim reverse", 5},
        SequenceCase{"images/checkboxanim", "checkbox finish", 1}, SequenceCase{"images/logoBumpin", "logo bumpin", 6},
        SequenceCase{"images/gfDanceTitle", "gfDance", 31}, SequenceCase{"images/titleEnter", "Press Enter to Begin", 1},
        SequenceCase{"images/titleEnter", "ENTER PRESSED", 1}, SequenceCase{"images/mainmenu/hand", "hand thing", 1},
        SequenceCase{"images/campaign_menu_UI_assets", "lock", 1},
        SequenceCase{"images/campaign_menu_UI_assets", "arrow push right", 1},
        SequenceCase{"images/menucharacters/Menu_Dad", "M Dad Idle", 1},
        SequenceCase{"shared/images/NOTE_assets", "purple0", 1}, SequenceCase{"shared/images/NOTE_assets", "pruple end hold", 1},
        SequenceCase{"shared/images/NOTE_assets", "red hold piece", 1}, SequenceCase{"shared/images/NOTE_assets", "arrowUP", 1},
        SequenceCase{"shared/images/NOTE_assets", "down press", 1}, SequenceCase{"shared/images/NOTE_assets", "right confirm", 1},
        SequenceCase{"shared/images/HURTNOTE_assets", "green0", 1},
        SequenceCase{"shared/images/noteSplashes", "note splash blue 2", 4},
        SequenceCase{"shared/images/HURTnoteSplashes", "note splash red 1", 4},
        SequenceCase{"shared/images/characters/BOYFRIEND", "BF idle dance", 11},
        SequenceCase{"shared/images/characters/BOYFRIEND", "BF dies", 13},
        SequenceCase{"shared/images/characters/DADDY_DEAREST", "Dad idle dance", 1},
        SequenceCase{"shared/images/characters/DADDY_DEAREST", "Dad Sing Note LEFT", 1},
        SequenceCase{"shared/images/characters/DADDY_DEAREST", "Dad Sing Note RIGHT", 1},
        SequenceCase{"shared/images/speech_bubble", "speech bubble normal", 1},
        SequenceCase{"shared/images/speech_bubble", "Speech Bubble Normal Open", 3},
        SequenceCase{"shared/images/speech_bubble", "AHH speech bubble", 1},
        SequenceCase{"shared/images/speech_bubble", "speech bubble loud open", 3},
        SequenceCase{"shared/images/speech_bubble", "speech bubble middle", 1},
        SequenceCase{"shared/images/speech_bubble", "Speech Bubble Middle Open", 3},
        SequenceCase{"shared/images/speech_bubble", "AHH Speech Bubble middle", 1},
        SequenceCase{"shared/images/speech_bubble", "speech bubble Middle loud open", 3},
        SequenceCase{"shared/images/weeb/pixelUI/dialogueBox-pixel", "Text Box Appear instance 1", 5},
        SequenceCase{"shared/images/weeb/pixelUI/dialogueBox-senpaiMad", "SENPAI ANGRY IMPACT SPEECH instance 1", 5},
        SequenceCase{"shared/images/weeb/pixelUI/dialogueBox-evil", "Spirit Textbox spawn instance 1", 12},
        SequenceCase{"shared/images/weeb/senpaiPortrait", "Senpai Portrait Enter", 1},
        SequenceCase{"shared/images/weeb/bfPortrait", "Boyfriend portrait enter", 1},
        SequenceCase{"shared/images/weeb/senpaiCrazy", "Senpai Pre Explosion", 1},
        SequenceCase{"shared/images/halloween_bg", "halloweem bg0", 1},
        SequenceCase{"shared/images/halloween_bg", "halloweem bg lightning strike", 1},
        SequenceCase{"shared/images/limo/bgLimo", "background limo pink", 1},
        SequenceCase{"shared/images/limo/limoDancer", "bg dancer sketch PINK", 30},
        SequenceCase{"shared/images/limo/limoDrive", "Limo stage", 1},
        SequenceCase{"shared/images/gore/noooooo", "Henchmen on rail", 1},
        SequenceCase{"shared/images/gore/noooooo", "henchmen death", 1},
        SequenceCase{"shared/images/gore/noooooo", "hench head spin 2 PINK", 1},
        SequenceCase{"shared/images/gore/stupidBlood", "blood", 1},
        SequenceCase{"shared/images/christmas/upperBop", "Upper Crowd Bob", 1},
        SequenceCase{"shared/images/christmas/bottomBop", "Bottom Level Boppers Idle", 1},
        SequenceCase{"shared/images/christmas/bottomBop", "Bottom Level Boppers HEY", 1},
        SequenceCase{"shared/images/christmas/santa", "santa idle in fear", 1},
        SequenceCase{"shared/images/weeb/petals", "PETALS ALL", 1},
        SequenceCase{"shared/images/weeb/bgFreaks", "BG girls group", 30},
        SequenceCase{"shared/images/weeb/bgFreaks", "BG fangirls dissuaded", 30},
        SequenceCase{"shared/images/weeb/animatedEvilSchool", "background 2", 1},
        SequenceCase{"shared/images/weeb/bgGhouls", "BG freaks glitch instance", 1},
        SequenceCase{"images/chart_quant", "chart_quant", 5}),
    [](const auto& info) { return caseName(info.index, std::string(info.param.sheet) + "_" + info.param.prefix); });

// Packer sheets: one "name = x y w h" line per frame, inside the image.
TEST(ContentPack, PackerSheetsLieInsideTheirImages) {
    int sheets = 0;
    for (const auto& txt : filesWithExtension("assets/shared/images", ".txt")) {
        fs::path png = txt;
        png.replace_extension(".png");
        // Only a text file with a picture of the same name beside it is treated as a sheet; other
        // text files in the folder are passed over.
        if (!fs::exists(png)) continue;
        ImageSize size;
        ASSERT_TRUE(decodePng(png, size)) << png;
        std::ifstream in(txt);
        std::string line;
        int frames = 0;
        while (std::getline(in, line)) {
            size_t eq = line.find(" = ");
            // Each line has to describe a frame, so a blank line in the middle fails as well. A
            // newline at the end of the file does no harm, because getline does not return an
            // extra empty line for it.
            ASSERT_NE(eq, std::string::npos) << txt << ": " << line;
            // The 3 skips " = ": in "5 = 10 20 30 40" the separator is found at position 1, and
            // reading starts at "10".
            std::istringstream numbers(line.substr(eq + 3));
            int x, y, w, h;
            ASSERT_TRUE(static_cast<bool>(numbers >> x >> y >> w >> h)) << txt << ": " << line;
            EXPECT_LE(x + w, size.width) << txt << ": " << line;
            EXPECT_LE(y + h, size.height) << txt << ": " << line;
            ++frames;
        }
        if (txt.filename() == "weebTrees.txt") {
            EXPECT_GE(frames, 19);
        }
        ++sheets;
    }
    EXPECT_GE(sheets, 2);
}

// The texture-atlas exports: sprites inside the sheet (after the byte-order
// mark the exporter writes), and one multi-sheet export for the refusal path.
TEST(ContentPack, TextureAtlasExportsAreConsistent) {
    const fs::path base = "assets/shared/images/characters/atlasdancer";
    std::string text = readFile(base / "spritemap.json");
    // The mark is required here, not just tolerated, so that the pack keeps a file that exercises
    // the reader's handling of it. The parse below has to cut off its three bytes first.
    ASSERT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u);
    simdjson::dom::parser parser;
    simdjson::dom::element map;
    ASSERT_EQ(parser.parse(text.substr(3)).get(map), simdjson::SUCCESS);
    ImageSize size;
    ASSERT_TRUE(decodePng(base / "spritemap.png", size));
    // Collects the names the sheet defines, so that each element of the timeline can be checked
    // against them further down.
    std::set<std::string> sprites;
    for (auto entry : map["ATLAS"]["SPRITES"].get_array()) {
        auto sprite = entry["SPRITE"];
        EXPECT_LE(sprite["x"].get_int64().value() + sprite["w"].get_int64().value(), size.width);
        EXPECT_LE(sprite["y"].get_int64().value() + sprite["h"].get_int64().value(), size.height);
        sprites.insert(std::string(sprite["name"].get_string().value()));
    }
    // A parser of its own, because using the first one again would invalidate the map read from
    // it.
    simdjson::dom::parser animationParser;
    bool ok = false;
    auto animation = parseJson(animationParser, base / "Animation.json", ok);
    ASSERT_TRUE(ok);
    for (auto layer : animation["ANIMATION"]["TIMELINE"]["LAYERS"].get_array())
        for (auto keyframe : layer["Frames"].get_array())
            for (auto element : keyframe["elements"].get_array())
                EXPECT_TRUE(sprites.count(std::string(element["ATLAS_SPRITE_instance"]["name"].get_string().value())));
    EXPECT_TRUE(fs::exists("assets/shared/images/characters/atlasmulti/spritemap1.json"));
}

TEST(ContentPack, NoteSheetStartsWithA160WideNote) {
    Sheet sheet;
    ASSERT_TRUE(readSparrow("assets/shared/images/NOTE_assets.xml", sheet));
    ASSERT_FALSE(sheet.frames.empty());
    // Checks the untrimmed width, so the first frame may be stored narrower than 160 as long as
    // its frameWidth says 160. First means first in the XML file, so the order of the frames
    // matters.
    EXPECT_EQ(sheet.frames.front().frameWidth, 160);
}

struct GridCase {
    const char* path;
    int width, height;
};

class GridSheet : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridSheet, HasItsCells) {
    ImageSize size;
    ASSERT_TRUE(decodePng(GetParam().path, size)) << GetParam().path;
    // An exact size, not a minimum: cells are cut at fixed positions, so any change of size would
    // move them. An icon strip of 300 by 150, for example, holds two cells of 150 pixels.
    EXPECT_EQ(size.width, GetParam().width);
    EXPECT_EQ(size.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Inventory, GridSheet,
                         ::testing::Values(GridCase{"assets/images/achievementgrid.png", 600, 600},
                                           GridCase{"assets/images/icons/icon-face.png", 300, 150},
                                           GridCase{"assets/images/icons/icon-bf.png", 300, 150},
                                           GridCase{"assets/shared/images/pixelUI/NOTE_assets.png", 68, 85},
                                           GridCase{"assets/shared/images/pixelUI/NOTE_assetsENDS.png", 28, 12}),
                         [](const auto& info) { return caseName(info.index, info.param.path); });

// Every character file names a sheet that has each animation's frames.
TEST(ContentPack, CharactersResolveTheirAnimations) {
    // Gathers the frame names or labels a character's art offers, whichever of the three formats
    // it uses, and then checks every animation of the character against that one list.
    for (const auto& path : filesWithExtension("assets/characters", ".json")) {
        simdjson::dom::parser parser;
        bool ok = false;
        auto root = parseJson(parser, path, ok);
        ASSERT_TRUE(ok) << path;
        std::string image(root["image"].get_string().value());
        fs::path base = fs::path("assets/shared/images") / image;
        std::vector<std::string> names;
        // The formats are tried in this order: a folder with Animation.json, then a packer text
        // file, then a Sparrow XML. The last is the fallback, so a character without any art fails
        // when its XML cannot be read.
        if (fs::exists(base / "Animation.json")) {
            // A texture-atlas export: its frame labels are the prefixes.
            simdjson::dom::parser atlasParser;
            // Needs a second parser: root still belongs to the first one and is read again after
            // this block.
            auto atlas = parseJson(atlasParser, base / "Animation.json", ok);
            ASSERT_TRUE(ok) << base;
            for (auto layer : atlas["ANIMATION"]["TIMELINE"]["LAYERS"].get_array())
                for (auto keyframe : layer["Frames"].get_array()) {
                    std::string_view label;
                    // Keyframes without a label are normal and are skipped, which is why this asks
                    // for an error code instead of calling value(). The label is copied into a
                    // string because its view dies with the parser at the end of the block.
                    if (keyframe["name"].get_string().get(label) == simdjson::SUCCESS) names.emplace_back(label);
                }
            EXPECT_TRUE(fs::exists(base / "spritemap.json")) << base;
            EXPECT_TRUE(fs::exists(base / "spritemap.png")) << base;
        } else if (fs::exists(base.string() + ".txt")) {
            std::ifstream in(base.string() + ".txt");
            std::string line;
            while (std::getline(in, line)) names.push_back(line.substr(0, line.find(" = ")));
        } else {
            Sheet sheet;
            ASSERT_TRUE(readSparrow(base.string() + ".xml", sheet)) << path;
            for (const auto& frame : sheet.frames) names.push_back(frame.name);
        }
        EXPECT_TRUE(root["position"].is_array()) << path;
        EXPECT_TRUE(root["camera_position"].is_array()) << path;
        EXPECT_TRUE(root["scale"].is_number()) << path;
        EXPECT_TRUE(fs::exists("assets/images/icons/icon-" + std::string(root["healthicon"].get_string().value()) + ".png"))
            << path;
        for (auto anim : root["animations"].get_array()) {
            std::string prefix(anim["name"].get_string().value());
            int matching = 0;
            for (const auto& name : names)
                if (name.rfind(prefix, 0) == 0) ++matching;
            EXPECT_GT(matching, 0) << path << " " << prefix;
            // Indices count within the frames that match the prefix, not within the whole sheet:
            // with 14 matches, 0 to 13 are valid. An empty list asks for no particular frames and
            // passes.
            for (auto index : anim["indices"].get_array()) EXPECT_LT(index.get_int64().value(), matching) << path << " " << prefix;
            EXPECT_GE(anim["offsets"].get_array().size(), 2u) << path;
        }
    }
}

// Charts of every week: present per difficulty, 16-step sections, lanes 0-7,
// and the last note inside the instrumental.
TEST(ContentPack, WeeksHaveValidChartsAndTracks) {
    // Counts charts, not songs: a song with three difficulties adds three.
    int charts = 0;
    for (const auto& weekPath : filesWithExtension("assets/weeks", ".json")) {
        simdjson::dom::parser weekParser;
        bool ok = false;
        auto week = parseJson(weekParser, weekPath, ok);
        ASSERT_TRUE(ok) << weekPath;
        std::string difficultyText(week["difficulties"].get_string().value());
        std::vector<std::string> difficulties;
        // An empty field stands for the three standard difficulties. The text is split at commas
        // without trimming, so a space after a comma would become part of the name and then of the
        // chart's file name.
        std::stringstream split(difficultyText.empty() ? "Easy,Normal,Hard" : difficultyText);
        for (std::string part; std::getline(split, part, ',');) difficulties.push_back(part);
        for (auto row : week["songs"].get_array()) {
            std::string name(row.at(0).get_string().value());
            std::string folder;
            // Builds the folder name from the song name by lowering the case and turning spaces
            // into hyphens: "His Fault" becomes "his-fault". Charts and audio are both looked up
            // under it.
            for (char c : name) folder += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            double instSeconds = oggSeconds("assets/songs/" + folder + "/Inst.ogg");
            ASSERT_GT(instSeconds, 0) << folder;
            for (const auto& difficulty : difficulties) {
                // "Normal" adds nothing to the file name, any other difficulty adds a hyphen and
                // its name, lowered in full by the next line. "Hard" for "His Fault" gives
                // "his-fault-hard.json" and "Normal" gives "his-fault.json".
                std::string suffix = difficulty == "Normal" ? "" : "-" + std::string(1, static_cast<char>(std::tolower(difficulty[0]))) + difficulty.substr(1);
                for (auto& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                fs::path chartPath = "assets/data/" + folder + "/" + folder + suffix + ".json";
                // The week's parser must be left alone while its songs are still being walked, so
                // each chart gets a parser of its own.
                simdjson::dom::parser parser;
                auto chart = parseJson(parser, chartPath, ok);
                ASSERT_TRUE(ok) << chartPath;
                auto song = chart["song"];
                EXPECT_EQ(std::string(song["song"].get_string().value()), name);
                EXPECT_GT(song["bpm"].get_double().value(), 0);
                // The latest end of any note in milliseconds. A chart without notes leaves it at
                // 0, which passes the comparison with the instrumental.
                double last = 0;
                for (auto section : song["notes"].get_array()) {
                    EXPECT_EQ(section["lengthInSteps"].get_int64().value(), 16) << chartPath;
                    for (auto note : section["sectionNotes"].get_array()) {
                        int64_t lane = note.at(1).get_int64().value();
                        EXPECT_GE(lane, 0) << chartPath;
                        EXPECT_LE(lane, 7) << chartPath;
                        // Entry 0 is the start of the note and entry 2 its hold length, so a long
                        // hold counts up to its end. The maximum is taken over all notes because a
                        // hold that starts earlier can end after the last one to start.
                        last = std::max(last, note.at(0).get_double().value() + note.at(2).get_double().value());
                    }
                }
                // Notes are in milliseconds and the track in seconds: a note at 60000 held for 500
                // ends at 60.5, so the instrumental must be longer than that.
                EXPECT_LT(last / 1000, instSeconds) << chartPath;
                // A voice track is required only where the chart asks for one, and it must then
                // match the instrumental to within a twentieth of a second.
                if (song["needsVoices"].get_bool().value()) {
                    EXPECT_NEAR(oggSeconds("assets/songs/" + folder + "/Voices.ogg"), instSeconds, 0.05) << folder;
                }
                ++charts;
            }
        }
    }
    EXPECT_GT(charts, 30);
}

struct LengthCase {
    const char* path;
    double minSeconds;
};

class AudioLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(AudioLength, DecodesToAtLeast) {
    // A file that is missing or broken yields -1, which is below every minimum in the list, so it
    // fails here too.
    EXPECT_GE(oggSeconds(GetParam().path), GetParam().minSeconds) << GetParam().path;
}

// The products are a number of steps times the seconds per step: 1729 * 0.05 is 86.45 seconds,
// 1424 * 0.075 is 106.8, and 1265 * 15.0 / 190 is about 99.9. The 15.0 keeps the last one in
// floating point; whole numbers would cut it to 99.
INSTANTIATE_TEST_SUITE_P(Inventory, AudioLength,
                         ::testing::Values(LengthCase{"assets/music/freakyMenu.ogg", 10},
                                           LengthCase{"assets/sounds/dialogue.ogg", 0.01},
                                           LengthCase{"assets/shared/sounds/train_passes.ogg", 6},
                                           LengthCase{"assets/shared/sounds/Senpai_Dies.ogg", 3.5},
                                           LengthCase{"assets/shared/music/breakfast.ogg", 20},
                                           LengthCase{"assets/shared/music/tea-time.ogg", 20},
                                           LengthCase{"assets/shared/music/offsetSong.ogg", 5},
                                           // Step tables run to fixed steps in these songs.
                                           LengthCase{"assets/songs/ablaze/Inst.ogg", 1729 * 0.05},
                                           LengthCase{"assets/songs/his-fault/Inst.ogg", 1424 * 0.075},
                                           LengthCase{"assets/songs/hammertime/Inst.ogg", 1265 * 15.0 / 190},
                                           LengthCase{"assets/songs/test/Voices.ogg", 1}),
                         [](const auto& info) { return caseName(info.index, info.param.path); });

TEST(ContentPack, EveryOggDecodes) {
    // Covers the tracks that no other test names. EXPECT lets the loop go on after a failure, so
    // one run reports every bad file.
    for (const auto& path : filesWithExtension("assets", ".ogg")) EXPECT_GT(oggSeconds(path), 0) << path;
}

TEST(ContentPack, FontsLoadAndCoverPrintableAscii) {
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    // arcade.ttf and arcade.TTF are two separate files where the file system distinguishes case,
    // so both spellings are checked.
    for (const char* file : {"assets/fonts/vcr.ttf", "assets/fonts/pixel.otf", "assets/fonts/smw.ttf", "assets/fonts/nes.otf",
                             "assets/fonts/arcade.ttf", "assets/fonts/arcade.TTF", "assets/engine/fonts/sans.ttf",
                             "assets/engine/fonts/mono.ttf"}) {
        FT_Face face;
        ASSERT_EQ(FT_New_Face(library, file, 0, &face), 0) << file;
        // FreeType answers index 0 for a character the font does not map, so a nonzero index means
        // a glyph is there. The range runs from the space to the tilde, 95 characters.
        for (FT_ULong c = 32; c <= 126; ++c) EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << file << " " << c;
        FT_Done_Face(face);
    }
    // Comes after the faces have been released, since they belong to the library.
    FT_Done_FreeType(library);
}

// ---- Through the game's own asset paths and atlas readers --------------------

class ContentThroughPaths : public ::testing::Test {
protected:
    // The current level is state shared through Paths, and some tests set it. Resetting before and
    // after each test lets every one start without a level, whatever order they run in.
    void SetUp() override {
        Paths::resetForTests();
        FlxG::initServices();
    }
    void TearDown() override {
        FlxG::resetGlobals();
        Paths::resetForTests();
    }

    // Frames the game's addByPrefix finds for a prefix of a sheet.
    static int prefixFrames(const Ref<FlxAtlasFrames>& atlas, const std::string& prefix) {
        // A sheet that did not load counts as zero frames, so the caller's comparison fails with
        // the sheet's name in the message instead of the test crashing.
        if (!atlas) return 0;
        auto sprite = makeRef<FlxSprite>();
        sprite->setFrames(atlas);
        // Goes through the game's own lookup, unlike sequence() above, which only compares names.
        // The rate of 24 and the missing loop do not affect the frame count.
        sprite->animation->addByPrefix("probe", prefix, 24, false);
        Ref<FlxAnimation> animation = sprite->animation->getByName("probe");
        // No animation under the name means that nothing matched, which counts as 0. The count is
        // taken before the sprite is destroyed.
        int count = animation ? animation->numFrames() : 0;
        sprite->destroy();
        return count;
    }
};

// Menus run before any level is set: their sheets come from the default library.
TEST_F(ContentThroughPaths, MenuSheetsResolveWithoutALevel) {
    const std::pair<const char*, const char*> sheets[] = {
        {"alphabet", "A bold"},           {"alphabet", "question mark"},       {"checkboxanim", "checkbox anim0"},
        {"logoBumpin", "logo bumpin"},   {"titleEnter", "ENTER PRESSED"},      {"mainmenu/hand", "hand thing"},
        {"campaign_menu_UI_assets", "arrow push left"}, {"menucharacters/Menu_Dad", "M Dad Idle"},
        {"menucharacters/Menu_BF", "M bf HEY"},         {"chart_quant", "chart_quant"},
        {"dialogue/BF_Dialogue", "BF talk loop"}};
    // No level is set in this test, so each key has to resolve without one. A failure names both
    // the key and the prefix.
    for (const auto& [key, prefix] : sheets) EXPECT_GT(prefixFrames(Paths::getSparrowAtlas(key), prefix), 0) << key << " / " << prefix;
    Ref<FlxGraphic> icon = Paths::image("icons/icon-face");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), 300);
}

// Gameplay sets the level "shared" (stage directories name no library).
TEST_F(ContentThroughPaths, GameplaySheetsResolveInTheSharedLevel) {
    // Has to come before the lookups: the keys below name no library, so it is the level that
    // leads them to the shared one.
    Paths::setCurrentLevel("shared");
    EXPECT_GE(prefixFrames(Paths::getSparrowAtlas("characters/BOYFRIEND"), "BF idle dance"), 11);
    EXPECT_GE(prefixFrames(Paths::getSparrowAtlas("characters/BOYFRIEND"), "BF dies"), 13);
    EXPECT_GT(prefixFrames(Paths::getSparrowAtlas("characters/DADDY_DEAREST"), "Dad Sing Note LEFT"), 0);
    EXPECT_GE(prefixFrames(Paths::getSparrowAtlas("characters/GF_assets"), "GF Dancing Beat"), 31);
    EXPECT_GT(prefixFrames(Paths::getSparrowAtlas("NOTE_assets"), "purple0"), 0);
    EXPECT_GT(prefixFrames(Paths::getSparrowAtlas("NOTE_assets"), "pruple end hold"), 0);
    EXPECT_GT(prefixFrames(Paths::getSparrowAtlas("noteSplashes"), "note splash red 2"), 0);
    EXPECT_GT(prefixFrames(Paths::getSparrowAtlas("speech_bubble"), "speech bubble Middle loud open"), 0);
    EXPECT_GE(prefixFrames(Paths::getSparrowAtlas("weeb/pixelUI/dialogueBox-evil"), "Spirit Textbox spawn"), 12);
    EXPECT_GE(prefixFrames(Paths::getSparrowAtlas("weeb/bgFreaks"), "BG girls group"), 30);
    Ref<FlxAtlasFrames> trees = Paths::getPackerAtlas("weeb/weebTrees");
    // Checked with ASSERT because the next line dereferences it; a failure ends the test here.
    ASSERT_NE(trees, nullptr);
    EXPECT_GE(trees->numFrames(), 19);
    ASSERT_NE(Paths::getPackerAtlas("characters/spirit"), nullptr);
    Ref<FlxGraphic> pixelNotes = Paths::image("pixelUI/NOTE_assets");
    ASSERT_NE(pixelNotes, nullptr);
    EXPECT_EQ(pixelNotes->width(), 68);
    EXPECT_EQ(pixelNotes->height(), 85);
}

TEST_F(ContentThroughPaths, SongTracksSoundsAndMusicDecode) {
    // Songs are asked for by their display names, so "His Fault" also tests that Paths finds the
    // folder "his-fault".
    EXPECT_FALSE(Paths::inst("Tutorial")->empty());
    EXPECT_FALSE(Paths::voices("His Fault")->empty());
    EXPECT_FALSE(Paths::music("freakyMenu")->empty());
    EXPECT_FALSE(Paths::sound("scrollMenu")->empty());
    // Set only at this point, so the menu music and sound above have to be found without a level,
    // while the gameplay sounds below are looked up with one.
    Paths::setCurrentLevel("shared");
    EXPECT_FALSE(Paths::sound("hitsound")->empty());
    EXPECT_FALSE(Paths::music("breakfast")->empty());
    EXPECT_FALSE(Paths::sound("jumperr lines/jumperrline11")->empty());
}

// The title screen's table of jingles names sounds the pack must hold.
TEST_F(ContentThroughPaths, TitleJinglesAndPicturesExist) {
    // Walks the game's own table, so a jingle added there is checked without a change to this
    // test.
    for (const auto& jingle : TitleState::JINGLES) {
        Ref<Sound> sound = Paths::sound(jingle.sound);
        ASSERT_NE(sound, nullptr) << jingle.sound;
        EXPECT_GT(sound->length(), 0) << jingle.sound;
    }
    // Read straight from disk by the title screen, so it must be a plain file.
    EXPECT_TRUE(fs::is_regular_file("assets/images/titleEnter.png"));
    EXPECT_TRUE(fs::is_regular_file("assets/images/titleEnter.xml"));
    EXPECT_NE(Paths::image("ridgecast_logo"), nullptr);
    EXPECT_GE(prefixFrames(Paths::getSparrowAtlas("gfDanceTitle"), "gfDance"), 31);
    // Only the presence of the text is checked; an empty file would pass.
    EXPECT_TRUE(Paths::assetText(Paths::getPreloadPath("data/introText.txt")).has_value());
}

TEST_F(ContentThroughPaths, FontsResolveByFileName) {
    // Resolves the names through Paths and checks that the result is a file on disk, while the
    // FreeType test opens fixed paths.
    for (const char* font : {"vcr.ttf", "pixel.otf", "smw.ttf", "nes.otf", "arcade.ttf", "arcade.TTF"})
        EXPECT_TRUE(fs::is_regular_file(Paths::font(font))) << font;
}

}  // namespace
