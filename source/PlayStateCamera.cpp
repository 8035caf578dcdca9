// The play state's camera target and camera tweens.
#include "Boyfriend.h"
#include "Character.h"
#include "Conductor.h"
#include "Paths.h"
#include "PlayState.h"
#include "StrumNote.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"

namespace {

// Entry i of a stage camera offset; a missing or short list reads as 0.
double offsetAt(const ArrayRef& offset, std::size_t i) { return offset ? offset->at(i).toFloat() : 0; }

// The title is compared in the form formatToSongPath gives it, not as the chart spells it.
bool playingTutorial() { return Paths::formatToSongPath(PlayState::SONG.getString("song")) == "tutorial"; }

}  // namespace

// Only the tutorial song gets these zooms. A call made while cameraTwn still holds a tween is
// dropped, not queued, and so is one that asks for the zoom the camera already has.
void PlayState::tweenCameraZoomForTutorial(double zoom) {
    Ref<FlxCamera> camera = FlxG::camera;
    if (!playingTutorial() || cameraTwn || !camera || camera->zoom == zoom) return;
    TweenOptions options;
    options.ease = FlxEase::elasticInOut;
    // The tween holds only a weak reference, so it does not keep the state alive. Clearing
    // cameraTwn at the end is what lets the next zoom start.
    WeakRef<PlayState> self = weakSelf<PlayState>();
    options.onComplete = [self](const Ref<FlxTween>&) {
        if (auto state = self.lock()) state->cameraTwn = nullptr;
    };
    // Four steps, turned from milliseconds into seconds: a stepCrochet of 150 gives 0.6.
    cameraTwn = FlxTween::tween(camera, {{"zoom", zoom}}, Conductor::stepCrochet * 4 / 1000, options);
}

void PlayState::moveCameraSection(int sec) {
    // A negative index is raised to 0 just for this lookup, since the cast would make it huge; the
    // next line then rejects it.
    const Value& section = SONG.get("notes").at(static_cast<std::size_t>(std::max(sec, 0)));
    if (sec < 0 || section.isNull() || !camFollow) return;
    // The gfSection flag wins over mustHitSection, but only when gf exists. Scripts hear of the
    // move after camFollow is set, so they can still change it.
    if (gf && section.getBool("gfSection")) {
        Ref<FlxPoint> mid = gf->getMidpoint();
        camFollow->set(mid->x + gf->cameraPosition[0] + offsetAt(girlfriendCameraOffset, 0),
                       mid->y + gf->cameraPosition[1] + offsetAt(girlfriendCameraOffset, 1));
        tweenCamIn();
        callOnLuas("onMoveCamera", {"gf"});
        return;
    }
    if (!section.getBool("mustHitSection")) {
        moveCamera(true);
        callOnLuas("onMoveCamera", {"dad"});
    } else {
        moveCamera(false);
        callOnLuas("onMoveCamera", {"boyfriend"});
    }
}

void PlayState::moveCamera(bool isDad) {
    if (!camFollow) return;
    if (isDad) {
        if (!dad) return;
        Ref<FlxPoint> mid = dad->getMidpoint();
        // With a midpoint x of 400, a character offset of 20 and a stage offset of 10, the target
        // x is 400 + 150 + 20 + 10 = 580.
        camFollow->set(mid->x + 150 + dad->cameraPosition[0] + offsetAt(opponentCameraOffset, 0),
                       mid->y - 100 + dad->cameraPosition[1] + offsetAt(opponentCameraOffset, 1));
        tweenCamIn();
        return;
    }
    if (!boyfriend) return;
    // For a midpoint x of 900, a character offset of 30 and a stage offset of 10, the target x is
    // 900 - 100 - (30 - 10) = 780.
    Ref<FlxPoint> mid = boyfriend->getMidpoint();
    // The player's file offset is mirrored; the stage's is not.
    camFollow->set(mid->x - 100 - (boyfriend->cameraPosition[0] - offsetAt(boyfriendCameraOffset, 0)),
                   mid->y - 100 + boyfriend->cameraPosition[1] + offsetAt(boyfriendCameraOffset, 1));
    tweenCameraZoomForTutorial(1);
}

void PlayState::tweenCamIn() { tweenCameraZoomForTutorial(1.3); }

// Both points get the same position, so no distance is left between them to travel.
void PlayState::snapCamFollowToPos(double x, double y) {
    if (camFollow) camFollow->set(x, y);
    if (camFollowPos) camFollowPos->setPosition(x, y);
}

// This tween is not kept in cameraTwn, so it neither waits for a tutorial zoom nor blocks one.
// defaultCamZoom takes the new value at once, even without a camera.
void PlayState::tweenCamera(double zoom, double time, const EaseFunction& ease) {
    if (Ref<FlxCamera> camera = FlxG::camera) {
        TweenOptions options;
        options.ease = ease ? ease : EaseFunction(FlxEase::linear);
        FlxTween::tween(camera, {{"zoom", zoom}}, time, options);
    }
    defaultCamZoom = zoom;
}

void PlayState::tweenStrumLineNotes() {
    auto tweenEach = [](const Ref<FlxTypedGroup<StrumNote>>& group, auto&& tween) {
        if (!group) return;
        // The loop walks a snapshot, so a change to the group during the loop does not disturb it.
        for (const auto& strum : group->members.snapshot())
            if (strum) tween(strum);
    };
    tweenEach(strumLineNotes, [](const Ref<StrumNote>& s) {
        // Starting again from 0 makes each call a full turn, even after an earlier one ended at
        // 360.
        s->angle = 0;
        TweenOptions options;
        options.ease = FlxEase::quintOut;
        FlxTween::tween(s, {{"angle", 360.0}}, 0.5, options);
    });
    tweenEach(playerStrums, [](const Ref<StrumNote>& s) {
        // The target is relative to the present x, so a second call shifts the row further: 800
        // goes to 522, then to 244.
        FlxTween::tween(s, {{"x", s->x - 278}, {"y", s->y}}, 0.5);
    });
    tweenEach(opponentStrums, [](const Ref<StrumNote>& s) {
        TweenOptions options;
        options.ease = FlxEase::quartOut;
        FlxTween::tween(s, {{"x", s->x - 700}, {"y", s->y}}, 0.5, options);
    });
}
