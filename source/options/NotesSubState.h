#pragma once
// The note colour page: the four arrows, each shifted live by its own
// colour swap, with hue, saturation and brightness numbers. ACCEPT edits the
// selected number (LEFT/RIGHT step it, a hold runs it); every change goes
// into ClientPrefs::arrowHSV at once.
#include <vector>

#include "MusicBeatSubstate.h"
#include "flixel/group/FlxTypedGroup.h"

class Alphabet;
class ColorSwap;
class FlxSprite;

class NotesSubState : public MusicBeatSubstate {
public:
    REFLECTED_CLASS()

    // The selected arrow and value (0 hue, 1 saturation, 2 brightness);
    // kept while the program runs.
    static int curSelected;
    static int typeSelected;

    // Arrow r's value t is member 3 × r + t.
    Ref<FlxTypedGroup<Alphabet>> grpNumbers;
    Ref<FlxTypedGroup<FlxSprite>> grpNotes;
    std::vector<Ref<ColorSwap>> shaderArray;
    // The edited value before rounding.
    double curValue = 0;
    double holdTime = 0;
    // Frames during which ACCEPT is ignored.
    int nextAccept = 5;
    Ref<FlxSprite> blackBG;
    Ref<Alphabet> hsbText;
    int posX = 230;
    bool changingNote = false;

    NotesSubState();

    void changeSelection(int change = 0);
    void changeType(int change = 0);
    void updateValue(double change = 0);
    void resetValue(int selected, int type);
    void update(double elapsed) override;
    void destroy() override;

    // Restores the statics to their start values (tests).
    static void resetForTests();
    // Half up: 12.5 → 13, −12.5 → −12.
    static int roundHalfUp(double value);
    // The drawing offset that keeps a number centred on its column.
    static double numberOffset(int value);

private:
    Ref<Alphabet> numberAt(int arrow, int type) const;
    void setStored(int arrow, int type, int value);
    void applyShift(int arrow, int type, int value);
    void showValueAlphas();
    void updateEditing(double elapsed);
    // False when the frame ends after the call.
    bool updateBrowsing();
};
