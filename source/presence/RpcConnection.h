#pragma once
// The local socket to the presence service: found under the runtime and
// temporary folders, non-blocking, accepted only when the service runs as
// the same user.
#include <string>
#include <vector>

class RpcConnection {
public:
    enum class ReadResult { Open, Closed };

    RpcConnection() = default;
    RpcConnection(const RpcConnection&) = delete;
    RpcConnection& operator=(const RpcConnection&) = delete;
    ~RpcConnection() { close(); }

    // "discord-ipc-0" .. "discord-ipc-9" in $XDG_RUNTIME_DIR, $TMPDIR and
    // /tmp, in that order.
    static std::vector<std::string> candidatePaths();

    // Connects to the first candidate that answers; false when none does.
    bool open();
    bool isOpen() const { return fd_ >= 0; }
    void close();

    // Queues bytes and writes as much as the socket takes now. False when
    // the connection broke (it is closed then).
    bool write(const std::string& bytes);
    // Writes queued bytes; false when the connection broke.
    bool flush();
    // Appends everything the socket holds now to out.
    ReadResult read(std::string& out);

private:
    bool connectTo(const std::string& path);

    int fd_ = -1;
    std::string outgoing_;
};
