#pragma once
// The game's root display object: fits the logical game size to the stage
// and builds the engine's game object with the title screen first.
#include "FPS.h"
#include "flixel/FlxGame.h"
#include "openfl/DisplayObject.h"

class Main : public Sprite {
public:
    REFLECTED_CLASS()

    // The frame-rate overlay; null until setupGame runs.
    static Ref<FPS> fpsVar;

    int gameWidth = 1280;
    int gameHeight = 720;
    FlxGame::StateFactory initialState;
    double zoom = -1;
    int framerate = 60;
    bool skipSplash = true;
    bool startFullscreen = false;

    struct Fit {
        double zoom;
        int gameWidth;
        int gameHeight;
    };
    // The zoom that fits gameWidth x gameHeight into the stage, and the game
    // size that fills the stage at that zoom.
    static Fit fitToStage(int stageWidth, int stageHeight, int gameWidth, int gameHeight);

    // Creates the root and adds it to the display root.
    static Ref<Main> main();

    // Runs setupGame once the root is on the stage.
    void init();
    void setupGame();

private:
    ListenerId addedListener_ = 0;
};
