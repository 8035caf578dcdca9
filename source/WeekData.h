#pragma once
// One loaded week file and, through the statics, the week catalogue: the
// weeks of the base assets, of the shared mod root "mods/" and of every
// enabled mod folder, in a fixed order, without the weeks hidden in the
// current mode.
//
// Week files are "weeks/<name>.json" below a search root; the search roots
// are "mods/", "assets/", then the mod folders enabled by "modsList.txt"
// (listed ones in file order, unlisted ones after them).
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Object.h"
#include "core/Ref.h"
#include "core/Value.h"

class WeekData : public Object {
public:
    REFLECTED_CLASS()

    // Mod folder the week came from; empty for the base assets and "mods/".
    std::string folder;
    // Rows [song name, icon, [r, g, b]] as the file holds them; null when absent.
    ArrayRef songs;
    std::vector<std::string> weekCharacters;
    std::string weekBackground;
    std::string weekBefore;
    std::string storyName;
    std::string weekName;
    std::vector<int> freeplayColor;
    bool startUnlocked = false;
    bool hiddenUntilUnlocked = false;
    bool hideStoryMode = false;
    bool hideFreeplay = false;
    std::string difficulties;
    // The week's file name without ".json": its key everywhere.
    std::string fileName;

    WeekData() = default;
    WeekData(const Value& weekFile, std::string_view fileName);

    // File names of the catalogue, in catalogue order.
    static std::vector<std::string> weeksList;
    // The catalogue's weeks by file name (exactly the names of weeksList).
    static std::unordered_map<std::string, Ref<WeekData>> weeksLoaded;

    // Rebuilds the catalogue; isStoryMode chooses the filter.
    static void reloadWeekFiles(bool isStoryMode = false);
    // Loads one week file into the catalogue unless its name is there already.
    static void addWeek(const std::string& name, const std::string& path, const std::string& root, int rootIndex,
                        int fixedRoots);
    // The parsed week file; null when missing, empty or not valid JSON.
    static Value getWeekFile(std::string_view path);
    // The template record the week editors start from (new on each call).
    static Value createWeekFile();
    // The week at PlayState::storyWeek; null outside the catalogue.
    static Ref<WeekData> getCurrentWeek();
    // The file name at PlayState::storyWeek; empty outside the catalogue.
    static std::string getWeekFileName();
    static void setDirectoryFromWeek(const Ref<WeekData>& week = nullptr);
    // The active mod folder becomes the first "modsList.txt" line marked "|1".
    static void loadTheFirstEnabledMod();

    // How the catalogue reads the fields of a week file, for every reader of
    // week records (the week editor too). A text field takes strings as they
    // are and numbers or flags in their text form; anything else reads "".
    static bool readsAsText(const Value& v);
    static std::string textField(const Value& v);
    // A flag is true for JSON true or a number whose whole part is not 0.
    static bool flagField(const Value& v);
    // Every entry in its text form; no list reads as no entries.
    static std::vector<std::string> textList(const Value& v);

    // The search roots reloadWeekFiles uses, in order (also for tests).
    static std::vector<std::string> searchRoots();

    static void resetForTests();

private:
    static void take(const std::string& name, const Ref<WeekData>& week, bool isStoryMode);
};
