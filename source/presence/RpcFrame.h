#pragma once
// One message of the presence service's local protocol: a little-endian
// uint32 opcode, a little-endian uint32 payload length, then the payload
// (UTF-8 JSON).
#include <cstdint>
#include <string>

struct RpcFrame {
    enum Opcode : std::uint32_t { Handshake = 0, Frame = 1, Close = 2, Ping = 3, Pong = 4 };

    // Size of the opcode and length fields that precede the payload.
    static constexpr std::size_t headerSize = 8;
    // The service never sends more than this in one frame; a larger length
    // means the stream is broken.
    static constexpr std::size_t maxPayload = 64 * 1024;

    std::uint32_t opcode = Frame;
    std::string payload;

    // The frame as it goes on the wire.
    std::string encode() const;
};
