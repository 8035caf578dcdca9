#include "flixel/tweens/TweenProperty.h"

#include <memory>

#include "core/Reflect.h"
#include "core/ScriptError.h"
#include "core/Trace.h"

namespace {

// The object that holds the last piece of a path, found when the tween
// starts and reused for every write.
struct NamedSlot {
    Value root;
    std::string holderPath;  // every piece but the last ("" for a plain field)
    std::string field;       // the last piece
    Value holder;
    // The holder's field when the holder is a class object: each step writes
    // through it without looking the name up again.
    const FieldInfo* classField = nullptr;
    Object* holderObject = nullptr;
    bool failed = false;  // a write was refused: later steps skip it
};

}  // namespace

TweenProperty TweenProperty::byName(const Ref<Object>& target, std::string path, double end) {
    auto slot = std::make_shared<NamedSlot>();
    slot->root = Value(target);
    std::size_t lastDot = path.rfind('.');
    if (lastDot == std::string::npos) {
        slot->field = path;
    } else {
        slot->holderPath = path.substr(0, lastDot);
        slot->field = path.substr(lastDot + 1);
    }
    auto read = [slot]() -> std::optional<double> {
        slot->holder = slot->holderPath.empty() ? slot->root : Reflect::getPath(slot->root, slot->holderPath);
        slot->classField = nullptr;
        slot->holderObject = nullptr;
        if (Ref<Object> object = slot->holder.asObject()) {
            const ClassInfo* cls = object->classInfo();
            slot->classField = cls ? cls->findField(slot->field) : nullptr;
            slot->holderObject = object.get();  // kept alive by slot->holder
        }
        Value current = Reflect::getProperty(slot->holder, slot->field);
        if (!current.isNumber()) return std::nullopt;
        return current.toFloat();
    };
    auto write = [slot, path](double value) {
        if (slot->failed) return;
        if (slot->classField) {
            // What a by-name write does for a declared field: its setter, or
            // nothing when it is read-only.
            if (slot->classField->numberSetter)
                slot->classField->numberSetter(slot->holderObject, value);
            else if (slot->classField->setter)
                slot->classField->setter(slot->holderObject, Value(value));
            return;
        }
        try {
            Reflect::setProperty(slot->holder, slot->field, Value(value));
        } catch (const ScriptError& error) {
            slot->failed = true;
            Log::engine("FlxTween: cannot write \"" + path + "\": " + error.what());
        }
    };
    return {std::move(path), std::move(read), std::move(write), end};
}
