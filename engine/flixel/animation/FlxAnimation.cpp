/*
 * Moves one animation through its frame list and tells its controller what to show. update turns
 * elapsed time into a number of due steps, step moves the position or ends the run, and show hands
 * the frame to the controller. After detach the position still advances, but nothing is shown or
 * reported.
 */
#include "flixel/animation/FlxAnimation.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"

#include <algorithm>
#include <cmath>

#include "flixel/animation/FlxAnimationController.h"

REFLECT_CLASS(FlxAnimation, "flixel.animation.FlxAnimation", Object) {
    c.unlisted();
    c.noFactory();
    c.readOnly("name", &FlxAnimation::name);
    c.property("curFrame", &FlxAnimation::curFrame, &FlxAnimation::setCurFrame);
    c.property("numFrames", &FlxAnimation::numFrames);
    c.property("frames", [](FlxAnimation& a) { return a.frames(); }).asStored();
    c.property("frameRate", &FlxAnimation::frameRate, &FlxAnimation::setFrameRate);
    c.field("looped", &FlxAnimation::looped);
    c.field("reversed", &FlxAnimation::reversed);
    c.readOnly("finished", &FlxAnimation::finished);
    c.field("paused", &FlxAnimation::paused);
    c.field("flipX", &FlxAnimation::flipX);
    c.field("flipY", &FlxAnimation::flipY);
    c.method("restart", &FlxAnimation::restart);
    c.method("reverse", &FlxAnimation::reverse);
    c.method("pause", &FlxAnimation::pause);
    c.method("resume", &FlxAnimation::resume);
    c.method("stop", &FlxAnimation::stop);
}

namespace {
// Float sums of 1/rate drift; a step is due within this margin.
constexpr double TIMER_EPSILON = 1e-9;
}

FlxAnimation::FlxAnimation(FlxAnimationController* parent, std::string name, std::vector<int> frames,
                           double frameRate, bool looped, bool flipX, bool flipY)
    : FlxAnimation(parent, std::move(name), std::make_shared<const std::vector<int>>(std::move(frames)), frameRate,
                   looped, flipX, flipY) {}

FlxAnimation::FlxAnimation(FlxAnimationController* parent, std::string name, FrameList frames, double frameRate,
                           bool looped, bool flipX, bool flipY)
    : name(std::move(name)), looped(looped), flipX(flipX), flipY(flipY), parent_(parent),
      frames_(frames ? std::move(frames) : std::make_shared<const std::vector<int>>()), frameRate_(frameRate) {}

int FlxAnimation::currentFrameIndex() const {
    if (frames_->empty()) return -1;
    // curFrame_ is a position in the list, not a sprite frame: with frames {4, 5, 6} and position
    // 1 the result is 5.
    return (*frames_)[static_cast<std::size_t>(std::clamp(curFrame_, 0, numFrames() - 1))];
}

void FlxAnimation::show() {
    if (parent_ && !frames_->empty()) {
        // The sprite changes before the callback fires, so a listener already finds the new frame
        // on it.
        parent_->showFrame(currentFrameIndex());
        parent_->fireFrame(name, curFrame_, currentFrameIndex());
    }
}

void FlxAnimation::setCurFrame(int frame) {
    if (frames_->empty()) return;
    curFrame_ = std::clamp(frame, 0, numFrames() - 1);
    timer_ = 0;
    finished = false;
    show();
}

void FlxAnimation::restart() {
    play(true, reversed, 0);
}

void FlxAnimation::reverse() {
    reversed = !reversed;
    // update returns early on finished or paused, and stop sets both, so both are cleared. A
    // running animation keeps its timer and only turns round.
    if (finished) {
        finished = false;
        paused = false;
        timer_ = 0;
    }
}

void FlxAnimation::play(bool force, bool reverse, int frame) {
    (void)force;
    reversed = reverse;
    paused = false;
    finished = false;
    timer_ = 0;
    if (frames_->empty()) return;
    int n = numFrames();
    int clamped = std::clamp(frame, 0, n - 1);
    // With 5 frames, a reversed start at frame 1 begins at position 3.
    curFrame_ = reversed ? n - 1 - clamped : clamped;
    show();
}

void FlxAnimation::update(double elapsed) {
    if (paused || finished || !(frameRate_ > 0) || frames_->empty()) return;
    const double delay = 1.0 / frameRate_;
    timer_ += elapsed;
    if (!(timer_ + TIMER_EPSILON >= delay)) return;
    // The steps due are counted by division, so any frame rate costs the same.
    double due = std::floor((timer_ + TIMER_EPSILON) / delay);
    // At 10 frames a second, 0.25 seconds make 2 steps due and leave 0.05 in the timer. The max
    // catches a step taken early within the margin, which would leave a tiny negative rest.
    timer_ = std::isfinite(due) ? std::max(0.0, timer_ - due * delay) : 0.0;
    const int n = numFrames();
    double steps;
    // With 4 looped frames, 10 due steps shrink to 2, so frame callbacks fire for those two only.
    if (looped) {
        // Whole rounds end where they began: only the rest is stepped.
        steps = std::isfinite(due) ? std::fmod(due, n) : 0;
    } else {
        // The frames left to the end, then the step that finishes.
        double left = reversed ? curFrame_ : n - 1 - curFrame_;
        // With 4 frames, going forward from position 2, one frame is left, so at most 2 steps run:
        // one shows the last frame and one finishes.
        steps = std::min(due, left + 1);
    }
    // A frame callback may stop the animation, so finished is tested before each step.
    for (int i = 0; i < static_cast<int>(steps) && !finished; ++i) step();
}

void FlxAnimation::step() {
    int last = numFrames() - 1;
    bool atEnd = reversed ? curFrame_ <= 0 : curFrame_ >= last;
    if (atEnd) {
        if (looped) {
            curFrame_ = reversed ? last : 0;
            show();
        } else {
            // Set before the callback, so that a listener which plays the animation again does not
            // have its reset overwritten.
            finished = true;
            if (parent_) parent_->fireFinished(name);
        }
    } else {
        curFrame_ += reversed ? -1 : 1;
        show();
    }
}
