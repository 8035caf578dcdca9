/*
 * Builds a catalogue of weeks from JSON files below several search roots and tells which week is
 * current. reloadWeekFiles empties the two shared statics, gets the roots from searchRoots and
 * passes each file through loadWeek and then take, which filters by mode and writes both statics
 * together. The first file accepted under a name wins, so the order of the roots decides which one
 * is used. getWeekFileName and getCurrentWeek look up PlayState::storyWeek in those statics, so
 * they find nothing until the catalogue is filled.
 */
#include "WeekData.h"

#include <algorithm>

#include "CoolUtil.h"
#include "Paths.h"
#include "PlayState.h"
#include "core/ClassBuilder.h"
#include "core/Json.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "sys/FileSystem.h"

std::vector<std::string> WeekData::weeksList;
std::unordered_map<std::string, Ref<WeekData>> WeekData::weeksLoaded;

namespace {

constexpr std::string_view kModList = "modsList.txt";
// searchRoots puts "mods/" and "assets/" at indices 0 and 1, so an index of 2 or more means a
// single mod folder. Change this number together with that list.
constexpr int kFixedRoots = 2;

std::vector<int> intList(const Value& v) {
    // A value that is not an array reads as no entries, so a missing colour gives an empty list
    // and not three zeros.
    std::vector<int> out;
    if (!v.isArray()) return out;
    for (const Value& item : *v.asArray()) out.push_back(item.toInt());
    return out;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// "mods/<folder>/" gives <folder>.
std::string folderOfRoot(const std::string& root) {
    // "mods/" itself gives an empty name, and a root without the prefix loses just its final
    // slash.
    std::string folder = root;
    if (StringTools::startsWith(folder, "mods/")) folder.erase(0, 5);
    if (StringTools::endsWith(folder, "/")) folder.pop_back();
    return folder;
}

// Entry names of a folder (the path is checked first), in the order every
// platform lists folders alike.
std::vector<std::string> listFolder(const std::string& path) {
    // A path that confine turns down lists as an empty folder, so the loop in reloadWeekFiles has
    // nothing to do.
    std::optional<std::string> checked = Paths::confine(path);
    return checked ? FileSystem::readDirectory(*checked) : std::vector<std::string>{};
}

Ref<WeekData> loadWeek(const std::string& name, const std::string& path, const std::string& root, int rootIndex,
                       int fixedRoots) {
    Value file = WeekData::getWeekFile(path);
    if (file.isNull()) return nullptr;
    auto week = makeRef<WeekData>(file, name);
    // The index decides here, not the text of the root. A week from a fixed root keeps an empty
    // folder, which setDirectoryFromWeek reads as no mod.
    if (rootIndex >= fixedRoots) week->folder = folderOfRoot(root);
    return week;
}

}  // namespace

bool WeekData::readsAsText(const Value& v) { return v.isString() || v.isNumber() || v.isBool(); }

std::string WeekData::textField(const Value& v) {
    if (v.isString()) return v.asString();
    if (readsAsText(v)) return v.toString();
    return {};
}

bool WeekData::flagField(const Value& v) {
    if (v.isBool()) return v.asBool();
    // 0.5 becomes 0 and reads false, -1 reads true. Text falls through to false, even the string
    // "true".
    if (v.isNumber()) return v.toInt() != 0;
    return false;
}

std::vector<std::string> WeekData::textList(const Value& v) {
    std::vector<std::string> out;
    if (!v.isArray()) return out;
    for (const Value& item : *v.asArray()) out.push_back(item.toString());
    return out;
}

WeekData::WeekData(const Value& weekFile, std::string_view name) : fileName(name) {
    const Value& rows = weekFile.get("songs");
    // songs also stays null when the entry is there but is no array, so readers have to test it
    // before use.
    if (rows.isArray()) songs = rows.asArray();
    weekCharacters = textList(weekFile.get("weekCharacters"));
    weekBackground = textField(weekFile.get("weekBackground"));
    weekBefore = textField(weekFile.get("weekBefore"));
    storyName = textField(weekFile.get("storyName"));
    weekName = textField(weekFile.get("weekName"));
    freeplayColor = intList(weekFile.get("freeplayColor"));
    startUnlocked = flagField(weekFile.get("startUnlocked"));
    hiddenUntilUnlocked = flagField(weekFile.get("hiddenUntilUnlocked"));
    hideStoryMode = flagField(weekFile.get("hideStoryMode"));
    hideFreeplay = flagField(weekFile.get("hideFreeplay"));
    difficulties = textField(weekFile.get("difficulties"));
}

std::vector<std::string> WeekData::searchRoots() {
    // Both are present whatever the mod list says. As "mods/" comes first, a week file there takes
    // precedence over a base week of the same name.
    std::vector<std::string> roots{"mods/", "assets/"};
    std::vector<std::string> disabled;
    // The mod list decides by each folder's first line; unlisted folders follow.
    for (const std::string& line : CoolUtil::coolTextFile(kModList)) {
        std::vector<std::string> fields = StringTools::split(StringTools::trim(line), "|");
        // "a|0" splits into "a" and "0" and disables the folder. A line without a bar, plain "a",
        // counts as enabled.
        if (fields.size() > 1 && fields[1] == "0") {
            disabled.push_back(fields[0]);
            continue;
        }
        const std::string& folder = fields[0];
        if (folder.empty()) continue;
        std::string dir = "mods/" + folder;
        // After "a|1" a later "a|0" does not take the root away again, and after "a|0" a later
        // "a|1" does not add it.
        if (Paths::isFolderOnDisk(dir) && !Paths::ignoreModFolders.contains(folder) && !contains(disabled, folder) &&
            !contains(roots, dir + "/"))
            roots.push_back(dir + "/");
    }
    // This pass needs the finished disabled list: a folder the mod list does not name is enabled
    // by default.
    for (const std::string& folder : Paths::getModDirectories()) {
        std::string dir = "mods/" + folder + "/";
        if (!contains(disabled, folder) && !contains(roots, dir)) roots.push_back(dir);
    }
    return roots;
}

void WeekData::take(const std::string& name, const Ref<WeekData>& week, bool isStoryMode) {
    // A week hidden in this mode leaves no entry, so its name stays free and a file of that name
    // under a later root can still be taken.
    if (isStoryMode ? week->hideStoryMode : week->hideFreeplay) return;
    // The map and the list must hold the same names. Callers test the name beforehand, since a
    // second push would list the week twice.
    weeksLoaded[name] = week;
    weeksList.push_back(name);
}

void WeekData::reloadWeekFiles(bool isStoryMode) {
    // Cleared before loading, because the name checks further down would otherwise keep the old
    // weeks.
    weeksList.clear();
    weeksLoaded.clear();
    const std::vector<std::string> roots = searchRoots();
    const int rootCount = static_cast<int>(roots.size());

    // The base week list fixes the order of the weeks it names.
    for (const std::string& name : CoolUtil::coolTextFile("assets/weeks/weekList.txt")) {
        for (int i = 0; i < rootCount; ++i) {
            // Ends the search at the first root that gave a week, and also passes over a name the
            // list holds twice.
            if (weeksLoaded.count(name)) break;
            Ref<WeekData> week = loadWeek(name, roots[i] + "weeks/" + name + ".json", roots[i], i, kFixedRoots);
            if (week) take(name, week, isStoryMode);
        }
    }

    // The second pass adds the weeks still missing, root by root: first those in the root's own
    // weekList.txt, in that order, then the other files of the folder. addWeek skips names that
    // are already loaded.
    for (int i = 0; i < rootCount; ++i) {
        const std::string wdir = roots[i] + "weeks/";
        if (!Paths::isFolderOnDisk(wdir)) continue;
        for (const std::string& name : CoolUtil::coolTextFile(wdir + "weekList.txt")) {
            std::string path = wdir + name + ".json";
            if (Paths::existsOnDisk(path)) addWeek(name, path, roots[i], i, kFixedRoots);
        }
        for (const std::string& entry : listFolder(wdir)) {
            std::string path = wdir + entry;
            // Cutting five characters drops ".json", so "week1.json" gives the name "week1". A
            // folder whose name ends that way is left out.
            if (!Paths::isFolderOnDisk(path) && StringTools::endsWith(entry, ".json"))
                addWeek(entry.substr(0, entry.size() - 5), path, roots[i], i, kFixedRoots);
        }
    }
}

void WeekData::addWeek(const std::string& name, const std::string& path, const std::string& root, int rootIndex,
                       int fixedRoots) {
    // Tested before the file is read, so a repeated name costs no parsing and cannot replace the
    // loaded week.
    if (weeksLoaded.count(name)) return;
    Ref<WeekData> week = loadWeek(name, path, root, rootIndex, fixedRoots);
    if (week) take(name, week, PlayState::isStoryMode);
}

Value WeekData::getWeekFile(std::string_view path) {
    std::optional<std::string> text = Paths::readTextOnDisk(path);
    if (!text || text->empty()) return nullptr;
    // A file that is not valid JSON counts as an empty week file.
    Value parsed = Json::parseOrNull(*text, path);
    // Valid JSON with a list or a number at the top is turned down as well, so the constructor
    // gets a record to read its fields from.
    if (!parsed.isRecord()) return nullptr;
    return parsed;
}

Value WeekData::createWeekFile() {
    // Each row gets a colour array of its own, so editing one song's colour leaves the others
    // alone.
    auto row = [](const char* song) {
        return Value(ValueArray::make({song, "dad", ValueArray::make({146, 113, 253})}));
    };
    // The order the week editor writes a new week in.
    return ValueRecord::make({
        {"songs", ValueArray::make({row("Bopeebo"), row("Fresh"), row("Dad Battle")})},
        {"hiddenUntilUnlocked", false},
        {"hideFreeplay", false},
        {"weekBackground", "stage"},
        {"difficulties", ""},
        {"weekCharacters", ValueArray::make({"dad", "bf", "gf"})},
        {"storyName", "Your New Week"},
        {"weekName", "Custom Week"},
        {"freeplayColor", ValueArray::make({146, 113, 253})},
        {"hideStoryMode", false},
        {"weekBefore", "tutorial"},
        {"startUnlocked", true},
    });
}

Ref<WeekData> WeekData::getCurrentWeek() {
    std::string name = getWeekFileName();
    if (name.empty()) return nullptr;
    // find is used because the subscript operator would insert a null week under an unknown name.
    auto it = weeksLoaded.find(name);
    return it == weeksLoaded.end() ? nullptr : it->second;
}

std::string WeekData::getWeekFileName() {
    int index = PlayState::storyWeek;
    // With three weeks, 0 to 2 are valid, while -1 and 3 give an empty name. In an empty catalogue
    // every index does.
    if (index < 0 || index >= static_cast<int>(weeksList.size())) return {};
    return weeksList[static_cast<std::size_t>(index)];
}

void WeekData::setDirectoryFromWeek(const Ref<WeekData>& week) {
    Paths::currentModDirectory = (week && !week->folder.empty()) ? week->folder : std::string();
}

void WeekData::loadTheFirstEnabledMod() {
    // Cleared first, so a missing list or one without a marked line leaves no mod active.
    Paths::currentModDirectory.clear();
    std::optional<std::string> text = Paths::readFixedFile(kModList);
    if (!text) return;
    for (const std::string& line : CoolUtil::listFromString(*text)) {
        std::vector<std::string> fields = StringTools::split(line, "|");
        // The mark is required here: plain "a" is passed over, although searchRoots takes it as
        // enabled.
        if (fields.size() > 1 && fields[1] == "1") {
            Paths::currentModDirectory = fields[0];
            return;
        }
    }
}

void WeekData::resetForTests() {
    weeksList.clear();
    weeksLoaded.clear();
}

// ---- Reflection: scripts read weeks and the catalogue by name ----

REFLECT_CLASS(WeekData, "WeekData", Object) {
    using S = const std::string&;
    c.field("folder", &WeekData::folder);
    c.field("songs", &WeekData::songs);
    c.field("weekCharacters", &WeekData::weekCharacters);
    c.field("weekBackground", &WeekData::weekBackground);
    c.field("weekBefore", &WeekData::weekBefore);
    c.field("storyName", &WeekData::storyName);
    c.field("weekName", &WeekData::weekName);
    c.field("freeplayColor", &WeekData::freeplayColor);
    c.field("startUnlocked", &WeekData::startUnlocked);
    c.field("hiddenUntilUnlocked", &WeekData::hiddenUntilUnlocked);
    c.field("hideStoryMode", &WeekData::hideStoryMode);
    c.field("hideFreeplay", &WeekData::hideFreeplay);
    c.field("difficulties", &WeekData::difficulties);
    c.field("fileName", &WeekData::fileName);
    c.staticField("weeksList", &WeekData::weeksList);
    c.staticProperty("weeksLoaded", [] {
        // Filled by walking weeksList, because the unordered map has no order to rely on. Each
        // read makes a new map, so entries a script adds to it do not reach the catalogue.
        MapRef map = ValueMap::make();
        for (const std::string& name : WeekData::weeksList) map->set(name, Value(WeekData::weeksLoaded[name]));
        return map;
    });
    c.staticMethod("reloadWeekFiles", [](bool isStoryMode) { WeekData::reloadWeekFiles(isStoryMode); }, {false});
    c.staticMethod("addWeek", [](S name, S path, S root, int index, int fixed) {
        WeekData::addWeek(name, path, root, index, fixed);
    });
    c.staticMethod("getWeekFile", [](S path) { return WeekData::getWeekFile(path); });
    c.staticMethod("createWeekFile", [] { return WeekData::createWeekFile(); });
    c.staticMethod("getCurrentWeek", [] { return WeekData::getCurrentWeek(); });
    c.staticMethod("getWeekFileName", [] {
        // Scripts get null where C++ callers get an empty string.
        std::string name = WeekData::getWeekFileName();
        return name.empty() ? Value() : Value(name);
    });
    c.staticMethod("setDirectoryFromWeek", [](Ref<WeekData> week) { WeekData::setDirectoryFromWeek(week); });
    c.staticMethod("loadTheFirstEnabledMod", [] { WeekData::loadTheFirstEnabledMod(); });
}
