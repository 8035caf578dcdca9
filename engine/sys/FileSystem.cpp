/*
 * File queries and changes that first resolve their path against the configured working folder;
 * errors come back as false, an empty list or the unchanged path rather than as filesystem
 * exceptions.
 */
#include "sys/FileSystem.h"

#include <algorithm>
#include <filesystem>

#include "core/StringTools.h"
#include "platform/Runtime.h"
#include "sys/Path.h"

namespace fs = std::filesystem;

std::string FileSystem::resolve(const std::string& path) {
    const std::string& base = Runtime::config().workingFolder;
    if (base.empty() || Path::isAbsolute(path)) return path;
    return Path::join(base, path);
}

bool FileSystem::exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(resolve(path), ec);
}

bool FileSystem::isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(resolve(path), ec);
}

std::vector<std::string> FileSystem::readDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(resolve(path), ec);
    // A folder that cannot be opened gives an empty list; an error midway ends the loop and keeps
    // the names read so far.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) names.push_back(it->path().filename().string());
    // Directory order is unspecified, so names are sorted ignoring case; the exact comparison
    // settles "B.png" before "b.png".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string la = StringTools::toLowerCase(a), lb = StringTools::toLowerCase(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

bool FileSystem::createDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(resolve(path), ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and a fresh look.
    return !ec && isDirectory(path);
}

bool FileSystem::deleteFile(const std::string& path) {
    std::error_code ec;
    std::string target = resolve(path);
    // The type test keeps remove from deleting an empty directory.
    return fs::is_regular_file(target, ec) && fs::remove(target, ec);
}

std::string FileSystem::fullPath(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(resolve(path), ec);
    // Folds "." and ".." in the text alone, so the path need not exist.
    return ec ? path : absolute.lexically_normal().string();
}
