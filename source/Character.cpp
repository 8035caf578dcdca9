/*
 * Builds a singing, dancing sprite from a JSON character file and runs its animations. The
 * constructor reads the file, loads the frames, registers animations with their offsets and
 * settles the idle style before the first dance. After that, poses go through playAnim, which also
 * applies the offset, while update returns the character to dance once a timed, special or held
 * pose is over. danced, danceIdle and specialAnim link these methods, and the reflection part at
 * the end turns the lists into script values and back.
 */
#include "Character.h"

#include <cmath>
#include <exception>

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Paths.h"
#include "ScriptList.h"
#include "ScriptPair.h"
#include "animateatlas/AtlasFrameMaker.h"
#include "core/ClassBuilder.h"
#include "core/ScriptError.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/tweens/FlxTween.h"

// The character whose file stands in when the requested one cannot be used; scripts can change it.
std::string Character::DEFAULT_CHARACTER = "bf";

namespace {

// Entries that are not numbers are dropped and the rest close up, so [1, "a", 3] gives 1, 3.
// Anything but a list gives an empty result.
std::vector<double> numbersOf(const Value& list) {
    std::vector<double> out;
    if (!list.isArray()) return out;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list.at(i).isNumber()) out.push_back(list.at(i).toFloat());
    return out;
}

// Fewer than two numbers give 0, 0, never half a pair; numbers after the second are ignored.
std::array<double, 2> pairOf(const Value& list) {
    std::vector<double> numbers = numbersOf(list);
    if (numbers.size() < 2) return {0, 0};
    return {numbers[0], numbers[1]};
}

bool isUsableRecord(const Value& record) { return record.isRecord() || record.isMap(); }

// A missing file, unreadable JSON and JSON of another shape, such as a list, all come back as
// null, so the caller needs a single test to fall back.
Value parsedFile(const std::string& path) {
    std::optional<std::string> text = Paths::readTextOnDisk(path);
    if (!text) return Value();
    Value record = Json::parseOrNull(*text, path);
    return isUsableRecord(record) ? record : Value();
}

// Whether "images/<key>" exists as a mod file or as a base asset.
bool imageFileExists(const std::string& key) {
    const std::string file = "images/" + key;
    return Paths::existsOnDisk(Paths::modFolders(file)) ||
           Paths::existsOnDisk(Paths::idToFile(Paths::getPath(file, Paths::AssetType::TEXT))) ||
           Paths::assetExists(Paths::getPath(file, Paths::AssetType::TEXT));
}

}  // namespace

CharacterAnimRecord CharacterAnimRecord::fromValue(const Value& record) {
    CharacterAnimRecord anim;
    anim.anim = record.getString("anim");
    anim.name = record.getString("name");
    anim.fps = record.getInt("fps", 0);
    const Value& loop = record.get("loop");
    // Accepts a number as well as a boolean: 1 loops and 0 does not. A missing value or a string
    // counts as not looping.
    anim.loop = loop.isBool() ? loop.asBool() : (loop.isNumber() && loop.toFloat() != 0);
    for (double index : numbersOf(record.get("indices"))) anim.indices.push_back(Value(index).toInt());
    anim.offsets = numbersOf(record.get("offsets"));
    return anim;
}

// The counterpart of fromValue, with the same six names, so a script can read the list, change it
// and write it back.
Value CharacterAnimRecord::toValue() const {
    return ValueRecord::make({{"anim", anim},
                              {"name", name},
                              {"fps", fps},
                              {"loop", loop},
                              {"indices", ValueTraits<std::vector<int>>::toValue(indices)},
                              {"offsets", ValueTraits<std::vector<double>>::toValue(offsets)}});
}

// Looks for a mod file first and a base file second, then for the default character, and ends with
// a minimal record that holds just an image. Only one of the first two is tried: a mod file that
// exists but cannot be read leads to the default character, not to the base file of the same name.
Value Character::loadCharacterFile(const std::string& character) {
    const std::string path = "characters/" + character + ".json";
    std::string chosen = Paths::modFolders(path);
    if (!Paths::existsOnDisk(chosen)) chosen = "assets/" + path;
    Value record;
    if (Paths::existsOnDisk(chosen)) record = parsedFile(chosen);
    if (record.isNull()) record = parsedFile("assets/characters/" + DEFAULT_CHARACTER + ".json");
    if (record.isNull()) {
        record = Json::parse(R"({"image": ")" + std::string(PLACEHOLDER_IMAGE) + R"("})").value;
    }
    return record;
}

// The order matters: scaling needs the width of loaded frames, animations are looked up in those
// frames, and the first dance needs the animations. curCharacter keeps the requested name even
// when another file was used.
Character::Character(double x, double y, const std::string& character, bool isPlayer)
    : FlxSprite(x, y), isPlayer(isPlayer), curCharacter(character) {
    antialiasing = ClientPrefs::globalAntialiasing;
    const Value record = loadCharacterFile(character);

    imageFile = record.getString("image");
    loadFrames(imageFile);

    const Value& scaleValue = record.get("scale");
    const double fileScale = scaleValue.isNumber() ? scaleValue.toFloat() : 0;
    if (!scaleValue.isNumber() || fileScale != 1) {
        jsonScale = fileScale;
        // A width of 150 with scale 1.5 becomes 225; the 0 lets the height follow in proportion.
        // updateHitbox then brings the sprite's own width and height into line with the new size.
        setGraphicSize(Value(width * jsonScale).toInt(), 0);
        updateHitbox();
    }

    positionArray = pairOf(record.get("position"));
    cameraPosition = pairOf(record.get("camera_position"));
    const Value& icon = record.get("healthicon");
    if (icon.isString()) healthIcon = icon.asString();
    else healthIcon.reset();
    singDuration = record.getFloat("sing_duration", 0);
    flipX = record.getBool("flip_x", false);
    if (record.getBool("no_antialiasing", false)) {
        antialiasing = false;
        noAntialiasing = true;
    }
    const Value& colors = record.get("healthbar_colors");
    // A list with fewer than three entries is ignored and the colours already set remain.
    if (colors.isArray() && colors.size() >= 3) {
        healthColorArray.clear();
        for (std::size_t i = 0; i < colors.size(); ++i) healthColorArray.push_back(colors.at(i).toInt());
    }
    // Smoothing stays on only if neither the character file nor the player's setting turns it off.
    antialiasing = !noAntialiasing;
    if (!ClientPrefs::globalAntialiasing) antialiasing = false;

    const Value& anims = record.get("animations");
    for (std::size_t i = 0; anims.isArray() && i < anims.size(); ++i) {
        // The record as read is kept beside the parsed one at the same index, as parsing keeps
        // only the fields it knows.
        animationRecords.push_back(anims.at(i));
        animationsArray.push_back(CharacterAnimRecord::fromValue(anims.at(i)));
    }
    for (const CharacterAnimRecord& anim : animationsArray) {
        addAnimation(anim);
        // An animation without a full offset pair gets no entry, and playAnim then uses 0, 0.
        if (anim.offsets.size() >= 2) addOffset(anim.anim, anim.offsets[0], anim.offsets[1]);
    }
    // Gives a file without animations an "idle" for dance to find.
    if (animationsArray.empty()) quickAnimAdd("idle", "BF idle dance");

    // Remembers the file's own direction, before the player's mirroring below.
    originalFlipX = flipX;
    // One of the four is enough. The names are looked up among the offsets, so a miss animation
    // counts only if it came with an offset pair.
    for (const char* miss : {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"})
        if (animOffsets.count(miss)) hasMissAnimations = true;

    // Has to come before dance, which reads danceIdle to choose between the two-sided dance and
    // the plain idle.
    recalculateDanceIdle();
    dance();
    // The player's side is mirrored against the file: a flip_x of true ends up false here.
    if (isPlayer) flipX = !flipX;
}

// An empty name clears the frames. For other names the files present decide the format: a ".txt"
// beside the image means a packer sheet, and without one the image is read as a Sparrow sheet.
void Character::loadFrames(const std::string& image) {
    if (image.empty()) {
        setFrames(nullptr);
        return;
    }
    // A texture-atlas export (a folder with "Animation.json") wins over a
    // packer or Sparrow sheet of the same name.
    if (imageFileExists(image + "/Animation.json")) {
        loadTextureAtlas(image);
        return;
    }
    Ref<FlxAtlasFrames> atlas =
        imageFileExists(image + ".txt") ? Paths::getPackerAtlas(image) : Paths::getSparrowAtlas(image);
    setFrames(atlas);
}

void Character::loadTextureAtlas(const std::string& image) {
    // A broken or refused export leaves the character without frames; the
    // rest of the file still applies, so a bad mod sheet never ends the game.
    try {
        setFrames(AtlasFrameMaker::construct(image));
    } catch (const std::exception& error) {
        Log::trace(error.what());
        setFrames(nullptr);
    }
}

// With indices, only those frames of the prefix are played, in the listed order; without them, all
// frames matching the prefix are used.
void Character::addAnimation(const CharacterAnimRecord& anim) {
    if (!anim.indices.empty())
        animation->addByIndices(anim.anim, anim.name, anim.indices, "", anim.fps, anim.loop);
    else
        animation->addByPrefix(anim.anim, anim.name, anim.fps, anim.loop);
}

void Character::addOffset(const std::string& name, double x, double y) { animOffsets[name] = {x, y}; }

// Registers no offset, so the animation shows at 0, 0 unless addOffset is called for it.
void Character::quickAnimAdd(const std::string& name, const std::string& prefix) {
    animation->addByPrefix(name, prefix, 24, false);
}

void Character::playAnim(const std::string& name, bool force, bool reversed, int frame) {
    // Each new animation ends the special state, so code that wants a special pose has to set the
    // flag after calling playAnim.
    specialAnim = false;
    animation->play(name, force, reversed, frame);
    // The offset is written in both cases; otherwise a pose without an entry would keep the shift
    // of the one before.
    auto entry = animOffsets.find(name);
    if (entry != animOffsets.end())
        offset->set(entry->second[0], entry->second[1]);
    else
        offset->set(0, 0);

    // For names beginning with "gf", singing also sets the side of the next dance. "singLEFT"
    // makes danced true, the next dance flips it to false and plays "danceLeft"; "singRIGHT" leads
    // to "danceRight" in the same way, and up or down swaps the side.
    if (curCharacter.rfind("gf", 0) == 0) {
        if (name == "singLEFT")
            danced = true;
        else if (name == "singRIGHT")
            danced = false;
        else if (name == "singUP" || name == "singDOWN")
            danced = !danced;
    }
}

// Does nothing while a special animation is marked, so callers that want to end one clear
// specialAnim first.
void Character::dance() {
    if (debugMode || specialAnim) return;
    if (danceIdle) {
        danced = !danced;
        // The suffix picks a variant: "-alt" gives "danceRight-alt". danceIdle was worked out for
        // the suffix of that time, so recalculateDanceIdle belongs after a change of idleSuffix.
        playAnim((danced ? "danceRight" : "danceLeft") + idleSuffix);
    } else if (animation->exists("idle" + idleSuffix)) {
        playAnim("idle" + idleSuffix);
    }
}

// The two-sided dance needs both halves for the current suffix. The first call sets the beat
// interval outright, 1 for the two-sided dance and 2 for a plain idle. Later calls change it only
// when the style changes, which preserves an interval set in between.
void Character::recalculateDanceIdle() {
    const bool wasDanceIdle = danceIdle;
    danceIdle = animation->exists("danceLeft" + idleSuffix) && animation->exists("danceRight" + idleSuffix);
    if (settingCharacterUp) {
        danceEveryNumBeats = danceIdle ? 1 : 2;
    } else if (danceIdle != wasDanceIdle) {
        // Halved or doubled to suit the new style: 2 becomes 1 and 1 becomes 2. The result is at
        // least 1 and a half rounds up, so 3 halved is 1.5 and becomes 2.
        const double value = danceEveryNumBeats * (danceIdle ? 0.5 : 2.0);
        danceEveryNumBeats = Value(std::floor(std::max(value, 1.0) + 0.5)).toInt();
    }
    settingCharacterUp = false;
}

// Gives an empty string when nothing is playing, so callers can compare names without a null
// check.
std::string Character::currentAnimName() const {
    return animation && animation->curAnim ? animation->curAnim->name : std::string();
}

bool Character::currentAnimFinished() const {
    return animation && animation->curAnim && animation->curAnim->finished;
}

// Poses are settled before the base update runs. Timed and special poses come first, then the held
// note, then the follow-up loop, each looking at the animation the step before may have started.
// In debug mode no pose is changed here.
void Character::update(double elapsed) {
    if (!debugMode && animation && animation->curAnim) {
        // While heyTimer runs, the branch for finished special animations is not reached, so a
        // short "hey" stays on its last frame until the time is up.
        if (heyTimer > 0) {
            heyTimer -= elapsed;
            if (heyTimer <= 0) {
                const std::string name = currentAnimName();
                // If another animation has taken over by then, it is left to play and only the
                // timer is cleared.
                if ((specialAnim && name == "hey") || name == "cheer") {
                    // Cleared before dance, which would otherwise return without doing anything.
                    specialAnim = false;
                    dance();
                }
                heyTimer = 0;
            }
        } else if (specialAnim && currentAnimFinished()) {
            specialAnim = false;
            dance();
        }

        if (!isPlayer) {
            if (currentAnimName().rfind("sing", 0) == 0) holdTimer += elapsed;
            // stepCrochet is in milliseconds, hence the 0.001. With a step of 100 ms and
            // singDuration 4, the pose is held for 0.4 seconds.
            if (holdTimer >= Conductor::stepCrochet * 0.001 * singDuration) {
                dance();
                holdTimer = 0;
            }
        }

        // The name is read anew, since the steps above may have changed the animation. A finished
        // "idle" goes on to "idle-loop" if there is one.
        const std::string loopName = currentAnimName() + "-loop";
        if (currentAnimFinished() && animation->exists(loopName)) playAnim(loopName);
    }
    FlxSprite::update(elapsed);
}

// ---- Reflection: scripts read and write the character's lists by name ----

namespace {

// Builds a new map on each read, so adding a name to it in a script reaches the character only
// when the map is assigned back.
Value offsetsValue(const InsertionOrderedMap<std::string, std::array<double, 2>>& offsets) {
    MapRef map = ValueMap::make();
    for (const auto& [name, pair] : offsets) map->set(Value(name), ScriptPair::toValue(pair));
    return Value(map);
}

// A map (or record) of name to [x, y]; an entry that is not a pair is refused.
InsertionOrderedMap<std::string, std::array<double, 2>> writtenOffsets(const Value& v) {
    // Filled apart from the character's own map: an entry that raises an error leaves the old
    // offsets in place. Null gives an empty map.
    InsertionOrderedMap<std::string, std::array<double, 2>> offsets;
    if (v.isNull()) return offsets;
    if (!v.isMap() && !v.isRecord())
        throw ScriptError("Invalid value for animOffsets: " + Std::string(v) + " (a map of name to [x, y])");
    if (MapRef map = v.asMap())
        for (const auto& [key, pair] : map->entries()) offsets[Std::string(key)] = ScriptPair::fromValue(pair, "animOffsets");
    if (RecordRef record = v.asRecord())
        for (const auto& [key, pair] : record->entries()) offsets[key] = ScriptPair::fromValue(pair, "animOffsets");
    return offsets;
}

// Like the offsets, this is a new list on each read, not a view of the character's own.
Value animationsValue(const std::vector<CharacterAnimRecord>& animations) {
    ArrayRef list = ValueArray::make();
    for (const CharacterAnimRecord& anim : animations) list->push(anim.toValue());
    return Value(list);
}

// Null empties the list and any other value that is not a list is an error. Only the records are
// replaced; the animations already registered on the sprite stay as they are.
std::vector<CharacterAnimRecord> writtenAnimations(const Value& v) {
    std::vector<CharacterAnimRecord> animations;
    if (v.isNull()) return animations;
    ArrayRef list = v.asArray();
    if (!list) throw ScriptError("Invalid value for animationsArray: " + Std::string(v) + " (a list of animation records)");
    for (const Value& entry : list->items) animations.push_back(CharacterAnimRecord::fromValue(entry));
    return animations;
}

}  // namespace

REFLECT_CLASS(Character, "Character", FlxSprite) {
    c.staticField("DEFAULT_CHARACTER", &Character::DEFAULT_CHARACTER);
    c.field("debugMode", &Character::debugMode);
    c.field("isPlayer", &Character::isPlayer);
    c.field("curCharacter", &Character::curCharacter);
    c.field("colorTween", &Character::colorTween);
    c.field("holdTimer", &Character::holdTimer);
    c.field("heyTimer", &Character::heyTimer);
    c.field("specialAnim", &Character::specialAnim);
    c.field("stunned", &Character::stunned);
    c.field("singDuration", &Character::singDuration);
    c.field("idleSuffix", &Character::idleSuffix);
    c.field("danceIdle", &Character::danceIdle);
    // Null stands for no icon in both directions; a written value that is not a string is turned
    // into text.
    c.property("healthIcon", [](Character& ch) { return ch.healthIcon ? Value(*ch.healthIcon) : Value(); },
               [](Character& ch, const Value& v) {
                   if (v.isNull()) ch.healthIcon.reset();
                   else ch.healthIcon = v.isString() ? v.asString() : Std::string(v);
               });
    c.field("hasMissAnimations", &Character::hasMissAnimations);
    c.field("imageFile", &Character::imageFile);
    c.field("jsonScale", &Character::jsonScale);
    c.field("noAntialiasing", &Character::noAntialiasing);
    c.field("originalFlipX", &Character::originalFlipX);
    c.field("healthColorArray", &Character::healthColorArray);
    c.field("danced", &Character::danced);
    c.field("danceEveryNumBeats", &Character::danceEveryNumBeats);
    c.field("settingCharacterUp", &Character::settingCharacterUp);
    c.property("positionArray", [](Character& ch) { return ScriptPair::toValue(ch.positionArray); },
               [](Character& ch, const Value& v) { ch.positionArray = ScriptPair::fromValue(v, "positionArray"); });
    c.property("cameraPosition", [](Character& ch) { return ScriptPair::toValue(ch.cameraPosition); },
               [](Character& ch, const Value& v) { ch.cameraPosition = ScriptPair::fromValue(v, "cameraPosition"); });
    c.property("animOffsets", [](Character& ch) { return offsetsValue(ch.animOffsets); },
               [](Character& ch, const Value& v) { ch.animOffsets = writtenOffsets(v); });
    c.property("animationsArray", [](Character& ch) { return animationsValue(ch.animationsArray); },
               [](Character& ch, const Value& v) { ch.animationsArray = writtenAnimations(v); });
    c.property("animationNotes", [](Character& ch) { return ValueTraits<std::vector<Value>>::toValue(ch.animationNotes); },
               [](Character& ch, const Value& v) {
        ch.animationNotes = ScriptList::fromValue<Value>(v, "animationNotes");
    });
    // The two defaults let a script give just the name, which records an offset of 0, 0.
    c.method("addOffset", &Character::addOffset, {0.0, 0.0});
    c.method("quickAnimAdd", &Character::quickAnimAdd);
    c.method("playAnim", &Character::playAnim, {false, false, 0});
    c.method("dance", &Character::dance);
    c.method("recalculateDanceIdle", &Character::recalculateDanceIdle);
}
