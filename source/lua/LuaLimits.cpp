#include "lua/LuaLimits.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include <lua.hpp>

#include "core/Trace.h"

namespace {

// The registry key of the limits of a state that uses the library's
// allocator (with its own allocator the allocator's data is the limits).
char limitsKey;

// Where the outermost call into any script entered the native stack, and how
// far below it scripts may go; null outside script calls. Per thread, as the
// stack is.
thread_local const char* entryFrame = nullptr;
thread_local std::size_t allowance = 0;

const char* currentFrame() { return static_cast<const char*>(__builtin_frame_address(0)); }

// The lowest address of this thread's stack, or null when unknown.
const char* stackLimit() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return nullptr;
    void* low = nullptr;
    std::size_t size = 0;
    int status = pthread_attr_getstack(&attributes, &low, &size);
    pthread_attr_destroy(&attributes);
    return status == 0 ? static_cast<const char*>(low) : nullptr;
}

// How much stack a script may use below frame: NATIVE_STACK, less on a
// thread whose stack ends sooner.
std::size_t allowanceBelow(const char* frame) {
    thread_local const char* low = stackLimit();
    std::size_t bound = LuaLimits::NATIVE_STACK;
    if (!low || frame <= low) return bound;
    auto room = static_cast<std::size_t>(frame - low);
    // A short stack cannot keep the whole reserve: keep half of it free.
    if (room <= 2 * LuaLimits::NATIVE_RESERVE) return std::min(bound, room / 2);
    return std::min(bound, room - LuaLimits::NATIVE_RESERVE);
}

// When a call starts, for its deadline: the monotonic clock as of its last
// tick, read without asking the clock's hardware (a call into a script costs
// a few times that read). It is never ahead of the precise time the hook
// compares with, so the deadline never comes later than the call's budget.
std::chrono::steady_clock::time_point startOfCall() {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) return std::chrono::steady_clock::now();
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(now.tv_sec) +
                                                                        std::chrono::nanoseconds(now.tv_nsec)));
}

void traceLine(const std::string& line) {
    try {
        Log::trace(line);
    } catch (const std::exception&) {
    }
}

// A state that meets an error outside every protected call has nowhere to
// go: say so before the library ends the process.
int panic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    traceLine(std::string("Unprotected error in a script: ") + (message ? message : "(no message)"));
    return 0;
}

}  // namespace

LuaLimits::Bounds& LuaLimits::standard() {
    static Bounds bounds;
    return bounds;
}

LuaLimits::LuaLimits(std::string scriptName, const Bounds& bounds)
    : name_(std::move(scriptName)),
      bounds_(bounds),
      budget_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(std::clamp(bounds.callSeconds, 0.0, 1e6)))) {}

LuaLimits::~LuaLimits() { close(); }

lua_State* LuaLimits::newState() {
    if (bounds_.ownAllocator) {
        state_ = lua_newstate(&LuaLimits::allocate, this);
        ownAllocator_ = state_ != nullptr;
    }
    if (!state_) state_ = luaL_newstate();
    if (!state_) return nullptr;
    lua_atpanic(state_, panic);
    if (!ownAllocator_) {
        lua_pushlightuserdata(state_, &limitsKey);
        lua_pushlightuserdata(state_, this);
        lua_rawset(state_, LUA_REGISTRYINDEX);
    }
    return state_;
}

void LuaLimits::close() {
    if (!state_) return;
    lua_State* state = state_;
    state_ = nullptr;
    lua_close(state);
}

void LuaLimits::seal(lua_State* L) {
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    lua_sethook(L, &LuaLimits::hook, LUA_MASKCOUNT, HOOK_PERIOD);
}

void* LuaLimits::allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& limits = *static_cast<LuaLimits*>(self);
    if (!block) oldSize = 0;
    if (newSize == 0) {
        std::free(block);
        limits.used_ -= std::min(oldSize, limits.used_);
        return nullptr;
    }
    std::size_t others = limits.used_ - std::min(oldSize, limits.used_);
    if (newSize > oldSize && newSize > limits.bounds_.memoryBytes - std::min(others, limits.bounds_.memoryBytes)) {
        limits.memoryRefused_ = true;
        return nullptr;
    }
    void* moved = std::realloc(block, newSize);
    if (!moved) {
        limits.memoryRefused_ = true;
        return nullptr;
    }
    limits.used_ = others + newSize;
    return moved;
}

LuaLimits* LuaLimits::of(lua_State* L) {
    void* data = nullptr;
    if (lua_getallocf(L, &data) == &LuaLimits::allocate) return static_cast<LuaLimits*>(data);
    lua_pushlightuserdata(L, &limitsKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* limits = static_cast<LuaLimits*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return limits;
}

// Holds nothing with a destructor: the errors it raises leave at once.
void LuaLimits::hook(lua_State* L, lua_Debug*) {
    LuaLimits* limits = of(L);
    if (!limits) return;
    switch (limits->check(L)) {
        case Verdict::Fine: return;
        case Verdict::StackOverflow: luaL_error(L, "stack overflow"); return;
        case Verdict::TooLong: luaL_error(L, "script ran too long"); return;
        case Verdict::OutOfMemory: luaL_error(L, "not enough memory"); return;
    }
}

LuaLimits::Verdict LuaLimits::check(lua_State* L) {
    if (stackExhausted()) return Verdict::StackOverflow;
    if (calls_ > 0 && (expired_ || Clock::now() > deadline_)) {
        if (!expired_) expire(L);
        return Verdict::TooLong;
    }
    if (!ownAllocator_ && static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)) > bounds_.memoryBytes / 1024) {
        memoryRefused_ = true;
        return Verdict::OutOfMemory;
    }
    return Verdict::Fine;
}

// From now until the call returns, every instruction raises the error.
void LuaLimits::expire(lua_State* L) {
    expired_ = true;
    lua_sethook(L, &LuaLimits::hook, LUA_MASKCOUNT, 1);
    traceLine("Script ran too long: " + name_ + " (" + std::string(what_) + ")");
}

void LuaLimits::endOutermostCall() {
    if (expired_) {
        expired_ = false;
        if (state_) lua_sethook(state_, &LuaLimits::hook, LUA_MASKCOUNT, HOOK_PERIOD);
    }
    if (memoryRefused_ && !memoryTraced_) {
        memoryTraced_ = true;
        traceLine("Script ran out of memory: " + name_ + " (" + std::to_string(bounds_.memoryBytes >> 20) +
                  " MB per script)");
    }
}

bool LuaLimits::stackExhausted() {
    if (!entryFrame) return false;
    const char* here = currentFrame();
    return here < entryFrame && static_cast<std::size_t>(entryFrame - here) > allowance;
}

LuaLimits::Call::Call(LuaLimits& limits, std::string_view what) : limits_(limits) {
    if (!entryFrame) {
        entryFrame = currentFrame();
        allowance = allowanceBelow(entryFrame);
        marksEntry_ = true;
    }
    if (limits_.calls_++ == 0) {
        limits_.what_ = what;
        limits_.deadline_ = startOfCall() + limits_.budget_;
    }
}

LuaLimits::Call::~Call() {
    if (--limits_.calls_ == 0) limits_.endOutermostCall();
    if (marksEntry_) entryFrame = nullptr;
}
