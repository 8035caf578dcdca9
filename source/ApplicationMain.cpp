/*
 * Brings the program up in a fixed order: application description, engine, file rules, asset
 * manifest and libraries in create, then the game and its first stage events in start. main runs
 * the two one after the other, so the game is made only after the library loop has ended.
 */
#include "ApplicationMain.h"

#include "Main.h"
#include "ManifestResources.h"
#include "Paths.h"
#include "app/Application.h"
#include "app/Engine.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "openfl/Event.h"
#include "openfl/Stage.h"
#include "openfl/utils/Assets.h"
#include "platform/Platform.h"
#include "platform/Runtime.h"

// The three start-up steps are readable by name but never run by a script.
REFLECT_STATICS(ApplicationMain, "ApplicationMain") {
    c.staticProperty("main", [] { return ManifestResources::startUpStep("ApplicationMain.main"); });
    c.staticProperty("create", [] { return ManifestResources::startUpStep("ApplicationMain.create"); });
    c.staticProperty("start", [] { return ManifestResources::startUpStep("ApplicationMain.start"); });
}

// Clearing first means a repeated call leaves just these entries, in this order.
void ApplicationMain::describeApplication() {
    Application::meta.clear();
    Application::meta.set("build", "17");
    Application::meta.set("company", "Quillfen");
    Application::meta.set("file", "Ashenmoor Lullcrest");
    Application::meta.set("name", "Ashenmoor Lullcrest");
    Application::meta.set("packageName", "com.quillfen.vexelengine");
    Application::meta.set("version", "0.2.7");
}

void ApplicationMain::main(const EngineConfig& config) {
    create(config);
    // The engine's libraries need no loading time: preloading completes at once.
    start();
}

void ApplicationMain::create(const EngineConfig& config) {
    describeApplication();
    Engine::start(config);
    Paths::installEngineFileRules();
    ManifestResources::init();
    // Preloading: every library is loaded from its manifest, in order.
    for (const std::string& library : ManifestResources::preloadLibraryNames) Assets::loadLibrary(library);
    Runtime::markStartup("libraries preloaded");
}

void ApplicationMain::start() {
    Main::main();
    Runtime::markStartup("game made");
    // Without a stage there is nobody to send the first events to, so start-up ends here.
    if (!Lib::stage) return;
    Lib::stage->dispatchEvent(Event(EventType::RESIZE));
    // The window can already be full screen before the game exists, so listeners added by
    // Main::main are told about it now.
    if (Engine::hasPlatform() && Engine::platform().fullscreen()) {
        FullScreenEvent event;
        event.type = EventType::FULL_SCREEN;
        event.fullScreen = true;
        event.interactive = true;
        Lib::stage->dispatchEvent(event);
    }
}
