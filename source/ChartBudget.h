#pragma once
// What one song's chart may make: at most Song::kNoteBudget notes, and hold
// pieces only as far as the song lasts, with a total tied to what can be
// played (two pieces a step in each of the eight lanes) and never past
// Song::kHoldPieceBudget. A chart past either limit is cut there with one
// trace line naming the song; the song then plays what is left.
#include <cstddef>
#include <string>

#include "core/Value.h"

class ChartBudget {
public:
    // songEnd: the song's length in ms (its instrumental's, or the end of its
    // last note when it has none); stepCrochet: the step the holds are laid on.
    ChartBudget(std::string song, double songEnd, double stepCrochet);

    // Takes one note; false (traced once) when the budget is spent.
    bool takeNote();
    // Takes and returns the hold pieces a row at rowTime holding sustainLength
    // ms may have: Note::holdPieceCount of the part of the hold that lies
    // inside the song, at most what the budget has left.
    int takeHoldPieces(double rowTime, double sustainLength);

    // When the chart's last note ends, its hold included (0 without notes):
    // the song's end when there is no instrumental.
    static double lastNoteEnd(const Value& song);

private:
    std::string song_;
    double songEnd_;
    double stepCrochet_;
    std::size_t notesLeft_;
    std::size_t piecesLeft_;
    bool notesCut_ = false;
    bool piecesCut_ = false;
};
