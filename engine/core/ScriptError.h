#pragma once
// An error a script caused (for instance writing a field its target's class
// does not declare). The script host ends the script's current call on it.
#include <stdexcept>
#include <string>

class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};
