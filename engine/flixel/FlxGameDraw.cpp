#include <epoxy/gl.h>

#include "app/Engine.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "openfl/Stage.h"
#include "platform/Platform.h"

// The frame: black window, the current state, then the overlay display list.
void FlxGame::drawFrame() {
    if (!Engine::hasPlatform()) return;
    Platform& platform = Engine::platform();
    if (platform.hasGL()) {
        glViewport(0, 0, platform.windowWidth(), platform.windowHeight());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    if (Ref<FlxState> state = FlxG::state) state->draw();
    belowMouse_->render();
    if (Lib::current) Lib::current->render();
    platform.present();
}
