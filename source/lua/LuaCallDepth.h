#pragma once
// Bounds how deeply script calls nest, counted across every script host: a
// callback may send an event to every script, whose callbacks may send
// another. Past LIMIT a call does not run (one trace line), so the native
// stack never overflows.
#include <string_view>

class LuaCallDepth {
public:
    static constexpr int LIMIT = 100;

    // Enters one level for the call named what.
    explicit LuaCallDepth(std::string_view what) : allowed_(depth_ < LIMIT) {
        if (allowed_) ++depth_;
        else refuse(what);
    }
    ~LuaCallDepth() {
        if (allowed_) --depth_;
    }
    LuaCallDepth(const LuaCallDepth&) = delete;
    LuaCallDepth& operator=(const LuaCallDepth&) = delete;

    // False when the call is one too deep and must not run.
    bool allowed() const { return allowed_; }
    // Calls running right now (for tests).
    static int current() { return depth_; }

private:
    // Writes the trace line of a refused call.
    static void refuse(std::string_view what);

    static int depth_;
    bool allowed_;
};
