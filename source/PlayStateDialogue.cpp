// The play state's dialogue scenes and built-in story intros: the JSON
// dialogue that scripts start, the school songs' text box, and the openings
// of "monster", "winter-horrorland", "senpai", "roses" and "thorns".
//
// Every callback handed to a box, tween, timer or sound holds the state
// weakly: one that fires after the state is gone does nothing.
#include "Boyfriend.h"
#include "Character.h"
#include "CoolUtil.h"
#include "DialogueBox.h"
#include "DialogueBoxVexel.h"
#include "Paths.h"
#include "PlayState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxTimer.h"

namespace {

using StateLink = WeakRef<PlayState>;

// The state behind a link while it still runs.
Ref<PlayState> running(const StateLink& link) {
    // Locking alone is not enough, because another holder can keep the object alive after
    // destroy(), so the destroyed flag is tested as well. The strong reference returned keeps the
    // state alive while the callback body uses it.
    Ref<PlayState> state = link.lock();
    return state && !state->destroyed() ? state : nullptr;
}

// A screen-filling cover of one colour that does not scroll.
Ref<FlxSprite> cover(double x, double y, unsigned int color) {
    auto sprite = makeRef<FlxSprite>(x, y);
    // Twice the screen each way leaves a margin: on a screen 1280 wide, a cover placed at x = -100
    // still reaches x = 2460.
    sprite->makeGraphic(FlxG::width * 2, FlxG::height * 2, color);
    sprite->scrollFactor->set(0, 0);
    return sprite;
}

void playSound(const std::string& key) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound(key));
}

// Either dialogue box: each line shown and a skip tell the state, and the box
// draws on the HUD camera.
template <typename Box>
void linkLines(Box& box, const StateLink& link, const Ref<FlxCamera>& camHUD) {
    // The state owns the box and the box owns this callback, so a strong reference captured here
    // would form a cycle that is never freed.
    box.nextDialogueThing = [link] {
        if (Ref<PlayState> state = running(link)) state->startNextDialogue();
    };
    box.skipDialogueThing = [link] {
        if (Ref<PlayState> state = running(link)) state->skipDialogue();
    };
    if (camHUD) box.setCameras({camHUD});
}

}  // namespace

// ---- The JSON dialogue ----

void PlayState::startDialogue(const Value& dialogueFile, const NullableString& song) {
    // One JSON dialogue at a time: a request made while a box is open is ignored. finishThing
    // clears the field and so admits the next one.
    if (vexelDialogue) return;
    // Without lines no box opens, and nothing would ever call finishThing, so the song has to go
    // on from here.
    if (dialogueFile.get("dialogue").size() == 0) {
        startAndEnd();
        return;
    }
    inCutscene = true;
    CoolUtil::precacheSound("dialogue");
    CoolUtil::precacheSound("dialogueClose");
    auto box = makeRef<DialogueBoxVexel>(dialogueFile, song);
    box->scrollFactor->set(0, 0);

    StateLink link = weakSelf<PlayState>();
    // How the song goes on is decided now, by whether it has ended.
    if (endingSong) {
        box->finishThing = [link] {
            if (Ref<PlayState> state = running(link)) {
                // Cleared before the song goes on, so that a dialogue started from within that
                // call passes the guard in startDialogue().
                state->vexelDialogue = nullptr;
                state->endSong();
            }
        };
    } else {
        box->finishThing = [link] {
            if (Ref<PlayState> state = running(link)) {
                state->vexelDialogue = nullptr;
                state->startCountdown();
            }
        };
    }
    linkLines(*box, link, camHUD);
    vexelDialogue = box;
    add(box);
}

void PlayState::startAndEnd() {
    // Reads endingSong at the moment of the call, whereas an open box keeps the choice made when
    // it was built.
    if (endingSong) endSong();
    else startCountdown();
}

// ---- The text dialogue box ----

Ref<DialogueBox> PlayState::makeDialogueBox() {
    // The box takes the lines as they are now, so readDialogueFiles() has to run first. It is only
    // built here; the school intro adds it to the scene when its turn comes.
    auto box = makeRef<DialogueBox>(false, dialogue.snapshot());
    box->scrollFactor->set(0, 0);
    StateLink link = weakSelf<PlayState>();
    box->finishThing = [link] {
        if (Ref<PlayState> state = running(link)) state->startCountdown();
    };
    linkLines(*box, link, camHUD);
    return box;
}

// ---- The story intros ----

void PlayState::startIntro(const Ref<DialogueBox>& dialogueBox) {
    // Outside story mode, or once an intro has been started, the countdown begins at once and the
    // prepared box stays unused.
    if (!isStoryMode || seenCutscene) {
        startCountdown();
        return;
    }
    const std::string song = Paths::formatToSongPath(curSong);
    if (song == "monster") {
        monsterIntro();
    } else if (song == "winter-horrorland") {
        winterIntro();
    } else if (song == "senpai" || song == "roses" || song == "thorns") {
        if (song == "roses") playSound("ANGRY");
        schoolIntro(dialogueBox);
    } else {
        startCountdown();
    }
    // Set when the intro starts rather than when it ends, so an intro left halfway counts as seen
    // too.
    seenCutscene = true;
}

void PlayState::monsterIntro() {
    Ref<FlxSprite> whiteScreen = cover(0, 0, 0xFFFFFFFF);
    // Added to the scene, opaque white saturates each pixel to white; as its alpha falls, the
    // scene's own colours come back.
    whiteScreen->blend = BlendMode::ADD;
    add(whiteScreen);
    if (camHUD) camHUD->visible = false;
    if (dad) {
        Ref<FlxPoint> middle = dad->getMidpoint();
        // Aims right of and above the opponent's middle: a midpoint of (300, 400) gives (450,
        // 300).
        snapCamFollowToPos(middle->x + 150, middle->y - 100);
    }
    inCutscene = true;

    StateLink link = weakSelf<PlayState>();
    TweenOptions options;
    options.ease = FlxEase::linear;
    options.startDelay = 0.1;
    // The capture keeps the cover alive until the tween ends. After the 0.1 s delay and the 1 s
    // fade, the HUD returns before the countdown starts, so the countdown does not run on a hidden
    // HUD.
    options.onComplete = [link, whiteScreen](const Ref<FlxTween>&) {
        Ref<PlayState> state = running(link);
        if (!state) return;
        if (state->camHUD) state->camHUD->visible = true;
        state->remove(whiteScreen);
        state->startCountdown();
    };
    FlxTween::tween(whiteScreen, {{"alpha", 0.0}}, 1, options);

    if (FlxG::sound) FlxG::sound->play(Paths::soundRandom("thunder_", 1, 2));
    if (gf) gf->playAnim("scared", true);
    if (boyfriend) boyfriend->playAnim("scared", true);
}

void PlayState::winterIntro() {
    Ref<FlxSprite> blackScreen = cover(0, 0, 0xFF000000);
    add(blackScreen);
    if (camHUD) camHUD->visible = false;
    inCutscene = true;

    StateLink link = weakSelf<PlayState>();
    TweenOptions fade;
    fade.ease = FlxEase::linear;
    fade.onComplete = [link, blackScreen](const Ref<FlxTween>&) {
        if (Ref<PlayState> state = running(link)) state->remove(blackScreen);
    };
    FlxTween::tween(blackScreen, {{"alpha", 0.0}}, 0.7, fade);
    playSound("Lights_Turn_On");
    snapCamFollowToPos(400, -2050);
    if (Ref<FlxCamera> camera = FlxG::camera) {
        // focusOn() reads camFollow, so the snap must come first. Both this and the zoom override
        // what setUpCamera() chose, which is why the intro has to start after it.
        if (camFollow) camera->focusOn(camFollow->x, camFollow->y);
        camera->zoom = 1.5;
    }

    // Timed to fire just after the 0.7 s fade. The HUD returns here, then the camera zooms for 2.5
    // s, so the countdown begins about 3.3 s after the intro started.
    makeRef<FlxTimer>()->start(0.8, [link, blackScreen](const Ref<FlxTimer>&) {
        Ref<PlayState> state = running(link);
        if (!state) return;
        if (state->camHUD) state->camHUD->visible = true;
        // The fade's own callback has normally removed the cover by now; this makes sure it is
        // gone before the zoom.
        state->remove(blackScreen);
        TweenOptions zoom;
        zoom.ease = FlxEase::quadInOut;
        zoom.onComplete = [link](const Ref<FlxTween>&) {
            if (Ref<PlayState> later = running(link)) later->startCountdown();
        };
        // Without a camera there is no tween to call back, so the countdown is started directly.
        if (Ref<FlxCamera> camera = FlxG::camera)
            FlxTween::tween(camera, {{"zoom", state->defaultCamZoom}}, 2.5, zoom);
        else
            state->startCountdown();
    });
}

namespace {

// What the steps of the school intro share.
struct SchoolIntro {
    // The callbacks share this record through a shared_ptr, so it lives until the last of them is
    // released. The link to the state is weak so that a pending timer does not keep a finished
    // state alive.
    StateLink state;
    Ref<DialogueBox> box;
    Ref<FlxSprite> black;
    Ref<FlxSprite> red;
    Ref<FlxSprite> senpaiEvil;
    bool thorns = false;
};

// "thorns": the sound of the explosion ends the sequence; the screen turns
// white meanwhile.
void explode(const std::shared_ptr<SchoolIntro>& intro) {
    intro->senpaiEvil->animation->play("idle");
    if (FlxG::sound) {
        FlxG::sound->play(Paths::sound("Senpai_Dies"), 1, false, nullptr, true, [intro] {
            Ref<PlayState> state = running(intro->state);
            if (!state) return;
            state->remove(intro->senpaiEvil);
            state->remove(intro->red);
            if (Ref<FlxCamera> camera = FlxG::camera) {
                // The white fade may still be running when the sound ends; the last argument
                // forces this one to replace it. It clears the white almost at once, and only then
                // does the dialogue appear.
                camera->fade(0xFFFFFFFF, 0.01, true, [intro] {
                    Ref<PlayState> later = running(intro->state);
                    if (!later) return;
                    later->add(intro->box);
                    // schoolIntro() hid the HUD for "thorns", and the box draws on the HUD camera,
                    // so it would stay invisible without this.
                    if (later->camHUD) later->camHUD->visible = true;
                }, true);
            }
        });
    }
    // Runs beside the sound: the screen starts to whiten at 3.2 s and is fully white at 4.8 s.
    makeRef<FlxTimer>()->start(3.2, [intro](const Ref<FlxTimer>&) {
        if (!running(intro->state)) return;
        if (Ref<FlxCamera> camera = FlxG::camera) camera->fade(0xFFFFFFFF, 1.6, false);
    });
}

}  // namespace

void PlayState::schoolIntro(const Ref<DialogueBox>& dialogueBox) {
    inCutscene = true;
    auto intro = std::make_shared<SchoolIntro>();
    intro->state = weakSelf<PlayState>();
    intro->box = dialogueBox;
    intro->black = cover(-100, -100, 0xFF000000);
    add(intro->black);
    intro->red = cover(-100, -100, 0xFFFF1B31);

    intro->senpaiEvil = makeRef<FlxSprite>();
    if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas("weeb/senpaiCrazy")) intro->senpaiEvil->setFrames(frames);
    intro->senpaiEvil->animation->addByPrefix("idle", "Senpai Pre Explosion", 24, false);
    intro->senpaiEvil->setGraphicSize(toInt32(intro->senpaiEvil->width * 6));
    intro->senpaiEvil->scrollFactor->set(0, 0);
    // The order matters: the hitbox must take on the enlarged size before screenCenter() measures
    // it, and the shift to the right must follow the centring.
    intro->senpaiEvil->updateHitbox();
    intro->senpaiEvil->screenCenter();
    intro->senpaiEvil->x += 300;

    const std::string song = Paths::formatToSongPath(SONG.getString("song"));
    intro->thorns = song == "thorns";
    if (song == "roses" || intro->thorns) {
        // The cover is not drawn, but its fade still times the wait.
        remove(intro->black);
        if (intro->thorns) {
            add(intro->red);
            if (camHUD) camHUD->visible = false;
        }
    }

    // Each tick takes 0.15 off the alpha. From 1 it is still 0.1 after six ticks and reaches 0 on
    // the seventh, so the wait is about 2.1 s. Until then the same timer is restarted.
    makeRef<FlxTimer>()->start(0.3, [intro](const Ref<FlxTimer>& timer) {
        Ref<PlayState> state = running(intro->state);
        if (!state) return;
        intro->black->setAlpha(intro->black->alpha() - 0.15);
        if (intro->black->alpha() > 0) {
            timer->reset(0.3);
            return;
        }
        if (!intro->box) {
            state->startCountdown();
        } else if (intro->thorns) {
            state->add(intro->senpaiEvil);
            intro->senpaiEvil->setAlpha(0);
            // The sprite fades in by the same steps, 0.15 every 0.3 s, and is opaque on the
            // seventh tick; then the explosion starts. reset() without a time repeats the timer's
            // last one.
            makeRef<FlxTimer>()->start(0.3, [intro](const Ref<FlxTimer>& swagTimer) {
                if (!running(intro->state)) return;
                intro->senpaiEvil->setAlpha(intro->senpaiEvil->alpha() + 0.15);
                if (intro->senpaiEvil->alpha() < 1) swagTimer->reset();
                else explode(intro);
            });
        } else {
            // "senpai" and "roses" open the box as soon as the wait is over; its finishThing
            // starts the countdown.
            state->add(intro->box);
        }
        state->remove(intro->black);
    });
}
