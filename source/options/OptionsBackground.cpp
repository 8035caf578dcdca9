/*
 * Builds a new sprite per call; the hitbox is refreshed before centring because screenCenter works
 * from width and height.
 */
#include "options/OptionsBackground.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "flixel/FlxSprite.h"

Ref<FlxSprite> OptionsBackground::make() {
    auto background = makeRef<FlxSprite>(0, 0, Paths::image("menuOption"));
    background->setColor(TINT);
    background->updateHitbox();
    background->screenCenter();
    background->antialiasing = ClientPrefs::globalAntialiasing;
    return background;
}
