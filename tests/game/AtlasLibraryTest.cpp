// The atlas export reader: frame rate, symbol table, preprocessing, pools.
#include <gtest/gtest.h>

#include <stdexcept>

#include "AtlasFixture.h"
#include "animateatlas/SpriteMovieClip.h"
#include "animateatlas/SpriteSymbol.h"

using namespace atlasfixture;

namespace {

// Smallest main timeline used here: one layer with a single empty keyframe of duration 1. Tests
// recognise it by that duration.
const std::string EMPTY_MAIN = symbol("main", layer("l", keyframe(0, 1, "")));

// metadata is the raw JSON handed to the fixture's animation() builder, and expected is the rate
// that the library and its clips must then report.
struct RateCase {
    std::string metadata;
    double expected;
};

class AtlasFrameRate : public ::testing::TestWithParam<RateCase> {};

// A rate of 30 is taken over, while 0, -5 and a metadata object without the key all fall back to
// 24. The clip is checked too, because it has to pass on the library's rate as long as none is set
// on it.
TEST_P(AtlasFrameRate, ComesFromMetadataOnlyWhenPositive) {
    auto lib = library(animation(EMPTY_MAIN, "", GetParam().metadata));
    EXPECT_DOUBLE_EQ(lib->frameRate, GetParam().expected);
    EXPECT_DOUBLE_EQ(lib->createAnimation()->framerate(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Metadata, AtlasFrameRate,
                         ::testing::Values(RateCase{"", 24}, RateCase{R"({"framerate":0})", 24},
                                           RateCase{R"({"framerate":-5})", 24}, RateCase{R"({"framerate":30})", 30},
                                           RateCase{R"({})", 24}));

// The file's own "main" and "___atlas_sprite___" have a keyframe of duration 9, so reading 1 and
// an empty layer list below proves that both were replaced and not merged.
TEST(AtlasLibrary, MainAnimationAndPseudoSymbolReplaceFileSymbols) {
    const std::string fileMain = symbol("main", layer("a", keyframe(0, 9, "")));
    const std::string fileSprite = symbol("___atlas_sprite___", layer("a", keyframe(0, 9, "")));
    auto lib = library(animation(EMPTY_MAIN, fileMain + "," + fileSprite + "," + symbol("Run idle", "") + "," +
                                                 symbol("runner", "") + "," + symbol("run_fast", "")));
    EXPECT_EQ(lib->_defaultSymbolName, "main");
    EXPECT_EQ(lib->getSymbolData("main").get("TIMELINE").getArray("LAYERS")->at(0).getArray("Frames")->at(0).getInt(
                  "duration"),
              1);
    EXPECT_EQ(lib->getSymbolData("___atlas_sprite___").get("TIMELINE").getArray("LAYERS")->items.size(), 0u);
    EXPECT_TRUE(lib->hasAnimation("___atlas_sprite___"));
    EXPECT_FALSE(lib->hasSymbol("nothing"));
    // The order ignores case, or "Run idle" would come before "main"; '_' sorts before 'n', which
    // puts "run_fast" ahead of "runner". The pseudo-symbol is left out of the list although
    // hasAnimation() knows it.
    EXPECT_EQ(lib->getAnimationNames(), (std::vector<std::string>{"main", "Run idle", "run_fast", "runner"}));
    // The prefix match does respect case, so "Run idle" drops out.
    EXPECT_EQ(lib->getAnimationNames("run"), (std::vector<std::string>{"run_fast", "runner"}));
}

// The export lists the top layer first, and preprocessing turns the list round so that drawing in
// index order goes from bottom to top. The reversal must happen once per record, since a second
// one would put the layers back in file order.
TEST(AtlasLibrary, PreprocessingReversesLayersOnceAndRewritesSprites) {
    const std::string twoLayers = symbol("two", layer("top", keyframe(0, 1, spriteElement("red", 3, 4))) + "," +
                                                    layer("bottom", keyframe(0, 1, "")));
    auto lib = library(animation(EMPTY_MAIN, twoLayers));
    Value record = lib->getSymbolData("two");
    ArrayRef layers = record.get("TIMELINE").getArray("LAYERS");
    EXPECT_EQ(layers->at(0).getString("Layer_name"), "bottom");
    lib->preprocessSymbolData(record);  // marked sorted: stays as it is
    EXPECT_EQ(layers->at(0).getString("Layer_name"), "bottom");

    // Index 1 is the "top" layer after the reversal. Its sprite element has become an instance of
    // the pseudo-symbol, so the player has a single kind of element to handle.
    const Value element = layers->at(1).getArray("Frames")->at(0).getArray("elements")->at(0);
    EXPECT_TRUE(element.get("ATLAS_SPRITE_instance").isNull());
    const Value& inst = element.get("SYMBOL_Instance");
    EXPECT_EQ(inst.getString("SYMBOL_name"), "___atlas_sprite___");
    EXPECT_EQ(inst.getString("symbolType"), "graphic");
    EXPECT_EQ(inst.getString("loop"), "loop");
    // The default of -1 tells a missing field from a stored 0.
    EXPECT_EQ(inst.getInt("firstFrame", -1), 0);
    EXPECT_EQ(inst.get("bitmap").getString("name"), "red");
    EXPECT_EQ(inst.get("Matrix3D").getFloat("m00"), 1);
    // The element was built with the offset 3, 4, yet the instance's own matrix has no shift.
    EXPECT_EQ(inst.get("Matrix3D").getFloat("m30"), 0);

    // A record already carrying the marker keeps its order.
    Value marked = parse(R"({"SYMBOL_name":"m","TIMELINE":{"sortedForRender":true,"LAYERS":[{"Layer_name":"a","Frames":[]},{"Layer_name":"b","Frames":[]}]}})");
    lib->preprocessSymbolData(marked);
    EXPECT_EQ(marked.get("TIMELINE").getArray("LAYERS")->at(0).getString("Layer_name"), "a");
}

// A sprite map without the ATLAS key is accepted and leaves the table empty, so lookups return
// null instead of failing.
TEST(AtlasLibrary, SpriteMapWithoutAtlasGivesNoSprites) {
    auto lib = library(animation(EMPTY_MAIN, ""), R"({"meta":{}})");
    EXPECT_TRUE(lib->_atlas.empty());
    EXPECT_TRUE(lib->getSpriteData("red").isNull());
    // The name is a JSON number here; it is turned into text for the table, so 7 is found under
    // "7".
    auto numbered = library(animation(EMPTY_MAIN, ""), R"({"ATLAS":{"SPRITES":[{"SPRITE":{"name":7,"w":1}}]}})");
    EXPECT_EQ(numbered->getSpriteData("7").getInt("w"), 1);
}

// Both symbols are made while smoothing is off. Returned as first, then second, they come out as
// second, then first. The third request finds the pool empty and creates a symbol, which is the
// one that picks up the new setting.
TEST(AtlasLibrary, PoolIsLastInFirstOutAndKeepsSmoothing) {
    auto lib = library(animation(EMPTY_MAIN, symbol("box", "")));
    lib->smoothing = false;
    Ref<SpriteSymbol> first = lib->getSymbol("box");
    Ref<SpriteSymbol> second = lib->getSymbol("box");
    EXPECT_FALSE(first->smoothing);
    lib->putSymbol(first);
    lib->putSymbol(second);
    // Called for its side effect alone: the argument false switches the library's smoothing on,
    // and the clip is dropped.
    lib->createAnimation(false);  // smoothing on for new symbols
    EXPECT_TRUE(lib->smoothing);
    EXPECT_EQ(lib->getSymbol("box"), second);
    EXPECT_EQ(lib->getSymbol("box"), first);
    EXPECT_FALSE(first->smoothing);
    EXPECT_TRUE(lib->getSymbol("box")->smoothing);
}

// createAnimation() stores the smoothing setting before it looks up the symbol, so the change
// stays even though the call throws.
TEST(AtlasLibrary, UnknownSymbolFailsAfterSmoothingChanged) {
    auto lib = library(animation(EMPTY_MAIN, ""));
    try {
        lib->createAnimation(true, std::string("ghost"));
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Symbol not found: ghost");
    }
    EXPECT_FALSE(lib->smoothing);
}

}  // namespace
