#pragma once
// The fixed table of the game's achievements, the unlocked map and the
// henchmen counter. Screens test their own conditions and unlock by tag;
// ClientPrefs::saveSettings writes the map and the counter.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Value.h"

class Achievements {
public:
    // Rows [name, description, tag, hidden].
    static ArrayRef achievementsStuff;
    // Tag -> true for every unlocked achievement.
    static MapRef achievementsMap;
    // Henchmen killed on the limo stage so far.
    static std::int32_t henchmenDeath;

    // Row of the first row with exactly this tag; -1 when none.
    static int getAchievementIndex(std::string_view tag);
    static bool isAchievementUnlocked(std::string_view tag);
    // Marks the tag unlocked and plays the confirm sound; saves nothing.
    static void unlockAchievement(std::string_view tag);
    // Merges the saved map (and the older tag list) into the map in memory
    // and takes the saved counter while the one in memory is 0.
    static void loadAchievements();

    // The table row at index as [name, description]; empty texts outside it.
    static std::string nameAt(int index);
    static std::string descriptionAt(int index);

    static void resetForTests();
};
