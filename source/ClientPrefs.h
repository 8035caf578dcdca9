#pragma once
// The game's settings: one static field per setting (its name is also its
// save key and the name the option pages and scripts use), the gameplay
// modifiers, the key map and a copy of the built-in key map. Loaded from
// and saved to the save slots, and readable and writable by name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "prefs/ClientPrefsHooks.h"

class ClassInfo;

class ClientPrefs {
public:
    static bool downScroll;
    static bool middleScroll;
    static bool showFPS;
    static bool flashing;
    static bool globalAntialiasing;
    static bool noteSplashes;
    static bool lowQuality;
    static int framerate;
    static bool cursing;
    static bool violence;
    static bool camZooms;
    static bool hideHud;
    static int noteOffset;
    // Four lanes (left, down, up, right) of [hue, saturation, brightness].
    static ArrayRef arrowHSV;
    static bool imagesPersist;
    static bool ghostTapping;
    static std::string timeBarType;
    static bool scoreZoom;
    static bool noReset;
    static double healthBarAlpha;
    static bool controllerMode;
    static double hitsoundVolume;
    static std::string pauseMusic;
    // Modifier name to value.
    static MapRef gameplaySettings;
    // Rating x, rating y, combo x, combo y.
    static ArrayRef comboOffset;
    static int ratingOffset;
    static int sickWindow;
    static int goodWindow;
    static int badWindow;
    static double safeFrames;
    // Binding name to [primary, alternative] key codes (-1 = none).
    static MapRef keyBinds;
    // Copy of the built-in key map; null until loadDefaultKeys.
    static MapRef defaultKeys;

    // Where loading and saving reach the rest of the game.
    static ClientPrefsHooks hooks;

    // The modifier under key, or fallback when gameplaySettings lacks it.
    static Value getGameplaySetting(std::string_view key, const Value& fallback);
    // A new list of the given key codes without the -1 entries.
    static ArrayRef copyKey(const ArrayRef& keys);
    // defaultKeys becomes a deep copy of keyBinds.
    static void loadDefaultKeys();

    static void loadPrefs();
    static void saveSettings();
    static void reloadControls();

    // Reads and writes by field name (reflection): fields give their live
    // value, operations a callable, anything else null; writes convert to
    // the field's type and ignore every other name.
    static Value getProperty(std::string_view name);
    static void setProperty(std::string_view name, const Value& value);
    // The class as reflection knows it ("ClientPrefs").
    static const ClassInfo& classInfo();

    // Null-safe typed reads for game code: a missing or mistyped entry is 0.
    static int arrowHSVAt(int lane, int component);
    static int comboOffsetAt(int index);
    // The key codes of a binding (an empty list when it has none).
    static ArrayRef keyBind(std::string_view name);

    // Every field back to its start-up value, defaultKeys null (tests and
    // the class's own initialisation).
    static void resetToDefaults();

    // The key map as the game ships it.
    static MapRef builtInKeyBinds();
    static MapRef builtInGameplaySettings();

    // The save path of both slots, the main slot's and the controls slot's names.
    static constexpr const char* savePath = "wickerbell42";
    static constexpr const char* mainSlotName = "tamble";
    static constexpr const char* controlsSlotName = "controls_v2";
};
