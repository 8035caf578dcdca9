/*
 * Turns a chart's section rows into notes and puts a note list in time order. append filters each
 * row by lane and start time, charges it to a ChartBudget, builds the head, lets the caller's
 * hooks adjust and place it, and adds its hold pieces. The list comes out in chart order, so a
 * caller that needs ascending times runs sortByTime afterwards.
 */
#include "ChartNoteRows.h"

#include <cmath>

#include "ChartBudget.h"
#include "Conductor.h"
#include "PlayState.h"
#include "core/StableSort.h"
#include "core/Std.h"
#include "editors/ChartingState.h"
#include "flixel/math/FlxPoint.h"

namespace {

// A number of a chart row; anything else reads as 0.
double rowNumber(const Value& v) { return v.isNumber() ? v.asFloat() : 0; }

}  // namespace

void ChartNoteRows::append(const Value& chart, SharedList<Ref<Note>>& notes, const Options& options) {
    ChartBudget budget(options.song, options.songEnd, Conductor::stepCrochet);
    const Value& sections = chart.get("notes");
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const Value& section = sections.at(s);
        const bool mustHit = section.getBool("mustHitSection");
        const Value& rows = section.get("sectionNotes");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const Value& row = rows.at(r);
            const Value& laneValue = row.at(1);
            if (!laneValue.isNumber() || !(options.takesLane && options.takesLane(laneValue.asFloat()))) continue;
            const double time = rowNumber(row.at(0));
            // The negated test also drops a NaN time when a start time is set.
            if (options.fromTime && !(time >= *options.fromTime)) continue;
            // This leaves only the current section. Later sections get here again and are refused
            // at their first accepted row, without a second trace line.
            if (!budget.takeNote()) break;
            const double rawLane = laneValue.asFloat();

            // Lane 6 becomes column 2, and being above 3 it belongs to the side the section does
            // not name. The previous note is whatever was appended last, which may be a hold piece
            // of an earlier row.
            auto head = makeRef<Note>(time, toInt32(std::fmod(rawLane, 4)), notes.back());
            head->mustPress = rawLane > 3 ? !mustHit : mustHit;
            head->sustainLength = rowNumber(row.at(2));
            if (options.prepareHead) options.prepareHead(head, section, rawLane);
            const Value& type = row.at(3);
            head->set_noteType(type.isString() ? type.asString() : ChartingState::noteTypeOf(type));
            head->scrollFactor->set(0, 0);
            notes.push_back(head);

            // The length is read back from the head, so a change made by prepareHead or by setting
            // the type decides how many pieces are laid.
            const int pieces = budget.takeHoldPieces(time, head->sustainLength);
            for (const Ref<Note>& piece :
                 Note::makeHoldChain(head, time, Conductor::stepCrochet, options.songSpeed, pieces)) {
                notes.push_back(piece);
                if (options.place) options.place(piece);
            }
            if (options.place) options.place(head);
        }
    }
}

void ChartNoteRows::sortByTime(SharedList<Ref<Note>>& notes) {
    // The merge sort runs over (time, place) pairs: the comparisons of
    // PlayState::sortByShit, so the same order, without reaching into every
    // note (and counting its handles) at each pass.
    std::vector<std::pair<double, std::size_t>> order;
    order.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Ref<Note> note = notes[i];
        if (!note) {
            // A hole compares equal to everything: sorted as the notes themselves.
            std::vector<Ref<Note>> sorted = notes.snapshot();
            stableMergeSort(sorted,
                            [](const Ref<Note>& a, const Ref<Note>& b) { return PlayState::sortByShit(a, b) < 0; });
            notes.clear();
            notes.reserve(sorted.size());
            for (const auto& each : sorted) notes.push_back(each);
            return;
        }
        order.emplace_back(note->strumTime, i);
    }
    stableMergeSort(order, [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Value> sorted;
    sorted.reserve(order.size());
    // The places index the list as it still stands, so the entries are gathered before it is
    // cleared.
    for (const auto& [time, place] : order) sorted.push_back(notes.values()[place]);
    notes.clear();
    notes.reserve(sorted.size());
    for (Value& each : sorted) notes.values().push_back(std::move(each));
}
