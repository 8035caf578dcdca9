/*
 * Turns asset ids into files through libraries built from manifests, and decodes images and sounds
 * from those files. A lookup splits the id into a library and a key, loads the library on first
 * use and finds the listed entry, whose path is then placed below the configured working folder.
 * The library table is shared by all these calls and is emptied when the working folder changes.
 * Decoded assets sit in a separate cache under the id exactly as the caller wrote it.
 */
#include "openfl/utils/Assets.h"

#include <filesystem>

#include "core/Json.h"
#include "core/Trace.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "platform/Runtime.h"
#include "sys/File.h"
#include "sys/Path.h"

AssetCache Assets::cache;

namespace {

const char* const kLibraryNames[] = {"videos", "songs", "shared", "default"};

struct LibraryTable {
    // Manifest path per library, in registration order.
    std::vector<std::pair<std::string, std::string>> paths;
    // A std::map keeps its elements in place, so a pointer from getLibrary() outlives the loading
    // of other libraries. Clearing the map ends it, and loading the same name again replaces the
    // contents behind it.
    std::map<std::string, AssetLibrary> loaded;
    // The folder the loaded libraries belong to: a change of working folder
    // (tests move between content trees) forgets them.
    std::string folder;
};

// Forgets the libraries when the working folder changed since they loaded.
void forgetOtherFolders();

// Each name gives one pair, for example "songs" with "manifest/songs.json".
std::vector<std::pair<std::string, std::string>> defaultPaths() {
    std::vector<std::pair<std::string, std::string>> paths;
    for (const char* name : kLibraryNames) paths.emplace_back(name, std::string("manifest/") + name + ".json");
    return paths;
}

LibraryTable& table() {
    static LibraryTable libraries{defaultPaths(), {}};
    return libraries;
}

std::string canonicalName(const std::string& name) { return name == "preload" ? "default" : name; }

// A null library means the name is neither loaded nor has a manifest path.
struct ParsedId {
    const AssetLibrary* library = nullptr;
    // The id as the library lists it.
    std::string key;
};

// Splits "L:path"; a colon after a "/" belongs to the path, not a library.
// "preload:" and "default:" name the default library, whose ids have no prefix.
ParsedId parse(const std::string& id) {
    ParsedId out;
    std::size_t colon = id.find(':');
    std::size_t slash = id.find('/');
    std::string name = "default";
    out.key = id;
    // "songs:assets/a.ogg" selects "songs" and keeps the whole id as key, since that library lists
    // prefixed ids. "preload:assets/a.png" becomes "assets/a.png" in the default library, and
    // "assets/a:b.png" is looked up there unchanged.
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
        name = canonicalName(id.substr(0, colon));
        if (name == "default") out.key = id.substr(colon + 1);
    }
    out.library = Assets::getLibrary(name);
    return out;
}

// The result points into the loaded library, so it must be used before anything reloads or clears
// that library.
const AssetEntry* entryOf(const std::string& id) {
    ParsedId parsed = parse(id);
    if (!parsed.library) return nullptr;
    auto it = parsed.library->assets.find(parsed.key);
    return it == parsed.library->assets.end() ? nullptr : &it->second;
}

// Joins the process's folder and the configured one, since either changes where a manifest is
// found. The "|" keeps the result from being empty, so it differs from the folder of a fresh
// table.
std::string currentFolder() {
    std::error_code error;
    return std::filesystem::current_path(error).string() + "|" + Runtime::config().workingFolder;
}

void forgetOtherFolders() {
    if (std::string folder = currentFolder(); folder != table().folder) {
        table().loaded.clear();
        table().folder = std::move(folder);
    }
}

std::string onDisk(const std::string& relative) {
    const std::string& base = Runtime::config().workingFolder;
    return base.empty() ? relative : Path::join(base, relative);
}

// Goes by the file's extension, not by the type the manifest lists. SOUND and MUSIC are the same
// test.
bool typeMatches(const std::string& path, AssetType type) {
    std::string ext = Path::extension(path);
    switch (type) {
        case AssetType::NONE:
        case AssetType::TEXT:
        case AssetType::BINARY: return true;
        case AssetType::IMAGE: return ext == "png";
        case AssetType::SOUND:
        case AssetType::MUSIC: return ext == "ogg";
        case AssetType::FONT: return ext == "ttf" || ext == "otf";
    }
    return false;
}

// The error_code overload makes a missing or unreachable file give false instead of an exception.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

Ref<Sound> AssetCache::getSound(const std::string& id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : it->second;
}

void AssetCache::setSound(const std::string& id, const Ref<Sound>& sound) { sounds_[id] = sound; }

Ref<BitmapData> AssetCache::getBitmapData(const std::string& id) const {
    auto it = bitmaps_.find(id);
    return it == bitmaps_.end() ? nullptr : it->second;
}

void AssetCache::setBitmapData(const std::string& id, const Ref<BitmapData>& bitmap) { bitmaps_[id] = bitmap; }

namespace {
template <class Map>
void eraseByPrefix(Map& map, std::string_view prefix) {
    // erase() returns the next element, so the iterator advances in only one of the two branches.
    for (auto it = map.begin(); it != map.end();) {
        // compare() stops at the end of a short id, which then does not match: prefix "songs:"
        // drops "songs:assets/a.ogg" but keeps "song".
        if (it->first.compare(0, prefix.size(), prefix) == 0)
            it = map.erase(it);
        else
            ++it;
    }
}
}  // namespace

void AssetCache::clear(std::string_view prefix) {
    eraseByPrefix(sounds_, prefix);
    eraseByPrefix(bitmaps_, prefix);
}

std::vector<std::string> Assets::libraryPaths() {
    std::vector<std::string> names;
    for (const auto& [name, path] : table().paths) names.push_back(name);
    return names;
}

// Loaded libraries may stem from the old paths, so they go too, including those added with
// registerLibrary().
void Assets::setLibraryPaths(const std::vector<std::pair<std::string, std::string>>& paths) {
    table().paths = paths;
    table().loaded.clear();
}

void Assets::resetLibraries() { setLibraryPaths(defaultPaths()); }

void Assets::registerLibrary(AssetLibrary library) {
    // Records the current folder before storing; otherwise the next lookup could see a changed
    // folder and clear the library just registered.
    forgetOtherFolders();
    std::string name = canonicalName(library.name);
    library.name = name;
    table().loaded[name] = std::move(library);
}

// Matches the exact spelling. "NONE" is not in the table, so it gives nothing, like an unknown
// name.
std::optional<AssetType> Assets::typeFromName(const std::string& name) {
    static const std::pair<const char*, AssetType> names[] = {
        {"IMAGE", AssetType::IMAGE}, {"SOUND", AssetType::SOUND}, {"MUSIC", AssetType::MUSIC},
        {"TEXT", AssetType::TEXT},   {"FONT", AssetType::FONT},   {"BINARY", AssetType::BINARY}};
    for (const auto& [text, type] : names)
        if (name == text) return type;
    return std::nullopt;
}

namespace {

// The listed entries of a manifest's record; false when it is not a manifest.
bool readManifest(const Value& manifest, AssetLibrary& library) {
    // Only a wrong overall shape makes the manifest fail; an unusable entry further down is
    // skipped and the rest still count.
    if (!manifest.isRecord()) return false;
    const Value& assets = manifest.get("assets");
    if (!assets.isArray()) return false;
    library.rootPath = manifest.getString("rootPath");
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const Value& asset = assets.at(i);
        std::string id = asset.getString("id");
        std::string path = asset.getString("path");
        // Listed files never leave the working folder.
        if (id.empty() || path.empty() || Path::isAbsolute(path) || !Path::isInside(".", path)) continue;
        // An unknown type does not drop the entry: it stays listed as BINARY.
        AssetType type = Assets::typeFromName(asset.getString("type")).value_or(AssetType::BINARY);
        // When an id is listed twice, the later entry wins.
        library.assets[id] = AssetEntry{path, type};
    }
    return true;
}

}  // namespace

namespace {
bool load(const std::string& requested, bool traceMissing);
}  // namespace

bool Assets::loadLibrary(const std::string& requested) { return load(requested, true); }

namespace {

// Stores a library for a known name even when its manifest fails, so later lookups find an empty
// library instead of reading the file again. traceMissing silences only a missing manifest; a
// damaged one is still traced.
bool load(const std::string& requested, bool traceMissing) {
    forgetOtherFolders();
    const std::string name = canonicalName(requested);
    const std::pair<std::string, std::string>* entry = nullptr;
    for (const auto& pair : table().paths)
        if (pair.first == name) entry = &pair;
    if (!entry) return false;
    AssetLibrary library;
    library.name = name;
    const std::optional<std::string> text = File::readAll(onDisk(entry->second));
    bool ok = false;
    if (!text) {
        if (traceMissing) Log::engine("Asset manifest not found: " + entry->second + " (library \"" + name + "\" is empty)");
    } else {
        Json::Result parsed = Json::parse(*text);
        // The record is examined only when parsing succeeded, and why below tells the two failures
        // apart.
        ok = parsed.ok() && readManifest(parsed.value, library);
        if (!ok) {
            library.assets.clear();
            std::string why = parsed.ok() ? "not a manifest" : parsed.error->describe();
            Log::engine("Asset manifest damaged: " + entry->second + ": " + why + " (library \"" + name + "\" is empty)");
        }
    }
    table().loaded[name] = std::move(library);
    return ok;
}

}  // namespace

const AssetLibrary* Assets::getLibrary(const std::string& requested) {
    const std::string name = canonicalName(requested);
    // Has to come before the search, or a library from another working folder could be returned.
    forgetOtherFolders();
    auto it = table().loaded.find(name);
    if (it == table().loaded.end()) {
        bool known = false;
        for (const auto& pair : table().paths) known = known || pair.first == name;
        if (!known) return nullptr;
        // Asked for before the start-up loaded it: a tree without manifests
        // (a bare test folder) quietly has no assets.
        load(name, false);
        // load() leaves an entry for a name that has a path, whether or not it succeeded, so this
        // search finds one and the dereference below holds.
        it = table().loaded.find(name);
    }
    return &it->second;
}

// Does not look at the disk: a listed file that is absent still gives its path, which is why the
// readers below ask exists() first.
std::string Assets::getPath(const std::string& id) {
    const AssetEntry* entry = entryOf(id);
    return entry ? onDisk(entry->path) : std::string();
}

bool Assets::exists(const std::string& id, AssetType type) {
    const AssetEntry* entry = entryOf(id);
    return entry && typeMatches(entry->path, type) && isRegularFile(onDisk(entry->path));
}

std::optional<std::string> Assets::getText(const std::string& id) {
    if (!exists(id)) return std::nullopt;
    return File::readAll(getPath(id));
}

Ref<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    // A cached bitmap that has been disposed is passed over, and the fresh decode then takes its
    // place in the cache.
    if (useCache)
        if (Ref<BitmapData> cached = cache.getBitmapData(id); cached && !cached->disposed()) return cached;
    if (!exists(id, AssetType::IMAGE)) {
        Log::engine("Image asset not found: " + id);
        return nullptr;
    }
    Ref<BitmapData> bitmap = BitmapData::fromFile(getPath(id));
    if (!bitmap) Log::engine("Image could not be decoded: " + id);
    // Failures are not stored, so a missing image is looked for and traced again at the next call,
    // unlike a missing sound.
    if (bitmap && useCache) cache.setBitmapData(id, bitmap);
    return bitmap;
}

Ref<Sound> Assets::getSound(const std::string& id, bool useCache) {
    if (useCache)
        if (Ref<Sound> cached = cache.getSound(id)) return cached;
    Ref<Sound> sound;
    if (exists(id, AssetType::SOUND)) {
        sound = Sound::fromFile(getPath(id));
    } else {
        Log::engine("Sound asset not found: " + id);
        // An id without a sound file still gives the caller an object, not null.
        sound = makeRef<Sound>();
    }
    // A missing or unreadable sound is remembered too, so it is traced once, not at every play.
    if (useCache) cache.setSound(id, sound);
    return sound;
}
