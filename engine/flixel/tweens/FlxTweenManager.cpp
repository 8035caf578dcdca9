#include "flixel/tweens/FlxTweenManager.h"

#include <algorithm>

#include "flixel/tweens/FlxTween.h"

Ref<FlxTweenManager> FlxTweenManager::globalManager;

FlxTweenManager& FlxTweenManager::global() {
    if (!globalManager) globalManager = makeRef<FlxTweenManager>();
    return *globalManager;
}

void FlxTweenManager::update(double elapsed) {
    // A snapshot: callbacks may start, cancel or destroy any tween.
    const std::vector<Ref<FlxTween>> snapshot = tweens_;
    for (const Ref<FlxTween>& tween : snapshot) {
        if (!tween->registered_ || tween->manager() != this) continue;
        if (tween->active) tween->update(elapsed);
    }
}

void FlxTweenManager::clear() {
    const std::vector<Ref<FlxTween>> snapshot = std::move(tweens_);
    tweens_.clear();
    for (const Ref<FlxTween>& tween : snapshot) {
        tween->registered_ = false;
        tween->destroy();
    }
}

void FlxTweenManager::cancelTweensOf(const Ref<Object>& object, const std::vector<std::string>& fields) {
    if (!object) return;
    const std::vector<Ref<FlxTween>> snapshot = tweens_;
    for (const Ref<FlxTween>& tween : snapshot)
        if (tween->isTweenOf(object.get(), fields)) tween->cancel();
}

void FlxTweenManager::add(const Ref<FlxTween>& tween) {
    if (!tween) return;
    if (std::find(tweens_.begin(), tweens_.end(), tween) == tweens_.end()) tweens_.push_back(tween);
    tween->registered_ = true;
}

void FlxTweenManager::remove(const FlxTween* tween) {
    auto it = std::find_if(tweens_.begin(), tweens_.end(), [tween](const Ref<FlxTween>& t) { return t.get() == tween; });
    if (it == tweens_.end()) return;
    // Keep the tween alive until this call ends: the caller may be the tween.
    Ref<FlxTween> keep = *it;
    tweens_.erase(it);
    keep->registered_ = false;
}
