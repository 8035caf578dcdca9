#pragma once
// A number field with "-" and "+" buttons (90 × 20 pixels at most with the
// default field). A button steps the value by stepSize, rounded to
// `decimals` places and kept in [min, max], then sends
// "change_numeric_stepper" (also when the value stayed at a bound). Typed
// text that reads as a number becomes the value (kept in range; the text is
// rewritten only when that changed it) and sends the event; other text
// changes nothing. A value set by code sends nothing.
#include <string>
#include <vector>

#include "core/Value.h"
#include "flixel/addons/ui/FlxUIGroup.h"

class FlxUIButton;
class FlxUIInputText;

class FlxUINumericStepper : public FlxUIGroup {
public:
    static constexpr const char* CHANGE_EVENT = "change_numeric_stepper";
    // Width of the default field.
    static constexpr double FIELD_WIDTH = 50;

    double stepSize = 1;
    double min = -999;
    double max = 999;
    int decimals = 0;
    std::vector<Value> params;
    Ref<FlxUIInputText> text_field;
    Ref<FlxUIButton> button_minus;
    Ref<FlxUIButton> button_plus;

    // fieldWidth: the number field's width (the buttons follow it).
    FlxUINumericStepper(double x = 0, double y = 0, double stepSize = 1, double defaultValue = 0, double min = -999,
                        double max = 999, int decimals = 0, double fieldWidth = FIELD_WIDTH);

    double value() const { return value_; }
    // Kept in [min, max]; the text shows it; no event. NaN is ignored.
    void setValue(double value);

    // The shown form of a value: rounded to `decimals` places, shortest text.
    std::string displayText(double value) const;

    void update(double elapsed) override;

private:
    void wire();
    void step(double direction);
    void typed(const std::string& text);
    double inRange(double value) const;
    void send();

    double value_ = 0;
    bool wired_ = false;
};
