#pragma once
// One glyph of the sprite font: a sprite showing the "alphabet" atlas
// animation of one character, scaled to the text size and placed the way
// its glyph set places that kind of character.
#include <string>

#include "flixel/FlxSprite.h"

class AlphaCharacter : public FlxSprite {
public:
    REFLECTED_CLASS()

    // The letters; capitals are matched through their lower-case form.
    static std::string alphabet;
    static std::string numbers;
    static std::string symbols;

    // Line of the glyph in a typed text; plain glyphs are placed by it.
    int row = 0;
    // The scale the glyph was built with.
    double textSize = 1;

    AlphaCharacter(double x, double y, double textSize);

    void createBoldLetter(const std::string& letter);
    void createBoldNumber(const std::string& digit);
    void createBoldSymbol(const std::string& symbol);
    void createLetter(const std::string& letter);
    void createNumber(const std::string& digit);
    void createSymbol(const std::string& symbol);

    // The atlas prefixes the glyph sets use (also for tests).
    static std::string boldLetterPrefix(const std::string& letter);
    static std::string letterPrefix(const std::string& letter);
    static std::string symbolPrefix(const std::string& symbol);
    static std::string boldSymbolPrefix(const std::string& symbol);

private:
    void show(const std::string& name, const std::string& prefix);
    // Plain glyphs stand on a baseline 110 pixels below the origin, 60 per row.
    void placeOnBaseline();
};
