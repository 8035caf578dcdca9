// Where the play state's creation loads its scripts: the global ones and the
// stage's after the scenery, one per character (PlayStateCharacters.cpp),
// the note types' and events' after the notes, the song folder's last. Every
// host goes to the end of luaArray, so later events reach the scripts in the
// order they loaded.
#include <algorithm>

#include "Paths.h"
#include "PlayState.h"
#include "core/StringTools.h"
#include "sys/FileSystem.h"

std::optional<std::string> PlayState::findNamedScript(const std::string& key) {
    // The current mod folder (or "mods/" itself) first, then the assets.
    std::string path = Paths::modFolders(key);
    if (Paths::existsOnDisk(path)) return path;
    path = "assets/" + key;
    if (Paths::existsOnDisk(path)) return path;
    return std::nullopt;
}

void PlayState::loadNamedScript(const std::string& key) {
    if (auto path = findNamedScript(key)) makeLuaHost(*path);
}

void PlayState::loadScriptFolders(const std::vector<std::string>& folders) {
    // A file name loads once: an earlier folder's copy hides later ones.
    std::vector<std::string> pushed;
    for (const std::string& folder : folders) {
        if (!Paths::isFolderOnDisk(folder)) continue;
        const std::string confined = Paths::confine(folder).value_or("");
        for (const std::string& name : FileSystem::readDirectory(confined)) {
            if (!StringTools::endsWith(name, ".lua")) continue;
            if (std::find(pushed.begin(), pushed.end(), name) != pushed.end()) continue;
            makeLuaHost(folder + name);
            pushed.push_back(name);
        }
    }
}

void PlayState::loadGlobalScripts() {
    std::vector<std::string> folders;
    if (!Paths::currentModDirectory.empty()) folders.push_back("mods/" + Paths::currentModDirectory + "/scripts/");
    folders.push_back("mods/scripts/");
    folders.push_back("assets/scripts/");
    loadScriptFolders(folders);
}

void PlayState::loadStageScript() { loadNamedScript("stages/" + curStage + ".lua"); }

void PlayState::loadNoteTypeAndEventScripts() {
    if (noteTypeMap)
        for (const Value& type : noteTypeMap->keys()) loadNamedScript("custom_notetypes/" + type.toString() + ".lua");
    if (eventPushedMap)
        for (const Value& event : eventPushedMap->keys()) loadNamedScript("custom_events/" + event.toString() + ".lua");
    // Only the chart's generation needs them.
    if (noteTypeMap) noteTypeMap->clear();
    if (eventPushedMap) eventPushedMap->clear();
    noteTypeMap = nullptr;
    eventPushedMap = nullptr;
}

void PlayState::loadSongFolderScripts() {
    const std::string song = Paths::formatToSongPath(SONG.getString("song"));
    std::vector<std::string> folders;
    if (!Paths::currentModDirectory.empty())
        folders.push_back("mods/" + Paths::currentModDirectory + "/data/" + song + "/");
    folders.push_back("mods/data/" + song + "/");
    folders.push_back("assets/data/" + song + "/");
    loadScriptFolders(folders);
}
