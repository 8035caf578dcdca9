#include "lime/system/Clipboard.h"

#include "app/Engine.h"
#include "platform/Platform.h"

std::optional<std::string> Clipboard::text() {
    if (!Engine::hasPlatform()) return std::nullopt;
    return Engine::platform().clipboardText();
}

void Clipboard::setText(const std::string& text) {
    if (Engine::hasPlatform()) Engine::platform().setClipboardText(text);
}
