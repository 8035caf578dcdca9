#pragma once
// A sprite's animations (`sprite.animation`): adds them from frame indices
// or frame names, plays one at a time and advances it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/SharedFunction.h"

class FlxAnimation;
class FlxSprite;
struct FlxAnimationDef;
struct FlxAnimationSet;

class FlxAnimationController : public Object {
public:
    REFLECTED_CLASS()
    Ref<FlxAnimation> curAnim;
    // Called once when a non-looping animation finishes, with its name.
    SharedFunction<void(const std::string&)> finishCallback;
    // Called on each frame change: (name, frame number, frame index).
    SharedFunction<void(const std::string&, int, int)> callback;

    explicit FlxAnimationController(FlxSprite* sprite) : sprite_(sprite) {}
    ~FlxAnimationController() override;

    // Indices out of range are dropped; with none left nothing is added.
    // A name already present is replaced.
    void add(const std::string& name, const std::vector<int>& frames, double frameRate = 30, bool looped = true,
             bool flipX = false, bool flipY = false);
    // Frames whose names start with prefix, ordered by their trailing number.
    void addByPrefix(const std::string& name, const std::string& prefix, double frameRate = 30, bool looped = true,
                     bool flipX = false, bool flipY = false);
    // For each index: the first frame named prefix + digits + postfix whose
    // digits read as that number.
    void addByIndices(const std::string& name, const std::string& prefix, const std::vector<int>& indices,
                      const std::string& postfix = "", double frameRate = 30, bool looped = true, bool flipX = false,
                      bool flipY = false);
    // Frames by exact names, in the given order.
    void addByNames(const std::string& name, const std::vector<std::string>& frameNames, double frameRate = 30,
                    bool looped = true, bool flipX = false, bool flipY = false);
    // Runs `build` (which adds animations here) unless another sprite of the
    // same frames already ran a builder under `key`: then an empty controller
    // borrows the definitions it made instead, and makes each animation of
    // its own when it is first played or asked for. One key must always name
    // the same additions.
    void addShared(const std::string& key, const std::function<void()>& build);
    void remove(const std::string& name);
    Ref<FlxAnimation> getByName(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::vector<std::string> getNameList() const;
    // Removes every animation (frames change).
    void destroyAnimations();

    // Unknown name: nothing. The running animation again, unforced and not
    // finished: nothing.
    void play(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
    void update(double elapsed);

    // Name of the current animation, empty when none.
    std::string name() const;
    // Index into the sprite's frames of the shown frame.
    int frameIndex() const;
    void setFrameIndex(int index);
    std::string frameName() const;
    void setFrameName(const std::string& frameName);
    bool finished() const;
    bool paused() const;
    void pause();
    void resume();
    void stop();
    void reset();
    int numFrames() const;

    // Called by animations.
    void showFrame(int frameIndex);
    void fireFinished(const std::string& name);
    void fireFrame(const std::string& name, int frameNumber, int frameIndex);

    // The sprite is going away.
    void detach();

private:
    // The borrowed definitions become animations of this controller, in
    // their order, before anything is added or removed.
    void ownBorrowed();
    Ref<FlxAnimation> makeAnimation(const FlxAnimationDef& definition) const;
    std::shared_ptr<const FlxAnimationSet> snapshot() const;

    FlxSprite* sprite_;
    // The animation objects made so far, found by the name each carries (a
    // short list: a note has one or two, a character a few dozen). Made on
    // first use from `borrowed_`, so reads fill it too; once nothing is
    // borrowed it holds the animations in the order they were first added.
    std::vector<Ref<FlxAnimation>>::iterator findEntry(const std::string& name) const;
    mutable std::vector<Ref<FlxAnimation>> animations_;
    std::shared_ptr<const FlxAnimationSet> borrowed_;
};
