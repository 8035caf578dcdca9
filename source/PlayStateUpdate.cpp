// The play state's frame, in its fixed order: "onUpdate" first, then the
// stage effects, the camera, the base update (steps, beats, members), the
// HUD texts and icons, the song clock, the zoom, the reset key, note
// spawning, held keys, the note pass, due events, and "onUpdatePost" last.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Controls.h"
#include "Conductor.h"
#include "HealthIcon.h"
#include "Highscore.h"
#include "Note.h"
#include "PlayState.h"
#include "Song.h"
#include "StrumNote.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxObject.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRect.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxBar.h"
#include "flixel/util/FlxStringUtil.h"

namespace {

// Keeps an easing factor between 0 and 1, so a long frame lands on the target instead of
// overshooting it: 1 - 0.5 * 9 = -3.5 becomes 0.
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Without a current animation the name is empty, so the prefix and suffix tests made on it simply
// fail.
std::string currentAnim(const FlxSprite& sprite) {
    return sprite.animation && sprite.animation->curAnim ? sprite.animation->curAnim->name : std::string();
}

void showIconFrame(HealthIcon& icon, int frame) {
    if (icon.animation && icon.animation->curAnim && icon.animation->curAnim->curFrame() != frame)
        icon.animation->curAnim->setCurFrame(frame);
}

// One of the keys was pressed in this frame.
bool debugKeyJustPressed(const ArrayRef& keys) {
    if (!keys || !FlxG::keys) return false;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        // An entry that is not a number becomes -1, and negative codes are skipped, so an unbound
        // key never matches.
        const int code = keys->at(i).isNumber() ? keys->at(i).toInt() : -1;
        if (code >= 0 && FlxG::keys->checkStatus(code, FlxInputState::JUST_PRESSED)) return true;
    }
    return false;
}

}  // namespace

void PlayState::followCamera(double elapsed) {
    if (camFollowPos && camFollow) {
        // The share of the remaining distance covered in this frame: at 1/60 s and cameraSpeed 1
        // it is 0.04, so a gap of 100 pixels shrinks to 96.
        const double lerp = clamp01(elapsed * 2.4 * cameraSpeed);
        camFollowPos->setPosition(camFollowPos->x + lerp * (camFollow->x - camFollowPos->x),
                                  camFollowPos->y + lerp * (camFollow->y - camFollowPos->y));
    }
    // Idle time adds up only while the song runs and an "idle" animation plays; anything else
    // restarts the count. boyfriendIdled needs 0.15 s without a break and is not cleared here.
    if (!startingSong && !endingSong && boyfriend && currentAnim(*boyfriend).starts_with("idle")) {
        boyfriendIdleTime += elapsed;
        if (boyfriendIdleTime >= 0.15) boyfriendIdled = true;
    } else {
        boyfriendIdleTime = 0;
    }
}

// Builds the line in a member string, which keeps its storage between frames, and hands it to the
// text object only when it differs from what is shown.
void PlayState::updateScoreText() {
    if (!scoreTxt) return;
    std::string& text = scoreTextBuffer_;
    text.assign("Score: ");
    text += std::to_string(songScore);
    text += " | Misses: ";
    text += std::to_string(songMisses);
    text += " | Rating: ";
    text += ratingName;
    // While the rating is "?" the line ends there; otherwise the percentage and ratingFC follow.
    // ratingPercent is a fraction, so 0.9 is passed on as 90.
    if (ratingName != "?") {
        text += " (";
        text += Std::string(Value(Highscore::floorDecimal(ratingPercent * 100, 2)));
        text += "%) - ";
        text += ratingFC ? *ratingFC : "null";
    }
    if (scoreTxt->text() != text) scoreTxt->setText(text);
}

void PlayState::updateIcons(double elapsed) {
    if (!iconP1 || !iconP2 || !healthBar) return;
    // The share of the extra scale that survives this frame: at 1/60 s it is 0.85, so a scale of
    // 1.2 drops to 1.17. Frames of 1/9 s or longer go straight to 1.
    const double t = clamp01(1 - elapsed * 9);
    for (const Ref<HealthIcon>& icon : {iconP1, iconP2}) {
        const double scale = 1 + t * (icon->scale->x - 1);
        icon->scale->set(scale, scale);
        icon->updateHitbox();
    }
    // The meeting point is measured from the bar's left edge by what is missing to 100: at 80
    // percent it lies 20 percent of the width in, so it moves left as the percentage grows.
    const double remaining = 100 - healthBar->percent();
    const double along = healthBar->x + healthBar->width * remaining / 100;
    // At scale 1 the icons sit at along - 26 and along - 127. The scale terms make up for the
    // width a bump adds, so the icons keep their place around the meeting point.
    iconP1->x = along + (150 * iconP1->scale->x - 150) / 2 - 26;
    iconP2->x = along - (150 * iconP2->scale->x) / 2 - 52;
}

// Moves Conductor::songPosition on by the frame's milliseconds. Before the song starts this
// happens only once the countdown has begun, and reaching 0 calls startSong; afterwards the
// displayed time is worked out from it as well.
void PlayState::advanceSongClock() {
    const double frameMs = 1000 * FlxG::elapsed;
    if (startingSong) {
        if (!startedCountdown) return;
        Conductor::songPosition += frameMs;
        if (Conductor::songPosition >= 0) startSong();
        return;
    }
    Conductor::songPosition += frameMs;
    if (paused) return;
    // A chart with neither notes nor events has no end to reach.
    if (noInstrumental_ && !endedOnClock_ && chartEndTime_ > 0 && Conductor::songPosition >= songLength) {
        // Set before the call, so that later frames, which are still past songLength, do not
        // complete the song again.
        endedOnClock_ = true;
        onSongComplete();
    }
    const int ticks = FlxG::game ? FlxG::game->ticks : 0;
    // songTime runs on the game's ticks and is averaged with the song position whenever that has
    // changed: 1016 against 1010 gives 1013.
    songTime += ticks - previousFrameTime;
    previousFrameTime = ticks;
    if (Conductor::lastSongPos != Conductor::songPosition) {
        songTime = (songTime + Conductor::songPosition) / 2;
        Conductor::lastSongPos = Conductor::songPosition;
    }
    if (!updateTime) return;
    const double curTime = std::max(0.0, Conductor::songPosition - ClientPrefs::noteOffset);
    // A song length of 0 gives 0 instead of a division by zero.
    songPercent = songLength > 0 ? curTime / songLength : 0;
    // Every type but "Time Elapsed" counts down: with a length of 90000 and curTime 30500, 59500
    // ms are left, shown as 59 whole seconds.
    const double shown = ClientPrefs::timeBarType == "Time Elapsed" ? curTime : songLength - curTime;
    const double seconds = std::max(0.0, std::floor(shown / 1000));
    if (ClientPrefs::timeBarType != "Song Name" && timeTxt) {
        std::string text = FlxStringUtil::formatTime(seconds, false);
        if (timeTxt->text() != text) timeTxt->setText(text);
    }
}

// Moves notes that come due soon from unspawnNotes into the live group. Only the front of the list
// is looked at, so it must be sorted by strumTime: a late note in front would hold back all those
// behind it.
void PlayState::spawnNotes() {
    if (unspawnNotes.empty() || !unspawnNotes[0] || !notes) return;
    // Notes enter 3000 ms ahead. Below speed 1 they cover less distance in that time, so the lead
    // grows: speed 0.5 gives 6000 ms.
    const double window = songSpeed < 1 ? 3000 / songSpeed : 3000;
    while (!unspawnNotes.empty() && unspawnNotes[0] && unspawnNotes[0]->strumTime - Conductor::songPosition < window) {
        Ref<Note> note = unspawnNotes[0];
        // The newest note goes to the front, so it draws below older ones.
        notes->insert(0, note);
        unspawnNotes.erase(0);
    }
}

// Places a note relative to the receptor of its lane, on the side that mustPress selects. The copy
// flags decide which of angle, alpha, x and y are taken over; distance is set regardless.
void PlayState::followReceptor(const Ref<Note>& note, double fakeCrochet) {
    const auto& strums = note->mustPress ? playerStrums : opponentStrums;
    Ref<StrumNote> strum = strums && note->noteData >= 0 && static_cast<std::size_t>(note->noteData) < strums->members.size()
                               ? strums->members[static_cast<std::size_t>(note->noteData)]
                               : nullptr;
    if (!strum) return;  // no receptor for this lane: the note stays where it is
    const double x0 = strum->x + note->offsetX;
    const double y0 = strum->y + note->offsetY;
    const double angle0 = strum->angle + note->offsetAngle();
    const double alpha0 = strum->alpha() * note->multAlpha;
    const double dir = strum->direction;
    const bool down = strum->downScroll;

    // Example: 1000 ms early at songSpeed 2, distance is 900, or -900 with downScroll. At
    // direction 90 the cosine is about 0 and the sine 1, so the note sits 900 pixels below the
    // receptor, or above it with downScroll. It reaches 0 at strumTime.
    note->distance = (down ? 0.45 : -0.45) * (Conductor::songPosition - note->strumTime) * songSpeed;
    const double a = dir * std::numbers::pi / 180;
    // Direction 90 is the upright case and adds no rotation of its own.
    if (note->copyAngle) note->angle = dir - 90 + angle0;
    if (note->copyAlpha) note->setAlpha(alpha0);
    if (note->copyX) note->x = x0 + std::cos(a) * note->distance;
    if (note->copyY) {
        note->y = y0 + std::sin(a) * note->distance;
        if (down && note->isSustainNote) {
            // The last piece of a hold gets its own correction. With fakeCrochet 600 and songSpeed
            // 1, 23.625 is added and the 46-pixel term is zero, before the pixel-stage or normal
            // offset.
            if (currentAnim(*note).ends_with("end")) {
                note->y += 10.5 * (fakeCrochet / 400) * 1.5 * songSpeed + 46 * (songSpeed - 1);
                note->y -= 46 * (1 - fakeCrochet / 600) * songSpeed;
                if (isPixelStage) note->y += 8 + (6 - note->originalHeightForCalcs()) * daPixelZoom;
                else note->y -= 19;
            }
            // Applies to all hold pieces, end pieces included. At songSpeed 1 the terms with
            // songSpeed - 1 vanish and just half of swagWidth is added; at tempo 100 the last
            // correction is zero at any speed.
            note->y += Note::swagWidth / 2 - 60.5 * (songSpeed - 1);
            note->y += 27.5 * (Song::tempoOf(SONG) / 100 - 1) * (songSpeed - 1);
        }
    }
}

namespace {

// Sets the note's clip rectangle; a hold piece is clipped every frame, so it
// keeps its own rectangle and another is needed only when it has none or the
// one it has is held elsewhere too (by a script, say): one left by a removed
// note when there is one, else a new one.
void setClip(Note& note, std::vector<Ref<FlxRect>>& spares, double x, double y, double width, double height) {
    if (note.clipRect && note.clipRect.use_count() == 1) {
        note.clipRect->set(x, y, width, height);
        return;
    }
    if (spares.empty()) {
        note.clipRect = makeRef<FlxRect>(x, y, width, height);
        return;
    }
    note.clipRect = std::move(spares.back());
    spares.pop_back();
    note.clipRect->set(x, y, width, height);
}

}  // namespace

// Cuts a hold piece at the middle of its receptor, so the part that has passed it is not drawn.
// Needs the note already placed by followReceptor in this frame, since it compares the note's y
// with the receptor's.
void PlayState::clipSustain(const Ref<Note>& note, const Ref<StrumNote>& strum) {
    if (!strum || !strum->sustainReduce || !note->isSustainNote) return;
    if (!(note->mustPress || !note->ignoreNote)) return;
    // A player's piece that cannot be hit yet is clipped too when the piece before it was hit,
    // which avoids a gap between the two.
    const bool previousHit = note->prevNote && note->prevNote->wasGoodHit && !note->canBeHit;
    if (!(!note->mustPress || note->wasGoodHit || previousHit)) return;
    const double center = strum->y + note->offsetY + Note::swagWidth / 2;
    // Both scales are divisors below.
    if (note->scale->y == 0 || note->scale->x == 0) return;
    if (strum->downScroll) {
        if (note->y - note->offset->y * note->scale->y + note->height >= center) {
            // Clip rectangles are in unscaled frame pixels, hence the division. With the note at y
            // 300, the middle at 320 and scale 2, height is 10 and the frame's last 10 rows stay.
            const double height = (center - note->y) / note->scale->y;
            setClip(*note, spareClipRects_, 0, note->frameHeight - height, note->frameWidth, height);
        }
    } else if (note->y + note->offset->y * note->scale->y <= center) {
        // The rows above the middle go: with the note at y 80, the middle at 100 and scale 2,
        // drawing starts at row 10 and the height shrinks by the same 10.
        const double top = (center - note->y) / note->scale->y;
        setClip(*note, spareClipRects_, 0, top, note->width / note->scale->x, note->height / note->scale->y - top);
    }
}

// Takes a note out of play for good. Its clip rectangle must be saved first, while the note still
// has it; the spare list stops growing at kMaxSpareClipRects.
void PlayState::removeNote(const Ref<Note>& note) {
    // A clip rectangle nothing else holds serves the next clipped hold piece.
    if (note->clipRect && note->clipRect.use_count() == 1 && spareClipRects_.size() < kMaxSpareClipRects)
        spareClipRects_.push_back(std::move(note->clipRect));
    note->kill();
    if (notes) notes->remove(note, true);
    note->destroy();
}

// Runs each live note through one frame: place it, hit it for the opponent or the bot, clip it,
// then drop it once it is too old. Hits and misses can destroy the note, so destroyed() is asked
// again after them.
void PlayState::notePass() {
    // Milliseconds per beat at the chart's own tempo: 100 gives 600.
    const double fakeCrochet = 1000 * (60 / Song::tempoOf(SONG));
    // The walk sees the notes listed when it starts (the pass removes notes);
    // a nested pass gets a vector of its own.
    std::vector<Ref<Note>> walk = std::move(notePassWalk_);
    walk.assign(notes->members.begin(), notes->members.end());
    for (const Ref<Note>& note : walk) {
        // Handling an earlier note may have killed or destroyed this one; the copied list still
        // holds it.
        if (!note || !note->alive || !note->exists || note->destroyed()) continue;
        followReceptor(note, fakeCrochet);

        if (!note->mustPress && note->wasGoodHit && !note->hitByOpponent && !note->ignoreNote) opponentNoteHit(note);
        if (note->mustPress && cpuControlled && !note->destroyed()) {
            // The bot takes hold pieces as soon as they can be hit, but waits for the exact
            // strumTime with other notes.
            if (note->isSustainNote ? note->canBeHit : Conductor::songPosition >= note->strumTime) goodNoteHit(note);
        }
        if (note->destroyed()) continue;

        const auto& strums = note->mustPress ? playerStrums : opponentStrums;
        Ref<StrumNote> strum = strums && note->noteData >= 0 &&
                                       static_cast<std::size_t>(note->noteData) < strums->members.size()
                                   ? strums->members[static_cast<std::size_t>(note->noteData)]
                                   : nullptr;
        clipSustain(note, strum);

        if (Conductor::songPosition > note->strumTime + noteKillOffset) {
            // Only a player's note that was due counts as a miss; ignored notes, bot play and a
            // song that is ending just lose the note without a penalty.
            if (note->mustPress && !cpuControlled && !note->ignoreNote && !endingSong &&
                (note->tooLate || !note->wasGoodHit))
                noteMiss(note);
            if (note->destroyed()) continue;
            note->active = false;
            note->visible = false;
            removeNote(note);
        }
    }
    // Clearing lets go of the notes, so removed ones are not kept alive until the next frame,
    // while the vector's storage goes back for reuse.
    walk.clear();
    notePassWalk_ = std::move(walk);
}

// Returns one shared vector holding just the elapsed time. It is filled anew on each call, so what
// a callback did with it earlier in the frame does not reach "onUpdatePost".
const std::vector<Value>& PlayState::frameArgs(double elapsed) {
    frameEventArgs_.resize(1);
    frameEventArgs_[0] = elapsed;
    return frameEventArgs_;
}

void PlayState::update(double elapsed) {
    if (!sceneBuilt_) {
        // Creation left for the main menu: nothing of a song to run.
        MusicBeatState::update(elapsed);
        return;
    }
    // ENTER both accepts and pauses: the press that closes a dialogue starts the
    // countdown during this frame's update and must not pause it as well.
    const bool countdownRunningAtFrameStart = startedCountdown;
    callOnLuas("onUpdate", frameArgs(elapsed));
    updateStageEffects(elapsed);
    if (!inCutscene) followCamera(elapsed);
    MusicBeatState::update(elapsed);
    updateScoreText();

    if (botplayTxt && botplayTxt->visible) {
        // The alpha is one minus a sine that takes two seconds per turn: after half a second
        // botplaySine has grown by 90, which takes the alpha from 1 to 0.
        botplaySine += 180 * elapsed;
        botplayTxt->setAlpha(1 - std::sin(std::numbers::pi * botplaySine / 180));
    }
    handlePauseKey(countdownRunningAtFrameStart);

    if (debugKeyJustPressed(debugKeysChart) && !endingSong && !inCutscene) openChartEditor();
    updateIcons(elapsed);
    if (health > 2) health = 2;
    if (iconP1 && iconP2 && healthBar) {
        // Frame 1 marks the side that is losing: below 20 percent for iconP1, above 80 for iconP2.
        // At exactly 20 or 80 both stay on frame 0.
        showIconFrame(*iconP1, healthBar->percent() < 20 ? 1 : 0);
        showIconFrame(*iconP2, healthBar->percent() > 80 ? 1 : 0);
    }
    if (debugKeyJustPressed(debugKeysCharacter) && !endingSong && !inCutscene) openCharacterEditor();

    advanceSongClock();

    if (camZooming) {
        // Eases both zooms back to their resting values, defaultCamZoom and 1. At 1/60 s about 95
        // percent of the difference is left after a frame.
        const double t = clamp01(1 - elapsed * 3.125);
        if (Ref<FlxCamera> camera = FlxG::camera) camera->zoom = defaultCamZoom + t * (camera->zoom - defaultCamZoom);
        if (camHUD) camHUD->zoom = 1 + t * (camHUD->zoom - 1);
    }

    Ref<Controls> keys = controls();
    if (!ClientPrefs::noReset && keys && keys->RESET() && !inCutscene && !endingSong) {
        // The reset key only empties the health; it has to come before doDeathCheck so that the
        // check sees it in the same frame.
        health = 0;
        Log::trace("RESET = True");
    }
    doDeathCheck();

    // Spawning before the note pass gets a new note placed at its receptor's lane in the frame it
    // appears.
    spawnNotes();
    if (generatedMusic && notes) {
        if (!inCutscene) {
            if (!cpuControlled) {
                keyShit();
            } else if (boyfriend && boyfriend->holdTimer > Conductor::stepCrochet * 0.001 * boyfriend->singDuration) {
                const std::string anim = currentAnim(*boyfriend);
                if (anim.starts_with("sing") && !anim.ends_with("miss")) boyfriend->dance();
            }
        }
        notePass();
    }
    checkEventNote();

    if (camFollowPos) {
        // Set before "onUpdatePost", so scripts read this frame's camera position and not the last
        // one's.
        setOnLuas("cameraX", camFollowPos->x);
        setOnLuas("cameraY", camFollowPos->y);
    }
    setOnLuas("botPlay", cpuControlled);
    callOnLuas("onUpdatePost", frameArgs(elapsed));
}
