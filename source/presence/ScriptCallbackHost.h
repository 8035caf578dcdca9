#pragma once
// What a script host offers to services that give scripts a function: a
// named callback that the script calls with its arguments as values.
#include <string>

#include "core/Value.h"

class ScriptCallbackHost {
public:
    virtual ~ScriptCallbackHost() = default;
    // Stores callback under name and makes it a global function of the
    // script; the callback gets the script's arguments and its result goes
    // back to the script.
    virtual void addCallback(const std::string& name, NativeFunction callback) = 0;
};
