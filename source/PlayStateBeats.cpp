// The play state's beat and step hooks: notes kept in drawing order, the
// section's tempo and flags, the camera aimed at the section's singer, the
// camera and icon pulses, the dances, and the vocals kept in step.
#include <cmath>
#include <cstdint>

#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "HealthIcon.h"
#include "Note.h"
#include "PlayState.h"
#include "Song.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxSort.h"
#include "core/Std.h"

namespace {

// A character dances on a beat that its period divides (a period of 0
// never), unless it sings or is stunned.
bool dancesOnBeat(const Character& c, int beat, int period) {
    // In 64 bits: the lowest beat over a period of -1 is no overflow.
    if (period == 0 || static_cast<std::int64_t>(beat) % period != 0 || c.stunned) return false;
    const auto& anim = c.animation ? c.animation->curAnim : nullptr;
    return anim && !anim->name.starts_with("sing");
}

}  // namespace

int PlayState::gfDancePeriod() const {
    if (!gf) return 0;
    return toInt32(static_cast<std::int64_t>(gfSpeed) * gf->danceEveryNumBeats);
}

void PlayState::sortNotesForDrawing() {
    // Down scroll: ascending y (order -1); up scroll: descending (order 1).
    const int order = ClientPrefs::downScroll ? -1 : 1;
    notes->sort([order](const Ref<Note>& a, const Ref<Note>& b) { return FlxSort::byY(order, a, b); });
}

void PlayState::beatHit() {
    MusicBeatState::beatHit();
    if (lastBeatHit >= curBeat) return;
    if (generatedMusic && notes) sortNotesForDrawing();

    const int sectionIndex = curStep / 16;
    static const Value none;
    const Value& section = curStep >= 0 ? SONG.get("notes").at(static_cast<std::size_t>(sectionIndex)) : none;
    if (!section.isNull()) {
        // A section value that is no tempo is no change.
        if (section.getBool("changeBPM") && Song::isTempo(section.getFloat("bpm", Conductor::bpm))) {
            Conductor::changeBPM(section.getFloat("bpm", Conductor::bpm));
            setOnLuas("curBpm", Conductor::bpm);
            setOnLuas("crochet", Conductor::crochet);
            setOnLuas("stepCrochet", Conductor::stepCrochet);
        }
        setOnLuas("mustHitSection", section.get("mustHitSection"));
        setOnLuas("altAnim", section.get("altAnim"));
        setOnLuas("gfSection", section.get("gfSection"));
        if (generatedMusic && !endingSong && !isCameraOnForcedPos) moveCameraSection(sectionIndex);
    }

    Ref<FlxCamera> camera = FlxG::camera;
    if (camZooming && camera && camera->zoom < 1.35 && ClientPrefs::camZooms && curBeat % 4 == 0) {
        camera->zoom += 0.015;
        if (camHUD) camHUD->zoom += 0.03;
    }
    if (curStage == "heartbass" && curBeat >= 9 && curBeat < 437) {
        if (camera) camera->zoom += 0.03;
        if (camHUD) camHUD->zoom += 0.05;
    }

    for (const Ref<HealthIcon>& icon : {iconP1, iconP2}) {
        if (!icon) continue;
        icon->scale->set(1.2, 1.2);
        icon->updateHitbox();
    }

    if (gf && dancesOnBeat(*gf, curBeat, gfDancePeriod())) gf->dance();
    if (boyfriend && dancesOnBeat(*boyfriend, curBeat, boyfriend->danceEveryNumBeats)) boyfriend->dance();
    if (dad && dancesOnBeat(*dad, curBeat, dad->danceEveryNumBeats)) dad->dance();

    stageBeatEffects();

    lastBeatHit = curBeat;
    setOnLuas("curBeat", curBeat);
    callOnLuas("onBeatHit", {});
}

void PlayState::stepHit() {
    MusicBeatState::stepHit();
    const double clock = Conductor::songPosition - Conductor::offset;
    Ref<FlxSound> music = FlxG::sound ? FlxG::sound->music : nullptr;
    const bool musicDrifted = music && std::abs(music->time() - clock) > 20;
    const bool vocalsDrifted = SONG.getBool("needsVoices", true) && vocals && std::abs(vocals->time() - clock) > 20;
    if (musicDrifted || vocalsDrifted) resyncVocals();

    songStepEffects();

    if (curStep == lastStepHit) return;
    lastStepHit = curStep;
    setOnLuas("curStep", curStep);
    callOnLuas("onStepHit", {});
}
