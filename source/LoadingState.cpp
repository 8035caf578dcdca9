/*
 * Sets up the next screen's asset level and early picture loads before the switch to it starts.
 * loadAndSwitchState runs getNextState first, which uses up StageData's pending directory, and
 * hands the returned screen to MusicBeatState. Only a PlayState target starts the prefetch, which
 * works from PlayState::SONG.
 */
#include "LoadingState.h"

#include <string>

#include "Character.h"
#include "MusicBeatState.h"
#include "Paths.h"
#include "PlayState.h"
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
    // The pending directory serves one call. A moved-from optional still counts as holding a
    // value, so the reset is what lets the next call fall back to "shared".
    std::optional<std::string> requested = std::move(StageData::forceNextDirectory);
    StageData::forceNextDirectory.reset();
    if (requested && !requested->empty()) directory = *requested;
    Paths::setCurrentLevel(directory);
    Log::trace("Setting asset folder to " + directory);
    if (stopMusic && FlxG::sound && FlxG::sound->music) FlxG::sound->music->stop();
    if (refCast<PlayState>(target)) prefetchSongPictures(PlayState::SONG);
    return target;
}

std::string LoadingState::girlfriendForStage(const std::string& stage) {
    if (stage == "limo") return "gf-car";
    if (stage == "mall" || stage == "mallEvil") return "gf-christmas";
    if (stage == "school" || stage == "schoolEvil") return "gf-pixel";
    return "gf";
}

void LoadingState::prefetchSongPictures(const Value& chart) {
    if (chart.isNull()) return;
    std::string girlfriend = chart.getString("gfVersion");
    // A gfVersion in the chart wins; otherwise the stage decides, so "mallEvil" gives
    // "gf-christmas" and a stage not listed gives "gf".
    if (girlfriend.empty()) girlfriend = girlfriendForStage(StageData::chooseStage(chart));
    for (const std::string& character :
         {chart.getString("player1", "bf"), chart.getString("player2", "dad"), girlfriend}) {
        const std::string image = Character::loadCharacterFile(character).getString("image");
        if (!image.empty()) Paths::prefetchImage(image);
    }
    const std::string arrows = chart.getString("arrowSkin"), splashes = chart.getString("splashSkin");
    // An empty skin name stands for the default sheet, so there is a picture to ask for in either
    // case.
    Paths::prefetchImage(arrows.empty() ? "NOTE_assets" : arrows);
    Paths::prefetchImage(splashes.empty() ? "noteSplashes" : splashes);
}

void LoadingState::loadAndSwitchState(const Ref<FlxState>& target, bool stopMusic) {
    MusicBeatState::switchState(getNextState(target, stopMusic));
}
