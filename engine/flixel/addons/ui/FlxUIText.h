#pragma once
// The text of widgets (labels of buttons and check boxes, list headers).
#include <string>

#include "flixel/text/FlxText.h"

class FlxUIText : public FlxText {
public:
    FlxUIText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "", int size = 8)
        : FlxText(x, y, fieldWidth, text, size) {}

    std::string name;
};
