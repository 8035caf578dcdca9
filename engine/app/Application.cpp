/*
 * Keeps exit listeners in the order they were added and runs them at most once until a reset.
 */
#include "app/Application.h"

#include <algorithm>

ExitNotice Application::onExit;
ApplicationWindow Application::window;

int ExitNotice::add(Listener listener) {
    entries_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void ExitNotice::remove(int id) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; }),
                   entries_.end());
}

void ExitNotice::dispatch(int exitCode) {
    if (dispatched_) return;
    dispatched_ = true;
    // The loop runs over a copy, so listeners may add or remove entries; one removed meanwhile
    // still runs.
    auto snapshot = entries_;
    for (auto& entry : snapshot)
        if (entry.listener) entry.listener(exitCode);
}

void ExitNotice::reset() {
    entries_.clear();
    dispatched_ = false;
}
