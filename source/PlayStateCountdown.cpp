// The countdown before a song, the song's start and the operations that move
// its audio: seeking and pulling the vocals back in step.
#include <cmath>
#include <cstdint>

#include "BGSprite.h"
#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "DiscordClient.h"
#include "HealthIcon.h"
#include "Note.h"
#include "Paths.h"
#include "PlayState.h"
#include "StrumNote.h"
#include "TambleLua.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/FlxGame.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/ui/FlxBar.h"
#include "flixel/util/FlxTimer.h"

namespace {

// Whether a character dances on a beat count: its period divides the count
// (a period of 0 never dances), it plays something that is no sing pose and
// it is not stunned.
bool dancesOn(const Character& c, int count, int period) {
    // The count is widened because the lowest int over a period of -1 would overflow.
    if (period == 0 || static_cast<std::int64_t>(count) % period != 0 || c.stunned) return false;
    const auto& anim = c.animation ? c.animation->curAnim : nullptr;
    return anim && !anim->name.starts_with("sing");
}

void playSound(const std::string& key, double volume) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound(key), volume);
}

std::string chartSongLine() { return PlayState::SONG.getString("song"); }

}  // namespace

// A script can hold the countdown back by returning Function_Stop. startedCountdown is then still
// false, so a later call tries again from the top. Once the countdown has started, a further call
// only notifies the scripts and makes no second set of arrows.
void PlayState::startCountdown() {
    if (startedCountdown) {
        callOnLuas("onStartCountdown", {});
        return;
    }
    inCutscene = false;
    if (callOnLuas("onStartCountdown", {}) == Value(TambleLua::Function_Stop)) return;

    const bool skip = skipCountdown || startOnTime > 0;
    // This has to be set before the arrows are made, as generateStaticArrows reads it to choose
    // between fading in and showing at once.
    if (skip) skipArrowStartTween = true;
    generateStaticArrows(0);
    generateStaticArrows(1);
    // Scripts get the resting positions here, after both rows are placed and before
    // onCountdownStarted, so that callback can rely on them.
    for (std::size_t i = 0; playerStrums && i < playerStrums->members.size(); ++i) {
        if (const auto& strum = playerStrums->members[i]) {
            setOnLuas("defaultPlayerStrumX" + std::to_string(i), strum->x);
            setOnLuas("defaultPlayerStrumY" + std::to_string(i), strum->y);
        }
    }
    for (std::size_t i = 0; opponentStrums && i < opponentStrums->members.size(); ++i) {
        if (const auto& strum = opponentStrums->members[i]) {
            setOnLuas("defaultOpponentStrumX" + std::to_string(i), strum->x);
            setOnLuas("defaultOpponentStrumY" + std::to_string(i), strum->y);
        }
    }

    startedCountdown = true;
    // The clock starts five beats before the song: a crochet of 500 gives -2500. The five timer
    // ticks below are one beat apart, so the last falls at about 0.
    Conductor::songPosition = -Conductor::crochet * 5;
    setOnLuas("startedCountdown", true);
    callOnLuas("onCountdownStarted", {});

    // For a start at 10000, notes before 10000 are cleared and the clock is set to 9500, which
    // leaves half a second of lead-in. No timer is started on this path.
    if (skip) {
        clearNotesBefore(startOnTime);
        setSongTime(startOnTime - 500);
        return;
    }
    WeakRef<PlayState> self = weakSelf<PlayState>();
    // The count is shared with the callback and so outlives this method. Over the five ticks it
    // runs from 0 to 4 while loopsLeft runs from 4 to 0.
    auto counter = std::make_shared<int>(0);
    startTimer = makeRef<FlxTimer>()->start(
        Conductor::crochet / 1000,
        [self, counter](const Ref<FlxTimer>& timer) {
            if (auto state = self.lock()) state->countdownTick(timer->loopsLeft(), (*counter)++);
        },
        5);
}

Ref<FlxSprite> PlayState::countdownPicture(const std::string& key, bool pixel) {
    auto picture = makeRef<FlxSprite>();
    picture->loadGraphic(Paths::image(key));
    picture->scrollFactor->set(0, 0);
    picture->updateHitbox();
    if (pixel) picture->setGraphicSize(toInt32(picture->width * daPixelZoom));
    picture->screenCenter();
    // Pixel pictures are enlarged by daPixelZoom and must stay unsmoothed to keep their hard
    // edges, whatever the preference says.
    picture->antialiasing = !pixel && ClientPrefs::globalAntialiasing;
    add(picture);
    // It fades over one beat and then goes.
    WeakRef<PlayState> self = weakSelf<PlayState>();
    TweenOptions options;
    options.ease = FlxEase::cubeInOut;
    // The callback holds its own reference, so the picture lasts until the fade ends. It leaves
    // the state before it is destroyed, so the state never draws a destroyed sprite.
    options.onComplete = [self, picture](const Ref<FlxTween>&) {
        if (auto state = self.lock()) state->remove(picture);
        picture->destroy();
    };
    FlxTween::tween(picture, {{"alpha", 0.0}}, Conductor::crochet / 1000, options);
    return picture;
}

// The dances go by loopsLeft and the pictures and sounds by counter. With a period of 2, a
// character dances at 4, 2 and 0 loops left, which are counters 0, 2 and 4.
void PlayState::countdownTick(int loopsLeft, int counter) {
    if (gf && dancesOn(*gf, loopsLeft, gfDancePeriod())) gf->dance();
    if (boyfriend && dancesOn(*boyfriend, loopsLeft, boyfriend->danceEveryNumBeats)) boyfriend->dance();
    if (dad && dancesOn(*dad, loopsLeft, dad->danceEveryNumBeats)) dad->dance();

    const bool pixel = isPixelStage;
    static const char* const kDefault[] = {"ready", "set", "go"};
    static const char* const kPixel[] = {"pixelUI/ready-pixel", "pixelUI/set-pixel", "pixelUI/date-pixel"};
    // Counter 0 has a sound but no picture, so the tables lag by one: counter 1 shows entry 0 and
    // counter 3 shows entry 2.
    const char* const* pictures = pixel ? kPixel : kDefault;

    if (curStage == "mall") {
        if (!ClientPrefs::lowQuality && upperBoppers) upperBoppers->dance(true);
        if (bottomBoppers) bottomBoppers->dance(true);
        if (santa) santa->dance(true);
    }

    switch (counter) {
        case 0: playSound("intro3" + introSoundsSuffix, 0.6); break;
        case 1:
            countdownReady = countdownPicture(pictures[0], pixel);
            playSound("intro2" + introSoundsSuffix, 0.6);
            break;
        case 2:
            countdownSet = countdownPicture(pictures[1], pixel);
            playSound("intro1" + introSoundsSuffix, 0.6);
            break;
        case 3:
            countdownGo = countdownPicture(pictures[2], pixel);
            playSound("introGo" + introSoundsSuffix, 0.6);
            break;
        // The fifth tick, counter 4, has no picture or sound, but the dances, the note alpha and
        // the script callback still run.
        default: break;
    }

    // The notes on screen stop following their receptors' alpha.
    if (notes) {
        const bool middle = ClientPrefs::middleScroll;
        const bool opponentDim = !middle && curStage == "dancingguy";
        notes->forEachAlive([middle, opponentDim](const Ref<Note>& note) {
            note->copyAlpha = false;
            double alpha = note->multAlpha;
            // Under middleScroll all living notes are halved; on the "dancingguy" stage only those
            // the player need not press. A multAlpha of 0.6 becomes 0.3.
            if (middle || (opponentDim && !note->mustPress)) alpha *= 0.5;
            note->setAlpha(alpha);
        });
    }
    callOnLuas("onCountdownTick", {counter});
}

// The sounds are started first, then moved to a late start, then paused if the game is paused. The
// length is read after that, since the end of the song and the presence depend on it.
void PlayState::startSong() {
    startingSong = false;
    previousFrameTime = FlxG::game ? FlxG::game->ticks : 0;
    lastReportedPlayheadPosition = 0;

    Ref<FlxSound> music;
    if (FlxG::sound) {
        // The music is not looped, so reaching its end fires onComplete, which leads to
        // onSongComplete. The weak reference lets the sound outlive the state without harm.
        music = FlxG::sound->playMusic(Paths::inst(chartSongLine()), 1, false);
        WeakRef<PlayState> self = weakSelf<PlayState>();
        if (music) music->onComplete = [self] {
            if (auto state = self.lock()) state->onSongComplete();
        };
    }
    if (vocals) vocals->play();
    // startOnTime is cleared right after use, so the late start applies once.
    if (startOnTime > 0) setSongTime(startOnTime - 500);
    startOnTime = 0;
    // This must follow setSongTime, which sets both sounds playing again.
    if (paused) {
        if (music) music->pause();
        if (vocals) vocals->pause();
    }
    songLength = music ? music->length() : 0;
    // Without an instrumental the song clock runs on the frame time and the
    // song ends after its last note or event.
    noInstrumental_ = !(songLength > 0);
    // The negated test that sets this flag also catches a length that is not a number. The safe
    // zone is added so that the last note keeps its time to be hit: an end of 60000 and an offset
    // of 166 give 60166.
    if (noInstrumental_) {
        songLength = chartEndTime_ + Conductor::safeZoneOffset;
        Log::trace("Song \"" + chartSongLine() + "\" has no instrumental that plays: it ends after its last note");
    }

    TweenOptions options;
    options.ease = FlxEase::circOut;
    if (timeBar) FlxTween::tween(timeBar, {{"alpha", 1.0}}, 0.5, options);
    if (timeTxt) FlxTween::tween(timeTxt, {{"alpha", 1.0}}, 0.5, options);

    DiscordClient::changePresence(detailsText, chartSongLine() + " (" + storyDifficultyText + ")",
                                  iconP2 ? std::optional<std::string>(iconP2->getCharacter()) : std::nullopt, true,
                                  songLength);
    setOnLuas("songLength", songLength);
    callOnLuas("onSongStart", {});
}

// Both sounds are paused before either is moved, and then both get the same time, as does the song
// clock, so the three agree afterwards.
void PlayState::setSongTime(double time) {
    Ref<FlxSound> music = FlxG::sound ? FlxG::sound->music : nullptr;
    if (music) music->pause();
    if (vocals) vocals->pause();
    // A start at 300 asks for -200 after the lead-in is taken off, and begins at 0 instead.
    time = std::max(time, 0.0);
    if (music) {
        music->setTime(time);
        music->play();
    }
    if (vocals) {
        vocals->setTime(time);
        vocals->play();
    }
    Conductor::songPosition = time;
}

// stepHit calls this when the music or the vocals are more than 20 ms from the song clock. The
// music's time is taken as the truth, and the clock and vocals are moved to it.
void PlayState::resyncVocals() {
    // Once the finish timer exists the song is ending, and the sounds must not be started again.
    if (finishTimer) return;
    Ref<FlxSound> music = FlxG::sound ? FlxG::sound->music : nullptr;
    if (vocals) vocals->pause();
    if (!music) {
        // Without music the song clock leads and the vocals follow it.
        if (vocals) {
            vocals->setTime(Conductor::songPosition);
            vocals->play();
        }
        return;
    }
    music->play();
    // Without an instrumental the frame clock is the song's time.
    if (!noInstrumental_) Conductor::songPosition = music->time();
    // The vocals were paused above, so they are moved while silent and resume at the clock's new
    // time.
    if (vocals) {
        vocals->setTime(Conductor::songPosition);
        vocals->play();
    }
}

void PlayState::skipDialogue() { callOnLuas("onSkipDialogue", {dialogueCount}); }

// The count goes up before the call, so the first onNextDialogue after a count of 0 receives 1.
// skipDialogue reports the count without changing it.
void PlayState::startNextDialogue() {
    ++dialogueCount;
    callOnLuas("onNextDialogue", {dialogueCount});
}

// Reached from the music's onComplete, which startSong sets.
void PlayState::onSongComplete() { finishSong(false); }
