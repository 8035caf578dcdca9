/*
 * Runs a small state machine over the connection: Idle until initialize(), Disconnected until a
 * handshake is written, SentHandshake until the service reports READY, then Ready. runCallbacks()
 * is the pump that connects, reads frames and delivers events, so it must be called regularly.
 * Incoming frames and failures only queue events, and the handlers are called from that queue at
 * the end of the pump. ShutDown is final, because initialize() acts only in Idle.
 */
#include "presence/RpcClient.h"

#include <unistd.h>

#include "presence/PresenceLinkRegistration.h"
#include "presence/RpcMessage.h"

void RpcClient::initialize(const std::string& applicationId, Handlers handlers, bool autoRegister) {
    if (state_ != State::Idle) return;
    applicationId_ = applicationId;
    handlers_ = std::move(handlers);
    state_ = State::Disconnected;
    if (autoRegister) PresenceLinkRegistration::registerScheme(applicationId_);
}

void RpcClient::updatePresence(const std::optional<RichPresence>& presence) {
    if (state_ == State::Idle || state_ == State::ShutDown) return;
    // Fills the outer optional even when presence is empty, so a request to clear the display
    // waits its turn like any other.
    pending_ = presence;
    sendPendingPresence();
}

void RpcClient::runCallbacks() {
    if (state_ == State::Idle || state_ == State::ShutDown) return;
    if (state_ == State::Disconnected) connect();
    if (connection_.isOpen()) {
        if (!connection_.flush()) lostConnection(1, "Pipe closed");
        readFrames();
    }
    // Follows the reading, so a READY that has just arrived lets the waiting presence go out in
    // the same call.
    sendPendingPresence();

    // Handlers run last, so they may call back into this client.
    std::vector<Event> events;
    // Events queued by calls made inside a handler go to the emptied member list and wait for the
    // next round. The handlers are copied because shutdown() may reset the member while one of
    // them is running.
    events.swap(events_);
    Handlers handlers = handlers_;
    for (const Event& event : events) {
        switch (event.kind) {
            case Event::Kind::Ready:
                if (handlers.ready) handlers.ready();
                break;
            case Event::Kind::Error:
                if (handlers.errored) handlers.errored(event.code, event.message);
                break;
            case Event::Kind::Disconnected:
                if (handlers.disconnected) handlers.disconnected(event.code, event.message);
                break;
        }
    }
}

void RpcClient::shutdown() {
    connection_.close();
    reader_.clear();
    handlers_ = {};
    pending_.reset();
    events_.clear();
    state_ = State::ShutDown;
}

void RpcClient::connect() {
    if (!connection_.open()) return;  // no service now; the next call tries again
    // Drops any partial frame of the previous connection, which would otherwise be joined to the
    // new one's first bytes.
    reader_.clear();
    // A failed handshake leaves the state at Disconnected and queues no event, since no
    // conversation had begun.
    if (send(RpcFrame::Handshake, RpcMessage::handshake(applicationId_))) state_ = State::SentHandshake;
}

void RpcClient::readFrames() {
    std::string bytes;
    bool open = connection_.read(bytes) == RpcConnection::ReadResult::Open;
    reader_.append(bytes.data(), bytes.size());
    // Complete frames are handled before a closed pipe is reported, so a Close frame that came
    // just before the end still delivers its own code and message. The loop stops once a frame has
    // ended the connection, such as a Close or a failed pong.
    while (auto frame = reader_.next()) {
        handleFrame(*frame);
        if (state_ != State::SentHandshake && state_ != State::Ready) return;
    }
    if (reader_.broken()) lostConnection(2, "Bad ipc frame");
    else if (!open) lostConnection(1, "Pipe closed");
}

void RpcClient::handleFrame(const RpcFrame& frame) {
    switch (frame.opcode) {
        case RpcFrame::Frame: {
            auto reply = RpcMessage::parse(frame.payload);
            if (!reply || reply->cmd != "DISPATCH") {
                // A command's answer: only an error matters.
                if (reply && reply->evt == "ERROR")
                    events_.push_back({Event::Kind::Error, reply->code, reply->message});
                return;
            }
            if (reply->evt == "READY") {
                state_ = State::Ready;
                events_.push_back({Event::Kind::Ready, 0, {}});
            } else if (reply->evt == "ERROR") {
                events_.push_back({Event::Kind::Error, reply->code, reply->message});
            }
            return;
        }
        case RpcFrame::Close: {
            auto reply = RpcMessage::parse(frame.payload);
            connection_.close();
            reader_.clear();
            state_ = State::Disconnected;
            // Queued here and not through lostConnection, to pass on the service's own reason; an
            // unreadable payload gives code 0 and an empty message.
            events_.push_back({Event::Kind::Disconnected, reply ? reply->code : 0, reply ? reply->message : ""});
            return;
        }
        case RpcFrame::Ping:
            send(RpcFrame::Pong, frame.payload);
            return;
        default:
            return;  // pongs and unknown opcodes need no answer
    }
}

void RpcClient::lostConnection(int code, const std::string& message) {
    // Taken before the state changes. A second loss in the same round finds Disconnected and adds
    // no further event.
    bool wasTalking = state_ == State::SentHandshake || state_ == State::Ready;
    connection_.close();
    reader_.clear();
    if (state_ != State::ShutDown && state_ != State::Idle) state_ = State::Disconnected;
    if (wasTalking) events_.push_back({Event::Kind::Disconnected, code, message});
}

void RpcClient::sendPendingPresence() {
    if (state_ != State::Ready || !pending_) return;
    std::optional<RichPresence> presence = *pending_;
    // Emptied before sending and refilled on failure. Every attempt takes a new nonce, starting at
    // 1.
    pending_.reset();
    if (!send(RpcFrame::Frame, RpcMessage::setActivity(++nonce_, static_cast<long>(::getpid()), presence)))
        pending_ = presence;  // sent again after the next connection
}

// A failed write has already closed the connection and changed the state when this returns false,
// so callers only need to keep their own data.
bool RpcClient::send(RpcFrame::Opcode opcode, const std::string& payload) {
    RpcFrame frame{opcode, payload};
    if (connection_.write(frame.encode())) return true;
    lostConnection(1, "Pipe closed");
    return false;
}
