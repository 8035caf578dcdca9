#pragma once
// Process-level helpers: the working folder, sleeping, the wall clock.
#include <string>

class Sys {
public:
    // The working folder, ending with "/".
    static std::string getCwd();
    // Blocks the calling thread (negative or invalid: no wait).
    static void sleep(double seconds);
    // Seconds since the Unix epoch.
    static double time();
};
