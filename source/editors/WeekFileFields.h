#pragma once
// Typed reads and writes of a week record as the week editor's pages hold it
// (the parsed week file, edited in place and written back whole). Reads never
// fail: a missing or mistyped field reads as its default, as the catalogue
// reads it. Writes change only what they name and keep every other key.
//
// A song row is [name, icon, [red, green, blue]]. A row that is not a list,
// or is short, reads as an empty name, an empty icon and the default colour;
// the first write to it completes it in place, so every row the editor has
// touched is whole when it is saved.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "editors/EditorFileDialog.h"

class WeekFileFields {
public:
    // The colour of a song the editor adds.
    static constexpr std::array<int, 3> DEFAULT_COLOUR{146, 113, 253};
    // The icon of a song the editor adds.
    static constexpr std::string_view DEFAULT_ICON = "dad";

    // What a chosen file must hold to be taken as a week: weekCharacters as a
    // list and weekName as a text (a number or a flag counts).
    static std::span<const EditorFileDialog::RequiredKey> requiredKeys();

    static std::string text(const Value& week, std::string_view key);
    static bool flag(const Value& week, std::string_view key);
    // Sets a field of the record (nothing when the week is not a record).
    static void set(const Value& week, std::string_view key, Value value);

    // Entry i of weekCharacters; "" past its end.
    static std::string character(const Value& week, std::size_t i);
    // Entries 0 to 2 of weekCharacters (a new list when there is none).
    static void setCharacters(const Value& week, const std::array<std::string, 3>& names);

    // The song rows; null when songs is missing or not a list.
    static ArrayRef songs(const Value& week);
    // The song rows, a new empty list in the record when there is none.
    static ArrayRef writableSongs(const Value& week);
    static std::size_t songCount(const Value& week);

    static std::string rowName(const Value& row);
    static std::string rowIcon(const Value& row);
    // Whether the row names an icon as text (a number or null is no icon).
    static bool rowHasIcon(const Value& row);
    // A missing component reads as 0; a row without a colour list has the
    // default colour.
    static std::array<double, 3> rowColour(const Value& row);

    // Row i of songs (which holds it), completed in place into
    // [name, icon, [r, g, b]] with what it read as.
    static ArrayRef wholeRow(const ArrayRef& songs, std::size_t i);
    // The rows after the songs field was typed: one row per comma-separated
    // name (trimmed; an empty field is one empty name); rows past the last
    // name go, new names get a new row, and an existing row takes the new
    // name and keeps its icon and colour unless it has no icon.
    static void rebuildSongs(const Value& week, const std::string& typed);
    // A new row [name, DEFAULT_ICON, DEFAULT_COLOUR].
    static ArrayRef newRow(const std::string& name);
    static ArrayRef defaultColour();
};
