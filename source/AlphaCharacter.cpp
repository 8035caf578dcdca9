/*
 * Turns a single character into an animated glyph from the "alphabet" sheet. Each create method
 * maps the character to the prefix of its frames and hands it to show(), which plays them and
 * refits the hitbox; any shift in position comes after that, since it relies on the new size.
 * Plain glyphs are set on a baseline chosen by row, while bold ones stay where the constructor put
 * them, apart from a few nudged symbols. Those nudges add to the current position, so a second
 * call on the same object would shift it again.
 */
#include "AlphaCharacter.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/Math.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/graphics/frames/FlxFrame.h"
#include "flixel/math/FlxPoint.h"

std::string AlphaCharacter::alphabet = "abcdefghijklmnopqrstuvwxyz";
std::string AlphaCharacter::numbers = "1234567890";
std::string AlphaCharacter::symbols = "|~#$%()*+-:;<=>@[]^_.,'!?";

AlphaCharacter::AlphaCharacter(double x, double y, double size) : FlxSprite(x, y) {
    setFrames(Paths::getSparrowAtlas("alphabet"));
    // The width here is that of the sheet's first frame, and the height of 0 keeps the
    // proportions. Rounding down makes the scale slightly smaller than size at times: 45 wide at
    // 0.9 gives 40, a scale of about 0.889. textSize keeps the exact 0.9.
    setGraphicSize(Math::floor(width * size), 0);
    updateHitbox();
    textSize = size;
    antialiasing = ClientPrefs::globalAntialiasing;
}

void AlphaCharacter::show(const std::string& name, const std::string& prefix) {
    if (!animation) return;
    animation->addByPrefix(name, prefix, 24, true);
    animation->play(name);
    // The hitbox follows this character's frame, not the size the sheet's
    // first frame gave the sprite, so each glyph is as wide as its own art.
    if (frame) {
        frameWidth = toInt32(frame->sourceSize.x);
        frameHeight = toInt32(frame->sourceSize.y);
    }
    // Has to follow the new frame size, from which it works out width, height and offset.
    updateHitbox();
}

// Puts the bottom edge at 110 in row 0 and 60 lower for each further row, whatever y was before. A
// glyph 50 high in row 2 gets 110 - 50 = 60, then 60 + 120 = 180. The height must already be the
// glyph's own, so show() comes first.
void AlphaCharacter::placeOnBaseline() {
    setY(110 - height);
    setY(y + row * 60);
}

// Both cases share one bold glyph: "a" and "A" give "A bold".
std::string AlphaCharacter::boldLetterPrefix(const std::string& letter) {
    return StringTools::toUpperCase(letter) + " bold";
}

std::string AlphaCharacter::letterPrefix(const std::string& letter) {
    // A letter that lowercasing changes is a capital: "A" gives "A capital", "a" gives "a
    // lowercase". A character without case counts as lowercase.
    bool capital = StringTools::toLowerCase(letter) != letter;
    return letter + " " + (capital ? "capital" : "lowercase");
}

// These words are looked up as frame name prefixes, so their spelling, "apostraphie" included,
// must stay in step with the sheet.
std::string AlphaCharacter::symbolPrefix(const std::string& symbol) {
    if (symbol == "#") return "hashtag";
    if (symbol == ".") return "period";
    if (symbol == ",") return "comma";
    if (symbol == "'") return "apostraphie";
    if (symbol == "!") return "exclamation point";
    if (symbol == "?") return "question mark";
    return symbol;
}

std::string AlphaCharacter::boldSymbolPrefix(const std::string& symbol) {
    if (symbol == "!") return "EXCLAMATION POINT bold";
    if (symbol == "'") return "APOSTRAPHIE bold";
    if (symbol == ".") return "PERIOD bold";
    if (symbol == "?") return "QUESTION MARK bold";
    // Here "bold" goes in front, unlike the named symbols above: "(" gives "bold (".
    return "bold " + symbol;
}

void AlphaCharacter::createBoldLetter(const std::string& letter) { show(letter, boldLetterPrefix(letter)); }

void AlphaCharacter::createBoldNumber(const std::string& digit) { show(digit, "bold" + digit); }

// The nudges grow with textSize, except the sideways one for ")", which shrinks: 20 to the left at
// size 1, 40 at size 0.5 and none at size 0, where the division is skipped.
void AlphaCharacter::createBoldSymbol(const std::string& symbol) {
    show(symbol, boldSymbolPrefix(symbol));
    const double ts = textSize;
    if (symbol == "(") {
        setX(x - 65 * ts);
        setY(y - 5 * ts);
        // The offset is subtracted when drawing, so a negative one moves the art right, against
        // the move of x to the left. It replaces the value updateHitbox set.
        offset->x = -58 * ts;
    } else if (symbol == ")") {
        // Divided by the size: the atlas art of ")" needs it.
        setX(x - (ts != 0 ? 20 / ts : 0));
        setY(y - 5 * ts);
        offset->x = 12 * ts;
    } else if (symbol == "-") {
        setY(y + 20 * ts);
    } else if (symbol == ".") {
        setY(y + 45 * ts);
        setX(x + 5 * ts);
        // Adds to the offset from updateHitbox, where the brackets overwrite it.
        offset->x += 3 * ts;
    } else if (symbol == "'") {
        setY(y - 20 * ts);
    }
}

void AlphaCharacter::createLetter(const std::string& letter) {
    show(letter, letterPrefix(letter));
    placeOnBaseline();
}

void AlphaCharacter::createNumber(const std::string& digit) {
    show(digit, digit);
    placeOnBaseline();
}

void AlphaCharacter::createSymbol(const std::string& symbol) {
    show(symbol, symbolPrefix(symbol));
    placeOnBaseline();
    // Must follow placeOnBaseline, which overwrites y. These lifts are fixed pixels and do not
    // scale with textSize.
    if (symbol == "-") setY(y - 16);
    else if (symbol == "'") setY(y - 20);
}

// ---- Reflection ----

REFLECT_CLASS(AlphaCharacter, "AlphaCharacter", FlxSprite) {
    c.noFactory();
    c.staticField("alphabet", &AlphaCharacter::alphabet);
    c.staticField("numbers", &AlphaCharacter::numbers);
    c.staticField("symbols", &AlphaCharacter::symbols);
    // Read only while a plain glyph is being placed, so it has to be set before the create call;
    // changing it later moves nothing.
    c.field("row", &AlphaCharacter::row);
    c.field("textSize", &AlphaCharacter::textSize);
    c.method("createBoldLetter", &AlphaCharacter::createBoldLetter);
    c.method("createBoldNumber", &AlphaCharacter::createBoldNumber);
    c.method("createBoldSymbol", &AlphaCharacter::createBoldSymbol);
    c.method("createLetter", &AlphaCharacter::createLetter);
    c.method("createNumber", &AlphaCharacter::createNumber);
    c.method("createSymbol", &AlphaCharacter::createSymbol);
}
