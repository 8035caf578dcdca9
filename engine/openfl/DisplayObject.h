#pragma once
// The overlay display list drawn above the game view, in stage pixels; the
// same trees render into bitmaps (BitmapData::draw).
#include <string>
#include <vector>

#include "core/Object.h"
#include "openfl/Event.h"
#include "openfl/geom/ColorTransform.h"
#include "openfl/geom/Matrix.h"
#include "openfl/geom/Rectangle.h"

class DisplayObjectContainer;
class BitmapData;

// One bitmap to draw, with everything its ancestors contribute.
struct DisplayNode {
    Ref<BitmapData> bitmap;
    // Source rectangle inside the bitmap (whole bitmap when empty).
    Rectangle source;
    Matrix world;
    ColorTransform color;
    bool smoothing = false;
};

class DisplayObject : public Object, public EventDispatcher {
public:
    double x = 0;
    double y = 0;
    // Degrees, clockwise.
    double rotation = 0;
    double scaleX = 1;
    double scaleY = 1;
    bool visible = true;
    double alpha = 1;
    std::string name;

    // Per-frame hook with the real frame time in whole milliseconds.
    virtual void __enterFrame(int deltaTime) { (void)deltaTime; }
    // Custom drawing hook of the overlay pass (in stage pixels).
    virtual void render() {}

    Ref<DisplayObjectContainer> parent() const { return parent_.lock(); }

    // Position, rotation and scale as one matrix (a matrix set with skew
    // is kept as long as the fields it set are not changed).
    Matrix getMatrix() const;
    void setMatrix(const Matrix& matrix);
    const ColorTransform& getColorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& transform) { colorTransform_ = transform; }
    // This object's matrix times every ancestor's.
    Matrix worldMatrix() const;

    // Adds the bitmaps of this object and its children (when visible).
    virtual void collect(const Matrix& parentWorld, const ColorTransform& parentColor,
                         std::vector<DisplayNode>& out) const;
    // The children's bitmaps only (BitmapData::draw ignores the source's own transform).
    virtual void collectChildren(const Matrix& world, const ColorTransform& color, std::vector<DisplayNode>& out) const {
        (void)world;
        (void)color;
        (void)out;
    }
    // Axis-aligned bounds of every descendant bitmap in target's coordinates
    // (null target: this object's parent space).
    Rectangle getBounds(const Ref<DisplayObject>& targetSpace = nullptr) const;

private:
    friend class DisplayObjectContainer;
    WeakRef<DisplayObjectContainer> parent_;
    ColorTransform colorTransform_;
    bool hasMatrix_ = false;
    Matrix matrix_;
    // The field values the kept matrix stands for.
    double setRotation_ = 0, setScaleX_ = 1, setScaleY_ = 1;
};

class DisplayObjectContainer : public DisplayObject {
public:
    std::vector<Ref<DisplayObject>> children;

    Ref<DisplayObject> addChild(const Ref<DisplayObject>& child);
    Ref<DisplayObject> addChildAt(const Ref<DisplayObject>& child, int index);
    Ref<DisplayObject> removeChild(const Ref<DisplayObject>& child);
    Ref<DisplayObject> removeChildAt(int index);
    Ref<DisplayObject> getChildAt(int index) const;
    bool contains(const Ref<DisplayObject>& child) const;
    int numChildren() const { return static_cast<int>(children.size()); }

    void __enterFrame(int deltaTime) override;
    void render() override;
    void collect(const Matrix& parentWorld, const ColorTransform& parentColor,
                 std::vector<DisplayNode>& out) const override;
    void collectChildren(const Matrix& world, const ColorTransform& color, std::vector<DisplayNode>& out) const override;

private:
    // The copy of the children a frame walks, kept to reuse its memory.
    std::vector<Ref<DisplayObject>> walkCopy_;
    bool walking_ = false;
};

// A plain container (the display layer's Sprite).
class Sprite : public DisplayObjectContainer {};
