#pragma once
// One picture inside a graphic: where it sits in the sheet, how large its
// untrimmed box is and where the trimmed image sits in that box.
#include <string>

#include "core/Object.h"
#include "openfl/geom/Point.h"
#include "openfl/geom/Rectangle.h"

class FlxGraphic;

class FlxFrame : public Object {
public:
    std::string name;
    Ref<FlxGraphic> parent;
    // Rectangle in the sheet (for rotated pieces: as stored, turned).
    Rectangle frame;
    // Untrimmed size.
    Point sourceSize;
    // Top-left of the trimmed image inside the source box.
    Point offset;
    // 0, or -90 for pieces stored turned by 90 degrees.
    int angle = 0;
    bool flipX = false;
    bool flipY = false;

    explicit FlxFrame(Ref<FlxGraphic> parent = nullptr) : parent(std::move(parent)) {}

    // Size of the trimmed image as drawn (the sheet rect turned back).
    double imageWidth() const { return angle != 0 ? frame.height : frame.width; }
    double imageHeight() const { return angle != 0 ? frame.width : frame.height; }
};
