/*
 * Runs one background thread that connects to the presence service and pumps its callbacks, while
 * other threads may send new activities. initialize creates the library object and starts the
 * thread; shutdown joins the thread before it closes the library. Game code and scripts both go
 * through changePresence, which builds a record with presenceFor and passes it on with send. The
 * shared state sits in one PresenceRuntime, where libraryMutex guards the library and wakeMutex
 * guards the stop flag.
 */
#include "DiscordClient.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "MainMenuState.h"
#include "core/ClassInfo.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "presence/RpcClient.h"

bool DiscordClient::isInitialized = false;
std::string DiscordClient::applicationId = "914273606181723136";

namespace {

// Serves both as the normal pause between rounds and as the length of the quick phase after a
// handshake starts.
constexpr auto pollInterval = std::chrono::seconds(2);
// While the handshake waits for its answer the thread looks more often, so
// the first activity follows the ready reply at once; a service that never
// answers is looked at this often for one poll interval only.
constexpr auto replyPollInterval = std::chrono::milliseconds(20);

// The engine version shown in the large image text; the main menu owns it.
std::string engineVersion() { return MainMenuState::vexelEngineVersion; }

struct PresenceRuntime {
    PresenceRuntime() {
        // The trace log is used by the presence thread up to its join, so
        // it has to be built first (and so destroyed last).
        Log::removeSink(0);
    }
    // The destructor body joins the thread before the members are destroyed, so the loop never
    // touches a dead mutex or library.
    ~PresenceRuntime() { stopThread(); }

    void stopThread() {
        {
            // The flag changes under the mutex the waiting thread holds while it tests it. Without
            // this the notify could fall between that test and the sleep, and the stop would wait
            // out a whole interval.
            std::lock_guard lock(wakeMutex);
            stopRequested = true;
        }
        wake.notify_all();
        // joinable is false before the first start and after a join, so repeated stops do nothing.
        // The id test is there because handlers run on the presence thread, and a thread cannot
        // join itself.
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
    }

    // Every call into the library holds this lock; the handlers run inside
    // runCallbacks and call changePresence, hence recursive.
    std::recursive_mutex libraryMutex;
    // Null until the first initialize, which is why its users test it.
    std::unique_ptr<RpcClient> library;

    std::mutex wakeMutex;
    std::condition_variable wake;
    bool stopRequested = false;
    std::thread thread;
};

PresenceRuntime& runtime() {
    // Built on first use and destroyed at program exit, which stops a thread that is still
    // running.
    static PresenceRuntime instance;
    return instance;
}

// Takes the id by value, so the thread has its own copy and does not read the mutable static
// applicationId.
void presenceThread(std::string id) {
    PresenceRuntime& rt = runtime();
    Log::trace("Discord Client starting...");
    {
        std::lock_guard lock(rt.libraryMutex);
        RpcClient::Handlers handlers;
        handlers.ready = [] { DiscordClient::onReady(); };
        handlers.errored = [](int code, const std::string& message) { DiscordClient::onError(code, message); };
        handlers.disconnected = [](int code, const std::string& message) {
            DiscordClient::onDisconnected(code, message);
        };
        if (rt.library) rt.library->initialize(id, std::move(handlers), true);
    }
    Log::trace("Discord Client started.");
    // A time point in the past: quick polling stays off until a handshake is seen to start.
    auto quickUntil = std::chrono::steady_clock::time_point::min();
    for (;;) {
        bool awaitingReply = false;
        {
            std::lock_guard lock(rt.libraryMutex);
            if (rt.library) {
                // Comparing the state before and after runCallbacks finds the moment a handshake
                // begins. If that is at second 10, rounds come every 20 ms up to second 12, then
                // every 2 seconds even if no answer has come.
                bool wasAwaiting = rt.library->awaitingReply();
                rt.library->runCallbacks();
                awaitingReply = rt.library->awaitingReply();
                if (awaitingReply && !wasAwaiting) quickUntil = std::chrono::steady_clock::now() + pollInterval;
            }
        }
        bool quick = awaitingReply && std::chrono::steady_clock::now() < quickUntil;
        std::chrono::milliseconds wait = quick ? replyPollInterval : pollInterval;
        std::unique_lock lock(rt.wakeMutex);
        // Sleeps without libraryMutex, so other threads can send in the meantime. The predicate
        // ignores spurious wake-ups and returns at once if the stop came before the wait.
        if (rt.wake.wait_for(lock, wait, [&] { return rt.stopRequested; })) return;
    }
}

void send(const std::optional<RichPresence>& presence) {
    PresenceRuntime& rt = runtime();
    std::lock_guard lock(rt.libraryMutex);
    if (rt.library) rt.library->updatePresence(presence);
}

// Milliseconds to whole seconds, cut toward zero; a value out of range
// saturates and NaN gives 0.
std::int64_t wholeSeconds(double milliseconds) {
    // 1999 ms gives 1 and -1500 ms gives -1.
    double seconds = std::trunc(milliseconds / 1000.0);
    if (std::isnan(seconds)) return 0;
    // The bounds lie just inside the 64-bit range, because casting a double beyond it is undefined
    // behaviour.
    if (seconds >= 9.2e18) return INT64_MAX;
    if (seconds <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(seconds);
}

double nowMilliseconds() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Scripts read and write isInitialized by name.
const bool registered = [] {
    ClassInfo& info = ClassRegistry::define("DiscordClient");
    if (info.findStaticField("isInitialized")) return true;
    FieldInfo field;
    field.name = "isInitialized";
    field.type = FieldType::Bool;
    field.isStatic = true;
    field.getter = [](Object*) { return Value(DiscordClient::isInitialized); };
    // A script's write changes the flag alone and neither starts nor stops the thread.
    field.setter = [](Object*, const Value& value) { DiscordClient::isInitialized = value.toBool(); };
    field.rawGetter = field.getter;
    field.rawSetter = field.setter;
    info.staticFields.push_back(std::move(field));
    info.reindex();
    return true;
}();

}  // namespace

void DiscordClient::initialize() {
    PresenceRuntime& rt = runtime();
    // After a shutdown the thread is joined and no longer joinable, so a later call starts again
    // with a new library object.
    if (!rt.thread.joinable()) {
        {
            std::lock_guard lock(rt.libraryMutex);
            rt.library = std::make_unique<RpcClient>();
        }
        {
            // Clears the request of an earlier shutdown; otherwise the new thread would leave at
            // its first wait.
            std::lock_guard lock(rt.wakeMutex);
            rt.stopRequested = false;
        }
        rt.thread = std::thread(presenceThread, applicationId);
    }
    Log::trace("Discord Client initialized");
    isInitialized = true;
}

void DiscordClient::shutdown() {
    PresenceRuntime& rt = runtime();
    // Joins before taking libraryMutex. The thread needs that lock to finish its round, so holding
    // it during the join would deadlock.
    rt.stopThread();
    std::lock_guard lock(rt.libraryMutex);
    if (rt.library) rt.library->shutdown();
}

RichPresence DiscordClient::presenceFor(const std::string& details, const std::optional<std::string>& state,
                                        const std::optional<std::string>& smallImageKey, bool hasStartTimestamp,
                                        double endTimestamp, double now) {
    double start = hasStartTimestamp ? now : 0;
    // With the start flag, now = 1000000 and endTimestamp = 90000, the record carries 1000 and
    // 1090 seconds. Zero or a negative value is passed on without the start added.
    double end = endTimestamp > 0 ? start + endTimestamp : endTimestamp;
    RichPresence presence;
    presence.details = details;
    presence.state = state.value_or("");
    presence.largeImageKey = "icon";
    presence.largeImageText = "Engine Version: " + engineVersion();
    presence.smallImageKey = smallImageKey.value_or("");
    presence.startTimestamp = wholeSeconds(start);
    presence.endTimestamp = wholeSeconds(end);
    return presence;
}

void DiscordClient::changePresence(const std::string& details, const std::optional<std::string>& state,
                                   const std::optional<std::string>& smallImageKey, bool hasStartTimestamp,
                                   double endTimestamp) {
    send(presenceFor(details, state, smallImageKey, hasStartTimestamp, endTimestamp, nowMilliseconds()));
}

void DiscordClient::onReady() {
    RichPresence presence;
    presence.details = "In the Menus";
    presence.largeImageKey = "icon";
    presence.largeImageText = "Vexel Engine";
    send(presence);
}

void DiscordClient::onError(int code, const std::string& message) {
    Log::trace("Error! " + std::to_string(code) + " : " + message);
}

void DiscordClient::onDisconnected(int code, const std::string& message) {
    Log::trace("Disconnected! " + std::to_string(code) + " : " + message);
}

// Keeps nil apart from an empty text; other values are converted, so the number 5 becomes "5".
std::optional<std::string> DiscordClient::scriptText(const Value& argument) {
    if (argument.isNull()) return std::nullopt;
    return Std::string(argument);
}

void DiscordClient::changePresenceFromScript(std::span<const Value> arguments) {
    // Arguments the script left out read as null, so short calls need no length checks below.
    auto at = [&](std::size_t i) { return i < arguments.size() ? arguments[i] : Value(); };
    // An end time that is not a number counts as 0, even a text such as "90".
    changePresence(scriptText(at(0)).value_or(""), scriptText(at(1)), scriptText(at(2)), at(3).toBool(),
                   at(4).isNumber() ? at(4).toFloat() : 0.0);
}

void DiscordClient::addLuaCallbacks(ScriptCallbackHost& lua) {
    lua.addCallback("changePresence", [](std::span<const Value> arguments) {
        changePresenceFromScript(arguments);
        return Value();
    });
}
