// Pausing and resuming: the pause key opens the pause overlay over a frozen
// song; closing an overlay while paused lets every frozen timer and tween run
// again and the tracks go on in step.
#include "Character.h"
#include "Boyfriend.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "DiscordClient.h"
#include "HealthIcon.h"
#include "PauseSubState.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "core/ValueMap.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxTimer.h"

namespace {

// Freezes the song under an overlay and revives it afterwards. handlePauseKey raises paused before
// openSubState, whose override in PlayState stops tracks, timers and tweens only while that flag
// is set. closeSubState reads the same flag, lets the same objects run again through
// setSongObjectsActive, and lowers it before scripts hear onResume. An overlay opened with paused
// unset therefore leaves the song running.
std::string songLine(const std::string& difficultyText) {
    return PlayState::SONG.getString("song") + " (" + difficultyText + ")";
}

void setActive(const Ref<FlxTimer>& timer, bool active) {
    if (timer) timer->active = active;
}

void setActive(const Ref<FlxTween>& tween, bool active) {
    if (tween) tween->active = active;
}

}  // namespace

void PlayState::handlePauseKey(bool countdownRunningAtFrameStart) {
    Ref<Controls> keys = controls();
    if (!keys || !keys->PAUSE() || !countdownRunningAtFrameStart || !startedCountdown || !canPause) return;
    // The script's veto comes before any field changes, so a refused pause leaves nothing to undo.
    if (callOnLuas("onPause") == Value(TambleLua::Function_Stop)) return;
    // With persistentUpdate off the state stands still beneath the overlay, while persistentDraw
    // keeps it visible behind.
    persistentUpdate = false;
    persistentDraw = true;
    paused = true;
    if (FlxG::sound && FlxG::sound->music) {
        FlxG::sound->music->pause();
        if (vocals) vocals->pause();
    }
    const double x = boyfriend ? boyfriend->getScreenPosition()->x : 0;
    const double y = boyfriend ? boyfriend->getScreenPosition()->y : 0;
    openSubState(makeRef<PauseSubState>(x, y));
    DiscordClient::changePresence(detailsPausedText, songLine(storyDifficultyText),
                                  iconP2 ? std::optional<std::string>(iconP2->getCharacter()) : std::nullopt);
}

void PlayState::setSongObjectsActive(bool active) {
    // A finished timer is passed over, so neither pausing nor resuming touches its active flag.
    if (startTimer && !startTimer->finished()) startTimer->active = active;
    if (finishTimer && !finishTimer->finished()) finishTimer->active = active;
    setActive(songSpeedTween, active);
    setActive(blammedLightsBlackTween, active);
    setActive(phillyCityLightsEventTween, active);
    setActive(carTimer, active);
    if (boyfriend) setActive(boyfriend->colorTween, active);
    if (gf) setActive(gf->colorTween, active);
    if (dad) setActive(dad->colorTween, active);
    // A script may have set a map to nil.
    if (modchartTweens)
        for (const auto& [tag, tween] : modchartTweens->entries()) setActive(tween.asObject<FlxTween>(), active);
    if (modchartTimers)
        for (const auto& [tag, timer] : modchartTimers->entries()) setActive(timer.asObject<FlxTimer>(), active);
}

void PlayState::closeSubState() {
    if (paused) {
        // While startingSong is true the tracks are left as they are and only timers and tweens
        // resume.
        if (FlxG::sound && FlxG::sound->music && !startingSong) resyncVocals();
        setSongObjectsActive(true);
        paused = false;
        callOnLuas("onResume");

        const std::optional<std::string> icon =
            iconP2 ? std::optional<std::string>(iconP2->getCharacter()) : std::nullopt;
        // Once the start timer has finished, the presence also gets the time left in milliseconds:
        // length 120000, position 30000 and offset 0 give 90000.
        if (startTimer && startTimer->finished())
            DiscordClient::changePresence(detailsText, songLine(storyDifficultyText), icon, true,
                                          songLength - Conductor::songPosition - ClientPrefs::noteOffset);
        else
            DiscordClient::changePresence(detailsText, songLine(storyDifficultyText), icon);
    }
    // Stands outside the paused test because the base class has to close the overlay in both
    // cases.
    MusicBeatState::closeSubState();
}
