/*
 * Runs a camera's movement and effects and turns its covers into draw items. Each update first
 * moves the scroll toward the target, then advances flash, fade and shake; drawFX later records
 * the covers at the alphas those timers give, through fill and record. A finished fade out is no
 * longer active but lives on in fadeCovering_ and the colour kept in fade_. Beside this, a shared
 * stack of camera lists, pushed and popped by InheritScope, tells the members of a drawing group
 * which cameras apply.
 */
#include "flixel/FlxCamera.h"
#include "core/ClassBuilder.h"
#include "flixel/math/PointField.h"
#include "core/Reflect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"
#include "core/Trace.h"
#include "render/RenderTarget.h"

REFLECT_CLASS(FlxCamera, EngineClass::Camera, FlxBasic) {
    c.field("x", &FlxCamera::x);
    c.field("y", &FlxCamera::y);
    // Width and height go through setSize, so a script cannot make the view smaller than 1 pixel.
    c.property("width", &FlxCamera::width, [](FlxCamera& cam, int w) { cam.setSize(w, cam.height); });
    c.property("height", &FlxCamera::height, [](FlxCamera& cam, int h) { cam.setSize(cam.width, h); });
    c.field("zoom", &FlxCamera::zoom);
    c.field("alpha", &FlxCamera::alpha);
    c.field("angle", &FlxCamera::angle);
    c.field("antialiasing", &FlxCamera::antialiasing);
    // Scripts see the colour as a signed 32-bit number: opaque black, 0xFF000000, reads as
    // -16777216. The casts keep the bits in both directions.
    c.property("bgColor", [](FlxCamera& cam) { return static_cast<std::int32_t>(cam.bgColor); },
               [](FlxCamera& cam, std::int32_t v) { cam.bgColor = static_cast<unsigned int>(v); });
    registerPointField(c, "scroll", &FlxCamera::scroll);
    c.field("target", &FlxCamera::target);
    c.field("followLerp", &FlxCamera::followLerp);
    registerPointField(c, "targetOffset", &FlxCamera::targetOffset);
    c.method("follow", [](FlxCamera& cam, const Ref<FlxObject>& t, int style, double lerp) {
        cam.follow(t, static_cast<FlxCameraFollowStyle>(style), lerp);
    }, {0, 1.0});
    c.method("focusOn", [](FlxCamera& cam, const Ref<FlxPoint>& p) {
        if (p) cam.focusOn(p->x, p->y);
    });
    // Uses the C++ default force = true, so a script's shake replaces a running one, while flash
    // and fade wait for an explicit force.
    c.method("shake", [](FlxCamera& cam, double intensity, double duration) { cam.shake(intensity, duration); },
             {0.05, 0.5});
    c.method("flash", [](FlxCamera& cam, std::int32_t color, double duration, bool force) {
        cam.flash(static_cast<unsigned int>(color), duration, nullptr, force);
    }, {static_cast<std::int32_t>(0xFFFFFFFF), 1.0, false});
    c.method("fade", [](FlxCamera& cam, std::int32_t color, double duration, bool fadeIn, bool force) {
        cam.fade(static_cast<unsigned int>(color), duration, fadeIn, nullptr, force);
    }, {static_cast<std::int32_t>(0xFF000000), 1.0, false, false});
    c.method("stopFX", &FlxCamera::stopFX);
}

std::vector<Ref<FlxCamera>> FlxCamera::defaultCameras;
double FlxCamera::defaultZoom = 1;
std::uint64_t FlxCamera::frameStamp_ = 1;

namespace {
// Holds plain pointers: a pushed list must outlive the scope that pushed it.
std::vector<const std::vector<Ref<FlxCamera>>*>& inheritStack() {
    static std::vector<const std::vector<Ref<FlxCamera>>*> stack;
    return stack;
}
// Shakes draw from the game's one seedable generator, so a seeded run
// shakes the same way every time (none before the services exist).
double uniform(double range) {
    // The negated comparison turns away NaN as well as ranges of 0 or less.
    if (!(range > 0) || !FlxG::random) return 0;
    return FlxG::random->float_(-range, range);
}
// An effect asked to last NaN or infinitely long would never end: it ends at
// the next update instead.
double finiteDuration(double duration, const char* effect) {
    if (std::isfinite(duration)) return duration;
    Log::engine(std::string("Camera ") + effect + " duration is not finite: it ends at once");
    return 0;
}
}  // namespace

// A camera built without a size copies the game size once, so FlxG::width and height must be set
// beforehand.
FlxCamera::FlxCamera(double x, double y, int width, int height, double zoom)
    : x(x), y(y), width(width > 0 ? width : FlxG::width), height(height > 0 ? height : FlxG::height),
      zoom(zoom == 0 ? defaultZoom : zoom) {}

FlxCamera::~FlxCamera() = default;

void FlxCamera::setSize(int newWidth, int newHeight) {
    width = std::max(1, newWidth);
    height = std::max(1, newHeight);
}

// The scroll moves at the next update, not here. A null target ends the following and leaves the
// scroll where it is.
void FlxCamera::follow(const Ref<FlxObject>& newTarget, FlxCameraFollowStyle newStyle, double lerp) {
    target = newTarget;
    style = newStyle;
    followLerp = lerp;
}

// Half the view is subtracted because scroll is its top-left: in a 1280x720 view the point (1000,
// 500) gives scroll (360, 140). While a target is set, the next update moves the scroll again.
void FlxCamera::focusOn(double pointX, double pointY) { scroll->set(pointX - width * 0.5, pointY - height * 0.5); }

void FlxCamera::shake(double intensity, double duration, std::function<void()> onComplete, bool force, FlxAxes axes) {
    // Without force the running shake wins and the new call is dropped, its onComplete included.
    if (shake_.active && !force) return;
    shake_ = {true, 0, finiteDuration(duration, "shake"), 0, std::move(onComplete)};
    shakeIntensity_ = intensity;
    shakeAxes_ = axes;
}

void FlxCamera::flash(unsigned int color, double duration, std::function<void()> onComplete, bool force) {
    if (flash_.active && !force) return;
    flash_ = {true, color, finiteDuration(duration, "flash"), 0, std::move(onComplete)};
}

void FlxCamera::fade(unsigned int color, double duration, bool fadeIn, std::function<void()> onComplete, bool force) {
    if (fade_.active && !force) return;
    fade_ = {true, color, finiteDuration(duration, "fade"), 0, std::move(onComplete)};
    fadeIn_ = fadeIn;
    // fadeAlpha tests fadeCovering_ first, so a cover left by an earlier fade out would hide the
    // new fade's progress.
    fadeCovering_ = false;
}

// Callbacks of running effects are discarded without being called. The cover and the displacement
// are cleared too, as they are kept outside the Effect records.
void FlxCamera::stopFX() {
    flash_ = {};
    fade_ = {};
    shake_ = {};
    fadeCovering_ = false;
    shakeX_ = shakeY_ = 0;
}

double FlxCamera::flashAlpha() const {
    if (!flash_.active || !(flash_.duration > 0)) return 0;
    double a = static_cast<double>((flash_.color >> 24) & 0xFF) / 255.0;
    // The colour's alpha is the starting strength: 0x80FFFFFF a quarter of the way through gives
    // 128/255 x 0.75, about 0.38.
    return std::clamp(a * (1 - flash_.elapsed / flash_.duration), 0.0, 1.0);
}

double FlxCamera::fadeAlpha() const {
    double colorAlpha = static_cast<double>((fade_.color >> 24) & 0xFF) / 255.0;
    if (fadeCovering_) return colorAlpha;
    if (!fade_.active) return 0;
    // A duration of 0 or less counts as finished: until the next update ends it, a fade out covers
    // fully and a fade in shows nothing.
    double t = fade_.duration > 0 ? std::clamp(fade_.elapsed / fade_.duration, 0.0, 1.0) : 1.0;
    return colorAlpha * (fadeIn_ ? 1 - t : t);
}


void FlxCamera::update(double elapsed) {
    if (target) {
        double desiredX = target->midpointX() + targetOffset->x - width * 0.5;
        double desiredY = target->midpointY() + targetOffset->y - height * 0.5;
        if (followLerp >= 1) {
            scroll->set(desiredX, desiredY);
        } else {
            // The share of the remaining distance covered in this step, scaled to 60 steps per
            // second: followLerp 0.1 covers 10% in 1/60 s and 20% in 1/30 s. The cap at 1 stops a
            // long step from overshooting the target.
            double t = std::min(1.0, followLerp * 60 * FlxG::elapsed);
            scroll->set(scroll->x + (desiredX - scroll->x) * t, scroll->y + (desiredY - scroll->y) * t);
        }
    }

    // Each effect finishes before its callback runs, so the callback may
    // start a new one.
    if (flash_.active) {
        flash_.elapsed += elapsed;
        if (flash_.elapsed >= flash_.duration) {
            // Moved out first, because the reset on the next line destroys the stored callback.
            auto done = std::move(flash_.onComplete);
            flash_ = {};
            if (done) done();
        }
    }
    if (fade_.active) {
        fade_.elapsed += elapsed;
        if (fade_.elapsed >= fade_.duration) {
            auto done = std::move(fade_.onComplete);
            // Saved across the reset: a fade out that keeps covering still needs its colour in
            // fadeAlpha and drawFX.
            unsigned int color = fade_.color;
            bool covering = !fadeIn_;
            fade_ = {};
            fade_.color = color;
            // Set before the callback, so a fade or stopFX called from there has the last word.
            fadeCovering_ = covering;
            if (done) done();
        }
    }
    if (shake_.active) {
        shake_.elapsed += elapsed;
        if (shake_.elapsed >= shake_.duration) {
            auto done = std::move(shake_.onComplete);
            shake_ = {};
            // Otherwise the last random displacement would stay after the shake.
            shakeX_ = shakeY_ = 0;
            if (done) done();
        } else {
            bool onX = static_cast<int>(shakeAxes_) & static_cast<int>(FlxAxes::X);
            bool onY = static_cast<int>(shakeAxes_) & static_cast<int>(FlxAxes::Y);
            // Drawn anew at each update: intensity 0.05 on a 1280 pixel wide view asks for -64 to
            // 64 pixels.
            shakeX_ = onX ? uniform(shakeIntensity_ * width) : 0;
            shakeY_ = onY ? uniform(shakeIntensity_ * height) : 0;
        }
    }
}

// Takes off the camera's position, undoes the zoom about the centre, then adds the scroll. With x
// 0, width 1280, zoom 2 and scroll x 100, gameX 960 becomes (960 - 640) / 2 + 640 = 800, so world
// x 900. A zoom of 0 or less counts as 1 to avoid dividing by zero.
Ref<FlxPoint> FlxCamera::gameToWorld(double gameX, double gameY, double scrollFactorX, double scrollFactorY) const {
    double z = zoom > 0 ? zoom : 1;
    double cx = (gameX - x - width * 0.5) / z + width * 0.5;
    double cy = (gameY - y - height * 0.5) / z + height * 0.5;
    return makeRef<FlxPoint>(cx + scroll->x * scrollFactorX, cy + scroll->y * scrollFactorY);
}

void FlxCamera::fill(unsigned int argb, double fillAlpha) {
    double a = static_cast<double>((argb >> 24) & 0xFF) / 255.0 * fillAlpha;
    // A fully transparent fill, or a NaN alpha, records nothing.
    if (!(a > 0)) return;
    DrawItem item;
    item.object = this;
    float w = static_cast<float>(width), h = static_cast<float>(height);
    item.quad = {DrawVertex{0, 0, 0, 0}, DrawVertex{w, 0, 1, 0}, DrawVertex{w, h, 1, 1}, DrawVertex{0, h, 0, 1}};
    item.red = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    item.green = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    item.blue = static_cast<float>(argb & 0xFF) / 255.0f;
    item.alpha = static_cast<float>(a);
    record(std::move(item));
}

void FlxCamera::drawFX() {
    // flashAlpha and fadeAlpha already include the colour's alpha and fill multiplies by it again,
    // so the colour is made opaque first; a half-transparent cover would otherwise come out at
    // about a quarter.
    if (double a = flashAlpha(); a > 0) fill(flash_.color | 0xFF000000, a);
    if (double a = fadeAlpha(); a > 0) fill(fade_.color | 0xFF000000, a);
}

RenderTarget& FlxCamera::renderTarget() {
    // Made on first request, so a camera that is never asked for its target creates none.
    if (!target_) target_ = std::make_unique<RenderTarget>();
    return *target_;
}

void FlxCamera::destroy() {
    if (destroyed()) return;
    stopFX();
    // Lets the followed object go, so a dead camera still referenced elsewhere does not keep it
    // alive.
    target = nullptr;
    drawList_.clear();
    target_.reset();
    FlxBasic::destroy();
}

void FlxCamera::resetInheritance() { inheritStack().clear(); }

const std::vector<Ref<FlxCamera>>* FlxCamera::inheritedCameras() {
    auto& stack = inheritStack();
    // The innermost open scope wins; null means no group has pushed a list.
    return stack.empty() ? nullptr : stack.back();
}

FlxCamera::InheritScope::InheritScope(const std::vector<Ref<FlxCamera>>* cameras) {
    // A null list pushes nothing, so the enclosing scope's list stays in force, and pushed_ keeps
    // the destructor from popping that one.
    if (!cameras) return;
    inheritStack().push_back(cameras);
    pushed_ = true;
}

FlxCamera::InheritScope::~InheritScope() {
    // The stack may have been reset while the scope was open.
    auto& stack = inheritStack();
    if (pushed_ && !stack.empty()) stack.pop_back();
}
