/*
 * Holds the player's settings as static fields and moves them between the save slots, the engine
 * and callers that use names. One table ties each name to its field; loading, saving and
 * reflection all work through it. loadPrefs checks and bounds saved values before storing them,
 * while saveSettings writes the fields as they stand. Everything outside the settings, such as
 * save slots, frame rate, sound and key handlers, is reached through hooks that may be unset. Key
 * bindings live in a save slot of their own, and reloadControls passes them on to the engine.
 */
#include "ClientPrefs.h"

#include "KeyMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <variant>

#include "core/ClassInfo.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/input/FlxKey.h"

bool ClientPrefs::downScroll = false;
bool ClientPrefs::middleScroll = false;
bool ClientPrefs::showFPS = true;
bool ClientPrefs::flashing = true;
bool ClientPrefs::globalAntialiasing = true;
bool ClientPrefs::noteSplashes = true;
bool ClientPrefs::lowQuality = false;
int ClientPrefs::framerate = 60;
bool ClientPrefs::cursing = true;
bool ClientPrefs::violence = true;
bool ClientPrefs::camZooms = true;
bool ClientPrefs::hideHud = false;
int ClientPrefs::noteOffset = 0;
// The lists and maps start out null and get their contents from resetToDefaults, which runs once
// at start-up.
ArrayRef ClientPrefs::arrowHSV;
bool ClientPrefs::imagesPersist = false;
bool ClientPrefs::ghostTapping = true;
std::string ClientPrefs::timeBarType = "Time Left";
bool ClientPrefs::scoreZoom = true;
bool ClientPrefs::noReset = false;
double ClientPrefs::healthBarAlpha = 1.0;
bool ClientPrefs::controllerMode = false;
double ClientPrefs::hitsoundVolume = 0.0;
std::string ClientPrefs::pauseMusic = "Tea Time";
MapRef ClientPrefs::gameplaySettings;
ArrayRef ClientPrefs::comboOffset;
int ClientPrefs::ratingOffset = 0;
int ClientPrefs::sickWindow = 45;
int ClientPrefs::goodWindow = 90;
int ClientPrefs::badWindow = 135;
double ClientPrefs::safeFrames = 10.0;
MapRef ClientPrefs::keyBinds;
MapRef ClientPrefs::defaultKeys;
// Variables of one source file are dynamically initialised in the order they are defined. These
// fields therefore have to stay above "initialised" further down, whose call to resetToDefaults
// assigns to them.
ClientPrefsHooks ClientPrefs::hooks = ClientPrefsHooks::engineDefaults();

namespace {

using Storage = std::variant<bool*, int*, double*, std::string*, ArrayRef*, MapRef*>;

// Joins a setting's name to a typed pointer to its static field. The pointer's type, picked out by
// std::visit, decides how the value is converted, checked and reflected.
struct Setting {
    const char* name;
    Storage storage;
};

// Every field in declaration order.
const std::vector<Setting>& settings() {
    using C = ClientPrefs;
    // A new setting needs a row here to be reachable by name. To persist it must also be listed in
    // savedKeys and loadedKeys, and a number with limits needs a row in savedRanges. Being local
    // to the function, the table is built on first use, so start-up code can call this at any
    // point.
    static const std::vector<Setting> all = {
        {"downScroll", &C::downScroll},
        {"middleScroll", &C::middleScroll},
        {"showFPS", &C::showFPS},
        {"flashing", &C::flashing},
        {"globalAntialiasing", &C::globalAntialiasing},
        {"noteSplashes", &C::noteSplashes},
        {"lowQuality", &C::lowQuality},
        {"framerate", &C::framerate},
        {"cursing", &C::cursing},
        {"violence", &C::violence},
        {"camZooms", &C::camZooms},
        {"hideHud", &C::hideHud},
        {"noteOffset", &C::noteOffset},
        {"arrowHSV", &C::arrowHSV},
        {"imagesPersist", &C::imagesPersist},
        {"ghostTapping", &C::ghostTapping},
        {"timeBarType", &C::timeBarType},
        {"scoreZoom", &C::scoreZoom},
        {"noReset", &C::noReset},
        {"healthBarAlpha", &C::healthBarAlpha},
        {"controllerMode", &C::controllerMode},
        {"hitsoundVolume", &C::hitsoundVolume},
        {"pauseMusic", &C::pauseMusic},
        {"gameplaySettings", &C::gameplaySettings},
        {"comboOffset", &C::comboOffset},
        {"ratingOffset", &C::ratingOffset},
        {"sickWindow", &C::sickWindow},
        {"goodWindow", &C::goodWindow},
        {"badWindow", &C::badWindow},
        {"safeFrames", &C::safeFrames},
        {"keyBinds", &C::keyBinds},
        {"defaultKeys", &C::defaultKeys},
    };
    return all;
}

const Setting* findSetting(std::string_view name) {
    for (const Setting& s : settings())
        if (name == s.name) return &s;
    // Null for a name that has no field, which both loading and saving test for before going on.
    return nullptr;
}

// The main slot's keys as saveSettings writes them; the two achievement
// keys come from their owner.
constexpr std::array savedKeys = {
    "downScroll", "middleScroll",  "showFPS",       "flashing",     "globalAntialiasing", "noteSplashes",
    "lowQuality", "framerate",     "camZooms",      "noteOffset",   "hideHud",            "arrowHSV",
    "imagesPersist", "ghostTapping", "timeBarType", "scoreZoom",    "noReset",            "healthBarAlpha",
    "comboOffset", "achievementsMap", "henchmenDeath", "ratingOffset", "sickWindow",       "goodWindow",
    "badWindow",  "safeFrames",    "gameplaySettings", "controllerMode", "hitsoundVolume", "pauseMusic",
};

// The main slot's keys as loadPrefs reads them ("volume" and "mute" follow).
constexpr std::array loadedKeys = {
    "downScroll",   "middleScroll", "showFPS",        "flashing",      "globalAntialiasing", "noteSplashes",
    "lowQuality",   "framerate",    "camZooms",       "hideHud",       "noteOffset",         "arrowHSV",
    "ghostTapping", "timeBarType",  "scoreZoom",      "noReset",       "healthBarAlpha",     "comboOffset",
    "ratingOffset", "sickWindow",   "goodWindow",     "badWindow",     "safeFrames",         "controllerMode",
    "hitsoundVolume", "pauseMusic", "gameplaySettings",
};

Value readStorage(const Storage& storage) {
    return std::visit([](auto* field) { return Value(*field); }, storage);
}

// A write by name: the value converted to the field's type.
void writeStorage(const Storage& storage, const Value& value) {
    std::visit(
        [&](auto* field) {
            using T = std::remove_pointer_t<decltype(field)>;
            // No type or range is enforced here, unlike in loadStorage: a frame rate of 1000
            // written by name is stored as 1000. A list or map field takes whatever asArray or
            // asMap yields, which is why the accessors at the end of the file test for null.
            if constexpr (std::is_same_v<T, bool>) *field = value.toBool();
            else if constexpr (std::is_same_v<T, int>) *field = value.toInt();
            else if constexpr (std::is_same_v<T, double>) *field = value.toFloat();
            else if constexpr (std::is_same_v<T, std::string>) *field = value.isNull() ? "" : value.toString();
            else if constexpr (std::is_same_v<T, ArrayRef>) *field = value.asArray();
            else *field = value.asMap();
        },
        storage);
}

// A list of exactly count numbers, as Ints; null for any other shape.
ArrayRef intList(const Value& value, std::size_t count) {
    ArrayRef list = value.asArray();
    if (!list || list->size() != count) return nullptr;
    auto out = ValueArray::make();
    for (const Value& item : *list) {
        // One bad entry rejects the whole list, so a field is never left half filled.
        if (!item.isNumber()) return nullptr;
        out->push(item.toInt());
    }
    return out;
}

// A list of key codes of any length, as Ints; null when an entry is no number.
ArrayRef keyCodeList(const Value& value) {
    ArrayRef list = value.asArray();
    // Passing the list's own size makes the length test hold for any list, leaving just the check
    // on its entries. An empty list is accepted and stands for a binding without keys.
    return list ? intList(value, list->size()) : nullptr;
}

ArrayRef arrowHSVFrom(const Value& value) {
    ArrayRef lanes = value.asArray();
    if (!lanes || lanes->size() != 4) return nullptr;
    // A new list is built rather than the saved one being kept, so boundArrowHSV can change its
    // numbers in place without touching the save's data.
    auto out = ValueArray::make();
    for (const Value& lane : *lanes) {
        ArrayRef hsv = intList(lane, 3);
        if (!hsv) return nullptr;
        out->push(hsv);
    }
    return out;
}

// The range of a number the options pages offer, and its start value.
struct NumberRange {
    // Both bounds are inclusive. The start value is used when the saved value gives no finite
    // number to clamp.
    const char* name;
    double min, max, start;
};

// The options pages' ranges of the numbers kept in the options save.
constexpr std::array savedRanges = {
    NumberRange{"framerate", 60, 240, 60},       NumberRange{"noteOffset", 0, 500, 0},
    NumberRange{"healthBarAlpha", 0, 1, 1},      NumberRange{"hitsoundVolume", 0, 1, 0},
    NumberRange{"ratingOffset", -30, 30, 0},     NumberRange{"sickWindow", 15, 45, 45},
    NumberRange{"goodWindow", 15, 90, 90},       NumberRange{"badWindow", 15, 135, 135},
    NumberRange{"safeFrames", 2, 10, 10},
};

// The gameplay modifiers' ranges ("scrollspeed" goes to 6 with the constant
// scroll type; "songspeed" has no row of its own and keeps a playable rate).
constexpr std::array modifierRanges = {
    NumberRange{"scrollspeed", 0.5, 3, 1}, NumberRange{"healthgain", 0, 5, 1},
    NumberRange{"healthloss", 0.5, 5, 1},  NumberRange{"songspeed", 0.5, 3, 1},
};

const NumberRange* rangeOf(std::string_view name, std::span<const NumberRange> ranges) {
    for (const NumberRange& range : ranges)
        if (name == range.name) return &range;
    // Null means the number has no limits of its own.
    return nullptr;
}

// What a load changed to keep the save's numbers within their ranges, for
// the one trace line that tells of it.
using Changes = std::vector<std::string>;

// A saved number within its range: a value that is no finite number takes
// the start value; one outside the range is clamped to it.
double boundedNumber(const NumberRange& range, const Value& saved, Changes& changedOnLoad) {
    // Anything that is not a number becomes NaN, so one finite test handles wrong types, NaN and
    // infinity alike. Infinity therefore gives the start value and not the nearest bound.
    const double value = saved.isNumber() ? saved.toFloat() : std::nan("");
    double bounded = range.start;
    if (std::isfinite(value)) bounded = std::clamp(value, range.min, range.max);
    // A saved safeFrames of 12 becomes 10 and is noted as "safeFrames 12 -> 10". NaN equals
    // nothing, so a replaced non-number is noted as well. The saved text is cut to 40 characters
    // to keep a long string from flooding the trace line.
    if (!(bounded == value))
        changedOnLoad.push_back(std::string(range.name) + " " + Std::string(saved).substr(0, 40) + " -> " +
                                Std::string(Value(bounded)));
    return bounded;
}

// The colour shifts within the note colours page's range: hue -180 to 180,
// saturation and brightness -100 to 100.
void boundArrowHSV(const ArrayRef& lanes, Changes& changes) {
    for (std::size_t lane = 0; lane < lanes->size(); ++lane) {
        ArrayRef hsv = lanes->at(lane).asArray();
        for (std::size_t i = 0; hsv && i < hsv->items.size(); ++i) {
            // The first component is the hue, with the wider bound. A lane of 200, -150, 20
            // becomes 180, -100, 20 and adds two entries to changes.
            const int bound = i == 0 ? 180 : 100;
            const int value = hsv->items[i].toInt();
            const int bounded = std::clamp(value, -bound, bound);
            if (bounded == value) continue;
            hsv->items[i] = Value(bounded);
            changes.push_back("arrowHSV " + std::to_string(value) + " -> " + std::to_string(bounded));
        }
    }
}

// A saved value taken into a field when it has the field's type (numbers
// of either kind and flags count as numbers); false leaves the field as it is.
bool loadStorage(const char* name, const Storage& storage, const Value& value, Changes& changes) {
    std::string_view key = name;
    return std::visit(
        [&](auto* field) {
            using T = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<T, bool>) {
                // Flags are not converted from other types: a saved 1 leaves the field as it was.
                if (!value.isBool()) return false;
                *field = value.asBool();
            } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double>) {
                // A ranged number is always taken, since boundedNumber supplies a usable value for
                // any input. The cast to int comes after the clamp and drops the fraction, so a
                // saved frame rate of 61.7 is stored as 61 without an entry in changes.
                if (const NumberRange* range = rangeOf(key, savedRanges)) {
                    const double bounded = boundedNumber(*range, value, changes);
                    if constexpr (std::is_same_v<T, int>) *field = static_cast<int>(bounded);
                    else *field = bounded;
                    return true;
                }
                if (!value.isNumber() && !value.isBool()) return false;
                if constexpr (std::is_same_v<T, int>) *field = value.toInt();
                else *field = value.toFloat();
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (!value.isString()) return false;
                *field = value.asString();
            } else if constexpr (std::is_same_v<T, ArrayRef>) {
                // arrowHSV has its nested shape of four lanes with three numbers each; any other
                // list setting must be four plain numbers.
                ArrayRef list = key == "arrowHSV" ? arrowHSVFrom(value) : intList(value, 4);
                if (!list) return false;
                if (key == "arrowHSV") boundArrowHSV(list, changes);
                *field = list;
            } else {
                return false;  // the maps are merged, never replaced
            }
            return true;
        },
        storage);
}

// Calls fn for each entry of a saved map (a plain object counts too).
template <class Fn>
bool forEachSavedEntry(const Value& saved, Fn fn) {
    if (MapRef map = saved.asMap()) {
        // Entries whose key is not a string are skipped. The result tells whether the value had
        // the shape of a map at all, so an empty map still returns true.
        for (const auto& [key, value] : map->entries())
            if (key.isString()) fn(key.asString(), value);
        return true;
    }
    if (RecordRef record = saved.asRecord()) {
        for (const auto& [key, value] : record->entries()) fn(key, value);
        return true;
    }
    return false;
}

// A saved modifier of the default's type (any number for a number); a
// modifier the store does not know is taken as saved.
void mergeGameplaySetting(const std::string& key, const Value& saved) {
    if (!ClientPrefs::gameplaySettings) ClientPrefs::gameplaySettings = ValueMap::make();
    const Value& current = ClientPrefs::gameplaySettings->get(key);
    // A modifier stored as null has no type to compare with, so it counts as unknown and takes the
    // saved value unchecked.
    bool known = ClientPrefs::gameplaySettings->has(key) && !current.isNull();
    if (!known) {
        ClientPrefs::gameplaySettings->set(key, saved);
    } else if (current.isNumber() && saved.isNumber()) {
        // The number keeps the kind of the current value: with a default of 1.0, a saved whole 2
        // is stored as 2.0. When the types do not match, as with text saved for a flag, none of
        // these branches runs and the current value stays.
        ClientPrefs::gameplaySettings->set(key, current.isFloat() ? Value(saved.toFloat()) : Value(saved.toInt()));
    } else if (current.isBool() && saved.isBool()) {
        ClientPrefs::gameplaySettings->set(key, saved);
    } else if (current.isString() && saved.isString()) {
        ClientPrefs::gameplaySettings->set(key, saved);
    }
}

// The modifiers' numbers within their ranges, once the whole map is merged
// (the scroll type decides the scroll speed's range).
void boundGameplaySettings(Changes& changes) {
    MapRef map = ClientPrefs::gameplaySettings;
    if (!map) return;
    const bool constant = map->get("scrolltype") == Value("constant");
    // The range is taken by copy, so raising max below affects this pass alone and leaves the
    // table as it is. A scroll speed of 5 stays 5 with the constant type and becomes 3 with any
    // other.
    for (NumberRange range : modifierRanges) {
        // A modifier missing from the map is not added.
        if (!map->has(range.name)) continue;
        if (constant && std::string_view(range.name) == "scrollspeed") range.max = 6;
        map->set(range.name, boundedNumber(range, map->get(range.name), changes));
    }
}

void applyFramerate(int value) {
    auto& h = ClientPrefs::hooks;
    int draw = h.drawFramerate ? h.drawFramerate() : 0;
    // The order keeps the draw rate from passing the update rate in between. Going from 60 to 120
    // raises updates first, and going from 120 to 60 lowers drawing first. Without a hook to read
    // the current rate it counts as 0, so a positive value takes the raising path.
    if (value > draw) {
        if (h.setUpdateFramerate) h.setUpdateFramerate(value);
        if (h.setDrawFramerate) h.setDrawFramerate(value);
    } else {
        if (h.setDrawFramerate) h.setDrawFramerate(value);
        if (h.setUpdateFramerate) h.setUpdateFramerate(value);
    }
}

// What loading a key does beyond storing it.
void afterLoading(std::string_view key) {
    // Runs after the field is stored, since it reads the new value from there and not from the
    // save.
    auto& h = ClientPrefs::hooks;
    if (key == "showFPS" && h.setOverlayVisible) h.setOverlayVisible(ClientPrefs::showFPS);
    if (key == "framerate") applyFramerate(ClientPrefs::framerate);
}

MapRef deepCopyKeyMap(const MapRef& source) {
    auto copy = ValueMap::make();
    if (!source) return copy;
    for (const auto& [key, value] : source->entries()) {
        ArrayRef list = value.asArray();
        // Each list is copied as well as the map. Sharing the lists would let an edit to a binding
        // change the stored defaults too.
        copy->set(key, list ? Value(ValueArray::make(list->items)) : value);
    }
    return copy;
}

Value valueOfOperation(std::string_view name);

ClassInfo& buildClassInfo() {
    ClassInfo& info = ClassRegistry::define("ClientPrefs");
    // classInfo calls this on every lookup, so a class that already has its fields is returned as
    // it is; filling it again would add each one twice.
    if (!info.staticFields.empty()) return info;
    for (const Setting& s : settings()) {
        FieldInfo field;
        field.name = s.name;
        field.isStatic = true;
        field.type = std::visit(
            [](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<T, bool>) return FieldType::Bool;
                else if constexpr (std::is_same_v<T, int>) return FieldType::Int;
                else if constexpr (std::is_same_v<T, double>) return FieldType::Float;
                else if constexpr (std::is_same_v<T, std::string>) return FieldType::String;
                else if constexpr (std::is_same_v<T, ArrayRef>) return FieldType::Array;
                else return FieldType::Map;
            },
            s.storage);
        // The accessors capture the pointer variant by value. It points at a static field, which
        // stays valid for as long as the program runs.
        Storage storage = s.storage;
        field.getter = [storage](Object*) { return readStorage(storage); };
        field.setter = [storage](Object*, const Value& value) { writeStorage(storage, value); };
        // Raw and ordinary access are the same here, as these fields have no accessors of their
        // own to bypass.
        field.rawGetter = field.getter;
        field.rawSetter = field.setter;
        info.staticFields.push_back(std::move(field));
    }
    for (const char* name :
         {"loadPrefs", "saveSettings", "reloadControls", "loadDefaultKeys", "copyKey", "getGameplaySetting"}) {
        MethodInfo method;
        method.name = name;
        method.isStatic = true;
        // The callable is made once and kept by the method entry. getProperty builds its own
        // through the same function, so both ways of reaching an operation behave alike.
        Value callable = valueOfOperation(name);
        method.invoke = [callable](Object*, std::span<const Value> args) { return callable.call(args); };
        info.staticMethods.push_back(std::move(method));
    }
    info.reindex();
    return info;
}

Value valueOfOperation(std::string_view name) {
    // An argument the caller left out reads as a default Value, so the operations need no count
    // check.
    auto arg = [](std::span<const Value> args, std::size_t i) { return i < args.size() ? args[i] : Value(); };
    if (name == "loadPrefs") return Value::function([](std::span<const Value>) { ClientPrefs::loadPrefs(); return Value(); });
    if (name == "saveSettings")
        return Value::function([](std::span<const Value>) { ClientPrefs::saveSettings(); return Value(); });
    if (name == "reloadControls")
        return Value::function([](std::span<const Value>) { ClientPrefs::reloadControls(); return Value(); });
    if (name == "loadDefaultKeys")
        return Value::function([](std::span<const Value>) { ClientPrefs::loadDefaultKeys(); return Value(); });
    if (name == "copyKey")
        return Value::function([arg](std::span<const Value> args) { return Value(ClientPrefs::copyKey(arg(args, 0).asArray())); });
    if (name == "getGameplaySetting")
        return Value::function([arg](std::span<const Value> args) {
            return ClientPrefs::getGameplaySetting(arg(args, 0).toString(), arg(args, 1));
        });
    return Value();
}

// Registers the class for reflection at start-up.
const bool registered = (buildClassInfo(), true);

// Class initialisation: the containers get their built-in contents.
const bool initialised = (ClientPrefs::resetToDefaults(), true);

}  // namespace

MapRef ClientPrefs::builtInGameplaySettings() {
    // A new map is made on each call, so changing the live settings never alters what a later
    // reset gives. The types matter as well as the values: mergeGameplaySetting accepts a saved
    // entry for a known modifier only when it matches the type set here.
    auto map = ValueMap::make();
    map->set("scrollspeed", 1.0);
    map->set("scrolltype", "multiplicative");
    map->set("songspeed", 1.0);
    map->set("healthgain", 1.0);
    map->set("healthloss", 1.0);
    map->set("instakill", false);
    map->set("practice", false);
    map->set("botplay", false);
    map->set("opponentplay", false);
    return map;
}

MapRef ClientPrefs::builtInKeyBinds() { return KeyMap::builtIn().asMap(); }

// Restores the fields alone: the hooks are left in place and none is called, so a running game
// keeps its frame rate and key handlers until something applies them.
void ClientPrefs::resetToDefaults() {
    downScroll = false;
    middleScroll = false;
    showFPS = true;
    flashing = true;
    globalAntialiasing = true;
    noteSplashes = true;
    lowQuality = false;
    framerate = 60;
    cursing = true;
    violence = true;
    camZooms = true;
    hideHud = false;
    noteOffset = 0;
    arrowHSV = ValueArray::make();
    for (int lane = 0; lane < 4; ++lane) arrowHSV->push(ValueArray::make({0, 0, 0}));
    imagesPersist = false;
    ghostTapping = true;
    timeBarType = "Time Left";
    scoreZoom = true;
    noReset = false;
    healthBarAlpha = 1.0;
    controllerMode = false;
    hitsoundVolume = 0.0;
    pauseMusic = "Tea Time";
    gameplaySettings = builtInGameplaySettings();
    comboOffset = ValueArray::make({0, 0, 0, 0});
    ratingOffset = 0;
    sickWindow = 45;
    goodWindow = 90;
    badWindow = 135;
    safeFrames = 10.0;
    keyBinds = builtInKeyBinds();
    // Stays null until loadDefaultKeys takes its copy.
    defaultKeys = nullptr;
}

Value ClientPrefs::getGameplaySetting(std::string_view key, const Value& fallback) {
    Value name(key);
    // Presence decides, not the value: a modifier stored as null is returned as null and the
    // fallback is not used.
    if (gameplaySettings && gameplaySettings->has(name)) return gameplaySettings->get(name);
    return fallback;
}

ArrayRef ClientPrefs::copyKey(const ArrayRef& keys) {
    // The result is a new list in the same order without the empty slots, so a binding of one key
    // and NONE yields one entry. A null list gives an empty one, and the source is not changed.
    auto copy = ValueArray::make();
    if (!keys) return copy;
    for (const Value& key : *keys)
        if (!(key == Value(FlxKey::NONE))) copy->push(key);
    return copy;
}

// This copies the bindings as they are at the time of the call. To record the built-in keys it has
// to run before loadPrefs merges the player's own.
void ClientPrefs::loadDefaultKeys() { defaultKeys = deepCopyKeyMap(keyBinds); }

void ClientPrefs::loadPrefs() {
    ClientPrefsHooks::Slot main = hooks.mainSlot ? hooks.mainSlot() : ClientPrefsHooks::Slot{};
    if (main.data) {
        Changes changes;
        for (const char* key : loadedKeys) {
            const Value& saved = main.data->get(key);
            // A key the save does not have leaves its field at the current value, so older or
            // partial saves load without resetting anything.
            if (saved.isNull()) continue;
            // The modifiers are merged entry by entry, so ones absent from the save keep their
            // values. Bounding waits for the end of the merge because the scroll type may come
            // after the scroll speed.
            if (std::string_view(key) == "gameplaySettings") {
                forEachSavedEntry(saved, mergeGameplaySetting);
                boundGameplaySettings(changes);
                continue;
            }
            const Setting* setting = findSetting(key);
            // The engine is told only about values that were accepted; a rejected one leaves both
            // the field and the engine alone.
            if (setting && loadStorage(key, setting->storage, saved, changes)) afterLoading(key);
        }
        if (!changes.empty()) {
            std::string line = "Options save: values outside their options' ranges were changed:";
            for (const std::string& change : changes) line += " " + change + ";";
            // Removes the semicolon left after the last change.
            line.pop_back();
            Log::trace(line);
        }
        const Value& volume = main.data->get("volume");
        if (volume.isNumber() && hooks.setSoundVolume) hooks.setSoundVolume(volume.toFloat());
        const Value& mute = main.data->get("mute");
        if (mute.isBool() && hooks.setSoundMuted) hooks.setSoundMuted(mute.asBool());
    }

    ClientPrefsHooks::Slot controls =
        hooks.bindSlot ? hooks.bindSlot(controlsSlotName, savePath) : ClientPrefsHooks::Slot{};
    // Without a controls slot the bindings stay as they are and reloadControls is not called.
    if (!controls.data) return;
    const Value& saved = controls.data->get("customControls");
    if (saved.isNull()) return;
    if (!keyBinds) keyBinds = ValueMap::make();
    // Saved bindings replace their own entries only. A binding that is not in the save, or whose
    // saved list has a non-number in it, keeps the keys it had.
    bool isMap = forEachSavedEntry(saved, [](const std::string& name, const Value& value) {
        if (ArrayRef codes = keyCodeList(value)) keyBinds->set(name, codes);
    });
    if (isMap) reloadControls();
}

void ClientPrefs::saveSettings() {
    ClientPrefsHooks::Slot main = hooks.mainSlot ? hooks.mainSlot() : ClientPrefsHooks::Slot{};
    if (main.data) {
        for (const char* key : savedKeys) {
            std::string_view name = key;
            if (name == "achievementsMap" || name == "henchmenDeath") {
                auto& source = name == "achievementsMap" ? hooks.achievementsMap : hooks.henchmenDeath;
                // Without a hook to supply it, the value already in the slot is left alone and not
                // overwritten.
                if (source) main.data->set(key, source());  // owned by the achievements
                continue;
            }
            if (const Setting* setting = findSetting(key)) main.data->set(key, readStorage(setting->storage));
        }
        // Flushing once after the loop writes all the keys together.
        if (main.flush) main.flush();
    }

    ClientPrefsHooks::Slot controls =
        hooks.bindSlot ? hooks.bindSlot(controlsSlotName, savePath) : ClientPrefsHooks::Slot{};
    if (!controls.data) return;
    // The whole binding map goes in, including bindings the player never changed.
    controls.data->set("customControls", keyBinds);
    if (controls.flush) controls.flush();
}

void ClientPrefs::reloadControls() {
    if (hooks.rebindPlayerKeys) hooks.rebindPlayerKeys();
    // One list object per key, handed to the title screen and the tray alike.
    auto keyList = [](std::string_view binding) {
        auto list = std::make_shared<std::vector<int>>();
        // Empty slots are filtered out first, so NONE never reaches the handlers as a key code. A
        // missing or unbound action gives an empty list.
        ArrayRef codes = copyKey(keyBind(binding));
        for (const Value& code : *codes) list->push_back(code.toInt());
        return list;
    };
    // These lists are built from keyBinds as it is now. After any change to the bindings this
    // method has to run again for the volume keys to follow.
    ClientPrefsHooks::KeyList mute = keyList("volume_mute");
    ClientPrefsHooks::KeyList down = keyList("volume_down");
    ClientPrefsHooks::KeyList up = keyList("volume_up");
    if (hooks.setTitleVolumeKeys) hooks.setTitleVolumeKeys(mute, down, up);
    if (hooks.setSoundTrayKeys) hooks.setSoundTrayKeys(mute, down, up);
}

const ClassInfo& ClientPrefs::classInfo() { return buildClassInfo(); }

Value ClientPrefs::getProperty(std::string_view name) {
    const ClassInfo& info = classInfo();
    // Fields are looked up before operations. A name that is neither ends in valueOfOperation's
    // default Value.
    if (const FieldInfo* field = info.findStaticField(name)) return field->getter(nullptr);
    return valueOfOperation(name);
}

void ClientPrefs::setProperty(std::string_view name, const Value& value) {
    // Names without a field, the operations among them, are ignored without an error.
    if (const FieldInfo* field = classInfo().findStaticField(name); field && field->setter)
        field->setter(nullptr, value);
}

int ClientPrefs::arrowHSVAt(int lane, int component) {
    // Negative indices are turned away before the casts below, which would make them huge unsigned
    // positions.
    if (!arrowHSV || lane < 0 || component < 0) return 0;
    return arrowHSV->at(static_cast<std::size_t>(lane)).at(static_cast<std::size_t>(component)).toInt();
}

int ClientPrefs::comboOffsetAt(int index) {
    if (!comboOffset || index < 0) return 0;
    return comboOffset->at(static_cast<std::size_t>(index)).toInt();
}

ArrayRef ClientPrefs::keyBind(std::string_view name) {
    // The result is never null, so callers can loop over it directly. The empty list returned for
    // a missing binding is not stored in keyBinds, so adding a key to it binds nothing.
    if (!keyBinds) return ValueArray::make();
    ArrayRef codes = keyBinds->get(Value(name)).asArray();
    return codes ? codes : ValueArray::make();
}
