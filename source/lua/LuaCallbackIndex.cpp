#include "lua/LuaCallbackIndex.h"

#include <array>

#include "lua/LuaCameraCallbacks.h"
#include "lua/LuaCharacterCallbacks.h"
#include "lua/LuaCutsceneCallbacks.h"
#include "lua/LuaHostCallbacks.h"
#include "lua/LuaInputCallbacks.h"
#include "lua/LuaPositionCallbacks.h"
#include "lua/LuaPropertyCallbacks.h"
#include "lua/LuaRandomCallbacks.h"
#include "lua/LuaSaveCallbacks.h"
#include "lua/LuaScoreCallbacks.h"
#include "lua/LuaSongCallbacks.h"
#include "lua/LuaSoundCallbacks.h"
#include "lua/LuaSpriteCallbacks.h"
#include "lua/LuaTextCallbacks.h"
#include "lua/LuaTimerCallbacks.h"
#include "lua/LuaTweenCallbacks.h"

namespace {

const LuaCallbackRow kRows[] = {
    // 1-4: song control
    {"addLuaScript", 2, &LuaSongCallbacks::addLuaScript},
    {"removeLuaScript", 2, &LuaSongCallbacks::removeLuaScript},
    {"loadSong", 2, &LuaSongCallbacks::loadSong},
    {"clearUnusedMemory", 0, &LuaSongCallbacks::clearUnusedMemory},
    // 5-6: script sprites
    {"loadGraphic", 2, &LuaSpriteCallbacks::loadGraphic},
    {"loadFrames", 3, &LuaSpriteCallbacks::loadFrames},
    // 7-15: property access
    {"getProperty", 1, &LuaPropertyCallbacks::getProperty},
    {"setProperty", 2, &LuaPropertyCallbacks::setProperty},
    {"getPropertyFromGroup", 3, &LuaPropertyCallbacks::getPropertyFromGroup},
    {"setPropertyFromGroup", 4, &LuaPropertyCallbacks::setPropertyFromGroup},
    {"removeFromGroup", 3, &LuaPropertyCallbacks::removeFromGroup},
    {"getPropertyFromClass", 2, &LuaPropertyCallbacks::getPropertyFromClass},
    {"setPropertyFromClass", 3, &LuaPropertyCallbacks::setPropertyFromClass},
    {"getObjectOrder", 1, &LuaPropertyCallbacks::getObjectOrder},
    {"setObjectOrder", 2, &LuaPropertyCallbacks::setObjectOrder},
    // 16-25: tweens and timers
    {"doTweenX", 5, &LuaTweenCallbacks::doTweenX},
    {"doTweenY", 5, &LuaTweenCallbacks::doTweenY},
    {"doTweenAngle", 5, &LuaTweenCallbacks::doTweenAngle},
    {"doTweenAlpha", 5, &LuaTweenCallbacks::doTweenAlpha},
    {"doTweenZoom", 5, &LuaTweenCallbacks::doTweenZoom},
    {"doTweenColor", 5, &LuaTweenCallbacks::doTweenColor},
    {"noteTweenX", 5, &LuaTweenCallbacks::noteTweenX},
    {"noteTweenY", 5, &LuaTweenCallbacks::noteTweenY},
    {"noteTweenAngle", 5, &LuaTweenCallbacks::noteTweenAngle},
    {"noteTweenDirection", 5, &LuaTweenCallbacks::noteTweenDirection},
    // 26-28: score, health and input
    {"mouseClicked", 1, &LuaInputCallbacks::mouseClicked},
    {"mousePressed", 1, &LuaInputCallbacks::mousePressed},
    {"mouseReleased", 1, &LuaInputCallbacks::mouseReleased},
    // 29-33: tweens and timers
    {"noteTweenAngle", 5, &LuaTweenCallbacks::noteTweenAngle},
    {"noteTweenAlpha", 5, &LuaTweenCallbacks::noteTweenAlpha},
    {"cancelTween", 1, &LuaTweenCallbacks::cancelTween},
    {"runTimer", 3, &LuaTimerCallbacks::runTimer},
    {"cancelTimer", 1, &LuaTimerCallbacks::cancelTimer},
    // 34-46: score, health and input
    {"addScore", 1, &LuaScoreCallbacks::addScore},
    {"addMisses", 1, &LuaScoreCallbacks::addMisses},
    {"addHits", 1, &LuaScoreCallbacks::addHits},
    {"setScore", 1, &LuaScoreCallbacks::setScore},
    {"setMisses", 1, &LuaScoreCallbacks::setMisses},
    {"setHits", 1, &LuaScoreCallbacks::setHits},
    {"setHealth", 1, &LuaScoreCallbacks::setHealth},
    {"addHealth", 1, &LuaScoreCallbacks::addHealth},
    {"getHealth", 0, &LuaScoreCallbacks::getHealth},
    {"getColorFromHex", 1, &LuaScoreCallbacks::getColorFromHex},
    {"keyJustPressed", 1, &LuaInputCallbacks::keyJustPressed},
    {"keyPressed", 1, &LuaInputCallbacks::keyPressed},
    {"keyReleased", 1, &LuaInputCallbacks::keyReleased},
    // 47-56: song control
    {"addCharacterToList", 2, &LuaSongCallbacks::addCharacterToList},
    {"precacheImage", 1, &LuaSongCallbacks::precacheImage},
    {"precacheSound", 1, &LuaSongCallbacks::precacheSound},
    {"precacheMusic", 1, &LuaSongCallbacks::precacheMusic},
    {"triggerEvent", 3, &LuaSongCallbacks::triggerEvent},
    {"startCountdown", 1, &LuaSongCallbacks::startCountdown},
    {"endSong", 0, &LuaSongCallbacks::endSong},
    {"restartSong", 1, &LuaSongCallbacks::restartSong},
    {"exitSong", 1, &LuaSongCallbacks::exitSong},
    {"getSongPosition", 0, &LuaSongCallbacks::getSongPosition},
    // 57-77: characters, camera and positions
    {"getCharacterX", 1, &LuaCharacterCallbacks::getCharacterX},
    {"setCharacterX", 2, &LuaCharacterCallbacks::setCharacterX},
    {"getCharacterY", 1, &LuaCharacterCallbacks::getCharacterY},
    {"setCharacterY", 2, &LuaCharacterCallbacks::setCharacterY},
    {"cameraSetTarget", 1, &LuaCameraCallbacks::cameraSetTarget},
    {"cameraShake", 3, &LuaCameraCallbacks::cameraShake},
    {"cameraFlash", 4, &LuaCameraCallbacks::cameraFlash},
    {"cameraFade", 4, &LuaCameraCallbacks::cameraFade},
    {"setRatingPercent", 1, &LuaScoreCallbacks::setRatingPercent},
    {"setRatingName", 1, &LuaScoreCallbacks::setRatingName},
    {"setRatingFC", 1, &LuaScoreCallbacks::setRatingFC},
    {"getMouseX", 1, &LuaInputCallbacks::getMouseX},
    {"getMouseY", 1, &LuaInputCallbacks::getMouseY},
    {"getMidpointX", 1, &LuaPositionCallbacks::getMidpointX},
    {"getMidpointY", 1, &LuaPositionCallbacks::getMidpointY},
    {"getGraphicMidpointX", 1, &LuaPositionCallbacks::getGraphicMidpointX},
    {"getGraphicMidpointY", 1, &LuaPositionCallbacks::getGraphicMidpointY},
    {"getScreenPositionX", 1, &LuaPositionCallbacks::getScreenPositionX},
    {"getScreenPositionY", 1, &LuaPositionCallbacks::getScreenPositionY},
    {"characterPlayAnim", 3, &LuaCharacterCallbacks::characterPlayAnim},
    {"characterDance", 1, &LuaCharacterCallbacks::characterDance},
    // 78-95: script sprites
    {"makeLuaSprite", 4, &LuaSpriteCallbacks::makeLuaSprite},
    {"makeAnimatedLuaSprite", 5, &LuaSpriteCallbacks::makeAnimatedLuaSprite},
    {"makeGraphic", 4, &LuaSpriteCallbacks::makeGraphic},
    {"addAnimationByPrefix", 5, &LuaSpriteCallbacks::addAnimationByPrefix},
    {"addAnimationByIndices", 5, &LuaSpriteCallbacks::addAnimationByIndices},
    {"objectPlayAnimation", 4, &LuaSpriteCallbacks::objectPlayAnimation},
    {"setScrollFactor", 3, &LuaSpriteCallbacks::setScrollFactor},
    {"addLuaSprite", 2, &LuaSpriteCallbacks::addLuaSprite},
    {"setGraphicSize", 3, &LuaSpriteCallbacks::setGraphicSize},
    {"scaleObject", 3, &LuaSpriteCallbacks::scaleObject},
    {"updateHitbox", 1, &LuaSpriteCallbacks::updateHitbox},
    {"updateHitboxFromGroup", 2, &LuaSpriteCallbacks::updateHitboxFromGroup},
    {"removeLuaSprite", 2, &LuaSpriteCallbacks::removeLuaSprite},
    {"setObjectCamera", 2, &LuaSpriteCallbacks::setObjectCamera},
    {"setBlendMode", 2, &LuaSpriteCallbacks::setBlendMode},
    {"screenCenter", 2, &LuaSpriteCallbacks::screenCenter},
    {"objectsOverlap", 2, &LuaSpriteCallbacks::objectsOverlap},
    {"getPixelColor", 3, &LuaSpriteCallbacks::getPixelColor},
    // 96-98: characters, camera and positions
    {"getRandomInt", 3, &LuaRandomCallbacks::getRandomInt},
    {"getRandomFloat", 3, &LuaRandomCallbacks::getRandomFloat},
    {"getRandomBool", 1, &LuaRandomCallbacks::getRandomBool},
    // 99-100: cutscenes, saves, files and presence
    {"startDialogue", 2, &LuaCutsceneCallbacks::startDialogue},
    {"startVideo", 1, &LuaCutsceneCallbacks::startVideo},
    // 101-112: sounds and music
    {"playMusic", 3, &LuaSoundCallbacks::playMusic},
    {"playSound", 3, &LuaSoundCallbacks::playSound},
    {"stopSound", 1, &LuaSoundCallbacks::stopSound},
    {"pauseSound", 1, &LuaSoundCallbacks::pauseSound},
    {"resumeSound", 1, &LuaSoundCallbacks::resumeSound},
    {"soundFadeIn", 4, &LuaSoundCallbacks::soundFadeIn},
    {"soundFadeOut", 3, &LuaSoundCallbacks::soundFadeOut},
    {"soundFadeCancel", 1, &LuaSoundCallbacks::soundFadeCancel},
    {"getSoundVolume", 1, &LuaSoundCallbacks::getSoundVolume},
    {"setSoundVolume", 2, &LuaSoundCallbacks::setSoundVolume},
    {"getSoundTime", 1, &LuaSoundCallbacks::getSoundTime},
    {"setSoundTime", 2, &LuaSoundCallbacks::setSoundTime},
    // 113-113: script texts and debug print
    {"debugPrint", 5, &LuaTextCallbacks::debugPrint},
    // 114-115: cutscenes, saves, files and presence
    {"close", 1, &LuaHostCallbacks::close},
    {"changePresence", 5, &LuaHostCallbacks::changePresence},
    // 116-130: script texts and debug print
    {"makeLuaText", 5, &LuaTextCallbacks::makeLuaText},
    {"setTextString", 2, &LuaTextCallbacks::setTextString},
    {"setTextSize", 2, &LuaTextCallbacks::setTextSize},
    {"setTextWidth", 2, &LuaTextCallbacks::setTextWidth},
    {"setTextBorder", 3, &LuaTextCallbacks::setTextBorder},
    {"setTextColor", 2, &LuaTextCallbacks::setTextColor},
    {"setTextFont", 2, &LuaTextCallbacks::setTextFont},
    {"setTextItalic", 2, &LuaTextCallbacks::setTextItalic},
    {"setTextAlignment", 2, &LuaTextCallbacks::setTextAlignment},
    {"getTextString", 1, &LuaTextCallbacks::getTextString},
    {"getTextSize", 1, &LuaTextCallbacks::getTextSize},
    {"getTextFont", 1, &LuaTextCallbacks::getTextFont},
    {"getTextWidth", 1, &LuaTextCallbacks::getTextWidth},
    {"addLuaText", 1, &LuaTextCallbacks::addLuaText},
    {"removeLuaText", 2, &LuaTextCallbacks::removeLuaText},
    // 131-135: cutscenes, saves, files and presence
    {"initSaveData", 2, &LuaSaveCallbacks::initSaveData},
    {"flushSaveData", 1, &LuaSaveCallbacks::flushSaveData},
    {"getDataFromSave", 2, &LuaSaveCallbacks::getDataFromSave},
    {"setDataFromSave", 3, &LuaSaveCallbacks::setDataFromSave},
    {"getTextFromFile", 2, &LuaSaveCallbacks::getTextFromFile},
    // 136-144: script sprites
    {"luaSpriteMakeGraphic", 4, &LuaSpriteCallbacks::luaSpriteMakeGraphic},
    {"luaSpriteAddAnimationByPrefix", 5, &LuaSpriteCallbacks::luaSpriteAddAnimationByPrefix},
    {"luaSpriteAddAnimationByIndices", 5, &LuaSpriteCallbacks::luaSpriteAddAnimationByIndices},
    {"luaSpritePlayAnimation", 3, &LuaSpriteCallbacks::luaSpritePlayAnimation},
    {"setLuaSpriteCamera", 2, &LuaSpriteCallbacks::setLuaSpriteCamera},
    {"setLuaSpriteScrollFactor", 3, &LuaSpriteCallbacks::setLuaSpriteScrollFactor},
    {"scaleLuaSprite", 3, &LuaSpriteCallbacks::scaleLuaSprite},
    {"getPropertyLuaSprite", 2, &LuaSpriteCallbacks::getPropertyLuaSprite},
    {"setPropertyLuaSprite", 3, &LuaSpriteCallbacks::setPropertyLuaSprite},
    // 145-146: sounds and music
    {"musicFadeIn", 3, &LuaSoundCallbacks::musicFadeIn},
    {"musicFadeOut", 2, &LuaSoundCallbacks::musicFadeOut},
};

}  // namespace

std::span<const LuaCallbackRow> LuaCallbackIndex::rows() { return kRows; }
