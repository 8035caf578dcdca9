#pragma once
// One numeric field a property tween moves: how to read it when the tween
// starts, how to write it on every step, and where it ends. Accessors that
// reach into the target are safe because the tween keeps its target alive
// and stops once the target is destroyed.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/Ref.h"

class Object;

struct TweenProperty {
    std::string name;
    // Nothing when the field is missing or not numeric: the field is skipped.
    std::function<std::optional<double>()> read;
    std::function<void(double)> write;
    double end = 0;

    // A plain numeric field written directly.
    template <class Number>
    static TweenProperty field(std::string name, Number& slot, double end) {
        Number* target = &slot;
        return {std::move(name), [target]() -> std::optional<double> { return static_cast<double>(*target); },
                [target](double value) { *target = static_cast<Number>(value); }, end};
    }

    // A field reached by name through reflection, setters included; path is a
    // field name or a dotted path ("scale.x": the holder is read when the
    // tween starts). A field that is missing or not numeric reads as nothing.
    static TweenProperty byName(const Ref<Object>& target, std::string path, double end);

    // A field behind a getter and a setter (the setter runs on every step).
    static TweenProperty accessor(std::string name, std::function<double()> get, std::function<void(double)> set,
                                  double end) {
        return {std::move(name), [get = std::move(get)]() -> std::optional<double> {
                    if (!get) return std::nullopt;
                    return get();
                }, std::move(set),
                end};
    }
};
