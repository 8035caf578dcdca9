/*
 * Writes text to standard output and hands traced lines to registered callbacks. One
 * function-local state holds the mutex, the sinks, the id counter and the echo flag, and the
 * functions that touch it lock that mutex first. engine() only builds the prefixed text and goes
 * through trace(), which takes the lock.
 */
#include "core/Trace.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace Log {
namespace {

struct TraceState {
    std::mutex mutex;
    std::map<SinkId, std::function<void(const std::string&)>> sinks;
    SinkId nextId = 1;
    bool echo = true;
};

TraceState& state() {
    static TraceState instance;
    return instance;
}

}  // namespace

void trace(std::string_view line) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::string text(line);
    if (s.echo) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    // Sinks run in ascending id order with the mutex still held, so a sink must not call back into
    // Log: the mutex is not recursive.
    for (auto& [id, sink] : s.sinks) sink(text);
}

void engine(std::string_view line) {
    std::string text = "[engine] ";
    text += line;
    trace(text);
}

void print(std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void println(std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

SinkId addSink(std::function<void(const std::string&)> sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    SinkId id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void removeSink(SinkId id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void setEcho(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

}  // namespace Log
