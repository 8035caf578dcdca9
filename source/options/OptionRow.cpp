/*
 * Holds the rules shared by option rows: normalising the type, filling in defaults, stepping,
 * limiting, rounding and formatting the value. The value itself is reached only through the
 * virtual getValue and setValue. Key input enters at runSideKeys, which picks a single step or a
 * hold step; both limit the number, round it and store it. The caller owns holdTime and holdValue
 * and passes them in again each frame, and it also has to call change, as no method here does so
 * after a step.
 */
#include "options/OptionRow.h"

#include <charconv>
#include <cmath>

#include "AttachedText.h"
#include "core/ClassBuilder.h"
#include "core/Std.h"

namespace {

// Handles ASCII only, independent of the locale; a text of nothing but spaces becomes empty.
std::string trimmedLower(const std::string& text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isSpace(text[first])) ++first;
    while (last > first && isSpace(text[last - 1])) --last;
    std::string out = text.substr(first, last - first);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty: it would match at every position and the loop
// would not end.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

Value functionValue(const std::function<void()>& fn) {
    if (!fn) return Value();
    return Value::function([fn](std::span<const Value>) {
        fn();
        return Value();
    });
}

// Anything but a function yields an empty handler, so a script can clear onChange by assigning
// null. A handler read back is a new wrapper around the one that was set.
std::function<void()> functionFrom(const Value& value) {
    if (!value.isFunction()) return nullptr;
    return [value] { value.call(); };
}

}  // namespace

REFLECT_CLASS(OptionRow, "OptionRow", Object) {
    c.noFactory();
    c.unlisted();
    c.field("child", &OptionRow::child);
    c.property("text", &OptionRow::get_text, [](OptionRow& row, const Value& v) { row.set_text(v); });
    c.property(
        "onChange", [](OptionRow& row) { return functionValue(row.onChange); },
        [](OptionRow& row, const Value& v) { row.onChange = functionFrom(v); });
    // The setter stores a string as given and turns other values into null, which reads as "bool";
    // normalising waits until the type is read.
    c.property(
        "type", [](OptionRow& row) { return row.get_type(); },
        [](OptionRow& row, const Value& v) {
            row.type = v.isString() ? std::optional<std::string>(v.asString()) : std::nullopt;
        });
    c.field("showBoyfriend", &OptionRow::showBoyfriend);
    c.field("scrollSpeed", &OptionRow::scrollSpeed);
    c.field("variable", &OptionRow::variable);
    c.field("defaultValue", &OptionRow::defaultValue);
    c.field("curOption", &OptionRow::curOption);
    c.field("options", &OptionRow::options);
    c.field("changeValue", &OptionRow::changeValue);
    c.field("minValue", &OptionRow::minValue);
    c.field("maxValue", &OptionRow::maxValue);
    c.field("decimals", &OptionRow::decimals);
    c.field("displayFormat", &OptionRow::displayFormat);
    c.field("name", &OptionRow::name);
    c.method("getValue", &OptionRow::getValue);
    c.method("setValue", &OptionRow::setValue);
    c.method("change", &OptionRow::change);
    c.method("setChild", &OptionRow::setChild);
    c.method("get_type", &OptionRow::get_type);
    c.method("get_text", &OptionRow::get_text);
    c.method("set_text", &OptionRow::set_text);
}

OptionRow::OptionRow(std::string rowName, std::optional<std::string> rowVariable, const Value& rawType,
                     const Value& rowDefault, std::vector<std::string> choices)
    : variable(std::move(rowVariable)),
      defaultValue(rowDefault),
      options(std::move(choices)),
      name(std::move(rowName)),
      rawType_(rawType) {
    type = rawType.isString() ? std::optional<std::string>(rawType.asString()) : std::nullopt;
    // An explicit null counts as an omitted default.
    if (defaultValue.isNull()) defaultValue = NO_DEFAULT;
    // The marker is replaced according to the type exactly as written, before aliases are
    // resolved. A percent row defaults to 1, which is shown as 100, and a string row to its first
    // choice.
    if (defaultValue == Value(NO_DEFAULT)) {
        const std::string raw = rawType.isString() ? rawType.asString() : "";
        if (raw == "bool") defaultValue = false;
        else if (raw == "int" || raw == "float") defaultValue = 0;
        else if (raw == "percent") defaultValue = 1;
        else if (raw == "string") defaultValue = options.empty() ? Value("") : Value(options.front());
    }
}

void OptionRow::settle() {
    // Comes first so that a string row finds its freshly stored default among the choices below.
    if (valueIsUnset(getValue())) setValue(defaultValue);
    const std::string raw = rawType_.isString() ? rawType_.asString() : "";
    // These overwrite the member defaults, so a page wanting other limits must set them after
    // construction. The value is kept as a fraction from 0 to 1: a press moves it by 0.01, and a
    // hold crosses half the range in a second.
    if (raw == "percent") {
        displayFormat = "%v%";
        changeValue = 0.01;
        minValue = 0;
        maxValue = 1;
        scrollSpeed = 0.5;
        decimals = 2;
    } else if (raw == "string") {
        // A stored text that is not among the choices selects index 0 here but stays stored until
        // the row is stepped or reset.
        curOption = choiceIndexOfValue(0);
    }
}

void OptionRow::change() {
    // The handler may replace itself; run a copy.
    if (std::function<void()> handler = onChange) handler();
}

void OptionRow::setChild(const Ref<AttachedText>& text) { child = text; }

std::string OptionRow::kind() const {
    if (!type) return "bool";
    const std::string lower = trimmedLower(*type);
    if (lower == "fl") return "float";
    if (lower == "integer") return "int";
    if (lower == "str") return "string";
    if (lower == "float" || lower == "int" || lower == "percent" || lower == "string") return *type;
    return "bool";
}

// Writes to the row, so the const methods use kind() instead.
std::string OptionRow::get_type() {
    type = kind();
    return *type;
}

Value OptionRow::get_text() const { return child ? Value(child->text) : Value(); }

Value OptionRow::set_text(const Value& text) {
    if (child) child->changeText(text.isNull() ? std::string() : text.toString());
    return Value();
}

double OptionRow::numericValue() const {
    const Value value = getValue();
    if (value.isNumber() && std::isfinite(value.toFloat())) return value.toFloat();
    return defaultValue.isNumber() && std::isfinite(defaultValue.toFloat()) ? defaultValue.toFloat() : 0.0;
}

// The lower bound is tested first and wins if the two contradict: 5 with a minimum of 10 and a
// maximum of 3 gives 10.
double OptionRow::bounded(double value) const {
    if (!minValue.isNull() && minValue.toFloat() > value) return minValue.toFloat();
    if (!maxValue.isNull() && maxValue.toFloat() < value) return maxValue.toFloat();
    return value;
}

Value OptionRow::rounded(double value) const {
    const std::string kind = this->kind();
    if (kind == "int") return toInt32(std::floor(value + 0.5));
    if (kind == "float" || kind == "percent") {
        // Keeps floating-point error from building up over many steps: with two decimals, 0.1 +
        // 0.2 is stored as 0.3 and not as 0.30000000000000004.
        const double scale = std::pow(10.0, decimals);
        return std::floor(value * scale + 0.5) / scale;
    }
    return value;
}

// A percent value of 0.57 times 100 is 56.99999999999999 in binary; valueToText trims it to "57",
// and the format "%v%" makes that "57%".
std::string OptionRow::valueText() {
    Value value = getValue();
    if (get_type() == "percent" && value.isNumber())
        value = value.isInt() ? Value(toInt32(static_cast<double>(value.asInt()) * 100)) : Value(value.asFloat() * 100);
    std::string text = displayFormat;
    replaceAll(text, "%v", valueToText(value));
    replaceAll(text, "%d", valueToText(defaultValue));
    return text;
}

// Compares texts, so a stored number can match a choice written in digits. The first of several
// equal choices wins.
int OptionRow::choiceIndexOfValue(int missing) const {
    const std::string current = valueToText(getValue());
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i] == current) return static_cast<int>(i);
    return missing;
}

void OptionRow::stepOnce(bool left, double& holdValue) {
    const std::string kind = get_type();
    if (kind == "int" || kind == "float" || kind == "percent") {
        const double step = changeValue.toFloat();
        // Starts from the stored value, not from holdValue, which may still belong to another row.
        // With a value of 5, a step of 2 and a maximum of 6, a press to the right gives 6.
        holdValue = bounded(numericValue() + (left ? -step : step));
        Value result = rounded(holdValue);
        // A hold that follows this press continues from the stored, rounded number.
        holdValue = result.toFloat();
        setValue(result);
    } else if (kind == "string") {
        const int count = static_cast<int>(options.size());
        if (count == 0) return;
        // curOption can be −1 after a reset to a value that is no choice; right then selects the
        // first choice and left the last.
        curOption += left ? -1 : 1;
        if (curOption < 0) curOption = count - 1;
        if (curOption >= count) curOption = 0;
        setValue(options[static_cast<std::size_t>(curOption)]);
    }
}

void OptionRow::holdStep(bool left, double elapsed, double& holdValue) {
    const std::string kind = get_type();
    if (kind != "int" && kind != "float" && kind != "percent") return;
    const double delta = scrollSpeed * elapsed;
    // holdValue keeps its fraction while the row stores the rounded number. An int row moving 0.2
    // a frame from 10 stores 10, 10, then 11; feeding the rounded number back would leave it at 10
    // forever.
    holdValue = bounded(holdValue + (left ? -delta : delta));
    setValue(rounded(holdValue));
}

OptionRow::SideAction OptionRow::runSideKeys(const SideKeys& keys, double elapsed, double& holdTime,
                                             double& holdValue) {
    // A release counts only once both sides are up, so letting go of one key while the other is
    // held does not end the hold.
    if (!keys.left && !keys.right) {
        return keys.leftReleased || keys.rightReleased ? SideAction::Released : SideAction::None;
    }
    const bool isChoice = get_type() == "string";
    SideAction action = SideAction::None;
    const bool pressed = keys.leftPressed || keys.rightPressed;
    if (pressed) {
        // Choice rows follow the newly pressed key; numeric rows follow the held state, where left
        // wins if both are down.
        stepOnce(isChoice ? keys.leftPressed : keys.left, holdValue);
        action = SideAction::Pressed;
    } else if (holdTime > 0.5 && !isChoice) {
        holdStep(keys.left, elapsed, holdValue);
        action = SideAction::Held;
    }
    // Time does not run for choice rows, so they never repeat. It is not cleared here: the caller
    // does that on Released.
    if (!isChoice) holdTime += elapsed;
    return action;
}

std::string OptionRow::numberText(double value) {
    if (!std::isfinite(value)) return Std::string(value);
    // Forty characters are ample for ten significant digits with sign, point and exponent. Reading
    // the digits back gives the nearest double, which then prints without the stray tail.
    char digits[40];
    auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 10);
    double shortened = value;
    std::from_chars(digits, written.ptr, shortened);
    return Std::string(shortened);
}

std::string OptionRow::valueToText(const Value& value) {
    if (value.isFloat()) return numberText(value.asFloat());
    return Std::string(value);
}
