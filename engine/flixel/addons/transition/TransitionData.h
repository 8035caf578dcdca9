#pragma once
// How a state's wipe in or out would look: kind, colour and length. States
// keep what they were given; the engine plays no transition of its own.
#include "core/Object.h"

enum class TransitionType { NONE, TILES, FADE };

class TransitionData : public Object {
public:
    TransitionType type = TransitionType::NONE;
    unsigned int color = 0xFF000000u;
    double duration = 1;

    TransitionData() = default;
    TransitionData(TransitionType type, unsigned int color, double duration)
        : type(type), color(color), duration(duration) {}
};
