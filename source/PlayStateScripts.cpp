// The play state's script dispatch and debug lines.
#include <algorithm>

#include "DebugLuaText.h"
#include "PlayState.h"
#include "core/Trace.h"

namespace {

bool listed(const ScriptHostList& hosts, const Ref<TambleLua>& host) {
    return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

void removeFirst(ScriptHostList& hosts, const Ref<TambleLua>& host) {
    auto it = std::find(hosts.begin(), hosts.end(), host);
    if (it != hosts.end()) hosts.erase(it);
}

}  // namespace

Value PlayState::callOnLuas(const std::string& event, const std::vector<Value>& args) {
    const Value continueValue(TambleLua::Function_Continue);
    // No host would do anything but carry on (and none waits to close).
    const LuaEventIds::Id id = LuaEventIds::find(event);
    if (closeLuas.empty() &&
        std::none_of(luaArray.begin(), luaArray.end(), [id](const auto& host) { return host && host->mayAnswer(id); }))
        return continueValue;
    Value result = continueValue;
    // The hosts listed when the pass starts, each called once while it is
    // still listed; hosts added meanwhile wait for the next event.
    ScriptHostList hosts = takeHostWalk();
    for (const auto& host : hosts) {
        if (!listed(luaArray, host)) continue;
        Value answer = host->call(event, args);
        if (!(answer == continueValue)) result = answer;
    }
    giveBackHostWalk(std::move(hosts));
    // Hosts that asked to close leave now; the handles above keep them
    // alive until the pass is over.
    const ScriptHostList closing = std::move(closeLuas);
    closeLuas.clear();
    for (const auto& host : closing) {
        removeFirst(luaArray, host);
        host->stop();
    }
    return result;
}

Value PlayState::callNoteEvent(const std::string& event, int index, const Value& lane, const std::string& noteType,
                               bool isSustainNote) {
    std::vector<Value> args = std::move(noteEventArgs_);
    args.resize(4);
    args[0] = index;
    args[1] = lane;
    // The type's text is kept from the last event while it is the same.
    if (!args[2].isString() || args[2].asString() != noteType) args[2] = noteType;
    args[3] = isSustainNote;
    Value result = callOnLuas(event, args);
    noteEventArgs_ = std::move(args);
    return result;
}

void PlayState::setOnLuas(const std::string& variable, const Value& arg) {
    ScriptHostList hosts = takeHostWalk();
    for (const auto& host : hosts)
        if (listed(luaArray, host)) host->set(variable, arg);
    giveBackHostWalk(std::move(hosts));
}

ScriptHostList PlayState::takeHostWalk() {
    // A pass started within a pass finds the kept vector gone and makes its own.
    ScriptHostList hosts = std::move(hostWalk_);
    hosts.assign(luaArray.begin(), luaArray.end());
    return hosts;
}

void PlayState::giveBackHostWalk(ScriptHostList hosts) {
    hosts.clear();
    hostWalk_ = std::move(hosts);
}

void PlayState::removeLua(const Ref<TambleLua>& lua) {
    if (!preventLuaRemove) removeFirst(luaArray, lua);
}

void PlayState::addTextToDebug(const std::string& text) {
    if (!luaDebugGroup) {
        Log::trace(text);
        return;
    }
    luaDebugGroup->forEachAlive([](const Ref<DebugLuaText>& line) { line->y += 20; });
    // Lines that expired left holes: close them, then keep at most 35 lines.
    auto& members = luaDebugGroup->members;
    for (std::size_t i = members.size(); i-- > 0;)
        if (!members[i]) members.erase(i);
    if (members.size() > 34) {
        Ref<DebugLuaText> oldest = members[34];
        luaDebugGroup->remove(oldest, true);
        oldest->destroy();
    }
    luaDebugGroup->insert(0, makeRef<DebugLuaText>(text, luaDebugGroup));
}
