// Notes: hit windows, hold chains, skins, note types and the colour shift
// taken from the settings, built on the content pack's note sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ColorSwap.h"
#include "Note.h"
#include "NoteSkinFixture.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/graphics/tile/FlxGraphicsShader.h"
#include "flixel/math/FlxPoint.h"

namespace {

// Builds notes directly, sets the song clock, chart and settings by hand, then reads the flags,
// sheets and colours that follow. Order matters throughout: a note takes its skin, lane and offset
// when it is constructed, so settings and stage flags come first, while hit flags change only in
// update. Hold pieces depend on the note before them through prevNote, so chains are updated from
// the head on. Scripts reach the same fields by name through Reflect, and several tests compare
// that route with direct access.
std::string animName(const Ref<Note>& note) {
    return note->animation->curAnim ? note->animation->curAnim->name : "";
}

// Gives an empty string for a note without frames or without a parent graphic, such as an event
// marker, so a comparison fails cleanly and does not follow an empty reference.
std::string sheetKey(const Ref<Note>& note) {
    return note->frames && note->frames->parent ? note->frames->parent->key : "";
}

// ---- Hit windows -------------------------------------------------------------

struct WindowCase {
    // Becomes part of the generated test's name, so it must be unique among the cases and hold
    // only characters that GoogleTest accepts there.
    const char* name;
    bool sustain;
    double pos;  // song position, with a safe zone of 160 ms around the note at 1000
    bool canBeHit;
    bool tooLate;
};

// Joins the skin fixture with a parameter, so every case gets its own set-up and tear-down and no
// latched flag carries over.
class NoteHitWindow : public NoteSkinTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(NoteHitWindow, StrictBoundsAndHalfTheEarlyWindowForHolds) {
    const WindowCase& c = GetParam();
    // Fixed by hand so that the bounds come out as whole numbers: 840 and 1160 for a head, 920 and
    // 1160 for a hold piece.
    Conductor::safeZoneOffset = 160;
    auto head = makeRef<Note>(1000, 0);
    // A hold piece needs a note before it, so the head is made in either case and is itself the
    // note under test when the case is not a hold.
    auto note = c.sustain ? makeRef<Note>(1000, 0, head, true) : head;
    // The hit window applies to the player's notes; without this flag the note would be played by
    // the opponent's rule.
    note->mustPress = true;
    Conductor::songPosition = c.pos;
    note->update(0);
    // The bounds are strict. At 840 the test is 1000 < 840 + 160, which is false, and at 841 it is
    // true. A hold adds only 80, so 920 still fails and 921 passes.
    EXPECT_EQ(note->canBeHit, c.canBeHit);
    // Late means 1000 < pos - 160: at 1160 that is 1000 < 1000, so the note can be neither hit nor
    // late, and at 1161 it is late.
    EXPECT_EQ(note->tooLate, c.tooLate);
    // Compares two truth values, so it also fails when a note that is not late has faded.
    EXPECT_EQ(note->alpha() == 0.3, c.tooLate) << "a late note fades to 0.3";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoteHitWindow,
    ::testing::Values(WindowCase{"EarlyEdgeIsOutside", false, 840, false, false},
                      WindowCase{"JustInsideEarly", false, 841, true, false},
                      WindowCase{"OnTime", false, 1000, true, false},
                      WindowCase{"LateEdgeIsOutsideButNotLate", false, 1160, false, false},
                      WindowCase{"PastTheLateEdge", false, 1161, false, true},
                      WindowCase{"HoldHalfEarlyEdge", true, 920, false, false},
                      WindowCase{"HoldJustInsideHalfEarly", true, 921, true, false},
                      WindowCase{"HoldFullEarlyIsTooEarly", true, 841, false, false},
                      WindowCase{"HoldLateEdge", true, 1160, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoteSkinTest, TooLateLatchesAndAHitNoteIsNeverLate) {
    Conductor::safeZoneOffset = 160;
    auto note = makeRef<Note>(1000, 1);
    note->mustPress = true;
    Conductor::songPosition = 1200;
    note->update(0);
    ASSERT_TRUE(note->tooLate);
    // Winds the clock back into the window. canBeHit is worked out afresh on each update, whereas
    // tooLate stays once it is set.
    Conductor::songPosition = 1000;
    note->update(0);
    EXPECT_TRUE(note->tooLate);
    EXPECT_TRUE(note->canBeHit);

    auto hit = makeRef<Note>(1000, 1);
    hit->mustPress = true;
    // Has to be set before the update, because the late check looks at it at that moment.
    hit->wasGoodHit = true;
    Conductor::songPosition = 1200;
    hit->update(0);
    EXPECT_FALSE(hit->tooLate);
}

TEST_F(NoteSkinTest, OpponentPlaysOnTimeAndHoldsAfterTheirPrevious) {
    Conductor::safeZoneOffset = 160;
    auto head = makeRef<Note>(1000, 2);
    auto piece = makeRef<Note>(1050, 2, head, true);
    // One millisecond early, the head is not played yet. mustPress was never set, so both notes
    // follow the opponent's rule.
    Conductor::songPosition = 999;
    head->update(0);
    piece->update(0);
    EXPECT_FALSE(head->wasGoodHit);
    EXPECT_FALSE(piece->canBeHit);
    Conductor::songPosition = 1000;
    // The head goes first because the piece reads the head's wasGoodHit. In the other order the
    // piece would still see an unplayed head.
    head->update(0);
    EXPECT_TRUE(head->wasGoodHit);
    // Half a safe zone early once the head was played: 1050 < 1000 + 80.
    piece->update(0);
    EXPECT_TRUE(piece->wasGoodHit);
}

// Gameplay frees a played head while its hold is still scrolling: the first
// piece keeps its head and still reads whether it was played, both directly
// (the receptor's clip) and for the opponent's early play.
TEST_F(NoteSkinTest, AHoldPieceKeepsItsFreedHead) {
    Conductor::safeZoneOffset = 160;
    auto head = makeRef<Note>(1000, 2);
    auto piece = makeRef<Note>(1050, 2, head, true);
    Conductor::songPosition = 1000;
    head->update(0);
    ASSERT_TRUE(head->wasGoodHit);
    // Destroying the head and dropping the test's reference leaves the piece's prevNote as the
    // owner. wasGoodHit has to survive destroy, since the piece still reads it.
    head->destroy();
    head = nullptr;

    ASSERT_TRUE(piece->prevNote);
    EXPECT_TRUE(piece->prevNote->wasGoodHit);
    EXPECT_EQ(piece->getPrevNote(), piece->prevNote);
    piece->update(0);  // 1050 < 1000 + 80: half a safe zone early
    EXPECT_TRUE(piece->wasGoodHit);

    // A note never holds itself: written by name, itself reads as empty.
    Reflect::setProperty(Value(piece), "prevNote", Value(piece));
    // A note that owned itself would be a reference cycle and would never be freed. The field
    // therefore stays empty, and getPrevNote answers with the note itself in that case.
    EXPECT_FALSE(piece->prevNote);
    EXPECT_EQ(piece->getPrevNote(), piece);
}

// ---- Hold chains -------------------------------------------------------------

TEST_F(NoteSkinTest, HoldOf400AtStep150GivesTwoBodiesAndAnEnd) {
    Conductor::changeBPM(100);  // 150 ms per step
    ASSERT_DOUBLE_EQ(Conductor::stepCrochet, 150);
    auto head = makeRef<Note>(2000, 0);
    head->sustainLength = 400;
    head->mustPress = true;
    // 400 / 150 is 2.67, which gives two whole steps, and one more piece closes the hold: three in
    // all.
    auto pieces = Note::makeHoldChain(head, 2000, Conductor::stepCrochet, 1.0);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(animName(pieces[0]), "purplehold");
    EXPECT_EQ(animName(pieces[1]), "purplehold");
    EXPECT_EQ(animName(pieces[2]), "purpleholdend");
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The pieces fall at 2150, 2300 and 2450, the first of them one step after the head.
        EXPECT_DOUBLE_EQ(pieces[k]->strumTime, 2000 + 150.0 * k + 150);
        EXPECT_TRUE(pieces[k]->mustPress);
        EXPECT_TRUE(pieces[k]->isSustainNote);
        EXPECT_TRUE(pieces[k]->hitsoundDisabled);
        EXPECT_DOUBLE_EQ(pieces[k]->earlyHitMult, 0.5);
        EXPECT_DOUBLE_EQ(pieces[k]->alpha(), 0.6);
    }
    // Each piece links to the one before it and not to the head, so the whole chain stays
    // reachable from its last piece.
    EXPECT_EQ(pieces[0]->getPrevNote(), head);
    EXPECT_EQ(pieces[2]->getPrevNote(), pieces[1]);
    // Bodies are stretched to the step (5 per cent over); the end keeps its height.
    EXPECT_NEAR(pieces[0]->scale->y / pieces[2]->scale->y, 150.0 / 100 * 1.05, 1e-9);
    EXPECT_EQ(head->getPrevNote(), head);

    // Less than one whole step gives no pieces, and exactly one step gives two, a body and an end.
    // A step length of 0 gives none, where a division would have no usable result.
    EXPECT_EQ(Note::holdPieceCount(149, 150), 0);
    EXPECT_EQ(Note::holdPieceCount(150, 150), 2);
    EXPECT_EQ(Note::holdPieceCount(400, 0), 0);
    head->sustainLength = 100;
    EXPECT_TRUE(Note::makeHoldChain(head, 2000, 150, 1.0).empty());
}

TEST_F(NoteSkinTest, RunningSongSpeedStretchesBodiesAndLeadsPieces) {
    Conductor::changeBPM(100);
    auto state = makeRef<PlayState>();
    state->songSpeed = 2.0;
    // Published before any note is made, because the notes look up the running song's speed
    // through this pointer.
    PlayState::instance = state;
    auto head = makeRef<Note>(0, 3);
    head->sustainLength = 300;
    auto pieces = Note::makeHoldChain(head, 0, 150, 2.004);
    ASSERT_EQ(pieces.size(), 3u);
    // The speed is rounded before it divides the step: 2.004 becomes 2.0 and the time is 75, where
    // the raw speed would give about 74.85.
    EXPECT_DOUBLE_EQ(pieces[0]->strumTime, 150 / 2.0);
    // The step's share 1.5, the overlap 1.05 and the speed 2.0 multiply to 3.15. Dividing by the
    // end piece's scale cancels the scale common to both.
    EXPECT_NEAR(pieces[0]->scale->y / pieces[2]->scale->y, 1.5 * 1.05 * 2.0, 1e-9);
}

// ---- Lanes, skins and types --------------------------------------------------

TEST_F(NoteSkinTest, HeadTakesItsLaneModFour) {
    // Lane 5 is lane 1 of the second player's four, hence the blue animation and an x one lane
    // width of 112 further right.
    auto note = makeRef<Note>(0, 5);
    EXPECT_EQ(animName(note), "blueScroll");
    EXPECT_DOUBLE_EQ(note->x, 42 + 50 + 112);
    EXPECT_EQ(note->y, -2000);
    EXPECT_DOUBLE_EQ(note->earlyHitMult, 1);
}

TEST_F(NoteSkinTest, ChartSkinFallsBackToTheDefaultSheet) {
    EXPECT_EQ(sheetKey(makeRef<Note>(0, 0)), "shared:assets/shared/images/NOTE_assets.png");
    // A key that is present but empty must behave like a missing one.
    setChart({{"arrowSkin", ""}});
    EXPECT_EQ(sheetKey(makeRef<Note>(0, 0)), "shared:assets/shared/images/NOTE_assets.png");
    setChart({{"arrowSkin", "HURTNOTE_assets"}});
    EXPECT_EQ(sheetKey(makeRef<Note>(0, 0)), "shared:assets/shared/images/HURTNOTE_assets.png");
}

TEST_F(NoteSkinTest, HurtTypeAppliesOnceAndIsNeverUndone) {
    // Entry 1 belongs to the lane used below. Giving it a shift first makes the later zeros
    // meaningful, since without one they would hold for an untouched note too.
    ClientPrefs::arrowHSV->set(1, Value(ValueArray::make({-20, 30, 10})));
    auto note = makeRef<Note>(0, 1);
    note->mustPress = true;
    // Writing the property by name runs the same setter as set_noteType, so the type takes effect
    // at once.
    Reflect::setProperty(Value(note), "noteType", Value("Hurt Note"));
    EXPECT_EQ(note->noteType, "Hurt Note");
    // The hurt skin keeps its own colours: the lane's shift is undone.
    EXPECT_EQ(note->colorSwap()->hue, 0);
    EXPECT_EQ(note->colorSwap()->saturation, 0);
    EXPECT_EQ(note->colorSwap()->brightness, 0);
    EXPECT_EQ(sheetKey(note), "shared:assets/shared/images/HURTNOTE_assets.png");
    EXPECT_EQ(animName(note), "blueScroll");
    EXPECT_TRUE(note->ignoreNote);
    EXPECT_TRUE(note->hitCausesMiss);
    EXPECT_DOUBLE_EQ(note->missHealth(), 0.3);
    EXPECT_EQ(note->noteSplashTexture(), "HURTnoteSplashes");
    auto frames = note->frames;
    note->set_noteType("Hurt Note");
    EXPECT_EQ(note->frames, frames) << "the same type does not reload";
    // Clearing the type changes the name only. What the type has already done, including its sheet
    // and its flags, stays.
    note->set_noteType("");
    EXPECT_TRUE(note->hitCausesMiss);
    EXPECT_EQ(sheetKey(note), "shared:assets/shared/images/HURTNOTE_assets.png");

    auto piece = makeRef<Note>(0, 1, note, true);
    piece->set_noteType("Hurt Note");
    // A hold piece costs 0.1 where a head costs 0.3, as one hold can be missed piece by piece.
    EXPECT_DOUBLE_EQ(piece->missHealth(), 0.1);
    // Unlike the head above, this piece never had mustPress set, and it is not ignored.
    EXPECT_FALSE(piece->ignoreNote);
}

TEST_F(NoteSkinTest, LaneColourShiftComesFromTheSettings) {
    ClientPrefs::arrowHSV->set(1, Value(ValueArray::make({-20, 30, 10})));
    setChart({{"splashSkin", "customSplash"}});
    auto note = makeRef<Note>(0, 5);
    note->set_noteType("GF Sing");
    // The settings hold degrees and percentages, the shift holds fractions: -20 / 360 is about
    // -0.0556, and 30 and 10 become 0.3 and 0.1. Lane 5 reads entry 1.
    EXPECT_NEAR(note->colorSwap()->hue, -20 / 360.0, 1e-12);
    EXPECT_NEAR(note->colorSwap()->saturation, 0.3, 1e-12);
    EXPECT_NEAR(note->colorSwap()->brightness, 0.1, 1e-12);
    EXPECT_NEAR(note->noteSplashHue(), -0.0556, 1e-4);
    EXPECT_EQ(note->noteSplashTexture(), "customSplash");
    EXPECT_TRUE(note->gfNote);
    EXPECT_EQ(note->shader, note->colorSwap()->shader);
    note->set_noteType("No Animation");
    EXPECT_TRUE(note->noAnimation);
}

TEST_F(NoteSkinTest, EventMarkersTakeNoSkinColourOrType) {
    auto marker = makeRef<Note>(0, -1, nullptr, false, true);
    EXPECT_FALSE(marker->colorSwap());
    EXPECT_FALSE(marker->frames);
    // The marker has no colour shift to reset and no skin to swap, so the setter must leave the
    // type's effects out and not reach for either.
    marker->set_noteType("Hurt Note");
    EXPECT_FALSE(marker->hitCausesMiss);
    marker->update(0.016);
}

TEST_F(NoteSkinTest, EditorNotesAreGridSizedUnshiftedAndNeverFade) {
    // In play the offset is added to the note's time, 1000 + 25 = 1025. An editor note keeps the
    // chart's own time, so that editing does not write the offset into the chart.
    ClientPrefs::noteOffset = 25;
    auto editor = makeRef<Note>(1000, 2, nullptr, false, true);
    EXPECT_DOUBLE_EQ(editor->strumTime, 1000);
    EXPECT_EQ(editor->width, 40);
    EXPECT_EQ(editor->height, 40);
    EXPECT_DOUBLE_EQ(makeRef<Note>(1000, 2)->strumTime, 1025);
    editor->mustPress = true;
    Conductor::songPosition = 5000;
    editor->update(0);
    // The note still counts as late in the editor; only the fade is left out.
    EXPECT_TRUE(editor->tooLate);
    EXPECT_DOUBLE_EQ(editor->alpha(), 1);
}

TEST_F(NoteSkinTest, PixelNotesUseTheGridSheets) {
    // Set before the notes are made, because the choice of sheet happens during construction.
    PlayState::isPixelStage = true;
    auto head = makeRef<Note>(0, 3);
    EXPECT_EQ(sheetKey(head), "shared:assets/shared/images/pixelUI/NOTE_assets.png");
    EXPECT_EQ(head->frameWidth, 17);
    EXPECT_EQ(head->animation->curAnim->name, "redScroll");
    EXPECT_FALSE(head->antialiasing);
    auto piece = makeRef<Note>(0, 3, head, true);
    EXPECT_EQ(sheetKey(piece), "shared:assets/shared/images/pixelUI/NOTE_assetsENDS.png");
    // The height of one frame in the hold sheet before scaling, kept so that later size
    // calculations do not start from a stretched piece.
    EXPECT_DOUBLE_EQ(piece->originalHeightForCalcs(), 6);
    EXPECT_DOUBLE_EQ(piece->lastNoteOffsetXForPixelAutoAdjusting(), 0);  // (7 - 7) * 6 / 2
}

}  // namespace

// ---- Shared sheets -----------------------------------------------------------

TEST_F(NoteSkinTest, NotesOfOneSkinShareTheirFramesAndAClearReloadsThem) {
    auto first = makeRef<Note>(0, 0);
    auto second = makeRef<Note>(100, 3);
    ASSERT_NE(first->frames, nullptr);
    // The same object, not an equal copy: many notes then cost one parsed sheet, while each keeps
    // its own animation state.
    EXPECT_EQ(second->frames, first->frames);
    // Each note still plays its own lane.
    EXPECT_EQ(animName(first), "purpleScroll");
    EXPECT_EQ(animName(second), "redScroll");

    auto hurt = makeRef<Note>(0, 1);
    hurt->set_noteType("Hurt Note");
    EXPECT_NE(hurt->frames, first->frames);
    EXPECT_EQ(sheetKey(hurt), "shared:assets/shared/images/HURTNOTE_assets.png");
    EXPECT_EQ(sheetKey(first), "shared:assets/shared/images/NOTE_assets.png");

    // Drops the cache's hold on the sheets. Notes already made keep their frames through their own
    // references, which is why the first note can still be compared below.
    Paths::clearStoredMemory();
    auto afterClear = makeRef<Note>(0, 0);
    EXPECT_NE(afterClear->frames, first->frames) << "a cleared cache parses the sheet again";
    EXPECT_EQ(afterClear->frames->numFrames(), first->frames->numFrames());
    EXPECT_EQ(animName(afterClear), "purpleScroll");
}

// ---- Fields kept out of most notes --------------------------------------------

TEST_F(NoteSkinTest, NotesInTheStartingColoursShareAShaderUntilAScriptReachesTheirOwn) {
    auto first = makeRef<Note>(0, 0);
    auto second = makeRef<Note>(0, 1);
    // Setting even an empty type applies the lane's colours from the settings. With those at their
    // defaults the shift is zero, so the notes can go on sharing one shader.
    first->set_noteType("");
    second->set_noteType("");
    ASSERT_TRUE(first->shader);
    EXPECT_EQ(first->shader, second->shader);
    EXPECT_EQ(first->shader->getFloatArray("uTime"), (std::vector<double>{0, 0, 0}));

    // A shift written by name shows on that note alone.
    Reflect::setPath(Value(first), "colorSwap.hue", Value(0.25));
    EXPECT_EQ(first->shader, first->colorSwap()->shader);
    EXPECT_EQ(first->shader->getFloatArray("uTime"), (std::vector<double>{0.25, 0, 0}));
    EXPECT_EQ(second->shader->getFloatArray("uTime"), (std::vector<double>{0, 0, 0}));

    // The shader read by name is the note's own, so writes to it stay there.
    Ref<Object> read = Reflect::getProperty(Value(second), "shader").asObject();
    EXPECT_EQ(read, second->shader);
    EXPECT_NE(read, ColorSwap::startingShader());
    EXPECT_EQ(second->shader, second->colorSwap()->shader);

    // A shader a script put in place stays when the shift is made later.
    auto third = makeRef<Note>(0, 2);
    auto own = makeRef<FlxGraphicsShader>();
    Reflect::setProperty(Value(third), "shader", Value(own));
    // Asking for the shift creates it. That must not replace a shader that was put on the note
    // explicitly.
    ASSERT_TRUE(third->colorSwap());
    EXPECT_EQ(third->shader, own);

    // A shift a script cleared stays cleared, and the note takes no type.
    Reflect::setProperty(Value(first), "colorSwap", Value());
    EXPECT_FALSE(first->colorSwap());
    first->set_noteType("Hurt Note");
    EXPECT_FALSE(first->hitCausesMiss);
}

TEST_F(NoteSkinTest, RarelyWrittenFieldsReadTheirDefaultsAndKeepWhatIsWritten) {
    struct Case {
        const char* name;
        Value start;
        Value written;
    };
    // Each row pairs the value a fresh note reports with one that differs from it, so a write that
    // is lost cannot pass unnoticed.
    const Case cases[] = {
        {"eventName", Value(""), Value("Hey!")},
        {"eventLength", Value(0), Value(3)},
        {"eventVal1", Value(""), Value("1")},
        {"eventVal2", Value(""), Value("two")},
        {"noteSplashTexture", Value(""), Value("customSplash")},
        {"offsetAngle", Value(0.0), Value(-45.5)},
        {"lastNoteOffsetXForPixelAutoAdjusting", Value(0.0), Value(12.0)},
        {"lastNoteScaleToo", Value(1.0), Value(0.5)},
        {"originalHeightForCalcs", Value(6.0), Value(17.0)},
        {"noteSplashHue", Value(0.0), Value(0.5)},
        {"noteSplashSat", Value(0.0), Value(-0.25)},
        {"noteSplashBrt", Value(0.0), Value(0.75)},
        {"hitHealth", Value(0.023), Value(0.5)},
        {"missHealth", Value(0.0475), Value(1.0)},
    };
    for (const Case& c : cases) {
        // Two fresh notes per row keep the routes apart: one is written as a property, the other
        // as a plain field, and neither write can hide a failure of the other.
        auto note = makeRef<Note>(0, 0);
        auto other = makeRef<Note>(0, 0);
        EXPECT_EQ(Reflect::getProperty(Value(note), c.name), c.start) << c.name;
        EXPECT_EQ(Reflect::getField(Value(note), c.name), c.start) << c.name;
        Reflect::setProperty(Value(note), c.name, c.written);
        EXPECT_EQ(Reflect::getProperty(Value(note), c.name), c.written) << c.name;
        Reflect::setField(Value(other), c.name, c.written);
        EXPECT_EQ(Reflect::getField(Value(other), c.name), c.written) << c.name;
        // Writing the default back reads as the default again.
        Reflect::setProperty(Value(note), c.name, c.start);
        EXPECT_EQ(Reflect::getProperty(Value(note), c.name), c.start) << c.name;
    }
    // "texture" reloads the skin when written by name, not when stored plainly.
    auto note = makeRef<Note>(0, 1);
    EXPECT_EQ(Reflect::getProperty(Value(note), "texture"), Value(""));
    Reflect::setProperty(Value(note), "texture", Value("HURTNOTE_assets"));
    EXPECT_EQ(note->texture(), "HURTNOTE_assets");
    EXPECT_EQ(sheetKey(note), "shared:assets/shared/images/HURTNOTE_assets.png");
    // The plain store changes the name only, so the texture now reads NOTE_assets while the frames
    // still come from the hurt sheet.
    Reflect::setField(Value(note), "texture", Value("NOTE_assets"));
    EXPECT_EQ(note->texture(), "NOTE_assets");
    EXPECT_EQ(sheetKey(note), "shared:assets/shared/images/HURTNOTE_assets.png");
    // Every name is listed once, the note's own shader among them.
    auto names = Reflect::fields(Value(note));
    EXPECT_EQ(std::count(names.begin(), names.end(), "shader"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "eventName"), 1);
}
