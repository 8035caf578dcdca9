/*
 * Paints a progress bar into the sprite's own bitmap, and on updates repaints only when the filled
 * length in pixels or the direction differs from what was last drawn. Each update first pulls the
 * value from a callback or a parent's reflected field, then makes that comparison; setters for the
 * value and range go through the same check. Colours and border are not compared, so
 * createFilledBar repaints unconditionally.
 */
#include "flixel/ui/FlxBar.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"

#include <algorithm>
#include <cmath>

#include "core/ClassInfo.h"
#include "flixel/graphics/FlxGraphic.h"
#include "openfl/display/BitmapData.h"

REFLECT_CLASS(FlxBar, "flixel.ui.FlxBar", FlxSprite) {
    c.property("value", &FlxBar::value, &FlxBar::setValue);
    c.property("percent", &FlxBar::percent, &FlxBar::setPercent);
    // Getters only: the limits change together through setRange.
    c.property("min", &FlxBar::min);
    c.property("max", &FlxBar::max);
    c.field("numDivisions", &FlxBar::numDivisions);
    c.method("setRange", &FlxBar::setRange);
    // Colours arrive as signed 32-bit numbers, so the casts restore the unsigned ARGB bits.
    c.method("createFilledBar", [](FlxBar& b, std::int32_t empty, std::int32_t fill, bool border, std::int32_t borderColor) {
        b.createFilledBar(static_cast<unsigned int>(empty), static_cast<unsigned int>(fill), border,
                          static_cast<unsigned int>(borderColor));
    }, {false, static_cast<std::int32_t>(0xFFFFFFFF)});
    c.method("updateBar", &FlxBar::updateBar);
}

FlxBar::FlxBar(double x, double y, FlxBarFillDirection direction, int width, int height, const Ref<Object>& parentRef,
               const std::string& variable, double min, double max, bool showBorder)
    : FlxSprite(x, y), fillDirection(direction), barWidth_(std::max(1, width)), barHeight_(std::max(1, height)),
      showBorder_(showBorder) {
    setRange(min, max);
    // The bar starts empty unless the parent's field supplies a value on the next line.
    value_ = min_;
    if (parentRef) setParent(parentRef, variable);
    makeGraphic(barWidth_, barHeight_, 0, true);
    redraw();
}

// NaN falls back to min, but the value is not clamped: with a range of 0..50, 80 stays 80 in
// value() while percent() reports 100.
void FlxBar::setValue(double value) {
    value_ = std::isnan(value) ? min_ : value;
    updateBar();
}

double FlxBar::percent() const {
    // Avoids dividing by zero. A reversed range still works: from 100 down to 0, a value of 25
    // gives 75.
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0) * 100;
}

void FlxBar::setPercent(double percent) { setValue(min_ + (max_ - min_) * percent / 100); }

void FlxBar::setRange(double min, double max) {
    min_ = std::isnan(min) ? 0 : min;
    // A NaN max collapses the range onto min, which makes percent() return 0.
    max_ = std::isnan(max) ? min_ : max;
    updateBar();
}

void FlxBar::setParent(const Ref<Object>& parent, const std::string& variable) {
    parent_ = parent;
    variable_ = variable;
    // readSource prefers the callback, so it must be cleared for the parent's field to be read.
    source_ = nullptr;
    readSource();
}

void FlxBar::setValueSource(std::function<double()> source) {
    source_ = std::move(source);
    parent_.reset();
    readSource();
}

void FlxBar::readSource() {
    if (source_) {
        value_ = source_();
        return;
    }
    // The parent is held weakly. Once it is gone, or if the field is not found, the bar keeps its
    // last value.
    Ref<Object> parent = parent_.lock();
    if (!parent || variable_.empty()) return;
    const ClassInfo* info = parent->classInfo();
    const FieldInfo* field = info ? info->findField(variable_) : nullptr;
    if (field && field->getter) value_ = field->getter(parent.get()).toFloat();
}

FlxBar& FlxBar::createFilledBar(unsigned int empty, unsigned int fill, bool showBorder, unsigned int border) {
    emptyColor_ = empty;
    fillColor_ = fill;
    showBorder_ = showBorder;
    borderColor_ = border;
    redraw();
    return *this;
}

double FlxBar::filledFraction() const {
    int divisions = std::max(1, numDivisions);
    // Rounds down to a whole division: 37% with 10 divisions gives 0.3, so the bar looks full only
    // at 100%.
    return std::floor(percent() / 100 * divisions) / divisions;
}

void FlxBar::updateBar() {
    if (graphic && (filledPixels() != drawnFilled_ || fillDirection != drawnDirection_)) redraw();
}

int FlxBar::filledPixels() const {
    const int inset = showBorder_ ? 1 : 0;
    const bool horizontal = fillDirection == FlxBarFillDirection::LEFT_TO_RIGHT ||
                            fillDirection == FlxBarFillDirection::RIGHT_TO_LEFT;
    // The border takes a pixel at both ends: a 100-pixel bar with a border has a span of 98, so
    // half full is 49 pixels.
    const int span = std::max(0, (horizontal ? barWidth_ : barHeight_) - 2 * inset);
    return static_cast<int>(std::lround(span * filledFraction()));
}

void FlxBar::redraw() {
    Ref<BitmapData> bitmap = pixels();
    if (!bitmap) return;
    // Recorded only once a bitmap exists, so a skipped paint is not taken for a drawn one.
    const int filled = drawnFilled_ = filledPixels();
    drawnDirection_ = fillDirection;
    const int inset = showBorder_ ? 1 : 0;
    // Fills everything with the border colour; the smaller inner fill below then leaves a
    // one-pixel frame.
    bitmap->fillRect(bitmap->rect(), showBorder_ ? borderColor_ : emptyColor_);
    const int innerW = std::max(0, barWidth_ - 2 * inset), innerH = std::max(0, barHeight_ - 2 * inset);
    bitmap->fillRect(Rectangle(inset, inset, innerW, innerH), emptyColor_);
    if (filled <= 0) return;
    switch (fillDirection) {
        case FlxBarFillDirection::LEFT_TO_RIGHT:
            bitmap->fillRect(Rectangle(inset, inset, filled, innerH), fillColor_);
            break;
        case FlxBarFillDirection::RIGHT_TO_LEFT:
            // Anchored to the far inner edge: with an inner width of 98, an inset of 1 and 49
            // filled pixels, the fill starts at x = 50.
            bitmap->fillRect(Rectangle(inset + innerW - filled, inset, filled, innerH), fillColor_);
            break;
        case FlxBarFillDirection::TOP_TO_BOTTOM:
            bitmap->fillRect(Rectangle(inset, inset, innerW, filled), fillColor_);
            break;
        case FlxBarFillDirection::BOTTOM_TO_TOP:
            bitmap->fillRect(Rectangle(inset, inset + innerH - filled, innerW, filled), fillColor_);
            break;
    }
}

void FlxBar::update(double elapsed) {
    readSource();
    updateBar();
    FlxSprite::update(elapsed);
}

void FlxBar::destroy() {
    source_ = nullptr;
    parent_.reset();
    FlxSprite::destroy();
}
