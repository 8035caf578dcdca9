#pragma once
// The library set of every script state.
//
// Opened: base (with coroutine), string, table, math and bit as they are,
// except that dofile and loadfile take a checked path (LuaFiles) and load
// text only, load and loadstring load text only whatever mode a script asks
// for, and print writes to the trace log. Then tables of the host's own:
//   os      time, clock, difftime, getenv; date with the C89 conversions only;
//           remove and rename inside "mods/"
//   io      open and lines (reads within "assets/" and "mods/", any write,
//           append or update mode within "mods/"), type, write (standard output)
//   package loaded (the tables above, "table.new", "table.clear" and the
//           modules require has loaded)
//   debug   traceback
//   jit     version, version_num, os, arch (plain values)
//   require text modules found through the path check, below the working
//           folder ("a.b" is "a/b.lua", then "a/b/init.lua")
// Nothing that runs a command, ends or forks the process, loads native code
// or bytecode, or reaches the registry is left anywhere a script can see.
// The jit library is opened and removed again (LuaLimits switches the
// compiler off afterwards); ffi is never opened, and require refuses "ffi",
// "jit" and "jit.*".
//
// Finalizers a script sets (on proxies and files) never run inside the
// collector: collected objects are queued, and the host runs the queue.
struct lua_State;

class LuaSandbox {
public:
    // From now on require raises an error, also through a copy a script
    // kept (modules load while the main chunk runs, not in later events).
    static void closeRequire(lua_State* L);

    // Opens the set in a fresh state; false when it ran out of memory.
    static bool open(lua_State* L);

    // Whether collected objects wait for their script finalizers.
    static bool finalizersDue(lua_State* L);
    // Pushes the queue of collected objects (a table: waiting finalizers
    // while its length is above 0), or nil before open. Allocates nothing.
    static void pushFinalizerQueue(lua_State* L);
    // Runs the waiting finalizers (each protected; the queue may grow while
    // they run, and what the call bounds stop stays for the next run).
    static void runDueFinalizers(lua_State* L);
    // At stop: the waiting finalizers, then those of the proxies still alive.
    static void settleFinalizers(lua_State* L);
};
