/*
 * Turns a portrait's JSON file into a sprite with talking and idle animations, and exposes its
 * data to scripts. The constructor reads the file into jsonFile, loads the sheet it names, then
 * registers the animations; this order matters because each step uses the result of the one
 * before. reloadAnimations fills both the animation controller and dialogueAnimations, and
 * playAnim uses the map to choose an offset and the controller to show the frames. Values cross to
 * scripts as freshly built records, so the C++ structs stay the owners of the data.
 */
#include "DialogueCharacter.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/Json.h"
#include "core/ScriptError.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxRandom.h"

// Used when animations are registered, played and queried. Changing it between those steps makes
// playAnim ask for names that were never registered, until reloadAnimations runs again.
std::string DialogueCharacter::IDLE_SUFFIX = "-IDLE";
std::string DialogueCharacter::DEFAULT_CHARACTER = "bf";
double DialogueCharacter::DEFAULT_SCALE = 0.7;

namespace {

// Frames per second of both forms of an expression; the portrait record has no rate of its own.
constexpr double kFrameRate = 24;

// [x, y] from a list: an entry that is missing or no number reads 0.
std::array<double, 2> pairOf(const Value& list) {
    std::array<double, 2> pair{0, 0};
    // Entries are judged one by one, so ["a", 12] gives {0, 12}: a bad x does not cost the y.
    for (std::size_t i = 0; i < 2; ++i)
        if (list.at(i).isNumber()) pair[i] = list.at(i).toFloat();
    return pair;
}

Value pairValue(const std::array<double, 2>& pair) { return Value(ValueArray::make({pair[0], pair[1]})); }

// The record of a portrait file, or null when it cannot be read or parsed.
Value parsedFile(const std::string& path) {
    if (!Paths::existsOnDisk(path)) return Value();
    std::optional<std::string> text = Paths::readTextOnDisk(path);
    if (!text) return Value();
    Value record = Json::parseOrNull(*text, path);
    // Valid JSON with a list, number or text at its top also gives null, so readCharacterFile goes
    // on to its next candidate.
    return record.isRecord() || record.isMap() ? record : Value();
}

}  // namespace

DialogueAnimRecord DialogueAnimRecord::fromValue(const Value& record) {
    DialogueAnimRecord anim;
    anim.anim = record.getString("anim");
    anim.loop_name = record.getString("loop_name");
    anim.loop_offsets = pairOf(record.get("loop_offsets"));
    anim.idle_name = record.getString("idle_name");
    anim.idle_offsets = pairOf(record.get("idle_offsets"));
    return anim;
}

Value DialogueAnimRecord::toValue() const {
    return Value(ValueRecord::make({{"anim", anim},
                                    {"loop_name", loop_name},
                                    {"loop_offsets", pairValue(loop_offsets)},
                                    {"idle_name", idle_name},
                                    {"idle_offsets", pairValue(idle_offsets)}}));
}

DialogueCharacterFileRecord DialogueCharacterFileRecord::fromValue(const Value& record) {
    DialogueCharacterFileRecord file;
    file.image = record.getString("image");
    file.dialogue_pos = record.getString("dialogue_pos");
    const Value& noSmoothing = record.get("no_antialiasing");
    // Only a real boolean counts: a 1 or "true" in the file reads as false.
    file.no_antialiasing = noSmoothing.isBool() && noSmoothing.asBool();
    file.position = pairOf(record.get("position"));
    file.scale = record.getFloat("scale", 0);
    const Value& animations = record.get("animations");
    // The type test sits in the loop condition, so a missing or mistyped list gives no expressions
    // instead of failing.
    for (std::size_t i = 0; animations.isArray() && i < animations.size(); ++i)
        file.animations.push_back(DialogueAnimRecord::fromValue(animations.at(i)));
    return file;
}

// Writes all six fields, defaults included, so a file without a scale comes back with scale 0.
// Keys the struct does not hold are lost here.
Value DialogueCharacterFileRecord::toValue() const {
    ArrayRef list = ValueArray::make();
    for (const DialogueAnimRecord& anim : animations) list->push(anim.toValue());
    return Value(ValueRecord::make({{"animations", Value(list)},
                                    {"no_antialiasing", no_antialiasing},
                                    {"image", image},
                                    {"position", pairValue(position)},
                                    {"dialogue_pos", dialogue_pos},
                                    {"scale", scale}}));
}

DialogueCharacter::DialogueCharacter(double x, double y, const std::optional<std::string>& character)
    : FlxSprite(x, y), curCharacter(character.value_or(DEFAULT_CHARACTER)) {
    reloadCharacterJson(curCharacter);
    // With no image name or no atlas the sprite keeps the frames it had; construction goes on
    // either way.
    if (!jsonFile.image.empty())
        if (Ref<FlxAtlasFrames> atlas = Paths::getSparrowAtlas("dialogue/" + jsonFile.image)) setFrames(atlas);
    // Has to follow setFrames, because addByPrefix looks for its prefixes among the names of the
    // sheet's frames.
    reloadAnimations();
    antialiasing = ClientPrefs::globalAntialiasing;
    // The file can turn smoothing off but not on: with the player's setting off, the value stays
    // false whatever the file says.
    if (jsonFile.no_antialiasing) antialiasing = false;
}

Value DialogueCharacter::readCharacterFile(const std::string& character) {
    // A file that cannot be read or parsed counts as missing.
    const std::string file = "images/dialogue/" + character + ".json";
    Value record = parsedFile(Paths::modFolders(file));
    if (record.isNull()) record = parsedFile(Paths::getPreloadPath(file));
    // The path is built at call time because DEFAULT_CHARACTER can be rewritten by scripts. When
    // the default itself was asked for, this repeats the lookup above and gives null again.
    if (record.isNull()) record = parsedFile(Paths::getPreloadPath("images/dialogue/" + DEFAULT_CHARACTER + ".json"));
    return record;
}

void DialogueCharacter::reloadCharacterJson(const std::string& character) {
    jsonFile = DialogueCharacterFileRecord::fromValue(readCharacterFile(character));
}

void DialogueCharacter::reloadAnimations() {
    // Empties the map but not the controller. Expressions of a former file can then no longer be
    // found by expression or picked at random by playAnim.
    dialogueAnimations.clear();
    for (const DialogueAnimRecord& anim : jsonFile.animations) {
        // Every expression gets its talking animation, even one that playAnim
        // always shows idle (editors and scripts play it by name).
        animation->addByPrefix(anim.anim, anim.loop_name, kFrameRate, isGhost);
        // The idle form always loops, while the talking one follows isGhost. That flag is read at
        // registration, so a later change needs another reloadAnimations. An expression "happy"
        // ends up as "happy" and "happy-IDLE".
        animation->addByPrefix(anim.anim + IDLE_SUFFIX, anim.idle_name, kFrameRate, true);
        dialogueAnimations[anim.anim] = anim;
    }
}

// The pointer leads into dialogueAnimations. It must not be kept across reloadAnimations or a
// script's write to the map, which destroy the entries.
const DialogueAnimRecord* DialogueCharacter::expression(const std::string& name) const {
    auto found = dialogueAnimations.find(name);
    return found == dialogueAnimations.end() ? nullptr : &found->second;
}

void DialogueCharacter::playAnim(const std::optional<std::string>& animName, bool playIdle) {
    std::optional<std::string> name = animName;
    // With an empty map there is nothing to pick from, so the given name is kept and still tried
    // on the controller below.
    if ((!name || !expression(*name)) && !dialogueAnimations.empty()) {
        auto pick = dialogueAnimations.begin();
        // int_ includes both bounds, hence the - 1: three expressions give 0 to 2. The index
        // counts in the map's sorted order, not the file's.
        std::advance(pick, FlxG::random->int_(0, static_cast<int>(dialogueAnimations.size()) - 1));
        name = pick->first;
    }
    const DialogueAnimRecord* record = name ? expression(*name) : nullptr;
    // Must come before the play call and the offset choice, so both switch to idle together. With
    // an empty loop_name, playAnim("angry", false) plays "angry-IDLE" with idle_offsets.
    if (record && !record->hasTalkingForm()) playIdle = true;

    // The false means no forced restart: an animation of this name that is still running carries
    // on from its current frame.
    if (name) animation->play(playIdle ? *name + IDLE_SUFFIX : *name, false);

    if (record) {
        const std::array<double, 2>& pair = playIdle ? record->idle_offsets : record->loop_offsets;
        offset->set(pair[0], pair[1]);
    } else {
        // Reached only when the map is empty, since otherwise the random pick has supplied a
        // mapped name. The reset keeps the previous expression's offset from lingering.
        offset->set(0, 0);
        Log::trace("Offsets not found! Dialogue character is badly formatted, anim: " + name.value_or("null") + ", " +
                   (playIdle ? "idle anim" : "loop anim"));
    }
}

std::string DialogueCharacter::currentAnimName() const {
    return animation && animation->curAnim ? animation->curAnim->name : std::string();
}

// Goes by the name, not by the animation's loop flag: "happy" gives true even when it plays once,
// "happy-IDLE" gives false.
bool DialogueCharacter::animationIsLoop() const {
    if (!animation || !animation->curAnim) return false;
    return !StringTools::endsWith(animation->curAnim->name, IDLE_SUFFIX);
}

// ---- Reflection ----

namespace {

// Builds a new map at each read. A script that edits an entry has to assign the map back for the
// change to reach the portrait.
Value animationsMapValue(const std::map<std::string, DialogueAnimRecord>& animations) {
    MapRef map = ValueMap::make();
    for (const auto& [name, record] : animations) map->set(Value(name), record.toValue());
    return Value(map);
}

// Null empties the map. Any other value that is neither map nor record throws before the property
// is assigned, so the former expressions survive.
std::map<std::string, DialogueAnimRecord> writtenAnimationsMap(const Value& v) {
    std::map<std::string, DialogueAnimRecord> animations;
    if (v.isNull()) return animations;
    if (MapRef map = v.asMap()) {
        for (const auto& [key, record] : map->entries()) animations[Std::string(key)] = DialogueAnimRecord::fromValue(record);
    } else if (RecordRef record = v.asRecord()) {
        for (const auto& [key, entry] : record->entries()) animations[key] = DialogueAnimRecord::fromValue(entry);
    } else {
        throw ScriptError("Invalid value for dialogueAnimations: " + Std::string(v) + " (expected a map of records)");
    }
    return animations;
}

}  // namespace

REFLECT_CLASS(DialogueCharacter, "DialogueCharacter", FlxSprite) {
    c.staticField("IDLE_SUFFIX", &DialogueCharacter::IDLE_SUFFIX);
    c.staticField("DEFAULT_CHARACTER", &DialogueCharacter::DEFAULT_CHARACTER);
    c.staticField("DEFAULT_SCALE", &DialogueCharacter::DEFAULT_SCALE);
    // Assigning this replaces the data alone; the frames stay, and the animations follow when
    // reloadAnimations is called.
    c.property("jsonFile", [](DialogueCharacter& ch) { return ch.jsonFile.toValue(); },
               [](DialogueCharacter& ch, const Value& v) { ch.jsonFile = DialogueCharacterFileRecord::fromValue(v); });
    c.property("dialogueAnimations", [](DialogueCharacter& ch) { return animationsMapValue(ch.dialogueAnimations); },
               [](DialogueCharacter& ch, const Value& v) { ch.dialogueAnimations = writtenAnimationsMap(v); });
    c.field("startingPos", &DialogueCharacter::startingPos);
    c.field("isGhost", &DialogueCharacter::isGhost);
    c.field("curCharacter", &DialogueCharacter::curCharacter);
    c.method("reloadCharacterJson", &DialogueCharacter::reloadCharacterJson);
    c.method("reloadAnimations", &DialogueCharacter::reloadAnimations);
    // A script's playAnim() without arguments passes null and false, which asks for a random
    // expression in its talking form.
    c.method("playAnim", &DialogueCharacter::playAnim, {Value(), false});
    c.method("animationIsLoop", &DialogueCharacter::animationIsLoop);
}
