#include "Main.h"

#include <cmath>

#include "TitleState.h"
#include "openfl/Stage.h"

Main::Fit Main::fitToStage(int stageWidth, int stageHeight, int gameWidth, int gameHeight) {
    double ratioX = static_cast<double>(stageWidth) / gameWidth;
    double ratioY = static_cast<double>(stageHeight) / gameHeight;
    double zoom = std::isnan(ratioX) ? ratioX : (ratioX < ratioY ? ratioX : ratioY);
    Fit fit{zoom, gameWidth, gameHeight};
    if (zoom > 0 && std::isfinite(zoom)) {
        fit.gameWidth = static_cast<int>(std::ceil(stageWidth / zoom));
        fit.gameHeight = static_cast<int>(std::ceil(stageHeight / zoom));
    }
    return fit;
}

Ref<Main> Main::main() {
    auto root = makeRef<Main>();
    Lib::current->addChild(root);
    root->setupGame();
    return root;
}

void Main::setupGame() {
    int stageWidth = Lib::stage ? Lib::stage->stageWidth : 1280;
    int stageHeight = Lib::stage ? Lib::stage->stageHeight : 720;
    if (zoom == -1) {
        Fit fit = fitToStage(stageWidth, stageHeight, gameWidth, gameHeight);
        zoom = fit.zoom;
        gameWidth = fit.gameWidth;
        gameHeight = fit.gameHeight;
    }
    initialState = [] { return Ref<FlxState>(makeRef<TitleState>()); };
    auto game = makeRef<FlxGame>(gameWidth, gameHeight, initialState, zoom, framerate, framerate, skipSplash,
                                 startFullscreen);
    addChild(game);
    if (Lib::stage) {
        Lib::stage->align = "tl";
        Lib::stage->scaleMode = "noScale";
    }
}
