#pragma once
// What the reader targets share: no file reads by name from data, a quiet
// trace log, and a small sheet for frame readers.
#include <optional>
#include <string>

#include "core/Trace.h"
#include "flixel/graphics/FlxGraphic.h"
#include "openfl/display/BitmapData.h"
#include "sys/DataFiles.h"

namespace FuzzSupport {

// While it lives every path taken from data is refused, so an input never
// makes a reader open a file; the rule before it comes back afterwards. In
// the fuzzer the trace log is silenced as well.
class Sandbox {
public:
    Sandbox()
        : previous_(DataFiles::setRule([](const std::string&) -> std::optional<std::string> { return std::nullopt; })) {
#ifndef FUZZ_REPLAY
        static const bool silenced = (Log::setEcho(false), true);
        (void)silenced;
#endif
    }
    ~Sandbox() { DataFiles::setRule(std::move(previous_)); }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

private:
    DataFiles::Rule previous_;
};

// A 64 × 32 sheet.
inline Ref<FlxGraphic> sheet() { return makeRef<FlxGraphic>("fuzz-sheet", makeRef<BitmapData>(64, 32, true, 0)); }

}  // namespace FuzzSupport
