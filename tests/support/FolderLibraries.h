#pragma once
// Registers the four asset libraries of a content tree that has no manifests
// (test fixtures, temporary trees) by listing its files the way the content
// pack's manifests list them: "assets/videos", "assets/songs" and
// "assets/shared" are their libraries ("L:assets/L/file"), every other file
// below "assets/" is the default library ("assets/file"). Paths are relative
// to the current working folder, which must be the tree's root.
#include <filesystem>
#include <string>

#include "openfl/utils/Assets.h"

inline void listFolderLibraries() {
    namespace fs = std::filesystem;
    const char* const grouped[] = {"videos", "songs", "shared"};
    AssetLibrary libraries[4];
    for (int i = 0; i < 3; ++i) {
        libraries[i].name = grouped[i];
        libraries[i].rootPath = std::string("assets/") + grouped[i];
    }
    libraries[3].name = "default";
    libraries[3].rootPath = "assets";
    std::error_code error;
    for (fs::recursive_directory_iterator it("assets", error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string path = it->path().generic_string();
        int library = 3;
        for (int i = 0; i < 3; ++i)
            if (path.rfind(libraries[i].rootPath + "/", 0) == 0) library = i;
        const std::string id = library == 3 ? path : libraries[library].name + ":" + path;
        libraries[library].assets[id] = AssetEntry{path, AssetType::BINARY};
    }
    for (AssetLibrary& library : libraries) Assets::registerLibrary(std::move(library));
}
