// Bytes from the presence service: split into frames in pieces of any size,
// each payload read as a reply.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "presence/RpcFrameReader.h"
#include "presence/RpcMessage.h"

FUZZ_TARGET(presenceframe) {
    FuzzSupport::Sandbox sandbox;
    if (size == 0) return;
    // The first byte sets the size of the pieces the bytes arrive in.
    const std::size_t piece = 1 + data[0] % 64;
    RpcFrameReader reader;
    for (std::size_t at = 1; at < size && !reader.broken(); at += piece) {
        std::size_t length = std::min(piece, size - at);
        reader.append(reinterpret_cast<const char*>(data + at), length);
        while (auto frame = reader.next()) RpcMessage::parse(frame->payload);
    }
}
