/*
 * Draws a check box that plays a short transition whenever its value changes and then rests on a
 * still state. set_daValue starts the transition, and the animation controller's finish callback
 * leads to animationFinished, which picks the resting animation. Each animation has its own draw
 * offset, so they are all started through playWithOffset. update installs the callback and keeps
 * the box beside its tracked sprite.
 */
#include "CheckboxThingie.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/Math.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxPoint.h"

CheckboxThingie::CheckboxThingie(double x, double y, bool checked) : FlxSprite(x, y) {
    setFrames(Paths::getSparrowAtlas("checkboxanim"));
    if (animation) {
        animation->addByPrefix("unchecked", "checkbox0", 24, false);
        // Names are matched by prefix: the trailing 0 in "checkbox anim0" keeps these reverse
        // frames out of "checking".
        animation->addByPrefix("unchecking", "checkbox anim reverse", 24, false);
        animation->addByPrefix("checking", "checkbox anim0", 24, false);
        animation->addByPrefix("checked", "checkbox finish", 24, false);
    }
    antialiasing = ClientPrefs::globalAntialiasing;
    setGraphicSize(Math::floor(0.9 * width), 0);
    updateHitbox();
    // Naming a finished transition puts the box straight into its resting state, so it does not
    // animate on creation. set_daValue then finds that state playing and just stores the value.
    // This comes after updateHitbox, which sets the offset itself.
    animationFinished(checked ? "checking" : "unchecking");
    set_daValue(checked);
}

void CheckboxThingie::playWithOffset(const std::string& name, double ox, double oy) {
    if (animation) animation->play(name, true);
    offset->set(ox, oy);
}

// Assigning the value already shown, or being animated towards, does not restart anything; the
// opposite value interrupts a running transition.
bool CheckboxThingie::set_daValue(bool value) {
    std::string current = (animation && animation->curAnim) ? animation->curAnim->name : "";
    if (value) {
        if (current != "checked" && current != "checking") playWithOffset("checking", 34, 25);
    } else {
        if (current != "unchecked" && current != "unchecking") playWithOffset("unchecking", 25, 28);
    }
    daValue = value;
    return value;
}

void CheckboxThingie::animationFinished(const std::string& name) {
    if (name == "checking") playWithOffset("checked", 3, 12);
    else if (name == "unchecking") playWithOffset("unchecked", 0, 2);
}

void CheckboxThingie::update(double elapsed) {
    if (animation && !animation->finishCallback) {
        // Installed here rather than in the constructor: a callback must hold
        // a weak link, and the box is owned by a Ref only after construction.
        WeakRef<CheckboxThingie> weak = std::static_pointer_cast<CheckboxThingie>(shared_from_this());
        animation->finishCallback = [weak](const std::string& name) {
            if (Ref<CheckboxThingie> box = weak.lock()) box->animationFinished(name);
        };
    }
    if (sprTracker) {
        setPosition(sprTracker->x - 130 + offsetX, sprTracker->y + 30 + offsetY);
        if (copyAlpha) setAlpha(sprTracker->alpha());
    }
    FlxSprite::update(elapsed);
}

void CheckboxThingie::destroy() {
    sprTracker = nullptr;
    if (animation) animation->finishCallback = nullptr;
    FlxSprite::destroy();
}

REFLECT_CLASS(CheckboxThingie, "CheckboxThingie", FlxSprite) {
    c.noFactory();
    c.field("sprTracker", &CheckboxThingie::sprTracker);
    // Assignments by name go through the setter, so they animate too.
    c.property("daValue", &CheckboxThingie::daValue, [](CheckboxThingie& box, bool v) { box.set_daValue(v); });
    c.field("copyAlpha", &CheckboxThingie::copyAlpha);
    c.field("offsetX", &CheckboxThingie::offsetX);
    c.field("offsetY", &CheckboxThingie::offsetY);
    c.method("set_daValue", &CheckboxThingie::set_daValue);
    c.method("animationFinished", &CheckboxThingie::animationFinished);
}
