/*
 * Keeps the best results in three maps and mirrors them into the save slot's data. Songs and weeks
 * build their keys with formatSong, while the set methods take a key exactly as given. load has to
 * run before the first read or write: the maps start empty, so even a getter would add a 0 entry
 * and put its start map into the save data in place of the stored one.
 */
#include "Highscore.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "CoolUtil.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/Math.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxSave.h"

MapRef Highscore::songScores = ValueMap::make();
MapRef Highscore::songRating = ValueMap::make();
MapRef Highscore::weekScores = ValueMap::make();

namespace {

// Puts the maps into the save slot's data under their names and flushes
// once: a save operation is one write, so no kill can leave half of it.
void writeToSave(std::initializer_list<std::pair<const char*, const MapRef*>> fields) {
    const Ref<FlxSave>& save = FlxG::save;
    // Without a save slot the change still stands in the maps, but lasts only as long as the
    // program runs.
    if (!save || !save->data) return;
    // Stores the map reference under its field, so the save data and the static field share one
    // object from here on.
    for (const auto& [field, map] : fields) save->data->set(field, Value(*map));
    save->flush();
}

void writeToSave(const char* field, const MapRef& map) { writeToSave({{field, &map}}); }

void writeEntry(const char* field, MapRef& map, const std::string& key, Value value) {
    map->set(key, std::move(value));
    writeToSave(field, map);
}

}  // namespace

std::string Highscore::formatSong(std::string_view name, int diff) {
    return Paths::formatToSongPath(name) + CoolUtil::getDifficultyFilePath(diff);
}

void Highscore::setScore(const std::string& key, std::int32_t score) {
    writeEntry("songScores", songScores, key, score);
}

void Highscore::setRating(const std::string& key, double rating) {
    writeEntry("songRating", songRating, key, rating);
}

void Highscore::setWeekScore(const std::string& key, std::int32_t score) {
    writeEntry("weekScores", weekScores, key, score);
}

std::int32_t Highscore::getScore(std::string_view song, int diff) {
    std::string key = formatSong(song, diff);
    // Stores through setScore, so the first read of a key also writes the save.
    if (!songScores->has(key)) setScore(key, 0);
    return songScores->get(key).toInt();
}

double Highscore::getRating(std::string_view song, int diff) {
    std::string key = formatSong(song, diff);
    if (!songRating->has(key)) setRating(key, 0);
    return songRating->get(key).toFloat();
}

std::int32_t Highscore::getWeekScore(std::string_view week, int diff) {
    std::string key = formatSong(week, diff);
    if (!weekScores->has(key)) setWeekScore(key, 0);
    return weekScores->get(key).toInt();
}

void Highscore::saveScore(std::string_view song, std::int32_t score, int diff, double rating) {
    std::string key = formatSong(song, diff);
    // An equal score does not replace the stored one, and the return also skips the rating:
    // against a stored 5000, another 5000 with a better rating changes nothing. A key never stored
    // takes whatever score comes.
    if (songScores->has(key) && songScores->get(key).toInt() >= score) return;
    // Both maps are changed directly instead of through setScore and setRating, which would flush
    // once each and could leave a new score beside an old rating.
    songScores->set(key, score);
    if (rating >= 0) songRating->set(key, rating);
    writeToSave({{"songScores", &songScores}, {"songRating", &songRating}});
}

void Highscore::saveWeekScore(std::string_view week, std::int32_t score, int diff) {
    std::string key = formatSong(week, diff);
    if (weekScores->has(key) && weekScores->get(key).toInt() >= score) return;
    setWeekScore(key, score);
}

void Highscore::resetSong(std::string_view song, int diff) {
    std::string key = formatSong(song, diff);
    // Writes zeros instead of removing the keys, so the next score above 0 is stored as the new
    // best.
    songScores->set(key, 0);
    songRating->set(key, 0);
    writeToSave({{"songScores", &songScores}, {"songRating", &songRating}});
}

void Highscore::resetWeek(std::string_view week, int diff) { setWeekScore(formatSong(week, diff), 0); }

void Highscore::load() {
    const Ref<FlxSave>& save = FlxG::save;
    if (!save || !save->data) return;
    // Each map read becomes the field itself, so later writes change the
    // map the save data holds. Anything but a map is ignored.
    auto adopt = [&](const char* field, MapRef& target) {
        const Value& stored = save->data->get(field);
        // A field that is absent or of another kind leaves the current map in place.
        if (stored.isMap()) target = stored.asMap();
    };
    adopt("weekScores", weekScores);
    adopt("songScores", songScores);
    adopt("songRating", songRating);
}

double Highscore::floorDecimal(double value, int decimals) {
    if (decimals < 1) return Math::floor(value);
    // Shifts the wanted decimals in front of the point, floors, and shifts back: 97.456 with 2
    // decimals becomes 9745.6, then 9745, then 97.45. Negative values move away from zero, as
    // floor does.
    double m = std::pow(10.0, decimals);
    return Math::floor(value * m) / m;
}

void Highscore::resetForTests() {
    // New maps are made instead of clearing the old ones, because save data that shares those
    // objects would be emptied too.
    songScores = ValueMap::make();
    songRating = ValueMap::make();
    weekScores = ValueMap::make();
}

// ---- Reflection ----

REFLECT_STATICS(Highscore, "Highscore") {
    using S = const std::string&;
    c.staticField("songScores", &Highscore::songScores);
    c.staticField("songRating", &Highscore::songRating);
    c.staticField("weekScores", &Highscore::weekScores);
    c.staticMethod("load", [] { Highscore::load(); });
    c.staticMethod("formatSong", [](S name, int diff) { return Highscore::formatSong(name, diff); });
    c.staticMethod("getScore", [](S song, int diff) { return Highscore::getScore(song, diff); });
    c.staticMethod("getRating", [](S song, int diff) { return Highscore::getRating(song, diff); });
    c.staticMethod("getWeekScore", [](S week, int diff) { return Highscore::getWeekScore(week, diff); });
    // The list at the end gives the defaults for the last three arguments; a rating of -1 means
    // that the stored rating is kept.
    c.staticMethod("saveScore", [](S song, int score, int diff, double rating) {
        Highscore::saveScore(song, score, diff, rating);
    }, {0, 0, -1.0});
    c.staticMethod("saveWeekScore", [](S week, int score, int diff) { Highscore::saveWeekScore(week, score, diff); },
                   {0, 0});
    c.staticMethod("resetSong", [](S song, int diff) { Highscore::resetSong(song, diff); }, {0});
    c.staticMethod("resetWeek", [](S week, int diff) { Highscore::resetWeek(week, diff); }, {0});
    c.staticMethod("setScore", [](S key, int score) { Highscore::setScore(key, score); });
    c.staticMethod("setRating", [](S key, double rating) { Highscore::setRating(key, rating); });
    c.staticMethod("setWeekScore", [](S key, int score) { Highscore::setWeekScore(key, score); });
    c.staticMethod("floorDecimal", [](double value, int decimals) { return Highscore::floorDecimal(value, decimals); });
}
