#include "app/Application.h"

#include <algorithm>

ApplicationMeta Application::meta;
ExitNotice Application::onExit;
ApplicationWindow Application::window;

void ApplicationMeta::set(const std::string& key, const std::string& value) {
    for (auto& [k, v] : entries_) {
        if (k == key) {
            v = value;
            return;
        }
    }
    entries_.emplace_back(key, value);
}

std::string ApplicationMeta::get(const std::string& key) const {
    for (auto& [k, v] : entries_)
        if (k == key) return v;
    return {};
}

bool ApplicationMeta::has(const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
}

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
    auto snapshot = entries_;
    for (auto& entry : snapshot)
        if (entry.listener) entry.listener(exitCode);
}

void ExitNotice::reset() {
    entries_.clear();
    dispatched_ = false;
}
