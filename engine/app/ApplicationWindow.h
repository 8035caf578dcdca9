#pragma once
// Application.window: the services of the game's window.
#include <string>

class ApplicationWindow {
public:
    // A modal message box (recorded and printed when headless).
    void alert(const std::string& message, const std::string& caption = "") const;
};
