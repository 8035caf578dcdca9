#pragma once
// What the reader targets share: no file reads by name from data, a quiet
// trace log, a small sheet for frame readers, and game folders of their own
// for the readers that take their input as a file.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Paths.h"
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

// A game folder of its own below the temporary folder (made once per
// prefix) with the given sub-folders.
inline std::filesystem::path gameFolder(const std::string& prefix, std::initializer_list<const char*> folders) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    const std::filesystem::path folder(name.data());
    for (const char* sub : folders) std::filesystem::create_directories(folder / sub);
    return folder;
}

// Writes the input to file (below folder), makes folder the working folder
// with the path statics at their start while it lives, and puts both back.
class InGameFolder {
public:
    InGameFolder(const std::filesystem::path& folder, const std::string& file, const std::uint8_t* data,
                 std::size_t size)
        : previous_(std::filesystem::current_path()) {
        std::ofstream(folder / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        std::filesystem::current_path(folder);
        Paths::resetForTests();
    }
    ~InGameFolder() {
        Paths::resetForTests();
        std::filesystem::current_path(previous_);
    }
    InGameFolder(const InGameFolder&) = delete;
    InGameFolder& operator=(const InGameFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// A 64 × 32 sheet.
inline Ref<FlxGraphic> sheet() { return makeRef<FlxGraphic>("fuzz-sheet", makeRef<BitmapData>(64, 32, true, 0)); }

}  // namespace FuzzSupport
