/*
 * Holds the named animations of one sprite, finds their frames by name and drives the current one.
 * The addBy methods only work out frame indices and leave the rest to add. animations_ holds this
 * controller's own animations, while borrowed_ may point to a set of definitions shared through
 * the frames collection, from which getByName makes an animation on first request. add and remove
 * first call ownBorrowed, which turns the set into a full list. Time goes from update to curAnim,
 * which calls back through showFrame, fireFrame and fireFinished.
 */
#include "flixel/animation/FlxAnimationController.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"

#include <algorithm>
#include <cctype>

#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationSet.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "core/StableSort.h"

REFLECT_CLASS(FlxAnimationController, "flixel.animation.FlxAnimationController", Object) {
    c.unlisted();
    c.noFactory();
    c.readOnly("curAnim", &FlxAnimationController::curAnim);
    c.property("name", &FlxAnimationController::name);
    c.property("frameIndex", &FlxAnimationController::frameIndex, &FlxAnimationController::setFrameIndex);
    c.property("frameName", &FlxAnimationController::frameName, &FlxAnimationController::setFrameName);
    c.property("finished", &FlxAnimationController::finished);
    // The paused state lives in the current animation, so writing the property calls pause or
    // resume and has no effect without one.
    c.property("paused", &FlxAnimationController::paused,
               [](FlxAnimationController& a, bool paused) { paused ? a.pause() : a.resume(); });
    c.property("numFrames", &FlxAnimationController::numFrames);
    c.method("add", &FlxAnimationController::add, {30.0, true, false, false});
    c.method("addByPrefix", &FlxAnimationController::addByPrefix, {30.0, true, false, false});
    c.method("addByIndices", &FlxAnimationController::addByIndices, {std::string(), 30.0, true, false, false});
    c.method("remove", &FlxAnimationController::remove);
    c.method("getByName", &FlxAnimationController::getByName);
    c.method("exists", &FlxAnimationController::exists);
    c.method("getNameList", &FlxAnimationController::getNameList);
    c.method("play", &FlxAnimationController::play, {false, false, 0});
    c.method("pause", &FlxAnimationController::pause);
    c.method("resume", &FlxAnimationController::resume);
    c.method("stop", &FlxAnimationController::stop);
    c.method("reset", &FlxAnimationController::reset);
}

namespace {

// The number formed by the name's trailing digits; -1 when it has none.
long long trailingNumber(const std::string& name) {
    // Walks back over the digits at the end: "idle0012" gives 12. A name without any gives -1 and
    // so sorts ahead of the numbered frames.
    std::size_t end = name.size(), start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
    if (start == end) return -1;
    // Any number of 18 digits fits a long long, so stoll cannot overflow; of a longer run only the
    // first 18 count.
    std::string digits = name.substr(start, std::min<std::size_t>(end - start, 18));
    return std::stoll(digits);
}

// prefix + digits + postfix, with the digits read as a number; -1 otherwise.
long long indexInName(const std::string& name, const std::string& prefix, const std::string& postfix) {
    // The extra 1 asks for at least one digit and keeps the lengths below from wrapping. With
    // prefix "run" and postfix ".png", "run03.png" gives 3 and "run.png" gives -1.
    if (name.size() < prefix.size() + postfix.size() + 1) return -1;
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    if (name.compare(name.size() - postfix.size(), postfix.size(), postfix) != 0) return -1;
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - postfix.size());
    // Here a longer run of digits is refused, not cut as in trailingNumber.
    if (digits.empty() || digits.size() > 18) return -1;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoll(digits);
}

}  // namespace

// References to animations may be held elsewhere and outlive the controller, so their raw parent
// pointers are cleared.
FlxAnimationController::~FlxAnimationController() {
    for (auto& animation : animations_) animation->detach();
}

// Searches only the animations already made; a name known just to borrowed_ gives end(). Adding to
// animations_ can invalidate the result.
std::vector<Ref<FlxAnimation>>::iterator FlxAnimationController::findEntry(const std::string& name) const {
    return std::find_if(animations_.begin(), animations_.end(),
                        [&](const Ref<FlxAnimation>& animation) { return animation->name == name; });
}

// Later calls then find no sprite: numFrames gives 0, frameIndex gives -1 and the addBy methods do
// nothing.
void FlxAnimationController::detach() {
    sprite_ = nullptr;
    for (auto& animation : animations_) animation->detach();
}

void FlxAnimationController::add(const std::string& name, const std::vector<int>& frames, double frameRate,
                                 bool looped, bool flipX, bool flipY) {
    // While a set is borrowed, getNameList reads only its definitions, so a new animation would be
    // missing from the names if the set were not taken over first.
    ownBorrowed();
    int available = sprite_ ? sprite_->numFrames() : 0;
    std::vector<int> kept;
    // Indices the sprite does not have are dropped: with 4 frames, {0, 3, 4} becomes {0, 3}.
    for (int index : frames)
        if (index >= 0 && index < available) kept.push_back(index);
    // Returns before the old entry is touched, so an animation of the same name survives a call
    // with no usable frames.
    if (kept.empty()) return;
    // Detaching stops a reference held elsewhere from driving the sprite. If the old animation was
    // current, nothing plays until the next play call.
    if (auto old = getByName(name)) {
        old->detach();
        if (curAnim == old) curAnim = nullptr;
    }
    auto made = makeRef<FlxAnimation>(this, name, std::move(kept), frameRate, looped, flipX, flipY);
    // A replacement takes the old slot, so the order of names stays the same.
    if (auto it = findEntry(name); it != animations_.end()) {
        *it = std::move(made);
        return;
    }
    animations_.push_back(std::move(made));
}

void FlxAnimationController::addByPrefix(const std::string& name, const std::string& prefix, double frameRate,
                                         bool looped, bool flipX, bool flipY) {
    if (!sprite_ || !sprite_->frames) return;
    const FlxFramesCollection& collection = *sprite_->frames;
    // Indices remembered in the collection spare the scan and the sort for a prefix seen before.
    if (const std::vector<int>* known = collection.knownPrefix(prefix)) {
        add(name, *known, frameRate, looped, flipX, flipY);
        return;
    }
    std::vector<std::pair<long long, int>> found;
    const auto& frames = collection.frames;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i]->name.compare(0, prefix.size(), prefix) == 0)
            found.emplace_back(trailingNumber(frames[i]->name), static_cast<int>(i));
    // Sorting by number puts "walk2" before "walk10", which a text sort would reverse. The sort is
    // stable, so frames with equal numbers keep their sheet order.
    stableMergeSort(found, [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> indices;
    for (auto& entry : found) indices.push_back(entry.second);
    // The list is stored before add filters it, and also when it is empty, in which case add makes
    // nothing.
    collection.rememberPrefix(prefix, indices);
    add(name, indices, frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByIndices(const std::string& name, const std::string& prefix,
                                          const std::vector<int>& indices, const std::string& postfix,
                                          double frameRate, bool looped, bool flipX, bool flipY) {
    if (!sprite_ || !sprite_->frames) return;
    const auto& frames = sprite_->frames->frames;
    std::vector<int> chosen;
    // Order and repeats are kept, so {2, 2, 0} holds frame 2 for two steps. A number such as 7
    // that no frame carries is skipped, which makes the animation shorter than the list.
    for (int wanted : indices) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // Numbers are compared, not text: "run3" and "run0003" both answer to 3, and the first
            // in the sheet is taken.
            if (indexInName(frames[i]->name, prefix, postfix) == wanted) {
                chosen.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    add(name, chosen, frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByNames(const std::string& name, const std::vector<std::string>& frameNames,
                                        double frameRate, bool looped, bool flipX, bool flipY) {
    if (!sprite_ || !sprite_->frames) return;
    std::vector<int> chosen;
    for (const std::string& frameName : frameNames) {
        int index = sprite_->frames->getIndexByName(frameName);
        if (index >= 0) chosen.push_back(index);
    }
    add(name, chosen, frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addShared(const std::string& key, const std::function<void()>& build) {
    // Noted before build runs, since build may give the sprite other frames. Its indices would
    // then belong to a different sheet and are not stored under this key.
    const FlxFramesCollection* collection = sprite_ ? sprite_->frames.get() : nullptr;
    const bool empty = animations_.empty() && !borrowed_;
    if (collection && empty) {
        if (auto known = collection->knownAnimations(key)) {
            // Nothing is made yet; getByName builds each animation when it is asked for.
            borrowed_ = std::move(known);
            return;
        }
    }
    build();
    // Only a builder that started from nothing made exactly the set the key names.
    if (collection && empty && sprite_ && sprite_->frames.get() == collection)
        collection->rememberAnimations(key, snapshot());
}

std::shared_ptr<const FlxAnimationSet> FlxAnimationController::snapshot() const {
    auto set = std::make_shared<FlxAnimationSet>();
    for (const Ref<FlxAnimation>& made : animations_) {
        const FlxAnimation& animation = *made;
        // The frame list is shared by pointer, not copied. Play state such as position or
        // direction is left out, so users of the set start fresh.
        set->definitions.push_back({animation.name, animation.frameList(), animation.frameRate(), animation.looped,
                                    animation.flipX, animation.flipY});
    }
    return set;
}

Ref<FlxAnimation> FlxAnimationController::makeAnimation(const FlxAnimationDef& definition) const {
    // The animation needs a mutable parent to show frames through, while getByName, which leads
    // here, is const.
    return makeRef<FlxAnimation>(const_cast<FlxAnimationController*>(this), definition.name, definition.frames,
                                 definition.frameRate, definition.looped, definition.flipX, definition.flipY);
}

void FlxAnimationController::ownBorrowed() {
    if (!borrowed_) return;
    // The move empties borrowed_, and the local pointer keeps the definitions alive for the loop.
    std::shared_ptr<const FlxAnimationSet> set = std::move(borrowed_);
    // The animations made so far take their places in the set's order.
    std::vector<Ref<FlxAnimation>> ordered;
    ordered.reserve(set->definitions.size());
    for (const FlxAnimationDef& definition : set->definitions) {
        auto it = findEntry(definition.name);
        // An animation already made is reused, so curAnim and references held elsewhere keep their
        // play state.
        ordered.push_back(it != animations_.end() ? *it : makeAnimation(definition));
    }
    // While a set is borrowed, animations_ holds only entries made from it, so the swap loses
    // none.
    animations_ = std::move(ordered);
}

bool FlxAnimationController::exists(const std::string& name) const {
    // Looks into the definitions as well, without making an animation.
    return findEntry(name) != animations_.end() || (borrowed_ && borrowed_->find(name));
}

void FlxAnimationController::remove(const std::string& name) {
    ownBorrowed();
    auto it = findEntry(name);
    if (it == animations_.end()) return;
    // curAnim is a strong reference and would otherwise keep the removed animation playing.
    if (curAnim == *it) curAnim = nullptr;
    (*it)->detach();
    animations_.erase(it);
}

Ref<FlxAnimation> FlxAnimationController::getByName(const std::string& name) const {
    auto it = findEntry(name);
    if (it != animations_.end()) return *it;
    const FlxAnimationDef* definition = borrowed_ ? borrowed_->find(name) : nullptr;
    if (!definition) return nullptr;
    // Appended in order of request; ownBorrowed later restores the order of the set.
    animations_.push_back(makeAnimation(*definition));
    return animations_.back();
}

std::vector<std::string> FlxAnimationController::getNameList() const {
    std::vector<std::string> names;
    // animations_ may hold only some of a borrowed set, so the names come from the definitions.
    if (borrowed_)
        for (const FlxAnimationDef& definition : borrowed_->definitions) names.push_back(definition.name);
    else
        for (const Ref<FlxAnimation>& animation : animations_) names.push_back(animation->name);
    return names;
}

void FlxAnimationController::destroyAnimations() {
    for (auto& animation : animations_) animation->detach();
    animations_.clear();
    // Drops this controller's share only; the definitions live on for other holders.
    borrowed_.reset();
    curAnim = nullptr;
}

void FlxAnimationController::play(const std::string& name, bool force, bool reversed, int frame) {
    Ref<FlxAnimation> animation = getByName(name);
    if (!animation) return;
    // Without force, asking again for the running animation changes nothing, so callers may do it
    // each frame. A paused one stays paused; a finished one starts over.
    if (curAnim == animation && !force && !curAnim->finished) return;
    // Set before play, which fires the frame callback: a listener that asks for name() gets the
    // new animation.
    curAnim = animation;
    animation->play(force, reversed, frame);
}

void FlxAnimationController::update(double elapsed) {
    // The local reference keeps the animation alive if a callback replaces or clears curAnim
    // during the update.
    if (Ref<FlxAnimation> animation = curAnim) animation->update(elapsed);
}

std::string FlxAnimationController::name() const { return curAnim ? curAnim->name : std::string(); }

int FlxAnimationController::frameIndex() const { return sprite_ ? sprite_->frameIndex() : -1; }

void FlxAnimationController::setFrameIndex(int index) {
    if (!sprite_) return;
    if (curAnim) {
        // Keeps the animation's position in step when the frame belongs to it.
        const auto& frames = curAnim->frames();
        // With frames {8, 9, 10}, index 9 moves the animation to position 1. If an index repeats,
        // its first place is used.
        auto it = std::find(frames.begin(), frames.end(), index);
        if (it != frames.end()) {
            curAnim->setCurFrame(static_cast<int>(it - frames.begin()));
            return;
        }
    }
    // A frame outside the animation is shown directly: no frame callback fires, and curAnim later
    // goes on from its old position.
    showFrame(index);
}

std::string FlxAnimationController::frameName() const {
    return sprite_ && sprite_->frame ? sprite_->frame->name : std::string();
}

void FlxAnimationController::setFrameName(const std::string& frameName) {
    if (!sprite_ || !sprite_->frames) return;
    int index = sprite_->frames->getIndexByName(frameName);
    // Goes through setFrameIndex so that the current animation follows the frame.
    if (index >= 0) setFrameIndex(index);
}

// Having no current animation counts as finished, but not as paused.
bool FlxAnimationController::finished() const { return !curAnim || curAnim->finished; }
bool FlxAnimationController::paused() const { return curAnim && curAnim->paused; }
void FlxAnimationController::pause() {
    if (curAnim) curAnim->pause();
}
void FlxAnimationController::resume() {
    if (curAnim) curAnim->resume();
}
void FlxAnimationController::stop() {
    if (curAnim) curAnim->stop();
}
void FlxAnimationController::reset() {
    // restart keeps the direction, so a reversed animation goes back to its last frame.
    if (curAnim) curAnim->restart();
}
int FlxAnimationController::numFrames() const { return sprite_ ? sprite_->numFrames() : 0; }

void FlxAnimationController::showFrame(int frameIndex) {
    if (sprite_) sprite_->showFrame(frameIndex);
}

void FlxAnimationController::fireFinished(const std::string& name) {
    if (finishCallback) {
        // Runs a copy, because the listener may replace or clear finishCallback, which would
        // destroy the function while it runs.
        auto fn = finishCallback;
        fn(name);
    }
}

void FlxAnimationController::fireFrame(const std::string& name, int frameNumber, int frameIndex) {
    if (callback) {
        // Copied for the same reason as in fireFinished.
        auto fn = callback;
        fn(name, frameNumber, frameIndex);
    }
}
