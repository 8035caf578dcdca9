#include "PauseSubState.h"

#include "core/ClassBuilder.h"

std::optional<std::string> PauseSubState::songName = std::string();

void PauseSubState::resetForTests() { songName = std::string(); }

REFLECT_CLASS(PauseSubState, "PauseSubState", MusicBeatSubstate) {
    c.staticField("songName", &PauseSubState::songName);
}
