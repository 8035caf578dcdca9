#pragma once
// A view of the world drawn into its own layer: scroll, zoom about its
// centre, follow, and the flash, fade and shake effects. Objects record what
// they draw into the camera's draw list; the renderer draws the lists.
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "flixel/FlxBasic.h"
#include "flixel/FlxObject.h"
#include "flixel/math/FlxPoint.h"
#include "render/DrawItem.h"

class RenderTarget;

enum class FlxCameraFollowStyle { LOCKON, PLATFORMER, TOPDOWN, TOPDOWN_TIGHT, SCREEN_BY_SCREEN, NO_DEAD_ZONE };

class FlxCamera : public FlxBasic {
public:
    REFLECTED_CLASS()
    // Cameras of objects without their own list (assignable).
    static std::vector<Ref<FlxCamera>> defaultCameras;
    static double defaultZoom;

    // Place of the layer in the game view.
    double x = 0;
    double y = 0;
    int width = 0;
    int height = 0;
    // World position of the view's top-left at zoom 1.
    Ref<FlxPoint> scroll = makeRef<FlxPoint>();
    // ARGB; alpha 0 gives a transparent layer.
    unsigned int bgColor = 0xFF000000;
    double alpha = 1;
    // Scale about the layer centre; ≤ 0 draws nothing.
    double zoom = 1;
    // Degrees; turns the layer about its centre.
    double angle = 0;
    bool antialiasing = false;
    Ref<FlxObject> target;
    FlxCameraFollowStyle style = FlxCameraFollowStyle::LOCKON;
    double followLerp = 1;
    Ref<FlxPoint> targetOffset = makeRef<FlxPoint>();

    // width/height 0 → game size; zoom 0 → defaultZoom.
    explicit FlxCamera(double x = 0, double y = 0, int width = 0, int height = 0, double zoom = 0);
    ~FlxCamera() override;

    void setSize(int newWidth, int newHeight);
    void setPosition(double newX, double newY) {
        x = newX;
        y = newY;
    }

    void follow(const Ref<FlxObject>& target, FlxCameraFollowStyle style = FlxCameraFollowStyle::LOCKON,
                double lerp = 1);
    // Centres the view on the point at once.
    void focusOn(double pointX, double pointY);

    void shake(double intensity = 0.05, double duration = 0.5, std::function<void()> onComplete = nullptr,
               bool force = true, FlxAxes axes = FlxAxes::XY);
    void flash(unsigned int color = 0xFFFFFFFF, double duration = 1, std::function<void()> onComplete = nullptr,
               bool force = false);
    void fade(unsigned int color = 0xFF000000, double duration = 1, bool fadeIn = false,
              std::function<void()> onComplete = nullptr, bool force = false);
    void stopFX();

    // Follow, then the effect timers.
    void update(double elapsed) override;

    // True when objects can draw into this camera (visible, exists, zoom > 0).
    bool canDraw() const { return visible && exists && zoom > 0; }
    // Screen position (world − scroll × scrollFactor) to camera pixels.
    double viewX(double screenX) const { return (screenX - width * 0.5) * zoom + width * 0.5; }
    double viewY(double screenY) const { return (screenY - height * 0.5) * zoom + height * 0.5; }
    // A point of the game view to world coordinates for a scroll factor.
    Ref<FlxPoint> gameToWorld(double gameX, double gameY, double scrollFactorX = 1, double scrollFactorY = 1) const;

    // This frame's recorded draws, in order (empty when nothing drew into
    // the camera since the frame began).
    const DrawList& drawList() const {
        freshen();
        return drawList_;
    }
    void record(DrawItem item) {
        freshen();
        drawList_.push_back(std::move(item));
    }
    // A new frame's draws begin: every camera's list starts empty again.
    static void beginFrame() { ++frameStamp_; }
    // Records a fill over the whole layer (argb alpha respected).
    void fill(unsigned int argb, double fillAlpha = 1);
    // Records the flash and fade covers (end of the frame's draws).
    void drawFX();

    // Current shake displacement in camera pixels.
    double shakeOffsetX() const { return shakeX_; }
    double shakeOffsetY() const { return shakeY_; }
    // Cover alphas now (0 when not showing); for tests and the renderer.
    double flashAlpha() const;
    double fadeAlpha() const;

    // The layer's render target (GL only).
    RenderTarget& renderTarget();

    void destroy() override;

    // While a group with its own cameras draws, its members without a list use it.
    static const std::vector<Ref<FlxCamera>>* inheritedCameras();
    // Drops every inherited list (FlxG::resetGlobals).
    static void resetInheritance();
    class InheritScope {
    public:
        explicit InheritScope(const std::vector<Ref<FlxCamera>>* cameras);
        ~InheritScope();
        InheritScope(const InheritScope&) = delete;
        InheritScope& operator=(const InheritScope&) = delete;

    private:
        bool pushed_ = false;
    };

private:
    struct Effect {
        bool active = false;
        unsigned int color = 0;
        double duration = 0;
        double elapsed = 0;
        std::function<void()> onComplete;
    };
    void freshen() const {
        if (stamp_ != frameStamp_) {
            drawList_.clear();
            stamp_ = frameStamp_;
        }
    }
    static std::uint64_t frameStamp_;
    mutable DrawList drawList_;
    mutable std::uint64_t stamp_ = 0;
    std::unique_ptr<RenderTarget> target_;
    Effect flash_;
    Effect fade_;
    bool fadeIn_ = false;
    // A finished fade out keeps covering the layer.
    bool fadeCovering_ = false;
    Effect shake_;
    double shakeIntensity_ = 0;
    FlxAxes shakeAxes_ = FlxAxes::XY;
    double shakeX_ = 0;
    double shakeY_ = 0;
};
