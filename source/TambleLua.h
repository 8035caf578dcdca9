#pragma once
// One loaded script with its own script state. The play state talks to its
// scripts only through this interface: call an event, set a global, stop.
//
// For now the host runs no script: every call answers Function_Continue and
// set/stop do nothing. The script host replaces the bodies behind the same
// interface. The operations are virtual so tests can put recording hosts
// into the play state's host list.
#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"

class TambleLua {
public:
    // Results of a script event: carry on, or cancel the game's own handling.
    static constexpr int Function_Stop = 1;
    static constexpr int Function_Continue = 0;

    // Loads and runs the script at path, then sends it "onCreate".
    explicit TambleLua(const std::string& script);
    virtual ~TambleLua();

    TambleLua(const TambleLua&) = delete;
    TambleLua& operator=(const TambleLua&) = delete;

    // Calls the script's global function event with args; Function_Continue
    // when there is no script state, the function is missing or its result
    // is not allowed.
    virtual Value call(const std::string& event, const std::vector<Value>& args);
    // Sets a global of the script; nothing when there is no script state.
    virtual void set(const std::string& variable, const Value& data);
    // Closes the script state; nothing when it is closed already.
    virtual void stop();

    // The path the host was made from.
    std::string scriptName;
    // Set when the script has asked to close.
    bool gonnaClose = false;
};
