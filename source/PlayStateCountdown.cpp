// The countdown before a song and the song's start.
#include "PlayState.h"

void PlayState::startCountdown() {}
