// The effects of the built-in stages that move on their own: the train of
// "philly", the fast car and the henchmen kill of "limo", the crowd of
// "mall", the lightning of "spooky" and the ghouls of "schoolEvil", driven
// by the frame (updateStageEffects) and by the beat (stageBeatEffects).
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "Achievements.h"
#include "BGSprite.h"
#include "BackgroundDancer.h"
#include "BackgroundGirls.h"
#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Paths.h"
#include "PlayState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxSave.h"
#include "flixel/util/FlxTimer.h"

namespace {

// False when the sprite, its controller or its current animation is null, so a piece with nothing
// playing never counts as finished and is left where it is.
bool animationFinished(const Ref<FlxSprite>& sprite) {
    return sprite && sprite->animation && sprite->animation->curAnim && sprite->animation->curAnim->finished;
}

void playSound(const std::string& key, double volume) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound(key), volume);
}

// ---- "limo": the henchmen run ----

// The four gore pieces of a dancer hit by the pole; tag " " or " 2 ".
void spawnGore(PlayState& s, const Ref<BackgroundDancer>& dancer, const std::string& tag) {
    // The group is built outside low quality; without it there is nowhere to put the pieces.
    if (!s.grpLimoParticles) return;
    struct Piece {
        const char* image;
        double dx, dy;
        std::string anim;
    };
    // The offsets count from the dancer's position at this moment, so runPole must call this
    // before it moves the dancer away. The tag completes the animation prefix: " " gives "hench
    // leg spin PINK", " 2 " gives "hench leg spin 2 PINK".
    const Piece pieces[] = {
        {"gore/noooooo", 200, 0, "hench leg spin" + tag + "PINK"},
        {"gore/noooooo", 160, 200, "hench arm spin" + tag + "PINK"},
        {"gore/noooooo", 0, 50, "hench head spin" + tag + "PINK"},
        {"gore/stupidBlood", -110, 20, "blood"},
    };
    for (const Piece& p : pieces) {
        auto particle = makeRef<BGSprite>(p.image, dancer->x + p.dx, dancer->y + p.dy, 0.4, 0.4,
                                          std::vector<std::string>{p.anim}, false);
        // The conversion to std::string makes this compare the text; two const char pointers would
        // be compared by address.
        if (std::string(p.image) == "gore/stupidBlood") {
            particle->flipX = true;
            particle->angle = -57.5;
        }
        s.grpLimoParticles->add(particle);
    }
}

void removeFinishedParticles(PlayState& s) {
    if (!s.grpLimoParticles) return;
    // Walks a snapshot because remove takes members out of the live list during the loop. The
    // particle leaves the group before destroy, so the group never holds a destroyed sprite.
    for (const Ref<BGSprite>& particle : s.grpLimoParticles->members.snapshot()) {
        if (!particle || !animationFinished(particle)) continue;
        particle->kill();
        s.grpLimoParticles->remove(particle, true);
        particle->destroy();
    }
}

// State 1: the pole sweeps the roof; each dancer it reaches goes.
void runPole(PlayState& s, double elapsed) {
    if (!s.limoMetalPole || !s.limoLight) return;
    // At 5000 px per second from x -400, the light (180 behind the pole) passes the first dancer's
    // 130 after 710 px, about 0.14 s. The next dancers follow 370 px, or 0.074 s, apart.
    s.limoMetalPole->x += 5000 * elapsed;
    s.limoLight->x = s.limoMetalPole->x - 180;
    // The corpses travel with the light even while hidden, so they are already in place when their
    // dancer is hit and they turn visible.
    if (s.limoCorpse) s.limoCorpse->x = s.limoLight->x - 50;
    if (s.limoCorpseTwo) s.limoCorpseTwo->x = s.limoLight->x + 35;
    if (s.grpLimoDancers) {
        const auto dancers = s.grpLimoDancers->members.snapshot();
        for (std::size_t i = 0; i < dancers.size(); ++i) {
            const Ref<BackgroundDancer>& dancer = dancers[i];
            // A dancer is hit once: the move below puts it past 1.5 screen widths, which fails the
            // first test on later frames. The threshold 370 * i + 130 repeats the starting x that
            // buildLimoStage gives dancer i, so the two must change together.
            if (!dancer || !(dancer->x < FlxG::width * 1.5) || !(s.limoLight->x > 370.0 * i + 130)) continue;
            switch (i) {
                case 0:
                    playSound("dancerdeath", 0.5);
                    spawnGore(s, dancer, " ");
                    break;
                case 1:
                    if (s.limoCorpse) s.limoCorpse->visible = true;
                    break;
                case 2:
                    if (s.limoCorpseTwo) s.limoCorpseTwo->visible = true;
                    break;
                case 3: spawnGore(s, dancer, " 2 "); break;
                default: break;
            }
            // Comes after the switch, since the gore is placed from the dancer's old position. A
            // dancer with no case of its own, such as index 4, just vanishes off to the right.
            dancer->x += FlxG::width * 2;
        }
    }
    if (s.limoMetalPole->x > FlxG::width * 2) {
        // Hides and parks the pole, light and corpses but leaves the state alone, so the state and
        // the swerve's starting speed are set here.
        s.resetLimoKill();
        s.limoSpeed = 800;
        s.limoKillingState = 2;
    }
}

// States 2 to 4: the limo swerves off, back in from the left, and settles.
void runLimoSwerve(PlayState& s, double elapsed) {
    if (!s.bgLimo) return;
    switch (s.limoKillingState) {
        case 2:
            // Speed counts leftwards. From 800 it falls by 4000 per second, so the limo drifts
            // left for about 0.2 s, then the speed turns negative and carries it off to the right.
            s.limoSpeed -= 4000 * elapsed;
            s.bgLimo->x -= s.limoSpeed * elapsed;
            if (s.bgLimo->x > FlxG::width * 1.5) {
                s.limoSpeed = 3000;
                s.limoKillingState = 3;
            }
            break;
        case 3:
            // Now it comes back leftwards, slowing from 3000 to no less than 1000, until it has
            // overshot its resting place of -150 and passed -275.
            s.limoSpeed = std::max(1000.0, s.limoSpeed - 2000 * elapsed);
            s.bgLimo->x -= s.limoSpeed * elapsed;
            if (s.bgLimo->x < -275) {
                s.limoKillingState = 4;
                s.limoSpeed = 800;
            }
            break;
        case 4:
            // Covers a share of the remaining distance per frame, 15 percent at 1/60 s. The clamp
            // keeps a long frame from overshooting the target.
            s.bgLimo->x += std::clamp(elapsed * 9, 0.0, 1.0) * (-150 - s.bgLimo->x);
            // Easing alone would only creep closer, so any x from -150.5 up to but not including
            // -149.5 snaps to -150. State 0 then lets killHenchmen start another run.
            if (std::floor(s.bgLimo->x + 0.5) == -150) {
                s.bgLimo->x = -150;
                s.limoKillingState = 0;
            }
            break;
        default: break;
    }
}

void updateLimo(PlayState& s, double elapsed) {
    if (ClientPrefs::lowQuality) return;
    removeFinishedParticles(s);
    if (s.limoKillingState == 1) runPole(s, elapsed);
    else runLimoSwerve(s, elapsed);
    // The dancers ride back in with the limo.
    if (s.limoKillingState > 2 && s.grpLimoDancers && s.bgLimo) {
        // Placing them from bgLimo keeps the 370 px spacing; with the limo at -150, dancer 0
        // belongs at 130, its starting x.
        const auto dancers = s.grpLimoDancers->members.snapshot();
        for (std::size_t i = 0; i < dancers.size(); ++i)
            if (dancers[i]) dancers[i]->x = 370.0 * i + s.bgLimo->x + 280;
    }
}

void updateMall(PlayState& s, double elapsed) {
    // While heyTimer is above 0, mallBeat leaves the bottom crowd alone so that its current
    // animation can play on. When the time runs out the crowd goes straight back to dancing,
    // without waiting for a beat.
    if (!(s.heyTimer > 0)) return;
    s.heyTimer -= elapsed;
    if (s.heyTimer <= 0) {
        if (s.bottomBoppers) s.bottomBoppers->dance(true);
        s.heyTimer = 0;
    }
}

Ref<BGSprite> memberAt(const Ref<FlxTypedGroup<BGSprite>>& group, int index) {
    // The negative check has to come before the cast, which would turn -1 into a huge index.
    if (!group || index < 0 || index >= group->size()) return nullptr;
    return group->members[static_cast<std::size_t>(index)];
}

void updatePhilly(PlayState& s, double elapsed) {
    if (s.trainMoving) {
        s.trainFrameTiming += elapsed;
        // The train moves in steps, at most one per frame, and the leftover time is dropped. At 60
        // frames per second the third frame reaches 0.05 s, so that gives 20 steps per second.
        if (s.trainFrameTiming >= 1.0 / 24.0) {
            s.updateTrainPos();
            s.trainFrameTiming = 0;
        }
    }
    // The lit window dims over the beat.
    if (Ref<BGSprite> lit = memberAt(s.phillyCityLights, s.curLight))
        lit->setAlpha(lit->alpha() - (Conductor::crochet / 1000) * FlxG::elapsed * 1.5);
}

void updateSchoolEvil(PlayState& s) {
    // A finished animation hides the ghouls on every frame, so code that shows them must also
    // restart the animation.
    if (!ClientPrefs::lowQuality && s.bgGhouls && animationFinished(s.bgGhouls)) s.bgGhouls->visible = false;
}

// ---- beats ----

void limoBeat(PlayState& s) {
    if (!ClientPrefs::lowQuality && s.grpLimoDancers)
        for (const Ref<BackgroundDancer>& dancer : s.grpLimoDancers->members.snapshot())
            if (dancer && dancer->exists) dancer->dance();
    // A 10 percent chance per beat, in low quality too. fastCarCanDrive stays false until the
    // previous pass has been reset.
    if (FlxG::random->bool_(10) && s.fastCarCanDrive) s.fastCarDrive();
}

void mallBeat(PlayState& s) {
    if (!ClientPrefs::lowQuality && s.upperBoppers) s.upperBoppers->dance(true);
    if (s.heyTimer <= 0 && s.bottomBoppers) s.bottomBoppers->dance(true);
    if (s.santa) s.santa->dance(true);
}

void phillyBeat(PlayState& s) {
    // Counts the beats without a train, which the start condition below needs to be above 8.
    if (!s.trainMoving) s.trainCooldown += 1;
    if (s.curBeat % 4 == 0 && s.phillyCityLights && s.phillyCityLights->size() > 0) {
        for (const Ref<BGSprite>& light : s.phillyCityLights->members.snapshot())
            if (light) light->visible = false;
        // A new window each time, never the one lit before.
        s.curLight = FlxG::random->int_(0, s.phillyCityLights->size() - 1, std::vector<int>{s.curLight});
        if (Ref<BGSprite> lit = memberAt(s.phillyCityLights, s.curLight)) {
            // The alpha goes back to 1 because updatePhilly has been dimming this light since it
            // was last lit.
            lit->visible = true;
            lit->setAlpha(1);
        }
    }
    // A train can start on beats 4, 12, 20 and so on, with a 30 percent chance. The cooldown
    // restarts between -4 and 0 and stands still while the train moves, so 9 to 13 idle beats must
    // pass before it exceeds 8.
    if (s.curBeat % 8 == 4 && FlxG::random->bool_(30) && !s.trainMoving && s.trainCooldown > 8) {
        s.trainCooldown = FlxG::random->int_(-4, 0);
        s.trainStart();
    }
}

// Strictly later: after a strike on beat 40 with offset 8, beat 49 is the first that may strike.
bool lightningMayStrike(const PlayState& s) { return s.curBeat > s.lightningStrikeBeat + s.lightningOffset; }

void ashenmoorBeat(PlayState& s) {
    if (FlxG::random->bool_(10) && lightningMayStrike(s) && !s.alreadyMoving) {
        if (s.line) s.line->y = 800;
        s.tvLineSpawn();
    }
}

}  // namespace

void PlayState::updateStageEffects(double elapsed) {
    if (curStage == "limo") updateLimo(*this, elapsed);
    else if (curStage == "mall") updateMall(*this, elapsed);
    else if (curStage == "philly") updatePhilly(*this, elapsed);
    else if (curStage == "schoolEvil") updateSchoolEvil(*this);
}

void PlayState::stageBeatEffects() {
    if (curStage == "limo") limoBeat(*this);
    else if (curStage == "mall") mallBeat(*this);
    else if (curStage == "philly") phillyBeat(*this);
    else if (curStage == "ashenmoor") ashenmoorBeat(*this);
    else if (curStage == "school" && !ClientPrefs::lowQuality && bgGirls) bgGirls->dance();
    if (curStage == "spooky" && FlxG::random->bool_(10) && lightningMayStrike(*this)) lightningStrikeShit();
}

// ---- "philly": the train ----

void PlayState::trainStart() {
    // This makes updatePhilly call updateTrainPos; the train itself stays put until the sound has
    // reached its cue.
    trainMoving = true;
    if (trainSound && !trainSound->playing()) trainSound->play(true);
}

void PlayState::updateTrainPos() {
    // The sound's position in milliseconds is the cue: the train appears 4.7 s in. startedMoving
    // then stays set until trainReset, and the hair animation is requested again on each later
    // step.
    if (trainSound && trainSound->time() >= 4700) {
        startedMoving = true;
        if (gf) {
            gf->playAnim("hairBlow");
            gf->specialAnim = true;
        }
    }
    if (!startedMoving || !phillyTrain) return;
    phillyTrain->x -= 400;
    // Fakes a long train by jumping the same sprite back. From -1150 it takes three steps (-1550,
    // -1950, -2350) to trigger the next jump, and each jump uses up one car. After the last one it
    // runs on without jumping and resets at -4350.
    if (phillyTrain->x < -2000 && !trainFinishing) {
        phillyTrain->x = -1150;
        trainCars -= 1;
        if (trainCars <= 0) trainFinishing = true;
    }
    if (phillyTrain->x < -4000 && trainFinishing) trainReset();
}

void PlayState::trainReset() {
    if (gf) {
        gf->danced = false;
        gf->playAnim("hairFall");
        gf->specialAnim = true;
    }
    if (phillyTrain) phillyTrain->x = FlxG::width + 200;
    // Stops the per-frame steps, so a sound still playing past its cue cannot set the train off
    // again.
    trainMoving = false;
    trainCars = 8;
    trainFinishing = false;
    startedMoving = false;
}

// ---- "limo": the fast car and the henchmen ----

void PlayState::fastCarDrive() {
    playSound("carPass" + std::to_string(FlxG::random->int_(0, 1)), 0.7);
    // Its speed comes from the frame time when it sets off.
    if (fastCar) fastCar->velocity->x = (FlxG::random->int_(170, 220) / FlxG::elapsed) * 3;
    fastCarCanDrive = false;
    // The timer outlasts this call, so its callback holds a weak reference: it neither keeps the
    // play state alive nor touches one that is gone.
    WeakRef<PlayState> weak = weakSelf<PlayState>();
    carTimer = makeRef<FlxTimer>()->start(2, [weak](const Ref<FlxTimer>&) {
        if (Ref<PlayState> state = weak.lock()) {
            state->resetFastCar();
            state->carTimer = nullptr;
        }
    });
}

void PlayState::resetFastCar() {
    if (fastCar) {
        // Parks the car far to the left at a new random height, stopped, so that the next drive
        // needs just a velocity.
        fastCar->x = -12600;
        fastCar->y = FlxG::random->int_(140, 250);
        fastCar->velocity->x = 0;
    }
    fastCarCanDrive = true;
}

void PlayState::killHenchmen() {
    if (ClientPrefs::lowQuality || !ClientPrefs::violence || curStage != "limo") return;
    // A kill while the pole is still on its way is ignored and not counted.
    if (limoKillingState >= 1) return;
    // States 2 to 4 are refused as well, so a new run waits until the limo has settled. The light
    // needs no position here, as runPole derives it from the pole.
    if (limoMetalPole) {
        limoMetalPole->x = -400;
        limoMetalPole->visible = true;
    }
    if (limoLight) limoLight->visible = true;
    if (limoCorpse) limoCorpse->visible = false;
    if (limoCorpseTwo) limoCorpseTwo->visible = false;
    limoKillingState = 1;

    ++Achievements::henchmenDeath;
    Ref<FlxSave> save = FlxG::save;
    const bool saving = save && save->isBound() && save->data;
    // The new total goes into the save data before the achievement check, so the flush below
    // writes it.
    if (saving) save->data->set("henchmenDeath", Achievements::henchmenDeath);
    // A hundredth kill unlocks its pop-up; otherwise the count is written out now.
    if (std::optional<std::string> unlocked = checkForAchievement({"roadkill_enthusiast"}))
        startAchievement(*unlocked);
    else if (saving)
        save->flush();
}

void PlayState::resetLimoKill() {
    if (curStage != "limo") return;
    for (const Ref<BGSprite>& piece : {limoMetalPole, limoLight, limoCorpse, limoCorpseTwo}) {
        // Low quality never creates these pieces, so nulls are skipped. limoKillingState is left
        // to the caller.
        if (!piece) continue;
        piece->x = -500;
        piece->visible = false;
    }
}

// ---- "spooky": the lightning ----

void PlayState::lightningStrikeShit() {
    playSound("thunder_" + std::to_string(FlxG::random->int_(1, 2)), 1);
    // The low quality background is built without animations, so it has no lightning strike to
    // play.
    if (!ClientPrefs::lowQuality && halloweenBG) halloweenBG->animation->play("halloweem bg lightning strike");
    lightningStrikeBeat = curBeat;
    // Together with lightningMayStrike, this puts the next strike at least 9 to 25 beats away.
    lightningOffset = FlxG::random->int_(8, 24);
    for (const Ref<Character>& scared : {Ref<Character>(boyfriend), gf})
        if (scared && scared->animOffsets.count("scared")) scared->playAnim("scared", true);

    if (ClientPrefs::camZooms) {
        Ref<FlxCamera> game = FlxG::camera;
        if (game) game->zoom += 0.015;
        if (camHUD) camHUD->zoom += 0.03;
        if (!camZooming) {
            // Without the beat zoom nothing eases them back: tween them.
            if (game) FlxTween::tween(game, {{"zoom", defaultCamZoom}}, 0.5);
            if (camHUD) FlxTween::tween(camHUD, {{"zoom", 1.0}}, 0.5);
        }
    }
    // The white goes from 0.4 to 0.5 in 0.075 s. The fade's delay counts from the strike, so it
    // holds until 0.15 s and is gone at 0.4 s.
    if (ClientPrefs::flashing && halloweenWhite) {
        halloweenWhite->setAlpha(0.4);
        FlxTween::tween(halloweenWhite, {{"alpha", 0.5}}, 0.075);
        TweenOptions later;
        later.startDelay = 0.15;
        FlxTween::tween(halloweenWhite, {{"alpha", 0.0}}, 0.25, later);
    }
}
