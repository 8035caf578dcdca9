#pragma once
// The pop-up that announces an unlocked achievement: a black panel at the
// top left with the icon, name and description. It fades in over 0.5 s,
// stays 2.5 s, fades out over 0.5 s and then calls onFinish once.
#include <functional>
#include <string>

#include "core/LifeLink.h"
#include "flixel/FlxCamera.h"
#include "flixel/group/FlxSpriteGroup.h"

class FlxTween;

class AchievementObject : public FlxTypedSpriteGroup<FlxSprite> {
public:
    REFLECTED_CLASS()

    std::function<void()> onFinish;
    Ref<FlxTween> alphaTween;

    // Saves the settings, builds the pop-up for the tag and starts its
    // fade-in; the owner adds it to its screen and may set onFinish.
    AchievementObject(const std::string& tag, const Ref<FlxCamera>& camera = nullptr);
    // A pop-up freed without destroy() stops its tween too.
    ~AchievementObject() override;

    // The same as making one.
    static Ref<AchievementObject> create(const std::string& tag, const Ref<FlxCamera>& camera = nullptr);

    void destroy() override;

private:
    void startFadeIn();
    void startFadeOut();

    // What the fade tweens hold: valid from the constructor on.
    LifeLink<AchievementObject> life_{this};
};
