// The play state's chart events.
#include <algorithm>
#include <cctype>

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

double PlayState::eventNoteEarlyTrigger(const RecordRef& event) {
    const Value name = event ? event->get("event") : Value();
    Value answer = callOnLuas("eventEarlyTrigger", {name});
    if (answer.isNumber() && answer.asFloat() != 0) return answer.asFloat();
    return name.isString() && name.asString() == "Kill Henchmen" ? 280 : 0;
}

void PlayState::eventPushed(const RecordRef& event) {
    if (!event) return;
    const std::string name = eventText(event, "event");
    if (name == "Change Character") {
        std::string which = eventText(event, "value1");
        std::transform(which.begin(), which.end(), which.begin(), [](unsigned char c) { return std::tolower(c); });
        int type = 0;
        if (which == "1" || which == "gf" || which == "girlfriend") type = 2;
        else if (which == "0" || which == "dad" || which == "opponent") type = 1;
        else type = Std::parseInt(which).value_or(0);
        addCharacterToList(eventText(event, "value2"), type);
    }
    if (!eventPushedMap->has(name)) eventPushedMap->set(name, true);
}
