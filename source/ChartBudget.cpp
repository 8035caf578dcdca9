/*
 * Limits how many notes and hold pieces one song's chart can produce. The constructor works out
 * both allowances once; takeNote and takeHoldPieces then draw them down as rows become notes, and
 * each traces its limit a single time, guarded by its own flag. lastNoteEnd stands apart from that
 * state: it scans a chart for the moment its last note ends.
 */
#include "ChartBudget.h"

#include <algorithm>
#include <cmath>

#include "Note.h"
#include "Song.h"
#include "core/Trace.h"

namespace {

// Eight lanes, each of which can play at most two pieces a step (a one-step
// hold right after another).
constexpr double kPiecesPerStep = 16;

std::size_t pieceBudget(double songEnd, double stepCrochet) {
    // Written as negations so that NaN, which fails every such comparison, also gives no pieces.
    if (!(stepCrochet > 0) || !(songEnd > 0)) return 0;
    // A song of 60000 ms at 150 ms a step gives 16 * (400 + 1) = 6416 pieces. The cap is tested on
    // doubles, so a huge quotient is never cast to an integer type it does not fit.
    const double playable = kPiecesPerStep * (std::floor(songEnd / stepCrochet) + 1);
    const double total = static_cast<double>(Song::kHoldPieceBudget);
    return playable >= total ? Song::kHoldPieceBudget : static_cast<std::size_t>(playable);
}

}  // namespace

ChartBudget::ChartBudget(std::string song, double songEnd, double stepCrochet)
    : song_(std::move(song)),
      songEnd_(std::isfinite(songEnd) ? songEnd : 0),
      stepCrochet_(stepCrochet),
      notesLeft_(Song::kNoteBudget),
      piecesLeft_(pieceBudget(songEnd_, stepCrochet)) {}

bool ChartBudget::takeNote() {
    if (notesLeft_ > 0) {
        --notesLeft_;
        return true;
    }
    if (!notesCut_)
        Log::trace("Song \"" + song_ + "\" has more than " + std::to_string(Song::kNoteBudget) +
                   " notes: the notes past that are left out");
    notesCut_ = true;
    return false;
}

int ChartBudget::takeHoldPieces(double rowTime, double sustainLength) {
    // A hold ends at the song's end at the latest.
    const double inside = std::min(sustainLength, songEnd_ - rowTime);
    const int wanted = Note::holdPieceCount(inside, stepCrochet_);
    if (wanted <= 0) return 0;
    const auto given = std::min(static_cast<std::size_t>(wanted), piecesLeft_);
    piecesLeft_ -= given;
    if (given < static_cast<std::size_t>(wanted) && !piecesCut_) {
        // The full allowance is worked out again for the message, as piecesLeft_ has already been
        // drawn down.
        Log::trace("Song \"" + song_ + "\" holds longer than can be played: its holds stop at " +
                   std::to_string(pieceBudget(songEnd_, stepCrochet_)) + " pieces");
        piecesCut_ = true;
    }
    return static_cast<int>(given);
}

double ChartBudget::lastNoteEnd(const Value& song) {
    double last = 0;
    const Value& sections = song.get("notes");
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const Value& rows = sections.at(s).get("sectionNotes");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const Value& row = rows.at(r);
            const Value& time = row.at(0);
            const Value& hold = row.at(2);
            if (!time.isNumber() || !std::isfinite(time.asFloat())) continue;
            double end = time.asFloat();
            if (hold.isNumber() && hold.asFloat() > 0) end += hold.asFloat();
            // A row whose end overflows to infinity is passed over, so the result stays finite.
            if (std::isfinite(end)) last = std::max(last, end);
        }
    }
    return last;
}
