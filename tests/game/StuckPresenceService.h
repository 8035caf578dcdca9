#pragma once
// A presence service that never accepts: it listens on "discord-ipc-0" in a
// folder of its own with the smallest queue of waiting connections and fills
// that queue itself, so a further blocking connect would wait forever.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "LocalSocket.h"

class StuckPresenceService {
public:
    explicit StuckPresenceService(std::string folder) : path_(std::move(folder) + "/discord-ipc-0") {
        listener_ = listenAt(path_, 0);
        if (listener_ < 0) throw std::runtime_error("the stuck presence service cannot listen on " + path_);
        const sockaddr_un address = localAddress(path_);
        for (int i = 0; i < 64; ++i) {
            int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                bool full = errno == EAGAIN;
                ::close(fd);
                if (full) return;
                throw std::runtime_error("the stuck presence service cannot fill its queue");
            }
            waiting_.push_back(fd);
        }
        throw std::runtime_error("the stuck presence service's queue never filled");
    }
    ~StuckPresenceService() {
        for (int fd : waiting_) ::close(fd);
        ::close(listener_);
        ::unlink(path_.c_str());
    }
    StuckPresenceService(const StuckPresenceService&) = delete;
    StuckPresenceService& operator=(const StuckPresenceService&) = delete;

private:
    std::string path_;
    int listener_ = -1;
    std::vector<int> waiting_;
};
