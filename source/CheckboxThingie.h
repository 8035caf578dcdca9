#pragma once
// The animated check box beside an on/off option: follows its row's name
// text, takes its alpha, and animates towards each value assigned to it.
#include <string>

#include "flixel/FlxSprite.h"

class CheckboxThingie : public FlxSprite {
public:
    REFLECTED_CLASS()

    Ref<FlxSprite> sprTracker;
    // The checked state; assign through set_daValue.
    bool daValue = false;
    bool copyAlpha = true;
    double offsetX = 0;
    double offsetY = 0;

    explicit CheckboxThingie(double x = 0, double y = 0, bool checked = false);

    bool set_daValue(bool value);
    // Ends a transition: "checking" settles on "checked", "unchecking" on "unchecked".
    void animationFinished(const std::string& name);
    void update(double elapsed) override;
    void destroy() override;

private:
    void playWithOffset(const std::string& name, double ox, double oy);
};
