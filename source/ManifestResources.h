#pragma once
// The asset libraries and fonts the game registers at start-up.
#include <string>
#include <utility>
#include <vector>

#include "core/Value.h"

class ManifestResources {
public:
    // What scripts read for a start-up operation by name: a function that
    // refuses to run (a script never reruns the start-up).
    static Value startUpStep(const std::string& qualifiedName);

    // Folder below which the library manifests lie: the working folder.
    static std::string rootPath;
    // Libraries already registered when init ran (preloaded by object).
    static std::vector<std::string> preloadLibraries;
    // Libraries not yet registered (preloaded by name).
    static std::vector<std::string> preloadLibraryNames;
    // Library name → manifest path, in registration order.
    static std::vector<std::pair<std::string, std::string>> libraryPaths;

    // The five fonts of the game, in registration order.
    static const std::vector<std::string>& fontFiles();

    // Registers the fonts, sets the manifest paths and lists the four
    // libraries for preloading: videos, songs, shared, default.
    static void init();

    // Makes each embedded font usable by its file ("assets/fonts/vcr.ttf",
    // used when no such file is on disk), by the names its data carries
    // (family, and family with style) and by the names the game's texts use
    // ("VCR OSD Mono", "Pixel Arial 11 Bold"); the content pack's other names
    // come from "assets/fonts/aliases.json".
    static void registerFonts();
};
