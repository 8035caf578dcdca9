/*
 * Runs a one-client server on a background thread: it accepts a connection on a Unix socket, cuts
 * the incoming byte stream into frames of an 8-byte header and a payload, and keeps them for the
 * test to count or wait for. The test thread and the server thread share the client descriptor,
 * the receive buffer and the frame list, all under one mutex; the running flag, the reply mode and
 * the connection count are atomics. Call start() before the client connects; stop() joins the
 * thread before it closes the listener, and the destructor calls it too.
 */
#pragma once
// A stand-in for the local presence service: listens on "discord-ipc-0" in
// a folder of its own, records every frame it receives and answers the
// handshake as told.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LocalSocket.h"

struct ReceivedFrame {
    std::uint32_t opcode;
    std::string payload;
};

class FakePresenceService {
public:
    enum class HandshakeReply { Ready, Error, Close, Nothing };

    explicit FakePresenceService(std::string folder) : path_(std::move(folder) + "/discord-ipc-0") {}
    ~FakePresenceService() { stop(); }

    void start() {
        listener_ = listenAt(path_, 4);
        if (listener_ < 0) throw std::runtime_error("the fake presence service cannot listen on " + path_);
        running_ = true;
        thread_ = std::thread([this] { serve(); });
    }

    void stop() {
        // serve() polls the listener without a lock, so the thread has to be joined before the
        // descriptor is closed. The 20 ms poll timeout bounds the wait. A second call finds
        // nothing left to join or close.
        running_ = false;
        if (thread_.joinable()) thread_.join();
        dropClient();
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
        ::unlink(path_.c_str());
    }

    void setHandshakeReply(HandshakeReply reply) { reply_ = reply; }

    // Sends a frame to the connected game.
    void send(std::uint32_t opcode, const std::string& payload) {
        std::lock_guard lock(mutex_);
        if (client_ < 0) return;
        // Without a client the frame is dropped silently. MSG_NOSIGNAL turns a write to a closed
        // connection into an error return; otherwise SIGPIPE would end the whole test process.
        std::string bytes = header(opcode, static_cast<std::uint32_t>(payload.size())) + payload;
        ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // Sends raw bytes (a broken frame).
    void sendRaw(const std::string& bytes) {
        std::lock_guard lock(mutex_);
        if (client_ >= 0) ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    // Hangs up on the game without a close frame.
    void dropClient() {
        std::lock_guard lock(mutex_);
        if (client_ >= 0) ::close(client_);
        client_ = -1;
        // Half a frame from the old connection would shift the header position of the next
        // client's first frame.
        buffer_.clear();
    }

    std::vector<ReceivedFrame> frames() const {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    // Waits until count frames of opcode have arrived.
    bool waitForFrames(std::uint32_t opcode, std::size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        // The condition is tested before the first wait, so frames that came earlier count as
        // well, including those of earlier connections. The result is false on a timeout.
        return changed_.wait_for(lock, timeout, [&] { return countLocked(opcode) >= count; });
    }
    std::size_t count(std::uint32_t opcode) const {
        std::lock_guard lock(mutex_);
        return countLocked(opcode);
    }
    int connections() const { return connections_; }

    // Both words go out lowest byte first: opcode 1 with length 300 becomes 01 00 00 00 2C 01 00
    // 00.
    static std::string header(std::uint32_t opcode, std::uint32_t length) {
        std::string bytes;
        for (std::uint32_t value : {opcode, length})
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        return bytes;
    }

private:
    std::size_t countLocked(std::uint32_t opcode) const {
        std::size_t n = 0;
        for (auto& f : frames_) n += f.opcode == opcode;
        return n;
    }

    void serve() {
        while (running_) {
            int client;
            {
                // The descriptor is copied so that poll runs without the lock and the test thread
                // can send or hang up meanwhile.
                std::lock_guard lock(mutex_);
                client = client_;
            }
            pollfd fds[2] = {{listener_, POLLIN, 0}, {client, POLLIN, 0}};
            int ready = ::poll(fds, client >= 0 ? 2 : 1, 20);
            if (ready <= 0) continue;
            if (fds[0].revents & POLLIN) accept();
            if (client >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) readClient(client);
        }
    }

    void accept() {
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        std::lock_guard lock(mutex_);
        if (client_ >= 0) ::close(client_);
        client_ = fd;
        buffer_.clear();
        ++connections_;
    }

    void readClient(int fd) {
        char chunk[4096];
        ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        std::vector<ReceivedFrame> arrived;
        {
            std::lock_guard lock(mutex_);
            // dropClient() or accept() may have changed the client since the poll; bytes read from
            // the former one are discarded.
            if (fd != client_) return;
            if (got <= 0) {
                ::close(client_);
                client_ = -1;
                return;
            }
            buffer_.append(chunk, static_cast<std::size_t>(got));
            // A stream has no message borders, so one read may bring several frames or part of
            // one. With 10 bytes buffered and a length of 5, 13 are needed and the rest is
            // awaited.
            while (buffer_.size() >= 8) {
                std::uint32_t opcode = readWord(0), length = readWord(4);
                if (buffer_.size() < 8 + length) break;
                arrived.push_back({opcode, buffer_.substr(8, length)});
                buffer_.erase(0, 8 + length);
            }
            for (auto& f : arrived) frames_.push_back(f);
        }
        changed_.notify_all();
        // The answer goes out after the lock is released, because send() takes the same
        // non-recursive mutex and would deadlock.
        for (auto& f : arrived)
            if (f.opcode == 0) answerHandshake();
    }

    void answerHandshake() {
        switch (reply_.load()) {
            case HandshakeReply::Ready:
                send(1, R"({"cmd":"DISPATCH","evt":"READY","data":{"v":1,"user":{"id":"1"}}})");
                break;
            case HandshakeReply::Error:
                send(1, R"({"cmd":"DISPATCH","evt":"ERROR","data":{"code":4000,"message":"Invalid Client ID"}})");
                break;
            case HandshakeReply::Close:
                send(2, R"({"code":4000,"message":"Invalid Client ID"})");
                break;
            case HandshakeReply::Nothing:
                break;
        }
    }

    std::uint32_t readWord(std::size_t at) const {
        std::uint32_t value = 0;
        // Reads from the highest byte down: 2C 01 00 00 gives 300. The cast stops bytes above 0x7F
        // from being sign-extended. The caller holds the mutex.
        for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(buffer_[at + i]);
        return value;
    }

    std::string path_;
    int listener_ = -1;
    int client_ = -1;
    std::string buffer_;
    std::atomic<bool> running_{false};
    std::atomic<HandshakeReply> reply_{HandshakeReply::Ready};
    std::atomic<int> connections_{0};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ReceivedFrame> frames_;
};
