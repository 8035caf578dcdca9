#pragma once
// The pause overlay over a running song: a menu of sprite-font items (resume,
// restart, change the difficulty, leave; in charting mode also skip time, end
// the song and toggle practice mode and bot play), the song, difficulty and
// death count lines, and a pause track that fades in very slowly. Drawn on
// the topmost camera.
#include <optional>
#include <string>
#include <vector>

#include "MusicBeatSubstate.h"
#include "core/SharedList.h"

class Alphabet;
class FlxSound;
class FlxSprite;
class FlxText;

class PauseSubState : public MusicBeatSubstate {
public:
    REFLECTED_CLASS()

    Ref<FlxTypedGroup<Alphabet>> grpMenuShit;
    // The list shown: the same list object as menuItemsOG or as
    // difficultyChoices, which tells which menu is open.
    SharedList<std::string> menuItems;
    SharedList<std::string> menuItemsOG;
    SharedList<std::string> difficultyChoices;
    int curSelected = 0;
    Ref<FlxSound> pauseMusic;
    Ref<FlxText> practiceText;
    Ref<FlxText> chartingText;
    // The time beside the "Skip Time" item, and that item; null until a menu
    // with it is built.
    Ref<FlxText> skipTimeText;
    Ref<Alphabet> skipTimeTracker;
    // The song time chosen with "Skip Time", in ms.
    double curTime = 0;
    // Seconds left or right has been held.
    double holdTime = 0;

    // Names a music track that replaces the pause track of the settings;
    // null means the setting applies. Starts empty; each song's creation
    // sets it to null.
    static std::optional<std::string> songName;

    // x and y: the player character's screen position (not used).
    PauseSubState(double x = 0, double y = 0);

    void update(double elapsed) override;
    // Rebuilds the items from menuItems and selects the first.
    void regenMenu();
    // Moves the selection by step (wrapping) with the scroll sound.
    void changeSelection(int step = 0);
    // Puts the time text beside its item, shown only while it is selected.
    void updateSkipTextStuff();
    // "m:ss / m:ss": the chosen time and the music's length.
    void updateSkipTimeText();
    void destroy() override;

    // Restarts the running song: through the wipe, or, with skipTransition,
    // rebuilt at once without a fade-in.
    static void restartSong(bool skipTransition = false);

    // The main menu for that many difficulties, in charting mode or not,
    // with the song started or still counting in.
    static std::vector<std::string> mainMenu(int difficulties, bool charting, bool songStarted);

    // Every static back to its start value (tests).
    static void resetForTests();

private:
    Ref<FlxText> makeLine(double y, const std::string& text, int size = 32);
    void startPauseMusic();
    void showInfoLines();
    void handleSkipTimeKeys(double elapsed, bool left, bool right);
    // True when a difficulty was chosen (the frame ends there).
    bool acceptDifficulty(const std::string& selected);
    void runAction(const std::string& selected);
    // The music's length in ms (0 without music).
    static double musicLength();

    Ref<FlxSprite> bg_;
};
