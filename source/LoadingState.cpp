#include "LoadingState.h"

#include <string>

#include "MusicBeatState.h"
#include "Paths.h"
#include "StageData.h"
#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"

REFLECT_STATICS(LoadingState, "LoadingState") {
    c.staticMethod("getNextState", &LoadingState::getNextState, {false});
    c.staticMethod("loadAndSwitchState", &LoadingState::loadAndSwitchState, {false});
}

Ref<FlxState> LoadingState::getNextState(const Ref<FlxState>& target, bool stopMusic) {
    std::string directory = "shared";
    std::optional<std::string> requested = std::move(StageData::forceNextDirectory);
    StageData::forceNextDirectory.reset();
    if (requested && !requested->empty()) directory = *requested;
    Paths::setCurrentLevel(directory);
    Log::trace("Setting asset folder to " + directory);
    if (stopMusic && FlxG::sound && FlxG::sound->music) FlxG::sound->music->stop();
    return target;
}

void LoadingState::loadAndSwitchState(const Ref<FlxState>& target, bool stopMusic) {
    MusicBeatState::switchState(getNextState(target, stopMusic));
}
