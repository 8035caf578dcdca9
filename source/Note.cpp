/*
 * Builds the notes of a chart, both heads and the pieces of their holds, and decides each frame
 * whether they can be hit, were hit or came too late. The constructor loads a skin through
 * reloadNote() and lays out hold pieces, while makeHoldChain() strings pieces behind a head, each
 * one reshaping its predecessor. Seldom-used values go through rare() and setRare(), and a colour
 * shift object is made only when something needs it. The block at the end exposes the notes to
 * scripts.
 */
#include "Note.h"

#include <cmath>

#include "ClientPrefs.h"
#include "ColorSwap.h"
#include "Conductor.h"
#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "core/ClassBuilder.h"
#include "editors/ChartingState.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxPoint.h"

namespace {

// All zeros means the sheet's own colours.
struct Shift {
    double hue = 0, saturation = 0, brightness = 0;
};

// The setting ClientPrefs.arrowHSV of a lane's direction, as fractions.
Shift laneShift(int lane) {
    // The second modulo keeps negative lanes in range: -1 gives 3, and 5 gives 1.
    int direction = ((lane % 4) + 4) % 4;
    // A hue of 90 becomes 0.25 and a saturation of 50 becomes 0.5.
    return {ClientPrefs::arrowHSVAt(direction, 0) / 360.0, ClientPrefs::arrowHSVAt(direction, 1) / 100.0,
            ClientPrefs::arrowHSVAt(direction, 2) / 100.0};
}

void writeShift(ColorSwap& swap, const Shift& shift) {
    swap.set_hue(shift.hue);
    swap.set_saturation(shift.saturation);
    swap.set_brightness(shift.brightness);
}

}  // namespace

void Note::applyLaneShift(ColorSwap& swap, int lane) { writeShift(swap, laneShift(lane)); }

// One instance, built on the first call and handed out const, so no note can change the defaults
// through it.
const Note::RareFields& Note::defaultRareFields() {
    static const RareFields defaults;
    return defaults;
}

// Creates the shift on first request. The colorSwapSet flag tells "never set" from "set to null",
// so a shift that a script cleared is not created again. Event markers, with negative noteData,
// get none here.
const Ref<ColorSwap>& Note::colorSwap() {
    if (!rare().colorSwapSet && noteData >= 0) {
        setColorSwap(makeRef<ColorSwap>());
        // A shader a script put in place stays.
        if (shader == ColorSwap::startingShader()) shader = rare().colorSwap->shader;
    }
    return rare().colorSwap;
}

void Note::setColorSwap(const Ref<ColorSwap>& swap) {
    // Set for a null swap too, which is how colorSwap() and set_noteType() recognise a deliberate
    // clearing.
    setRare(&RareFields::colorSwapSet, true);
    setRare(&RareFields::colorSwap, swap);
}

// Directions outside 0 to 3 give an empty name, so callers with a wider lane number reduce it
// first.
std::string Note::colourName(int direction) {
    static const char* const names[4] = {"purple", "blue", "green", "red"};
    return direction >= 0 && direction < 4 ? names[direction] : "";
}

std::string Note::chartSkin() {
    std::string skin = PlayState::SONG.getString("arrowSkin");
    return skin.empty() ? "NOTE_assets" : skin;
}

Note::Note(double strumTime_, int noteData_, const Ref<Note>& prev, bool sustainNote, bool inEditor_) {
    // A note without a predecessor stands in for its own here, which applyHoldPieceLayout() takes
    // as "nothing to reshape". The stored prevNote stays null, so the note never holds a handle to
    // itself.
    Note* previous = prev ? prev.get() : this;
    prevNote = prev;
    isSustainNote = sustainNote;
    inEditor = inEditor_;

    x = (ClientPrefs::middleScroll ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X) + 50;
    y = -2000;
    // The editor keeps the chart's time; in play an offset of 20 moves a note at 1000 to 1020.
    strumTime = strumTime_ + (inEditor ? 0 : ClientPrefs::noteOffset);
    noteData = noteData_;

    // Event markers have negative noteData and load no sheet or lane position.
    if (noteData >= 0) {
        reloadNote();
        shader = ColorSwap::startingShader();
        // Only the lane within four counts, so noteData 6 stands in column 2.
        x += swagWidth * (noteData % 4);
        if (!isSustainNote) animation->play(colourName(noteData % 4) + "Scroll");
    }
    if (isSustainNote) applyHoldPieceLayout(previous);
    if (!isSustainNote) earlyHitMult = 1;
    // Added last because reloadNote() and the hold layout both change offsetX.
    x += offsetX;
}

// Every new piece is laid out as the tail end; if the piece before it was also a hold piece, that
// one is turned from an end into a body. After a whole chain is built, only the last piece still
// shows the end.
void Note::applyHoldPieceLayout(Note* previous) {
    setAlpha(0.6);
    multAlpha = 0.6;
    hitsoundDisabled = true;
    if (ClientPrefs::downScroll) flipY = true;
    // Half the width is added before the end animation and half the new width taken off after it,
    // which centres the piece. Going from 100 to 50 wide shifts it by 25. updateHitbox() has to
    // run in between, or both halves would be equal.
    offsetX += width / 2;
    copyAngle = false;
    animation->play(colourName(noteData) + "holdend");
    updateHitbox();
    offsetX -= width / 2;
    if (PlayState::isPixelStage) offsetX += 30;

    // The first piece follows the head, which must keep its own look and scale.
    if (previous == this || !previous->isSustainNote) return;
    // The previous piece becomes a body stretched over one step (5 per cent
    // more, so that the pieces overlap).
    previous->animation->play(colourName(previous->noteData) + "hold");
    // A step of 150 ms gives a factor of 1.575; a scroll speed of 2 then doubles that to 3.15.
    previous->scale->y *= Conductor::stepCrochet / 100 * 1.05;
    // The running play state's scroll speed (1 without one).
    Ref<PlayState> state = PlayState::instance.lock();
    previous->scale->y *= state ? state->songSpeed : 1;
    if (PlayState::isPixelStage) {
        previous->scale->y *= 1.19;
        // The height is this piece's, not the previous one's; the check avoids dividing by zero
        // when nothing was loaded.
        if (height != 0) previous->scale->y *= 6 / height;
    }
    // The scale changed after the animation was set, so the hitbox must be measured again.
    previous->updateHitbox();
    if (PlayState::isPixelStage) {
        scale->y *= PlayState::daPixelZoom;
        updateHitbox();
    }
}

Note::~Note() {
    // Freeing a long chain link by link through nested destructors could exhaust the stack, so the
    // loop walks it instead. It stops at the first note that something else still holds, which
    // keeps its own link.
    Ref<Note> previous = std::move(prevNote);
    // While this note holds the last handle to the one before, unlink that
    // one's own predecessor first, so each note is freed with an empty link.
    while (previous && previous.use_count() == 1) {
        Ref<Note> before = std::move(previous->prevNote);
        previous = std::move(before);
    }
}

// Callers see a first note as its own predecessor, though the field itself is null.
Ref<Note> Note::getPrevNote() {
    if (prevNote) return prevNote;
    return self<Note>();
}

void Note::reloadNote(const std::string& prefix, const std::string& textureName, const std::string& suffix) {
    std::string skin = textureName.empty() ? chartSkin() : textureName;
    // Loading replaces the animations and sizing changes the scale, so both values are taken
    // beforehand and put back further down.
    std::string animName = animation->name();
    double lastScaleY = scale->y;

    std::size_t slash = skin.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The prefix goes before the file name, not the folder: "skins/arrows" with "HURT" becomes
    // "skins/HURTarrows".
    skin = skin.substr(0, nameStart) + prefix + skin.substr(nameStart) + suffix;

    if (PlayState::isPixelStage) {
        Ref<FlxGraphic> sheet = Paths::image("pixelUI/" + skin + (isSustainNote ? "ENDS" : ""));
        // A missing sheet counts as 0 by 0, so the cell checks below skip loadGraphic().
        int sheetWidth = sheet ? sheet->width() : 0, sheetHeight = sheet ? sheet->height() : 0;
        int cellWidth = sheetWidth / 4;
        // Pixel sheets have four columns, with two rows for holds and five for heads.
        int cellHeight = isSustainNote ? sheetHeight / 2 : sheetHeight / 5;
        if (isSustainNote) setRare(&RareFields::originalHeightForCalcs, static_cast<double>(cellHeight));
        if (sheet && cellWidth > 0 && cellHeight > 0) loadGraphic(sheet, true, cellWidth, cellHeight);
        setGraphicSize(static_cast<int>(width * PlayState::daPixelZoom));
        loadPixelNoteAnims();
        antialiasing = false;
        if (isSustainNote) {
            // Takes back the adjustment of the previous load before applying the new one, so
            // repeated reloads don't add up. With cells 9 wide and a zoom of 6 the adjustment is 2
            // * 3 = 6.
            offsetX += lastNoteOffsetXForPixelAutoAdjusting();
            setRare(&RareFields::lastNoteOffsetXForPixelAutoAdjusting, (cellWidth - 7) * (PlayState::daPixelZoom / 2));
            offsetX -= lastNoteOffsetXForPixelAutoAdjusting();
        }
    } else {
        setFrames(Paths::getSparrowAtlas(skin));
        loadNoteAnims();
        antialiasing = ClientPrefs::globalAntialiasing;
    }
    // Keeps the stretch that a later piece gave this one; the sizing above would otherwise flatten
    // a hold body.
    if (isSustainNote) scale->y = lastScaleY;
    updateHitbox();
    if (!animName.empty()) animation->play(animName, true);

    // The editor's fixed cell size comes last and overrides the scale restored above.
    if (inEditor) {
        setGraphicSize(ChartingState::GRID_SIZE, ChartingState::GRID_SIZE);
        updateHitbox();
    }
}

void Note::loadNoteAnims() {
    // Every note of a sheet adds the same animations: they share one set.
    animation->addShared(isSustainNote ? "note hold" : "note head", [this] {
        // The trailing 0 keeps this prefix from also matching frames such as "green hold end" in
        // the same sheet.
        animation->addByPrefix("greenScroll", "green0");
        animation->addByPrefix("redScroll", "red0");
        animation->addByPrefix("blueScroll", "blue0");
        animation->addByPrefix("purpleScroll", "purple0");
        if (isSustainNote) {
            animation->addByPrefix("purpleholdend", "pruple end hold");
            animation->addByPrefix("greenholdend", "green hold end");
            animation->addByPrefix("redholdend", "red hold end");
            animation->addByPrefix("blueholdend", "blue hold end");
            animation->addByPrefix("purplehold", "purple hold piece");
            animation->addByPrefix("greenhold", "green hold piece");
            animation->addByPrefix("redhold", "red hold piece");
            animation->addByPrefix("bluehold", "blue hold piece");
        }
    });
    // Taken from the width of the frames just loaded: 160 becomes 112.
    setGraphicSize(static_cast<int>(width * 0.7));
    updateHitbox();
}

void Note::loadPixelNoteAnims() {
    for (int direction = 0; direction < 4; ++direction) {
        std::string colour = colourName(direction);
        if (isSustainNote) {
            // Frames count along the rows, so direction 2 has its body at frame 2 and its end at
            // frame 6.
            animation->add(colour + "hold", {direction});
            animation->add(colour + "holdend", {4 + direction});
        } else {
            // Heads use the second row, frames 4 to 7.
            animation->add(colour + "Scroll", {4 + direction});
        }
    }
}

// Applies a type's sheet, flags and colour shift. mustPress must already be right, since a hurt
// note copies it into ignoreNote.
std::string Note::set_noteType(const std::string& value) {
    // Event markers have no lane colour and take no type; neither does a
    // note whose colour shift a script cleared.
    if (noteData < 0 || (rare().colorSwapSet && !rare().colorSwap)) return value;
    // The splash skin and lane shift are worked out on every call, even when the type stays the
    // same; the changes below need a new type.
    setRare(&RareFields::noteSplashTexture, PlayState::SONG.getString("splashSkin"));
    Shift shift = laneShift(noteData);
    if (value != noteType) {
        if (value == "Hurt Note") {
            ignoreNote = mustPress;
            // With no texture name given, this loads the chart's skin under the "HURT" prefix,
            // whatever texture was set before.
            reloadNote("HURT");
            setRare(&RareFields::noteSplashTexture, std::string("HURTnoteSplashes"));
            // Hurt notes show their sheet's colours, unaffected by the player's lane settings.
            shift = Shift{};
            setRare(&RareFields::missHealth, isSustainNote ? 0.1 : 0.3);
            hitCausesMiss = true;
        } else if (value == "No Animation") {
            noAnimation = true;
        } else if (value == "GF Sing") {
            gfNote = true;
        }
        noteType = value;
    }
    // The starting values need no shift of the note's own.
    const bool starting = shift.hue == 0 && shift.saturation == 0 && shift.brightness == 0;
    // A note that already has a shift must be written even with zeros, to clear its old colours.
    // Otherwise zeros would only create an object for nothing.
    if (rare().colorSwap || !starting) writeShift(*colorSwap(), shift);
    setRare(&RareFields::noteSplashHue, shift.hue);
    setRare(&RareFields::noteSplashSat, shift.saturation);
    setRare(&RareFields::noteSplashBrt, shift.brightness);
    return value;
}

std::string Note::set_texture(const std::string& value) {
    // The same name again skips the reload; an empty one makes reloadNote() use chartSkin().
    if (value != texture()) reloadNote("", value);
    setRare(&RareFields::texture, value);
    return value;
}

void Note::update(double elapsed) {
    FlxSprite::update(elapsed);
    const double pos = Conductor::songPosition;
    const double safe = Conductor::safeZoneOffset;
    if (mustPress) {
        // At position 1000 with a zone of 160, times strictly between 840 and 1160 can be hit. An
        // earlyHitMult of 0.5 narrows the early side to 1080 and leaves the late side alone.
        canBeHit = strumTime > pos - safe && strumTime < pos + safe * earlyHitMult;
        // Nothing in this method clears tooLate again.
        if (strumTime < pos - safe && !wasGoodHit) tooLate = true;
    } else {
        // Opponent notes can't be hit by the player; they mark themselves as hit once their time
        // comes.
        canBeHit = false;
        if (strumTime < pos + safe * earlyHitMult) {
            bool previousPlayed = false;
            if (isSustainNote) {
                const Ref<Note>& previous = prevNote;
                // A hold piece may count as hit early, inside the window, when the piece or head
                // before it was hit.
                previousPlayed = previous ? previous->wasGoodHit : wasGoodHit;
            }
            if (previousPlayed || strumTime <= pos) wasGoodHit = true;
        }
    }
    // Only ever lowers the alpha, so a note that is already fainter stays as it is.
    if (tooLate && !inEditor && alpha() > 0.3) setAlpha(0.3);
}

// One piece more than the whole steps: 450 ms at 150 ms a step gives 4, while 100 ms gives none.
// The negated comparisons also turn NaN into 0.
int Note::holdPieceCount(double sustainLength, double stepCrochet) {
    if (!(stepCrochet > 0)) return 0;
    double whole = std::floor(sustainLength / stepCrochet);
    if (!(whole >= 1)) return 0;
    // A chart can hold any number: keep the count in range.
    return whole >= 1e6 ? 1000000 : static_cast<int>(whole) + 1;
}

std::vector<Ref<Note>> Note::makeHoldChain(const Ref<Note>& head, double rowTime, double stepCrochet,
                                           double songSpeed, int pieceCount) {
    std::vector<Ref<Note>> pieces;
    if (!head) return pieces;
    // A negative pieceCount asks for the count to be worked out from the head's sustainLength.
    const int count = pieceCount >= 0 ? pieceCount : holdPieceCount(head->sustainLength, stepCrochet);
    const double speed = std::round(Song::floorScrollSpeed(songSpeed) * 100) / 100;
    // Faster scrolling shortens the lead: 150 ms at speed 2 gives 75, so a row at 1000 gets pieces
    // at 1075, 1225 and 1375 before any note offset.
    const double lead = stepCrochet / speed;
    Ref<Note> previous = head;
    for (int k = 0; k < count; ++k) {
        // Pieces must be made in time order, each given the one before, because the constructor
        // reshapes that predecessor into a body.
        auto piece = makeRef<Note>(rowTime + stepCrochet * k + lead, head->noteData, previous, true, head->inEditor);
        // Has to precede set_noteType(), which reads it for hurt notes.
        piece->mustPress = head->mustPress;
        piece->gfNote = head->gfNote;
        piece->set_noteType(head->noteType);
        piece->scrollFactor->set(0, 0);
        pieces.push_back(piece);
        previous = piece;
    }
    return pieces;
}

namespace {

// Exposes one rare field as a script property, reading through rare() and writing through
// setRare() instead of binding to a plain member.
template <class T>
void rareField(ClassBuilder<Note>& c, std::string_view name, T Note::RareFields::*member) {
    c.property(
        name, [member](Note& n) { return n.rare().*member; },
        [member](Note& n, T value) { n.setRare(member, std::move(value)); })
        .asStored();
}

}  // namespace

REFLECT_CLASS(Note, "Note", FlxSprite) {
    c.staticProperty("swagWidth", [] { return Note::swagWidth; });
    c.staticProperty("PURP_NOTE", [] { return Note::PURP_NOTE; });
    c.staticProperty("BLUE_NOTE", [] { return Note::BLUE_NOTE; });
    c.staticProperty("GREEN_NOTE", [] { return Note::GREEN_NOTE; });
    c.staticProperty("RED_NOTE", [] { return Note::RED_NOTE; });
    c.field("strumTime", &Note::strumTime);
    c.field("mustPress", &Note::mustPress);
    c.field("noteData", &Note::noteData);
    c.field("canBeHit", &Note::canBeHit);
    c.field("tooLate", &Note::tooLate);
    c.field("wasGoodHit", &Note::wasGoodHit);
    c.field("ignoreNote", &Note::ignoreNote);
    c.field("hitByOpponent", &Note::hitByOpponent);
    c.field("noteWasHit", &Note::noteWasHit);
    // Scripts see the note itself when there is no predecessor, and writing the note back to
    // itself stores null, so it can't keep itself alive.
    c.property("prevNote", [](Note& n) { return n.getPrevNote(); },
               [](Note& n, const Ref<Note>& p) { n.prevNote = p.get() == &n ? nullptr : p; });
    c.field("sustainLength", &Note::sustainLength);
    c.field("isSustainNote", &Note::isSustainNote);
    c.property("noteType", &Note::noteType, &Note::set_noteType);
    rareField(c, "eventName", &Note::RareFields::eventName);
    rareField(c, "eventLength", &Note::RareFields::eventLength);
    rareField(c, "eventVal1", &Note::RareFields::eventVal1);
    rareField(c, "eventVal2", &Note::RareFields::eventVal2);
    c.property("colorSwap", &Note::colorSwap, &Note::setColorSwap).asStored();
    // The shared starting shader never reaches a script: asking for the
    // shader gives the note its own colour shift first.
    c.property(
        "shader",
        [](Note& n) {
            if (n.shader && n.shader == ColorSwap::startingShader()) n.colorSwap();
            return n.shader;
        },
        [](Note& n, const Ref<FlxGraphicsShader>& shader) { n.shader = shader; })
        .asStored();
    c.field("inEditor", &Note::inEditor);
    c.field("gfNote", &Note::gfNote);
    c.field("earlyHitMult", &Note::earlyHitMult);
    c.field("noteSplashDisabled", &Note::noteSplashDisabled);
    rareField(c, "noteSplashTexture", &Note::RareFields::noteSplashTexture);
    rareField(c, "noteSplashHue", &Note::RareFields::noteSplashHue);
    rareField(c, "noteSplashSat", &Note::RareFields::noteSplashSat);
    rareField(c, "noteSplashBrt", &Note::RareFields::noteSplashBrt);
    c.field("offsetX", &Note::offsetX);
    c.field("offsetY", &Note::offsetY);
    rareField(c, "offsetAngle", &Note::RareFields::offsetAngle);
    c.field("multAlpha", &Note::multAlpha);
    c.field("copyX", &Note::copyX);
    c.field("copyY", &Note::copyY);
    c.field("copyAngle", &Note::copyAngle);
    c.field("copyAlpha", &Note::copyAlpha);
    rareField(c, "hitHealth", &Note::RareFields::hitHealth);
    rareField(c, "missHealth", &Note::RareFields::missHealth);
    c.field("rating", &Note::rating);
    c.field("ratingMod", &Note::ratingMod);
    c.field("ratingDisabled", &Note::ratingDisabled);
    c.property("texture", [](Note& n) { return n.texture(); }, &Note::set_texture);
    // This patches the property registered last, so it must directly follow the "texture" line.
    c.info().fields.back().rawGetter = c.info().fields.back().getter;
    // The raw setter stores the name without reloading the sheet, unlike set_texture(); a value
    // that can't be read as a string changes nothing.
    c.info().fields.back().rawSetter = [](Object* o, const Value& v) {
        std::string text;
        if (auto* note = dynamic_cast<Note*>(o); note && ValueTraits<std::string>::read(v, text))
            note->setRare(&Note::RareFields::texture, std::move(text));
    };
    c.field("noAnimation", &Note::noAnimation);
    c.field("hitCausesMiss", &Note::hitCausesMiss);
    c.field("distance", &Note::distance);
    c.field("hitsoundDisabled", &Note::hitsoundDisabled);
    rareField(c, "lastNoteOffsetXForPixelAutoAdjusting", &Note::RareFields::lastNoteOffsetXForPixelAutoAdjusting);
    rareField(c, "lastNoteScaleToo", &Note::RareFields::lastNoteScaleToo);
    rareField(c, "originalHeightForCalcs", &Note::RareFields::originalHeightForCalcs);
    // Called from a script without arguments, it reloads the chart's own skin.
    c.method("reloadNote", &Note::reloadNote, {"", "", ""});
    c.method("loadNoteAnims", &Note::loadNoteAnims);
    c.method("loadPixelNoteAnims", &Note::loadPixelNoteAnims);
    c.method("set_noteType", &Note::set_noteType);
    c.method("set_texture", &Note::set_texture);
    c.noFactory();
}
