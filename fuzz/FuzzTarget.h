#pragma once
// One reader of outside data exercised on arbitrary bytes: fuzz/<Name>Fuzz.cpp
// holding one FUZZ_TARGET(<name>) { ... } body. Built for libFuzzer it is that
// binary's entry point; listed in tests/CMakeLists.txt it is built into the
// game's tests (FUZZ_REPLAY) and registered by name, so they replay its seeds
// (fuzz/seeds/<name>/) and every input it once failed on (fuzz/regressions/<name>/).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace FuzzTargets {

using Body = void (*)(const std::uint8_t* data, std::size_t size);

inline std::map<std::string, Body>& registry() {
    static std::map<std::string, Body> bodies;
    return bodies;
}

inline bool add(const char* name, Body body) {
    registry()[name] = body;
    return true;
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace FuzzTargets

#ifdef FUZZ_REPLAY
#define FUZZ_TARGET(name)                                                                 \
    static void fuzzBody_##name(const std::uint8_t* data, std::size_t size);              \
    [[maybe_unused]] static const bool fuzzRegistered_##name =                            \
        FuzzTargets::add(#name, fuzzBody_##name);                                         \
    static void fuzzBody_##name(const std::uint8_t* data, std::size_t size)
#else
#define FUZZ_TARGET(name)                                                                 \
    static void fuzzBody_##name(const std::uint8_t* data, std::size_t size);              \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {   \
        fuzzBody_##name(data, size);                                                      \
        return 0;                                                                         \
    }                                                                                     \
    static void fuzzBody_##name(const std::uint8_t* data, std::size_t size)
#endif
