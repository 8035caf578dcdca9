#pragma once
// The per-frame keys and the selection display that both option overlays
// (the settings pages and the gameplay modifiers) share: ACCEPT ticks a
// check-box row; LEFT/RIGHT step, hold and release a value row.
#include <functional>
#include <string>

#include "flixel/group/FlxTypedGroup.h"

class Alphabet;
class AttachedText;
class CheckboxThingie;
class Controls;
class OptionRow;

class OptionRowInput {
public:
    // What an overlay does around a change of a row.
    struct Hooks {
        // After a press changed the row, before its text is rewritten.
        std::function<void(OptionRow&)> afterPress;
        std::function<void(OptionRow&)> updateText;
        std::function<void()> reloadCheckboxes;
        std::function<void()> clearHold;
    };

    // One frame of ACCEPT and the side keys on the selected row.
    static void run(OptionRow& row, Controls& input, double elapsed, double& holdTime, double& holdValue,
                    const Hooks& hooks);

    // The selected row's label and value text at alpha 1, the others at 0.6;
    // every label's targetY counts from the selected row.
    static void showSelection(FlxTypedGroup<Alphabet>& labels, FlxTypedGroup<AttachedText>& texts, int selected);
    // Each box shows whether the value of the row of its ID equals true.
    static void reloadCheckboxes(FlxTypedGroup<CheckboxThingie>& boxes,
                                 const std::function<const OptionRow*(int)>& rowAt);

    static void playSound(const std::string& key);
};
