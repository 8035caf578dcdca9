#pragma once
// The game-over overlay: the dead player character, the death sound, then
// the loop music with the camera drifting onto the character. ACCEPT retries
// (confirm, end music, a fade to black, the song rebuilt), BACK leaves for
// the story menu or the song list. Its name statics choose the character and
// the sounds; scripts and the pixel stages change them, and every new song
// puts them back (resetVariables).
#include <string>

#include "MusicBeatSubstate.h"

class Boyfriend;
class FlxObject;
class FlxPoint;

class GameOverSubstate : public MusicBeatSubstate {
public:
    REFLECTED_CLASS()

    static std::string characterName;
    static std::string deathSoundName;
    static std::string loopSoundName;
    static std::string endSoundName;
    // Music suffix chosen from the stage when the overlay opens.
    static std::string characterStuff;
    // The overlay last opened.
    static WeakRef<GameOverSubstate> instance;

    Ref<Boyfriend> boyfriend;
    // Where the camera drifts to: the character's midpoint.
    Ref<FlxPoint> camFollow;
    // What the camera follows once the drift starts.
    Ref<FlxObject> camFollowPos;
    bool updateCamera = false;
    // The voice line of the "jumperr" stage has started.
    bool playingDeathSound = false;
    std::string stageSuffix;
    bool isFollowingAlready = false;
    // Retry chosen: further ACCEPT presses do nothing.
    bool isEnding = false;

    // The dead character at (x, y) plus its file's position; the camera pair
    // is the play state's and not used.
    GameOverSubstate(double x = 0, double y = 0, double camX = 0, double camY = 0);

    void create() override;
    void update(double elapsed) override;
    void beatHit() override {}

    // Loops loopSoundName + characterStuff as the music at that volume.
    void coolStartDeath(double volume = 1);
    // The retry, once: confirm, end music, 0.7 s, a 2 s fade, the song again.
    void endBullshit();

    // The four names back to their defaults (characterStuff and instance stay).
    static void resetVariables();
    // Every static back to its start value (tests).
    static void resetForTests();
    // The music suffix of a stage.
    static std::string suffixForStage(const std::string& stage);

private:
    // The death animation's end: the loop music (and the voice line) once.
    void startDeathLoop();
    void leaveToMenu();
    // Sends an event to the play state's scripts.
    static void tellScripts(const std::string& event, const std::vector<Value>& args = {});

    // The loop music started (it never restarts while the overlay lives).
    bool startedLoop_ = false;
};
