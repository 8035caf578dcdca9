#pragma once
// What a script host offers to services that give scripts a function: a
// named callback that the script calls with its arguments as values.
#include <functional>
#include <string>
#include <variant>
#include <vector>

class ScriptCallbackHost {
public:
    // A script argument: nil (or missing), a flag, a number or a text.
    using Argument = std::variant<std::monostate, bool, double, std::string>;
    using Callback = std::function<void(const std::vector<Argument>& arguments)>;

    virtual ~ScriptCallbackHost() = default;
    // Stores callback under name and makes it a global function of the script.
    virtual void addCallback(const std::string& name, Callback callback) = 0;
};
