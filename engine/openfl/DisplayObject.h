#pragma once
// The overlay display list drawn above the game view, in stage pixels.
#include <string>
#include <vector>

#include "core/Object.h"
#include "openfl/Event.h"

class DisplayObjectContainer;

class DisplayObject : public Object, public EventDispatcher {
public:
    double x = 0;
    double y = 0;
    bool visible = true;
    double alpha = 1;
    std::string name;

    // Per-frame hook with the real frame time in whole milliseconds.
    virtual void __enterFrame(int deltaTime) { (void)deltaTime; }
    // Draws in stage pixels; the renderer's overlay pass calls it.
    virtual void render() {}

    Ref<DisplayObjectContainer> parent() const { return parent_.lock(); }

private:
    friend class DisplayObjectContainer;
    WeakRef<DisplayObjectContainer> parent_;
};

class DisplayObjectContainer : public DisplayObject {
public:
    std::vector<Ref<DisplayObject>> children;

    Ref<DisplayObject> addChild(const Ref<DisplayObject>& child);
    Ref<DisplayObject> addChildAt(const Ref<DisplayObject>& child, int index);
    Ref<DisplayObject> removeChild(const Ref<DisplayObject>& child);
    bool contains(const Ref<DisplayObject>& child) const;
    int numChildren() const { return static_cast<int>(children.size()); }

    void __enterFrame(int deltaTime) override;
    void render() override;
};

// A plain container (the display layer's Sprite).
class Sprite : public DisplayObjectContainer {};
