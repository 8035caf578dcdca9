#pragma once
// A character standing on the story menu's band, drawn from a menu-character
// file (images/menucharacters/<name>.json): its Sparrow sheet, the looping
// "idle" and the one-shot "confirm" animations, scale, drawing offset and
// facing. The menu-character editor builds its previews from it too.
#include <optional>
#include <string>

#include "core/Value.h"
#include "flixel/FlxSprite.h"

class MenuCharacter : public FlxSprite {
public:
    REFLECTED_CLASS()

    // The character when none is named; its file stands in for a missing one.
    static std::string DEFAULT_CHARACTER;

    // The requested name (also when another file stood in); null at first.
    std::optional<std::string> character;
    bool hasConfirmAnimation = false;

    // A null character is DEFAULT_CHARACTER.
    explicit MenuCharacter(double x = 0, std::optional<std::string> character = DEFAULT_CHARACTER);

    // Loads that character; the same name again does nothing, "" hides the
    // sprite and keeps what it had loaded.
    void changeCharacter(std::optional<std::string> name = DEFAULT_CHARACTER);

    // Takes the sheet, animations, facing, scale and offset of a parsed
    // menu-character file; every missing or mistyped key has its default.
    void applyFile(const Value& file);

    // The parsed menu-character file of that name: the mod folders, then the
    // base assets, then the base file of DEFAULT_CHARACTER; null when none
    // of them can be read as a JSON record.
    static Value loadCharacterFile(const std::string& name);

    // How a parsed file is read, shared with the menu-character editor's
    // preview so that both show a file alike.
    // Mirrored only for the Boolean true.
    static bool readFlipX(const Value& file);
    // A missing or mistyped scale is 0: the character is drawn at no size.
    static double readScale(const Value& file);
    // Entry 0 or 1 of `position`; a missing or mistyped one reads 0.
    static Value readPositionEntry(const Value& file, std::size_t index);
};
