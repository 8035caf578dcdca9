// Process entry: everything runs inside the engine's last line of defence.
#include "Main.h"
#include "app/Application.h"
#include "app/Engine.h"

namespace {
void describeApplication() {
    Application::meta.set("build", "17");
    Application::meta.set("company", "Quillfen");
    Application::meta.set("file", "Ashenmoor Lullcrest");
    Application::meta.set("name", "Ashenmoor Lullcrest");
    Application::meta.set("packageName", "com.quillfen.vexelengine");
    Application::meta.set("version", "0.2.7");
}
}  // namespace

int main(int argc, char** argv) {
    EngineConfig config = EngineConfig::fromArguments(argc, argv);
    return Engine::runGuarded([&] {
        describeApplication();
        Engine::start(config);
        Main::main();
        return Engine::runLoop();
    });
}
