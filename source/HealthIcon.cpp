/*
 * Shows a character's face from an image cut into two frames side by side, and can follow another
 * sprite. changeIcon does the loading for both the constructor and swapOldIcon, and char_
 * remembers the current name so that the same icon is not loaded twice. The offsets computed there
 * are applied by updateHitbox.
 */
#include "HealthIcon.h"

#include "Paths.h"
#include "ScriptPair.h"
#include "core/ClassBuilder.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"

REFLECT_CLASS(HealthIcon, "HealthIcon", FlxSprite) {
    c.field("sprTracker", &HealthIcon::sprTracker);
    c.field("isOldIcon", &HealthIcon::isOldIcon);
    c.field("isPlayer", &HealthIcon::isPlayer);
    c.field("char", &HealthIcon::char_);
    c.property("iconOffsets", [](HealthIcon& icon) { return ScriptPair::toValue(icon.iconOffsets); },
               [](HealthIcon& icon, const Value& v) { icon.iconOffsets = ScriptPair::fromValue(v, "iconOffsets"); });
    c.method("changeIcon", &HealthIcon::changeIcon);
    c.method("getCharacter", [](HealthIcon& icon) { return icon.getCharacter(); });
    c.method("swapOldIcon", &HealthIcon::swapOldIcon);
    c.method("updateHitbox", [](HealthIcon& icon) { icon.updateHitbox(); });
}

HealthIcon::HealthIcon(const std::string& character, bool isPlayer) : FlxSprite(0, 0), isPlayer(isPlayer) {
    isOldIcon = character == "bf-old";
    changeIcon(character);
    scrollFactor->set(0, 0);
}

std::string HealthIcon::iconKey(const std::string& character) {
    std::string key = "icons/" + character;
    // The second check tests whichever key the first one left, so a hit on the first form passes
    // both.
    if (!Paths::fileExists("images/" + key + ".png", Paths::AssetType::IMAGE)) key = "icons/icon-" + character;
    if (!Paths::fileExists("images/" + key + ".png", Paths::AssetType::IMAGE)) key = "icons/icon-face";
    return key;
}

void HealthIcon::changeIcon(const std::string& character) {
    if (character == char_) return;
    Ref<FlxGraphic> file = Paths::image(iconKey(character));
    if (file) {
        // The whole image is loaded first because width and height are read from it to get the
        // frame size.
        loadGraphic(file);
        const int frameW = static_cast<int>(width / 2);
        const int frameH = static_cast<int>(height);
        if (frameW > 0 && frameH > 0) loadGraphic(file, true, frameW, frameH);
        // Half of what the frame has beyond 150 pixels: a 400-pixel-wide image gives frames of 200
        // and offsets of 25, a 300-pixel one gives 0.
        iconOffsets[0] = iconOffsets[1] = (frameW - 150) / 2.0;
    }
    updateHitbox();
    // A frame rate of 0 keeps the animation from advancing by itself, so the face changes only
    // when a user sets the frame.
    animation->add(character, {0, 1}, 0, false, isPlayer);
    animation->play(character);
    char_ = character;
    const bool endsWithGf = character.size() >= 2 && character.compare(character.size() - 2, 2, "gf") == 0;
    antialiasing = endsWithGf;
}

void HealthIcon::swapOldIcon() {
    isOldIcon = !isOldIcon;
    changeIcon(isOldIcon ? "bf-old" : "bf");
}

void HealthIcon::update(double elapsed) {
    FlxSprite::update(elapsed);
    if (sprTracker) setPosition(sprTracker->x + sprTracker->getWidth() + 10, sprTracker->y - 30);
}

void HealthIcon::updateHitbox() {
    FlxSprite::updateHitbox();
    // The base update sets its own offset, so these values must be written after it.
    offset->x = iconOffsets[0];
    offset->y = iconOffsets[1];
}
