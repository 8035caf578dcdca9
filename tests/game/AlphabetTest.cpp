// Sprite-font text: glyph placement of whole and typed texts, text changes,
// menu-item easing, attached texts, and a frame rendered through GL.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "AlphaCharacter.h"
#include "Alphabet.h"
#include "AttachedText.h"
#include "Paths.h"
#include "core/Reflect.h"
#include "core/ScriptError.h"
#include "core/ValueArray.h"
#include "openfl/media/Sound.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/util/FlxTimer.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace {

// Places sprite-font texts in a running state and compares each glyph with spacing worked out by
// hand. The driver gets the test's own state, so texts made with text() are updated and typed by
// driver->step. A typed text with speed 0 is complete when its constructor returns, which lets the
// layout tests do without the clock, while any other speed needs steps. Paths and
// Alphabet::soundDialog hold static state, so both are cleared between tests.
class AlphabetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::resetForTests();
        // The capture copies the reference, so the callback holds the state itself and not a
        // pointer to the fixture.
        driver = std::make_unique<TestDriver>([s = state] { return s; });
        // The first frame runs before any text exists, so the steps counted in the tests belong to
        // the texts alone.
        driver->step();
    }
    void TearDown() override {
        // A static reference would otherwise keep the sound alive after the driver and the Paths
        // cache are gone, and would be seen by the next test.
        Alphabet::soundDialog = nullptr;
        driver.reset();
        Paths::resetForTests();
    }
    // Makes a text and adds it to the state, so that later steps update it. Positions can be read
    // at once for whole texts and for typed ones with speed 0.
    Ref<Alphabet> text(double x, double y, const std::string& t, bool bold = false, bool typed = false,
                       double speed = 0.05, double size = 1) {
        auto a = makeRef<Alphabet>(x, y, t, bold, typed, speed, size);
        state->add(a);
        return a;
    }
    // Goes through members() because that holds the glyphs of whole and typed texts alike, while
    // lettersArray stays empty for a typed text.
    static Ref<FlxSprite> glyph(const Ref<Alphabet>& a, std::size_t i) { return a->members().at(i); }
    static double right(const Ref<FlxSprite>& s) { return s->x + s->width; }

    Ref<FlxState> state = makeRef<FlxState>();
    std::unique_ptr<TestDriver> driver;
};

TEST_F(AlphabetTest, SpacesLeaveFortyPixelsPerSpaceTimesTheSize) {
    for (double size : {1.0, 0.5}) {
        // The space makes no glyph, only a gap: 40 pixels at size 1 and 20 at size 0.5.
        auto ab = text(0, 0, "a b", false, false, 0.05, size);
        ASSERT_EQ(ab->lettersArray.size(), 2u);
        EXPECT_DOUBLE_EQ(glyph(ab, 0)->x, 0);
        EXPECT_DOUBLE_EQ(glyph(ab, 1)->x, right(glyph(ab, 0)) + 40 * size);

        // Spaces before the first glyph count too: two of them push "a" to 80, or to 40 at half
        // size.
        auto lead = text(0, 0, "  ab", false, false, 0.05, size);
        EXPECT_DOUBLE_EQ(glyph(lead, 0)->x, 80 * size);
        EXPECT_DOUBLE_EQ(glyph(lead, 1)->x, right(glyph(lead, 0)));
    }
}

TEST_F(AlphabetTest, CharacterClassesAndTheBoldUnderscore) {
    // The hex escape ends at z because z is no hex digit; a letter from a to f in its place would
    // be read as part of the escape. In a whole text a backslash and n are not a line break: the n
    // is drawn as a letter.
    auto plain = text(0, 0, "a_\xC3\xA9z\\n");  // a, _, e-acute, z, backslash, n
    EXPECT_EQ(plain->lettersArray.size(), 4u);    // a _ z n: the accent and the backslash vanish
    EXPECT_DOUBLE_EQ(glyph(plain, 2)->x, right(glyph(plain, 1)));  // no gap where the accent was
    // A whole text that has glyphs leaves this flag false, although nothing is left to type. The
    // empty text below sets it.
    EXPECT_TRUE(plain->finishedText == false);

    auto bold = text(0, 0, "a_b", true);
    ASSERT_EQ(bold->lettersArray.size(), 2u);
    // In bold text the underscore acts as a space: no glyph of its own and the same gap of 40.
    EXPECT_DOUBLE_EQ(glyph(bold, 1)->x, right(glyph(bold, 0)) + 40);
    EXPECT_DOUBLE_EQ(glyph(bold, 0)->y, 0);  // bold hangs from the top

    // Plain glyphs stand on the baseline 110 below the origin.
    EXPECT_DOUBLE_EQ(glyph(plain, 0)->y + glyph(plain, 0)->height, 110);

    auto empty = text(0, 0, "");
    EXPECT_TRUE(empty->finishedText);
    EXPECT_EQ(empty->length(), 0);
}

TEST_F(AlphabetTest, BuildingAwayFromTheOriginIsAMove) {
    // Brackets, dash, dot and apostrophe are in the text because symbols get offsets of their own,
    // and an origin added twice or left out for one of them would show.
    auto here = text(0, 0, "Hi (x)-.'", true);
    auto there = text(300, 40, "Hi (x)-.'", true);
    ASSERT_EQ(here->length(), there->length());
    for (int i = 0; i < here->length(); ++i) {
        EXPECT_DOUBLE_EQ(glyph(there, i)->x, glyph(here, i)->x + 300) << i;
        EXPECT_DOUBLE_EQ(glyph(there, i)->y, glyph(here, i)->y + 40) << i;
    }
}

TEST_F(AlphabetTest, TypedLineBreaksAndTheLongTextShift) {
    // Here the same two characters, backslash and n, do break the line, unlike in a whole text.
    auto t = text(0, 0, "ab\\nc", false, true, 0);
    EXPECT_TRUE(t->finishedText);
    EXPECT_TRUE(t->lettersArray.empty());
    ASSERT_EQ(t->length(), 3);
    EXPECT_DOUBLE_EQ(glyph(t, 0)->x, 90);
    // Typed glyphs follow each other with 3 pixels between them, and every line starts 90 in from
    // the text's x.
    EXPECT_DOUBLE_EQ(glyph(t, 1)->x, 90 + glyph(t, 0)->width + 3);
    EXPECT_DOUBLE_EQ(glyph(t, 2)->x, 90);  // "c" opens the second line at the start
    EXPECT_EQ(t->curRow, 1);
    // curRow counts from 0, so one break gives row 1, while yMulti has reached 2.
    EXPECT_DOUBLE_EQ(t->yMulti, 2);
    EXPECT_DOUBLE_EQ(glyph(t, 2)->y + glyph(t, 2)->height, 170);  // plain: 60 per line
    EXPECT_DOUBLE_EQ(t->y, 0);

    auto bold = text(0, 0, "a\\nb\\nc\\nd", true, true, 0);
    EXPECT_EQ(bold->curRow, 3);
    EXPECT_DOUBLE_EQ(bold->y, -24);  // the third line moves it once, the fourth not again
    // The second line was placed at 55 + 55 = 110 before the shift happened, so the shift has to
    // move glyphs that already stand, not just later ones.
    EXPECT_DOUBLE_EQ(glyph(bold, 1)->y, 110 - 24);  // bold lines 55 apart, the first at 55
}

TEST_F(AlphabetTest, TypedTextRunsOnItsTimerAndDiesWithTheText) {
    auto t = text(0, 0, "abc", false, true, 0.05);
    driver->step(6, 1.0 / 60.0);  // about 0.1 s: waiting out the one-shot
    EXPECT_EQ(t->length(), 0);
    EXPECT_FALSE(t->finishedText);
    driver->step(6, 1.0 / 60.0);  // one period later: the first glyph
    EXPECT_EQ(t->length(), 1);
    driver->step(12, 1.0 / 60.0);
    EXPECT_EQ(t->length(), 3);
    EXPECT_TRUE(t->finishedText);
    // A finished text lets go of its timer, so no further ticks come.
    EXPECT_FALSE(t->typeTimer);

    auto killed = text(0, 0, "abcdef", false, true, 0.05);
    driver->step(12, 1.0 / 60.0);
    // Read before destroy(), which may empty the glyph list.
    int built = killed->length();
    killed->destroy();
    driver->step(30, 1.0 / 60.0);  // a late tick must not touch the dead text
    EXPECT_FALSE(killed->typeTimer);
    // At most 2 of the 6 glyphs were there, so the text really was destroyed in the middle of its
    // typing.
    EXPECT_LE(built, 2);
}

TEST_F(AlphabetTest, TypingTimerStartsWithTheText) {
    // The timer exists as soon as the text is made, so stopping it before the
    // first frame stops the typing.
    auto stopped = makeRef<Alphabet>(0, 0, "abc", false, true, 0.05);
    ASSERT_TRUE(stopped->typeTimer);
    stopped->killTheTimer();
    EXPECT_FALSE(stopped->typeTimer);
    state->add(stopped);
    // Half a second is enough to type all three letters if a tick were still coming.
    driver->step(30, 1.0 / 60.0);
    EXPECT_EQ(stopped->length(), 0);
    EXPECT_FALSE(stopped->finishedText);

    // A text that was never added types on the engine's timers all the same,
    // and one freed while typing leaves no tick behind.
    auto loose = makeRef<Alphabet>(0, 0, "ab", false, true, 0.05);
    auto freed = makeRef<Alphabet>(0, 0, "abcdef", false, true, 0.05);
    driver->step(12, 1.0 / 60.0);
    EXPECT_EQ(loose->length(), 1);
    // Drops the test's reference with letters still to come. The steps after it would run a tick
    // on the freed text if its timer had stayed active.
    freed = nullptr;
    driver->step(30, 1.0 / 60.0);
    EXPECT_TRUE(loose->finishedText);
}

TEST_F(AlphabetTest, ChangeTextKeepsThePlace) {
    auto t = text(200, 0, "old text");
    t->changeText("new");
    EXPECT_DOUBLE_EQ(t->x, 200);
    ASSERT_EQ(t->length(), 3);
    // The text's x is counted once for the new glyphs: 200, neither 0 nor 400.
    EXPECT_DOUBLE_EQ(glyph(t, 0)->x, 200);
    EXPECT_EQ(t->text, "new");
    // Emptying a text removes the old glyphs and counts as finished at once, as for one built
    // empty.
    t->changeText("");
    EXPECT_TRUE(t->finishedText);
    EXPECT_EQ(t->length(), 0);
}

// The settings of one menu row and the place where it comes to rest. forceX is NaN when x is not
// fixed, because 0 is a valid fixed place, as the last case shows.
struct MenuCase {
    double targetY, xAdd, yAdd, forceX;
    double expectedX, expectedYOverHalf;  // y minus 0.48 × the game height
};

// Takes the running state from AlphabetTest and the row from the parameter. SetUp runs anew for
// each case.
class AlphabetMenu : public AlphabetTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(AlphabetMenu, SettlesOnItsRow) {
    const MenuCase& c = GetParam();
    auto item = text(500, 500, "row", true);
    item->isMenuItem = true;
    item->targetY = c.targetY;
    item->xAdd = c.xAdd;
    item->yAdd = c.yAdd;
    if (c.forceX == c.forceX) item->forceX = c.forceX;  // NaN: not fixed
    // The row covers elapsed × 9.6 of the way, so this time makes exactly 1 and brings it from 500
    // to its target in a single update.
    item->update(1 / 9.6);
    EXPECT_NEAR(item->x, c.expectedX, 1e-9);
    EXPECT_NEAR(item->y, c.expectedYOverHalf + 0.48 * FlxG::height, 1e-9);
    EXPECT_NEAR(glyph(item, 0)->x, c.expectedX, 1e-9);  // the glyphs move with it
}

// Without a fixed x the row rests at 90 + 20 × targetY + xAdd, and at 156 × targetY + yAdd below
// the base line. For targetY -2 with 5 and 7 added that is 90 - 40 + 5 = 55 and -312 + 7 = -305.
// The last case would rest at 150, but forceX holds it at 0.
INSTANTIATE_TEST_SUITE_P(Cases, AlphabetMenu,
                         ::testing::Values(MenuCase{0, 0, 0, NAN, 90, 0}, MenuCase{1, 0, 0, NAN, 110, 156},
                                           MenuCase{-2, 5, 7, NAN, 55, -312 + 7}, MenuCase{3, 0, 0, 0, 0, 468}));

TEST_F(AlphabetTest, MenuItemEasesPartWayInAShortFrame) {
    auto item = text(0, 0, "row");
    item->isMenuItem = true;
    item->update(0.05);  // t = 0.48
    // From 0 towards 90 with 0.48 of the way done: 43.2.
    EXPECT_NEAR(item->x, 90 * 0.48, 1e-9);
}

TEST_F(AlphabetTest, AttachedTextFollowsItsTracker) {
    auto tracker = makeRef<FlxSprite>(100, 50);
    auto attached = makeRef<AttachedText>("on", 30, -5);
    state->add(attached);
    attached->sprTracker = tracker;
    tracker->setAlpha(0.25);
    tracker->visible = false;
    // Following does not depend on elapsed time, so an update of 0 is enough to copy place, alpha
    // and visibility. The offsets are added to the tracker: 100 + 30 and 50 - 5.
    attached->update(0);
    EXPECT_DOUBLE_EQ(attached->x, 130);
    EXPECT_DOUBLE_EQ(attached->y, 45);
    EXPECT_DOUBLE_EQ(attached->alpha(), 0.25);
    EXPECT_FALSE(attached->visible);

    attached->copyAlpha = false;
    tracker->setAlpha(1);
    attached->update(0);
    // Switching the copying off keeps the last copied alpha; it does not go back to 1.
    EXPECT_DOUBLE_EQ(attached->alpha(), 0.25);
}

TEST_F(AlphabetTest, DialogueSoundFallsBack) {
    // A name made of spaces alone counts as no name.
    Alphabet::setDialogueSound("   ");
    ASSERT_TRUE(Alphabet::soundDialog);
    EXPECT_EQ(Alphabet::soundDialog, Paths::sound("dialogue"));

    // A name without a sound file selects "dialogue" too, not a silent sound.
    Alphabet::soundDialog = nullptr;
    Alphabet::setDialogueSound("no-such-sound");
    EXPECT_EQ(Alphabet::soundDialog, Paths::sound("dialogue"));
    // The failed look-up must not leave an entry for the missing file among the tracked sounds.
    EXPECT_FALSE(Paths::currentTrackedSounds.has(Paths::idToFile(Paths::getPath("sounds/no-such-sound.ogg", Paths::AssetType::SOUND))));

    // A name that has a file is taken.
    Alphabet::setDialogueSound(" scrollMenu ");
    EXPECT_EQ(Alphabet::soundDialog, Paths::sound("scrollMenu"));
    // Without this, the check above would also pass if every name gave the same sound.
    EXPECT_NE(Alphabet::soundDialog, Paths::sound("dialogue"));
}

TEST_F(AlphabetTest, TypedSpacesAreTwentyPixelsTimesTheSize) {
    for (double size : {1.0, 0.5}) {
        auto t = text(0, 0, "a b  c", true, true, 0, size);
        ASSERT_EQ(t->length(), 3);
        // A typed space is 20 pixels wide, half of one in a whole text. The 3 pixels between
        // glyphs are added once and do not shrink with the size: at 0.5 the gaps are 13 and 23.
        EXPECT_DOUBLE_EQ(glyph(t, 1)->x, right(glyph(t, 0)) + 3 + 20 * size) << size;
        EXPECT_DOUBLE_EQ(glyph(t, 2)->x, right(glyph(t, 1)) + 3 + 40 * size) << size;
    }
}

// A typed line breaks at the first space met once the next glyph's place is
// at least 0.65 of the game's width, never inside a word.
TEST_F(AlphabetTest, TypedLinesBreakAtASpacePastTwoThirdsOfTheWidth) {
    std::string words;
    // Words of one, two and three letters in turn spread the spaces out, so that some fall just
    // before the limit and others past it.
    for (int i = 0; i < 30; ++i) words += std::string(i % 3 + 1, 'a') + " ";
    auto t = text(0, 0, words, true, true, 0);
    const double limit = 0.65 * FlxG::width;
    int breaks = 0, keptNearTheLimit = 0;
    std::size_t glyphIndex = 0;
    Ref<FlxSprite> previous;
    bool spaceBefore = false;
    for (char ch : words) {
        if (ch == ' ') {
            spaceBefore = true;
            continue;
        }
        // The index moves on for letters only, since spaces have no glyph.
        Ref<FlxSprite> g = glyph(t, glyphIndex++);
        auto row = [](const Ref<FlxSprite>& s) { return refCast<AlphaCharacter>(s)->row; };
        if (previous) {
            // The place of the glyph before the space, as the typing saw it.
            const double placed = previous->x - 90 - t->x;
            const bool breaks_here = spaceBefore && placed >= limit;
            // The row may rise by one after a space past the limit and must stay the same
            // everywhere else, inside a word above all.
            EXPECT_EQ(row(g), row(previous) + (breaks_here ? 1 : 0)) << glyphIndex;
            if (breaks_here) {
                ++breaks;
                EXPECT_DOUBLE_EQ(g->x - t->x, 90) << "a new line starts at the left";
            }
            // Counts spaces in the last 100 pixels before the limit that kept their line. Together
            // with the count of breaks it shows that the text reached both sides of the rule.
            if (spaceBefore && !breaks_here && placed >= limit - 100) ++keptNearTheLimit;
        }
        previous = g;
        spaceBefore = false;
    }
    EXPECT_GE(breaks, 1);
    EXPECT_GE(keptNearTheLimit, 1) << "a space just before the limit keeps the line";
}

TEST_F(AlphabetTest, EveryTypedGlyphPlaysTheTypingSound) {
    Alphabet::setDialogueSound();
    auto t = text(0, 0, "ab c", false, true, 0.05);
    // Holding references keeps every sound alive, so a later sound cannot reuse the address of an
    // earlier one and be counted as the same.
    std::set<Ref<FlxSound>> played;
    // The frame limit ends the loop even if the typing never finishes.
    for (int frame = 0; frame < 60 && !t->finishedText; ++frame) {
        driver->step();
        if (t->dialogueSound) {
            EXPECT_EQ(t->dialogueSound->sound(), Alphabet::soundDialog);
            played.insert(t->dialogueSound);
        }
    }
    ASSERT_TRUE(t->finishedText);
    EXPECT_EQ(t->length(), 3);
    EXPECT_EQ(played.size(), 3u) << "one sound per glyph, none for the space";
}

TEST_F(AlphabetTest, ScriptsReachTheGlyphListAndTheTypingSound) {
    auto t = text(0, 0, "ab");
    const Value v(refCast<Object>(t));
    ArrayRef letters = Reflect::getProperty(v, "lettersArray").asArray();
    ASSERT_TRUE(letters);
    ASSERT_EQ(letters->size(), 2u);
    EXPECT_EQ(letters->at(0).asObject<AlphaCharacter>(), t->lettersArray[0]);
    // A script's list replaces the glyph list: here only the second letter is left in it.
    Reflect::setProperty(v, "lettersArray", Value(ValueArray::make({Value(t->lettersArray[1])})));
    ASSERT_EQ(t->lettersArray.size(), 1u);
    // A value that is no list is refused with an error, and the list from before stays in place.
    EXPECT_THROW(Reflect::setProperty(v, "lettersArray", Value(3)), ScriptError);
    EXPECT_EQ(t->lettersArray.size(), 1u);

    const ClassInfo* cls = Type::resolveClass("Alphabet");
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(Reflect::getStatic(cls, "soundDialog").isNull());
    Alphabet::setDialogueSound();
    EXPECT_EQ(Reflect::getStatic(cls, "soundDialog").asObject<Sound>(), Alphabet::soundDialog);
    // A null value from a script clears the sound, just as a cleared sound reads as null above.
    Reflect::setStatic(cls, "soundDialog", Value());
    EXPECT_FALSE(Alphabet::soundDialog);
}

// ---- Glyphs -----------------------------------------------------------------

TEST_F(AlphabetTest, GlyphPrefixesAndPlacement) {
    // The names are matched letter for letter, odd spellings included. Plain letters have separate
    // names for small and capital, while a bold "q" gives the capital one.
    EXPECT_EQ(AlphaCharacter::letterPrefix("q"), "q lowercase");
    EXPECT_EQ(AlphaCharacter::letterPrefix("Q"), "Q capital");
    EXPECT_EQ(AlphaCharacter::boldLetterPrefix("q"), "Q bold");
    EXPECT_EQ(AlphaCharacter::symbolPrefix("'"), "apostraphie");
    EXPECT_EQ(AlphaCharacter::boldSymbolPrefix("?"), "QUESTION MARK bold");
    EXPECT_EQ(AlphaCharacter::boldSymbolPrefix("("), "bold (");

    AlphaCharacter half(0, 0, 0.5);
    ASSERT_GT(half.frameWidth, 0);
    // The scaled width is cut to whole pixels before it is turned back into a scale. A frame 45
    // wide would become 22 wide, a scale of 22/45 and not 0.5.
    EXPECT_DOUBLE_EQ(half.scale->x, static_cast<int>(half.frameWidth * 0.5) / static_cast<double>(half.frameWidth));

    AlphaCharacter plain(0, 0, 1);
    // Set before createLetter, which uses the row for the height: 110 + 2 × 60 = 230 for the foot
    // of the glyph.
    plain.row = 2;
    plain.createLetter("a");
    EXPECT_DOUBLE_EQ(plain.y + plain.height, 230);

    AlphaCharacter bold(0, 55, 1);
    bold.createBoldLetter("a");
    EXPECT_DOUBLE_EQ(bold.y, 55);

    AlphaCharacter dash(0, 0, 1);
    dash.createSymbol("-");
    // A plain dash floats 16 above the baseline instead of standing on it.
    EXPECT_DOUBLE_EQ(dash.y, 110 - dash.height - 16);
    AlphaCharacter boldDash(0, 0, 0.8);
    boldDash.createBoldSymbol("-");
    EXPECT_DOUBLE_EQ(boldDash.y, 16);
    AlphaCharacter close(100, 0, 0.8);
    close.createBoldSymbol(")");
    // The brackets are pulled left from the given x, the closing one by 25 and the opening one by
    // 52 at this size.
    EXPECT_DOUBLE_EQ(close.x, 75);
    AlphaCharacter open(100, 0, 0.8);
    open.createBoldSymbol("(");
    EXPECT_DOUBLE_EQ(open.x, 48);
}

// ---- A real frame -------------------------------------------------------------

TEST(AlphabetRender, BoldAndPlainLinesDrawWhereTheirGlyphsAre) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    config.stageWidth = 640;
    config.stageHeight = 360;
    auto state = makeRef<FlxState>();
    TestDriver driver([state] { return state; }, config);
    driver.step();
    // Kept without alpha because getPixel gives colour only; the camera gets the opaque alpha
    // added.
    const std::uint32_t background = 0x808080;  // plain glyphs are dark ink
    FlxG::camera->bgColor = 0xFF000000 | background;
    auto bold = makeRef<Alphabet>(20, 20, "BOLD 42!", true);
    auto plain = makeRef<Alphabet>(20, 160, "plain q?", false);
    state->add(bold);
    state->add(plain);
    // The texts were added after the first step, so one more has to run before the frame is
    // captured.
    driver.step();
    Ref<BitmapData> image = FlxG::game->captureFrame();
    ASSERT_TRUE(image);
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR")) image->savePNG(std::string(dir) + "/alphabet.png");

    // Every glyph has drawn pixels inside its box, and the gap of the space is empty.
    for (const Ref<Alphabet>& line : {bold, plain}) {
        for (const Ref<FlxSprite>& g : line->members()) {
            int drawn = 0;
            // Every second pixel in both directions is enough to find ink and keeps the loop
            // short.
            for (int py = static_cast<int>(g->y); py < g->y + g->height; py += 2)
                for (int px = static_cast<int>(g->x); px < g->x + g->width; px += 2)
                    if (image->getPixel(px, py) != background) ++drawn;
            EXPECT_GT(drawn, 0) << "glyph at " << g->x << "," << g->y;
        }
        // The letter before the space is D at index 3 in "BOLD 42!" and n at index 4 in "plain
        // q?".
        const Ref<FlxSprite>& beforeSpace = line->members().at(line == bold ? 3 : 4);
        int gapStart = static_cast<int>(beforeSpace->x + beforeSpace->width) + 4;
        int midY = static_cast<int>(beforeSpace->y + beforeSpace->height / 2);
        // The space is 40 wide, and the scan runs from 4 to 33 pixels into it, clear of the glyph
        // edges on both sides.
        for (int px = gapStart; px < gapStart + 30; ++px) EXPECT_EQ(image->getPixel(px, midY), background) << px;
    }
}

}  // namespace
