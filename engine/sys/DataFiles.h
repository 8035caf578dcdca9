#pragma once
// The one question the engine asks before it opens a file whose name came
// from data (a font named by its file, a sheet description given as a path):
// may this path be read, and where is it? The game installs its own path
// check as the rule at start-up; the engine alone takes any existing file.
#include <functional>
#include <optional>
#include <string>

class DataFiles {
public:
    // path is relative to the game folder. The rule gives the file to open,
    // "" when the path is allowed but names no file, and nothing when it
    // refuses the path (it writes its own trace then).
    using Rule = std::function<std::optional<std::string>(const std::string& path)>;

    // Installs rule (none: any existing file); gives back the one before.
    static Rule setRule(Rule rule);
    static bool hasRule();
    static std::optional<std::string> check(const std::string& path);
};
