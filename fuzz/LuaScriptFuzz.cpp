// libFuzzer target: a mod's script file, loaded and called through the
// script host, in a working folder of its own with mods/ and assets/.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "LuaScriptExercise.h"
#include "core/Trace.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    namespace fs = std::filesystem;
    Log::setEcho(false);
    fs::path root = fs::temp_directory_path() / ("lua-script-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(root / "mods");
    fs::create_directories(root / "assets");
    fs::current_path(root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    exerciseLuaScript(data, size);
    return 0;
}
