#pragma once
// Font names to font files: registered families, the default font and the
// "_sans" device alias.
#include <string>

class Font {
public:
    // Makes familyName resolve to filePath.
    static void registerFont(const std::string& familyName, const std::string& filePath);
    // An existing file path → that file; a registered family → its file;
    // empty, "_sans" or the default name → the default font; anything else →
    // the default font and one trace per name.
    static std::string resolve(const std::string& nameOrPath);
    // The engine's default font file (empty when none is installed).
    static const std::string& defaultFontFile();
    // Forgets registered families and traced names (tests).
    static void reset();
};
