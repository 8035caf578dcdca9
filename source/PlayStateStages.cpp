// The scenery of the built-in stages.
#include "PlayState.h"

void PlayState::buildStageScenery() {
    // No stage builds scenery in code yet: every stage is dressed by its
    // stage script, as a mod's own stage is.
}

void PlayState::resetFastCar() {}

void PlayState::updateStageEffects(double) {}

void PlayState::spawnRandomImages() {}

void PlayState::stageBeatEffects() {}

void PlayState::songStepEffects() {}
