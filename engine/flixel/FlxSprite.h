#pragma once
// A drawable object: a frame of a graphic, placed, scaled, turned, flipped,
// tinted and faded, with an animation controller.
#include <memory>
#include <string>

#include "flixel/FlxObject.h"
#include "flixel/math/FlxRect.h"
#include "openfl/display/BlendMode.h"
#include "openfl/geom/ColorTransform.h"

class BitmapData;
class FlxAnimationController;
class FlxCamera;
class FlxFrame;
class FlxFramesCollection;
class FlxGraphic;
class FlxGraphicsShader;
struct DrawItem;

class FlxSprite : public FlxObject {
public:
    REFLECTED_CLASS()
    // Default of `antialiasing` for new sprites.
    static bool defaultAntialiasing;

    Ref<FlxGraphic> graphic;
    Ref<FlxFramesCollection> frames;
    // The frame shown now (null: nothing is drawn).
    Ref<FlxFrame> frame;
    int frameWidth = 0;
    int frameHeight = 0;
    // The sprite's live points (made in one block with its scroll factor).
    Ref<FlxPoint> scale;
    // Subtracted from the drawn position.
    Ref<FlxPoint> offset;
    // Centre of rotation and scaling, in frame pixels.
    Ref<FlxPoint> origin;
    bool antialiasing = defaultAntialiasing;
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::NORMAL;
    Ref<FlxGraphicsShader> shader;
    // In frame-source pixels; null draws the whole frame.
    Ref<FlxRect> clipRect;
    Ref<FlxAnimationController> animation;

    explicit FlxSprite(double x = 0, double y = 0);
    FlxSprite(double x, double y, const std::string& graphicKey);
    FlxSprite(double x, double y, const Ref<FlxGraphic>& graphic);
    ~FlxSprite() override;

    // Not animated: one frame, the whole graphic. Animated: a grid of
    // frameWidth × frameHeight cells (0: the graphic's height, then square).
    FlxSprite& loadGraphic(const Ref<FlxGraphic>& graphic, bool animated = false, int frameWidth = 0,
                           int frameHeight = 0, bool unique = false, const std::string& key = "");
    FlxSprite& loadGraphic(const std::string& graphicKey, bool animated = false, int frameWidth = 0,
                           int frameHeight = 0, bool unique = false, const std::string& key = "");
    FlxSprite& loadGraphic(const Ref<BitmapData>& bitmap, bool animated = false, int frameWidth = 0,
                           int frameHeight = 0, bool unique = false, const std::string& key = "");
    // A rectangle of one ARGB colour; a fresh graphic unless key is given.
    FlxSprite& makeGraphic(int width, int height, unsigned int color = 0xFFFFFFFF, bool unique = false,
                           const std::string& key = "");
    // Shows the first frame (null: no frame); removes every animation.
    virtual void setFrames(const Ref<FlxFramesCollection>& collection);

    // alpha is kept in 0..1 (NaN → 0).
    double alpha() const { return alpha_; }
    virtual void setAlpha(double value);
    // RGB tint; reads back with alpha FF.
    virtual unsigned int color() const { return 0xFF000000u | color_; }
    virtual void setColor(unsigned int argb) { color_ = argb & 0x00FFFFFFu; }
    void setColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
                           double alphaMultiplier = 1, double redOffset = 0, double greenOffset = 0,
                           double blueOffset = 0, double alphaOffset = 0);

    int numFrames() const;
    // Index of the shown frame in `frames` (-1: none).
    int frameIndex() const { return frameIndex_; }
    // Shows frames[index] (ignored when out of range).
    void showFrame(int index);

    void setGraphicSize(int width = 0, int height = 0);
    virtual void updateHitbox();
    void centerOffsets(bool adjustPosition = false);
    void centerOrigin();

    // The graphic's pixels (writes show in every user of the graphic).
    virtual Ref<BitmapData> pixels() const;
    void setPixels(const Ref<BitmapData>& bitmap);
    // A copy of the current frame's source box, unflipped and unturned.
    Ref<BitmapData> framePixels();

    Ref<FlxPoint> getGraphicMidpoint() const;
    Ref<FlxPoint> getScreenPosition(const Ref<FlxCamera>& camera = nullptr) const override;
    bool isOnScreen(const Ref<FlxCamera>& camera = nullptr) const;

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

    // Records this sprite's frame into one camera (no visibility checks).
    void drawInto(FlxCamera& camera) const;
    // Builds the draw item for camera; false when nothing would show.
    bool makeDrawItem(const FlxCamera& camera, DrawItem& item) const;

protected:
    // Checks done before drawing (visible, exists, alpha, frame, scale).
    bool drawable() const;
    void setGraphic(const Ref<FlxGraphic>& newGraphic);

private:
    struct LivePoints;
    FlxSprite(double x, double y, const std::shared_ptr<LivePoints>& points);

    // Colour offsets (-255..255) of the colour transform, made when one is
    // first set to another value than 0 (few sprites have any).
    struct ColourOffsets {
        double red = 0, green = 0, blue = 0, alpha = 0;
    };
    std::unique_ptr<ColourOffsets> colourOffsets_;

    double alpha_ = 1;
    unsigned int color_ = 0xFFFFFF;
    int frameIndex_ = -1;
    // The last framePixels() copy, made on the first call (few sprites ask).
    struct FramePixelsCopy;
    std::unique_ptr<FramePixelsCopy> framePixels_;
};
