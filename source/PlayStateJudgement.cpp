// The play state's rating, receptor flashes and control lookups.
#include <algorithm>

#include "PlayState.h"
#include "StrumNote.h"
#include "core/Reflect.h"
#include "core/Std.h"

namespace {

// A row of the rating table that a script may have broken: [name, threshold].
const Value& ratingRowEntry(const Value& row, std::size_t index) {
    // Static because the function returns a reference, which must outlive the call.
    static const Value none;
    return row.isArray() ? row.at(index) : none;
}

// The name of the first row, of rows 0 to n-2, whose threshold is above the
// accuracy; none when no row matches.
std::optional<std::string> ratingNameFor(const ArrayRef& table, double accuracy) {
    if (!table || table->empty()) return std::nullopt;
    // Full accuracy takes the last row whatever its threshold; the loop below never reaches that
    // row.
    if (accuracy >= 1) {
        const Value& last = table->items.back();
        if (!last.isArray() || last.size() == 0) return std::nullopt;
        return Std::string(ratingRowEntry(last, 0));
    }
    // Written as i + 1 < size so that the unsigned size is never reduced below zero.
    for (std::size_t i = 0; i + 1 < table->size(); ++i) {
        const Value& row = table->items[i];
        const Value& threshold = ratingRowEntry(row, 1);
        if (threshold.isNull()) continue;
        // The first match wins, so thresholds must rise down the table. The comparison is strict:
        // with rows of 0.5 and 0.8 before the last, an accuracy of 0.5 takes the 0.8 row.
        if (threshold.toFloat() > accuracy) return Std::string(ratingRowEntry(row, 0));
    }
    return std::nullopt;
}

}  // namespace

// Scripts get the raw counters first, then may answer Function_Stop to skip the calculation. The
// rating fields are published either way, so after a stop they carry whatever values they already
// held.
void PlayState::RecalculateRating() {
    setOnLuas("score", songScore);
    setOnLuas("misses", songMisses);
    setOnLuas("hits", songHits);

    Value answer = callOnLuas("onRecalculateRating", {});
    if (!(answer == Value(TambleLua::Function_Stop))) {
        // Keeps the division below from running with a zero count.
        if (totalPlayed < 1) {
            ratingName = "?";
        } else {
            ratingPercent = std::clamp(totalNotesHit / totalPlayed, 0.0, 1.0);
            // When no row matches, the former name stays.
            if (auto name = ratingNameFor(ratingStuff, ratingPercent)) ratingName = *name;
        }
        std::string label;
        // Later tests override earlier ones, so the worst result decides: sicks with one bad and
        // no misses give "FC", 9 misses give "SDCB" and 10 give "Clear". With nothing hit or
        // missed the label is empty.
        if (sicks > 0) label = "SFC";
        if (goods > 0) label = "GFC";
        if (bads > 0 || shits > 0) label = "FC";
        if (songMisses > 0 && songMisses < 10) label = "SDCB";
        else if (songMisses >= 10) label = "Clear";
        ratingFC = label;
    }

    setOnLuas("rating", ratingPercent);
    setOnLuas("ratingName", ratingName);
    setOnLuas("ratingFC", ratingFC ? Value(*ratingFC) : Value());
}

// The id is a position in strumLineNotes for the opponent and in playerStrums for the player. An
// id out of range or an empty slot is ignored.
void PlayState::StrumPlayAnim(bool isDad, int id, double time) {
    const auto& group = isDad ? strumLineNotes : playerStrums;
    if (!group || id < 0 || id >= group->size()) return;
    Ref<StrumNote> strum = group->members[static_cast<std::size_t>(id)];
    if (!strum) return;
    strum->playAnim("confirm", true);
    strum->resetAnim = time;
}

// Looks the control up by its property name, so scripts' strings work as keys; without controls it
// answers false.
bool PlayState::getControl(const std::string& key) {
    Ref<Controls> set = controls();
    if (!set) return false;
    return Reflect::getProperty(Value(set), key).toBool();
}
