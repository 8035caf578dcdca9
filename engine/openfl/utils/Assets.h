#pragma once
// Asset libraries: folders below the working folder, addressed by ids
// "L:assets/L/file" (library L) or "assets/file" (the default library).
// Exactly four exist: "default" (also "preload") -> "assets/", "shared",
// "songs" and "videos" -> "assets/<name>/".
#include <optional>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "openfl/utils/AssetCache.h"
#include "openfl/utils/AssetType.h"

class BitmapData;
class Sound;

struct AssetLibrary {
    std::string name;
    // Folder below the working folder, ending with "/".
    std::string folder;
};

class Assets {
public:
    static AssetCache cache;

    // Library names in registration order (videos, songs, shared, default).
    static std::vector<std::string> libraryPaths();
    // Null when the library is not registered.
    static const AssetLibrary* getLibrary(const std::string& name);

    // The library must exist and the file be a regular file of the type.
    static bool exists(const std::string& id, AssetType type = AssetType::NONE);
    // The file's text, or nothing when it cannot be read.
    static std::optional<std::string> getText(const std::string& id);
    // The decoded image, cached by id; null when it cannot be read.
    static Ref<BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    // The decoded sound (empty Sound when unreadable), cached by id.
    static Ref<Sound> getSound(const std::string& id, bool useCache = true);
    // The path on disk of an id (without the library prefix), "" when the id
    // names no file of a registered library.
    static std::string getPath(const std::string& id);
};
