// A script about itself on a running song: "close" queues its host once
// (with the message only when asked, and only in debug mode), the host
// hears the rest of the current event and nothing after it, also when it
// closed while loading; "changePresence" reaches the presence service with
// the script's texts, nil ones as the defaults.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "DiscordClient.h"
#include "FakePresenceService.h"
#include "PresenceFolder.h"
#include "ScriptedSongFixture.h"

namespace {

const char* const kCloser = R"(
updates = 0
function onCreate() luaDebugMode = true end
function onUpdate()
  updates = updates + 1
  if closeOn == updates then close(withMessage) close(true) afterClose = true end
end
)";

class LuaHostCallbacksTest : public ScriptedSongFixture {
protected:
    int updatesOf(const Ref<TambleLua>& lua) const { return global(lua, "updates").toInt(); }
    bool listed(const Ref<TambleLua>& lua) const {
        for (const auto& entry : state->luaArray)
            if (entry == lua) return true;
        return false;
    }
};

TEST_F(LuaHostCallbacksTest, CloseQueuesTheHostOnceAndItLeavesAfterTheCurrentEvent) {
    struct Case {
        bool withMessage;
        bool debugMode;
        int messages;  // "Stopping lua script: " lines
    };
    const Case cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    for (std::size_t i = 0; i < std::size(cases); ++i) script("closer" + std::to_string(i), kCloser);
    playWithProbe();
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "closer" + std::to_string(n++);
        SCOPED_TRACE(name);
        Ref<TambleLua> closer = host(name);
        ASSERT_TRUE(closer && closer->lua);
        closer->set("luaDebugMode", Value(c.debugMode));
        closer->set("withMessage", Value(c.withMessage));
        closer->set("closeOn", Value(updatesOf(closer) + 2));
        frames(1);
        EXPECT_FALSE(closer->gonnaClose);
        frames(1);  // closes in this frame's "onUpdate", runs to its end
        EXPECT_TRUE(closer->gonnaClose);
        EXPECT_FALSE(listed(closer));
        EXPECT_EQ(closer->lua, nullptr);
        EXPECT_TRUE(state->closeLuas.empty());
        EXPECT_EQ(traced("Stopping lua script: mods/scripts/" + name + ".lua"), c.messages);
        // The other scripts stay.
        frames(1);
        EXPECT_TRUE(listed(probe) && probe->lua);
    }
}

TEST_F(LuaHostCallbacksTest, AScriptClosingWhileItLoadsIsQueuedAndLeavesAfterTheNextEvent) {
    script("early", "function onCreate() luaDebugMode = true close(true) close(true) end\n"
                    "heard = {}\n"
                    "function onCreatePost() heard[#heard + 1] = 'post' end\n"
                    "function onUpdate() heard[#heard + 1] = 'update' end\n");
    playWithProbe();
    EXPECT_EQ(host("early"), nullptr);  // gone from the list
    EXPECT_EQ(traced("Stopping lua script: mods/scripts/early.lua"), 1);
    EXPECT_TRUE(state->closeLuas.empty());
    frames(2);
    EXPECT_TRUE(probe->lua);
}

TEST_F(LuaHostCallbacksTest, PresenceGetsTheScriptsTextsWithNilAsTheDefaults) {
    PresenceFolder folder;
    FakePresenceService service(folder.path());
    service.start();
    DiscordClient::initialize();
    ASSERT_TRUE(service.waitForFrames(1, 1, std::chrono::milliseconds(5000)));  // the first presence
    playWithProbe();
    auto activities = [&] {
        std::vector<std::string> out;
        for (const auto& f : service.frames())
            if (f.opcode == 1) out.push_back(f.payload);
        return out;
    };
    auto has = [](const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; };
    // The first activity sent after `from` that matches (the play state sends its own as well).
    auto sentAfter = [&](std::size_t from, const std::function<bool(const std::string&)>& matches) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            std::vector<std::string> all = activities();
            for (std::size_t i = from; i < all.size(); ++i)
                if (matches(all[i])) return all[i];
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::string();
    };

    std::size_t from = activities().size();
    call("changePresence", {Value("Modded song"), Value("Hard"), Value("gf"), Value(true), Value(60000)});
    std::string full = sentAfter(from, [&](const std::string& a) { return has(a, R"("details":"Modded song")"); });
    EXPECT_TRUE(has(full, R"("details":"Modded song","state":"Hard")")) << full;
    EXPECT_TRUE(has(full, R"("small_image":"gf")")) << full;
    EXPECT_TRUE(has(full, "\"start\":")) << full;
    EXPECT_TRUE(has(full, "\"end\":")) << full;

    from = activities().size();
    call("changePresence", {Value("Only details"), Value("and state")});
    std::string two = sentAfter(from, [&](const std::string& a) { return has(a, R"("details":"Only details")"); });
    EXPECT_TRUE(has(two, R"("details":"Only details","state":"and state")")) << two;
    EXPECT_FALSE(has(two, "small_image")) << two;
    EXPECT_FALSE(has(two, "timestamps")) << two;

    // No texts at all: empty details and nothing else.
    from = activities().size();
    call("changePresence");
    std::string none = sentAfter(from, [&](const std::string& a) { return !has(a, "\"details\":\"") || has(a, R"("details":"")"); });
    EXPECT_FALSE(none.empty());
    EXPECT_FALSE(has(none, "\"state\"")) << none;
    EXPECT_FALSE(has(none, "small_image")) << none;
    EXPECT_FALSE(has(none, "timestamps")) << none;
    DiscordClient::shutdown();
}

}  // namespace
