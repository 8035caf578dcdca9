#pragma once
// The main menu: five picture items over two background layers, a pointing
// hand beside the selected one and a camera that glides to it. Confirming an
// item blinks it and opens its screen; BACK returns to the title screen; the
// editor key opens the editor menu. Opening the menu on a Friday evening
// awards the clock achievement.
#include <functional>
#include <string>
#include <vector>

#include "MusicBeatState.h"
#include "flixel/group/FlxTypedGroup.h"

class FlxCamera;
class FlxObject;
class FlxSprite;

class MainMenuState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // The engine version text (presence, the outdated notice, scripts).
    static std::string vexelEngineVersion;
    // The selected item; kept for the run, so the menu reopens on it.
    static int curSelected;
    // The download page of the (unreachable) "donate" item.
    static std::string donatePageUrl;

    // The local weekday (0 = Sunday) and hour (0..23).
    struct LocalClock {
        int weekday = 0;
        int hour = 0;
    };
    // Reads the local clock; tests replace it.
    static std::function<LocalClock()> localClock;
    // The clock achievement is due on weekday 5 from 18:00 while still locked.
    static bool clockAchievementDue(int weekday, int hour, bool alreadyUnlocked);
    static constexpr const char* CLOCK_ACHIEVEMENT = "prellow_night_play";

    Ref<FlxTypedGroup<FlxSprite>> menuItems;
    Ref<FlxSprite> thingCursor;
    Ref<FlxCamera> camGame;
    Ref<FlxCamera> camAchievement;
    std::vector<std::string> optionShit{"story", "freeplay", "booklet", "options", "credits"};
    Ref<FlxObject> camFollow;
    Ref<FlxObject> camFollowPos;
    std::vector<int> debugKeys;
    bool selectedSomethin = false;

    MainMenuState();

    void create() override;
    void update(double elapsed) override;
    Ref<FlxState> newInstance() const override;

    void changeItem(int huh = 0);
    void giveAchievement();

    // The screen an item opens (null for a name that opens nothing).
    static Ref<FlxState> screenFor(const std::string& item);

    // Restores every static to its start value (tests).
    static void resetForTests();

private:
    void confirmSelection();
    bool debugKeyPressed() const;
    // The items' vertical scroll factor.
    double itemScroll() const;
};
