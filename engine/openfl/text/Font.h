#pragma once
// Font names to font files: registered families, the default font and the
// "_sans" device alias.
#include <span>
#include <string>

class Font {
public:
    // Makes familyName resolve to filePath.
    static void registerFont(const std::string& familyName, const std::string& filePath);
    // Makes familyName resolve to a font held in memory for the whole run
    // (an embedded font). The same bytes may carry several names.
    static void registerFontData(const std::string& familyName, std::span<const unsigned char> bytes);
    // Empty, "_sans" or the default name → the font the game registered as
    // "_sans" (or under the default name), else the system's default font; a
    // registered family → its file; a file path DataFiles allows → that file;
    // anything else, or a file that does not load as a font → that same
    // default, with one trace per name (none more when the rule refused and
    // traced it).
    static std::string resolve(const std::string& nameOrPath);
    // The engine's default font file (empty when none is installed).
    static const std::string& defaultFontFile();
    // Forgets registered families and traced names (tests).
    static void reset();

    // A second name for the default font besides "_sans" (the framework
    // sets its own at start-up); empty: none.
    static std::string defaultFamily;
};
