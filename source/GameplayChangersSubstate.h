#pragma once
// The gameplay modifiers overlay the song list and the story menu open: a
// translucent black screen with one bold row per modifier of
// ClientPrefs::gameplaySettings. UP/DOWN select, ACCEPT ticks a check box,
// LEFT/RIGHT step a value (held: it runs), RESET restores every row and BACK
// closes the overlay and saves the settings.
#include <string>
#include <vector>

#include "MusicBeatSubstate.h"
#include "flixel/group/FlxTypedGroup.h"

class Alphabet;
class AttachedText;
class CheckboxThingie;
class FlxSprite;
class GameplayOption;

class GameplayChangersSubstate : public MusicBeatSubstate {
public:
    REFLECTED_CLASS()

    Ref<GameplayOption> curOption;
    int curSelected = 0;
    std::vector<Ref<GameplayOption>> optionsArray;
    Ref<FlxTypedGroup<Alphabet>> grpOptions;
    Ref<FlxTypedGroup<CheckboxThingie>> checkboxGroup;
    Ref<FlxTypedGroup<AttachedText>> grpTexts;
    // Frames during which ACCEPT, the sides and RESET are ignored.
    int nextAccept = 5;
    double holdTime = 0;
    double holdValue = 0;

    GameplayChangersSubstate();

    // Appends the seven modifier rows.
    void getOptions();
    // The first row with that label, or null.
    Ref<GameplayOption> getOptionByName(const std::string& name) const;
    void changeSelection(int change = 0);
    void updateTextFrom(const Ref<GameplayOption>& option);
    void reloadCheckboxes();
    void clearHold();
    void update(double elapsed) override;
    void destroy() override;

    // The scroll speed row follows the scroll type: "constant" shows "%v" up
    // to 6, any other type "%vX" up to 3 (clampToMax lowers a faster value).
    static void applyScrollType(GameplayOption& speed, const std::string& scrollType, bool clampToMax);

private:
    void buildRow(int index, const Ref<GameplayOption>& option);
    void handleRow(double elapsed);
    void resetRows();
};
