/*
 * Registers a sink with the log on construction and removes it by id on destruction, so each line
 * traced in between lands in one list that tests can copy, search or empty.
 */
#pragma once
// Collects every traced line while it lives.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "core/Trace.h"

class TraceCapture {
public:
    TraceCapture() {
        id_ = Log::addSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~TraceCapture() { Log::removeSink(id_); }

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    bool contains(const std::string& text) const {
        // Searches a copy, as lines() takes the mutex itself and holding it here too would
        // deadlock.
        auto all = lines();
        return std::any_of(all.begin(), all.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    // Forgets the lines so far.
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    Log::SinkId id_;
};
