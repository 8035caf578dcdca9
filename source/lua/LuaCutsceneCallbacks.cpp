#include "lua/LuaCutsceneCallbacks.h"

#include <string>

#include "DialogueBoxVexel.h"
#include "Paths.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "lua/LuaArgs.h"

namespace {

// data/<song in path form>/<file>.json: the mod folders' copy, else the
// file behind the asset id.
std::string dialoguePath(const std::string& file) {
    const std::string key =
        "data/" + Paths::formatToSongPath(PlayState::SONG.getString("song")) + "/" + file + ".json";
    std::string path = Paths::modFolders(key);
    if (!Paths::existsOnDisk(path)) path = Paths::idToFile(Paths::getPath(key, AssetType::TEXT));
    return path;
}

}  // namespace

Value LuaCutsceneCallbacks::startDialogue(TambleLua& host, const LuaArgs& args) {
    auto state = PlayState::instance.lock();
    if (!state) return Value();
    const std::string path = dialoguePath(args.text(0, "null"));
    host.luaTrace("Trying to load dialogue: " + path);
    // An unreadable file counts as a missing one.
    Value dialogue = Paths::existsOnDisk(path) ? DialogueBoxVexel::parseDialogue(path) : Value();
    if (dialogue.isNull()) {
        host.luaTrace("Dialogue file not found");
        if (state->endingSong)
            state->endSong();
        else
            state->startCountdown();
        return Value();
    }
    if (dialogue.get("dialogue").size() == 0) {
        host.luaTrace("Your dialogue file is badly formatted!");
        return Value();
    }
    state->startDialogue(dialogue, args.text(1));
    host.luaTrace("Successfully loaded dialogue");
    return Value();
}

// The clip of that name in the mod folders, else in the assets; a name the
// path check refuses is found nowhere.
Value LuaCutsceneCallbacks::startVideo(TambleLua& host, const LuaArgs& args) {
    auto state = PlayState::instance.lock();
    if (!state) return Value();
    const std::string name = args.text(0, "null");
    const std::string path = Paths::video(name);
    if (path.empty() || !Paths::existsOnDisk(path)) {
        host.luaTrace("Video file not found: " + name);
        return Value();
    }
    state->startVideo(name);
    return Value();
}
