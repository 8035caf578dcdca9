#pragma once
// The per-frame keys and the selection display that both option overlays
// (the settings pages and the gameplay modifiers) share: ACCEPT ticks a
// check-box row; LEFT/RIGHT step, hold and release a value row.
#include <functional>
#include <string>
#include <vector>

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

    // index moved by change, wrapping below 0 to the last and past the last to 0.
    static int wrapped(int index, int change, int count);

    // The selected row's label and value text at alpha 1, the others at 0.6;
    // every label's targetY counts from the selected row.
    static void showSelection(FlxTypedGroup<Alphabet>& labels, FlxTypedGroup<AttachedText>& texts, int selected);

    // Moves the selection and shows it; a hold that goes on over the new row
    // starts from that row's own value. The selected row, null without rows.
    template <class Row>
    static Ref<Row> select(const std::vector<Ref<Row>>& rows, int& selected, int change, FlxTypedGroup<Alphabet>& labels,
                           FlxTypedGroup<AttachedText>& texts, double& holdTime, double& holdValue) {
        if (rows.empty()) return nullptr;
        selected = wrapped(selected, change, static_cast<int>(rows.size()));
        showSelection(labels, texts, selected);
        const Ref<Row>& row = rows[static_cast<std::size_t>(selected)];
        holdTime = 0;
        holdValue = numericValueOf(*row);
        return row;
    }

    // Each box shows whether the value of the row of its ID equals true.
    template <class Row>
    static void reloadCheckboxes(FlxTypedGroup<CheckboxThingie>& boxes, const std::vector<Ref<Row>>& rows) {
        reloadCheckboxes(boxes, [&rows](int id) -> const OptionRow* {
            return id >= 0 && id < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(id)].get() : nullptr;
        });
    }
    static void reloadCheckboxes(FlxTypedGroup<CheckboxThingie>& boxes,
                                 const std::function<const OptionRow*(int)>& rowAt);

    // The end of a hold: the release after a long one sounds once.
    static void clearHold(double& holdTime);
    // RESET of one row: its default back, a choice row's position found
    // again (-1 when absent), the value text rewritten; change runs after
    // afterReset (a row the overlay adjusts further).
    static void resetRow(OptionRow& row, const std::function<void(OptionRow&)>& afterReset = nullptr);
    // RESET of the whole overlay: every row reset, the cancel sound, the
    // boxes shown again.
    template <class Row>
    static void resetRows(const std::vector<Ref<Row>>& rows, const std::function<void()>& reloadCheckboxes,
                          const std::function<void(OptionRow&)>& afterReset = nullptr) {
        for (const auto& row : rows) resetRow(*row, afterReset);
        playSound("cancelMenu");
        if (reloadCheckboxes) reloadCheckboxes();
    }
    // An overlay's teardown: the rows let go of their value texts and change
    // calls (which hold the overlay), and the list is emptied.
    template <class Row>
    static void releaseRows(std::vector<Ref<Row>>& rows) {
        for (const auto& row : rows) {
            row->child = nullptr;
            row->onChange = nullptr;
        }
        rows.clear();
    }

    static void playSound(const std::string& key);

private:
    static double numericValueOf(const OptionRow& row);
};
