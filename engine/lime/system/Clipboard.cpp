/*
 * Passes text between callers and the platform's clipboard; with no platform, reading gives
 * nothing and writing is dropped.
 */
#include "lime/system/Clipboard.h"

#include "platform/Platform.h"
#include "platform/Runtime.h"

std::optional<std::string> Clipboard::text() {
    if (!Runtime::hasPlatform()) return std::nullopt;
    return Runtime::platform().clipboardText();
}

void Clipboard::setText(const std::string& text) {
    if (Runtime::hasPlatform()) Runtime::platform().setClipboardText(text);
}
