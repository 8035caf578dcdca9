/*
 * Keeps named save slots for scripts and hands them the text of files. initSaveData puts a bound
 * slot into the play state's modchartSaves, and the flush, get and set callbacks find it there by
 * name through boundSlot, so a script has to initialise a name before it uses it. A slot that
 * cannot be found costs a debug line and a nil result, not a script error.
 */
#include "lua/LuaSaveCallbacks.h"

#include <optional>
#include <string>

#include "Paths.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/util/FlxSave.h"
#include "lua/LuaArgs.h"

namespace {

// All four slot callbacks take the name from here, so a call without one means the slot named
// "null" in each of them.
std::string saveName(const LuaArgs& args) { return args.text(0, "null"); }

// The slot bound under that name, else null after the debug line.
Ref<FlxSave> boundSlot(TambleLua& host, const std::string& name) {
    auto state = PlayState::instance.lock();
    Ref<FlxSave> slot;
    if (state && state->modchartSaves && state->modchartSaves->has(Value(name)))
        slot = state->modchartSaves->get(Value(name)).asObject<FlxSave>();
    // A slot without data counts as missing too, so callers can use slot->data after testing the
    // slot alone.
    if (!slot || !slot->data) {
        host.luaTrace("Save file not initialized: " + name);
        return nullptr;
    }
    return slot;
}

}  // namespace

Value LuaSaveCallbacks::initSaveData(TambleLua& host, const LuaArgs& args) {
    auto state = PlayState::instance.lock();
    if (!state || !state->modchartSaves) return Value();
    const std::string name = saveName(args);
    const std::string folder = args.text(1, DEFAULT_FOLDER);
    // The first binding of a name wins, even if the second call gives another folder.
    if (state->modchartSaves->has(Value(name))) {
        host.luaTrace("Save file already initialized: " + name);
        return Value();
    }
    std::optional<Paths::SaveSlotPath> path = Paths::confineSaveSlot(folder, name);
    if (!path) {
        host.luaTrace("Invalid save path: " + folder + "/" + name);
        return Value();
    }
    auto slot = makeRef<FlxSave>();
    // Only a slot that did bind enters the map, so a failed name can be initialised again. The key
    // is the name as the script wrote it, since boundSlot looks for that one and not for
    // path->name.
    if (slot->bind(path->name, path->folder)) state->modchartSaves->set(Value(name), Value(slot));
    return Value();
}

Value LuaSaveCallbacks::flushSaveData(TambleLua& host, const LuaArgs& args) {
    if (auto slot = boundSlot(host, saveName(args))) slot->flush();
    return Value();
}

Value LuaSaveCallbacks::getDataFromSave(TambleLua& host, const LuaArgs& args) {
    auto slot = boundSlot(host, saveName(args));
    return slot ? slot->data->get(args.text(1, "null")) : Value();
}

Value LuaSaveCallbacks::setDataFromSave(TambleLua& host, const LuaArgs& args) {
    if (auto slot = boundSlot(host, saveName(args))) slot->data->set(args.text(1, "null"), args.value(2));
    return Value();
}

// Every path tried is confined by Paths; a missing or refused file is nil.
Value LuaSaveCallbacks::getTextFromFile(TambleLua&, const LuaArgs& args) {
    std::optional<std::string> text = Paths::getTextFromFile(args.text(0, "null"), args.flag(1));
    return text ? Value(*text) : Value();
}
