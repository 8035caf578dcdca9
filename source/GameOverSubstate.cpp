/*
 * Runs the death screen. The constructor places the character, starts its death animation and
 * sound and prepares the camera targets; create publishes the instance and picks the music suffix.
 * From then on update follows the "firstDeath" animation, which first releases the camera drift
 * and, once finished, starts the looping music. ACCEPT leads through endBullshit to a restart of
 * the state, BACK through leaveToMenu to a menu. Scripts hear of each stage through the running
 * PlayState.
 */
#include "GameOverSubstate.h"

#include <algorithm>

#include "Boyfriend.h"
#include "Conductor.h"
#include "FreeplayState.h"
#include "MusicBeatState.h"
#include "Paths.h"
#include "PlayState.h"
#include "StoryMenuState.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxTimer.h"

// These statics outlive a single overlay, so a changed name stays in force until resetVariables.
// The character and death sound are read in the constructor, the loop and end names only when
// their music starts.
std::string GameOverSubstate::characterName = "bf";
std::string GameOverSubstate::deathSoundName = "qvr_loss_sfx";
std::string GameOverSubstate::loopSoundName = "gameOver";
std::string GameOverSubstate::endSoundName = "gameOverEnd";
std::string GameOverSubstate::characterStuff;
// Weak, so the static does not keep a closed overlay alive.
WeakRef<GameOverSubstate> GameOverSubstate::instance;

namespace {

// The frame of "firstDeath" from which the camera drifts onto the character.
constexpr int DRIFT_FRAME = 12;

// The pointer is borrowed from the sprite's controller; use it at once and don't store it. Null
// when nothing has been played.
FlxAnimation* currentAnimation(const FlxSprite& sprite) {
    return sprite.animation && sprite.animation->curAnim ? sprite.animation->curAnim.get() : nullptr;
}

}  // namespace

// Leaves characterStuff alone, since create sets it anew for each overlay.
void GameOverSubstate::resetVariables() {
    characterName = "bf";
    deathSoundName = "qvr_loss_sfx";
    loopSoundName = "gameOver";
    endSoundName = "gameOverEnd";
}

void GameOverSubstate::resetForTests() {
    resetVariables();
    characterStuff.clear();
    instance.reset();
}

// An exact match; other stages give an empty suffix and so the plain loop track. "ashenmoor" gives
// "-tormented", which makes the default track "gameOver-tormented".
std::string GameOverSubstate::suffixForStage(const std::string& stage) {
    if (stage == "copyright") return "-copyright";
    if (stage == "inferno") return "-inferno";
    if (stage == "jumperr") return "-jumperr";
    if (stage == "ashenmoor") return "-tormented";
    if (stage == "victim") return "-victim";
    return {};
}

void GameOverSubstate::tellScripts(const std::string& event, const std::vector<Value>& args) {
    if (auto play = PlayState::instance.lock()) play->callOnLuas(event, args);
}

// The last two parameters are ignored.
GameOverSubstate::GameOverSubstate(double x, double y, double, double) {
    if (auto play = PlayState::instance.lock()) play->setOnLuas("inGameOver", true);
    Conductor::songPosition = 0;

    boyfriend = makeRef<Boyfriend>(x, y, characterName);
    boyfriend->x += boyfriend->positionArray[0];
    boyfriend->y += boyfriend->positionArray[1];
    add(boyfriend);
    // Taken after the character's own offset is added, so the camera target matches where it
    // really stands.
    Ref<FlxPoint> middle = boyfriend->getGraphicMidpoint();
    camFollow = makeRef<FlxPoint>(middle->x, middle->y);

    if (FlxG::sound) FlxG::sound->play(Paths::sound(deathSoundName));
    Conductor::changeBPM(100);
    if (Ref<FlxCamera> camera = FlxG::camera) {
        camera->scroll->set(0, 0);
        // Drops the old target, which would otherwise go on moving the scroll that was just
        // zeroed.
        camera->follow(nullptr);
    }
    boyfriend->playAnim("firstDeath");

    const Ref<FlxCamera>& camera = FlxG::camera;
    // Starts the follow object at the centre of the current view, so the camera does not jump when
    // it locks on later. With the scroll at 0, a camera 1280 wide gives x = 640.
    const double cx = camera ? camera->scroll->x + camera->width / 2.0 : FlxG::width / 2.0;
    const double cy = camera ? camera->scroll->y + camera->height / 2.0 : FlxG::height / 2.0;
    camFollowPos = makeRef<FlxObject>(cx, cy, 1, 1);
    add(camFollowPos);
}

void GameOverSubstate::create() {
    // Set before the event, so that a script handling onGameOverStart can already reach the
    // overlay. The suffix is computed after it and overwrites whatever the script put there.
    instance = self<GameOverSubstate>();
    tellScripts("onGameOverStart");
    characterStuff = suffixForStage(PlayState::curStage);
    MusicBeatSubstate::create();
}

void GameOverSubstate::update(double elapsed) {
    MusicBeatSubstate::update(elapsed);
    tellScripts("onUpdate", {elapsed});

    if (updateCamera && camFollowPos && camFollow) {
        // The share of the remaining distance covered in this frame: at 1/60 s it is 0.01, so the
        // drift slows as it nears the target. The upper limit keeps a very long frame from
        // overshooting.
        const double t = std::clamp(elapsed * 0.6, 0.0, 1.0);
        camFollowPos->setPosition(camFollowPos->x + (camFollow->x - camFollowPos->x) * t,
                                  camFollowPos->y + (camFollow->y - camFollowPos->y) * t);
    }

    Ref<Controls> keys = controls();
    if (keys && keys->ACCEPT()) endBullshit();
    if (keys && keys->BACK()) leaveToMenu();

    // Once endBullshit has switched to another animation this block is skipped, so the loop music
    // cannot start over the end sound.
    if (FlxAnimation* anim = boyfriend ? currentAnimation(*boyfriend) : nullptr; anim && anim->name == "firstDeath") {
        // At or past the frame, because a slow update may skip the exact one; the flag makes the
        // camera lock on once.
        if (anim->curFrame() >= DRIFT_FRAME && !isFollowingAlready) {
            if (FlxG::camera) FlxG::camera->follow(camFollowPos, FlxCameraFollowStyle::LOCKON, 1);
            updateCamera = true;
            isFollowingAlready = true;
        }
        // The animation stays finished on later frames, so startedLoop_ keeps the music from
        // restarting each time. Scripts can hold the loop back by setting playingDeathSound.
        if (anim->finished && !playingDeathSound && !startedLoop_) startDeathLoop();
    }

    // While no music plays, the position keeps its last value.
    if (FlxG::sound && FlxG::sound->music && FlxG::sound->music->playing())
        Conductor::songPosition = FlxG::sound->music->time();
    tellScripts("onUpdatePost", {elapsed});
}

void GameOverSubstate::startDeathLoop() {
    startedLoop_ = true;
    // On this stage the loop starts quietly at 0.2 beneath a spoken line, picked from 1 to 11 with
    // both ends included.
    if (PlayState::SONG.getString("stage") == "jumperr") {
        playingDeathSound = true;
        coolStartDeath(0.2);
        const std::string line = "jumperr lines/jumperrline" + std::to_string(FlxG::random->int_(1, 11));
        // A weak handle, as the line may finish after the overlay is gone.
        WeakRef<GameOverSubstate> self = weakSelf<GameOverSubstate>();
        if (FlxG::sound)
            FlxG::sound->play(Paths::sound(line), 1, false, nullptr, true, [self] {
                auto overlay = self.lock();
                // After a confirm the loop has been stopped, so its volume must be left alone.
                if (!overlay || overlay->isEnding || !FlxG::sound || !FlxG::sound->music) return;
                // Full volume once the line is over.
                Ref<FlxSound> music = FlxG::sound->music;
                // A fade still running would compete with the new one for the volume.
                if (music->fadeTween) music->fadeTween->cancel();
                music->fadeIn(0.2, 1, 4);
            });
    } else {
        coolStartDeath();
    }
    if (boyfriend) boyfriend->startedDeath = true;
}

void GameOverSubstate::coolStartDeath(double volume) {
    // The suffix applies to the loop only; the end sound is played under its plain name.
    if (FlxG::sound) FlxG::sound->playMusic(Paths::music(loopSoundName + characterStuff), volume);
}

void GameOverSubstate::leaveToMenu() {
    if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->stop();
    PlayState::deathCounter = 0;
    PlayState::seenCutscene = false;
    if (PlayState::isStoryMode)
        MusicBeatState::switchState(makeRef<StoryMenuState>());
    else
        MusicBeatState::switchState(makeRef<FreeplayState>());
    if (FlxG::sound) FlxG::sound->playMusic(Paths::music("freakyMenu"));
    // The argument tells scripts how the screen was left: false for the menu, true for a retry.
    tellScripts("onGameOverConfirm", {false});
}

void GameOverSubstate::endBullshit() {
    // A second ACCEPT during the wait would otherwise replay the sound and start another timer.
    if (isEnding) return;
    isEnding = true;
    if (boyfriend) boyfriend->playAnim("deathConfirm", true);
    if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->stop();
    if (FlxG::sound) FlxG::sound->play(Paths::music(endSoundName));
    // The state resets when the fade has ended, about 2.7 s after the key press: 0.7 s of waiting
    // and 2 s of fading.
    makeRef<FlxTimer>()->start(0.7, [](const Ref<FlxTimer>&) {
        if (Ref<FlxCamera> camera = FlxG::camera)
            camera->fade(0xFF000000, 2, false, [] { MusicBeatState::resetState(); });
    });
    tellScripts("onGameOverConfirm", {true});
}

REFLECT_CLASS(GameOverSubstate, "GameOverSubstate", MusicBeatSubstate) {
    c.staticField("characterName", &GameOverSubstate::characterName);
    c.staticField("deathSoundName", &GameOverSubstate::deathSoundName);
    c.staticField("loopSoundName", &GameOverSubstate::loopSoundName);
    c.staticField("endSoundName", &GameOverSubstate::endSoundName);
    c.staticField("characterStuff", &GameOverSubstate::characterStuff);
    c.staticField("instance", &GameOverSubstate::instance);
    c.staticMethod("resetVariables", &GameOverSubstate::resetVariables);
    c.field("boyfriend", &GameOverSubstate::boyfriend);
    c.field("camFollow", &GameOverSubstate::camFollow);
    c.field("camFollowPos", &GameOverSubstate::camFollowPos);
    c.field("updateCamera", &GameOverSubstate::updateCamera);
    c.field("playingDeathSound", &GameOverSubstate::playingDeathSound);
    c.field("stageSuffix", &GameOverSubstate::stageSuffix);
    c.field("isFollowingAlready", &GameOverSubstate::isFollowingAlready);
    c.field("isEnding", &GameOverSubstate::isEnding);
    // Scripts that leave out the volume get full volume.
    c.method("coolStartDeath", &GameOverSubstate::coolStartDeath, {1.0});
    c.method("endBullshit", &GameOverSubstate::endBullshit);
}
