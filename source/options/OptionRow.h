#pragma once
// One row of an option list: which setting it edits, how its value is
// typed, stepped, bounded, rounded and shown, and what runs when it changes.
// The two kinds of row differ only in where the value lives: `Option` names
// a settings field, `GameplayOption` a key of the modifier map; each answers
// getValue and setValue and calls settle() at the end of its constructor.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Value.h"

class AttachedText;

class OptionRow : public Object {
public:
    REFLECTED_CLASS()

    // What an omitted default arrives as: no default was given.
    static constexpr const char* NO_DEFAULT = "null variable value";

    // The side keys of one frame: held, pressed and released.
    struct SideKeys {
        bool left = false, right = false;
        bool leftPressed = false, rightPressed = false;
        bool leftReleased = false, rightReleased = false;
    };
    // What the side keys did to a row in a frame.
    enum class SideAction { None, Pressed, Held, Released };

    // The value text; null for check-box rows.
    Ref<AttachedText> child;
    // Runs after every change of the value.
    std::function<void()> onChange;
    // Read through get_type, which normalises it.
    std::optional<std::string> type = std::string("bool");
    bool showBoyfriend = false;
    // Units per second while a side key is held past half a second.
    double scrollSpeed = 50;
    // Where the value lives (a settings field, or a modifier key).
    std::optional<std::string> variable;
    Value defaultValue;
    // The current choice of a "string" row.
    int curOption = 0;
    std::vector<std::string> options;
    Value changeValue = 1;
    // Null: unbounded.
    Value minValue;
    Value maxValue;
    int decimals = 1;
    // "%v" the value, "%d" the default.
    std::string displayFormat = "%v";
    std::string name = "Unknown";

    virtual Value getValue() const = 0;
    virtual void setValue(const Value& value) = 0;

    // Calls onChange when it is set.
    void change();
    void setChild(const Ref<AttachedText>& text);

    // "fl" → "float", "integer" → "int", "str" → "string"; "float", "int",
    // "percent" and "string" as stored; anything else or null → "bool".
    // The result is written back.
    std::string get_type();
    // The same normal form, without writing it back.
    std::string kind() const;
    // The child's text, null without a child.
    Value get_text() const;
    // Replaces the child's text (null counts as ""); nothing without a child.
    Value set_text(const Value& text);

    // The value as a number for stepping: a value that is no finite number
    // reads as the default (or 0 when that is no number either).
    double numericValue() const;
    // Lower bound first, then the upper; a null bound does not apply.
    double bounded(double value) const;
    // "int": half up to an integer; "float" and "percent": to `decimals`
    // places (floor(x × 10^d + 0.5) / 10^d); other kinds unchanged.
    Value rounded(double value) const;
    // The value text: displayFormat with "%v" the value (× 100 for a
    // "percent" row) and "%d" the default.
    std::string valueText();
    // The position of the value's text among the choices, or missing.
    int choiceIndexOfValue(int missing) const;

    // One press to the left or right: a numeric row steps by changeValue
    // (bounded and rounded; holdValue takes the result), a "string" row
    // moves one choice with wrap-around. Nothing for "bool".
    void stepOnce(bool left, double& holdValue);
    // A held side past half a second: holdValue runs at scrollSpeed per
    // second (bounded, unrounded) and the value takes it rounded.
    void holdStep(bool left, double elapsed, double& holdValue);
    // One frame of the side keys on a row that is no check box: a press
    // steps once, a hold past 0.5 s runs holdStep, holdTime counts the held
    // time of numeric rows; a release with neither side held reports
    // Released. The caller rewrites the text, runs change and plays sounds.
    SideAction runSideKeys(const SideKeys& keys, double elapsed, double& holdTime, double& holdValue);

    // A number as the value texts show it: rounded to 10 significant digits
    // with trailing zeros dropped (0.1 × 100 shows "10").
    static std::string numberText(double value);
    // Any value as the value texts show it (numbers through numberText).
    static std::string valueToText(const Value& value);

protected:
    OptionRow(std::string name, std::optional<std::string> variable, const Value& type, const Value& defaultValue,
              std::vector<std::string> options);
    // The constructor's second half, once getValue and setValue work: an unset
    // value takes the default, then the kind's own settings.
    void settle();
    // Whether a stored value is null (an unset setting).
    virtual bool valueIsUnset(const Value& value) const { return value.isNull(); }

private:
    // The type argument as given, for the constructor's defaults.
    Value rawType_;
};
