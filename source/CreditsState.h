#pragma once
// The credits: a list of section titles and people, the credits that mods
// bring in their "data/credits.txt" files first, then the game's own. The
// selected person's icon, description (in a framed box at the bottom) and
// colour (the background's tint) go with the selection; ENTER opens the
// person's link in the browser, BACK returns to the main menu.
#include <string>
#include <string_view>
#include <vector>

#include "MusicBeatState.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/util/FlxColor.h"

class Alphabet;
class AttachedSprite;
class ColorTween;
class FlxSprite;
class FlxText;
class FlxTween;

class CreditsState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // One credits row: a gap (one empty cell), a section title (one cell) or
    // a person (name, icon key, description, link, colour, mod folder).
    using Row = std::vector<std::string>;

    int curSelected = -1;
    Ref<FlxTypedGroup<Alphabet>> grpOptions;
    std::vector<Ref<AttachedSprite>> iconArray;
    std::vector<Row> creditsStuff;
    Ref<FlxSprite> bg;
    Ref<FlxText> descText;
    FlxColor intendedColor = FlxColor::WHITE;
    Ref<ColorTween> colorTween;
    Ref<AttachedSprite> descBox;
    double offsetThing = -75;
    bool quitting = false;
    double holdTime = 0;
    Ref<FlxTween> moveTween;
    std::vector<std::string> modsAdded;

    // The game's own rows, after every mod's.
    static const std::vector<Row>& builtInRows();

    CreditsState() = default;

    void create() override;
    void update(double elapsed) override;
    Ref<FlxState> newInstance() const override;

    void changeSelection(int change = 0);
    FlxColor getCurrentBGColor() const;
    void pushModCreditsToList(const std::string& folder);
    bool unselectableCheck(int num) const;

    // The rows of a credits file's text from that mod folder: one per line
    // (split at line feeds, one carriage return at a line's end dropped,
    // backslash-n pairs turned into line breaks, cells split at "::", the
    // folder appended to a line of five cells or more), then a gap.
    static std::vector<Row> readCreditsFile(std::string_view text, const std::string& folder);
    // The colour of a row's cell 4 ("RRGGBB" opaque, "0xAARRGGBB" as it
    // stands); white without the cell or for one that is no such number.
    static FlxColor rowColor(const Row& row);

private:
    void readModCredits();
    void buildRows();
    void easeRows(double elapsed);
};
