#pragma once
// The player's character: holds its sing pose by its own timer, returns
// from a miss animation to "idle", and loops the death animation.
#include "Character.h"

class Boyfriend : public Character {
public:
    REFLECTED_CLASS()
    bool startedDeath = false;

    Boyfriend(double x, double y, const std::string& character = "bf");
    void update(double elapsed) override;
};
