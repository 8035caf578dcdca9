// Process entry: everything runs inside the engine's last line of defence.
#include "ApplicationMain.h"
#include "app/Engine.h"
#include "platform/Runtime.h"

int main(int argc, char** argv) {
    Runtime::markStartup("main entered");
    EngineConfig config = EngineConfig::fromArguments(argc, argv);
    return Engine::runGuarded([&] {
        ApplicationMain::main(config);
        return Engine::runLoop();
    });
}
