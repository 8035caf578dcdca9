/*
 * Builds the engine's configuration from the command line, starting at the defaults and letting a
 * later switch override an earlier one.
 */
#include "platform/EngineConfig.h"

#include <cstdlib>
#include <string_view>

namespace {
// Takes decimal digits only: "120" gives 120, while "12a" or "-5" gives -1, which runs until asked
// to quit.
int parseFrames(std::string_view text) {
    if (text.empty()) return -1;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        // Tested after each digit, so a very long number is capped before it can overflow.
        if (value > 100000000) return 100000000;
    }
    return static_cast<int>(value);
}
}  // namespace

EngineConfig EngineConfig::fromArguments(int argc, const char* const* argv) {
    EngineConfig config;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--headless") {
            config.headless = true;
            config.audio = Audio::Null;
        } else if (arg == "--frames" && i + 1 < argc) {
            // Steps over the value so it is not read as a switch. A "--frames" in last place has
            // no value and is ignored.
            config.frames = parseFrames(argv[++i]);
        } else if (arg.rfind("--frames=", 0) == 0) {
            config.frames = parseFrames(arg.substr(9));
        } else if (arg == "--trace-input") {
            config.traceInput = true;
        } else if (arg.rfind("--save-root=", 0) == 0) {
            config.saveRoot = std::string(arg.substr(12));
        } else if (arg.rfind("--file-dialog=", 0) == 0) {
            std::string_view kind = arg.substr(14);
            if (kind == "zenity") config.fileDialog = FileDialog::Zenity;
            else if (kind == "kdialog") config.fileDialog = FileDialog::Kdialog;
            else if (kind == "prompt") config.fileDialog = FileDialog::Prompt;
            else config.fileDialog = FileDialog::Auto;
        }
    }
    return config;
}
