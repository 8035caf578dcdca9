/*
 * Builds the outgoing JSON by appending text and reads replies with simdjson. Variable text passes
 * through quote(), which keeps the output valid JSON whatever bytes it is given. Optional presence
 * fields are left out when empty or zero, and a shared first flag places the commas. Parsing
 * tolerates absent or mistyped fields, which become empty strings or 0.
 */
#include "presence/RpcMessage.h"

#include <simdjson.h>

#include <cstdio>

namespace {

// Length of the valid UTF-8 sequence starting at text[at], or 0.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length;
    std::uint32_t min;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) length = 2, min = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, min = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, min = 0x10000;
    else return 0;
    if (at + length > text.size()) return 0;
    // Keeps the lead byte's payload bits: for length 3 the mask is 0x0F, so 0xE2 gives 0x02.
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values
    // past U+10FFFF are no valid characters either.
    if (code < min || code > 0x10FFFF || surrogate) return 0;
    return length;
}

// Starts the next member of an object: the comma before it and its name.
void appendName(std::string& out, bool& first, std::string_view name) {
    // The flag belongs to one object, so each nested object needs its own, starting true.
    if (!first) out += ',';
    first = false;
    out += RpcMessage::quote(name);
    out += ':';
}

void appendField(std::string& out, bool& first, std::string_view name, std::string_view value) {
    if (value.empty()) return;
    appendName(out, first, name);
    out += RpcMessage::quote(value);
}

void appendNumber(std::string& out, bool& first, std::string_view name, std::int64_t value) {
    // Zero counts as unset, so a timestamp of 0 is never sent.
    if (value == 0) return;
    appendName(out, first, name);
    out += std::to_string(value);
}

std::string activityObject(const RichPresence& p) {
    std::string out = "{";
    bool first = true;
    appendField(out, first, "details", p.details);
    appendField(out, first, "state", p.state);

    // The nested object is built apart and named only when it has a member, so no empty one is
    // sent.
    if (p.startTimestamp != 0 || p.endTimestamp != 0) {
        std::string times = "{";
        bool firstTime = true;
        appendNumber(times, firstTime, "start", p.startTimestamp);
        appendNumber(times, firstTime, "end", p.endTimestamp);
        times += '}';
        appendName(out, first, "timestamps");
        out += times;
    }

    if (!p.largeImageKey.empty() || !p.largeImageText.empty() || !p.smallImageKey.empty()) {
        std::string assets = "{";
        bool firstAsset = true;
        appendField(assets, firstAsset, "large_image", p.largeImageKey);
        appendField(assets, firstAsset, "large_text", p.largeImageText);
        appendField(assets, firstAsset, "small_image", p.smallImageKey);
        assets += '}';
        appendName(out, first, "assets");
        out += assets;
    }

    // This member is always written, so the comma depends only on whether anything came before it.
    if (!first) out += ',';
    out += "\"instance\":false}";
    return out;
}

std::string stringOf(simdjson::dom::element element, const char* key) {
    std::string_view value;
    // A missing key or another type surfaces as an error here, as simdjson carries a failed lookup
    // through the chain.
    if (element[key].get_string().get(value) != simdjson::SUCCESS) return {};
    // The view points into the parser's memory, so the text is copied out.
    return std::string(value);
}

int intOf(simdjson::dom::element element, const char* key) {
    std::int64_t value = 0;
    if (element[key].get_int64().get(value) != simdjson::SUCCESS) return 0;
    // Clamped because a plain cast could turn a large code into an unrelated one, even 0.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
}

}  // namespace

std::string RpcMessage::quote(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\b': out += "\\b"; ++i; continue;
            case '\f': out += "\\f"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            ++i;
            continue;
        }
        std::size_t length = utf8SequenceLength(text, i);
        if (length == 0) {
            out += "\\ufffd";
            // Skips one byte only, so valid text after a bad byte survives: E2 82 41 gives two
            // replacement characters, then A.
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    out += '"';
    return out;
}

std::string RpcMessage::handshake(std::string_view applicationId) {
    return "{\"v\":1,\"client_id\":" + quote(applicationId) + "}";
}

std::string RpcMessage::setActivity(std::uint64_t nonce, long pid, const std::optional<RichPresence>& presence) {
    // The nonce travels as a JSON string, the pid as a number.
    std::string out = "{\"nonce\":" + quote(std::to_string(nonce)) + ",\"cmd\":\"SET_ACTIVITY\",\"args\":{\"pid\":";
    out += std::to_string(pid);
    out += ",\"activity\":";
    out += presence ? activityObject(*presence) : "null";
    out += "}}";
    return out;
}

std::optional<RpcMessage::Reply> RpcMessage::parse(std::string_view payload) {
    // The elements below refer to this parser's memory, so it must live until the reply has its
    // own copies.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(payload.data(), payload.size()).get(root) != simdjson::SUCCESS) return std::nullopt;
    if (!root.is_object()) return std::nullopt;
    Reply reply;
    reply.cmd = stringOf(root, "cmd");
    reply.evt = stringOf(root, "evt");
    simdjson::dom::element data;
    bool hasData = root["data"].get(data) == simdjson::SUCCESS && data.is_object();
    // A missing or null "data" falls back to the top level; code and message always come from the
    // same object.
    simdjson::dom::element source = hasData ? data : root;
    reply.code = intOf(source, "code");
    reply.message = stringOf(source, "message");
    return reply;
}
