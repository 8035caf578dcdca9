// libFuzzer target: OGG Vorbis files as mods ship them, read whole, streamed and by range.
#include <cstddef>
#include <cstdint>

#include "OggStreamExercise.h"
#include "core/Trace.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    exerciseOggStream(data, size);
    return 0;
}
