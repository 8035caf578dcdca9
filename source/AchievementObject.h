#pragma once
// The pop-up that announces an unlocked achievement: a black panel at the
// top left with the icon, name and description. It fades in over 0.5 s,
// stays 2.5 s, fades out over 0.5 s and then calls onFinish once.
#include <functional>
#include <string>

#include "flixel/FlxCamera.h"
#include "flixel/group/FlxSpriteGroup.h"

class FlxTween;

class AchievementObject : public FlxTypedSpriteGroup<FlxSprite> {
public:
    REFLECTED_CLASS()

    std::function<void()> onFinish;
    Ref<FlxTween> alphaTween;

    // Saves the settings and builds the pop-up for the tag (nothing fades
    // yet); use create(), which also starts the fade-in.
    AchievementObject(const std::string& tag, const Ref<FlxCamera>& camera = nullptr);

    // The pop-up with its fade-in running; the owner adds it to its screen.
    static Ref<AchievementObject> create(const std::string& tag, const Ref<FlxCamera>& camera = nullptr);

    void destroy() override;

private:
    void startFadeIn();
    void startFadeOut();
};
