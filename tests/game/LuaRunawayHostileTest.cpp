// Scripts that would overflow the native stack, hang the game or take all
// of its memory: each is stopped with a script error and a trace line, and
// the host goes on answering, in the gameplay host and in the editor's.
#include <functional>

#include "LuaHostFixture.h"
#include "editors/EditorLua.h"
#include "lua/LuaLimits.h"

namespace {

// Lowers the bounds of the hosts made while it lives.
class TightLimits {
public:
    // Runaway loops are cut off after callSeconds; the cases that end on
    // their own (the stack and memory bounds) get a long time, so that a
    // loaded machine running the sanitized build does not stop them first.
    explicit TightLimits(double callSeconds = 1.0) : saved_(LuaLimits::standard()) {
        LuaLimits::standard().callSeconds = callSeconds;
        LuaLimits::standard().memoryBytes = std::size_t(32) << 20;
    }
    ~TightLimits() { LuaLimits::standard() = saved_; }
    TightLimits(const TightLimits&) = delete;
    TightLimits& operator=(const TightLimits&) = delete;

private:
    LuaLimits::Bounds saved_;
};

constexpr const char* kRunaway = "mods/scripts/hostile/runaway.lua";

struct Case {
    const char* event;
    // Whether the case is stopped by the time bound (the others end on the
    // stack or memory bound or by themselves).
    bool timed;
    // What the event's result holds; "" when the whole call is stopped (the
    // host answers Function_Continue).
    const char* result;
    // A trace line the case leaves ("" for none).
    const char* trace;
};

const Case kCases[] = {
    {"coroutineChain", false, "stack overflow", ""},
    {"wrapChain", false, "stack overflow", ""},
    {"callbackChain", false, "stack overflow", ""},
    {"gsubChain", false, "stack overflow", ""},
    {"eventChain", false, "finished", ""},
    {"tostringChain", true, "", "Script ran too long: mods/scripts/hostile/runaway.lua (tostringChain)"},
    {"loopForever", true, "", "Script ran too long: mods/scripts/hostile/runaway.lua (loopForever)"},
    {"loopInsidePcall", true, "", "Script ran too long: mods/scripts/hostile/runaway.lua (loopInsidePcall)"},
    {"loopInFinalizer", true, "queued", "Script ran too long: mods/scripts/hostile/runaway.lua (finalizers)"},
    {"growTable", false, "not enough memory",
     "Script ran out of memory: mods/scripts/hostile/runaway.lua (32 MB per script)"},
    {"oneHugeString", false, "not enough memory", ""},
};

using Caller = std::function<Value(const std::string&)>;

// Runs the cases stopped by the time bound (timed) or the others.
void runCases(TraceCapture& trace, const Caller& call, bool timed) {
    for (const Case& c : kCases) {
        if (c.timed != timed) continue;
        SCOPED_TRACE(c.event);
        Value result = call(c.event);
        if (*c.result) {
            ASSERT_TRUE(result.isString()) << result.toString() << " " << (trace.lines().empty() ? "" : trace.lines().back());
            EXPECT_NE(result.asString().find(c.result), std::string::npos) << result.asString();
        } else {
            EXPECT_EQ(result, Value(TambleLua::Function_Continue));
        }
        if (*c.trace) EXPECT_TRUE(trace.contains(c.trace));
        EXPECT_EQ(call("alive"), Value("alive"));
    }
}

}  // namespace

TEST_F(LuaHostTest, RunawayScriptsAreStopped) {
    for (bool timed : {false, true}) {
        TightLimits limits(timed ? 1.0 : 120.0);
        auto host = load("hostile/runaway.lua");
        ASSERT_NE(host->lua, nullptr);
        runCases(trace, [&](const std::string& event) { return host->call(event, {}); }, timed);
    }
}

TEST_F(LuaHostTest, RunawayScriptsAreStoppedInTheEditorHost) {
    for (bool timed : {false, true}) {
        TightLimits limits(timed ? 1.0 : 120.0);
        EditorLua host(kRunaway);
        ASSERT_NE(host.lua, nullptr);
        host.addCallback("echo", [](std::span<const Value> a) { return a.empty() ? Value() : a[0]; });
        host.addCallback("dispatch", [&host](std::span<const Value> a) {
            host.call(a.empty() ? "" : Std::string(a[0]), {});
            return Value();
        });
        runCases(trace, [&](const std::string& event) { return host.call(event, {}); }, timed);
    }
}

// A main chunk that never ends fails to load like any failing script; a
// finalizer that never ends at stop is cut off and the state still closes.
TEST_F(LuaHostTest, EndlessMainChunkAndFinalizerAtStop) {
    TightLimits limits;
    std::size_t alertsBefore = alerts().size();
    auto endless = load("hostile/loopMain.lua");
    EXPECT_EQ(endless->lua, nullptr);
    EXPECT_EQ(alerts().size(), alertsBefore + 1);
    EXPECT_TRUE(trace.contains("Script ran too long: mods/scripts/hostile/loopMain.lua (main chunk)"));

    auto keeper = load("hostile/loopAtStop.lua");
    ASSERT_NE(keeper->lua, nullptr);
    EXPECT_EQ(keeper->call("alive", {}), Value("alive"));
    keeper->stop();
    EXPECT_EQ(keeper->lua, nullptr);
    EXPECT_TRUE(trace.contains("Script ran too long: mods/scripts/hostile/loopAtStop.lua (finalizers at stop)"));

    EditorLua editorKeeper("mods/scripts/hostile/loopAtStop.lua");
    ASSERT_NE(editorKeeper.lua, nullptr);
    editorKeeper.stop();
    EXPECT_EQ(editorKeeper.lua, nullptr);
}

// Where the library refuses an allocator of the host's, the count hook holds
// the state to the bound by the collector's count.
TEST_F(LuaHostTest, WithTheLibrarysAllocatorTheHookBoundsMemory) {
    TightLimits limits;
    LuaLimits::standard().ownAllocator = false;
    auto host = load("hostile/runaway.lua");
    ASSERT_NE(host->lua, nullptr);
    Value result = host->call("growTable", {});
    ASSERT_TRUE(result.isString());
    EXPECT_NE(result.asString().find("not enough memory"), std::string::npos) << result.asString();
    EXPECT_EQ(host->call("alive", {}), Value("alive"));
}
