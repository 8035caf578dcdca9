#include "MusicBeatState.h"

#include <cmath>

#include "ClientPrefs.h"
#include "CustomFadeTransition.h"
#include "FlxVideo.h"
#include "Paths.h"
#include "PlayerSettings.h"
#include "SongStep.h"
#include "app/Engine.h"
#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "core/Value.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxSave.h"

REFLECT_CLASS(MusicBeatState, "MusicBeatState", FlxState) {
    c.field("lastBeat", &MusicBeatState::lastBeat);
    c.field("lastStep", &MusicBeatState::lastStep);
    c.field("curStep", &MusicBeatState::curStep);
    c.field("curBeat", &MusicBeatState::curBeat);
    c.property("controls", &MusicBeatState::controls);
    c.method("stepHit", &MusicBeatState::stepHit);
    c.method("beatHit", &MusicBeatState::beatHit);
    c.method("updateCurStep", &MusicBeatState::updateCurStep);
    c.method("updateBeat", &MusicBeatState::updateBeat);
    c.staticMethod("switchState", &MusicBeatState::switchState);
    c.staticMethod("resetState", &MusicBeatState::resetState);
    c.staticMethod("getState", &MusicBeatState::getState);
}

namespace {

// Diagnostics for whole-program tests (--trace-input): names every action of
// player 1's set that fired this frame, on whichever screen sees it.
void traceFiredActions() {
    if (!Engine::config().traceInput || !PlayerSettings::player1) return;
    const Ref<Controls>& controls = PlayerSettings::player1->controls;
    if (!controls) return;
    for (const auto& action : controls->digitalActions)
        if (action && action->check()) Log::engine("action " + action->name);
}

// Diagnostics for whole-program tests (--trace-input): a line whenever the
// music changes, is silenced or stops ("music freakyMenu volume 1 playing").
void traceMusicChanges() {
    if (!Engine::config().traceInput || !FlxG::sound) return;
    struct Seen {
        const void* sound = nullptr;
        int percent = -1;
        bool playing = false;
    };
    static Seen last;
    const Ref<FlxSound>& music = FlxG::sound->music;
    Seen now;
    if (music) now = {music->sound().get(), static_cast<int>(std::lround(music->volume() * 100)), music->playing()};
    if (now.sound == last.sound && now.percent == last.percent && now.playing == last.playing) return;
    last = now;
    if (!music) return;
    const bool menuMusic = music->sound() && music->sound() == Paths::music("freakyMenu");
    Log::engine(std::string("music ") + (menuMusic ? "freakyMenu" : "other") + " volume " +
                std::to_string(now.percent / 100.0).substr(0, 4) + (now.playing ? " playing" : " stopped"));
}

}  // namespace

Ref<Controls> MusicBeatState::controls() const {
    return PlayerSettings::player1 ? PlayerSettings::player1->controls : nullptr;
}

void MusicBeatState::create() {
    bool skipFadeIn = FlxTransitionableState::skipNextTransOut;
    FlxUIState::create();
    // Diagnostics for whole-program tests (--trace-input): a walk presses a
    // key only once the screen it is on takes keys (see update).
    if (Engine::config().traceInput) Log::engine("screen opened");
    if (!skipFadeIn) openSubState(makeRef<CustomFadeTransition>(FADE_IN_SECONDS, true));
    FlxTransitionableState::skipNextTransOut = false;
}

void MusicBeatState::update(double elapsed) {
    int previous = curStep;
    updateCurStep();
    updateBeat();
    if (curStep != previous && curStep > 0) stepHit();

    // The window's fullscreen flag rides along with the next flush of the slot.
    if (FlxG::save && FlxG::save->data) FlxG::save->data->set("fullscreen", Value(FlxG::fullscreen()));

    FlxUIState::update(elapsed);
    // The first update with nothing over the screen (its fade-in closed)
    // once it is ready: from now on its own keys reach it.
    if (!keysTraced_ && !subState && Engine::config().traceInput && readyForKeys()) {
        keysTraced_ = true;
        Log::engine("screen takes keys");
    }
    traceFiredActions();
    traceMusicChanges();
}

void MusicBeatState::updateCurStep() { curStep = SongStep::at(false, ClientPrefs::noteOffset); }

void MusicBeatState::updateBeat() { curBeat = SongStep::beatOf(curStep); }

void MusicBeatState::stepHit() {
    if (curStep % 4 == 0) beatHit();
}

void MusicBeatState::onFocusLost() {
    FlxVideo::onFocusLost();
    FlxUIState::onFocusLost();
}

void MusicBeatState::onFocus() {
    FlxVideo::onFocus();
    FlxUIState::onFocus();
}

void MusicBeatState::switchState(const Ref<FlxState>& target) {
    Ref<FlxState> current = FlxG::state;
    // Diagnostics for whole-program tests (--trace-input): keys pressed from
    // now on reach the screen being left, not the next one.
    if (Engine::config().traceInput) Log::engine("screen leaving");
    if (FlxTransitionableState::skipNextTransIn) {
        FlxTransitionableState::skipNextTransIn = false;
        FlxG::switchState(target);
        return;
    }
    if (current) current->openSubState(makeRef<CustomFadeTransition>(WIPE_OUT_SECONDS, false));
    if (target && target == current) {
        // Rebuild: a fresh object of whatever class the current state has
        // when the wipe has covered the view.
        CustomFadeTransition::finishCallback = [] {
            Ref<FlxState> state = FlxG::state;
            if (Ref<FlxState> fresh = FlxG::freshInstanceOf(state)) {
                FlxG::switchState(fresh);
                return;
            }
            // Nothing can rebuild this class: the same screen shows again
            // rather than staying behind the closed wipe.
            CustomFadeTransition::finishCallback = nullptr;
            Log::trace("resetState: this screen cannot be rebuilt; it stays and the wipe opens again");
            if (state) state->openSubState(makeRef<CustomFadeTransition>(FADE_IN_SECONDS, true));
            if (Ref<MusicBeatState> again = refCast<MusicBeatState>(state); again && Engine::config().traceInput) {
                again->keysTraced_ = false;
                Log::engine("screen opened");
            }
        };
    } else {
        Ref<FlxState> held = target;
        CustomFadeTransition::finishCallback = [held] { FlxG::switchState(held); };
    }
}

void MusicBeatState::resetState() { switchState(FlxG::state); }

Ref<MusicBeatState> MusicBeatState::getState() { return refCast<MusicBeatState>(FlxG::state); }
