/*
 * Builds the note colour page and turns key presses into stored colour shifts. Each update runs
 * one of two modes: browsing moves the selected cell of a grid of four arrows by three values, and
 * editing changes the number in that cell. Both end in updateValue or resetValue, which write the
 * rounded number to ClientPrefs, to the arrow's colour swap and to the number on screen. curValue
 * holds the unrounded value of the selected cell, so it must be reloaded whenever the selection
 * moves.
 */
#include "options/NotesSubState.h"

#include <cmath>
#include <string>

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "ColorSwap.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "options/OptionsBackground.h"
#include "core/ValueArray.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxPoint.h"
#include "options/OptionRowInput.h"

// The constructor ends in changeSelection(0), which reads these two, so a reopened page starts on
// the cell that was selected last.
int NotesSubState::curSelected = 0;
int NotesSubState::typeSelected = 0;

namespace {

// Indexed by arrow, like the rows of arrowHSV, shaderArray and grpNotes; reordering this list
// alone would show colours on the wrong arrow.
constexpr const char* ARROW_PREFIXES[4] = {"purple0", "blue0", "green0", "red0"};

// The largest magnitude of a value kind: hue 180, the others 100.
double boundOf(int type) { return type == 0 ? 180 : 100; }
// Hue turns by a fraction of the circle, the others by a fraction of 1.
double shiftOf(int type, int value) { return type == 0 ? value / 360.0 : value / 100.0; }

}  // namespace

REFLECT_CLASS(NotesSubState, "options.NotesSubState", MusicBeatSubstate) {
    c.staticField("curSelected", &NotesSubState::curSelected);
    c.staticField("typeSelected", &NotesSubState::typeSelected);
    c.field("grpNumbers", &NotesSubState::grpNumbers);
    c.field("grpNotes", &NotesSubState::grpNotes);
    c.field("shaderArray", &NotesSubState::shaderArray);
    c.field("curValue", &NotesSubState::curValue);
    c.field("holdTime", &NotesSubState::holdTime);
    c.field("nextAccept", &NotesSubState::nextAccept);
    c.field("blackBG", &NotesSubState::blackBG);
    c.field("hsbText", &NotesSubState::hsbText);
    c.field("posX", &NotesSubState::posX);
    c.field("changingNote", &NotesSubState::changingNote);
    c.method("changeSelection", &NotesSubState::changeSelection, {0});
    c.method("changeType", &NotesSubState::changeType, {0});
    c.method("updateValue", &NotesSubState::updateValue, {0.0});
    c.method("resetValue", &NotesSubState::resetValue);
}

void NotesSubState::resetForTests() {
    curSelected = 0;
    typeSelected = 0;
}

// std::round would take −12.5 to −13, since it rounds halves away from zero.
int NotesSubState::roundHalfUp(double value) { return toInt32(std::floor(value + 0.5)); }

// Half of 40 pixels for each character after the first, the minus sign included, plus 10 for a
// negative number: 5 gives 0, 180 gives 40 and −25 gives 50.
double NotesSubState::numberOffset(int value) {
    const double letters = static_cast<double>(std::to_string(value).size());
    return 40 * (letters - 1) / 2 + (value < 0 ? 10 : 0);
}

NotesSubState::NotesSubState() {
    add(OptionsBackground::make());

    blackBG = makeRef<FlxSprite>(posX - 25);
    blackBG->makeGraphic(870, 200, 0xFF000000);
    blackBG->setAlpha(0.4);
    add(blackBG);

    grpNotes = makeRef<FlxTypedGroup<FlxSprite>>();
    add(grpNotes);
    grpNumbers = makeRef<FlxTypedGroup<Alphabet>>();
    add(grpNumbers);

    // Numbers are added arrow by arrow in the order hue, saturation, brightness, because numberAt
    // computes a position from that order. Rows start at y 35, 200, 365 and 530.
    for (int i = 0; i < 4; ++i) {
        const double yPos = 165 * i + 35;
        for (int j = 0; j < 3; ++j) {
            auto number = makeRef<Alphabet>(0, 0, std::to_string(ClientPrefs::arrowHSVAt(i, j)), true, false);
            number->setX(posX + 250 + 225 * j);
            number->setY(yPos + 60);
            grpNumbers->add(number);
        }
        auto note = makeRef<FlxSprite>(posX, yPos);
        // A missing sheet leaves the arrow undrawn; the numbers still work.
        note->setFrames(Paths::getSparrowAtlas("NOTE_assets"));
        if (note->animation) {
            note->animation->addByPrefix("idle", ARROW_PREFIXES[i]);
            note->animation->play("idle");
        }
        note->antialiasing = ClientPrefs::globalAntialiasing;
        grpNotes->add(note);

        auto swap = makeRef<ColorSwap>();
        // The sprite draws with the swap's own shader, and the swap is kept at the arrow's index,
        // so applyShift can recolour the arrow later.
        note->shader = swap->shader;
        swap->set_hue(shiftOf(0, ClientPrefs::arrowHSVAt(i, 0)));
        swap->set_saturation(shiftOf(1, ClientPrefs::arrowHSVAt(i, 1)));
        swap->set_brightness(shiftOf(2, ClientPrefs::arrowHSVAt(i, 2)));
        shaderArray.push_back(swap);
    }

    hsbText = makeRef<Alphabet>(0, 0, "Hue    Saturation  Brightness", false, false, 0, 0.65);
    hsbText->setX(posX + 240);
    add(hsbText);

    // Must come last: it positions hsbText and blackBG and sets the alphas of the notes and
    // numbers built above.
    changeSelection(0);
}

// Only the combined index is checked, so type has to stay within 0 to 2: arrow 0 with type 3 would
// give the hue of arrow 1. An index past the end gives null.
Ref<Alphabet> NotesSubState::numberAt(int arrow, int type) const {
    const std::size_t index = static_cast<std::size_t>(3 * arrow + type);
    return index < grpNumbers->members.size() ? grpNumbers->members[index] : nullptr;
}

void NotesSubState::setStored(int arrow, int type, int value) {
    // The store was checked at load: four lists of three numbers.
    if (!ClientPrefs::arrowHSV) return;
    ArrayRef lane = ClientPrefs::arrowHSV->at(static_cast<std::size_t>(arrow)).asArray();
    if (lane && static_cast<std::size_t>(type) < lane->size()) lane->items[static_cast<std::size_t>(type)] = value;
}

void NotesSubState::applyShift(int arrow, int type, int value) {
    if (arrow < 0 || arrow >= static_cast<int>(shaderArray.size())) return;
    ColorSwap& swap = *shaderArray[static_cast<std::size_t>(arrow)];
    // Hue 90 becomes 0.25 and saturation −50 becomes −0.5.
    const double shift = shiftOf(type, value);
    if (type == 0) swap.set_hue(shift);
    else if (type == 1) swap.set_saturation(shift);
    else swap.set_brightness(shift);
}

void NotesSubState::showValueAlphas() {
    for (const auto& number : grpNumbers->members) number->setAlpha(0.6);
    if (Ref<Alphabet> selected = numberAt(curSelected, typeSelected)) selected->setAlpha(1);
}

// Expects steps of one: a step past either end lands on the opposite end, whatever its size. A
// change of 0 refreshes the page without moving.
void NotesSubState::changeSelection(int change) {
    curSelected += change;
    if (curSelected < 0) curSelected = 3;
    if (curSelected >= 4) curSelected = 0;
    // Load the new cell's value before updateValue(0), which stores curValue; otherwise the
    // previous cell's number would overwrite this one. The call also clamps what was stored, so a
    // hue of 200 becomes 180 once selected.
    curValue = ClientPrefs::arrowHSVAt(curSelected, typeSelected);
    updateValue(0);
    showValueAlphas();
    for (int i = 0; i < static_cast<int>(grpNotes->members.size()); ++i) {
        const auto& note = grpNotes->members[static_cast<std::size_t>(i)];
        note->setAlpha(0.6);
        note->scale->set(0.75, 0.75);
        if (i == curSelected) {
            note->setAlpha(1);
            note->scale->set(1, 1);
            hsbText->setY(note->y - 70);
            blackBG->y = note->y - 20;
        }
    }
    OptionRowInput::playSound("scrollMenu");
}

void NotesSubState::changeType(int change) {
    typeSelected += change;
    if (typeSelected < 0) typeSelected = 2;
    if (typeSelected > 2) typeSelected = 0;
    curValue = ClientPrefs::arrowHSVAt(curSelected, typeSelected);
    updateValue(0);
    showValueAlphas();
}

void NotesSubState::updateValue(double change) {
    curValue += change;
    const double bound = boundOf(typeSelected);
    // The rounded value is compared, so 180.4 passes as 180 and keeps its fraction, while 180.5
    // rounds to 181 and is set back to 180.
    if (roundHalfUp(curValue) < -bound) curValue = -bound;
    else if (roundHalfUp(curValue) > bound) curValue = bound;
    const int value = roundHalfUp(curValue);
    setStored(curSelected, typeSelected, value);
    applyShift(curSelected, typeSelected, value);
    if (Ref<Alphabet> number = numberAt(curSelected, typeSelected)) {
        number->changeText(std::to_string(value));
        number->offset->x = numberOffset(value);
    }
}

// Also zeroes curValue, so the next step in editing starts from 0. The offset of 0 equals
// numberOffset(0).
void NotesSubState::resetValue(int selected, int type) {
    curValue = 0;
    setStored(selected, type, 0);
    applyShift(selected, type, 0);
    if (Ref<Alphabet> number = numberAt(selected, type)) {
        number->changeText("0");
        number->offset->x = 0;
    }
}

void NotesSubState::updateEditing(double elapsed) {
    Ref<Controls> input = controls();
    // In the first half second only a fresh press changes the value, by one; holding just adds up
    // time. From then on the value runs each frame, and letting go of either side returns to
    // single steps.
    if (holdTime < 0.5) {
        if (input->get_UI_LEFT_P()) {
            updateValue(-1);
            OptionRowInput::playSound("scrollMenu");
        } else if (input->get_UI_RIGHT_P()) {
            updateValue(1);
            OptionRowInput::playSound("scrollMenu");
        } else if (input->get_RESET()) {
            resetValue(curSelected, typeSelected);
            OptionRowInput::playSound("scrollMenu");
        }
        if (input->get_UI_LEFT_R() || input->get_UI_RIGHT_R()) holdTime = 0;
        else if (input->get_UI_LEFT() || input->get_UI_RIGHT()) holdTime += elapsed;
    } else {
        // Units per second: a frame of 0.02 s moves hue by 1.8 and the other two by 1.
        const double speed = typeSelected == 0 ? 90 : 50;
        if (input->get_UI_LEFT()) updateValue(-speed * elapsed);
        else if (input->get_UI_RIGHT()) updateValue(speed * elapsed);
        if (input->get_UI_LEFT_R() || input->get_UI_RIGHT_R()) {
            OptionRowInput::playSound("scrollMenu");
            holdTime = 0;
        }
    }
}

// The checks are separate, so one frame can move both vertically and sideways, and later keys act
// on the cell already moved to.
bool NotesSubState::updateBrowsing() {
    Ref<Controls> input = controls();
    if (input->get_UI_UP_P()) {
        changeSelection(-1);
        OptionRowInput::playSound("scrollMenu");
    }
    if (input->get_UI_DOWN_P()) {
        changeSelection(1);
        OptionRowInput::playSound("scrollMenu");
    }
    if (input->get_UI_LEFT_P()) {
        changeType(-1);
        OptionRowInput::playSound("scrollMenu");
    }
    if (input->get_UI_RIGHT_P()) {
        changeType(1);
        OptionRowInput::playSound("scrollMenu");
    }
    // While browsing, reset clears all three values of the arrow; while editing, it clears just
    // the selected one.
    if (input->get_RESET()) {
        for (int type = 0; type < 3; ++type) resetValue(curSelected, type);
        OptionRowInput::playSound("scrollMenu");
    }
    if (input->get_ACCEPT() && nextAccept <= 0) {
        OptionRowInput::playSound("scrollMenu");
        changingNote = true;
        holdTime = 0;
        // Hides everything but the edited number and its arrow; changeSelection(0) brings the rest
        // back on leaving.
        for (const auto& number : grpNumbers->members) number->setAlpha(0);
        if (Ref<Alphabet> selected = numberAt(curSelected, typeSelected)) selected->setAlpha(1);
        for (int i = 0; i < static_cast<int>(grpNotes->members.size()); ++i)
            grpNotes->members[static_cast<std::size_t>(i)]->setAlpha(i == curSelected ? 1 : 0);
        // Ends the frame here because update would otherwise see the same ACCEPT with changingNote
        // set and leave editing at once.
        return false;
    }
    return true;
}

void NotesSubState::update(double elapsed) {
    Ref<Controls> input = controls();
    if (input) {
        if (changingNote) {
            updateEditing(elapsed);
        } else if (!updateBrowsing()) {
            MusicBeatSubstate::update(elapsed);
            return;
        }
        if (input->get_BACK() || (changingNote && input->get_ACCEPT())) {
            // Leaving the editor keeps the new value, since each step was already stored. Only
            // BACK while browsing closes the page.
            if (changingNote) changeSelection(0);
            else close();
            changingNote = false;
            OptionRowInput::playSound("cancelMenu");
        }
    }
    // Counted down at the end of the frame, so a start value of 5 blocks ACCEPT in five updates
    // and lets it through in the sixth.
    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}

void NotesSubState::destroy() {
    // A repeated call does nothing. The swaps are in no display group, so they are released here.
    if (destroyed()) return;
    shaderArray.clear();
    MusicBeatSubstate::destroy();
}
