#pragma once
// The player's best results: each song's best score and its rating per
// difficulty, and each story week's best total. The maps live in the main
// save slot under their own names, and every change is flushed at once.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Value.h"

class Highscore {
public:
    // Song key -> best score (Int).
    static MapRef songScores;
    // Song key -> rating stored with that score, a fraction from 0 to 1.
    static MapRef songRating;
    // Week key -> best week total (Int).
    static MapRef weekScores;

    // Takes the saved maps from FlxG.save (the same map objects).
    static void load();
    // Lower-case name, spaces as "-", then the difficulty's chart suffix.
    static std::string formatSong(std::string_view name, int diff);

    // Reads create a 0 entry (and flush) when the key was never stored.
    static std::int32_t getScore(std::string_view song, int diff);
    static double getRating(std::string_view song, int diff);
    static std::int32_t getWeekScore(std::string_view week, int diff);

    // Stores a result only when it beats the stored one; a negative rating
    // keeps the stored rating.
    static void saveScore(std::string_view song, std::int32_t score = 0, int diff = 0, double rating = -1);
    static void saveWeekScore(std::string_view week, std::int32_t score = 0, int diff = 0);
    static void resetSong(std::string_view song, int diff = 0);
    static void resetWeek(std::string_view week, int diff = 0);

    // Write one finished key and flush the save slot.
    static void setScore(const std::string& key, std::int32_t score);
    static void setRating(const std::string& key, double rating);
    static void setWeekScore(const std::string& key, std::int32_t score);

    // value rounded down to the given number of decimals (whole number below 1).
    static double floorDecimal(double value, int decimals);

    static void resetForTests();
};
