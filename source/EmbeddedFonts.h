#pragma once
// The game's five fonts, compiled into the program: the build writes their
// source (make_content --embedded-fonts) from the same font files the
// content pack ships as assets/fonts/, so text needs no font file on disk.
#include <span>
#include <vector>

struct EmbeddedFont {
    // The file name below assets/fonts/ ("vcr.ttf").
    const char* file;
    std::span<const unsigned char> bytes;
};

class EmbeddedFonts {
public:
    // In registration order: arcade, nes, pixel, smw, vcr.
    static const std::vector<EmbeddedFont>& all();
};
