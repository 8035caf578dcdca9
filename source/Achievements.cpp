/*
 * Holds the achievement table, the unlocked map and the henchmen counter as shared statics, and
 * offers them to scripts. A tag is turned into a row index by a search of the table, and the index
 * into texts by nameAt and descriptionAt. Unlocks live apart from the table, in the map keyed by
 * tag, so unlocking changes no row. loadAchievements merges the save into this state, while
 * writing it back is left to others. Scripts can replace the table and the map, so the functions
 * test for null and check the type of what they read.
 */
#include "Achievements.h"

#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxSave.h"

namespace {

// Builds new rows on each call, so resetForTests also undoes changes made inside the old rows.
ArrayRef makeTable() {
    auto row = [](const char* name, const char* description, const char* tag, bool hidden) {
        return Value(ValueArray::make({name, description, tag, hidden}));
    };
    // Row order matters: AchievementObject uses the row index as the frame number in the icon
    // grid. "week1_nomiss" is row 1 and shows frame 1, so a row inserted above it would shift its
    // icon and those of all later rows.
    return ValueArray::make({
        row("Freaky on a Prellow Night", "Play on a Prellow... Night.", "prellow_night_play", true),
        row("She Calls Me Daddy Too", "Beat Week 1 on Hard with no Misses.", "week1_nomiss", false),
        row("No More Tricks", "Beat Week 2 on Hard with no Misses.", "week2_nomiss", false),
        row("Call Me The Hitman", "Beat Week 3 on Hard with no Misses.", "week3_nomiss", false),
        row("Lady Killer", "Beat Week 4 on Hard with no Misses.", "week4_nomiss", false),
        row("Missless Christmas", "Beat Week 5 on Hard with no Misses.", "week5_nomiss", false),
        row("Highscore!!", "Beat Week 6 on Hard with no Misses.", "week6_nomiss", false),
        row("You'll Pay For That...", "Beat Week 7 on Hard with no Misses.", "week7_nomiss", true),
        row("What a Tamble' Disaster!", "Complete a Song with a rating lower than 20%.", "ur_bad", false),
        row("Perfectionist", "Complete a Song with a rating of 100%.", "ur_good", false),
        row("Roadkill Enthusiast", "Watch the Henchmen die over 100 times.", "roadkill_enthusiast", false),
        row("Oversinging Much...?", "Hold down a note for 10 seconds.", "oversinging", false),
        row("Hyperactive", "Finish a Song without going Idle.", "hype", false),
        row("Just the Two of Us", "Finish a Song pressing only two keys.", "two_keys", false),
        row("Toaster Gamer", "Have you tried to run the game on a toaster?", "toastie", false),
        row("Debugger", "Beat the \"Test\" Stage from the Chart Editor.", "debugger", true),
    });
}

// Column of a table row; empty text for a row or column that is not there.
std::string cell(int index, int column) {
    // The negative test comes before the cast, which would turn the -1 of a failed tag search into
    // a huge index.
    if (!Achievements::achievementsStuff || index < 0) return {};
    const Value& row = Achievements::achievementsStuff->at(static_cast<std::size_t>(index));
    const Value& value = row.at(static_cast<std::size_t>(column));
    // A cell that holds something other than text, as a script's own table may, reads as empty and
    // is not converted.
    return value.isString() ? value.asString() : std::string();
}

}  // namespace

ArrayRef Achievements::achievementsStuff = makeTable();
MapRef Achievements::achievementsMap = ValueMap::make();
std::int32_t Achievements::henchmenDeath = 0;

// Scans from the top and skips rows whose tag is not text. "ur_bad" gives 8; an unknown tag gives
// -1, which nameAt and descriptionAt accept and answer with empty text.
int Achievements::getAchievementIndex(std::string_view tag) {
    if (!achievementsStuff) return -1;
    for (std::size_t i = 0; i < achievementsStuff->size(); ++i) {
        const Value& rowTag = achievementsStuff->at(i).at(2);
        if (rowTag.isString() && rowTag.asString() == tag) return static_cast<int>(i);
    }
    return -1;
}

bool Achievements::isAchievementUnlocked(std::string_view tag) {
    if (!achievementsMap) return false;
    const Value& value = achievementsMap->get(std::string(tag));
    // Only a boolean true counts. A missing tag, a number or the text "true" all read as locked.
    return value.isBool() && value.asBool();
}

// The tag is not checked against the table, so scripts can unlock tags of their own. Unlocking the
// same tag again leaves the map as it was but plays the sound once more, so callers that want
// silence should ask isAchievementUnlocked first.
void Achievements::unlockAchievement(std::string_view tag) {
    if (!achievementsMap) achievementsMap = ValueMap::make();
    achievementsMap->set(std::string(tag), true);
    if (FlxG::sound) FlxG::sound->play(Paths::sound("confirmMenu"), 0.7);
}

void Achievements::loadAchievements() {
    const Ref<FlxSave>& save = FlxG::save;
    // Without an open save the state in memory stays as it is.
    if (!save || !save->data) return;
    if (!achievementsMap) achievementsMap = ValueMap::make();
    // Merge rather than replace, so an unlock a script made since the last
    // save is not lost; the stored format stays a map of tag -> true.
    const Value& stored = save->data->get("achievementsMap");
    if (stored.isMap()) {
        // Entries other than true are passed over, so a stored false cannot lock again what was
        // unlocked in memory.
        for (const auto& [key, value] : stored.asMap()->entries())
            if (value.isBool() && value.asBool()) achievementsMap->set(key, true);
    }
    // The older format is a plain list of tags; each one becomes a true entry in the same map.
    const Value& legacy = save->data->get("achievementsUnlocked");
    if (legacy.isArray()) {
        for (const Value& tag : *legacy.asArray())
            if (tag.isString()) achievementsMap->set(tag, true);
    }
    const Value& counter = save->data->get("henchmenDeath");
    // A count already begun in memory wins: with 40 saved, 0 in memory becomes 40, but 3 stays 3.
    // Loading twice therefore adds nothing up.
    if (henchmenDeath == 0 && !counter.isNull()) henchmenDeath = counter.toInt();
}

std::string Achievements::nameAt(int index) { return cell(index, 0); }
std::string Achievements::descriptionAt(int index) { return cell(index, 1); }

void Achievements::resetForTests() {
    // Fresh objects replace the old ones, so a reference taken earlier keeps the old contents and
    // no longer affects lookups.
    achievementsStuff = makeTable();
    achievementsMap = ValueMap::make();
    henchmenDeath = 0;
}

// ---- Reflection ----

REFLECT_STATICS(Achievements, "Achievements") {
    using S = const std::string&;
    c.staticProperty("achievementsStuff", [] { return Achievements::achievementsStuff; },
                     [](ArrayRef table) { Achievements::achievementsStuff = std::move(table); });
    c.staticProperty("achievementsMap", [] { return Achievements::achievementsMap; },
                     [](MapRef map) { Achievements::achievementsMap = std::move(map); });
    c.staticField("henchmenDeath", &Achievements::henchmenDeath);
    // The lambdas take a std::string reference and pass it on to methods whose parameter is a
    // string_view.
    c.staticMethod("getAchievementIndex", [](S tag) { return Achievements::getAchievementIndex(tag); });
    c.staticMethod("isAchievementUnlocked", [](S tag) { return Achievements::isAchievementUnlocked(tag); });
    c.staticMethod("unlockAchievement", [](S tag) { Achievements::unlockAchievement(tag); });
    c.staticMethod("loadAchievements", [] { Achievements::loadAchievements(); });
}
