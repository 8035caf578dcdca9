#pragma once
// Something with a position, a hit box and simple motion.
#include "flixel/FlxBasic.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/OnDemandPoint.h"

class FlxCamera;

enum class FlxAxes { X = 1, Y = 2, XY = 3 };

class FlxObject : public FlxBasic {
public:
    REFLECTED_CLASS()
    double x = 0;
    double y = 0;
    // The hit box size.
    double width = 0;
    double height = 0;
    // Degrees, clockwise on screen.
    double angle = 0;
    double angularVelocity = 0;
    bool moves = true;
    // Made on first use: most objects never move by them.
    OnDemandPoint velocity;
    OnDemandPoint acceleration;
    Ref<FlxPoint> scrollFactor = makeRef<FlxPoint>(1, 1);

    explicit FlxObject(double x = 0, double y = 0, double width = 0, double height = 0)
        : x(x), y(y), width(width), height(height) {}

    // Setters that groups of sprites override to move their members along.
    virtual void setX(double value) { x = value; }
    virtual void setY(double value) { y = value; }
    virtual void setAngle(double value) { angle = value; }
    // The size used for centring and overlap (groups: their members' box).
    virtual double getWidth() const { return width; }
    virtual double getHeight() const { return height; }

    void setPosition(double newX = 0, double newY = 0) {
        setX(newX);
        setY(newY);
    }
    void setSize(double newWidth, double newHeight) {
        width = newWidth;
        height = newHeight;
    }
    // Revives the object at (x, y) and stops its motion.
    virtual void reset(double newX, double newY);

    void update(double elapsed) override;

    Ref<FlxPoint> getMidpoint() const;
    // The same without a new point.
    double midpointX() const { return x + getWidth() / 2; }
    double midpointY() const { return y + getHeight() / 2; }
    // Position on the camera's view before zoom: x − scroll × scrollFactor.
    virtual Ref<FlxPoint> getScreenPosition(const Ref<FlxCamera>& camera = nullptr) const;
    FlxObject& screenCenter(FlxAxes axes = FlxAxes::XY);

    // Hit boxes intersect strictly; an object never overlaps itself. Groups
    // overlap when any existing member does.
    virtual bool overlaps(const Ref<FlxBasic>& other) const;
    bool overlapsPoint(double px, double py) const;
    // This object's hit box (groups: any member's) strictly intersects the box.
    virtual bool overlapsBox(double bx, double by, double bw, double bh) const;

    // Any existing object of a (object or group, recursively) overlaps any of b.
    static bool overlap(const Ref<FlxBasic>& a, const Ref<FlxBasic>& b);

protected:
    // For subclasses that keep the scroll factor beside points of their own.
    FlxObject(double x, double y, Ref<FlxPoint> scrollFactor) : x(x), y(y), scrollFactor(std::move(scrollFactor)) {}

    void updateMotion(double elapsed);
};
