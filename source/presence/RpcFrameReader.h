#pragma once
// Cuts a byte stream from the presence service into frames.
#include <optional>
#include <string>

#include "presence/RpcFrame.h"

class RpcFrameReader {
public:
    void append(const char* data, std::size_t size) { buffer_.append(data, size); }
    // The next whole frame, or nothing while it is still incomplete or the
    // stream is broken.
    std::optional<RpcFrame> next();
    // True once a frame announced a payload above RpcFrame::maxPayload.
    bool broken() const { return broken_; }
    void clear();

private:
    std::string buffer_;
    bool broken_ = false;
};
