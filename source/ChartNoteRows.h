#pragma once
// The notes of a chart's sections as the play state and the chart editor's
// test play make them: every row of "sectionNotes" whose lane the caller
// takes becomes a note (lane value mod 4, the player's by the section's
// "mustHitSection", lanes 4 to 7 the other side's), followed by its hold
// pieces; rows past the song's budget are left out. Each screen keeps its
// own lane rule, start time and placement.
#include <functional>
#include <optional>
#include <string>

#include "Note.h"
#include "core/SharedList.h"
#include "core/Value.h"

class ChartNoteRows {
public:
    struct Options {
        // The row's lane value (a number) makes a note; a missing lane never does.
        std::function<bool(double lane)> takesLane;
        // When set, rows before this time (ms) are left out.
        std::optional<double> fromTime;
        // The speed the hold pieces' lead is measured by (Note::makeHoldChain).
        double songSpeed = 1;
        // The song's name and length (ms) for its budget (ChartBudget).
        std::string song;
        double songEnd = 0;
        // A head with its side and hold length, before its type is set (the
        // type may change what is set here): (head, its section, raw lane).
        std::function<void(const Ref<Note>&, const Value& section, double rawLane)> prepareHead;
        // Each note appended: the hold pieces right after each is appended,
        // the head after its pieces.
        std::function<void(const Ref<Note>&)> place;
    };

    // Appends the chart's notes to notes, in chart order (each new note's
    // previous note is the list's last).
    static void append(const Value& chart, SharedList<Ref<Note>>& notes, const Options& options);
    // Ascending time; equal times keep their order.
    static void sortByTime(SharedList<Ref<Note>>& notes);
};
