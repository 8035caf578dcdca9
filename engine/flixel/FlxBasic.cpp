#include "flixel/FlxBasic.h"

#include "flixel/FlxCamera.h"

void FlxBasic::destroy() {
    destroyed_ = true;
    cameras_.reset();
    exists = false;
    alive = false;
}

void FlxBasic::kill() {
    alive = false;
    exists = false;
}

void FlxBasic::revive() {
    alive = true;
    exists = true;
}

std::vector<Ref<FlxCamera>> FlxBasic::getCameras() const {
    if (cameras_) return *cameras_;
    if (const std::vector<Ref<FlxCamera>>* inherited = FlxCamera::inheritedCameras()) return *inherited;
    return FlxCamera::defaultCameras;
}

Ref<FlxCamera> FlxBasic::getCamera() const {
    if (cameras_) return cameras_->empty() ? nullptr : cameras_->front();
    if (const std::vector<Ref<FlxCamera>>* inherited = FlxCamera::inheritedCameras())
        return inherited->empty() ? nullptr : inherited->front();
    return FlxCamera::defaultCameras.empty() ? nullptr : FlxCamera::defaultCameras.front();
}
