#pragma once
// Asset paths and mod folders: turns asset keys into the paths the game reads,
// decides whether a file comes from the active mod folder, the shared mod root
// "mods/" or the base asset libraries, and guards every path built from data.
//
// Lookup order: "mods/<currentModDirectory>/", then "mods/", then the base
// assets, where the current level's library comes before "shared" and
// "shared" before plain "assets/". Mod files are looked up on disk; base files
// are addressed by library id ("L:assets/L/file", or "assets/file" for the
// default library) and answered by the asset libraries.
//
// All paths are relative to the working folder and use "/" as separator.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TrackedMap.h"
#include "core/SharedList.h"
#include "core/Ref.h"
#include "openfl/utils/AssetType.h"

class FlxAtlasFrames;
class FlxGraphic;
class Sound;

class Paths {
public:
    // Asset types handed with library ids (the asset layer's).
    using AssetType = ::AssetType;

    static constexpr std::string_view SOUND_EXT = "ogg";
    static constexpr std::string_view VIDEO_EXT = "mp4";

    // Name of the active mod folder below "mods/"; empty when none is active.
    static std::string currentModDirectory;
    // Library tried first by getPath; unset until setCurrentLevel, always lower case.
    static std::optional<std::string> currentLevel;
    // Content folders of the shared mod root: never mod folders.
    static SharedList<std::string> ignoreModFolders;

    // ---- The path check ----------------------------------------------------
    //
    // Every file-system path that holds any part taken from data (mod list,
    // folder listings, chart, week, character, stage and dialogue files, save
    // slot names, script arguments) goes through confine() after it is built
    // and before it is tested, listed, read, opened or handed to a library.
    //
    // Rejected: an empty path; NUL or any other control character; ":"
    // anywhere (drive letters, alternate streams, library ids: see idToFile);
    // a leading "/" or "\" (absolute and UNC paths); ".." that climbs above the
    // working folder; a first segment that is not one of `roots` (compared
    // case-insensitively); a path whose symbolic links, resolved on disk,
    // lead outside the real folder of its root (or lead nowhere).
    // Accepted paths come back normalised: "\" becomes "/", empty and "."
    // segments are dropped and ".." is resolved lexically; every other
    // character stays as it was.
    // A rejected path writes the trace line "Rejected path: <path>" and gives
    // no value: callers treat it exactly like a file that does not exist.
    static constexpr std::array<std::string_view, 2> CONTENT_ROOTS{"assets", "mods"};
    static constexpr std::array<std::string_view, 1> SCRIPT_WRITE_ROOTS{"mods"};
    static std::optional<std::string> confine(std::string_view path,
                                              std::span<const std::string_view> roots = CONTENT_ROOTS);

    // A script's save slot below the save storage: the folder may hold "/"
    // sub-folders, the name is one file name. Characters that no file name
    // may hold ("<>:\"/\\|?*") become "-" in the name, which therefore never
    // leaves its folder; the folder plus the name pass the rules above with
    // the storage as their only root (no root segment asked for, nothing
    // resolved on disk: the storage is not a content tree). "" for the
    // folder is the storage itself.
    struct SaveSlotPath {
        std::string folder;
        std::string name;
    };
    static std::optional<SaveSlotPath> confineSaveSlot(std::string_view folder, std::string_view name);

    // The file behind an asset id: everything up to and including the first
    // ":" is dropped ("shared:assets/shared/x" -> "assets/shared/x"). Use it
    // before testing or reading an id on disk, then confine() the result.
    static std::string idToFile(std::string_view id);

    // Disk helpers that confine the path first (content roots). A rejected
    // path exists nowhere and has no text.
    static bool existsOnDisk(std::string_view path);
    static bool isFolderOnDisk(std::string_view path);
    static std::optional<std::string> readTextOnDisk(std::string_view path);
    // Reads one of the program's own fixed files ("modsList.txt", manifests)
    // without the check. Never pass a path that holds data.
    static std::optional<std::string> readFixedFile(std::string_view path);

    // ---- Pure string builders (no file access) -----------------------------
    // An empty library means "none given".
    static std::string getPreloadPath(std::string_view file = {});
    static std::string getLibraryPathForce(std::string_view file, std::string_view library);
    static std::string getLibraryPath(std::string_view file, std::string_view library = "preload");
    static std::string mods(std::string_view key = {});
    // Lower case, then every " " becomes "-"; nothing else changes.
    static std::string formatToSongPath(std::string_view name);
    static void setCurrentLevel(std::string_view name);

    // ---- Library ids (asks the asset libraries) ----------------------------
    static std::string getPath(std::string_view file, AssetType type, std::string_view library = {});
    static std::string file(std::string_view file, AssetType type = AssetType::TEXT,
                            std::string_view library = {});
    static std::string txt(std::string_view key, std::string_view library = {});
    static std::string xml(std::string_view key, std::string_view library = {});
    static std::string json(std::string_view key, std::string_view library = {});
    static std::string lua(std::string_view key, std::string_view library = {});
    static std::string shaderFragment(std::string_view key, std::string_view library = {});
    static std::string shaderVertex(std::string_view key, std::string_view library = {});

    // ---- Mod paths (looks at the disk) -------------------------------------
    // "mods/<currentModDirectory>/<key>" when a mod folder is active and that
    // file exists, else "mods/<key>" whether or not it exists.
    static std::string modFolders(std::string_view key);
    static std::string modsFont(std::string_view key);
    static std::string modsJson(std::string_view key);
    static std::string modsVideo(std::string_view key);
    static std::string modsSounds(std::string_view path, std::string_view key);
    static std::string modsImages(std::string_view key);
    static std::string modsXml(std::string_view key);
    static std::string modsTxt(std::string_view key);
    static std::string modsShaderFragment(std::string_view key);
    static std::string modsShaderVertex(std::string_view key);
    static std::string modsAchievements(std::string_view key);

    // ---- Mod-first lookups and queries -------------------------------------
    // "" when the key leaves the tree (the default font / no video).
    static std::string font(std::string_view key);
    static std::string video(std::string_view key);
    // Makes the engine's own reads of names from data (fonts by file, sheet
    // descriptions given as paths) take only what the path check allows.
    // Run once at start-up.
    static void installEngineFileRules();
    // Whether key exists in the mod tree or as a library asset. With
    // ignoreMods the mod tree is skipped.
    static bool fileExists(std::string_view key, AssetType type, bool ignoreMods = false,
                           std::string_view library = {});
    // The mod copy (unless skipMods), else "assets/<key>" on disk, else the
    // library text of getPath(key, TEXT); no value when it exists nowhere.
    static std::optional<std::string> getTextFromFile(std::string_view key, bool skipMods = false);
    // The folders below "mods/" that are mods, in listing order.
    static std::vector<std::string> getModDirectories();

    // ---- The asset libraries -----------------------------------------------
    // Whether the libraries hold the id (NONE: any type). The file behind the
    // id goes through confine() first.
    static bool assetExists(std::string_view id, AssetType type = AssetType::NONE);
    // The text of a library asset; no value when it does not exist.
    static std::optional<std::string> assetText(std::string_view id);

    // ---- Caches of loaded graphics ------------------------------------------
    //
    // Every graphic loaded by returnGraphic, keyed by its mod file path or
    // its library id; a file is decoded once per stay in the cache.
    static TrackedMap<Ref<FlxGraphic>> currentTrackedAssets;
    // Every sound loaded by returnSound, keyed by its mod file path or its
    // file path below "assets/".
    static TrackedMap<Ref<Sound>> currentTrackedSounds;
    // Keys handed out since the last clearStoredMemory, once per request.
    static SharedList<std::string> localTrackedAssets;
    // Keys the release operations never drop: the menu music and the two
    // pause tracks to start with.
    static SharedList<std::string> dumpExclusions;

    // Parsed atlases handed out by getSparrowAtlas / getPackerAtlas, so every
    // sprite of one sheet (a chart's notes) shares one frame set instead of
    // resolving and parsing it again. Frame sets are never changed by the
    // sprites that show them. An entry holds while its graphic is still the
    // tracked one and the mod folder is the one it was made under; the
    // release operations drop entries as they drop graphics.
    struct CachedAtlas {
        Ref<FlxGraphic> graphic;
        Ref<FlxAtlasFrames> frames;
        // The graphic's key as one shared text: each request appends it to
        // localTrackedAssets without a copy of its own.
        Value requestKey;
    };
    static std::unordered_map<std::string, CachedAtlas> currentTrackedAtlases;

    // The graphic of "images/<key>.png": the mod copy when one exists on
    // disk, else the library asset; null (and a trace line) when neither does.
    static Ref<FlxGraphic> returnGraphic(std::string_view key, std::string_view library = {});
    static Ref<FlxGraphic> image(std::string_view key, std::string_view library = {});
    // Starts decoding the file image(key, library) would read, for a screen
    // about to open; nothing when it is loaded already or not found.
    static void prefetchImage(std::string_view key, std::string_view library = {});
    // Frames of the image cut by "images/<key>.xml" (Sparrow) or
    // "images/<key>.txt" (packer), the mod description first.
    static Ref<FlxAtlasFrames> getSparrowAtlas(std::string_view key, std::string_view library = {});
    static Ref<FlxAtlasFrames> getPackerAtlas(std::string_view key, std::string_view library = {});

    // The sound of "<path>/<key>.ogg": the mod copy when one exists on disk,
    // else decoded from the file below "assets/" behind the library id (the
    // library prefix dropped). A missing file gives a silent sound, which is
    // cached like any other.
    static Ref<Sound> returnSound(std::string_view path, std::string_view key, std::string_view library = {});
    static Ref<Sound> sound(std::string_view key, std::string_view library = {});
    // The sound key + a random whole number from min to max, both included.
    static Ref<Sound> soundRandom(std::string_view key, int min, int max, std::string_view library = {});
    static Ref<Sound> music(std::string_view key, std::string_view library = {});
    // The song's instrumental and vocal tracks: "songs/<song path form>/Inst" and "/Voices".
    static Ref<Sound> inst(std::string_view song);
    static Ref<Sound> voices(std::string_view song);

    // Adds a key to dumpExclusions unless it is there already.
    static void excludeAsset(std::string_view key);
    // Drops the engine's cached graphics that these caches do not track, the
    // sounds not requested since the previous call (but for excluded ones)
    // and the song tracks of the asset cache; starts a new request record.
    static void clearStoredMemory();
    // Drops the tracked graphics not requested since clearStoredMemory
    // (but for excluded ones).
    static void clearUnusedMemory();

    // Restores every static of this class to its start value (tests).
    static void resetForTests();
};
