// What the content pack draws, checked the way a player sees it: the sprite
// font as the game lays it out (every glyph of the three character classes
// on one baseline with its ink where a reader expects it, neighbours a small
// even gap apart), the frames of characters, health icons and menu
// characters holding their whole drawing, booklet pages with text to read
// and a dialogue hand that points.
// Runs with the game folder as the working directory.
#include <gtest/gtest.h>

#include <pugixml.hpp>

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
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AlphaCharacter.h"
#include "Alphabet.h"
#include "Paths.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFrame.h"
#include "flixel/math/FlxPoint.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace {

// The opaque pixels of a glyph where the game draws it (size 1: no scaling).
struct Ink {
    double left = 0, top = 0, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < left; }
};

Ink inkOf(const FlxSprite& glyph) {
    Ink ink;
    if (!glyph.frame || !glyph.frame->parent || !glyph.frame->parent->bitmap) return ink;
    const FlxFrame& frame = *glyph.frame;
    const BitmapData& sheet = *frame.parent->bitmap;
    const int x0 = static_cast<int>(frame.frame.x), y0 = static_cast<int>(frame.frame.y);
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (int y = 0; y < static_cast<int>(frame.frame.height); ++y)
        for (int x = 0; x < static_cast<int>(frame.frame.width); ++x)
            if ((sheet.getPixel32(x0 + x, y0 + y) >> 24) >= 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return ink;
    const double originX = glyph.x - glyph.offset->x + frame.offset.x;
    const double originY = glyph.y - glyph.offset->y + frame.offset.y;
    return {originX + left, originY + top, originX + right, originY + bottom};
}

class ContentGlyphs : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::resetForTests();
        driver = std::make_unique<TestDriver>([s = state] { return s; });
        driver->step();
    }
    void TearDown() override {
        driver.reset();
        Paths::resetForTests();
    }

    std::vector<Ink> layout(const std::string& text, bool bold) {
        auto line = makeRef<Alphabet>(0, 0, text, bold, false);
        state->add(line);
        std::vector<Ink> out;
        for (const auto& glyph : line->lettersArray) out.push_back(inkOf(*glyph));
        return out;
    }

    // The line a font stands on and the top of its capitals, from "H".
    struct Line {
        double capTop = 0, baseline = 0;
        double at(double fraction) const { return capTop + fraction * (baseline - capTop); }
    };
    Line lineOf(bool bold) {
        std::vector<Ink> h = layout("H", bold);
        EXPECT_EQ(h.size(), 1u);
        return h.empty() ? Line{} : Line{h[0].top, h[0].bottom};
    }

    Ref<FlxState> state = makeRef<FlxState>();
    std::unique_ptr<TestDriver> driver;
};

// Where a glyph's ink may lie, as fractions of the cap height: 0 is the top
// of a capital, 1 the baseline, above 1 below it.
struct Placement {
    const char* glyphs;
    double topMin, topMax, bottomMin, bottomMax;
};

// Letters and digits of cap height stand exactly on the baseline (a few
// pixels of anti-aliasing and outline either way); the rest by shape.
const Placement kCapitals{"ABCDEFGHIKLMNOPRSTUVWXYZ0123456789", -0.08, 0.08, 0.95, 1.05};
const Placement kSymbols[] = {
    {".", 0.55, 1.0, 0.95, 1.05},     {",", 0.55, 1.0, 1.02, 1.5},       {"-", 0.35, 0.65, 0.45, 0.8},
    {"'", -0.1, 0.1, 0.15, 0.6},      {"()[]|", -0.2, 0.05, 1.05, 1.45}, {"!?", -0.08, 0.08, 0.95, 1.05},
    {":;", 0.15, 0.45, 0.95, 1.5},    {"+<>", 0.0, 0.4, 0.7, 1.05},      {"=~", 0.2, 0.6, 0.45, 0.85},
    {"^*", -0.1, 0.1, 0.25, 0.7},     {"#$%@", -0.2, 0.1, 0.95, 1.3},
};
const Placement kPlainLower[] = {
    {"acemnorsuvwxz", 0.2, 0.35, 0.95, 1.05}, {"bdhkl", -0.1, 0.05, 0.95, 1.05}, {"gpqy", 0.2, 0.35, 1.15, 1.4},
    {"ij", -0.05, 0.1, 0.95, 1.4},            {"ft", -0.1, 0.25, 0.95, 1.05},
};

void expectPlaced(const Placement& rule, const std::vector<Ink>& inks, double capTop, double baseline,
                  const char* font) {
    const double cap = baseline - capTop;
    const std::string glyphs = rule.glyphs;
    ASSERT_EQ(inks.size(), glyphs.size()) << font;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Ink& ink = inks[i];
        ASSERT_FALSE(ink.empty()) << font << " '" << glyphs[i] << "' draws nothing";
        const double top = (ink.top - capTop) / cap, bottom = (ink.bottom - capTop) / cap;
        EXPECT_TRUE(top >= rule.topMin && top <= rule.topMax && bottom >= rule.bottomMin && bottom <= rule.bottomMax)
            << font << " '" << glyphs[i] << "' ink from " << top << " to " << bottom << " of the cap height";
    }
}

TEST_F(ContentGlyphs, EveryGlyphStandsOnTheBaselineWhereItsShapeBelongs) {
    for (bool bold : {true, false}) {
        const char* font = bold ? "bold" : "plain";
        const Line line = lineOf(bold);
        ASSERT_GT(line.baseline - line.capTop, 20) << font;
        // Bold letters are capitals whichever case is asked for.
        std::vector<Placement> rules = {kCapitals};
        rules.insert(rules.end(), std::begin(kSymbols), std::end(kSymbols));
        if (bold) rules.push_back({"abcxyz", -0.08, 0.08, 0.95, 1.05});
        else rules.insert(rules.end(), std::begin(kPlainLower), std::end(kPlainLower));
        for (const Placement& rule : rules) {
            // One glyph a line: a glyph's neighbours never move it.
            std::vector<Ink> inks;
            for (const char* c = rule.glyphs; *c; ++c) {
                std::vector<Ink> one = layout(std::string(1, *c), bold);
                inks.push_back(one.empty() ? Ink{} : one[0]);
            }
            expectPlaced(rule, inks, line.capTop, line.baseline, font);
        }
        // "_" is a space in bold text and a low line in plain text.
        if (!bold) expectPlaced({"_", 0.95, 1.3, 1.0, 1.4}, layout("_", false), line.capTop, line.baseline, font);
    }
}

// In words, each glyph's ink starts a few pixels after the one before ends:
// no overlap, no hole wider than a thin letter.
TEST_F(ContentGlyphs, WordsSetTheirGlyphsAnEvenGapApart) {
    const char* words[] = {"(NORMAL)", "ANTI-ALIASING", "3.50", "IT'S", "[A]+B=C", "WHAT?!", "HIT:50%", "ILLICIT"};
    for (bool bold : {true, false}) {
        for (const char* word : words) {
            const std::vector<Ink> inks = layout(word, bold);
            ASSERT_EQ(inks.size(), std::string(word).size()) << word;
            for (std::size_t i = 1; i < inks.size(); ++i) {
                const double gap = inks[i].left - inks[i - 1].right - 1;
                const double most = word[i - 1] == ')' || word[i - 1] == '.' ? 14 : 10;
                EXPECT_TRUE(gap >= 0 && gap <= most)
                    << (bold ? "bold " : "plain ") << word << ": " << gap << " px between '" << word[i - 1] << "' and '"
                    << word[i] << "'";
            }
        }
    }
}

// ---- Frames that hold their whole drawing ----

namespace fs = std::filesystem;

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    unsigned alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
};

bool loadImage(const fs::path& path, Image& image) {
    int channels = 0;
    unsigned char* pixels = stbi_load(path.string().c_str(), &image.width, &image.height, &channels, 4);
    if (!pixels) return false;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return true;
}

// One frame of a sheet: its rectangle in the image, and where that sits in
// the frame the game shows (a trimmed frame stands inside a larger one).
struct SheetFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0, frameWidth = 0, frameHeight = 0;
};

std::vector<SheetFrame> sparrowFrames(const fs::path& xml) {
    std::vector<SheetFrame> out;
    pugi::xml_document doc;
    if (!doc.load_file(xml.string().c_str())) return out;
    for (pugi::xml_node node : doc.child("TextureAtlas").children("SubTexture")) {
        SheetFrame f{node.attribute("name").as_string(), node.attribute("x").as_int(), node.attribute("y").as_int(),
                     node.attribute("width").as_int(), node.attribute("height").as_int()};
        f.left = -node.attribute("frameX").as_int(0);
        f.top = -node.attribute("frameY").as_int(0);
        f.frameWidth = node.attribute("frameWidth").as_int(f.width);
        f.frameHeight = node.attribute("frameHeight").as_int(f.height);
        out.push_back(f);
    }
    return out;
}

std::vector<SheetFrame> packerFrames(const fs::path& txt) {
    std::vector<SheetFrame> out;
    std::ifstream in(txt);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find(" = ");
        if (eq == std::string::npos) continue;
        SheetFrame f;
        f.name = line.substr(0, eq);
        std::istringstream(line.substr(eq + 3)) >> f.x >> f.y >> f.width >> f.height;
        f.frameWidth = f.width;
        f.frameHeight = f.height;
        out.push_back(f);
    }
    return out;
}

// Cells of a health-icon strip: 150-pixel squares side by side.
std::vector<SheetFrame> iconCells(const Image& strip) {
    std::vector<SheetFrame> out;
    for (int x = 0; x + 150 <= strip.width; x += 150)
        out.push_back({"cell " + std::to_string(x / 150), x, 0, 150, std::min(150, strip.height), 0, 0, 150,
                       std::min(150, strip.height)});
    return out;
}

// Names the sides of the shown frame that the frame's art touches.
std::string touchedEdges(const Image& sheet, const SheetFrame& f) {
    bool left = false, right = false, top = false, bottom = false;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (sheet.alpha(f.x + x, f.y + y) == 0) continue;
            const int fx = f.left + x, fy = f.top + y;
            left = left || fx == 0;
            right = right || fx == f.frameWidth - 1;
            top = top || fy == 0;
            bottom = bottom || fy == f.frameHeight - 1;
        }
    std::string out;
    if (left) out += " left";
    if (right) out += " right";
    if (top) out += " top";
    if (bottom) out += " bottom";
    return out;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string imageField(const fs::path& json) {
    static const std::regex field("\"image\"\\s*:\\s*\"([^\"]+)\"");
    std::smatch match;
    const std::string text = readText(json);
    return std::regex_search(text, match, field) ? match[1].str() : "";
}

struct ArtSheet {
    std::string label;
    fs::path image;
    std::vector<SheetFrame> frames;
};

// Every character's sheet, every menu character's and every health icon.
std::vector<ArtSheet> figureSheets() {
    std::vector<ArtSheet> sheets;
    for (const auto& entry : fs::directory_iterator("assets/characters")) {
        if (entry.path().extension() != ".json") continue;
        const fs::path base = fs::path("assets/shared/images") / imageField(entry.path());
        if (fs::exists(base.string() + ".xml"))
            sheets.push_back({entry.path().stem().string(), base.string() + ".png", sparrowFrames(base.string() + ".xml")});
        else if (fs::exists(base.string() + ".txt"))
            sheets.push_back({entry.path().stem().string(), base.string() + ".png", packerFrames(base.string() + ".txt")});
        // A texture-atlas character is made of symbol pieces, not whole frames.
    }
    for (const auto& entry : fs::directory_iterator("assets/images/menucharacters")) {
        if (entry.path().extension() != ".json") continue;
        const fs::path base = fs::path("assets/images/menucharacters") / imageField(entry.path());
        sheets.push_back({"menu " + entry.path().stem().string(), base.string() + ".png", sparrowFrames(base.string() + ".xml")});
    }
    for (const auto& entry : fs::directory_iterator("assets/images/icons")) {
        if (entry.path().extension() != ".png") continue;
        Image strip;
        if (loadImage(entry.path(), strip)) sheets.push_back({entry.path().stem().string(), entry.path(), iconCells(strip)});
    }
    std::sort(sheets.begin(), sheets.end(), [](const ArtSheet& a, const ArtSheet& b) { return a.label < b.label; });
    return sheets;
}

TEST(ContentArt, EveryFigureFrameHoldsItsWholeDrawing) {
    const std::vector<ArtSheet> sheets = figureSheets();
    ASSERT_GE(sheets.size(), 20u);
    for (const ArtSheet& sheet : sheets) {
        Image image;
        ASSERT_TRUE(loadImage(sheet.image, image)) << sheet.image;
        ASSERT_FALSE(sheet.frames.empty()) << sheet.label;
        // One line per animation: its frames share their pose's extent.
        std::string lastReported;
        for (const SheetFrame& frame : sheet.frames) {
            ASSERT_LE(frame.x + frame.width, image.width) << sheet.label << " " << frame.name;
            ASSERT_LE(frame.y + frame.height, image.height) << sheet.label << " " << frame.name;
            const std::string edges = touchedEdges(image, frame);
            const std::string animation = frame.name.substr(0, frame.name.find_last_not_of("0123456789") + 1);
            if (!edges.empty() && animation != lastReported) {
                ADD_FAILURE() << sheet.label << " \"" << frame.name << "\": the drawing runs off the frame at" << edges;
                lastReported = animation;
            }
        }
    }
}

// ---- Pictures with something to read or to recognise ----

double luma(const Image& image, int x, int y) {
    const unsigned char* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
}

// Lines of dark text in a box of a page: runs of rows holding dark ink.
int textLines(const Image& page, int x0, int y0, int x1, int y1) {
    int lines = 0;
    bool inLine = false;
    for (int y = y0; y < y1; ++y) {
        int ink = 0;
        for (int x = x0; x < x1; ++x)
            if (page.alpha(x, y) > 128 && luma(page, x, y) < 110) ++ink;
        const bool textRow = ink >= 3;
        if (textRow && !inLine) ++lines;
        inLine = textRow;
    }
    return lines;
}

TEST(ContentArt, EveryBookletPageHoldsLinesOfText) {
    std::vector<std::vector<unsigned char>> seen;
    for (int n = 1; n <= 17; ++n) {
        Image page;
        const fs::path path = "assets/images/manual-fuckyoudree/Page" + std::to_string(n) + ".png";
        ASSERT_TRUE(loadImage(path, page)) << path;
        // Below the heading, inside the page's frame.
        EXPECT_GE(textLines(page, 60, page.height / 5, page.width - 60, page.height - 90), 5) << path;
        for (const auto& other : seen) EXPECT_NE(other, page.rgba) << path << " repeats an earlier page";
        seen.push_back(page.rgba);
    }
}

// The dialogue box's "go on" sign reads as a pointing hand: an outlined
// shape whose right part narrows to a finger.
TEST(ContentArt, TheDialogueHandIsAnOutlinedPointingHand) {
    Image hand;
    ASSERT_TRUE(loadImage("assets/shared/images/weeb/pixelUI/hand_textbox.png", hand));
    int opaque = 0, dark = 0, tallest = 0;
    std::vector<int> columnHeight(static_cast<std::size_t>(hand.width), 0);
    for (int x = 0; x < hand.width; ++x)
        for (int y = 0; y < hand.height; ++y)
            if (hand.alpha(x, y) > 128) {
                ++opaque;
                ++columnHeight[static_cast<std::size_t>(x)];
                if (luma(hand, x, y) < 90) ++dark;
            }
    for (int h : columnHeight) tallest = std::max(tallest, h);
    ASSERT_GT(opaque, 0);
    EXPECT_GT(dark * 6, opaque) << "an outline round the hand";
    int right = hand.width - 1;
    while (right > 0 && columnHeight[static_cast<std::size_t>(right)] == 0) --right;
    for (int x = right - 3; x <= right; ++x)
        EXPECT_LE(columnHeight[static_cast<std::size_t>(x)] * 2, tallest) << "the finger at column " << x;
}

}  // namespace
