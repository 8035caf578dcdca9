/*
 * Writes each header field by shifting out its lowest byte first, so the wire order never depends
 * on the machine: 258 becomes 02 01 00 00.
 */
#include "presence/RpcFrame.h"

namespace {
void appendLittleEndian(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}
}  // namespace

std::string RpcFrame::encode() const {
    std::string out;
    out.reserve(headerSize + payload.size());
    appendLittleEndian(out, opcode);
    appendLittleEndian(out, static_cast<std::uint32_t>(payload.size()));
    out += payload;
    return out;
}
