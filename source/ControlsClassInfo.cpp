// Controls as reflection and scripts see it ("Controls"): the 28 read-only
// properties (and their get_ functions), the action fields, byName,
// gamepadsAdded, keyboardScheme and the binding operations.
#include <optional>
#include <string>

#include "Controls.h"
#include "core/ClassBuilder.h"

namespace {

// A Control or KeyboardScheme argument; null for a value that names none
// (such a call then does nothing).
template <class E>
std::optional<E> enumArgument(const Value& value) {
    E out{};
    if (!ValueTraits<E>::read(value, out)) return std::nullopt;
    return out;
}

std::vector<int> codes(const Value& list) {
    std::vector<int> out;
    ValueTraits<std::vector<int>>::read(list, out);
    return out;
}

}  // namespace

REFLECT_CLASS(Controls, "Controls", FlxActionSet) {
    for (const auto& spec : Controls::actionTable()) {
        std::string property(spec.property);
        auto read = [property](Controls& controls) { return controls.getProperty(property).value_or(false); };
        c.property(property, read);
        c.method("get_" + property, read);
    }
    for (const auto& spec : Controls::actionTable()) c.field(spec.field, spec.member);
    // The live map: scripts that change it change what the game looks up.
    c.field("byName", &Controls::byName);
    c.field("gamepadsAdded", &Controls::gamepadsAdded);
    c.field("keyboardScheme", &Controls::keyboardScheme);

    c.method("setKeyboardScheme", [](Controls& controls, const Value& scheme, bool reset) {
        if (auto s = enumArgument<KeyboardScheme>(scheme)) controls.setKeyboardScheme(*s, reset);
    }, {true});
    c.method("bindKeys", [](Controls& controls, const Value& control, const Value& keys) {
        if (auto which = enumArgument<Control>(control)) controls.bindKeys(*which, codes(keys));
    });
    c.method("removeKeyboard", &Controls::removeKeyboard);
    c.method("addDefaultGamepad", &Controls::addDefaultGamepad);
    c.method("bindButtons", [](Controls& controls, const Value& control, int id, const Value& buttons) {
        if (auto which = enumArgument<Control>(control)) controls.bindButtons(*which, id, codes(buttons));
    });
    // fn(action, trigger state as its number) once per pair of the control.
    c.method("forEachBound", [](Controls& controls, const Value& control, const Value& fn) {
        auto which = enumArgument<Control>(control);
        if (!which || !fn.isFunction()) return;
        controls.forEachBound(*which, [&](FlxActionDigital& action, FlxInputState state) {
            const Value args[] = {Value(action.self<FlxActionDigital>()), Value(static_cast<int>(state))};
            fn.call(args);
        });
    });
}
