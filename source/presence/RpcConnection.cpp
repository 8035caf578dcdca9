#include "presence/RpcConnection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
// A service that reads nothing must not make the game hold its messages forever.
constexpr std::size_t maxQueuedBytes = 1024 * 1024;
// A service that is frozen or whose queue of waiting connections is full
// must not hold the caller: a connection not made by then is given up.
constexpr int connectDeadlineMilliseconds = 50;

// Connects the non-blocking socket fd to address, waiting at most the
// deadline for a connection in progress.
bool connectWithDeadline(int fd, const sockaddr_un& address) {
    int result;
    do result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (result != 0 && errno == EINTR);
    if (result == 0) return true;
    // A full queue answers EAGAIN at once: the service is not taking anyone now.
    if (errno != EINPROGRESS) return false;
    pollfd waiting{fd, POLLOUT, 0};
    if (::poll(&waiting, 1, connectDeadlineMilliseconds) != 1) return false;
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

std::vector<std::string> RpcConnection::candidatePaths() {
    std::vector<std::string> folders;
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        std::string folder = environment(name);
        if (!folder.empty()) folders.push_back(folder);
    }
    folders.push_back("/tmp");
    std::vector<std::string> paths;
    for (std::string folder : folders) {
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        for (int i = 0; i < 10; ++i) paths.push_back(folder + "/discord-ipc-" + std::to_string(i));
    }
    return paths;
}

bool RpcConnection::open() {
    close();
    for (const std::string& path : candidatePaths())
        if (connectTo(path)) return true;
    return false;
}

bool RpcConnection::connectTo(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (!connectWithDeadline(fd, address)) {
        ::close(fd);
        return false;
    }
    // A socket in a shared folder can belong to anyone: talk only to a
    // service of the same user.
    ucred peer{};
    socklen_t peerSize = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 || peer.uid != ::getuid()) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    outgoing_.clear();
    return true;
}

void RpcConnection::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    outgoing_.clear();
}

bool RpcConnection::write(const std::string& bytes) {
    if (!isOpen()) return false;
    if (outgoing_.size() + bytes.size() > maxQueuedBytes) {
        close();
        return false;
    }
    outgoing_ += bytes;
    return flush();
}

bool RpcConnection::flush() {
    if (!isOpen()) return false;
    while (!outgoing_.empty()) {
        ssize_t sent = ::send(fd_, outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            outgoing_.erase(0, static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        close();
        return false;
    }
    return true;
}

RpcConnection::ReadResult RpcConnection::read(std::string& out) {
    if (!isOpen()) return ReadResult::Closed;
    char chunk[4096];
    // What does not fit this time stays in the socket for the next read.
    for (std::size_t taken = 0; taken < maxQueuedBytes;) {
        ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            out.append(chunk, static_cast<std::size_t>(got));
            taken += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadResult::Open;
        close();
        return ReadResult::Closed;
    }
    return ReadResult::Open;
}
