/*
 * Reads and edits the fields of a parsed week record on behalf of the editor pages. Text and flag
 * reads go through the coercions of WeekData, so an odd type in a file yields a value rather than
 * an error. Writes act on the record and lists that the week value refers to, so nothing has to be
 * handed back. A typed song list passes from rebuildSongs through writableSongs and wholeRow,
 * which supply a missing list and complete a row before its parts are changed.
 */
#include "editors/WeekFileFields.h"

#include "WeekData.h"
#include "core/StringTools.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"

namespace {

constexpr std::size_t NAME = 0;
constexpr std::size_t ICON = 1;
constexpr std::size_t COLOUR = 2;

constexpr EditorFileDialog::RequiredKey REQUIRED_KEYS[] = {
    {"weekCharacters", EditorFileDialog::Holds::List},
    {"weekName", EditorFileDialog::Holds::Anything, WeekData::readsAsText},
};

}  // namespace

std::span<const EditorFileDialog::RequiredKey> WeekFileFields::requiredKeys() { return REQUIRED_KEYS; }

std::string WeekFileFields::text(const Value& week, std::string_view key) {
    return WeekData::textField(week.get(key));
}

bool WeekFileFields::flag(const Value& week, std::string_view key) { return WeekData::flagField(week.get(key)); }

void WeekFileFields::set(const Value& week, std::string_view key, Value value) {
    if (RecordRef record = week.asRecord()) record->set(key, std::move(value));
}

std::string WeekFileFields::character(const Value& week, std::size_t i) {
    return WeekData::textField(week.get("weekCharacters").at(i));
}

void WeekFileFields::setCharacters(const Value& week, const std::array<std::string, 3>& names) {
    RecordRef record = week.asRecord();
    if (!record) return;
    ArrayRef list = record->get("weekCharacters").asArray();
    if (!list) {
        list = ValueArray::make();
        record->set("weekCharacters", list);
    }
    // Entries after the third are left alone, so a list of five names keeps its last two.
    for (std::size_t i = 0; i < names.size(); ++i) list->set(i, names[i]);
}

ArrayRef WeekFileFields::songs(const Value& week) { return week.get("songs").asArray(); }

ArrayRef WeekFileFields::writableSongs(const Value& week) {
    ArrayRef list = songs(week);
    if (list) return list;
    list = ValueArray::make();
    set(week, "songs", list);
    return list;
}

std::size_t WeekFileFields::songCount(const Value& week) {
    ArrayRef list = songs(week);
    return list ? list->size() : 0;
}

std::string WeekFileFields::rowName(const Value& row) { return WeekData::textField(row.at(NAME)); }

std::string WeekFileFields::rowIcon(const Value& row) {
    return rowHasIcon(row) ? row.at(ICON).asString() : std::string();
}

bool WeekFileFields::rowHasIcon(const Value& row) { return row.at(ICON).isString(); }

std::array<double, 3> WeekFileFields::rowColour(const Value& row) {
    const Value& colour = row.at(COLOUR);
    if (!colour.isArray()) return {DEFAULT_COLOUR[0], DEFAULT_COLOUR[1], DEFAULT_COLOUR[2]};
    std::array<double, 3> rgb{};
    for (std::size_t k = 0; k < rgb.size(); ++k) {
        const Value& component = colour.at(k);
        // A component stored as text reads as 0, whereas a colour that is no list at all gets the
        // default.
        rgb[k] = component.isNumber() ? component.asFloat() : 0;
    }
    return rgb;
}

ArrayRef WeekFileFields::wholeRow(const ArrayRef& songs, std::size_t i) {
    if (!songs) return nullptr;
    // This copy keeps the old row value alive after its slot is replaced, so the parts filled in
    // below still come from what the row held before.
    const Value read = songs->at(i);
    ArrayRef row = read.asArray();
    if (!row) {
        row = ValueArray::make();
        songs->set(i, row);
    }
    // Missing parts take what the row read as; parts it holds stay.
    if (row->at(NAME).isNull()) row->set(NAME, rowName(read));
    if (row->at(ICON).isNull()) row->set(ICON, rowIcon(read));
    ArrayRef colour = row->at(COLOUR).asArray();
    if (!colour) {
        const std::array<double, 3> rgb = rowColour(read);
        row->set(COLOUR, ValueArray::make({rgb[0], rgb[1], rgb[2]}));
    } else {
        // Pads with 0, which is also what rowColour reads for a missing component: [10, 20]
        // becomes [10, 20, 0] and shows the same colour as before.
        for (std::size_t k = colour->size(); k < 3; ++k) colour->set(k, 0);
    }
    return row;
}

ArrayRef WeekFileFields::newRow(const std::string& name) {
    return ValueArray::make({name, std::string(DEFAULT_ICON), defaultColour()});
}

ArrayRef WeekFileFields::defaultColour() {
    return ValueArray::make({DEFAULT_COLOUR[0], DEFAULT_COLOUR[1], DEFAULT_COLOUR[2]});
}

void WeekFileFields::rebuildSongs(const Value& week, const std::string& typed) {
    std::vector<std::string> names = StringTools::split(StringTools::trim(typed), ",");
    if (names.empty()) names.emplace_back();
    for (std::string& name : names) name = StringTools::trim(name);

    ArrayRef songs = writableSongs(week);
    if (!songs) return;
    while (songs->size() > names.size()) songs->items.pop_back();
    // Rows are matched to names by position. When "a, b, c" is changed to "b, c", the first row is
    // renamed b but keeps the icon and colour of a, and the third row is gone.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i >= songs->size()) {
            songs->push(newRow(names[i]));
            continue;
        }
        // Must be asked before wholeRow, which fills a missing icon with an empty text. After that
        // the row would count as having an icon and the defaults below would be skipped.
        const bool hadIcon = rowHasIcon(songs->at(i));
        ArrayRef row = wholeRow(songs, i);
        row->set(NAME, names[i]);
        if (!hadIcon) {
            row->set(ICON, std::string(DEFAULT_ICON));
            row->set(COLOUR, defaultColour());
        }
    }
}
