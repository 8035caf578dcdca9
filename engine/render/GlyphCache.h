#pragma once
// FreeType faces and rendered glyphs, cached per (font file, pixel size,
// bold, italic). Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

struct Glyph {
    int width = 0;
    int height = 0;
    int left = 0;     // from the pen to the bitmap's left edge
    int top = 0;      // from the baseline up to the bitmap's top edge
    double advance = 0;
    std::vector<std::uint8_t> coverage;  // width × height, 0..255
};

// One face at one size.
class SizedFont {
public:
    virtual ~SizedFont() = default;
    virtual const Glyph& glyph(char32_t codepoint) = 0;
    virtual int ascent() const = 0;
    virtual int lineHeight() const = 0;
};

class GlyphCache {
public:
    // Null when the file cannot be opened as a font. A name registered with
    // addMemoryFont opens those bytes instead of a file.
    static SizedFont* get(const std::string& file, int pixelSize, bool bold = false, bool italic = false);
    // Makes name stand for a font file held in memory for the whole run (an
    // embedded font); the bytes are not copied.
    static void addMemoryFont(const std::string& name, std::span<const unsigned char> bytes);
    static bool hasMemoryFont(const std::string& name);
    // Closes every opened font and forgets the failures (FlxG::resetGlobals);
    // fonts held in memory stay registered. No SizedFont may be held across it.
    static void clear();
};
