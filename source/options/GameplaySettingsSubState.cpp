/*
 * Fills the gameplay options page in its constructor: titles first, then the rows, then one
 * build() call. Each row is an Option made from a label, a help text, a settings field name, a
 * type word and a default; number rows also get bounds before they are added. The four millisecond
 * rows share the windowRow helper, and the rest are set up in place.
 */
#include "options/GameplaySettingsSubState.h"

#include "core/ClassBuilder.h"
#include "options/Option.h"

REFLECT_CLASS(GameplaySettingsSubState, "options.GameplaySettingsSubState", BaseOptionsMenu) {}

namespace {

// A row of milliseconds between two bounds.
Ref<Option> windowRow(const std::string& name, const std::string& description, const std::string& field,
                      int defaultValue, double speed, int min, int max) {
    // The type is fixed to "int", so bounds and defaults are whole milliseconds. The row is only
    // returned; the caller must still pass it to addOption.
    auto row = makeRef<Option>(name, description, field, "int", defaultValue);
    row->displayFormat = "%vms";
    row->scrollSpeed = speed;
    row->minValue = min;
    row->maxValue = max;
    return row;
}

}  // namespace

GameplaySettingsSubState::GameplaySettingsSubState() {
    title = "Gameplay Settings";
    rpcTitle = "Gameplay Settings Menu";

    addOption(makeRef<Option>("Controller Mode",
                              "Check this if you want to play with\na controller instead of using your Keyboard.",
                              "controllerMode", "bool", false));
    addOption(makeRef<Option>("Downscroll", "If checked, notes go Down instead of Up, simple enough.", "downScroll",
                              "bool", false));
    addOption(makeRef<Option>("Middlescroll", "If checked, your notes get centered.", "middleScroll", "bool", false));
    addOption(makeRef<Option>("Ghost Tapping",
                              "If checked, you won't get misses from pressing keys\nwhile there are no notes able to "
                              "be hit.",
                              "ghostTapping", "bool", true));
    addOption(makeRef<Option>("Disable Reset Button", "If checked, pressing Reset won't do anything.", "noReset",
                              "bool", false));

    // The volume is a fraction from 0.0 to 1 changed in tenths, and one decimal is enough to hold
    // such a step. It starts at 0, the lower bound.
    auto hitsound = makeRef<Option>("Hitsound Volume", "Funny notes does \"Tick!\" when you hit them.\"",
                                    "hitsoundVolume", "percent", 0);
    hitsound->scrollSpeed = 1.6;
    hitsound->minValue = 0.0;
    hitsound->maxValue = 1;
    hitsound->changeValue = 0.1;
    hitsound->decimals = 1;
    addOption(hitsound);

    addOption(windowRow("Rating Offset",
                        "Changes how late/early you have to hit for a \"Sick!\"\nHigher values mean you have to hit "
                        "later.",
                        "ratingOffset", 0, 20, -30, 30));
    // In the three hit windows the default equals the upper bound (45, 90, 135), so a player can
    // only narrow a window, down to 15 at the least.
    addOption(windowRow("Sick! Hit Window",
                        "Changes the amount of time you have\nfor hitting a \"Sick!\" in milliseconds.", "sickWindow",
                        45, 15, 15, 45));
    addOption(windowRow("Good Hit Window",
                        "Changes the amount of time you have\nfor hitting a \"Good\" in milliseconds.", "goodWindow",
                        90, 30, 15, 90));
    addOption(windowRow("Bad Hit Window", "Changes the amount of time you have\nfor hitting a \"Bad\" in milliseconds.",
                        "badWindow", 135, 60, 15, 135));

    // A "float" row, since it moves by 0.1; the default 10 is also its maximum.
    auto safeFrames = makeRef<Option>("Safe Frames", "Changes how many frames you have for\nhitting a note earlier or late.",
                                      "safeFrames", "float", 10);
    safeFrames->scrollSpeed = 5;
    safeFrames->minValue = 2;
    safeFrames->maxValue = 10;
    safeFrames->changeValue = 0.1;
    addOption(safeFrames);

    // Stays last, so that it runs with both titles and every row in place.
    build();
}
