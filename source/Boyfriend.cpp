/*
 * Handles the player's sing, miss and death animations ahead of the shared Character update, which
 * leaves hold timing to this class because isPlayer is true.
 */
#include "Boyfriend.h"

#include "core/ClassBuilder.h"
#include "flixel/animation/FlxAnimationController.h"

REFLECT_CLASS(Boyfriend, "Boyfriend", Character) {
    c.field("startedDeath", &Boyfriend::startedDeath);
}

Boyfriend::Boyfriend(double x, double y, const std::string& character) : Character(x, y, character, true) {}

void Boyfriend::update(double elapsed) {
    if (!debugMode && animation && animation->curAnim) {
        const std::string name = currentAnimName();
        if (name.rfind("sing", 0) == 0)
            holdTimer += elapsed;
        else
            holdTimer = 0;
        // Name and finished state are read once, before playAnim can change the current animation,
        // so both tests judge the same one.
        const bool finished = currentAnimFinished();
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, "miss") == 0 && finished)
            playAnim("idle", true, false, 10);
        // Until startedDeath is set, a finished "firstDeath" does not go on to the loop.
        if (name == "firstDeath" && finished && startedDeath) playAnim("deathLoop");
    }
    Character::update(elapsed);
}
