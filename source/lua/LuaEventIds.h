#pragma once
// Small numbers for the names of script events, so that a script host keeps
// the events its script was found not to define as bits and the play state
// asks each host about an event without comparing names.
//
// One table serves every host (they all run on the game's thread). It gives
// out at most CAPACITY ids, to names of at most MAX_NAME bytes, as scripts
// can send events of any name; any other name has none, and the hosts look
// it up in the script each time.
#include <cstddef>
#include <cstdint>
#include <string_view>

class LuaEventIds {
public:
    using Id = std::uint32_t;
    static constexpr Id CAPACITY = 256;
    static constexpr Id NONE = CAPACITY;
    static constexpr std::size_t MAX_NAME = 64;

    // The id of name, given now when it has none yet and there is room.
    static Id intern(std::string_view name);
    // The id of name; NONE when it has none.
    static Id find(std::string_view name);
};
