// Test entry: trace lines go to the capturing sinks only, so test output stays readable.
#include <gtest/gtest.h>

#include "core/Trace.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Log::setEcho(false);
    return RUN_ALL_TESTS();
}
