#pragma once
// The story menu: the weeks of story mode as title pictures in a list under
// a yellow band, the selected week's story name, characters, background,
// track list, difficulty (between two arrows) and best week score. ENTER
// starts the week, R opens the reset overlay for it, BACK returns to the
// main menu. The week progress is kept here for the whole run: the title
// screen restores it from the save, gameplay marks a finished week.
#include <string>
#include <string_view>
#include <vector>

#include "MusicBeatState.h"
#include "core/Value.h"
#include "flixel/group/FlxTypedGroup.h"

class FlxSprite;
class FlxText;
class FlxTween;
class MenuCharacter;
class MenuItem;
class WeekData;

class StoryMenuState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // Week file name -> Bool: the weeks finished at least once.
    static MapRef weekCompleted;
    // Position of the selected week in loadedWeeks; kept for the run.
    static int curWeek;
    // The difficulty chosen last here, kept across weeks with other lists.
    static std::string lastDifficultyName;

    Ref<FlxText> scoreText;
    int curDifficulty = 1;
    Ref<FlxText> txtWeekTitle;
    Ref<FlxSprite> bgSprite;
    Ref<FlxText> txtTracklist;
    Ref<FlxTypedGroup<MenuItem>> grpWeekText;
    Ref<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
    Ref<FlxTypedGroup<FlxSprite>> grpLocks;
    Ref<FlxGroup> difficultySelectors;
    Ref<FlxSprite> sprDifficulty;
    Ref<FlxSprite> leftArrow;
    Ref<FlxSprite> rightArrow;
    std::vector<Ref<WeekData>> loadedWeeks;
    bool movedBack = false;
    bool selectedWeek = false;
    bool stopspamming = false;
    Ref<FlxTween> tweenDifficulty;
    int lerpScore = 0;
    int intendedScore = 0;

    static constexpr unsigned int BAND_COLOR = 0xFFF9CF51;
    static constexpr unsigned int TRACKS_COLOR = 0xFFE55777;

    StoryMenuState() = default;

    void create() override;
    void update(double elapsed) override;
    void closeSubState() override;
    Ref<FlxState> newInstance() const override;

    void changeWeek(int change = 0);
    void changeDifficulty(int change = 0);
    void updateText();
    void selectWeek();

    // The lock test the song list shares.
    static bool weekIsLocked(const std::string& name);

    // Whether the week is marked finished; an entry that is not a Bool
    // reads as false.
    static bool isWeekCompleted(std::string_view week);
    // Takes the save's "weekCompleted" when it is a map with text keys (the
    // map itself, so later writes reach the save data); anything else keeps
    // the current map. A record of Bools is taken as a map too.
    static void restoreWeekCompleted(const Value& stored);

    // Restores every static to its start value (tests).
    static void resetForTests();

private:
    void buildWeekList();
    void buildSelectors();
    // The selected week; null when none is shown.
    Ref<WeekData> selected() const;
    // The selected week's position in WeekData::weeksList (-1 when none).
    int selectedWeekIndex() const;
    void openResetOverlay();
    void openModifiers();
    void placeLocks();

    // The score the score text shows.
    int shownScore_ = 0;
};
