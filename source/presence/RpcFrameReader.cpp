/*
 * Collects stream bytes and cuts at most one frame per next() call, so several buffered frames
 * take several calls.
 */
#include "presence/RpcFrameReader.h"

#include <cstdint>

namespace {
std::uint32_t readLittleEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Without the unsigned cast, a byte such as 0x80 could sign-extend and corrupt the value.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
}  // namespace

std::optional<RpcFrame> RpcFrameReader::next() {
    if (broken_ || buffer_.size() < RpcFrame::headerSize) return std::nullopt;
    std::uint32_t length = readLittleEndian(buffer_, 4);
    // Tested before waiting for the payload; only clear() lifts the broken state.
    if (length > RpcFrame::maxPayload) {
        broken_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    if (buffer_.size() < RpcFrame::headerSize + length) return std::nullopt;
    RpcFrame frame;
    frame.opcode = readLittleEndian(buffer_, 0);
    frame.payload = buffer_.substr(RpcFrame::headerSize, length);
    buffer_.erase(0, RpcFrame::headerSize + length);
    return frame;
}

void RpcFrameReader::clear() {
    buffer_.clear();
    broken_ = false;
}
