#include "editors/EditorPlayState.h"

#include <algorithm>

#include "Paths.h"
#include "core/ClassBuilder.h"
#include "editors/EditorLua.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxTimer.h"

WeakRef<EditorPlayState> EditorPlayState::instance;

REFLECT_CLASS(EditorPlayState, "editors.EditorPlayState", MusicBeatState) {
    c.staticField("instance", &EditorPlayState::instance);
    c.field("strumLine", &EditorPlayState::strumLine);
    c.field("comboGroup", &EditorPlayState::comboGroup);
    c.field("strumLineNotes", &EditorPlayState::strumLineNotes);
    c.field("opponentStrums", &EditorPlayState::opponentStrums);
    c.field("playerStrums", &EditorPlayState::playerStrums);
    c.field("grpNoteSplashes", &EditorPlayState::grpNoteSplashes);
    c.field("notes", &EditorPlayState::notes);
    c.field("unspawnNotes", &EditorPlayState::unspawnNotes);
    c.field("generatedMusic", &EditorPlayState::generatedMusic);
    c.field("vocals", &EditorPlayState::vocals);
    c.field("startOffset", &EditorPlayState::startOffset);
    c.field("startPos", &EditorPlayState::startPos);
    c.field("scoreTxt", &EditorPlayState::scoreTxt);
    c.field("stepTxt", &EditorPlayState::stepTxt);
    c.field("beatTxt", &EditorPlayState::beatTxt);
    c.field("timerToStart", &EditorPlayState::timerToStart);
    c.field("noteTypeMap", &EditorPlayState::noteTypeMap);
    c.field("keysArray", &EditorPlayState::keysArray);
    c.field("songHits", &EditorPlayState::songHits);
    c.field("songMisses", &EditorPlayState::songMisses);
    c.field("startingSong", &EditorPlayState::startingSong);
    c.field("combo", &EditorPlayState::combo);
    c.field("COMBO_X", &EditorPlayState::COMBO_X);
    c.field("COMBO_Y", &EditorPlayState::COMBO_Y);
}

EditorPlayState::EditorPlayState() = default;
EditorPlayState::~EditorPlayState() = default;

void EditorPlayState::create() {
    instance = self<EditorPlayState>();
    MusicBeatState::create();
    startNoteTypeScripts();
}

void EditorPlayState::destroy() {
    if (destroyed()) return;
    // The screen switch clears the timers without their callbacks.
    for (const auto& host : luaHosts_) host->stop();
    luaHosts_.clear();
    MusicBeatState::destroy();
}

void EditorPlayState::startNoteTypeScripts() {
    if (!noteTypeMap) return;
    // A copy: a script may change the map while it is being walked.
    const auto types = noteTypeMap->entries();
    for (const auto& [type, used] : types) {
        std::string path = Paths::modFolders("custom_notetypes/" + type.toString() + ".lua");
        if (!Paths::existsOnDisk(path)) continue;
        auto host = std::make_shared<EditorLua>(path);
        luaHosts_.push_back(host);
        WeakRef<EditorPlayState> owner = self<EditorPlayState>();
        makeRef<FlxTimer>()->start(0.1, [owner, host](const Ref<FlxTimer>&) {
            host->stop();
            if (auto state = owner.lock()) {
                auto& hosts = state->luaHosts_;
                hosts.erase(std::remove(hosts.begin(), hosts.end(), host), hosts.end());
            }
        });
    }
    noteTypeMap->clear();
    noteTypeMap = nullptr;
}
