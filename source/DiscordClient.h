#pragma once
// Shows what the player is doing in the presence client on the same
// machine. A static service with one background thread that lets the
// presence library run its callbacks every 2 seconds; every library call is
// serialised by one lock.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "presence/RichPresence.h"
#include "presence/ScriptCallbackHost.h"

class DiscordClient {
public:
    // True once initialize has run; a shutdown leaves it true.
    static bool isInitialized;
    // The application registered with the presence service (18 digits).
    static std::string applicationId;

    // Starts the presence thread; a second call while it runs starts none.
    static void initialize();
    // Stops and joins the presence thread, then shuts the library down.
    static void shutdown();
    // endTimestamp in milliseconds: a duration added to the start when
    // above 0. Dropped before the library is up and after shutdown.
    static void changePresence(const std::string& details, const std::optional<std::string>& state,
                               const std::optional<std::string>& smallImageKey = std::nullopt,
                               bool hasStartTimestamp = false, double endTimestamp = 0);
    // Gives the script the function "changePresence".
    static void addLuaCallbacks(ScriptCallbackHost& lua);
    // A script's "changePresence" with its arguments (details, state, small
    // image key, start-time flag, end time; missing ones as nil): every
    // script host converts them this way.
    static void changePresenceFromScript(std::span<const Value> arguments);

    // The library's handlers (run on the presence thread).
    static void onReady();
    static void onError(int code, const std::string& message);
    static void onDisconnected(int code, const std::string& message);

    // The record changePresence sends when the clock reads nowMilliseconds.
    static RichPresence presenceFor(const std::string& details, const std::optional<std::string>& state,
                                    const std::optional<std::string>& smallImageKey, bool hasStartTimestamp,
                                    double endTimestamp, double nowMilliseconds);
    // A script value as presence text; nil gives nothing.
    static std::optional<std::string> scriptText(const Value& argument);
};
