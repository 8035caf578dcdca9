#include "flixel/system/FlxCameraFrontEnd.h"

#include <algorithm>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"

Ref<FlxCamera> FlxCameraFrontEnd::add(const Ref<FlxCamera>& camera, bool defaultDrawTarget) {
    if (!camera) return nullptr;
    if (std::find(list.begin(), list.end(), camera) == list.end()) list.push_back(camera);
    if (defaultDrawTarget) setDefaultDrawTarget(camera, true);
    return camera;
}

void FlxCameraFrontEnd::remove(const Ref<FlxCamera>& camera, bool destroy) {
    if (!camera) return;
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
    setDefaultDrawTarget(camera, false);
    if (FlxG::camera == camera) FlxG::camera = list.empty() ? nullptr : list.front();
    if (destroy) camera->destroy();
}

void FlxCameraFrontEnd::setDefaultDrawTarget(const Ref<FlxCamera>& camera, bool value) {
    auto& defaults = FlxCamera::defaultCameras;
    auto it = std::find(defaults.begin(), defaults.end(), camera);
    if (value && it == defaults.end()) defaults.push_back(camera);
    if (!value && it != defaults.end()) defaults.erase(it);
}

void FlxCameraFrontEnd::reset(const Ref<FlxCamera>& newCamera) {
    std::vector<Ref<FlxCamera>> old;
    old.swap(list);
    for (auto& camera : old)
        if (camera != newCamera) camera->destroy();
    Ref<FlxCamera> main = newCamera ? newCamera : makeRef<FlxCamera>();
    list.push_back(main);
    FlxG::camera = main;
    FlxCamera::defaultCameras = {main};
}

void FlxCameraFrontEnd::update(double elapsed) {
    // Over a snapshot: an effect's callback may add or remove cameras. The
    // snapshot's storage is kept between frames; a nested update (a callback
    // that updates the cameras again) walks its own copy.
    auto walk = [elapsed](const std::vector<Ref<FlxCamera>>& cameras) {
        for (const auto& camera : cameras)
            if (camera && camera->exists && camera->active) camera->update(elapsed);
    };
    if (updating_) {
        walk(std::vector<Ref<FlxCamera>>(list));
        return;
    }
    // Emptied after the walk, even one a callback ends with an error, so a
    // camera removed meanwhile is not kept alive.
    struct EndWalk {
        FlxCameraFrontEnd& cameras;
        ~EndWalk() {
            cameras.snapshot_.clear();
            cameras.updating_ = false;
        }
    } endWalk{*this};
    updating_ = true;
    snapshot_.assign(list.begin(), list.end());
    walk(snapshot_);
}
