#pragma once
// Runs every flicker once per step; at most one flicker per object.
#include <vector>

#include "core/Object.h"

class FlxFlicker;

class FlxFlickerManager : public Object {
public:
    // The manager the game loop advances once per step.
    static Ref<FlxFlickerManager> globalManager;
    static FlxFlickerManager& global();

    void update(double elapsed);
    // Stops every flicker without calling its callbacks (state switch).
    void clear();

    void add(const Ref<FlxFlicker>& flicker);
    void remove(const FlxFlicker* flicker);
    // The running flicker of that object, or null.
    Ref<FlxFlicker> find(const Object* object) const;

    int count() const { return static_cast<int>(flickers_.size()); }

private:
    std::vector<Ref<FlxFlicker>> flickers_;
};
