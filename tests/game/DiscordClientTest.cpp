// The rich presence service: the record it builds, its trace lines, and the
// presence thread against a fake service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "DiscordClient.h"
#include "core/ClassInfo.h"
#include "FakePresenceService.h"
#include "StuckPresenceService.h"
#include "PresenceFolder.h"
#include "TraceCapture.h"

namespace {

// One row of the timestamp table: showStart and endTimestamp go into presenceFor, start and end
// are the whole seconds expected back. A zero stands for a time that is not set.
struct TimestampCase {
    std::string name;
    bool showStart;
    // In milliseconds. A positive value together with showStart counts from the start time; in the
    // other rows it is cut to seconds as it stands.
    double endTimestamp;
    std::int64_t start, end;
};

class DiscordClientTimestamps : public ::testing::TestWithParam<TimestampCase> {};

TEST_P(DiscordClientTimestamps, WholeSecondsFromMilliseconds) {
    const auto& c = GetParam();
    // The 999 milliseconds tell cutting from rounding: the start must be 1700000000, not
    // 1700000001, and with 90000 added the end is 1700000090.999, cut to 1700000090.
    const double now = 1700000000999.0;
    RichPresence p = DiscordClient::presenceFor("Details", "State", std::nullopt, c.showStart, c.endTimestamp, now);
    EXPECT_EQ(p.startTimestamp, c.start);
    EXPECT_EQ(p.endTimestamp, c.end);
}

// The edge rows: -999 cuts towards zero and gives 0, not -1; -5000 gives -5 even with a start
// shown, so a negative end is not added to the start; a NaN ends as 0 instead of reaching an
// integer conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscordClientTimestamps,
    ::testing::Values(TimestampCase{"StartWithDuration", true, 90000, 1700000000, 1700000090},
                      TimestampCase{"DurationWithoutStart", false, 5000, 0, 5},
                      TimestampCase{"StartOnly", true, 0, 1700000000, 0},
                      TimestampCase{"ZeroEnd", false, 0, 0, 0},
                      TimestampCase{"SmallNegativeEndCutsToZero", false, -999, 0, 0},
                      TimestampCase{"NegativeEndKept", true, -5000, 1700000000, -5},
                      TimestampCase{"NotANumber", false, std::nan(""), 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(DiscordClient, RecordTextsAndHandlerTraceLines) {
    // A state that is not given becomes an empty text in the record, not a missing one.
    RichPresence p = DiscordClient::presenceFor("Story Mode", std::nullopt, "small", false, 0, 0);
    EXPECT_EQ(p.details, "Story Mode");
    EXPECT_EQ(p.state, "");
    EXPECT_EQ(p.largeImageKey, "icon");
    EXPECT_EQ(p.largeImageText, "Engine Version: 0.5.2h");
    EXPECT_EQ(p.smallImageKey, "small");

    // Capturing begins after the record was built, so the exact comparison below covers the two
    // handlers' lines and their order.
    TraceCapture trace;
    DiscordClient::onError(4000, "Invalid Client ID");
    DiscordClient::onDisconnected(1, "Pipe closed");
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"Error! 4000 : Invalid Client ID", "Disconnected! 1 : Pipe closed"}));
}

// Takes the place of a script: it keeps the registered functions by name, so that a test can call
// them as a script would.
class RecordingHost : public ScriptCallbackHost {
public:
    void addCallback(const std::string& name, NativeFunction callback) override {
        callbacks[name] = std::move(callback);
    }
    std::map<std::string, NativeFunction> callbacks;
};

// Keeps the activity frames (opcode 1) in arrival order. The handshake has opcode 0 and is left
// out, so index 0 here is the first presence although it is a later frame of the service.
std::vector<std::string> activities(const FakePresenceService& service) {
    std::vector<std::string> out;
    for (auto& f : service.frames())
        if (f.opcode == 1) out.push_back(f.payload);
    return out;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DiscordClient, ThreadShakesHandsSendsPresencesAndJoinsOnShutdown) {
    PresenceFolder folder;
    // The service listens before initialize() is called, so the thread's first try to connect can
    // succeed. Declared after the folder, it is also destroyed before it.
    FakePresenceService service(folder.path());
    service.start();
    TraceCapture trace;

    DiscordClient::initialize();
    EXPECT_TRUE(DiscordClient::isInitialized);
    EXPECT_TRUE(trace.contains("Discord Client initialized"));
    // The same flag must be reachable by name through the class registry; a static field needs no
    // object, hence the null argument.
    const FieldInfo* flag = ClassRegistry::resolve("DiscordClient")->findStaticField("isInitialized");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->getter(nullptr).asBool());

    // The ready reply is read as soon as it arrives: the first activity
    // follows the handshake well before the thread's two-second round.
    ASSERT_TRUE(service.waitForFrames(1, 1, std::chrono::milliseconds(1000)));
    auto frames = service.frames();
    EXPECT_EQ(frames[0].opcode, 0u);
    EXPECT_EQ(frames[0].payload, R"({"v":1,"client_id":")" + DiscordClient::applicationId + "\"}");
    std::string first = activities(service)[0];
    EXPECT_TRUE(has(first, R"("details":"In the Menus")"));
    EXPECT_TRUE(has(first, R"("assets":{"large_image":"icon","large_text":"Vexel Engine"})"));
    // Without times the whole "timestamps" key is left out; zeros are not sent.
    EXPECT_FALSE(has(first, "timestamps"));
    EXPECT_TRUE(trace.contains("Discord Client starting..."));
    EXPECT_TRUE(trace.contains("Discord Client started."));

    // The quotes and the line break in the texts check the JSON escaping: they must arrive as \"
    // and \n inside the payload.
    DiscordClient::changePresence("Freeplay \"Tutorial\"", std::string("Hard\nline"), std::string("gf"), true, 90000);
    ASSERT_TRUE(service.waitForFrames(1, 2));
    std::string second = activities(service)[1];
    EXPECT_TRUE(has(second, R"("details":"Freeplay \"Tutorial\"","state":"Hard\nline")"));
    EXPECT_TRUE(has(second, R"("large_text":"Engine Version: 0.5.2h","small_image":"gf")"));
    // The search for the end includes its comma, so it also checks that the end follows the start.
    // The 8 and 7 added below are the lengths of the searched texts; stoll then reads up to the
    // first character that is no digit.
    auto start = second.find("\"start\":"), end = second.find(",\"end\":");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    long long startSeconds = std::stoll(second.substr(start + 8));
    long long endSeconds = std::stoll(second.substr(end + 7));
    // The start comes from the real clock, so only the distance can be exact: 90000 milliseconds
    // are 90 seconds.
    EXPECT_EQ(endSeconds - startSeconds, 90);
    EXPECT_LT(startSeconds, 100000000000LL);  // seconds, not milliseconds

    // A script's call with only details and state: no small image, no times.
    RecordingHost host;
    DiscordClient::addLuaCallbacks(host);
    ASSERT_EQ(host.callbacks.count("changePresence"), 1u);
    // The remaining arguments are left out on purpose: the callback has to cope with a list
    // shorter than its parameters.
    std::vector<Value> arguments{Value("Modded"), Value("Chart")};
    EXPECT_TRUE(host.callbacks["changePresence"](arguments).isNull());
    ASSERT_TRUE(service.waitForFrames(1, 3));
    std::string third = activities(service)[2];
    EXPECT_TRUE(has(third, R"("details":"Modded","state":"Chart")"));
    EXPECT_FALSE(has(third, "small_image"));
    EXPECT_FALSE(has(third, "timestamps"));

    // The limit of one second lies below the thread's two-second round, so a shutdown that waited
    // for the round to end could fail here.
    auto before = std::chrono::steady_clock::now();
    DiscordClient::shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));  // woken, not slept out
    // The flag tells that initialize() ran, not that the thread is alive: shutdown leaves it set.
    EXPECT_TRUE(DiscordClient::isInitialized);

    // With the thread joined the call must be harmless and send nothing. The pause gives a wrongly
    // sent frame time to arrive before the count is compared with the three from above.
    DiscordClient::changePresence("After shutdown", std::nullopt);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(activities(service).size(), 3u);
}

TEST(DiscordClient, WithoutAServiceStartsTwiceSafelyAndStopsAtOnce) {
    PresenceFolder folder;
    TraceCapture trace;
    DiscordClient::initialize();
    DiscordClient::initialize();  // the thread already runs: no second one
    DiscordClient::changePresence("Nobody listens", std::nullopt);
    auto before = std::chrono::steady_clock::now();
    DiscordClient::shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    // Finding no service is an ordinary state: neither handler may leave a line in the trace.
    EXPECT_FALSE(trace.contains("Disconnected!"));
    EXPECT_FALSE(trace.contains("Error!"));
    // Both calls log their line, so the count is 2 although just one thread runs.
    auto lines = trace.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Discord Client initialized"), 2);
}

TEST(DiscordClient, AServiceThatNeverAcceptsHoldsNoCallAndNoExit) {
    PresenceFolder folder;
    StuckPresenceService service(folder.path());
    DiscordClient::initialize();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the thread tries to connect
    // The clock is started anew for each call, so the change of presence and the shutdown each
    // have their own 300 milliseconds while the connection hangs.
    auto before = std::chrono::steady_clock::now();
    DiscordClient::changePresence("Stuck", std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(300));
    before = std::chrono::steady_clock::now();
    DiscordClient::shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(300));
}

// Whole numbers lose their decimal part (5.0 gives "5"), and null gives no text at all, which
// presenceFor can tell from an empty one.
TEST(DiscordClient, ScriptArgumentsBecomeTexts) {
    EXPECT_EQ(DiscordClient::scriptText(Value("x")), "x");
    EXPECT_EQ(DiscordClient::scriptText(Value(5.0)), "5");
    EXPECT_EQ(DiscordClient::scriptText(Value(2.5)), "2.5");
    EXPECT_EQ(DiscordClient::scriptText(Value(true)), "true");
    EXPECT_EQ(DiscordClient::scriptText(Value()), std::nullopt);
}

}  // namespace
