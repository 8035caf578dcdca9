#pragma once
// The system clipboard's text (in memory when headless).
#include <optional>
#include <string>

class Clipboard {
public:
    // Nothing when the clipboard is empty or holds no text.
    static std::optional<std::string> text();
    static void setText(const std::string& text);
};
