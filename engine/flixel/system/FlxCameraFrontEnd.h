#pragma once
// FlxG.cameras: the camera list, drawn and composed in list order (the last
// camera is the top layer).
#include <vector>

#include "core/Object.h"

class FlxCamera;

class FlxCameraFrontEnd : public Object {
public:
    std::vector<Ref<FlxCamera>> list;

    // Appends the camera; with defaultDrawTarget it also joins
    // FlxCamera::defaultCameras.
    Ref<FlxCamera> add(const Ref<FlxCamera>& camera, bool defaultDrawTarget = false);
    // Takes the camera out of the list (and the default list); destroys it
    // when asked.
    void remove(const Ref<FlxCamera>& camera, bool destroy = true);
    // The list becomes [camera or a new game-size camera], which is FlxG.camera
    // and the only default camera (state switch).
    void reset(const Ref<FlxCamera>& newCamera = nullptr);
    void setDefaultDrawTarget(const Ref<FlxCamera>& camera, bool value);

    void update(double elapsed);

private:
    std::vector<Ref<FlxCamera>> snapshot_;
    bool updating_ = false;
};
