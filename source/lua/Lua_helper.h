#pragma once
// The callback dispatcher: every callback global of a script state is a
// native closure of one entry function whose upvalues are the callback's
// name, the table of the host that owns the state and the name's slot in it;
// the entry runs the function stored in that slot for the calling thread.
//
// Script errors raised by a callback (a ScriptError, any other exception,
// "> 5 arguments is not supported") reach the script as Lua errors, raised
// only after every C++ object of the callback is gone.
#include <string>
#include <string_view>

struct lua_State;
class LuaCallbackTable;

class Lua_helper {
public:
    static constexpr int MAX_ARGUMENTS = 5;

    // Ties the state (every thread of it) to its host's callback table. The
    // table must outlive the state.
    static bool install(lua_State* L, LuaCallbackTable* table);
    // The table of the host that owns L, or null.
    static LuaCallbackTable* tableOf(lua_State* L);

    // Assigns the dispatching closure for name to the global of that name,
    // replacing whatever it held. False (nothing assigned) when the state's
    // table holds no callback of that name, or the assignment raised an
    // error, for instance in a metamethod of the script's globals.
    static bool defineGlobal(lua_State* L, const std::string& name);

    // Runs the callback name for a script's call on thread L, with the
    // script's arguments on L's stack. Returns the number of results left
    // for the script (0 or 1), or -1 when it left an error value that the
    // caller must raise.
    static int callback_handler(lua_State* L, std::string_view name);
};
