// The Note tab: the selected note's hold, time and type, and the note types
// the editor offers. Also the refresh that copies the selected entry into
// the Note and Events tabs.
#include <charconv>
#include <cmath>

#include "Conductor.h"
#include "FlxUIDropDownMenuCustom.h"
#include "Paths.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "editors/ChartingState.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "sys/FileSystem.h"

namespace {

// Text of an entry element that should be a string ("" for a missing one).
std::string textOf(const Value& value) { return value.isNull() ? std::string() : value.toString(); }

}  // namespace

// Returns pairs of a file's name without its ending and its path, as "Foo" for "Foo.txt". The
// common mods folder comes first, then the current mod's. A name found in both appears twice, so
// callers must drop repeats themselves. A folder that does not exist adds nothing.
std::vector<std::pair<std::string, std::string>> ChartingState::customFiles(const std::string& sub,
                                                                           const std::string& ending) {
    std::vector<std::pair<std::string, std::string>> found;
    const std::string folders[] = {"mods/" + sub + "/", "mods/" + Paths::currentModDirectory + "/" + sub + "/"};
    for (const std::string& folder : folders) {
        const std::optional<std::string> confined = Paths::confine(folder);
        if (!confined || !Paths::isFolderOnDisk(*confined)) continue;
        for (const std::string& entry : FileSystem::readDirectory(*confined)) {
            // The length test guarantees that the subtraction in `substr` below can't wrap below
            // zero.
            if (entry.size() < ending.size() || !StringTools::endsWith(entry, ending)) continue;
            const std::string path = *confined + "/" + entry;
            // A folder can carry the ending in its name too, and it is no file to read.
            if (Paths::isFolderOnDisk(path)) continue;
            found.emplace_back(entry.substr(0, entry.size() - ending.size()), path);
        }
    }
    return found;
}

// Builds the tab and numbers the note types. The hold stepper moves by half a step up to 32 steps:
// with a `stepCrochet` of 125 that is 62.5 at a time and at most 4000.
void ChartingState::addNoteUI() {
    auto page = makeRef<FlxUI>();
    page->name = "Note";

    // Step and maximum follow the tempo at the time the tab is built.
    stepperSusLength = makeRef<FlxUINumericStepper>(10, 25, Conductor::stepCrochet / 2, 0, 0,
                                                    Conductor::stepCrochet * 32);
    stepperSusLength->setValue(0);
    stepperSusLength->name = "note_susLength";
    blockPressWhileTypingOnStepper.push_back(stepperSusLength);

    strumTimeInputText = makeRef<FlxUIInputText>(10, 65, 180, "0");
    page->add(strumTimeInputText);
    blockPressWhileTypingOn.push_back(strumTimeInputText);

    // The two maps are inverses of each other and are filled together below, so both start empty.
    noteTypeMap.clear();
    noteTypeIntMap.clear();
    std::vector<std::string> displayNames;
    int counter = 0;
    // A type's number is its position in `displayNames`, its id in the drop-down and its key in
    // `noteTypeIntMap`. All three rise together here and must not drift apart.
    auto addType = [&](const std::string& name) {
        displayNames.push_back(name);
        noteTypeMap[name] = counter;
        noteTypeIntMap[counter] = name;
        ++counter;
    };
    // Built-in types go first, so their numbers do not depend on which mods are present. A custom
    // type whose name is already mapped is left out, which also covers a name found in both mod
    // folders.
    for (const std::string& name : noteTypeList) addType(name);
    for (const auto& [name, path] : customFiles("custom_notetypes", ".lua"))
        if (!noteTypeMap.contains(name)) addType(name);
    // The labels get their numbers only after the maps are filled, so the maps keep the plain
    // names that notes store. Row 0 keeps its bare name; a type at row 3 reads "3. " and its name.
    for (std::size_t i = 1; i < displayNames.size(); ++i)
        displayNames[i] = std::to_string(i) + ". " + displayNames[i];

    noteTypeDropDown = makeRef<FlxUIDropDownMenuCustom>(
        10, 105, FlxUIDropDownMenuCustom::makeStrIdLabelArray(displayNames, true),
        [this](const std::string& id) { chooseNoteType(id); });
    blockPressWhileScrolling.push_back(noteTypeDropDown);

    page->add(makeRef<FlxText>(10, 10, 0, "Sustain length:"));
    page->add(makeRef<FlxText>(10, 50, 0, "Strum time (in miliseconds):"));
    page->add(makeRef<FlxText>(10, 90, 0, "Note type:"));
    page->add(stepperSusLength);
    page->add(strumTimeInputText);
    page->add(noteTypeDropDown);
    UI_box->addGroup(page);
}

// Remembers the type even when no note is selected. Element 3 of a selected note takes the type's
// name rather than its number, or null for a number that is not in the map.
void ChartingState::chooseNoteType(const std::string& id) {
    currentType = Std::parseInt(id).value_or(0);
    if (!curSelectedNote || !isNoteEntry(Value(curSelectedNote))) return;
    auto found = noteTypeIntMap.find(currentType);
    curSelectedNote->set(3, found == noteTypeIntMap.end() ? Value() : Value(found->second));
    updateGrid();
}

// Gives a time as text that reads back as the same number, so that showing it in the field loses
// nothing. A value that is not a number is shown as its plain text, and a missing one as an empty
// field.
std::string ChartingState::timeText(const Value& time) {
    if (!time.isNumber()) return textOf(time);
    const double value = time.asFloat();
    std::string text = Std::string(value);
    // The finite test is needed because NaN never equals itself. For 0.30000000000000004, fifteen
    // digits give "0.3", which parses to another number, so the longer form below is used.
    if (!std::isfinite(value) || Std::parseFloat(text) == value) return text;
    // Fifteen digits do not hold every time: the shortest exact form then.
    char buffer[32];
    // The shortest exact form of a double takes at most 24 characters, so 32 are enough.
    // `to_chars` writes no terminating zero, which is why the string is built up to `result.ptr`.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Copies the selected entry into the widgets of both tabs and leaves the chart alone. A note is
// [time, lane, hold, type], an event entry [time, events], so the time is read from element 0 for
// both. With nothing selected the fields keep their last contents.
void ChartingState::updateNoteUI() {
    if (!curSelectedNote) return;
    const Value entry(curSelectedNote);
    if (isNoteEntry(entry)) {
        if (stepperSusLength) stepperSusLength->setValue(entry.at(2).isNumber() ? entry.at(2).asFloat() : 0);
        // A default-typed note (no type, or "") leaves the next note's type alone.
        const std::string type = textOf(entry.at(3));
        if (!type.empty()) {
            // A type name the editor doesn't know counts as type 0 and shows an empty label. For
            // the others the label is put together just as `addNoteUI` builds it; if one format
            // changes, the other must follow.
            auto found = noteTypeMap.find(type);
            currentType = found == noteTypeMap.end() ? 0 : found->second;
            if (noteTypeDropDown)
                noteTypeDropDown->set_selectedLabel(currentType <= 0 ? std::string()
                                                                     : std::to_string(currentType) + ". " + type);
        }
    } else {
        const Value& shown = curEventSelected >= 0 ? entry.at(1).at(static_cast<std::size_t>(curEventSelected))
                                                   : Value::null();
        // With the index at -1, or no event at it, `shown` is no array and the event fields stay
        // as they are.
        if (shown.isArray()) {
            if (eventDropDown) {
                eventDropDown->set_selectedLabel(textOf(shown.at(0)));
                // The label is set first and the id is then read back, which turns the event's
                // name into its row in `eventStuff`. Row 0 leaves the description unchanged.
                const std::optional<int> row = Std::parseInt(eventDropDown->get_selectedId());
                if (descText && row && *row > 0 && static_cast<std::size_t>(*row) < eventStuff.size())
                    descText->setText(eventStuff[static_cast<std::size_t>(*row)][1]);
            }
            if (value1InputText) value1InputText->setText(textOf(shown.at(1)));
            if (value2InputText) value2InputText->setText(textOf(shown.at(2)));
        }
    }
    // Reached for notes and event entries alike, so the field shows the time of whichever is
    // selected.
    if (strumTimeInputText) strumTimeInputText->setText(timeText(entry.at(0)));
}
