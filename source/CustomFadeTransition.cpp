#include "CustomFadeTransition.h"

#include <algorithm>

#include "core/ClassBuilder.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxGradient.h"

Ref<FlxCamera> CustomFadeTransition::nextCamera;
std::function<void()> CustomFadeTransition::finishCallback;

REFLECT_CLASS(CustomFadeTransition, "CustomFadeTransition", MusicBeatSubstate) {
    c.field("leTween", &CustomFadeTransition::leTween);
    c.field("isTransIn", &CustomFadeTransition::isTransIn);
    c.field("transBlack", &CustomFadeTransition::transBlack);
    c.field("transGradient", &CustomFadeTransition::transGradient);
    c.staticField("nextCamera", &CustomFadeTransition::nextCamera);
    // Readable only: no callable-valued static is writable by name.
    c.staticProperty("finishCallback", [] {
        if (!CustomFadeTransition::finishCallback) return Value();
        return Value::function([callback = CustomFadeTransition::finishCallback](std::span<const Value>) {
            callback();
            return Value();
        });
    });
    c.noFactory();
}

namespace {
constexpr unsigned int OPAQUE_BLACK = 0xFF000000;
constexpr unsigned int CLEAR_BLACK = 0x00000000;
// Extra height of the black rectangle beyond the view.
constexpr int BLACK_OVERHANG = 400;
}  // namespace

CustomFadeTransition::CustomFadeTransition(double duration, bool transIn) : isTransIn(transIn) {
    // A zoomed-out camera gets larger sprites so the wipe still fills its view.
    double zoom = FlxG::camera ? FlxG::camera->zoom : 1.0;
    zoom = std::clamp(zoom, 0.05, 1.0);
    int width = static_cast<int>(FlxG::width / zoom);
    int height = static_cast<int>(FlxG::height / zoom);

    std::vector<unsigned int> colors = isTransIn ? std::vector<unsigned int>{CLEAR_BLACK, OPAQUE_BLACK}
                                                 : std::vector<unsigned int>{OPAQUE_BLACK, CLEAR_BLACK};
    // Both are drawn from small pictures stretched over their area: the
    // gradient changes only from top to bottom (one column of its rows), the
    // black is one colour (one pixel). The sizes below are the areas.
    transGradient = FlxGradient::createGradientFlxSprite(1, height, colors);
    transGradient->setGraphicSize(width, height);
    transGradient->updateHitbox();
    transGradient->scrollFactor->set(0, 0);
    add(transGradient);

    transBlack = makeRef<FlxSprite>();
    transBlack->makeGraphic(1, 1, OPAQUE_BLACK);
    transBlack->setGraphicSize(width, height + BLACK_OVERHANG);
    transBlack->updateHitbox();
    transBlack->scrollFactor->set(0, 0);
    add(transBlack);

    transGradient->x -= (width - FlxG::width) / 2.0;
    transBlack->x = transGradient->x;

    TweenOptions options;
    options.ease = FlxEase::linear;
    double end = transGradient->height + 50;
    if (isTransIn) {
        transGradient->y = transBlack->y - transBlack->height;
        // The overlay closes itself at the end. The tween belongs to this
        // overlay: destroying (or dropping) it cancels the tween, so a late
        // end never reaches a dead overlay.
        options.onComplete = [this](const Ref<FlxTween>&) { close(); };
        fadeInTween_ = FlxTween::tween(transGradient, {TweenProperty::field("y", transGradient->y, end)}, duration,
                                       options);
    } else {
        transGradient->y = -transGradient->height;
        transBlack->y = transGradient->y - transBlack->height + 50;
        options.onComplete = [](const Ref<FlxTween>&) {
            if (finishCallback) {
                auto callback = finishCallback;
                callback();
            }
        };
        leTween = FlxTween::tween(transGradient, {TweenProperty::field("y", transGradient->y, end)}, duration, options);
    }

    // A camera the game no longer shows (a screen left it behind, or a run
    // that is over) would hide the wipe: it is drawn on the default cameras.
    const bool shown = nextCamera && FlxG::cameras &&
                       std::find(FlxG::cameras->list.begin(), FlxG::cameras->list.end(), nextCamera) !=
                           FlxG::cameras->list.end();
    if (shown) {
        transBlack->setCameras({nextCamera});
        transGradient->setCameras({nextCamera});
    }
    nextCamera = nullptr;
}

CustomFadeTransition::~CustomFadeTransition() {
    if (fadeInTween_) fadeInTween_->cancel();
}

void CustomFadeTransition::pinBlackToGradient() {
    if (isTransIn)
        transBlack->y = transGradient->y + transGradient->height;
    else
        transBlack->y = transGradient->y - transBlack->height;
}

void CustomFadeTransition::update(double elapsed) {
    pinBlackToGradient();
    MusicBeatSubstate::update(elapsed);
    pinBlackToGradient();
}

// The tween moves the gradient after this overlay's update, so the black is
// pinned again where the frame is drawn: the two meet at every step.
void CustomFadeTransition::draw() {
    if (transBlack && transGradient) pinBlackToGradient();
    MusicBeatSubstate::draw();
}

void CustomFadeTransition::destroy() {
    if (destroyed()) return;
    if (leTween) {
        if (finishCallback) {
            auto callback = finishCallback;
            callback();
        }
        leTween->cancel();
    }
    if (fadeInTween_) fadeInTween_->cancel();
    MusicBeatSubstate::destroy();
}
