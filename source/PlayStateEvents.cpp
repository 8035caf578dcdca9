// The play state's chart events.
#include "Conductor.h"
#include "PlayState.h"
#include "core/Std.h"

namespace {

// An event record's value as text; an absent or null value is "".
std::string eventText(const RecordRef& record, std::string_view key) {
    const Value& v = record->get(key);
    if (v.isNull()) return "";
    return v.isString() ? v.asString() : Std::string(v);
}

}  // namespace

void PlayState::checkEventNote() {
    while (!eventNotes.empty()) {
        RecordRef first = eventNotes.front();
        if (!first) {
            // An entry a script replaced by something else fires nothing.
            eventNotes.erase(0);
            continue;
        }
        if (Conductor::songPosition < first->get("strumTime").toFloat()) break;
        triggerEventNote(eventText(first, "event"), eventText(first, "value1"), eventText(first, "value2"));
        // The event may have changed the list (a script killing the notes):
        // drop this very record, wherever it is now.
        eventNotes.remove(first);
    }
}

void PlayState::triggerEventNote(const NullableString& eventName, const NullableString& value1,
                                 const NullableString& value2) {
    auto text = [](const NullableString& s) { return s ? Value(*s) : Value(); };
    callOnLuas("onEvent", {text(eventName), text(value1), text(value2)});
}

int PlayState::sortByTime(const Value& a, const Value& b) {
    double first = a.get("strumTime").toFloat(), second = b.get("strumTime").toFloat();
    if (first < second) return -1;
    if (first > second) return 1;
    return 0;
}
