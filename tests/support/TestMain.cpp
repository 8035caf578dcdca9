// Test entry: trace lines go to the capturing sinks only, so test output stays readable.
#include <gtest/gtest.h>

#include "core/Trace.h"
#include "openfl/display/BitmapDataDecoder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Log::setEcho(false);
    const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // The leak check runs here, while the process is still whole, rather than
    // in the exit handlers: there the libraries' own exit handlers (the GL
    // driver's worker threads, the audio device) are being torn down around
    // the checker, which then crashed now and then with every test passed.
    // What static objects hold is still reachable here, so no report changes.
    BitmapDataDecoder::stopWorkers();
    __lsan_do_leak_check();
#endif
    return result;
}
