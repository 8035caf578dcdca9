#pragma once
// The JSON texts the presence client writes and the replies it reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "presence/RichPresence.h"

class RpcMessage {
public:
    // A reply of the service, reduced to what the client acts on.
    struct Reply {
        std::string cmd;
        std::string evt;
        int code = 0;
        std::string message;
    };

    // {"v":1,"client_id":"<id>"}
    static std::string handshake(std::string_view applicationId);
    // The SET_ACTIVITY command; no presence clears it ("activity" null).
    static std::string setActivity(std::uint64_t nonce, long pid, const std::optional<RichPresence>& presence);
    // Reads a frame payload; code and message come from "data" of a dispatch
    // or from the top level of a close frame. Nothing when it is no JSON object.
    static std::optional<Reply> parse(std::string_view payload);

    // text as a JSON string literal: quotes, backslashes and control
    // characters escaped, invalid UTF-8 replaced by U+FFFD.
    static std::string quote(std::string_view text);
};
