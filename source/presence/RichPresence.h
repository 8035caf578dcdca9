#pragma once
// What the presence service shows for the game; empty texts and zero
// timestamps are left out of the message.
#include <cstdint>
#include <string>

struct RichPresence {
    std::string details;
    std::string state;
    std::string largeImageKey;
    std::string largeImageText;
    std::string smallImageKey;
    // Whole seconds since the Unix epoch; 0 = none.
    std::int64_t startTimestamp = 0;
    std::int64_t endTimestamp = 0;
};
