// The player's keys: presses and releases from the stage's key listeners.
#include "PlayState.h"
#include "openfl/Event.h"

void PlayState::onKeyPress(const KeyboardEvent&) {}

void PlayState::onKeyRelease(const KeyboardEvent&) {}

void PlayState::keyShit() {}
