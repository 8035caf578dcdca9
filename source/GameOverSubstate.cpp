#include "GameOverSubstate.h"

#include "core/ClassBuilder.h"

std::string GameOverSubstate::characterName = "bf";
std::string GameOverSubstate::deathSoundName = "qvr_loss_sfx";
std::string GameOverSubstate::loopSoundName = "gameOver";
std::string GameOverSubstate::endSoundName = "gameOverEnd";
std::string GameOverSubstate::characterStuff;
WeakRef<GameOverSubstate> GameOverSubstate::instance;

void GameOverSubstate::resetVariables() {
    characterName = "bf";
    deathSoundName = "qvr_loss_sfx";
    loopSoundName = "gameOver";
    endSoundName = "gameOverEnd";
}

void GameOverSubstate::resetForTests() {
    resetVariables();
    characterStuff.clear();
    instance.reset();
}

REFLECT_CLASS(GameOverSubstate, "GameOverSubstate", MusicBeatSubstate) {
    c.staticField("characterName", &GameOverSubstate::characterName);
    c.staticField("deathSoundName", &GameOverSubstate::deathSoundName);
    c.staticField("loopSoundName", &GameOverSubstate::loopSoundName);
    c.staticField("endSoundName", &GameOverSubstate::endSoundName);
    c.staticField("characterStuff", &GameOverSubstate::characterStuff);
    c.staticField("instance", &GameOverSubstate::instance);
    c.staticMethod("resetVariables", &GameOverSubstate::resetVariables);
}
