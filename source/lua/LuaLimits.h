#pragma once
// The bounds one script state runs under, so that no mod script can hang the
// game, overflow its native stack or take the machine's memory.
//
// - Time: one call from the game into the script (the main chunk, an event,
//   the finalizers run after a call or at stop) runs at most `callSeconds` of
//   wall time. Past it the script gets the Lua error "script ran too long"
//   (one trace line with the script's name), and every instruction it runs
//   raises the error again until the call returns, so no pcall of its own
//   keeps it going.
// - Native stack: below the outermost entry from the game into any script,
//   scripts and the host's callbacks use at most NATIVE_STACK bytes (less on
//   a thread whose stack is short); deeper, they get "stack overflow".
// - Memory: the state allocates through its own allocator, which refuses
//   anything past `memoryBytes`; the script gets Lua's "not enough memory"
//   (one trace line per state). Where the Lua library refuses a custom
//   allocator (64-bit builds without the 64-bit collector), the count hook
//   compares the collector's count with the bound instead.
//
// A count hook checks time and stack every HOOK_PERIOD instructions, so the
// compiler is off in script states: compiled code never runs the hook.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

struct lua_State;
struct lua_Debug;

class LuaLimits {
public:
    struct Bounds {
        double callSeconds = 5.0;
        std::size_t memoryBytes = std::size_t(256) << 20;
        // False makes the state use the library's allocator (the fallback
        // for builds that refuse a custom one).
        bool ownAllocator = true;
    };
    // The bounds new script hosts take; tests lower them.
    static Bounds& standard();

    // Instructions between two checks. Small enough that the deepest native
    // recursion a script reaches between two checks (a string.gsub whose
    // replacement calls string.gsub: about 9 KB in a handful of
    // instructions) stays well inside NATIVE_RESERVE.
    static constexpr int HOOK_PERIOD = 1000;
    // A hundred nested calls between the game and its scripts (the most
    // LuaCallDepth lets through) take about 400 KB in an instrumented build.
    static constexpr std::size_t NATIVE_STACK = std::size_t(1) << 20;
    // Kept free below the bound: what runs between two checks.
    static constexpr std::size_t NATIVE_RESERVE = std::size_t(2) << 20;

    LuaLimits(std::string scriptName, const Bounds& bounds);
    ~LuaLimits();
    LuaLimits(const LuaLimits&) = delete;
    LuaLimits& operator=(const LuaLimits&) = delete;

    // A new state under these bounds, compiler off and hook set once the
    // libraries are open (see seal); null when out of memory. The state must
    // be closed (close) before this object goes.
    lua_State* newState();
    // Closes the state; nothing when it is closed already.
    void close();
    // Switches the compiler off and sets the hook. Call after opening the
    // libraries (opening the jit library switches the compiler on).
    void seal(lua_State* L);

    // One call from the game into the state. The outermost call on a state
    // starts its time budget; the outermost call into any script marks where
    // the native stack bound is measured from.
    class Call {
    public:
        // what names the call in the trace line (it must outlive the call).
        Call(LuaLimits& limits, std::string_view what);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        LuaLimits& limits_;
        bool marksEntry_ = false;
    };

    // True when the native stack below the outermost entry is used up; the
    // host's own callbacks refuse to run then.
    static bool stackExhausted();

    // Bytes the state holds now (own allocator only).
    std::size_t bytesInUse() const { return used_; }

private:
    enum class Verdict { Fine, StackOverflow, TooLong, OutOfMemory };
    using Clock = std::chrono::steady_clock;

    static void* allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);
    static void hook(lua_State* L, lua_Debug* ar);
    static LuaLimits* of(lua_State* L);
    Verdict check(lua_State* L);
    void expire(lua_State* L);
    void endOutermostCall();

    std::string name_;
    Bounds bounds_;
    lua_State* state_ = nullptr;
    bool ownAllocator_ = false;
    std::size_t used_ = 0;
    bool memoryRefused_ = false;
    bool memoryTraced_ = false;
    int calls_ = 0;
    std::string_view what_;
    // callSeconds as a clock duration.
    Clock::duration budget_{};
    Clock::time_point deadline_{};
    bool expired_ = false;
};
