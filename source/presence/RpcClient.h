#pragma once
// The client of the local presence service: connects, shakes hands with the
// application id, keeps the latest presence until the service is ready,
// answers pings and reconnects on a later call when the service is absent or
// went away. Not thread-safe: the caller serialises every call.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "presence/RichPresence.h"
#include "presence/RpcConnection.h"
#include "presence/RpcFrameReader.h"

class RpcClient {
public:
    struct Handlers {
        std::function<void()> ready;
        std::function<void(int code, const std::string& message)> errored;
        std::function<void(int code, const std::string& message)> disconnected;
    };

    // Takes the id and handlers and, when asked, registers the link scheme.
    // The first connection attempt is made by runCallbacks.
    void initialize(const std::string& applicationId, Handlers handlers, bool autoRegister);
    // The latest presence wins; sent at once when the service is ready,
    // otherwise once it is. Nothing clears the presence. Ignored before
    // initialize and after shutdown.
    void updatePresence(const std::optional<RichPresence>& presence);
    // Connects when needed, reads replies, answers pings, sends the waiting
    // presence, then runs the handlers of what happened.
    void runCallbacks();
    // Closes the connection and drops the handlers; later calls do nothing.
    void shutdown();

    bool isReady() const { return state_ == State::Ready; }
    // True between the handshake and the service's answer to it.
    bool awaitingReply() const { return state_ == State::SentHandshake; }

private:
    enum class State { Idle, Disconnected, SentHandshake, Ready, ShutDown };
    struct Event {
        enum class Kind { Ready, Error, Disconnected } kind;
        int code = 0;
        std::string message;
    };

    void connect();
    void readFrames();
    void handleFrame(const RpcFrame& frame);
    void lostConnection(int code, const std::string& message);
    void sendPendingPresence();
    bool send(RpcFrame::Opcode opcode, const std::string& payload);

    State state_ = State::Idle;
    std::string applicationId_;
    Handlers handlers_;
    RpcConnection connection_;
    RpcFrameReader reader_;
    // Set while a presence waits to be sent; an empty inner value clears it.
    std::optional<std::optional<RichPresence>> pending_;
    std::uint64_t nonce_ = 0;
    std::vector<Event> events_;
};
