/*
 * Keeps an overlay's step and beat in time with the song and reports beats to subclasses through
 * beatHit(). Each update refreshes curStep first, since curBeat is derived from it, and runs the
 * base update last.
 */
#include "MusicBeatSubstate.h"

#include "PlayerSettings.h"
#include "SongStep.h"
#include "core/ClassBuilder.h"

REFLECT_CLASS(MusicBeatSubstate, "MusicBeatSubstate", FlxSubState) {
    c.field("lastBeat", &MusicBeatSubstate::lastBeat);
    c.field("lastStep", &MusicBeatSubstate::lastStep);
    c.field("curStep", &MusicBeatSubstate::curStep);
    c.field("curBeat", &MusicBeatSubstate::curBeat);
    c.property("controls", &MusicBeatSubstate::controls);
    c.method("stepHit", &MusicBeatSubstate::stepHit);
    c.method("beatHit", &MusicBeatSubstate::beatHit);
    c.method("updateCurStep", &MusicBeatSubstate::updateCurStep);
    c.method("updateBeat", &MusicBeatSubstate::updateBeat);
}

Ref<Controls> MusicBeatSubstate::controls() const {
    return PlayerSettings::player1 ? PlayerSettings::player1->controls : nullptr;
}

void MusicBeatSubstate::update(double elapsed) {
    int previous = curStep;
    updateCurStep();
    updateBeat();
    // Fires once on entering a step divisible by 4, such as 7 to 8, and not again while the step
    // stays 8. Step 0 and negative steps give no beat.
    if (curStep != previous && curStep > 0 && curStep % 4 == 0) beatHit();
    FlxSubState::update(elapsed);
}

// Passes no note offset, where MusicBeatState passes ClientPrefs::noteOffset.
void MusicBeatSubstate::updateCurStep() { curStep = SongStep::at(true, 0); }

void MusicBeatSubstate::updateBeat() { curBeat = SongStep::beatOf(curStep); }

void MusicBeatSubstate::stepHit() {
    if (curStep % 4 == 0) beatHit();
}
