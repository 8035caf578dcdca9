// Font files that exist but do not load: the text keeps its font name and
// draws with the default font, with one trace naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "RenderFixture.h"
#include "TraceCapture.h"
#include "flixel/text/FlxText.h"
#include "openfl/text/Font.h"

namespace {

namespace fs = std::filesystem;

// Feeds damaged, late and in-memory fonts to the font registry and checks which file each name
// resolves to. Every test works in a temporary folder of its own process and starts from a reset
// registry, since registrations are shared by the whole program. The installed default font serves
// as the fallback and as the source of valid bytes, so setup stops the test when there is none.
class FontFiles : public RenderScene {
protected:
    void SetUp() override {
        start(false);
        Font::reset();
        ASSERT_FALSE(Font::defaultFontFile().empty()) << "no default font installed";
        folder = fs::temp_directory_path() / ("font-files-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        // Registered names may point into the folder, so they are dropped before its files
        // disappear.
        Font::reset();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(FontFiles, AFileThatDoesNotLoadFallsBackToTheDefaultWithOneTraceNamingIt) {
    std::ifstream in(Font::defaultFontFile(), std::ios::binary);
    std::string real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Three ways to fail: bytes that are no font, a real font cut after 64 bytes, and a file with
    // no bytes at all.
    const std::pair<const char*, std::string> damaged[] = {{"garbage.ttf", "this is not a font at all"},
                                                           {"truncated.ttf", real.substr(0, 64)},
                                                           {"empty.otf", ""}};
    FlxText reference(0, 0, 0, "Wide text", 16);
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        const std::string file = (folder / name).string();
        std::ofstream(file, std::ios::binary) << bytes;
        TraceCapture trace;
        FlxText text(0, 0, 0, "Wide text", 16);
        text.setFont(file);
        // The repeated call, like the resolve below, must not trace again: the failure is reported
        // once for each file.
        text.setFont(file);
        EXPECT_EQ(text.font(), file);
        EXPECT_EQ(Font::resolve(file), Font::defaultFontFile());
        EXPECT_EQ(text.width, reference.width);  // measured with the default font, not blank
        ASSERT_EQ(trace.lines().size(), 1u);
        EXPECT_NE(trace.lines()[0].find(file), std::string::npos);
    }
    // A family registered to such a file falls back the same way.
    Font::registerFont("Broken Family", (folder / "garbage.ttf").string());
    EXPECT_EQ(Font::resolve("Broken Family"), Font::defaultFontFile());
}

// A failed lookup must not stick. Were the fallback remembered for the name, the later
// registration would have no effect.
TEST_F(FontFiles, ANameLookedUpBeforeItIsRegisteredFindsItsFontAfterwards) {
    const std::string name = (folder / "late.ttf").string();
    EXPECT_EQ(Font::resolve(name), Font::defaultFontFile());  // not there yet: traced, the default
    fs::copy_file(Font::defaultFontFile(), folder / "copy.ttf");
    Font::registerFont(name, (folder / "copy.ttf").string());
    EXPECT_EQ(Font::resolve(name), (folder / "copy.ttf").string());
    std::ifstream in(Font::defaultFontFile(), std::ios::binary);
    // Static, because registration receives a bare pointer and a length; the bytes then stay valid
    // through the reset in TearDown.
    static const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Font::resolve("Late Family"), Font::defaultFontFile());
    Font::registerFontData("Late Family", {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    // The data equals the default font's, so only the resolved name can tell that the registered
    // copy was chosen.
    EXPECT_NE(Font::resolve("Late Family"), Font::defaultFontFile());
}

}  // namespace
