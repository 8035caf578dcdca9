#pragma once
// Process services: web addresses, the memory figure, exit.
#include <cstdint>
#include <string>
#include <string_view>

class System {
public:
    // Opens an "http://" or "https://" address in the system's browser. Any
    // other scheme, and addresses with control characters, quotes or blanks,
    // are refused (traced, false): the address never reaches a command line.
    static bool openURL(const std::string& url);
    static bool isSafeURL(std::string_view url);
    // The process's resident memory in bytes (0 when unknown).
    static std::int64_t totalMemory();
    // Returns freed heap memory to the system where the allocator allows.
    static void gc();
    // Ends the program after the current step; exit listeners run.
    static void exit(int code);
};
