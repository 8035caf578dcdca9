#include "PlayState.h"

#include "core/ClassBuilder.h"

int PlayState::storyWeek = 0;
bool PlayState::isStoryMode = false;
int PlayState::storyDifficulty = 1;
std::int32_t PlayState::campaignScore = 0;

void PlayState::resetForTests() {
    storyWeek = 0;
    isStoryMode = false;
    storyDifficulty = 1;
    campaignScore = 0;
}

REFLECT_STATICS(PlayState, "PlayState") {
    c.staticField("storyWeek", &PlayState::storyWeek);
    c.staticField("isStoryMode", &PlayState::isStoryMode);
    c.staticField("storyDifficulty", &PlayState::storyDifficulty);
    c.staticField("campaignScore", &PlayState::campaignScore);
}
