// The play state's notes, scroll speed and music.
#include <cmath>

#include "Note.h"
#include "PlayState.h"
#include "Song.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/tweens/FlxTween.h"

namespace {

// A hold body (every hold piece but the tail) follows the scroll speed.
void rescaleHoldBody(const Ref<Note>& note, double ratio) {
    if (!note || !note->isSustainNote) return;
    if (note->animation && note->animation->name().ends_with("end")) return;
    note->scale->y *= ratio;
    note->updateHitbox();
}

// Notes that start less than 500 ms after time are dropped for good.
bool startsBefore(const Ref<Note>& note, double time) { return note && note->strumTime - 500 < time; }

void retire(const Ref<Note>& note) {
    note->active = false;
    note->visible = false;
    note->ignoreNote = true;
    note->kill();
}

}  // namespace

double PlayState::set_songSpeed(double value) {
    // A speed that is no finite number is refused; one too close to 0 is
    // kept at 0.01 of its sign, so notes still leave the screen.
    if (!std::isfinite(value)) return songSpeed;
    value = Song::floorScrollSpeed(value);
    if (generatedMusic && songSpeed != 0 && std::isfinite(songSpeed)) {
        double ratio = value / songSpeed;
        if (notes) {
            for (std::size_t i = 0; i < notes->members.size(); ++i) rescaleHoldBody(notes->members[i], ratio);
        }
        for (const auto& note : unspawnNotes) rescaleHoldBody(note, ratio);
    }
    songSpeed = value;
    noteKillOffset = 350 / value;
    return value;
}

void PlayState::clearNotesBefore(double time) {
    for (std::size_t i = unspawnNotes.size(); i-- > 0;) {
        Ref<Note> note = unspawnNotes[i];
        if (!startsBefore(note, time)) continue;
        retire(note);
        unspawnNotes.erase(i);
        note->destroy();
    }
    if (!notes) return;
    for (std::size_t i = notes->members.size(); i-- > 0;) {
        if (i >= notes->members.size()) continue;
        Ref<Note> note = notes->members[i];
        if (!startsBefore(note, time)) continue;
        retire(note);
        notes->remove(note, true);
        note->destroy();
    }
}

void PlayState::KillNotes() {
    while (notes && !notes->members.empty()) {
        Ref<Note> note = notes->members.front();
        if (!note) {
            notes->members.erase(0);
            continue;
        }
        note->active = false;
        note->visible = false;
        note->kill();
        notes->remove(note, true);
        note->destroy();
    }
    unspawnNotes = NoteList();
    eventNotes = EventNoteList();
}

int PlayState::sortByShit(const Ref<Note>& a, const Ref<Note>& b) {
    if (!a || !b) return 0;
    if (a->strumTime < b->strumTime) return -1;
    if (a->strumTime > b->strumTime) return 1;
    return 0;
}

void PlayState::cancelMusicFadeTween() {
    if (!FlxG::sound || !FlxG::sound->music) return;
    Ref<FlxSound> music = FlxG::sound->music;
    if (music->fadeTween) music->fadeTween->cancel();
    music->fadeTween = nullptr;
}
