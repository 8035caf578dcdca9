// The player's keys. Presses come as the stage's key events, between frames,
// and are judged at once against the instrumental's own time; held keys are
// read once a frame for the hold pieces (keyShit), which in controller mode
// also turns the note actions into the same presses and releases.
#include <algorithm>
#include <cmath>

#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Controls.h"
#include "Note.h"
#include "PlayState.h"
#include "StrumNote.h"
#include "app/Engine.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/FlxInputState.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "openfl/Event.h"

namespace {

std::string animName(const FlxSprite& sprite) {
    return sprite.animation && sprite.animation->curAnim ? sprite.animation->curAnim->name : std::string();
}

}  // namespace

// Each entry of keysArray is the list of key codes bound to one lane. Lanes are searched in order,
// so a code bound to two lanes answers with the lower one; an unbound key gives -1, which both key
// handlers reject.
int PlayState::laneOfKey(const ArrayRef& keysArray, int key) {
    // The code -1 is refused before the search, so a -1 stored among the bindings can't match a
    // lane.
    if (key == -1 || !keysArray) return -1;
    for (std::size_t lane = 0; lane < keysArray->size(); ++lane) {
        const Value& codes = keysArray->at(lane);
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes.at(i).toInt() == key) return static_cast<int>(lane);
    }
    return -1;
}

int PlayState::getKeyFromEvent(int key) const { return laneOfKey(keysArray, key); }

// Collects the notes a press in this lane may hit, earliest first. anyHittable is only ever raised
// here, so a caller that passes in true gets true back even when nothing is in range.
std::vector<Ref<Note>> PlayState::pressCandidates(const Ref<FlxTypedGroup<Note>>& notes, int lane,
                                                  bool& anyHittable) {
    std::vector<Ref<Note>> candidates;
    if (!notes) return candidates;
    notes->forEachAlive([&](const Ref<Note>& note) {
        // Hold pieces are left out because keyShit hits them from the held state, not from a
        // press.
        if (!note->canBeHit || !note->mustPress || note->tooLate || note->wasGoodHit || note->isSustainNote) return;
        if (note->noteData == lane) candidates.push_back(note);
        anyHittable = true;
    });
    // The sort puts the most overdue note first, and hitStackedCandidates relies on that order.
    // Being stable, it keeps notes with equal times in their group order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Ref<Note>& a, const Ref<Note>& b) { return a->strumTime < b->strumTime; });
    return candidates;
}

// One press hits the earliest note and those stacked on it, not the next note of the lane. Each
// later candidate must lie under 1 ms from every note already hit: of 1000, 1000.6 and 1001.2 ms,
// the first two are hit and the third, 1.2 ms from the first, ends the walk.
void PlayState::hitStackedCandidates(const std::vector<Ref<Note>>& candidates,
                                     const std::function<void(const Ref<Note>&)>& hit) {
    std::vector<double> hitTimes;
    for (const Ref<Note>& candidate : candidates) {
        // Hitting one candidate can remove another: a note that causes a miss goes through
        // noteMiss, which removes the notes stacked on it.
        if (!candidate || candidate->destroyed()) continue;
        // Read before the hit, since the hit may remove the note.
        const double time = candidate->strumTime;
        for (double earlier : hitTimes)
            if (std::abs(earlier - time) >= 1) return;
        hit(candidate);
        hitTimes.push_back(time);
    }
}

// Gives null for a lane outside the group, and the slot itself may be empty, so callers test the
// result. The negative test must come before the cast to an unsigned index.
Ref<StrumNote> PlayState::playerStrum(int lane) const {
    if (!playerStrums || lane < 0 || static_cast<std::size_t>(lane) >= playerStrums->members.size()) return nullptr;
    return playerStrums->members[static_cast<std::size_t>(lane)];
}

void PlayState::hitNotesOfLane(int lane, bool& canMiss) {
    // A hittable head in any lane makes a press that hits nothing count as a miss.
    const std::vector<Ref<Note>> candidates = pressCandidates(notes, lane, canMiss);
    // With ghost tapping on, canMiss arrives as false and becomes true only if some other lane had
    // a hittable head. With it off, an empty press is a miss even when no note is near.
    if (candidates.empty()) {
        if (canMiss) {
            noteMissPress(lane);
            callOnLuas("noteMissPress", {lane});
        }
        return;
    }
    hitStackedCandidates(candidates, [this, lane](const Ref<Note>& note) {
        const double time = note->strumTime;
        goodNoteHit(note);
        // Diagnostics for whole-program tests (--trace-input).
        if (Engine::config().traceInput)
            Log::trace("note hit: lane " + std::to_string(lane) + " at " + std::to_string(static_cast<long>(time)) +
                       " ms, " + note->rating);
    });
}

void PlayState::onKeyPress(const KeyboardEvent& event) {
    const int key = event.keyCode;
    const int lane = getKeyFromEvent(key);
    // Lane -1 covers keys that play no note. Bot play and pause drop the press entirely, so
    // neither the receptor nor the scripts hear of it.
    if (cpuControlled || paused || lane < 0) return;
    // Repeats of a held key are no new presses.
    if (!ClientPrefs::controllerMode && !(FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED)))
        return;

    // The frame's clock is kept here and put back after judging, so the more exact time set below
    // is seen only by the code that handles this press.
    const double frameClock = Conductor::songPosition;
    // When this fails, for example while the boyfriend is stunned, no note is judged, but the
    // receptor still reacts and the scripts are still told.
    if ((!boyfriend || !boyfriend->stunned) && generatedMusic && !endingSong && notes) {
        bool canMiss = !ClientPrefs::ghostTapping;
        // Judged against the audio at the moment of the press.
        if (FlxG::sound && FlxG::sound->music && !noInstrumental_)
            Conductor::songPosition = FlxG::sound->music->time();
        hitNotesOfLane(lane, canMiss);
        if (static_cast<std::size_t>(lane) < keysPressed.size()) keysPressed.set(static_cast<std::size_t>(lane), true);
    }
    Conductor::songPosition = frameClock;

    // Must follow the judging: goodNoteHit sets the receptor to "confirm", and this test keeps
    // "pressed" from replacing that light.
    if (Ref<StrumNote> strum = playerStrum(lane); strum && animName(*strum) != "confirm") {
        strum->playAnim("pressed");
        strum->resetAnim = 0;
    }
    callOnLuas("onKeyPress", {lane});
}

// Needs no test of the song's state, so a receptor returns to "static" even if the release comes
// while the boyfriend is stunned or the song is ending.
void PlayState::onKeyRelease(const KeyboardEvent& event) {
    const int lane = getKeyFromEvent(event.keyCode);
    if (cpuControlled || paused || lane < 0) return;
    if (Ref<StrumNote> strum = playerStrum(lane)) {
        strum->playAnim("static");
        strum->resetAnim = 0;
    }
    callOnLuas("onKeyRelease", {lane});
}

// The order matters in controller mode: presses go first, then hold pieces, then releases. An
// action pressed and released within one frame is thus still judged, and its receptor ends on
// "static".
void PlayState::keyShit() {
    Ref<Controls> keys = controls();
    if (!keys) return;
    // The order left, down, up, right matches lanes 0 to 3, so a note's noteData indexes this
    // array directly.
    const bool held[4] = {keys->NOTE_LEFT(), keys->NOTE_DOWN(), keys->NOTE_UP(), keys->NOTE_RIGHT()};

    // In controller mode the note actions stand for the keys.
    auto sendLanes = [this](const bool (&lanes)[4], const char* type, bool down) {
        StageKeyListeners::sendLanes(lanes, keysArray, type, [this, down](const KeyboardEvent& key) {
            if (down) onKeyPress(key);
            else onKeyRelease(key);
        });
    };
    if (ClientPrefs::controllerMode) {
        const bool pressed[4] = {keys->NOTE_LEFT_P(), keys->NOTE_DOWN_P(), keys->NOTE_UP_P(), keys->NOTE_RIGHT_P()};
        sendLanes(pressed, EventType::KEY_DOWN, true);
    }

    if ((!boyfriend || !boyfriend->stunned) && generatedMusic && notes) {
        notes->forEachAlive([&](const Ref<Note>& note) {
            // The range test on noteData must come before it is used as an index into held, which
            // has four entries.
            if (note->isSustainNote && note->noteData >= 0 && note->noteData < 4 && held[note->noteData] &&
                note->canBeHit && note->mustPress && !note->tooLate && !note->wasGoodHit)
                goodNoteHit(note);
        });
        const bool anyHeld = held[0] || held[1] || held[2] || held[3];
        // With no key held, or once the song is ending, the boyfriend may go back to dancing.
        // goodNoteHit zeroes his holdTimer, so the wait runs from his last sung note. With a
        // stepCrochet of 150 ms and a singDuration of 4, it is 150 * 0.001 * 4 = 0.6 seconds.
        if (anyHeld && !endingSong) {
            checkOversinging();
        } else if (boyfriend && boyfriend->holdTimer > Conductor::stepCrochet * 0.001 * boyfriend->singDuration) {
            const std::string anim = animName(*boyfriend);
            // Only a plain sing pose is ended here; miss poses and others such as "hey" are left
            // to run.
            if (anim.starts_with("sing") && !anim.ends_with("miss")) boyfriend->dance();
        }
    }

    if (ClientPrefs::controllerMode) {
        const bool released[4] = {keys->NOTE_LEFT_R(), keys->NOTE_DOWN_R(), keys->NOTE_UP_R(), keys->NOTE_RIGHT_R()};
        sendLanes(released, EventType::KEY_UP, false);
    }
}
