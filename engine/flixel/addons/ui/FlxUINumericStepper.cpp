/*
 * Builds a text field with two buttons beside it and keeps one number behind them. Clicks run
 * through step and typing through typed; both store the number clamped and then call send, while
 * setValue stores it without an event. The text is a rounded view of value_ made by displayText.
 * The parts are connected on the first update.
 */
#include "flixel/addons/ui/FlxUINumericStepper.h"

#include <algorithm>
#include <cmath>

#include "core/Std.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIAssets.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/math/FlxMath.h"

namespace {
constexpr double BUTTON_SIZE = 18;
constexpr double GAP = 2;
// More places than a double holds are meaningless.
constexpr int MAX_DECIMALS = 15;
}  // namespace

FlxUINumericStepper::FlxUINumericStepper(double x, double y, double stepSize, double defaultValue, double min,
                                         double max, int decimals, double fieldWidth)
    : FlxUIGroup(x, y), stepSize(stepSize), min(min), max(max), decimals(decimals) {
    // The negated test also sends a NaN width to the default.
    if (!(fieldWidth >= 1)) fieldWidth = FIELD_WIDTH;
    text_field = makeRef<FlxUIInputText>(0, 0, fieldWidth, "", 8);
    text_field->broadcastToFlxUI = false;
    auto makeButton = [&](const char* image, double at) {
        auto button = makeRef<FlxUIButton>(at, 0, "");
        button->broadcastToFlxUI = false;
        button->loadGraphicSlice9({image}, BUTTON_SIZE, BUTTON_SIZE, {{4, 4, 14, 14}}, false, -1, false,
                                  static_cast<int>(BUTTON_SIZE), static_cast<int>(BUTTON_SIZE));
        return button;
    };
    button_minus = makeButton(FlxUIAssets::IMG_BUTTON_MINUS, fieldWidth + GAP);
    // With the default width of 50 the minus button starts at 52 and the plus button at 72, so the
    // row ends at 90.
    button_plus = makeButton(FlxUIAssets::IMG_BUTTON_PLUS, fieldWidth + GAP + BUTTON_SIZE + GAP);
    // Field and buttons share one middle line.
    const double rowHeight = std::max(text_field->height, BUTTON_SIZE);
    text_field->y = std::round((rowHeight - text_field->height) / 2);
    button_minus->y = button_plus->y = std::round((rowHeight - BUTTON_SIZE) / 2);
    add(text_field);
    add(button_minus);
    add(button_plus);
    // An infinite or NaN default starts from 0, which is still pulled into range: with a min of 5
    // the stepper opens at 5.
    value_ = std::isfinite(defaultValue) ? inRange(defaultValue) : inRange(0);
    text_field->setText(displayText(value_));
}

double FlxUINumericStepper::inRange(double v) const {
    // Not std::clamp: a range from data may be upside down.
    if (v > max) v = max;
    // Min is tested last and so wins over a reversed range: with min 10 and max 0, a 5 becomes 0
    // and then 10. NaN passes both tests unchanged, so callers test for it themselves.
    if (v < min) v = min;
    return v;
}

std::string FlxUINumericStepper::displayText(double v) const {
    return Std::string(FlxMath::roundDecimal(v, std::clamp(decimals, 0, MAX_DECIMALS)));
}

void FlxUINumericStepper::setValue(double v) {
    if (std::isnan(v)) return;
    value_ = inRange(v);
    if (text_field) text_field->setText(displayText(value_));
}

void FlxUINumericStepper::wire() {
    // Made here, not in the constructor, where the stepper has no handle yet;
    // the parts act only inside this update.
    wired_ = true;
    // The stepper owns the parts and the parts own these callbacks; a strong handle here would
    // close a cycle.
    WeakRef<Object> weak = weak_from_this();
    auto self = [weak]() { return std::static_pointer_cast<FlxUINumericStepper>(weak.lock()); };
    if (text_field)
        text_field->callback = [self](const std::string& text, const std::string& action) {
            if (action == FlxUIInputText::ENTER_ACTION) return;
            if (auto stepper = self()) stepper->typed(text);
        };
    if (button_minus)
        button_minus->onClick = [self] {
            if (auto stepper = self()) stepper->step(-1);
        };
    if (button_plus)
        button_plus->onClick = [self] {
            if (auto stepper = self()) stepper->step(1);
        };
}

void FlxUINumericStepper::update(double elapsed) {
    if (!wired_) wire();
    FlxUIGroup::update(elapsed);
}

void FlxUINumericStepper::send() {
    FlxUI::event(CHANGE_EVENT, weak_from_this().lock(), Value(value_), params);
}

void FlxUINumericStepper::step(double direction) {
    // Rounding before the clamp removes binary drift (0.1 + 0.2 with one decimal is stored as 0.3)
    // and leaves a bound with more places exact.
    const double next = FlxMath::roundDecimal(value_ + direction * stepSize, std::clamp(decimals, 0, MAX_DECIMALS));
    if (!std::isnan(next)) value_ = inRange(next);
    if (text_field) text_field->setText(displayText(value_));
    send();
}

void FlxUINumericStepper::typed(const std::string& text) {
    const double read = Std::parseFloat(text);
    if (std::isnan(read)) return;
    const double kept = inRange(read);
    value_ = kept;
    // Text in range stays as typed, so "1." is not rewritten under the caret. With a max of 999,
    // "1000" becomes "999".
    if (kept != read && text_field) {
        text_field->setText(displayText(kept));
        text_field->setCaretIndex(text_field->length());
    }
    send();
}
