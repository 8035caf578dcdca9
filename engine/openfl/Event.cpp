/*
 * Keeps one list of listeners per dispatcher, sorted by priority, and calls those whose type
 * matches. Entries are shared between that list and the snapshot of a running dispatch, so removal
 * has to mark an entry as well as erase it.
 */
#include "openfl/Event.h"

#include <algorithm>
#include <memory>

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener, bool useCapture,
                                             int priority) {
    (void)useCapture;
    auto entry = std::make_shared<Entry>(Entry{nextId_++, type, priority, std::move(listener)});
    // Higher priority first; equal priorities in registration order.
    auto pos = std::find_if(entries_.begin(), entries_.end(),
                            [&](const std::shared_ptr<Entry>& e) { return e->priority < priority; });
    // Going before the first lower priority keeps the order: 3 added to 5, 0, 0 lands second.
    entries_.insert(pos, entry);
    return entry->id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->id == id && (*it)->type == type) {
            (*it)->removed = true;
            entries_.erase(it);
            return;
        }
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const std::shared_ptr<Entry>& e) { return e->type == type; });
}

void EventDispatcher::dispatchEvent(const Event& event) {
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (auto& e : entries_)
        if (e->type == event.type) snapshot.push_back(e);
    // The snapshot's share keeps a listener alive even when it removes itself while running.
    for (auto& e : snapshot)
        if (!e->removed && e->listener) e->listener(event);
}

void EventDispatcher::removeAllListeners() {
    // Marked first, so a dispatch under way skips them too.
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
}
