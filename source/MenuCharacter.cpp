/*
 * Shows a menu character described by a JSON file. The constructor and scripts both go through
 * changeCharacter, which clears what the last character left behind, has loadCharacterFile find
 * the file and passes it to applyFile. If no file can be read, the sprite is hidden while
 * character already holds the wanted name.
 */
#include "MenuCharacter.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxPoint.h"

std::string MenuCharacter::DEFAULT_CHARACTER = "bf";

REFLECT_CLASS(MenuCharacter, "MenuCharacter", FlxSprite) {
    c.factory([] { return makeRef<MenuCharacter>(); });
    c.staticField("DEFAULT_CHARACTER", &MenuCharacter::DEFAULT_CHARACTER);
    // Writing the property changes the name alone, and a value that is not text makes it null; the
    // picture changes through changeCharacter.
    c.property("character", [](MenuCharacter& m) { return m.character ? Value(*m.character) : Value(); },
               [](MenuCharacter& m, const Value& v) {
                   m.character = v.isString() ? std::optional<std::string>(v.asString()) : std::nullopt;
               });
    c.field("hasConfirmAnimation", &MenuCharacter::hasConfirmAnimation);
    c.method("changeCharacter", [](MenuCharacter& m, const Value& name) {
        m.changeCharacter(name.isString() ? std::optional<std::string>(name.asString()) : std::nullopt);
    });
}

namespace {

const std::string kFolder = "images/menucharacters/";

// The file as a record; null when it is missing or not a JSON record.
Value readRecord(const std::string& path) {
    std::optional<std::string> text = Paths::readTextOnDisk(path);
    if (!text) return nullptr;
    Value parsed = Json::parseOrNull(*text, path);
    if (!parsed.isRecord()) {
        Log::trace("Menu character file " + path + " is not a JSON object");
        return nullptr;
    }
    return parsed;
}

std::optional<std::string> textOrNull(const Value& v) {
    if (v.isString()) return v.asString();
    return std::nullopt;
}

}  // namespace

MenuCharacter::MenuCharacter(double x, std::optional<std::string> name) : FlxSprite(x, 0) {
    // No name means DEFAULT_CHARACTER, which scripts can change, whereas changeCharacter called
    // without a name takes "bf". An empty name is passed on as it is.
    changeCharacter(name ? std::move(name) : std::optional<std::string>(DEFAULT_CHARACTER));
}

// Looks in the mod folders, then in assets. If the file found there does not parse, the default
// character's file is next, even when a mod file hid an assets file of the same name. Null means
// that the default failed too.
Value MenuCharacter::loadCharacterFile(const std::string& name) {
    const std::string key = kFolder + name + ".json";
    std::string path = Paths::modFolders(key);
    if (!Paths::existsOnDisk(path)) path = "assets/" + key;
    if (Paths::existsOnDisk(path)) {
        // A file that does not parse is taken as a missing one.
        if (Value file = readRecord(path); !file.isNull()) return file;
    }
    return readRecord("assets/" + kFolder + DEFAULT_CHARACTER + ".json");
}

void MenuCharacter::changeCharacter(std::optional<std::string> name) {
    const std::string wanted = name ? *name : std::string("bf");
    // Asking for the current character again returns here, so its animation is not restarted.
    if (character && *character == wanted) return;

    character = wanted;
    antialiasing = ClientPrefs::globalAntialiasing;
    visible = true;
    // applyFile sets the scale only when it differs from 1, so the last character's scale has to
    // be undone here.
    scale->set(1, 1);
    updateHitbox();
    hasConfirmAnimation = false;
    // An empty name stands for no character: the sprite is hidden and no file is read.
    if (wanted.empty()) {
        visible = false;
        return;
    }

    Value file = loadCharacterFile(wanted);
    if (file.isNull()) {
        Log::trace("No menu character file for " + wanted + " nor the default one");
        visible = false;
        return;
    }
    applyFile(file);
}

void MenuCharacter::applyFile(const Value& file) {
    const std::optional<std::string> image = textOrNull(file.get("image"));
    setFrames(Paths::getSparrowAtlas("menucharacters/" + image.value_or("")));

    const std::optional<std::string> idle = textOrNull(file.get("idle_anim"));
    if (idle) animation->addByPrefix("idle", *idle, 24, true);
    const std::optional<std::string> confirm = textOrNull(file.get("confirm_anim"));
    // A confirm prefix equal to the idle one counts as none. The flag is read back from the
    // controller because a prefix that matches no frames adds no animation.
    if (confirm && confirm != idle) {
        animation->addByPrefix("confirm", *confirm, 24, false);
        hasConfirmAnimation = animation->exists("confirm");
    }

    flipX = readFlipX(file);

    const double factor = readScale(file);
    if (factor != 1) {
        scale->set(factor, factor);
        updateHitbox();
    }

    // Comes after updateHitbox, which would overwrite the offset.
    offset->set(readPositionEntry(file, 0).asFloat(), readPositionEntry(file, 1).asFloat());

    animation->play("idle");
}

// Only a JSON true flips the picture; a number or text counts as false.
bool MenuCharacter::readFlipX(const Value& file) {
    const Value& flip = file.get("flipX");
    return flip.isBool() && flip.asBool();
}

double MenuCharacter::readScale(const Value& file) {
    const Value& size = file.get("scale");
    return size.isNumber() ? size.asFloat() : 0;
}

// Each coordinate falls back to 0 by itself, so a position of ["a", 20] gives 0 and 20.
Value MenuCharacter::readPositionEntry(const Value& file, std::size_t index) {
    const Value& entry = file.get("position").at(index);
    return entry.isNumber() ? entry : Value(0);
}
