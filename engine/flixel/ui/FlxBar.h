#pragma once
// A bar that shows a value between min and max as a filled part, read every
// update from a parent's field (by reflection) or from a C++ source.
#include <functional>
#include <string>

#include "flixel/FlxSprite.h"

enum class FlxBarFillDirection { LEFT_TO_RIGHT, RIGHT_TO_LEFT, TOP_TO_BOTTOM, BOTTOM_TO_TOP };

class FlxBar : public FlxSprite {
public:
    REFLECTED_CLASS()
    FlxBarFillDirection fillDirection;
    // The filled part moves in steps of 1/numDivisions (≤ 0 counts as 1).
    int numDivisions = 100;

    FlxBar(double x = 0, double y = 0, FlxBarFillDirection direction = FlxBarFillDirection::LEFT_TO_RIGHT,
           int width = 100, int height = 10, const Ref<Object>& parentRef = nullptr, const std::string& variable = "",
           double min = 0, double max = 100, bool showBorder = false);

    double value() const { return value_; }
    void setValue(double value);
    // 0..100; 0 when max equals min.
    double percent() const;
    void setPercent(double percent);
    double min() const { return min_; }
    double max() const { return max_; }
    void setRange(double min, double max);

    // Reads parent's field `variable` every update.
    void setParent(const Ref<Object>& parent, const std::string& variable);
    void setValueSource(std::function<double()> source);

    FlxBar& createFilledBar(unsigned int empty, unsigned int fill, bool showBorder = false,
                            unsigned int border = 0xFFFFFFFF);
    // Redraws the bar when its filled part changed by a pixel or more.
    void updateBar();

    // Filled fraction as drawn: floor(percent/100 × divisions) / divisions.
    double filledFraction() const;

    void update(double elapsed) override;
    void destroy() override;

private:
    void readSource();
    void redraw();
    // Length of the filled part in pixels.
    int filledPixels() const;

    int barWidth_;
    int barHeight_;
    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
    WeakRef<Object> parent_;
    std::string variable_;
    std::function<double()> source_;
    unsigned int emptyColor_ = 0xFF005100;
    unsigned int fillColor_ = 0xFF00F400;
    unsigned int borderColor_ = 0xFFFFFFFF;
    bool showBorder_ = false;
    // What the pixels show (-1: nothing drawn yet).
    int drawnFilled_ = -1;
    FlxBarFillDirection drawnDirection_ = FlxBarFillDirection::LEFT_TO_RIGHT;
};
