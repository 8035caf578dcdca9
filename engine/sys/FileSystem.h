#pragma once
// Disk helpers for game code. Relative paths are relative to the working
// folder; "/" separators are accepted everywhere.
#include <string>
#include <vector>

class FileSystem {
public:
    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    // Entry names without "." and "..", sorted case-insensitively (ties in
    // byte order) so every platform lists alike; a missing folder gives none.
    static std::vector<std::string> readDirectory(const std::string& path);
    // Creates the folder and its parents; false when it cannot.
    static bool createDirectory(const std::string& path);
    static bool deleteFile(const std::string& path);
    // The absolute form of a path.
    static std::string fullPath(const std::string& path);
    // Where a path lies on disk (the working folder applied).
    static std::string resolve(const std::string& path);
};
