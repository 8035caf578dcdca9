/*
 * Builds the game once the root object reaches the stage. main registers a listener and adds the
 * root; the listener calls init, which drops the listener and runs setupGame. That step fits the
 * logical size to the stage, loads the default keys, then adds the FlxGame and, over it, the
 * frame-rate display.
 */
#include "Main.h"

#include <cmath>

#include "ClientPrefs.h"
#include "TitleState.h"
#include "core/ClassBuilder.h"
#include "flixel/graphics/FlxGraphic.h"
#include "openfl/Stage.h"

Ref<FPS> Main::fpsVar;

REFLECT_CLASS(Main, "Main", Object) {
    c.field("gameWidth", &Main::gameWidth);
    c.field("gameHeight", &Main::gameHeight);
    c.field("zoom", &Main::zoom);
    c.field("framerate", &Main::framerate);
    c.field("skipSplash", &Main::skipSplash);
    c.field("startFullscreen", &Main::startFullscreen);
    c.staticField("fpsVar", &Main::fpsVar);
    c.method("init", &Main::init);
    c.method("setupGame", &Main::setupGame);
}

Main::Fit Main::fitToStage(int stageWidth, int stageHeight, int gameWidth, int gameHeight) {
    double ratioX = static_cast<double>(stageWidth) / gameWidth;
    double ratioY = static_cast<double>(stageHeight) / gameHeight;
    // The smaller ratio lets the whole game size fit. A NaN ratioX is passed on by hand, since the
    // comparison alone would pick ratioY.
    double zoom = std::isnan(ratioX) ? ratioX : (ratioX < ratioY ? ratioX : ratioY);
    Fit fit{zoom, gameWidth, gameHeight};
    // A 1600x720 stage and a 1280x720 game give ratios 1.25 and 1, so the zoom is 1 and the game
    // widens to 1600x720. A zoom that is zero, negative or not finite keeps the given size.
    if (zoom > 0 && std::isfinite(zoom)) {
        fit.gameWidth = static_cast<int>(std::ceil(stageWidth / zoom));
        fit.gameHeight = static_cast<int>(std::ceil(stageHeight / zoom));
    }
    return fit;
}

Ref<Main> Main::main() {
    auto root = makeRef<Main>();
    WeakRef<Main> weakRoot = root;
    // Registered before addChild, which may put the root on the stage at once. The weak reference
    // keeps the root's own listener from holding the root alive.
    root->addedListener_ = root->addEventListener(EventType::ADDED_TO_STAGE, [weakRoot](const Event&) {
        if (auto r = weakRoot.lock()) r->init();
    });
    Lib::current->addChild(root);
    return root;
}

void Main::init() {
    if (hasEventListener(EventType::ADDED_TO_STAGE)) removeEventListener(EventType::ADDED_TO_STAGE, addedListener_);
    setupGame();
}

void Main::setupGame() {
    int stageWidth = Lib::stage ? Lib::stage->stageWidth : 1280;
    int stageHeight = Lib::stage ? Lib::stage->stageHeight : 720;
    // -1 asks for the fit; with another zoom the sizes stay as set.
    if (zoom == -1) {
        Fit fit = fitToStage(stageWidth, stageHeight, gameWidth, gameHeight);
        zoom = fit.zoom;
        gameWidth = fit.gameWidth;
        gameHeight = fit.gameHeight;
    }
    initialState = [] { return Ref<FlxState>(makeRef<TitleState>()); };
    ClientPrefs::loadDefaultKeys();
    FlxGraphic::defaultPersist = true;
    auto game = makeRef<FlxGame>(gameWidth, gameHeight, initialState, zoom, framerate, framerate, skipSplash,
                                 startFullscreen);
    addChild(game);
    fpsVar = makeRef<FPS>(10, 3, 0xFFFFFF);
    addChild(fpsVar);
    if (Lib::stage) {
        Lib::stage->align = "tl";
        Lib::stage->scaleMode = "noScale";
    }
    if (fpsVar) fpsVar->visible = ClientPrefs::showFPS;
}
