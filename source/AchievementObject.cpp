/*
 * Builds the achievement pop-up and runs its life as two chained tweens. The constructor saves the
 * settings, looks the tag up, lays out the sprites, hides the group and starts the fade-in; the
 * end of that tween starts the fade-out, and the end of the fade-out calls onFinish. The tween
 * callbacks hold a link from life_ instead of the object, so they do nothing once it is gone.
 * alphaTween holds the tween in progress, which destroy() and the destructor cancel.
 */
#include "AchievementObject.h"

#include "Achievements.h"
#include "ClientPrefs.h"
#include "Paths.h"
#include "ScriptCallback.h"
#include "core/ClassBuilder.h"
#include "core/Math.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/NumTween.h"

AchievementObject::AchievementObject(const std::string& tag, const Ref<FlxCamera>& camera)
    : FlxTypedSpriteGroup<FlxSprite>(0, 0) {
    // The unlock that led here is on disk before anything shows.
    ClientPrefs::saveSettings();
    const int index = Achievements::getAchievementIndex(tag);

    auto panel = makeRef<FlxSprite>(60, 50);
    panel->makeGraphic(420, 120, 0xFF000000);
    panel->scrollFactor->set(0, 0);

    auto icon = makeRef<FlxSprite>(panel->x + 10, panel->y + 10);
    icon->loadGraphic(Paths::image("achievementgrid"), true, 150, 150);
    // A tag outside the table shows no icon frame (and empty texts).
    if (index >= 0 && icon->animation) {
        icon->animation->add("icon", {index}, 0, false);
        icon->animation->play("icon");
    } else {
        icon->visible = false;
    }
    // A 150 pixel frame becomes 100 wide. updateHitbox then makes width report that scaled size,
    // which the text position below depends on: 70 + 100 + 20 = 190.
    icon->setGraphicSize(Math::floor(icon->width * (2.0 / 3.0)));
    icon->updateHitbox();
    icon->antialiasing = ClientPrefs::globalAntialiasing;
    icon->scrollFactor->set(0, 0);

    auto name = makeRef<FlxText>(icon->x + icon->width + 20, icon->y + 16, 280, Achievements::nameAt(index), 16);
    name->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, "left");
    name->scrollFactor->set(0, 0);
    auto description = makeRef<FlxText>(name->x, name->y + 32, 280, Achievements::descriptionAt(index), 16);
    description->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, "left");
    description->scrollFactor->set(0, 0);

    // Members draw in the order they are added, so the panel has to come first to lie behind the
    // rest.
    add(panel);
    add(name);
    add(description);
    add(icon);

    std::vector<Ref<FlxCamera>> cameras = camera ? std::vector<Ref<FlxCamera>>{camera} : FlxCamera::defaultCameras;
    // Must come before startFadeIn, which tweens from the current alpha.
    setAlpha(0);
    for (const Ref<FlxSprite>& member : members())
        if (member) member->setCameras(cameras);
    startFadeIn();
}

AchievementObject::~AchievementObject() {
    // After destroy() the tween is already null, so this matters only when the last reference goes
    // without it.
    if (alphaTween) alphaTween->cancel();
}

Ref<AchievementObject> AchievementObject::create(const std::string& tag, const Ref<FlxCamera>& camera) {
    return makeRef<AchievementObject>(tag, camera);
}

void AchievementObject::startFadeIn() {
    auto link = life_.link();
    TweenOptions options;
    options.onComplete = [link](const Ref<FlxTween>&) {
        AchievementObject* self = link.get();
        // Both tests are needed: a destroyed pop-up that someone still references is reachable
        // through the link.
        if (self && !self->destroyed()) self->startFadeOut();
    };
    alphaTween = FlxTween::num(alpha(), 1, 0.5, options, [link](double value) {
        if (AchievementObject* self = link.get()) self->setAlpha(value);
    });
}

void AchievementObject::startFadeOut() {
    auto link = life_.link();
    TweenOptions options;
    // The delay runs from the end of the fade-in, so onFinish comes about 3.5 s after construction
    // (0.5 + 2.5 + 0.5).
    options.startDelay = 2.5;
    options.onComplete = [link](const Ref<FlxTween>&) {
        AchievementObject* self = link.get();
        if (!self || self->destroyed()) return;
        // Cleared before the handler runs, so a handler that destroys the pop-up does not cancel
        // the tween that is just completing.
        self->alphaTween = nullptr;
        if (self->onFinish) {
            auto finish = self->onFinish;  // may replace or clear itself
            finish();
        }
    };
    alphaTween = FlxTween::num(1, 0, 0.5, options, [link](double value) {
        if (AchievementObject* self = link.get()) self->setAlpha(value);
    });
}

void AchievementObject::destroy() {
    if (destroyed()) return;
    if (alphaTween) alphaTween->cancel();
    alphaTween = nullptr;
    // A pop-up destroyed early never reports a finish, and whatever the handler captured is
    // released here.
    onFinish = nullptr;
    FlxTypedSpriteGroup<FlxSprite>::destroy();
}

REFLECT_CLASS(AchievementObject, "AchievementObject", FlxSpriteGroupBase) {
    c.noFactory();
    // A script's function (or null) becomes the finish handler; anything
    // else is refused.
    ScriptCallback::reflect(c, "onFinish", &AchievementObject::onFinish);
    c.field("alphaTween", &AchievementObject::alphaTween);
}
