/*
 * Turns short asset keys into disk paths or library ids and loads the images, atlases and sounds
 * behind them, preferring a mod's copy to the game's own. Keys become paths in the builders, pass
 * confine before the disk is touched, and end in caches keyed by path or id. Each successful load
 * also notes its key in localTrackedAssets. The two clearing calls read that list:
 * clearStoredMemory drops unrequested sounds and empties it, the next screen loads and refills it,
 * then clearUnusedMemory drops the graphics nobody asked for since.
 */
#include "Paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/Engine.h"
#include "core/ClassBuilder.h"
#include "core/StringTools.h"
#include "core/ValueMap.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "flixel/math/FlxRandom.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "openfl/system/System.h"
#include "openfl/utils/Assets.h"
#include "sys/DataFiles.h"
#include "sys/File.h"
#include "sys/FileSystem.h"
#include "sys/Path.h"

namespace fs = std::filesystem;

namespace {

// Content folders that may lie directly in mods/ and so are not mods themselves. This is the
// starting value of ignoreModFolders, which scripts can change; resetForTests copies it back.
const std::vector<std::string> kReservedModFolders = {
    "characters", "custom_events", "custom_notetypes", "data",   "songs",
    "music",      "sounds",        "shaders",          "videos", "images",
    "stages",     "weeks",         "fonts",            "scripts", "achievements"};

// Comparing the sizes first spares the two lower-cased copies for most mismatches.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StringTools::toLowerCase(a) == StringTools::toLowerCase(b);
}

std::string concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out += p;
    return out;
}

// The menu music and the two pause tracks.
const std::vector<std::string> kDumpExclusions = {concat({"assets/music/freakyMenu.", Paths::SOUND_EXT}),
                                                  concat({"assets/shared/music/breakfast.", Paths::SOUND_EXT}),
                                                  concat({"assets/shared/music/tea-time.", Paths::SOUND_EXT})};

// Takes an unsigned char on purpose: where char is signed, the bytes of accented UTF-8 letters are
// negative and would all pass as below 0x20.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Where a path relative to the game's folder lies on disk.
std::string onDisk(const std::string& relative) {
    // An empty working folder leaves the path relative to the process's current folder.
    const std::string& base = Engine::config().workingFolder;
    return base.empty() ? relative : Path::join(base, relative);
}

bool diskExists(const std::string& path) {
    // The error_code overload turns a file system failure, such as a folder that may not be read,
    // into false instead of an exception. The two tests below do the same.
    std::error_code ec;
    return fs::exists(onDisk(path), ec);
}

bool diskIsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(onDisk(path), ec);
}

bool diskIsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(onDisk(path), ec);
}

// Does no path check of its own, so callers pass a path that confine returned or one fixed in the
// code. A folder or a missing file gives no value, while an empty file gives an empty string.
std::optional<std::string> diskRead(const std::string& path) {
    if (!diskIsFile(path)) return std::nullopt;
    return File::readAll(onDisk(path));
}

// Compares whole path components, not text: "/game/mods2" starts with the letters of "/game/mods"
// but is not within it. A path counts as within itself.
bool isWithin(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

// Where the links along relative lead: true when the real location stays in
// the real folder of the path's own root (which may itself be a link the
// packager made). A link that leads nowhere counts as leaving, since writing
// through it would create its target.
bool staysInsideItsRoot(const std::string& relative) {
    std::error_code ec;
    fs::path full = onDisk(relative);
    // The first segment, or the whole path when it has no "/": "mods/a/b.png" gives "mods".
    std::string root = relative.substr(0, relative.find('/'));
    // weakly_canonical follows the links in the part of the path that exists and keeps the rest as
    // written, so a file that is still to be created can be judged too.
    fs::path realRoot = fs::weakly_canonical(onDisk(root), ec);
    if (ec) return false;
    fs::path real = fs::weakly_canonical(full, ec);
    if (ec || !isWithin(real, realRoot)) return false;
    // Second pass for links without a target. weakly_canonical treats such a link as a name that
    // does not exist yet and leaves it in place, so the comparison above would accept it. Walking
    // the path part by part finds the link itself, because symlink_status does not follow it.
    fs::path walked = Engine::config().workingFolder;
    for (const fs::path& part : fs::path(relative)) {
        walked /= part;
        fs::file_status status = fs::symlink_status(walked, ec);
        if (ec) break;  // nothing further exists
        if (fs::is_symlink(status) && !fs::exists(walked, ec)) return false;
    }
    return true;
}

// The id's file, when it passes the path check; the asset layer is asked only then.
bool idPassesCheck(std::string_view id) { return Paths::confine(Paths::idToFile(id)).has_value(); }

}  // namespace

std::string Paths::currentModDirectory;
// Parsed atlases by atlasCacheKey. An entry also holds its graphic, so cachedAtlas can tell
// whether the frames still belong to the picture now tracked.
std::unordered_map<std::string, Paths::CachedAtlas> Paths::currentTrackedAtlases;
// No value means no level is set: getPath then skips the level and shared libraries and goes
// straight to assets/.
std::optional<std::string> Paths::currentLevel;
namespace {
// Builds a new list each time, so changes made by scripts never reach the constants it was copied
// from.
SharedList<std::string> listOf(const std::vector<std::string>& items) {
    SharedList<std::string> list;
    for (const std::string& item : items) list.push_back(item);
    return list;
}
}  // namespace

// Must stay below kReservedModFolders: both are filled at start-up, in the order they are defined
// in this source, and this one copies the other. dumpExclusions depends on kDumpExclusions in the
// same way.
SharedList<std::string> Paths::ignoreModFolders = listOf(kReservedModFolders);
// Keyed by what the picture was loaded from: the path "mods/..." for a mod's copy, the full
// library id otherwise.
TrackedMap<Ref<FlxGraphic>> Paths::currentTrackedAssets;
// Keyed by file path without the "library:" prefix, unlike the graphics; the entries of
// kDumpExclusions are spelled to match.
TrackedMap<Ref<Sound>> Paths::currentTrackedSounds;
// Keys requested since the last clearStoredMemory, one entry per request, so a key can appear many
// times. Being in it is what protects an asset from the clearing calls.
SharedList<std::string> Paths::localTrackedAssets;
SharedList<std::string> Paths::dumpExclusions = listOf(kDumpExclusions);

// ---- The path check --------------------------------------------------------

namespace {

// The lexical part of the path check: the segments of path once "\" is "/",
// empty and "." segments are dropped and ".." is resolved; no value when the
// path is empty, absolute, holds ":" or a control character, or climbs.
std::optional<std::vector<std::string>> lexicalSegments(std::string_view path) {
    // Both slashes are tested, since "\" is turned into "/" only further down.
    if (path.empty() || path.front() == '/' || path.front() == '\\') return std::nullopt;
    for (char c : path)
        if (c == ':' || isControl(static_cast<unsigned char>(c))) return std::nullopt;

    // Works as a stack: a name is pushed and ".." pops the one before it. "mods/./a\..\b.png" ends
    // as "mods", "b.png", and "assets/../mods/x" as "mods", "x", so the root that confine judges
    // is the one really reached.
    std::vector<std::string> segments;
    std::string current;
    // Ends the segment being collected; false only when ".." finds nothing left to pop, as the
    // second one does in "a/../../b".
    auto closeSegment = [&]() -> bool {
        if (current.empty() || current == ".") {
        } else if (current == "..") {
            if (segments.empty()) return false;  // would climb above the working folder
            segments.pop_back();
        } else {
            segments.push_back(current);
        }
        current.clear();
        return true;
    };
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!closeSegment()) return std::nullopt;
        } else {
            current += c;
        }
    }
    // No separator follows the last segment, so it is closed here. After a trailing "/" current is
    // empty and is simply dropped.
    if (!closeSegment()) return std::nullopt;
    return segments;
}

// No segments give an empty string. Segments are never empty themselves, so out is empty only
// before the first one and no "/" leads the result.
std::string joined(const std::vector<std::string>& segments) {
    std::string out;
    for (const std::string& segment : segments) out += (out.empty() ? "" : "/") + segment;
    return out;
}

// Characters no file name may hold on any desktop system become "-".
// One clean-up for save-slot names and the names save dialogs propose.
std::string withValidFileNameCharacters(std::string_view text) { return Path::withValidFileNameCharacters(text); }

}  // namespace

// The returned path is the one to open, not the argument: it has its slashes unified and its dots
// resolved. The root is matched without regard to case but keeps the caller's spelling, so with
// "mods" among the roots "Mods\a.png" gives "Mods/a.png". Any refusal is traced and gives no
// value.
std::optional<std::string> Paths::confine(std::string_view path, std::span<const std::string_view> roots) {
    auto reject = [&]() -> std::optional<std::string> {
        Log::trace("Rejected path: " + std::string(path));
        return std::nullopt;
    };
    std::optional<std::vector<std::string>> segments = lexicalSegments(path);
    // A path such as "." or "mods/.." passes the lexical part but leaves no segments, and front()
    // below needs at least one.
    if (!segments || segments->empty()) return reject();
    bool allowedRoot = std::any_of(roots.begin(), roots.end(),
                                   [&](std::string_view root) { return equalsIgnoreCase(segments->front(), root); });
    if (!allowedRoot) return reject();

    std::string out = joined(*segments);
    // Comes last because it asks the disk, and because it takes the root from the text before the
    // first "/", which is right only for the joined form.
    if (!staysInsideItsRoot(out)) {
        Log::trace("Rejected path: " + std::string(path) + " (a link leads outside " + segments->front() + "/)");
        return std::nullopt;
    }
    return out;
}

std::optional<Paths::SaveSlotPath> Paths::confineSaveSlot(std::string_view folder, std::string_view name) {
    // Cleaned before it is joined to the folder, so a "/" in the name becomes "-" and cannot add a
    // folder level.
    const std::string slot = withValidFileNameCharacters(name);
    const std::string path = std::string(folder) + "/" + slot;
    std::optional<std::vector<std::string>> segments = lexicalSegments(path);
    // Catches names that vanish or move the path when resolved. With the folder "saves", an empty
    // name leaves "saves" as the last segment, which differs from the empty slot, and ".." leaves
    // no segment at all. An empty folder is refused too, because the path then starts with "/".
    if (!segments || segments->empty() || segments->back() != slot) {
        Log::trace("Rejected path: " + path);
        return std::nullopt;
    }
    // Only the folder's segments remain after this; they get the same clean-up as the name, one by
    // one, so the separators between them survive.
    segments->pop_back();
    for (std::string& segment : *segments) segment = withValidFileNameCharacters(segment);
    return SaveSlotPath{joined(*segments), slot};
}

// Cuts at the first colon: "shared:assets/shared/images/a.png" gives "assets/shared/images/a.png",
// and an id without a library comes back unchanged. A second colon stays in the result, where
// confine refuses it.
std::string Paths::idToFile(std::string_view id) {
    auto colon = id.find(':');
    return std::string(colon == std::string_view::npos ? id : id.substr(colon + 1));
}

// True for folders as well as files. A refused path reads as missing, so callers fall through to
// their next choice.
bool Paths::existsOnDisk(std::string_view path) {
    auto checked = confine(path);
    return checked && diskExists(*checked);
}

bool Paths::isFolderOnDisk(std::string_view path) {
    auto checked = confine(path);
    return checked && diskIsFolder(*checked);
}

// A refused path, a missing file and a folder all look the same to the caller: no value.
std::optional<std::string> Paths::readTextOnDisk(std::string_view path) {
    auto checked = confine(path);
    if (!checked) return std::nullopt;
    return diskRead(*checked);
}

// Skips confine, so the path has to be one the program itself fixes, never one built from a key, a
// script or a listed folder.
std::optional<std::string> Paths::readFixedFile(std::string_view path) { return diskRead(std::string(path)); }

// ---- Builders --------------------------------------------------------------

std::string Paths::getPreloadPath(std::string_view file) { return concat({"assets/", file}); }

// The library appears twice, as the id's prefix and as its folder: ("images/a.png", "week2") gives
// "week2:assets/week2/images/a.png".
std::string Paths::getLibraryPathForce(std::string_view file, std::string_view library) {
    return concat({library, ":assets/", library, "/", file});
}

std::string Paths::getLibraryPath(std::string_view file, std::string_view library) {
    // These names all mean the base folder, whose files are named by a plain path without a
    // library prefix.
    if (library.empty() || library == "preload" || library == "default") return getPreloadPath(file);
    return getLibraryPathForce(file, library);
}

std::string Paths::mods(std::string_view key) { return concat({"mods/", key}); }

// "Dad Battle" becomes "dad-battle", the form in which inst and voices look for song folders.
std::string Paths::formatToSongPath(std::string_view name) {
    std::string out = StringTools::toLowerCase(name);
    std::replace(out.begin(), out.end(), ' ', '-');
    return out;
}

// Lower case matters: getPath compares the level with "shared" exactly and also uses it as a
// library and folder name.
void Paths::setCurrentLevel(std::string_view name) { currentLevel = StringTools::toLowerCase(name); }

// ---- Library ids -----------------------------------------------------------

std::string Paths::getPath(std::string_view file, AssetType type, std::string_view library) {
    // A named library is taken at its word: the id is returned without a test that the file
    // exists.
    if (!library.empty()) return getLibraryPath(file, library);
    if (currentLevel) {
        // A level that is "shared" itself goes straight to the test below, which would otherwise
        // be made twice.
        if (*currentLevel != "shared") {
            std::string levelPath = getLibraryPathForce(file, *currentLevel);
            if (assetExists(levelPath, type)) return levelPath;
        }
        std::string sharedPath = getLibraryPathForce(file, "shared");
        if (assetExists(sharedPath, type)) return sharedPath;
    }
    // The last resort is not tested either, so the result can name a file that is not there;
    // callers that care ask assetExists.
    return getPreloadPath(file);
}

std::string Paths::file(std::string_view file, AssetType type, std::string_view library) {
    return getPath(file, type, library);
}

std::string Paths::txt(std::string_view key, std::string_view library) {
    return getPath(concat({"data/", key, ".txt"}), AssetType::TEXT, library);
}

std::string Paths::xml(std::string_view key, std::string_view library) {
    return getPath(concat({"data/", key, ".xml"}), AssetType::TEXT, library);
}

std::string Paths::json(std::string_view key, std::string_view library) {
    return getPath(concat({"data/", key, ".json"}), AssetType::TEXT, library);
}

std::string Paths::lua(std::string_view key, std::string_view library) {
    // No folder is added here, unlike "data/" for txt, xml and json, so the key has to carry its
    // own.
    return getPath(concat({key, ".lua"}), AssetType::TEXT, library);
}

std::string Paths::shaderFragment(std::string_view key, std::string_view library) {
    return getPath(concat({"shaders/", key, ".frag"}), AssetType::TEXT, library);
}

std::string Paths::shaderVertex(std::string_view key, std::string_view library) {
    return getPath(concat({"shaders/", key, ".vert"}), AssetType::TEXT, library);
}

// ---- Mod paths -------------------------------------------------------------

std::string Paths::modFolders(std::string_view key) {
    // The active mod wins only when its file exists. With the mod "foo" and the key
    // "images/a.png", "mods/foo/images/a.png" is tried first and "mods/images/a.png" is returned
    // otherwise, untested. A key the path check refuses also ends there, so whoever opens the
    // result has to check it again.
    if (!currentModDirectory.empty()) {
        std::string modPath = concat({"mods/", currentModDirectory, "/", key});
        if (existsOnDisk(modPath)) return modPath;
    }
    return mods(key);
}

std::string Paths::modsFont(std::string_view key) { return modFolders(concat({"fonts/", key})); }

std::string Paths::modsJson(std::string_view key) { return modFolders(concat({"data/", key, ".json"})); }

std::string Paths::modsVideo(std::string_view key) {
    return modFolders(concat({"videos/", key, ".", VIDEO_EXT}));
}

std::string Paths::modsSounds(std::string_view path, std::string_view key) {
    return modFolders(concat({path, "/", key, ".", SOUND_EXT}));
}

std::string Paths::modsImages(std::string_view key) { return modFolders(concat({"images/", key, ".png"})); }

// Under images/, not data/ as in xml(): an atlas's description lies beside its picture and shares
// its key. The same holds for modsTxt.
std::string Paths::modsXml(std::string_view key) { return modFolders(concat({"images/", key, ".xml"})); }

std::string Paths::modsTxt(std::string_view key) { return modFolders(concat({"images/", key, ".txt"})); }

std::string Paths::modsShaderFragment(std::string_view key) {
    return modFolders(concat({"shaders/", key, ".frag"}));
}

std::string Paths::modsShaderVertex(std::string_view key) {
    return modFolders(concat({"shaders/", key, ".vert"}));
}

std::string Paths::modsAchievements(std::string_view key) {
    return modFolders(concat({"achievements/", key, ".json"}));
}

// ---- Mod-first lookups -----------------------------------------------------

std::string Paths::font(std::string_view key) {
    std::string modPath = modsFont(key);
    if (existsOnDisk(modPath)) return modPath;
    // Checked but not looked up on disk: the result can name a missing font, and it is empty when
    // the key is refused. video below works alike.
    return confine(concat({"assets/fonts/", key})).value_or("");
}

std::string Paths::video(std::string_view key) {
    std::string modPath = modsVideo(key);
    if (existsOnDisk(modPath)) return modPath;
    return confine(concat({"assets/videos/", key, ".", VIDEO_EXT})).value_or("");
}

void Paths::installEngineFileRules() {
    // The rule has three answers: no value for a refused path, an empty string for an allowed path
    // with no regular file behind it, and otherwise the file's full place on disk.
    DataFiles::setRule([](const std::string& path) -> std::optional<std::string> {
        auto checked = confine(path);
        if (!checked) return std::nullopt;
        return diskIsFile(*checked) ? onDisk(*checked) : std::string();
    });
}

bool Paths::fileExists(std::string_view key, AssetType type, bool ignoreMods, std::string_view library) {
    if (!ignoreMods) {
        // With no active mod folder this names the same file as the next test.
        if (existsOnDisk(concat({"mods/", currentModDirectory, "/", key}))) return true;
        // Both mod tests accept a folder as well and ignore type, which counts only for the
        // library lookup below.
        if (existsOnDisk(mods(key))) return true;
    }
    // getPath's last fallback is untested, so the id it returns has to be tested here.
    return assetExists(getPath(key, type, library));
}

std::optional<std::string> Paths::getTextFromFile(std::string_view key, bool skipMods) {
    if (!skipMods) {
        std::string modPath = modFolders(key);
        // The first copy that exists decides: the mod's, then the one in assets/ on disk, then the
        // library's. Its result is returned even when it has no text to give.
        if (existsOnDisk(modPath)) return readTextOnDisk(modPath);
    }
    std::string basePath = getPreloadPath(key);
    if (existsOnDisk(basePath)) return readTextOnDisk(basePath);
    return assetText(getPath(key, AssetType::TEXT));
}

std::vector<std::string> Paths::getModDirectories() {
    std::vector<std::string> list;
    const std::string root = "mods/";
    if (!diskExists(root)) return list;
    // Listed in one order on every platform.
    for (const std::string& entry : FileSystem::readDirectory(root)) {
        // Listed names are data: a name the check refuses is no mod folder.
        if (!isFolderOnDisk(root + entry)) continue;
        // Read from the list scripts can change, not from the constant, and matched with exact
        // case.
        bool reserved = ignoreModFolders.contains(entry);
        bool listed = std::find(list.begin(), list.end(), entry) != list.end();
        if (!reserved && !listed) list.push_back(entry);
    }
    return list;
}

// ---- The asset libraries ---------------------------------------------------

bool Paths::assetExists(std::string_view id, AssetType type) {
    // The id's file is checked before the id reaches Assets, so a refused key looks like a missing
    // asset.
    return idPassesCheck(id) && Assets::exists(std::string(id), type);
}

std::optional<std::string> Paths::assetText(std::string_view id) {
    if (!idPassesCheck(id)) return std::nullopt;
    return Assets::getText(std::string(id));
}

// ---- Caches of loaded graphics ---------------------------------------------

namespace {

bool contains(const SharedList<std::string>& list, const std::string& key) { return list.contains(key); }

// Drops a graphic from the engine's cache and destroys it; sprites that still
// show it keep their pixels until they let go.
void releaseGraphic(const std::string& key) {
    Assets::cache.removeBitmapData(key);
    if (FlxG::bitmap) FlxG::bitmap->removeByKey(key);
}

}  // namespace

// Looks for the mod's picture first, then the library's, and keeps one graphic per key, so
// repeated calls share it. Null means neither exists or the file did not decode.
Ref<FlxGraphic> Paths::returnGraphic(std::string_view key, std::string_view library) {
    // A file that does not decode gives no graphic and is not remembered as
    // one (the decoder traces it), so a mended file loads on the next call.
    std::string modPath = modsImages(key);
    // The check is repeated even for a cached key: once the mod's file is gone from disk, the
    // library's picture is used again.
    if (auto file = confine(modPath); file && diskIsFile(*file)) {
        if (!currentTrackedAssets.has(modPath)) {
            Ref<FlxGraphic> graphic = FlxGraphic::fromBitmapData(BitmapData::fromFile(onDisk(*file)), false, modPath);
            if (!graphic) return nullptr;
            currentTrackedAssets.set(modPath, graphic);
        }
        // Recorded on cache hits too. clearUnusedMemory would otherwise destroy a picture the new
        // screen took from the cache.
        localTrackedAssets.push_back(modPath);
        return currentTrackedAssets.get(modPath);
    }
    std::string id = getPath(concat({"images/", key, ".png"}), AssetType::IMAGE, library);
    if (assetExists(id, AssetType::IMAGE)) {
        if (!currentTrackedAssets.has(id)) {
            // Before the engine has its bitmap cache, the picture is decoded directly and only the
            // map here remembers it.
            Ref<FlxGraphic> graphic = FlxG::bitmap ? FlxG::bitmap->add(id, false, id)
                                                   : FlxGraphic::fromBitmapData(FlxBitmapFrontEnd::loadBitmap(id), false, id);
            if (!graphic) return nullptr;
            currentTrackedAssets.set(id, graphic);
        }
        localTrackedAssets.push_back(id);
        return currentTrackedAssets.get(id);
    }
    Log::trace("oh no its returning null NOOOO");
    return nullptr;
}

Ref<FlxGraphic> Paths::image(std::string_view key, std::string_view library) { return returnGraphic(key, library); }

void Paths::prefetchImage(std::string_view key, std::string_view library) {
    // The same file returnGraphic would choose: the mod's copy, else the library's.
    std::string modPath = modsImages(key);
    if (auto file = confine(modPath); file && diskIsFile(*file)) {
        // Nothing goes into localTrackedAssets: reading ahead is no request. A picture that is
        // never asked for is dropped by clearUnusedMemory.
        if (!currentTrackedAssets.has(modPath)) BitmapData::prefetch(onDisk(*file));
        return;
    }
    std::string id = getPath(concat({"images/", key, ".png"}), AssetType::IMAGE, library);
    // Also stops when the engine's own cache has the picture, since add in returnGraphic could
    // take it from there without reading the file.
    if (currentTrackedAssets.has(id) || (FlxG::bitmap && FlxG::bitmap->get(id)) || !assetExists(id, AssetType::IMAGE))
        return;
    // An id without a file of its own gives an empty path and nothing is read ahead.
    if (std::string file = Assets::getPath(id); !file.empty()) BitmapData::prefetch(file);
}

namespace {

// The graphic of an atlas (first without the library, then with it) and its
// description: the mod copy's text, else the library id for the reader to load.
struct AtlasParts {
    Ref<FlxGraphic> graphic;
    std::string description;
};

AtlasParts atlasParts(std::string_view key, std::string_view library, const std::string& modDescription,
                      std::string_view extension) {
    AtlasParts parts;
    // Without a library the search follows the current level, then shared, then assets/; the
    // caller's library is the second choice. The graphic stays null when both fail, and the
    // description is still filled in.
    parts.graphic = Paths::returnGraphic(key);
    if (!parts.graphic) parts.graphic = Paths::returnGraphic(key, library);
    // Chosen independently of the picture, so a mod can replace the description alone and keep the
    // game's sheet, or the other way round.
    if (auto text = Paths::readTextOnDisk(modDescription)) {
        parts.description = *text;
    } else {
        std::string id = Paths::getPath(concat({"images/", key, extension}), Paths::AssetType::TEXT, library);
        // The reader opens ids as given: only one whose file passes the check is handed over.
        parts.description = Paths::confine(Paths::idToFile(id)) ? id : "";
    }
    return parts;
}

}  // namespace

namespace {

// The mod folder the cached atlases were made under.
std::string atlasCacheModDirectory;

// The line break marks where each part ends: the key "ab" with the library "c" differs from "a"
// with "bc". It cannot be confused with a part of a usable key, since the path check refuses
// control characters.
std::string atlasCacheKey(std::string_view kind, std::string_view key, std::string_view library) {
    return concat({kind, "\n", key, "\n", library});
}

// The cached frames under cacheKey when they are still good: same mod
// folder, and their graphic still the live tracked one. Records the request
// of the graphic as a fresh load would.
Ref<FlxAtlasFrames> cachedAtlas(const std::string& cacheKey) {
    auto& cache = Paths::currentTrackedAtlases;
    // Under another mod the same key can lead to another file, so the whole cache goes, not just
    // this entry.
    if (atlasCacheModDirectory != Paths::currentModDirectory) {
        cache.clear();
        atlasCacheModDirectory = Paths::currentModDirectory;
        return nullptr;
    }
    auto it = cache.find(cacheKey);
    if (it == cache.end()) return nullptr;
    const Ref<FlxGraphic>& graphic = it->second.graphic;
    // Identity is compared, not only the key: after a clear and a reload the same key holds a new
    // graphic, and the old frames would still point to the old one.
    if (!graphic || graphic->destroyed() || Paths::currentTrackedAssets.get(graphic->key) != graphic) {
        cache.erase(it);
        return nullptr;
    }
    // Without this a cached atlas would not count as requested, and clearUnusedMemory would take
    // its picture away. The stored Value is reused instead of building one from the key on each
    // hit.
    Paths::localTrackedAssets.values().push_back(it->second.requestKey);
    return it->second.frames;
}

// Remembers frames that loaded (a failed load is tried again next time).
Ref<FlxAtlasFrames> keepAtlas(const std::string& cacheKey, const Ref<FlxGraphic>& graphic, Ref<FlxAtlasFrames> frames) {
    // The graphic's own key is the one returnGraphic tracks it by, so it serves as the request key
    // on later hits.
    if (frames && graphic) Paths::currentTrackedAtlases[cacheKey] = Paths::CachedAtlas{graphic, frames, Value(graphic->key)};
    return frames;
}

}  // namespace

Ref<FlxAtlasFrames> Paths::getSparrowAtlas(std::string_view key, std::string_view library) {
    // The kind is part of the cache key, so a Sparrow and a packer atlas of the same name do not
    // return each other's frames.
    std::string cacheKey = atlasCacheKey("sparrow", key, library);
    if (Ref<FlxAtlasFrames> cached = cachedAtlas(cacheKey)) return cached;
    AtlasParts parts = atlasParts(key, library, modsXml(key), ".xml");
    return keepAtlas(cacheKey, parts.graphic, FlxAtlasFrames::fromSparrow(parts.graphic, parts.description));
}

Ref<FlxAtlasFrames> Paths::getPackerAtlas(std::string_view key, std::string_view library) {
    std::string cacheKey = atlasCacheKey("packer", key, library);
    if (Ref<FlxAtlasFrames> cached = cachedAtlas(cacheKey)) return cached;
    // Same path as getSparrowAtlas, but the description is the plain-text list beside the picture.
    AtlasParts parts = atlasParts(key, library, modsTxt(key), ".txt");
    return keepAtlas(cacheKey, parts.graphic, FlxAtlasFrames::fromSpriteSheetPacker(parts.graphic, parts.description));
}

// ---- Caches of loaded sounds -----------------------------------------------

Ref<Sound> Paths::returnSound(std::string_view path, std::string_view key, std::string_view library) {
    std::string modPath = modsSounds(path, key);
    if (auto file = confine(modPath); file && diskIsFile(*file)) {
        if (!currentTrackedSounds.has(modPath)) currentTrackedSounds.set(modPath, Sound::fromFile(onDisk(*file)));
        localTrackedAssets.push_back(modPath);
        return currentTrackedSounds.get(modPath);
    }
    std::string id = getPath(concat({path, "/", key, ".", SOUND_EXT}), AssetType::SOUND, library);
    // Dropping the library prefix gives keys like "assets/shared/music/...", the spelling
    // clearStoredMemory compares with dumpExclusions.
    std::string filePath = idToFile(id);
    if (!currentTrackedSounds.has(filePath)) {
        // A missing or refused file gives a silent sound, kept from then on.
        auto file = confine(filePath);
        currentTrackedSounds.set(filePath, file ? Sound::fromFile(onDisk(*file)) : makeRef<Sound>());
    }
    localTrackedAssets.push_back(filePath);
    return currentTrackedSounds.get(filePath);
}

Ref<Sound> Paths::sound(std::string_view key, std::string_view library) { return returnSound("sounds", key, library); }

Ref<Sound> Paths::soundRandom(std::string_view key, int min, int max, std::string_view library) {
    // Both bounds can be drawn: the key "missnote" with 1 and 3 gives "missnote1", "missnote2" or
    // "missnote3". Before the generator exists min is used.
    int pick = FlxG::random ? FlxG::random->int_(min, max) : min;
    return returnSound("sounds", concat({key, std::to_string(pick)}), library);
}

Ref<Sound> Paths::music(std::string_view key, std::string_view library) { return returnSound("music", key, library); }

// "Dad Battle" asks for songs/dad-battle/Inst, so a mod can replace it with
// mods/songs/dad-battle/Inst and the sound extension.
Ref<Sound> Paths::inst(std::string_view song) { return returnSound("songs", formatToSongPath(song) + "/Inst"); }

Ref<Sound> Paths::voices(std::string_view song) { return returnSound("songs", formatToSongPath(song) + "/Voices"); }

// The key has to be spelled as the caches spell it: "mods/..." or a library id for a graphic, the
// file path for a sound. Repeats are ignored.
void Paths::excludeAsset(std::string_view key) {
    std::string k(key);
    if (!contains(dumpExclusions, k)) dumpExclusions.push_back(k);
}

// First half of a screen change, called before the new screen loads. Graphics tracked here survive
// it and are judged later by clearUnusedMemory; engine graphics that are not tracked go now.
void Paths::clearStoredMemory() {
    if (FlxG::bitmap) {
        // Entries are removed while walking these keys, so keys() has to give a list of its own
        // and not a live view. The same holds for the loops over the tracked maps.
        for (const std::string& key : FlxG::bitmap->keys()) {
            if (FlxG::bitmap->get(key) && !currentTrackedAssets.has(key)) releaseGraphic(key);
        }
    }
    for (const std::string& key : currentTrackedSounds.keys()) {
        // The list still holds what the old screen asked for, so sounds it used stay for one more
        // round.
        if (contains(localTrackedAssets, key) || contains(dumpExclusions, key)) continue;
        Assets::cache.removeSound(key);
        currentTrackedSounds.remove(key);
    }
    // Only after the sound loop, which reads the list. From here on, requests count for the next
    // screen.
    localTrackedAssets.clear();
    Assets::cache.clear("songs");
    // Sheet descriptions are read afresh after a clear.
    currentTrackedAtlases.clear();
}

// Second half of a screen change, called once the new screen has made its requests. Run straight
// after clearStoredMemory, it would find an empty list and drop all tracked graphics that are not
// excluded.
void Paths::clearUnusedMemory() {
    for (const std::string& key : currentTrackedAssets.keys()) {
        if (contains(localTrackedAssets, key) || contains(dumpExclusions, key)) continue;
        // This reference keeps the graphic alive until destroy below, after the engine's cache has
        // let go of it.
        Ref<FlxGraphic> graphic = currentTrackedAssets.get(key);
        if (!graphic) continue;
        releaseGraphic(key);
        graphic->destroy();
        currentTrackedAssets.remove(key);
    }
    // After the loop, so it sees which graphics are gone: frames without a live picture must not
    // be handed out again.
    std::erase_if(currentTrackedAtlases, [](const auto& entry) {
        const Ref<FlxGraphic>& graphic = entry.second.graphic;
        return !graphic || graphic->destroyed() || !currentTrackedAssets.has(graphic->key);
    });
    // Pictures read ahead for this screen and not loaded by it are not kept.
    BitmapData::dropPrefetched();
    // Hand the freed pixel memory back to the system now, between screens.
    System::gc();
}

// Returns the statics to their starting values but destroys no graphic. atlasCacheModDirectory is
// left alone, because cachedAtlas corrects it at the next request.
void Paths::resetForTests() {
    currentModDirectory.clear();
    currentLevel.reset();
    ignoreModFolders = listOf(kReservedModFolders);
    currentTrackedAssets.clear();
    currentTrackedSounds.clear();
    localTrackedAssets.clear();
    currentTrackedAtlases.clear();
    dumpExclusions = listOf(kDumpExclusions);
}

// ---- Reflection: scripts read and write the statics and call the operations by name ----

namespace {

// Scripts have no optional type, so a missing text reaches them as null.
Value optionalText(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }

// Scripts name asset types by text in any case, so "image" and "IMAGE" mean the same; an unknown
// name gives NONE.
AssetType assetTypeOf(const std::string& name) {
    static const std::pair<const char*, AssetType> names[] = {
        {"TEXT", AssetType::TEXT}, {"IMAGE", AssetType::IMAGE}, {"SOUND", AssetType::SOUND},
        {"MUSIC", AssetType::MUSIC}, {"FONT", AssetType::FONT}, {"BINARY", AssetType::BINARY}};
    for (const auto& [text, type] : names)
        if (StringTools::toUpperCase(name) == text) return type;
    return AssetType::NONE;
}

}  // namespace

REFLECT_STATICS(Paths, "Paths") {
    using S = const std::string&;
    c.staticField("currentModDirectory", &Paths::currentModDirectory);
    // A property and not a plain field, because the optional has to appear to scripts as text or
    // null.
    c.staticProperty(
        "currentLevel", [] { return optionalText(Paths::currentLevel); },
        [](Value level) {
            // Null clears the level. Other text is stored as given, without the lower-casing of
            // setCurrentLevel.
            if (level.isNull()) Paths::currentLevel.reset();
            else Paths::currentLevel = level.toString();
        });
    // Scripts get the live lists and maps: adding to ignoreModFolders hides a folder from
    // getModDirectories, and adding to dumpExclusions protects an asset from both clearing calls.
    c.staticField("ignoreModFolders", &Paths::ignoreModFolders);
    c.staticField("currentTrackedAssets", &Paths::currentTrackedAssets);
    c.staticField("currentTrackedSounds", &Paths::currentTrackedSounds);
    c.staticField("localTrackedAssets", &Paths::localTrackedAssets);
    c.staticField("dumpExclusions", &Paths::dumpExclusions);
    // Given a getter and no setter, since the extensions are constants.
    c.staticProperty("SOUND_EXT", [] { return std::string(Paths::SOUND_EXT); });
    c.staticProperty("VIDEO_EXT", [] { return std::string(Paths::VIDEO_EXT); });

    // The list in braces holds the defaults for the last parameters, so a script may leave them
    // out.
    c.staticMethod("getPreloadPath", [](S file) { return Paths::getPreloadPath(file); }, {""});
    c.staticMethod("getLibraryPathForce", [](S file, S library) { return Paths::getLibraryPathForce(file, library); });
    c.staticMethod("getLibraryPath", [](S file, S library) { return Paths::getLibraryPath(file, library); }, {"preload"});
    c.staticMethod("mods", [](S key) { return Paths::mods(key); }, {""});
    c.staticMethod("formatToSongPath", [](S name) { return Paths::formatToSongPath(name); });
    c.staticMethod("setCurrentLevel", [](S name) { Paths::setCurrentLevel(name); });
    c.staticMethod("getPath", [](S file, S type, S library) { return Paths::getPath(file, assetTypeOf(type), library); });
    c.staticMethod("file", [](S file, S type, S library) { return Paths::file(file, assetTypeOf(type), library); }, {"TEXT", ""});
    c.staticMethod("txt", [](S key, S library) { return Paths::txt(key, library); });
    c.staticMethod("xml", [](S key, S library) { return Paths::xml(key, library); });
    c.staticMethod("json", [](S key, S library) { return Paths::json(key, library); });
    c.staticMethod("lua", [](S key, S library) { return Paths::lua(key, library); });
    c.staticMethod("shaderFragment", [](S key, S library) { return Paths::shaderFragment(key, library); });
    c.staticMethod("shaderVertex", [](S key, S library) { return Paths::shaderVertex(key, library); });
    c.staticMethod("modFolders", [](S key) { return Paths::modFolders(key); });
    c.staticMethod("modsFont", [](S key) { return Paths::modsFont(key); });
    c.staticMethod("modsJson", [](S key) { return Paths::modsJson(key); });
    c.staticMethod("modsVideo", [](S key) { return Paths::modsVideo(key); });
    c.staticMethod("modsSounds", [](S path, S key) { return Paths::modsSounds(path, key); });
    c.staticMethod("modsImages", [](S key) { return Paths::modsImages(key); });
    c.staticMethod("modsXml", [](S key) { return Paths::modsXml(key); });
    c.staticMethod("modsTxt", [](S key) { return Paths::modsTxt(key); });
    c.staticMethod("modsShaderFragment", [](S key) { return Paths::modsShaderFragment(key); });
    c.staticMethod("modsShaderVertex", [](S key) { return Paths::modsShaderVertex(key); });
    c.staticMethod("modsAchievements", [](S key) { return Paths::modsAchievements(key); });
    c.staticMethod("font", [](S key) { return Paths::font(key); });
    c.staticMethod("video", [](S key) { return Paths::video(key); });
    // The type has no default and must be named, while ignoreMods and library may be omitted.
    c.staticMethod("fileExists", [](S key, S type, bool ignoreMods, S library) {
        return Paths::fileExists(key, assetTypeOf(type), ignoreMods, library);
    }, {false, ""});
    c.staticMethod("getTextFromFile", [](S key, bool skipMods) { return optionalText(Paths::getTextFromFile(key, skipMods)); }, {false});
    c.staticMethod("getModDirectories", [] { return Paths::getModDirectories(); });
    c.staticMethod("returnGraphic", [](S key, S library) { return Paths::returnGraphic(key, library); });
    c.staticMethod("image", [](S key, S library) { return Paths::image(key, library); });
    c.staticMethod("getSparrowAtlas", [](S key, S library) { return Paths::getSparrowAtlas(key, library); });
    c.staticMethod("getPackerAtlas", [](S key, S library) { return Paths::getPackerAtlas(key, library); });
    c.staticMethod("returnSound", [](S path, S key, S library) { return Paths::returnSound(path, key, library); });
    c.staticMethod("sound", [](S key, S library) { return Paths::sound(key, library); });
    c.staticMethod("soundRandom", [](S key, int min, int max, S library) { return Paths::soundRandom(key, min, max, library); });
    c.staticMethod("music", [](S key, S library) { return Paths::music(key, library); });
    c.staticMethod("inst", [](S song) { return Paths::inst(song); });
    c.staticMethod("voices", [](S song) { return Paths::voices(song); });
    c.staticMethod("excludeAsset", [](S key) { Paths::excludeAsset(key); });
    // Scripts that call these must keep their order too: this one before loading,
    // clearUnusedMemory after it.
    c.staticMethod("clearStoredMemory", [] { Paths::clearStoredMemory(); });
    c.staticMethod("clearUnusedMemory", [] { Paths::clearUnusedMemory(); });
}
