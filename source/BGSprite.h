#pragma once
// A piece of stage scenery: a still image, or a Sparrow animation replayed
// on the beat.
#include <optional>
#include <string>
#include <vector>

#include "flixel/FlxSprite.h"

class BGSprite : public FlxSprite {
public:
    REFLECTED_CLASS()
    // The first animation added: the one dance() replays (empty: none).
    std::string idleAnim;

    explicit BGSprite(const std::string& image, double x = 0, double y = 0, double scrollX = 1, double scrollY = 1,
                      const std::optional<std::vector<std::string>>& animArray = std::nullopt, bool loop = false);
    void dance(bool force = false);
};
