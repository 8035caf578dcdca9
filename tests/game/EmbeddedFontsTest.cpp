// The five fonts compiled into the program: the files the content pack
// ships, registered under the names the game's texts use, drawn without any
// font file on disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EmbeddedFonts.h"
#include "ManifestResources.h"
#include "TraceCapture.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"
#include "openfl/text/Font.h"
#include "test/TestDriver.h"

namespace {

TEST(EmbeddedFonts, TheFiveFilesOfTheContentPack) {
    std::vector<std::string> files;
    for (const EmbeddedFont& font : EmbeddedFonts::all()) files.push_back(font.file);
    EXPECT_EQ(files, (std::vector<std::string>{"arcade.ttf", "nes.otf", "pixel.otf", "smw.ttf", "vcr.ttf"}));
    EXPECT_EQ(files, ManifestResources::fontFiles());
    for (const EmbeddedFont& font : EmbeddedFonts::all()) {
        SCOPED_TRACE(font.file);
        ASSERT_GT(font.bytes.size(), 1000u);
        // The very bytes of the pack's copy (the tests run in the game folder).
        std::ifstream shipped(std::string("assets/fonts/") + font.file, std::ios::binary);
        if (!shipped) continue;
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(shipped)), {});
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), font.bytes.begin(), font.bytes.end()));
    }
}

// Ink of a one-line text, as a mask of the pixels that differ from the background.
std::vector<bool> inkOf(const Ref<BitmapData>& image, int top, int height) {
    std::vector<bool> ink;
    for (int y = top; y < top + height; ++y)
        for (int x = 0; x < image->width(); ++x) ink.push_back((image->getPixel32(x, y) & 0xFFFFFF) != 0);
    return ink;
}

TEST(EmbeddedFonts, TheTwoFamiliesDrawWithoutFontFilesOrAliases) {
    // No content folder at all: nothing comes from disk or from aliases.json.
    Font::reset();
    const std::string savedRoot = ManifestResources::rootPath;
    ManifestResources::rootPath = "/nonexistent-root/";
    ManifestResources::registerFonts();
    ManifestResources::rootPath = savedRoot;

    TraceCapture trace;
    for (const char* family : {"VCR OSD Mono", "Pixel Arial 11 Bold", "Pixel Arial 11", "assets/fonts/smw.ttf"}) {
        SCOPED_TRACE(family);
        EXPECT_NE(Font::resolve(family), Font::defaultFontFile());
    }
    EXPECT_FALSE(trace.contains("font"));

    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    config.stageWidth = 640;
    config.stageHeight = 240;
    auto state = makeRef<FlxState>();
    TestDriver driver([state] { return state; }, config);
    driver.step();
    const std::string line = "Ashen 42 moor";
    auto vcr = makeRef<FlxText>(0, 0, 640, line, 32);
    vcr->setFormat("VCR OSD Mono", 32, 0xFFFFFFFF, "left");
    auto pixel = makeRef<FlxText>(0, 60, 640, line, 32);
    pixel->setFormat("Pixel Arial 11 Bold", 32, 0xFFFFFFFF, "left");
    auto fallback = makeRef<FlxText>(0, 120, 640, line, 32);
    fallback->setFormat("", 32, 0xFFFFFFFF, "left");
    state->add(vcr);
    state->add(pixel);
    state->add(fallback);
    driver.step();
    Ref<BitmapData> image = FlxG::game->captureFrame();
    ASSERT_TRUE(image);
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR")) image->savePNG(std::string(dir) + "/embedded-fonts.png");
    const std::vector<bool> fallbackInk = inkOf(image, 120, 50);
    for (int top : {0, 60}) {
        const std::vector<bool> ink = inkOf(image, top, 50);
        EXPECT_GT(std::count(ink.begin(), ink.end(), true), 200) << top;
        EXPECT_NE(ink, fallbackInk) << "drawn in its own font, not the fallback: " << top;
    }
    EXPECT_FALSE(trace.contains("font"));
    Font::reset();
}

}  // namespace
