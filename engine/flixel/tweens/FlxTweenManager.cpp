/*
 * Keeps the list of registered tweens and passes the game's steps on to them. registered_ mirrors
 * membership in that list, so add(), remove() and clear() change both together.
 */
#include "flixel/tweens/FlxTweenManager.h"

Ref<FlxTweenManager> FlxTweenManager::globalManager;

FlxTweenManager& FlxTweenManager::global() {
    if (!globalManager) globalManager = makeRef<FlxTweenManager>();
    return *globalManager;
}

void FlxTweenManager::update(double elapsed) {
    // Callbacks may start, cancel or destroy any tween during the walk.
    tweens_.walk([elapsed](const Ref<FlxTween>& tween) {
        if (tween->registered_ && tween->active) tween->update(elapsed);
    });
}

void FlxTweenManager::clear() {
    for (const Ref<FlxTween>& tween : tweens_.takeAll()) {
        // Cleared first, so that cancel() inside destroy() returns early: the list has already
        // been emptied.
        tween->registered_ = false;
        tween->destroy();
    }
}

void FlxTweenManager::cancelTweensOf(const Ref<Object>& object, const std::vector<std::string>& fields) {
    if (!object) return;
    tweens_.walk([&](const Ref<FlxTween>& tween) {
        if (tween->isTweenOf(object.get(), fields)) tween->cancel();
    });
}

void FlxTweenManager::add(const Ref<FlxTween>& tween) {
    if (!tween) return;
    tweens_.add(tween);
    tween->registered_ = true;
}

void FlxTweenManager::remove(FlxTween* tween) {
    if (!tween || !tweens_.contains(*tween)) return;
    // The flag goes first: removal may release the last reference to the tween.
    tween->registered_ = false;
    tweens_.remove(*tween);
}
