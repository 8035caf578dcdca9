// What a hit or a missed note does to the game: health, combo and counters,
// the characters' poses, the receptors' light, the vocals, the splash, and
// the report to the scripts.
#include <cmath>

#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Note.h"
#include "NoteSplash.h"
#include "Paths.h"
#include "PlayState.h"
#include "StrumNote.h"
#include "app/Engine.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"

namespace {

// Used before the optional poses ("hurt", "hey", "cheer", "sad"), which not every character has.
bool hasAnim(const Character& c, const std::string& name) { return c.animOffsets.count(name) > 0; }

std::string animName(const FlxSprite& sprite) {
    return sprite.animation && sprite.animation->curAnim ? sprite.animation->curAnim->name : std::string();
}

// The lane of a note as an index into the four sing animations.
std::size_t laneOf(int noteData) { return static_cast<std::size_t>(std::abs(noteData)) % 4; }

// A hold piece other than the tail keeps its receptor lit longer.
double litTime(const Note& note) {
    // The tail is recognised by its animation name ending in "end"; it and plain notes get 0.15,
    // other hold pieces 0.3.
    return note.isSustainNote && !animName(note).ends_with("end") ? 0.3 : 0.15;
}

void playSound(const std::string& key, double volume) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound(key), volume);
}

}  // namespace

// Serves key presses and hold pieces alike. Heads count for combo and score and are removed at the
// end; hold pieces change health and pose but stay in the group, marked by wasGoodHit so that they
// can't be hit twice.
void PlayState::goodNoteHit(const Ref<Note>& note) {
    if (!note || note->wasGoodHit) return;
    // Bot play leaves harmful and ignorable notes alone.
    if (cpuControlled && (note->ignoreNote || note->hitCausesMiss)) return;

    if (ClientPrefs::hitsoundVolume > 0 && !note->hitsoundDisabled) playSound("hitsound", ClientPrefs::hitsoundVolume);

    // Such a note is charged as a miss and returns early, so it earns no combo, score or health.
    // The hurt pose is played after noteMiss, which may have started a miss pose.
    if (note->hitCausesMiss) {
        noteMiss(note);
        if (!note->noteSplashDisabled && !note->isSustainNote) spawnNoteSplashOnNote(note);
        if (note->noteType == "Hurt Note") {
            if (boyfriend && hasAnim(*boyfriend, "hurt")) {
                boyfriend->playAnim("hurt", true);
                boyfriend->specialAnim = true;
            }
        } else if (note->noteType == "Poison Note") {
            spawnRandomImages();
        }
        note->wasGoodHit = true;
        // noteMiss removes only the notes stacked on this one, so the note itself must be removed
        // here.
        if (!note->isSustainNote) removeNote(note);
        return;
    }

    if (!note->isSustainNote) {
        ++combo;
        popUpScore(note);
        if (combo > 9999) combo = 9999;
    }
    health += note->hitHealth() * healthGain;

    if (!note->noAnimation) {
        const std::string suffix = note->noteType == "Alt Animation" ? "-alt" : "";
        const std::string name = singAnimations[laneOf(note->noteData)] + suffix;
        // A girlfriend note on a stage without her is sung by nobody; it doesn't fall back to the
        // boyfriend.
        if (note->gfNote) {
            if (gf) {
                gf->playAnim(name, true);
                gf->holdTimer = 0;
            }
        } else if (boyfriend) {
            boyfriend->playAnim(name, true);
            boyfriend->holdTimer = 0;
        }
        // Runs after the sing pose so that "hey" replaces it. The girlfriend cheers along whoever
        // the note belonged to.
        if (note->noteType == "Hey!") {
            if (boyfriend && hasAnim(*boyfriend, "hey")) {
                boyfriend->playAnim("hey", true);
                boyfriend->specialAnim = true;
                boyfriend->heyTimer = 0.6;
            }
            if (gf && hasAnim(*gf, "cheer")) {
                gf->playAnim("cheer", true);
                gf->specialAnim = true;
                gf->heyTimer = 0.6;
            }
        }
    }

    // Bot play has no key release to end the light, so it gives the receptor a time. For a player
    // the light stays until onKeyRelease plays "static".
    if (cpuControlled) {
        StrumPlayAnim(false, static_cast<int>(laneOf(note->noteData)), litTime(*note));
    } else if (playerStrums) {
        const int lane = std::abs(note->noteData);
        playerStrums->forEach([lane](const Ref<StrumNote>& strum) {
            if (strum->ID == lane) strum->playAnim("confirm", true);
        });
    }
    note->wasGoodHit = true;
    // Brings the vocals back after a miss has muted them.
    if (vocals) vocals->setVolume(1);

    // The index is taken, and the scripts are called, before the note is removed; afterwards it
    // would no longer be found.
    const int index = notes ? notes->indexOf(note) : -1;
    callNoteEvent("goodNoteHit", index, std::abs(note->noteData), note->noteType, note->isSustainNote);
    if (!note->isSustainNote) removeNote(note);
}

// Charges one miss however many notes were stacked, since the others are removed without a charge
// of their own. The missed note itself is not removed here.
void PlayState::noteMiss(const Ref<Note>& daNote) {
    if (!daNote) return;
    if (daNote->mustPress && notes) {
        // Notes stacked on the missed one (same lane and kind, under 1 ms apart) go with it.
        for (const Ref<Note>& other : notes->members.snapshot()) {
            if (!other || other == daNote || !other->alive || other->destroyed()) continue;
            if (other->noteData == daNote->noteData && other->isSustainNote == daNote->isSustainNote &&
                std::abs(daNote->strumTime - other->strumTime) < 1)
                removeNote(other);
        }
    }
    combo = 0;
    health -= daNote->missHealth() * healthLoss;
    if (instakillOnMiss) {
        if (vocals) vocals->setVolume(0);
        doDeathCheck(true);
    }
    ++songMisses;
    if (vocals) vocals->setVolume(0);
    if (!practiceMode) songScore -= 10;
    // Raising only the played count lowers the accuracy: 9 of 10 is 0.9, and after a miss 9 of 11
    // is about 0.82. Both counters must be raised before RecalculateRating reads them.
    ++totalPlayed;
    RecalculateRating();

    const Ref<Character> singer = daNote->gfNote ? gf : Ref<Character>(boyfriend);
    if (singer && singer->hasMissAnimations) {
        const std::string suffix = daNote->noteType == "Alt Animation" ? "-alt" : "";
        // The name is built as pose, "miss", then "-alt", so the alternate suffix comes last.
        singer->playAnim(singAnimations[laneOf(daNote->noteData)] + "miss" + suffix, true);
    }
    // Diagnostics for whole-program tests (--trace-input).
    if (Engine::config().traceInput && !daNote->isSustainNote)
        Log::trace("note missed: lane " + std::to_string(daNote->noteData) + " at " +
                   std::to_string(static_cast<long>(daNote->strumTime)) + " ms");
    // The index is -1 if the note is not in the group.
    const int index = notes ? notes->indexOf(daNote) : -1;
    callNoteEvent("noteMiss", index, daNote->noteData, daNote->noteType, daNote->isSustainNote);
}

// Handles a press that hit nothing. It costs a twentieth of healthLoss, and with ghost tapping on
// it stops there, apart from the instant-death rule; otherwise it also costs combo, score and
// accuracy.
void PlayState::noteMissPress(int direction) {
    if (!boyfriend || boyfriend->stunned) return;
    health -= healthLoss * 0.05;
    if (instakillOnMiss) {
        if (vocals) vocals->setVolume(0);
        doDeathCheck(true);
    }
    if (ClientPrefs::ghostTapping) return;
    // Tested before the combo is cleared; only the loss of a combo of 6 or more makes her sad.
    if (combo > 5 && gf && hasAnim(*gf, "sad")) gf->playAnim("sad", true);
    combo = 0;
    if (!practiceMode) songScore -= 10;
    ++songMisses;
    ++totalPlayed;
    RecalculateRating();
    if (FlxG::random) {
        // Picks one of missnote1 to missnote3, at a low random volume.
        const int which = FlxG::random->int_(1, 3);
        playSound("missnote" + std::to_string(which), FlxG::random->float_(0.1, 0.2));
    }
    if (boyfriend->hasMissAnimations)
        boyfriend->playAnim(singAnimations[laneOf(direction)] + "miss", true);
    if (vocals) vocals->setVolume(0);
}

// The opponent's hits change no health, score or combo. They drive the pose, the light and the
// vocals, and mark the note with hitByOpponent rather than wasGoodHit.
void PlayState::opponentNoteHit(const Ref<Note>& note) {
    if (!note) return;
    if (Paths::formatToSongPath(SONG.getString("song")) != "tutorial") camZooming = true;

    // Here "hey" takes the place of the sing pose; an opponent without that animation sings the
    // note as usual.
    if (note->noteType == "Hey!" && dad && hasAnim(*dad, "hey")) {
        dad->playAnim("hey", true);
        dad->specialAnim = true;
        dad->heyTimer = 0.6;
    } else if (!note->noAnimation) {
        // A section is taken as 16 steps, so step 37 falls in section 2. Steps below zero are
        // clamped to section 0 for the lookup, but its altAnim flag is then ignored.
        const Value& section = SONG.get("notes").at(static_cast<std::size_t>(std::max(0, curStep / 16)));
        const bool alt = (curStep >= 0 && section.getBool("altAnim")) || note->noteType == "Alt Animation";
        const Ref<Character> singer = note->gfNote ? gf : dad;
        if (singer) {
            singer->playAnim(singAnimations[laneOf(note->noteData)] + (alt ? "-alt" : ""), true);
            singer->holdTimer = 0;
        }
    }
    if (SONG.getBool("needsVoices", true) && vocals) vocals->setVolume(1);

    StrumPlayAnim(true, static_cast<int>(laneOf(note->noteData)), litTime(*note));
    note->hitByOpponent = true;
    const int index = notes ? notes->indexOf(note) : -1;
    callNoteEvent("opponentNoteHit", index, static_cast<double>(std::abs(note->noteData)), note->noteType,
                  note->isSustainNote);
    // Removed only after the report, so the index given to the scripts still points at the note.
    if (!note->isSustainNote) removeNote(note);
}

void PlayState::spawnNoteSplashOnNote(const Ref<Note>& note) {
    if (!ClientPrefs::noteSplashes || !note || !playerStrums) return;
    // The lane is used unfolded here, unlike in laneOf, so a note outside the player's receptors
    // gets no splash.
    if (note->noteData < 0 || static_cast<std::size_t>(note->noteData) >= playerStrums->members.size()) return;
    if (const Ref<StrumNote>& strum = playerStrums->members[static_cast<std::size_t>(note->noteData)])
        spawnNoteSplash(strum->x, strum->y, note->noteData, note);
}

void PlayState::spawnNoteSplash(double x, double y, int data, const Ref<Note>& note) {
    NoteSplash::spawnInto(grpNoteSplashes, x, y, data, note);
}
