#pragma once
// Every file below a folder with its size and change time, to show that a
// test changed nothing there. Folders named in `skipped` (first segments
// below the root) and symbolic links are left out.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

inline std::map<std::string, std::string> listingWithStamps(const std::filesystem::path& root,
                                                             const std::set<std::string>& skipped = {}) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const fs::path relative = it->path().lexically_relative(root);
        if (skipped.count(relative.begin()->string()) || it->is_symlink()) {
            if (it->is_directory() && !it->is_symlink()) it.disable_recursion_pending();
            continue;
        }
        struct stat info {};
        ::lstat(it->path().c_str(), &info);
        out[relative.string()] = std::to_string(info.st_size) + "@" + std::to_string(info.st_mtim.tv_sec) + "." +
                                 std::to_string(info.st_mtim.tv_nsec);
    }
    return out;
}
