#pragma once
// The control rebinding page: every keyboard action of ClientPrefs::keyBinds
// in titled groups with its two keys in two columns. ACCEPT on a key waits
// for the next key press and binds it (any key, ESCAPE too; five seconds
// without one give up); the last row puts the built-in keys back. The new
// keys reach the player's controls when the page is left.
#include <string>
#include <vector>

#include "MusicBeatSubstate.h"
#include "flixel/group/FlxTypedGroup.h"

class Alphabet;
class AttachedText;

class ControlsSubState : public MusicBeatSubstate {
public:
    REFLECTED_CLASS()

    // The selected row (-1 until the first opening), the second-key column,
    // the reset row's text; kept while the program runs.
    static int curSelected;
    static bool curAlt;
    static std::string defaultKey;

    int bindLength = 0;
    // One cell: a title, a blank or the reset row; two: [shown name, action].
    std::vector<std::vector<std::string>> optionShit;
    Ref<FlxTypedGroup<Alphabet>> grpOptions;
    std::vector<Ref<AttachedText>> grpInputs;
    std::vector<Ref<AttachedText>> grpInputsAlt;
    bool rebindingKey = false;
    // Frames during which ACCEPT is ignored.
    int nextAccept = 5;
    double bindingTime = 0;

    ControlsSubState();

    // The reset row answers checkDefaultKey; others are unselectable when
    // they have fewer than two cells.
    bool unselectableCheck(int num, bool checkDefaultKey = false) const;
    // The selected row's index among the binding rows.
    int getInputTextNum() const;
    void addBindTexts(const Ref<Alphabet>& optionText, int num);
    void changeSelection(int change = 0);
    void changeAlt();
    void reloadKeys();
    void update(double elapsed) override;
    void destroy() override;

    // Restores the statics to their start values (tests).
    static void resetForTests();

private:
    // The two key codes of an action (-1 for a missing slot).
    static std::vector<int> keysOf(const std::string& action);
    // The alpha pass of changeSelection, without moving or a sound.
    void showSelection();
    // The first key text of a column that follows the row text.
    static Ref<AttachedText> textFollowing(const std::vector<Ref<AttachedText>>& texts, const Ref<Alphabet>& row);
    void rebind(int key);
    void resetToDefaultKeys();
    bool isResetRow(int num) const;
};
