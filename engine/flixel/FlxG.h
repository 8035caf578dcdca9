#pragma once
// The engine's globals: game size, time, the current state and the services
// every screen reaches (sound, cameras, input, saves, random numbers).
#include <string>
#include <vector>

#include "core/Ref.h"

class FlxGame;
class FlxState;
class Stage;
class FlxSoundFrontEnd;
class FlxCameraFrontEnd;
class FlxBitmapFrontEnd;
class FlxKeyboard;
class FlxMouse;
class FlxGamepadManager;
class FlxCamera;
class FlxSave;
class FlxRandom;
class FlxRect;
class FlxBasic;

class FlxG {
public:
    // Logical game size in game pixels (never the window size).
    static int width;
    static int height;

    // Seconds of the current update step.
    static double elapsed;
    // True: fixed steps of 1/updateFramerate; false: measured frame time.
    static bool fixedTimestep;
    // The longest measured step, in seconds.
    static double maxElapsed;
    // While unfocused: no update steps and a paused mixer.
    static bool autoPause;

    static Ref<FlxGame> game;
    static Ref<Stage> stage;
    // The current top-level state; overlays hang below it as state->subState.
    static Ref<FlxState> state;

    static Ref<FlxSoundFrontEnd> sound;
    static Ref<FlxCameraFrontEnd> cameras;
    static Ref<FlxBitmapFrontEnd> bitmap;
    static Ref<FlxKeyboard> keys;
    static Ref<FlxMouse> mouse;
    static Ref<FlxGamepadManager> gamepads;
    // The main camera (FlxG.cameras resets it at every state switch).
    static Ref<FlxCamera> camera;
    // The main save slot; unbound until the game binds it.
    static Ref<FlxSave> save;
    // The global random generator.
    static Ref<FlxRandom> random;
    // The area collisions are checked in (stored for the game; never null).
    static Ref<FlxRect> worldBounds;

    // Steps per second; clamped to at least 1. Update and draw rates are
    // independent and may be set in any order.
    static int updateFramerate();
    static void setUpdateFramerate(int framerate);
    static int drawFramerate();
    static void setDrawFramerate(int framerate);

    static bool fullscreen();
    static void setFullscreen(bool fullscreen);

    // Requests a switch to next at the start of the next step; a later request
    // in the same frame replaces this one.
    static void switchState(const Ref<FlxState>& next);
    // Requests a fresh instance of the current state's class.
    static void resetState();
    // A new object of the state's own class built with no arguments (its
    // newInstance, else the class factory), or null when it has neither.
    static Ref<FlxState> freshInstanceOf(const Ref<FlxState>& state);
    // The registered state classes (overlays, and bases without a factory that
    // other registered states derive from, aside) that resetState could not
    // rebuild: without a factory, or with one that builds another class. Tests
    // check that it is empty, so no screen resets into nothing.
    static std::vector<std::string> statesThatCannotReset();

    // True when any existing object of a (object or group, recursively)
    // overlaps any of b; no callbacks, no separation.
    static bool overlap(const Ref<FlxBasic>& a, const Ref<FlxBasic>& b);

    // Creates the services (sound, cameras, input...) the first time.
    static void initServices();
    // Drops every global (used between tests and at exit).
    static void resetGlobals();

private:
    static int updateFramerate_;
    static int drawFramerate_;
};
