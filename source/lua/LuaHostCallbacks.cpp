#include "lua/LuaHostCallbacks.h"

#include <array>

#include "DiscordClient.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "lua/LuaArgs.h"

// Queued once: the play state stops the host when it has sent the current
// event to every script. A host still being made is not in the play state's
// list yet; its flag alone queues it once it is added.
Value LuaHostCallbacks::close(TambleLua& host, const LuaArgs& args) {
    if (host.gonnaClose) return Value();
    if (args.flag(0)) host.luaTrace("Stopping lua script: " + host.scriptName);
    host.gonnaClose = true;
    if (auto state = PlayState::instance.lock())
        for (const Ref<TambleLua>& listed : state->luaArray)
            if (listed.get() == &host) {
                state->closeLuas.push_back(listed);
                break;
            }
    return Value();
}

Value LuaHostCallbacks::changePresence(TambleLua&, const LuaArgs& args) {
    std::array<Value, 5> values;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = args.value(i);
    DiscordClient::changePresenceFromScript(values);
    return Value();
}
