// The judgement of a hit note: its rating, score and accuracy weight, and the
// rating picture and combo digits that jump up and fall off the HUD.
#include <cmath>

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Note.h"
#include "Paths.h"
#include "PlayState.h"
#include "StrumNote.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"

namespace {

// Turns a hit note into points, accuracy and a short-lived pop-up. popUpScore measures the timing
// error, has Conductor::judgeNote name the rating, takes score and weight from ratingFor and then
// passes the name to showPopUp. That method builds its pictures with popUpPicture, throws them
// upwards against a downward acceleration and leaves tweens to fade them. The tween callbacks hold
// the state weakly, so a fade that ends after the state is gone still destroys its pictures.
struct Rating {
    const char* name;
    int score;
    double weight;
};

// A name other than the three tested lands in the last row, so a new rating name from judgeNote
// would score 50 with no accuracy weight until it gets its own line.
Rating ratingFor(const std::string& name) {
    if (name == "sick") return {"sick", 350, 1};
    if (name == "good") return {"good", 200, 0.75};
    if (name == "bad") return {"bad", 100, 0.5};
    return {"shit", 50, 0};
}

// Without a random source the lower bound is returned, so the pictures still move but without
// variation.
int randomInt(int min, int max) { return FlxG::random ? FlxG::random->int_(min, max) : min; }
double randomFloat(double min, double max) { return FlxG::random ? FlxG::random->float_(min, max) : min; }

}  // namespace

// The key "sick" loads "sick" on a normal stage and "pixelUI/sick-pixel" on a pixel stage. The
// picture is returned centred and not yet in the member list; inserting it is up to the caller.
Ref<FlxSprite> PlayState::popUpPicture(const std::string& key) {
    const std::string prefix = isPixelStage ? "pixelUI/" : "";
    const std::string suffix = isPixelStage ? "-pixel" : "";
    auto picture = makeRef<FlxSprite>();
    picture->loadGraphic(Paths::image(prefix + key + suffix));
    picture->setCameras({camHUD});
    picture->screenCenter();
    return picture;
}

void PlayState::popUpScore(const Ref<Note>& note) {
    if (!note) return;
    // Strum time 1000, song position 1030 and a rating offset of 10 give |-20| = 20; early and
    // late hits count alike.
    const double error = std::abs(note->strumTime - Conductor::songPosition + ClientPrefs::ratingOffset);
    if (vocals) vocals->setVolume(1);

    const Rating rating = ratingFor(Conductor::judgeNote(note, error));
    // This is a sum of weights, not a count of notes: one "sick" and one "bad" add 1.5.
    totalNotesHit += rating.weight;
    note->ratingMod = rating.weight;
    // A note with ratingDisabled still brings its weight and score, but stays out of the rating
    // counters, songHits and totalPlayed.
    if (!note->ratingDisabled) {
        const std::string name = rating.name;
        if (name == "sick") ++sicks;
        else if (name == "good") ++goods;
        else if (name == "bad") ++bads;
        else ++shits;
    }
    note->rating = rating.name;
    if (std::string(rating.name) == "sick" && !note->noteSplashDisabled) spawnNoteSplashOnNote(note);

    // Practice and bot play earn no score and no hit count, although the weight and rating
    // counters above have already moved.
    if (!practiceMode && !cpuControlled) {
        songScore += rating.score;
        if (!note->ratingDisabled) {
            ++songHits;
            ++totalPlayed;
            RecalculateRating();
        }
        if (ClientPrefs::scoreZoom && scoreTxt) {
            // A quick second hit must cancel the running tween, or two tweens would pull at the
            // same scale; the pulse then starts again from 1.075.
            if (scoreTxtTween) scoreTxtTween->cancel();
            scoreTxt->scale->set(1.075, 1.075);
            WeakRef<PlayState> self = weakSelf<PlayState>();
            TweenOptions options;
            options.onComplete = [self](const Ref<FlxTween>&) {
                if (auto state = self.lock()) state->scoreTxtTween = nullptr;
            };
            scoreTxtTween = FlxTween::tween(scoreTxt->scale, {{"x", 1.0}, {"y", 1.0}}, 0.2, options);
        }
    }
    showPopUp(rating.name);
}

void PlayState::showPopUp(const std::string& ratingName) {
    // The pop-up lines up at 0.35 of the screen's width (the anchor text is
    // never shown; only its place is used).
    auto anchor = makeRef<FlxText>(0, 0, 0, std::to_string(combo), 32);
    anchor->screenCenter();
    // At a width of 1280 this is 448, so before the offsets the rating sits at 408 and three
    // digits at 358, 401 and 444.
    anchor->x = FlxG::width * 0.35;
    const bool shown = !ClientPrefs::hideHud;

    Ref<FlxSprite> rating = popUpPicture(ratingName);
    rating->x = anchor->x - 40;
    rating->y -= 60;
    rating->acceleration->y = 550;
    // Negative y is up: a start speed of 165 against the acceleration of 550 rises for 0.3
    // seconds, then falls.
    rating->velocity->y -= randomInt(140, 175);
    rating->velocity->x -= randomInt(0, 10);
    rating->visible = shown && showRating;
    rating->x += ClientPrefs::comboOffsetAt(0);
    // Subtracted, so a positive vertical offset moves the picture up.
    rating->y -= ClientPrefs::comboOffsetAt(1);

    Ref<FlxSprite> comboPicture = popUpPicture("combo");
    comboPicture->x = anchor->x;
    comboPicture->acceleration->y = 600;
    comboPicture->velocity->y -= 150;
    comboPicture->visible = shown && showCombo;
    comboPicture->x += ClientPrefs::comboOffsetAt(0);
    comboPicture->y -= ClientPrefs::comboOffsetAt(1);
    comboPicture->velocity->x += randomInt(1, 10);

    // Inserting at the index of strumLineNotes puts the rating before them in draw order, so the
    // strums cover it.
    insert(indexOf(strumLineNotes), rating);
    for (const Ref<FlxSprite>& picture : {rating, comboPicture}) {
        if (isPixelStage) {
            picture->setGraphicSize(static_cast<int>(std::floor(picture->width * daPixelZoom * 0.85)));
        } else {
            picture->setGraphicSize(static_cast<int>(std::floor(picture->width * 0.7)));
            picture->antialiasing = ClientPrefs::globalAntialiasing;
        }
        // setGraphicSize changes only the scale; the hitbox has to be brought in line afterwards.
        picture->updateHitbox();
    }

    // Three digits, four from a combo of 1000 on.
    std::vector<int> digits;
    // A combo of 57 gives 0, 5, 7 and 1234 gives 1, 2, 3, 4. From 10000 on the leading digits are
    // dropped: 12345 shows 2345.
    if (combo >= 1000) digits.push_back(combo / 1000 % 10);
    digits.push_back(combo / 100 % 10);
    digits.push_back(combo / 10 % 10);
    digits.push_back(combo % 10);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        Ref<FlxSprite> digit = popUpPicture("num" + std::to_string(digits[i]));
        digit->x = anchor->x + 43.0 * static_cast<double>(i) - 90;
        digit->y += 80;
        digit->x += ClientPrefs::comboOffsetAt(2);
        digit->y -= ClientPrefs::comboOffsetAt(3);
        if (isPixelStage) {
            digit->setGraphicSize(static_cast<int>(std::floor(digit->width * daPixelZoom)));
        } else {
            digit->antialiasing = ClientPrefs::globalAntialiasing;
            digit->setGraphicSize(static_cast<int>(std::floor(digit->width * 0.5)));
        }
        digit->updateHitbox();
        digit->acceleration->y = randomInt(200, 300);
        digit->velocity->y -= randomInt(140, 160);
        digit->velocity->x = randomFloat(-5, 5);
        digit->visible = shown;
        insert(indexOf(strumLineNotes), digit);
        TweenOptions fade;
        // A crochet of 500 makes the digit wait 1 second before fading, twice as long as the
        // rating and the combo picture.
        fade.startDelay = Conductor::crochet * 0.002;
        WeakRef<PlayState> self = weakSelf<PlayState>();
        fade.onComplete = [self, digit](const Ref<FlxTween>&) {
            // Out of the member list (no gap left), then gone.
            if (auto state = self.lock()) state->remove(digit, true);
            digit->destroy();
        };
        FlxTween::tween(digit, {{"alpha", 0.0}}, 0.2, fade);
    }

    TweenOptions ratingFade;
    ratingFade.startDelay = Conductor::crochet * 0.001;
    FlxTween::tween(rating, {{"alpha", 0.0}}, 0.2, ratingFade);
    TweenOptions comboFade;
    comboFade.startDelay = Conductor::crochet * 0.001;
    WeakRef<PlayState> self = weakSelf<PlayState>();
    // Cleans up for the rating as well, whose own tween has no callback: it started just before
    // with the same delay and length, so it has faded by now.
    comboFade.onComplete = [self, anchor, comboPicture, rating](const Ref<FlxTween>&) {
        anchor->destroy();
        comboPicture->destroy();
        if (auto state = self.lock()) state->remove(rating, true);
        rating->destroy();
    };
    FlxTween::tween(comboPicture, {{"alpha", 0.0}}, 0.2, comboFade);
}
