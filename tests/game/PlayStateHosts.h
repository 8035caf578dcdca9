#pragma once
// Script hosts for play-state tests: each records the events it is called
// with and the globals it is given, and answers what the test tells it to.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PlayState.h"
#include "TambleLua.h"

class RecordingHost : public TambleLua {
public:
    using Answer = std::function<Value(RecordingHost&, const std::string&, const std::vector<Value>&)>;

    // Every host of a test writes "name:event" (calls) and "name=global"
    // (sets) into the same log, so the order across hosts shows.
    RecordingHost(const std::string& name, std::vector<std::string>& log)
        : TambleLua(NoScript{}, name), log_(log) {}

    Value call(const std::string& event, const std::vector<Value>& args) override {
        log_.push_back(scriptName + ":" + event);
        calls.push_back({event, args});
        return answer ? answer(*this, event, args) : Value(Function_Continue);
    }
    void set(const std::string& variable, const Value& data) override {
        log_.push_back(scriptName + "=" + variable);
        globals.emplace_back(variable, data);
    }
    void stop() override { ++stops; }

    // What the "close" callback does: queue this host on the play state.
    void close(PlayState& state, const Ref<TambleLua>& self) {
        gonnaClose = true;
        state.closeLuas.push_back(self);
    }

    Answer answer;
    std::vector<std::pair<std::string, std::vector<Value>>> calls;
    std::vector<std::pair<std::string, Value>> globals;
    int stops = 0;

private:
    std::vector<std::string>& log_;
};

// A host that answers every event with the same value.
inline RecordingHost::Answer answering(Value value) {
    return [value](RecordingHost&, const std::string&, const std::vector<Value>&) { return value; };
}
