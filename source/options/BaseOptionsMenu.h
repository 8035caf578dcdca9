#pragma once
// A settings page: a titled list of rows over the tinted options background,
// each bound to a ClientPrefs field, with the selected row's description in a
// box at the bottom and, for rows that ask for it, a preview character.
// A page's constructor sets title and rpcTitle, adds its rows and then calls
// build(), which lays the page out.
#include <optional>
#include <string>
#include <vector>

#include "MusicBeatSubstate.h"
#include "flixel/group/FlxTypedGroup.h"

class Alphabet;
class AttachedText;
class Character;
class CheckboxThingie;
class FlxSprite;
class FlxText;
class Option;

class BaseOptionsMenu : public MusicBeatSubstate {
public:
    REFLECTED_CLASS()

    Ref<Option> curOption;
    int curSelected = 0;
    std::vector<Ref<Option>> optionsArray;
    Ref<FlxTypedGroup<Alphabet>> grpOptions;
    Ref<FlxTypedGroup<CheckboxThingie>> checkboxGroup;
    Ref<FlxTypedGroup<AttachedText>> grpTexts;
    Ref<Character> boyfriend;
    Ref<FlxSprite> descBox;
    Ref<FlxText> descText;
    // "Options" and "Options Menu" when the page sets none.
    std::optional<std::string> title;
    std::optional<std::string> rpcTitle;
    // Frames during which ACCEPT, the sides and RESET are ignored.
    int nextAccept = 5;
    double holdTime = 0;
    double holdValue = 0;

    BaseOptionsMenu() = default;

    void addOption(const Ref<Option>& option);
    void changeSelection(int change = 0);
    void updateTextFrom(const Ref<Option>& option);
    void reloadCheckboxes();
    void reloadBoyfriend();
    void clearHold();
    void update(double elapsed) override;
    void destroy() override;

protected:
    // Lays the page out from optionsArray (the page's rows are added first).
    void build();

private:
    void buildRow(int index, const Ref<Option>& option);
    void resetRows();
};
