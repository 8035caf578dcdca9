#pragma once
// One named animation: frame indices into its sprite's frames, a rate and
// the play state (current frame, direction, finished, paused).
#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"

class FlxAnimationController;

class FlxAnimation : public Object {
public:
    REFLECTED_CLASS()
    // The frames of an animation, shared by every sprite that plays the same
    // definition (never changed once made).
    using FrameList = std::shared_ptr<const std::vector<int>>;

    std::string name;
    bool looped = true;
    bool reversed = false;
    bool finished = false;
    bool paused = false;
    bool flipX = false;
    bool flipY = false;

    FlxAnimation(FlxAnimationController* parent, std::string name, std::vector<int> frames, double frameRate = 30,
                 bool looped = true, bool flipX = false, bool flipY = false);
    FlxAnimation(FlxAnimationController* parent, std::string name, FrameList frames, double frameRate = 30,
                 bool looped = true, bool flipX = false, bool flipY = false);

    // Indices into the sprite's frames, in play order.
    const std::vector<int>& frames() const { return *frames_; }
    const FrameList& frameList() const { return frames_; }
    int numFrames() const { return static_cast<int>(frames_->size()); }
    // Position in `frames` of the shown frame.
    int curFrame() const { return curFrame_; }
    // Clamps, shows that frame, restarts its timer and clears `finished`.
    void setCurFrame(int frame);
    double frameRate() const { return frameRate_; }
    // Fractions allowed; 0 or less freezes the animation.
    void setFrameRate(double rate) { frameRate_ = rate; }
    // Index into the sprite's frames of the shown frame (-1 when none).
    int currentFrameIndex() const;

    // First frame of its direction, not finished, not paused.
    void restart();
    // Turns the direction; a finished animation runs again from where it stands.
    void reverse();
    void pause() { paused = true; }
    void resume() { paused = false; }
    void stop() {
        finished = true;
        paused = true;
    }

    // Starts from frame (counted from the end when reversed).
    void play(bool force = false, bool reversed = false, int frame = 0);
    void update(double elapsed);

    // The controller goes away before its animations may.
    void detach() { parent_ = nullptr; }

private:
    void show();
    // One frame on (or round, or the finish).
    void step();
    FlxAnimationController* parent_;
    FrameList frames_;
    double frameRate_ = 30;
    int curFrame_ = 0;
    double timer_ = 0;
};
