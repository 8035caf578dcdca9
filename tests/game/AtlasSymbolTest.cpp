// The atlas symbol player: frame maps, wrap and clamp, labels, child reuse,
// sheet pieces, colours and validation.
#include <gtest/gtest.h>

#include <stdexcept>

#include "AtlasFixture.h"
#include "animateatlas/SpriteMovieClip.h"
#include "animateatlas/SpriteSymbol.h"
#include "openfl/display/Bitmap.h"

using namespace atlasfixture;

namespace {

// Returns the symbol without its clip. Some callers pass a temporary library as well, so the
// symbol has to stay usable after the test has let go of both.
Ref<SpriteSymbol> mainOf(const Ref<SpriteAnimationLibrary>& lib) { return lib->createAnimation()->symbol; }

// The frame count is the furthest end of any keyframe: layer "a" ends at 3 + 2 = 5 and "late" at 2
// + 1 = 3, which gives 5. Each frame maps to the keyframe that covers it, and frames outside a
// layer's keyframes map to null.
TEST(AtlasSymbol, FrameMapsAndFrameCount) {
    const std::string layers = layer("a", keyframe(0, 3, "", "first") + "," + keyframe(3, 2, "", "second")) + "," +
                               layer("late", keyframe(2, 1, ""));
    auto lib = library(animation(symbol("main", layers), ""));
    auto main = mainOf(lib);
    EXPECT_EQ(main->numFrames(), 5);
    EXPECT_EQ(main->numLayers(), 2);
    // In memory the file's last layer ("late") comes first.
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(main->getFrameData(1, frame).getString("name"), frame < 3 ? "first" : "second") << frame;
    EXPECT_TRUE(main->getFrameData(1, 5).isNull());
    EXPECT_TRUE(main->getFrameData(0, 0).isNull());  // starts at index 2
    EXPECT_FALSE(main->getFrameData(0, 2).isNull());
    // A layer number out of range gives null as well, not an error.
    EXPECT_TRUE(main->getFrameData(7, 0).isNull());
    // The empty stretch before the first keyframe counts: 2 + 3 = 5.
    EXPECT_EQ(library(animation(symbol("main", layer("a", keyframe(2, 3, ""))), ""))->createAnimation()->numFrames(),
              5);
    // A timeline without layers still has one frame, so the count does not drop to zero.
    EXPECT_EQ(library(animation(symbol("main", ""), ""))->createAnimation()->numFrames(), 1);
}

// written is the frame number passed in and shown the one that must be read back, on a timeline of
// 5 frames.
struct WrapCase {
    std::string loop;
    int written;
    int shown;
};

class AtlasFrameWrap : public ::testing::TestWithParam<WrapCase> {};

// Looping takes the number modulo 5, also below zero: 7 becomes 2, and -11 becomes -11 + 15 = 4.
// "playonce" sends both 7 and -1 to the last frame, 4, so a negative number does not clamp to 0.
// "singleframe" wraps just as "loop" does.
TEST_P(AtlasFrameWrap, LoopWrapsPlayOnceClamps) {
    auto lib = library(animation(symbol("main", layer("a", keyframe(0, 5, ""))), ""));
    auto main = mainOf(lib);
    // The mode has to be set before the frame, because the written number is wrapped or clamped
    // according to it.
    main->setLoopModeChecked(GetParam().loop);
    main->setCurrentFrame(GetParam().written);
    EXPECT_EQ(main->currentFrame(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Modes, AtlasFrameWrap,
                         ::testing::Values(WrapCase{"loop", -1, 4}, WrapCase{"loop", 7, 2}, WrapCase{"loop", -11, 4},
                                           WrapCase{"playonce", 7, 4}, WrapCase{"playonce", -1, 4},
                                           WrapCase{"singleframe", 7, 2}));

// Labels of all layers are merged and ordered by frame: A at 0, dup at 4 and 8, B at 10. Repeated
// names stay in the list, and looking one up gives its first frame.
TEST(AtlasSymbol, LabelsAndNextLabel) {
    const std::string layers = layer("a", keyframe(0, 10, "", "A") + "," + keyframe(10, 5, "", "B")) + "," +
                               layer("b", keyframe(4, 1, "", "dup") + "," + keyframe(8, 1, "", "dup"));
    auto main = mainOf(library(animation(symbol("main", layers), "")));
    EXPECT_EQ(main->getFrameLabels(), (std::vector<std::string>{"A", "dup", "dup", "B"}));
    EXPECT_EQ(main->getFrame("dup"), 4);
    EXPECT_EQ(main->getFrame("none"), -1);
    // Frame 9 lies after the second "dup" at 8 and before B at 10, so the latest label at or
    // before it counts, whichever layer it is on.
    main->setCurrentFrame(9);
    EXPECT_EQ(main->currentLabel(), "dup");
    main->setCurrentFrame(12);
    EXPECT_EQ(main->currentLabel(), "B");
    EXPECT_EQ(main->getNextLabel(), "A");  // wraps
    // With a name given, the search starts from that label and not from the current frame.
    EXPECT_EQ(main->getNextLabel(std::string("A")), "dup");

    // Frame 2 comes before the first label at 5, and that label is reported all the same. No value
    // is returned only when the timeline has no labels at all, as in the next case.
    auto late = mainOf(library(animation(symbol("main", layer("a", keyframe(5, 3, "", "only"))), "")));
    late->setCurrentFrame(2);
    EXPECT_EQ(late->currentLabel(), "only");
    auto none = mainOf(library(animation(symbol("main", layer("a", keyframe(0, 3, ""))), "")));
    EXPECT_EQ(none->currentLabel(), std::nullopt);
    EXPECT_EQ(none->getNextLabel(), std::nullopt);
}

// With a single layer the symbol holds its elements directly and is its own layer 0. With two or
// more, each layer becomes a child named after it, and the first layer of the file ends up last so
// that it is drawn on top.
TEST(AtlasSymbol, LayersAreContainersOnlyFromTwoLayers) {
    auto single = mainOf(library(animation(symbol("main", layer("a", keyframe(0, 1, ""))), "")));
    EXPECT_EQ(single->getLayer(0), single);
    EXPECT_EQ(single->getLayer(1), nullptr);
    // Creating layer containers for a one-layer symbol is a programming error, hence logic_error.
    EXPECT_THROW(single->createLayers(), std::logic_error);

    auto two = mainOf(library(
        animation(symbol("main", layer("top", keyframe(0, 1, "")) + "," + layer("bottom", keyframe(0, 1, ""))), "")));
    ASSERT_EQ(two->numChildren(), 2);
    EXPECT_EQ(two->getChildAt(0)->name, "bottom");
    EXPECT_EQ(two->getChildAt(1)->name, "top");
    EXPECT_EQ(two->getLayer(1), two->getChildAt(1));
}

// Reuse goes by position: a child stays only if the element at the same index shows the same
// symbol. Otherwise it goes back to the library's pool and another is fetched, even when a
// matching child sits at a different index.
TEST(AtlasSymbol, ChildrenAreReusedInPlaceAndPooledOtherwise) {
    const std::string main = symbol(
        "main", layer("a", keyframe(0, 1, instance("X") + "," + instance("Y")) + "," + keyframe(1, 1, instance("Y"))));
    auto lib = library(animation(main, symbol("X", "") + "," + symbol("Y", "")));
    auto clip = lib->createAnimation();
    clip->setCurrentFrame(0);
    auto root = clip->symbol;
    ASSERT_EQ(root->numChildren(), 2);
    auto x = refCast<SpriteSymbol>(root->getChildAt(0));
    auto y = refCast<SpriteSymbol>(root->getChildAt(1));
    EXPECT_EQ(x->symbolName(), "X");
    EXPECT_EQ(y->symbolName(), "Y");

    // Position 0 now wants Y but holds X, so X is pooled. The old Y still occupies position 1 and
    // its pool is empty, so a new Y is made; the old one is pooled afterwards as surplus.
    clip->setCurrentFrame(1);
    ASSERT_EQ(root->numChildren(), 1);
    auto newY = refCast<SpriteSymbol>(root->getChildAt(0));
    EXPECT_NE(newY, y);  // position 0 held X
    EXPECT_EQ(lib->getSymbolPool("X").size(), 1u);
    EXPECT_EQ(lib->getSymbolPool("Y").size(), 1u);

    // The new Y leaves position 0 first and lands in the pool above the old one. X comes back from
    // its own pool, and position 1 then takes the Y returned last.
    clip->setCurrentFrame(0);
    ASSERT_EQ(root->numChildren(), 2);
    EXPECT_EQ(root->getChildAt(0), x);
    EXPECT_EQ(root->getChildAt(1), newY);  // last in, first out
    EXPECT_EQ(lib->getSymbolPool("Y").back(), y);

    // A name the library lacks shows the bitmap pseudo-symbol; an empty element is skipped.
    auto odd = library(animation(symbol("main", layer("a", keyframe(0, 1, instance("missing") + ",{}"))), ""));
    auto oddRoot = odd->createAnimation()->symbol;
    oddRoot->setCurrentFrame(0);
    ASSERT_EQ(oddRoot->numChildren(), 1);
    EXPECT_EQ(refCast<SpriteSymbol>(oddRoot->getChildAt(0))->symbolName(), "___atlas_sprite___");
}

// loop is the mode written into the instance, and expected the frame its child must show.
struct GraphicCase {
    std::string loop;
    int expected;
};

class AtlasGraphicChild : public ::testing::TestWithParam<GraphicCase> {};

// A graphic child has no clock of its own. Its frame is computed from the parent's position within
// the keyframe, plus firstFrame.
TEST_P(AtlasGraphicChild, FollowsTheParentFromItsFirstFrame) {
    // The raw string ends inside the JSON value of "loop"; the quote appended at the end closes
    // it.
    const std::string extra = R"(,"firstFrame":3,"symbolType":"graphic","loop":")" + GetParam().loop + "\"";
    const std::string main = symbol("main", layer("a", keyframe(0, 10, "") + "," + keyframe(10, 5, instance("inner", extra))));
    auto lib = library(animation(main, symbol("inner", layer("a", keyframe(0, 4, "")))));
    auto clip = lib->createAnimation();
    // The keyframe starts at 10, so the child is 12 - 10 = 2 frames in. "singleframe" leaves those
    // 2 out and stays on firstFrame.
    clip->setCurrentFrame(12);
    auto child = refCast<SpriteSymbol>(clip->symbol->getChildAt(0));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->currentFrame(), GetParam().expected);
}

// "inner" has 4 frames: 3 + 2 = 5 is clamped to 3 by playonce, wraps to 1 by loop.
INSTANTIATE_TEST_SUITE_P(Loops, AtlasGraphicChild,
                         ::testing::Values(GraphicCase{"playonce", 3}, GraphicCase{"loop", 1},
                                           GraphicCase{"singleframe", 3}));

// A piece marked as rotated lies turned in the sheet and is turned back by -90 degrees for
// display. That swings its sheet width of 40 upwards from the origin, so y is moved down by the
// same amount: 6 + 40 = 46, while x stays 5.
TEST(AtlasSymbol, RotatedPieceIsTurnedAndMovedDown) {
    const std::string main =
        symbol("main", layer("a", keyframe(0, 2, spriteElement("green", 5, 6)) + "," + keyframe(2, 1, spriteElement("red"))));
    auto lib = library(animation(main, ""), R"({"ATLAS":{"SPRITES":[)"
                                            R"({"SPRITE":{"name":"green","x":4,"y":0,"w":40,"h":20,"rotated":true}},)"
                                            R"({"SPRITE":{"name":"red","x":0,"y":0,"w":4,"h":4}}]}})");
    auto clip = lib->createAnimation();
    clip->setCurrentFrame(0);
    auto piece = refCast<SpriteSymbol>(clip->symbol->getChildAt(0));
    ASSERT_TRUE(piece && piece->_bitmap);
    EXPECT_EQ(piece->getChildAt(0), piece->_bitmap);
    // The copy keeps the size in the sheet, 40 × 20; the turn is applied to the display object and
    // not to the pixels.
    EXPECT_EQ(piece->_bitmap->bitmapData->width(), 40);
    EXPECT_EQ(piece->_bitmap->bitmapData->height(), 20);
    EXPECT_EQ(piece->_bitmap->rotation, -90);
    EXPECT_EQ(piece->_bitmap->x, 5);
    EXPECT_EQ(piece->_bitmap->y, 46);
    EXPECT_EQ(piece->_bitmap->bitmapData->getPixel32(0, 0), 0xFF00FF00u);  // copied from the sheet

    // Held to compare identity: copying the piece again for each frame would give equal pixels but
    // a different object.
    Ref<BitmapData> copied = piece->_bitmap->bitmapData;
    clip->setCurrentFrame(1);  // same piece at the same position: no new copy
    EXPECT_EQ(piece->_bitmap->bitmapData, copied);
    // Both pieces are shown by the same pseudo-symbol, so the child and its bitmap are reused. The
    // rotation therefore has to be cleared explicitly, and a record without the "rotated" key
    // counts as not rotated.
    clip->setCurrentFrame(2);
    EXPECT_EQ(piece->_bitmap->rotation, 0);
    EXPECT_EQ(piece->_bitmap->bitmapData->width(), 4);
    EXPECT_EQ(piece->_bitmap->bitmapData->getPixel32(1, 1), 0xFFFF0000u);
}

// The eight colour keys, with exactly their capitals; other spellings are ignored.
TEST(AtlasSymbol, ColourKeysAreSpelledExactly) {
    // The last line holds the wrong spellings with values of 0.9 and 99. If one of them were read,
    // it would replace an expected number and show up in the checks below.
    const std::string colour =
        R"(,"color":{"mode":"Advanced","RedMultiplier":0.1,"greenMultiplier":0.2,"blueMultiplier":0.3,)"
        R"("alphaMultiplier":0.4,"redOffset":5,"greenOffset":6,"blueOffset":7,"AlphaOffset":8,)"
        R"("redMultiplier":0.9,"GreenMultiplier":0.9,"alphaOffset":99,"RedOffset":99})";
    const std::string main = symbol("main", layer("a", keyframe(0, 1, instance("box", colour))));
    auto clip = library(animation(main, symbol("box", "")))->createAnimation();
    clip->setCurrentFrame(0);
    auto box = refCast<SpriteSymbol>(clip->symbol->getChildAt(0));
    ASSERT_TRUE(box);
    const ColorTransform& c = box->getColorTransform();
    EXPECT_EQ(c.redMultiplier, 0.1);
    EXPECT_EQ(c.greenMultiplier, 0.2);
    EXPECT_EQ(c.blueMultiplier, 0.3);
    EXPECT_EQ(c.alphaMultiplier, 0.4);
    EXPECT_EQ(c.redOffset, 5);
    EXPECT_EQ(c.greenOffset, 6);
    EXPECT_EQ(c.blueOffset, 7);
    EXPECT_EQ(c.alphaOffset, 8);
}

// Keys missing from a colour record take neutral values, multipliers of 1 and offsets of 0, so a
// record with one offset changes nothing else.
TEST(AtlasSymbol, InstanceColourAndMatrix) {
    const std::string tinted = instance("box", R"(,"color":{"mode":"Advanced","AlphaOffset":10})", 7, 8);
    const std::string main = symbol("main", layer("a", keyframe(0, 1, tinted) + "," + keyframe(1, 1, instance("box"))));
    auto clip = library(animation(main, symbol("box", "")))->createAnimation();
    clip->setCurrentFrame(0);
    auto box = refCast<SpriteSymbol>(clip->symbol->getChildAt(0));
    const ColorTransform& colour = box->getColorTransform();
    EXPECT_EQ(colour.redMultiplier, 1);
    EXPECT_EQ(colour.alphaMultiplier, 1);
    EXPECT_EQ(colour.alphaOffset, 10);
    EXPECT_EQ(colour.redOffset, 0);
    EXPECT_EQ(box->getMatrix().tx, 7);
    EXPECT_EQ(box->getMatrix().ty, 8);
    // The same symbol at the same position keeps the child, so box is still the one on display.
    // Colour and matrix must be written on every change of keyframe, or the old tint and the shift
    // of 7, 8 would stay on the reused child.
    clip->setCurrentFrame(1);
    EXPECT_EQ(box->getColorTransform().alphaOffset, 0);  // no record clears it
    EXPECT_EQ(box->getMatrix().tx, 0);
}

// Values are checked before they are stored: a rejected type or loop mode throws and leaves the
// earlier one in force, here "movieclip" and the initial "loop".
TEST(AtlasSymbol, TypeAndLoopModeAreValidated) {
    auto clip = library(animation(symbol("main", ""), ""))->createAnimation();
    clip->setType("movieclip");
    EXPECT_EQ(clip->type(), "movieclip");
    try {
        clip->setType("Graphic");
        // FAIL() returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Invalid symbol type: Graphic");
    }
    EXPECT_EQ(clip->type(), "movieclip");
    EXPECT_THROW(clip->setLoopMode("play once"), std::invalid_argument);
    EXPECT_EQ(clip->loopMode(), "loop");
}

// outer shows inner, which shows outer again: composing would never end.
TEST(AtlasSymbol, SymbolShownInsideItselfFails) {
    // Neither symbol contains itself directly, so the check has to cover the whole chain of
    // symbols being composed and not just the immediate parent.
    const std::string outer = symbol("outer", layer("a", keyframe(0, 1, instance("inner"))));
    const std::string inner = symbol("inner", layer("a", keyframe(0, 1, spriteElement("red") + "," + instance("outer"))));
    // Creating the clip must succeed, as it happens outside the try block; the loop is noticed
    // when a frame is set and its children are composed.
    auto clip = library(animation(symbol("main", layer("a", keyframe(0, 1, instance("outer")))), outer + "," + inner))
                    ->createAnimation();
    try {
        clip->setCurrentFrame(0);
        FAIL();
    } catch (const std::runtime_error& error) {
        // The error names the symbol that was met a second time, not the one that contains the
        // offending element.
        EXPECT_STREQ(error.what(), "Symbol contains itself: outer");
    }
}

}  // namespace
