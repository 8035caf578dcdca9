#pragma once
// The wipe that hides every change of screen: a black area with a soft
// gradient edge sweeping down over the view. The wipe out covers the view and
// then runs finishCallback; the fade-in starts covered, uncovers the view and
// closes itself.
#include <functional>

#include "MusicBeatSubstate.h"

class FlxCamera;
class FlxSprite;
class FlxTween;

class CustomFadeTransition : public MusicBeatSubstate {
public:
    REFLECTED_CLASS()

    Ref<FlxTween> leTween;
    bool isTransIn = false;
    Ref<FlxSprite> transBlack;
    Ref<FlxSprite> transGradient;

    // The camera the next wipe draws on; every construction takes it and clears it.
    static Ref<FlxCamera> nextCamera;
    // What a wipe out runs when it has covered the view, and again when destroyed.
    static std::function<void()> finishCallback;

    CustomFadeTransition(double duration, bool isTransIn);
    ~CustomFadeTransition() override;

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

private:
    void pinBlackToGradient();

    // The fade-in's movement (not script-visible: scripts only see leTween).
    Ref<FlxTween> fadeInTween_;
};
