#pragma once
// Records the running program as the current user's handler of the
// presence service's link scheme "discord-<id>": a desktop entry in the
// user's data folder, made the scheme's default with xdg-mime when that
// tool is installed.
#include <optional>
#include <string>
#include <string_view>

class PresenceLinkRegistration {
public:
    // Writes the entry and runs xdg-mime; anything missing is skipped quietly.
    static void registerScheme(std::string_view applicationId);

    // "$XDG_DATA_HOME/applications", else "$HOME/.local/share/applications".
    static std::optional<std::string> entryFolder();
    // The entry's text, or nothing when the program's path cannot be
    // written as a desktop-entry command.
    static std::optional<std::string> entryText(std::string_view applicationId, std::string_view executable);
    // An application id is a run of decimal digits; anything else is never
    // put into a file name or a command.
    static bool isValidId(std::string_view applicationId);
};
