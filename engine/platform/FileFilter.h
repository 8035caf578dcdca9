#pragma once
// A file type offered by an open dialog: a description and extensions in the
// form "*.json" or "*.json;*.txt".
#include <string>

struct FileFilter {
    std::string description;
    std::string extension;
    FileFilter(std::string description, std::string extension)
        : description(std::move(description)), extension(std::move(extension)) {}
};
