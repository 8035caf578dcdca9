// A week file chosen in the week editor: checked for its required keys, read
// through the editor's typed accessors, its rows completed and rebuilt from a
// typed songs field (the input's first line), then written back.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/Json.h"
#include "core/ValueArray.h"
#include "editors/EditorFileDialog.h"
#include "editors/WeekFileFields.h"

FUZZ_TARGET(weekeditor) {
    FuzzSupport::Sandbox sandbox;
    const std::string_view input = FuzzTargets::text(data, size);
    const std::size_t cut = input.find('\n');
    const std::string typed(input.substr(0, cut == std::string_view::npos ? 0 : cut));
    const std::string_view json = cut == std::string_view::npos ? input : input.substr(cut + 1);
    Value week = Json::parseOrNull(json, "weekeditor");
    if (!week.isRecord()) return;
    (void)EditorFileDialog::hasRequiredKeys(week, WeekFileFields::requiredKeys());

    for (const char* key : {"weekBackground", "storyName", "weekName", "weekBefore", "difficulties"})
        (void)WeekFileFields::text(week, key);
    for (const char* key : {"startUnlocked", "hiddenUntilUnlocked", "hideStoryMode", "hideFreeplay"})
        (void)WeekFileFields::flag(week, key);
    for (std::size_t i = 0; i < 4; ++i) (void)WeekFileFields::character(week, i);
    if (ArrayRef songs = WeekFileFields::songs(week)) {
        for (std::size_t i = 0; i < songs->size(); ++i) {
            const Value row = songs->at(i);
            (void)WeekFileFields::rowName(row);
            (void)WeekFileFields::rowIcon(row);
            (void)WeekFileFields::rowColour(row);
            if (i % 2 == 0) WeekFileFields::wholeRow(songs, i);
        }
    }
    WeekFileFields::rebuildSongs(week, typed);
    WeekFileFields::setCharacters(week, {"a", "b", "c"});
    (void)Json::stringify(week, "\t");
}
