#pragma once
// The options menu: the six option categories; ACCEPT opens the chosen page
// as an overlay (the calibration screen is a screen of its own), BACK returns
// to the main menu. The settings are saved when the menu opens and whenever
// one of its overlays closes.
#include <string>
#include <vector>

#include "MusicBeatState.h"
#include "flixel/group/FlxTypedGroup.h"

class Alphabet;

class OptionsState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // The selected category, kept between visits during a run.
    static int curSelected;

    std::vector<std::string> options;
    Ref<FlxTypedGroup<Alphabet>> grpOptions;
    Ref<Alphabet> selectorLeft;
    Ref<Alphabet> selectorRight;

    OptionsState();

    void create() override;
    void changeSelection(int change = 0);
    // Opens the page of a category label; any other label does nothing.
    void openSelectedSubstate(const std::string& label);
    void update(double elapsed) override;
    void closeSubState() override;
    Ref<FlxState> newInstance() const override;

    // Restores the statics to their start values (tests).
    static void resetForTests();
};
