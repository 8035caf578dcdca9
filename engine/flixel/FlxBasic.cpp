#include "flixel/FlxBasic.h"

#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "flixel/FlxCamera.h"

REFLECT_CLASS(FlxBasic, EngineClass::Basic, Object) {
    c.unlisted();
    c.field("ID", &FlxBasic::ID);
    c.field("active", &FlxBasic::active);
    c.field("visible", &FlxBasic::visible);
    c.field("exists", &FlxBasic::exists);
    c.field("alive", &FlxBasic::alive);
    c.property("camera", &FlxBasic::getCamera, &FlxBasic::setCamera);
    c.property("cameras", &FlxBasic::getCameras,
               [](FlxBasic& basic, const std::vector<Ref<FlxCamera>>& cameras) { basic.setCameras(cameras); });
    c.method("kill", &FlxBasic::kill);
    c.method("revive", &FlxBasic::revive);
    c.method("destroy", &FlxBasic::destroy);
}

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

const std::vector<Ref<FlxCamera>>& FlxBasic::cameraList() const {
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
