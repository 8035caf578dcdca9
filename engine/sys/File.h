#pragma once
// Whole-file reads and writes. Relative paths are relative to the working folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class File {
public:
    // The text exactly as stored (a byte-order mark is kept); nothing (and a
    // trace line) when the file cannot be read.
    static std::optional<std::string> getContent(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> getBytes(const std::string& path);
    // The bytes of the file at a path on disk, taken as it stands (no working
    // folder applied) and without a trace; nothing when it cannot be opened.
    static std::optional<std::string> readAll(const std::string& diskPath);
    // Writes the text (creating or replacing the file); false when it cannot.
    static bool saveContent(const std::string& path, const std::string& text);
};
