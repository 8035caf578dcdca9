// Prints a save slot as JSON through the engine's own save reader, for the
// whole-program tests: slot_reader SAVE_ROOT PATH NAME. Prints "null" when
// the slot holds nothing; exits 2 on bad arguments.
#include <iostream>

#include "app/Engine.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "flixel/util/FlxSave.h"
#include "platform/EngineConfig.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: slot_reader SAVE_ROOT PATH NAME\n";
        return 2;
    }
    Log::setEcho(false);
    EngineConfig config;
    config.headless = true;
    config.audio = EngineConfig::Audio::Null;
    config.saveRoot = argv[1];
    Engine::start(config);
    int result = 0;
    {
        auto save = makeRef<FlxSave>();
        if (!save->bind(argv[3], argv[2])) {
            result = 1;
        } else {
            Value data = save->data ? Value(save->data) : Value();
            std::cout << Json::stringify(data) << "\n";
        }
    }
    Engine::stop();
    return result;
}
