/*
 * Reads and writes whole files in binary mode, so line endings pass unchanged; getBytes goes
 * through getContent, which resolves the path and traces failures.
 */
#include "sys/File.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "core/Trace.h"
#include "sys/FileSystem.h"

std::optional<std::string> File::getContent(const std::string& path) {
    std::optional<std::string> text;
    // Directories are refused first, since some platforms let a stream open one.
    if (!FileSystem::isDirectory(path)) text = readAll(FileSystem::resolve(path));
    if (!text) Log::engine("File could not be read: " + path);
    return text;
}

std::optional<std::string> File::readAll(const std::string& diskPath) {
    std::ifstream in(diskPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return text.str();
}

std::optional<std::vector<std::uint8_t>> File::getBytes(const std::string& path) {
    std::optional<std::string> text = getContent(path);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool File::saveContent(const std::string& path, const std::string& text) {
    std::ofstream out(FileSystem::resolve(path), std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Catches both a failed open and a failed write; by then truncation may already have emptied
    // the file.
    if (!out) {
        Log::engine("File could not be written: " + path);
        return false;
    }
    return true;
}
