/*
 * Reuses pooled sprites to draw the burst of a well-hit note. spawnInto picks the sheet and colour
 * shift, takes a splash from the group and passes them to setupNoteSplash, which swaps the sheet
 * if needed, places the sprite and starts a random variant. update kills the splash when its
 * animation ends, which frees it for a later recycle.
 */
#include "NoteSplash.h"

#include "ClientPrefs.h"
#include "ColorSwap.h"
#include "Note.h"
#include "Paths.h"
#include "PlayState.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"

std::string NoteSplash::chartSkin() {
    std::string skin = PlayState::SONG.getString("splashSkin");
    return skin.empty() ? "noteSplashes" : skin;
}

void NoteSplash::spawnInto(const Ref<FlxTypedGroup<NoteSplash>>& group, double x, double y, int data,
                           const Ref<Note>& note) {
    if (!group) return;
    std::string texture = chartSkin();
    // A C++ remainder keeps the sign, so 4 is added before the second one: -1 becomes 3 and 5
    // becomes 1.
    const int lane = ((data % 4) + 4) % 4;
    // The settings hold degrees and per cent while the shift takes fractions: a hue of 90 becomes
    // 0.25.
    double hue = ClientPrefs::arrowHSVAt(lane, 0) / 360.0;
    double sat = ClientPrefs::arrowHSVAt(lane, 1) / 100.0;
    double brt = ClientPrefs::arrowHSVAt(lane, 2) / 100.0;
    if (note) {
        // May be empty; setupNoteSplash then falls back to the chart's sheet.
        texture = note->noteSplashTexture();
        hue = note->noteSplashHue();
        sat = note->noteSplashSat();
        brt = note->noteSplashBrt();
    }
    Ref<NoteSplash> splash = group->recycle([] { return makeRef<NoteSplash>(); });
    splash->setupNoteSplash(x, y, data, texture, hue, sat, brt);
    group->add(splash);
}

NoteSplash::NoteSplash(double x_, double y_, int note) : FlxSprite(x_, y_) {
    loadAnims(chartSkin());
    // Must exist before setupNoteSplash, which writes the shift through it.
    colorSwap = makeRef<ColorSwap>();
    shader = colorSwap->shader;
    setupNoteSplash(x_, y_, note);
    antialiasing = ClientPrefs::globalAntialiasing;
}

void NoteSplash::loadAnims(const std::string& skin) {
    setFrames(Paths::getSparrowAtlas(skin));
    static const char* const colours[4] = {"purple", "blue", "green", "red"};
    // Lane 2, variant 1 becomes "note2-1", cut from the frames "note splash green 1". The final
    // false turns looping off; a looping burst would never finish, so update would never kill it.
    for (int variant = 1; variant <= 2; ++variant)
        for (int lane = 0; lane < 4; ++lane)
            animation->addByPrefix("note" + std::to_string(lane) + "-" + std::to_string(variant),
                                   std::string("note splash ") + colours[lane] + " " + std::to_string(variant), 24,
                                   false);
    textureLoaded = skin;
}

void NoteSplash::setupNoteSplash(double x_, double y_, int note, const std::string& texture, double hueColor,
                                 double satColor, double brtColor) {
    // swagWidth is 112, so a receptor at (500, 300) puts the splash at (393.6, 188).
    setPosition(x_ - Note::swagWidth * 0.95, y_ - Note::swagWidth);
    setAlpha(0.6);
    std::string sheet = texture.empty() ? chartSkin() : texture;
    if (sheet != textureLoaded) loadAnims(sheet);
    colorSwap->set_hue(hueColor);
    colorSwap->set_saturation(satColor);
    colorSwap->set_brightness(brtColor);
    offset->set(10, 10);
    int variant = FlxG::random->int_(1, 2);
    // Forced restart: a reused splash may still hold this same animation in its finished state.
    animation->play("note" + std::to_string(note) + "-" + std::to_string(variant), true);
    if (animation->curAnim) animation->curAnim->setFrameRate(24 + FlxG::random->int_(-2, 2));
}

void NoteSplash::update(double elapsed) {
    if (animation->curAnim && animation->curAnim->finished) kill();
    FlxSprite::update(elapsed);
}

REFLECT_CLASS(NoteSplash, "NoteSplash", FlxSprite) {
    c.field("colorSwap", &NoteSplash::colorSwap);
    c.field("idleAnim", &NoteSplash::idleAnim);
    c.field("textureLoaded", &NoteSplash::textureLoaded);
    c.method("loadAnims", &NoteSplash::loadAnims);
    c.method("setupNoteSplash", &NoteSplash::setupNoteSplash, {0, "", 0.0, 0.0, 0.0});
}
