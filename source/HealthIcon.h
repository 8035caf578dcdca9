#pragma once
// The face beside the health bar and the song names: one image of two faces
// side by side (normal, losing), frame chosen by its users.
#include <array>
#include <string>

#include "flixel/FlxSprite.h"

class HealthIcon : public FlxSprite {
public:
    REFLECTED_CLASS()
    Ref<FlxSprite> sprTracker;
    bool isOldIcon = false;
    bool isPlayer = false;
    std::string char_;
    std::array<double, 2> iconOffsets{0, 0};

    explicit HealthIcon(const std::string& character = "bf", bool isPlayer = false);

    // Loads that icon unless it is the one loaded now.
    void changeIcon(const std::string& character);
    const std::string& getCharacter() const { return char_; }
    void swapOldIcon();
    void update(double elapsed) override;
    // The sprite's hitbox update, then the icon's own offsets.
    void updateHitbox() override;

    // The image key an icon name loads: "icons/<name>", else
    // "icons/icon-<name>", else "icons/icon-face".
    static std::string iconKey(const std::string& character);
};
