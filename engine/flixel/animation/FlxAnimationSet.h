#pragma once
// Animation definitions as they were added, in that order: what every sprite
// of one sheet that adds the same animations can share. A sprite makes an
// animation of its own (frame, timer, direction) only when it first uses it.
#include <memory>
#include <string>
#include <vector>

struct FlxAnimationDef {
    std::string name;
    // Shared with the animations made from the definition.
    std::shared_ptr<const std::vector<int>> frames;
    double frameRate = 30;
    bool looped = true;
    bool flipX = false;
    bool flipY = false;
};

struct FlxAnimationSet {
    std::vector<FlxAnimationDef> definitions;

    // Null when absent.
    const FlxAnimationDef* find(const std::string& name) const {
        for (const FlxAnimationDef& definition : definitions)
            if (definition.name == name) return &definition;
        return nullptr;
    }
};
