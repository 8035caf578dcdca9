#pragma once
// Asset libraries, each built from its manifest ("manifest/<library>.json"
// below the working folder: the library's "name", "rootPath" and the listed
// "assets", each with "id", "path" and "type"). Ids are "L:assets/L/file" for
// library L and "assets/file" for the default library (also "preload"). An
// id the manifest does not list is not an asset of the library; a manifest
// that is missing or damaged is traced and gives an empty library.
//
// The start-up sets the manifest paths (setLibraryPaths) and loads the
// libraries by name (loadLibrary); a library asked for before that is loaded
// from its default path "manifest/<name>.json" the first time.
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Ref.h"
#include "openfl/utils/AssetCache.h"
#include "openfl/utils/AssetType.h"

class BitmapData;
class Sound;

struct AssetEntry {
    // The file below the working folder.
    std::string path;
    AssetType type = AssetType::BINARY;
};

struct AssetLibrary {
    std::string name;
    // The manifest's root folder of the library ("assets/shared").
    std::string rootPath;
    // Listed ids and their files.
    std::unordered_map<std::string, AssetEntry> assets;
};

class Assets {
public:
    static AssetCache cache;

    // Library names in registration order (videos, songs, shared, default).
    static std::vector<std::string> libraryPaths();
    // Sets the manifest path of each library (name, path below the working
    // folder), in registration order; forgets the libraries loaded so far.
    static void setLibraryPaths(const std::vector<std::pair<std::string, std::string>>& paths);
    // Loads (again) the library from its manifest; false, with a trace, when
    // the manifest is missing or damaged (the library is then empty).
    static bool loadLibrary(const std::string& name);
    // Registers a library built elsewhere (tests list fixture folders).
    static void registerLibrary(AssetLibrary library);
    // Forgets every loaded library and restores the default manifest paths.
    static void resetLibraries();
    // The library by name ("preload" is "default"), loaded on first use; null
    // for a name that has no manifest path.
    static const AssetLibrary* getLibrary(const std::string& name);
    // The type a manifest writes ("IMAGE", "SOUND", "MUSIC", "FONT", "TEXT", ...).
    static std::optional<AssetType> typeFromName(const std::string& name);

    // The library must exist and the file be a regular file of the type.
    static bool exists(const std::string& id, AssetType type = AssetType::NONE);
    // The file's text, or nothing when it cannot be read.
    static std::optional<std::string> getText(const std::string& id);
    // The decoded image, cached by id; null when it cannot be read.
    static Ref<BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    // The decoded sound (empty Sound when unreadable), cached by id.
    static Ref<Sound> getSound(const std::string& id, bool useCache = true);
    // The path on disk of a listed id, "" when the id names no asset.
    static std::string getPath(const std::string& id);
};
