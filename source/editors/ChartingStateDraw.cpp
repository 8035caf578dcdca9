// The chart as the grid shows it: the sprites of the shown section's notes,
// holds, type labels and events, the dimmed preview of the next section,
// the two heads over the grid. The groups are thrown away and rebuilt from
// the chart whenever the chart, the section or the zoom changes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Conductor.h"
#include "HealthIcon.h"
#include "Note.h"
#include "Paths.h"
#include "Section.h"
#include "Song.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "editors/AttachedFlxText.h"
#include "editors/ChartingState.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "lime/media/AudioBuffer.h"
#include "openfl/display/BitmapData.h"
#include "openfl/geom/Rectangle.h"

namespace {

// Labels and sprites above this y are drawn here instead.
constexpr double kHighestY = -150;
constexpr double kNextSectionAlpha = 0.6;

// clear() only empties the group, so each member is destroyed first. The walk uses a snapshot,
// which stays intact whatever happens to the group meanwhile.
template <class T>
void throwAway(FlxTypedGroup<T>& group) {
    for (const Ref<T>& member : group.members.snapshot())
        if (member) member->destroy();
    group.clear();
}

// An entry whose first item is not a number counts as time 0, so it is still drawn, at the time
// the editing code will look for.
double timeOf(const Value& entry) { return entry.at(0).isNumber() ? entry.at(0).asFloat() : 0; }

}  // namespace

// Note placement, the waveform and the mouse area all take the length from here, so they agree on
// how long a section with a bad length is.
double ChartingState::sectionSpanSteps(const Value& section) {
    // A length below 1 would divide by 0: it counts as 16.
    const int steps = Section::stepsIn(section);
    return steps < 1 ? 16 : steps;
}

// Every drawn note is destroyed and made anew, so a Note reference held from before the call no
// longer stands for anything on the grid. The tempo is settled before any sprite is made, because
// setupNoteData() and setupSusNote() both read the step length.
void ChartingState::updateGrid() {
    // The five groups are created together, so testing one is enough to tell that create() has not
    // reached them yet.
    if (!curRenderedNotes) return;
    throwAway(*curRenderedNotes);
    throwAway(*curRenderedSustains);
    throwAway(*curRenderedNoteType);
    throwAway(*nextRenderedNotes);
    throwAway(*nextRenderedSustains);

    const Value shown = sectionAt(curSection);
    // The section's own tempo change wins. Otherwise the last valid change before it applies, and
    // failing that the song's tempo: with a song at 150 and a change to 180 in section 2, section
    // 5 is shown at 180.
    if (shown.getBool("changeBPM") && Song::isTempo(shown.getFloat("bpm"))) {
        Conductor::changeBPM(shown.getFloat("bpm"));
    } else {
        double bpm = Song::tempoOf(_song);
        for (int i = 0; i < curSection; ++i) {
            const Value section = sectionAt(i);
            if (section.getBool("changeBPM") && Song::isTempo(section.getFloat("bpm"))) bpm = section.getFloat("bpm");
        }
        Conductor::changeBPM(bpm);
    }

    const bool mustHit = shown.getBool("mustHitSection", true);
    if (ArrayRef notes = shown.getArray("sectionNotes")) {
        for (std::size_t i = 0; i < notes->size(); ++i) {
            ArrayRef entry = notes->at(i).asArray();
            if (!entry || !isNoteEntry(Value(entry))) continue;  // kept in the chart, not drawn
            // This call may rewrite the entry's fourth item or remove it, so the type is read from
            // the entry only afterwards.
            Ref<Note> note = setupNoteData(entry, false);
            curRenderedNotes->add(note);
            if (note->sustainLength > 0) curRenderedSustains->add(setupSusNote(note));
            if (note->y < kHighestY) note->y = kHighestY;
            const Value type = entry->at(3);
            if (!type.isNull() && !note->noteType.empty()) {
                // The label is the number listed for the type's name; a name that is not in the
                // map gets "?".
                auto found = noteTypeMap.find(type.toString());
                const std::string label = found == noteTypeMap.end() ? "?" : std::to_string(found->second);
                auto text = makeRef<AttachedFlxText>(0, 0, 100, label, 24);
                text->setFormat(Paths::font("vcr.ttf"), 24, 0xFFFFFFFF, "center", FlxTextBorderStyle::OUTLINE,
                                0xFF000000);
                text->xAdd = -32;
                text->yAdd = 6;
                text->setBorderSize(1);
                curRenderedNoteType->add(text);
                text->sprTracker = note;
            }
            // Lanes 0 to 3 belong to the side that mustHitSection names, higher ones to the other:
            // with mustHit true, lane 2 gives true and lane 5 gives false. chartLaneOf() reverses
            // this to find the entry again, so the two must change together.
            note->mustPress = entry->at(1).toInt() > 3 ? !mustHit : mustHit;
        }
    }

    addEventSprites(sectionStartTime(0), sectionStartTime(1), false);

    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. The last section has no successor and gets no note preview.
    if (ArrayRef list = sections(); list && curSection >= 0 && static_cast<std::size_t>(curSection) + 1 < list->size()) {
        if (ArrayRef notes = sectionAt(curSection + 1).getArray("sectionNotes")) {
            for (std::size_t i = 0; i < notes->size(); ++i) {
                ArrayRef entry = notes->at(i).asArray();
                if (!entry || !isNoteEntry(Value(entry))) continue;
                Ref<Note> note = setupNoteData(entry, true);
                note->setAlpha(kNextSectionAlpha);
                nextRenderedNotes->add(note);
                if (note->sustainLength > 0) nextRenderedSustains->add(setupSusNote(note));
            }
        }
    }
    // After the last section the next one's range still lasts a section
    // (four beats at the tempo in force), so events placed there show.
    const double nextStart = sectionStartTime(1);
    double nextEnd = sectionStartTime(2);
    // At 150 beats per minute this adds 4 * 60000 / 150 = 1600 ms. The tempo test keeps the
    // division away from 0.
    if (nextEnd <= nextStart && Song::isTempo(Conductor::bpm)) nextEnd = nextStart + 4 * 60000 / Conductor::bpm;
    addEventSprites(nextStart, nextEnd, true);
}

// The event list belongs to the whole chart, not to a section, so each call walks all of it and
// picks by time. The range includes start and excludes end, so an event exactly on a section
// border is drawn in the later section only.
void ChartingState::addEventSprites(double start, double end, bool nextSection) {
    ArrayRef list = events();
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        ArrayRef entry = list->at(i).asArray();
        if (!entry || isNoteEntry(Value(entry))) continue;
        const double time = timeOf(Value(entry));
        if (!(time >= start && time < end)) continue;
        Ref<Note> marker = setupNoteData(entry, nextSection);
        // Preview markers go to the dimmed group and get no label.
        if (nextSection) {
            marker->setAlpha(kNextSectionAlpha);
            nextRenderedNotes->add(marker);
            continue;
        }
        curRenderedNotes->add(marker);
        if (marker->y < kHighestY) marker->y = kHighestY;
        std::string label = "Event: " + marker->eventName() + " (" +
                            std::to_string(toInt32(std::floor(marker->strumTime))) + " ms)\nValue 1: " +
                            marker->eventVal1() + "\nValue 2: " + marker->eventVal2();
        // Values are filled in only for a single event, so an entry with more shows its count and
        // the joined names instead, for example "2 Events:" above "A, B".
        if (marker->eventLength() > 1) label = std::to_string(marker->eventLength()) + " Events:\n" + marker->eventName();
        auto text = makeRef<AttachedFlxText>(0, 0, 400, label, 12);
        text->setFormat(Paths::font("vcr.ttf"), 12, 0xFFFFFFFF, "right", FlxTextBorderStyle::OUTLINE_FAST, 0xFF000000);
        text->xAdd = -410;
        text->setBorderSize(1);
        // The label for several events has two lines instead of three, so it is moved down a
        // little.
        if (marker->eventLength() > 1) text->yAdd += 8;
        curRenderedNoteType->add(text);
        text->sprTracker = marker;
    }
}

// Takes the first item of each event, so [["A", ...], ["B", ...]] gives "A, B". Anything that is
// not an array gives an empty string.
std::string ChartingState::getEventName(const Value& eventList) {
    std::vector<std::string> names;
    if (ArrayRef list = eventList.asArray())
        for (const Value& event : *list) names.push_back(event.at(0).toString());
    return StringTools::join(names, ", ");
}

// Builds the sprite for one chart row but leaves adding it to a group to the caller. It also
// tidies the row itself: an old type index or an empty type is changed in the chart, not just in
// the drawing. The Conductor must already hold the shown section's tempo.
Ref<Note> ChartingState::setupNoteData(const ArrayRef& entry, bool isNextSection) {
    const Value row(entry);
    const bool isNote = isNoteEntry(row);
    int lane = isNote ? row.at(1).toInt() : -1;
    const double time = timeOf(row);
    // The sprite knows only four arrows, so lanes 4 to 7 fold onto 0 to 3. The side is kept apart,
    // in mustPress.
    auto note = makeRef<Note>(time, isNote ? lane % 4 : 0, nullptr, false, true);
    if (isNote) {
        if (entry->size() > 3 && !entry->at(3).isString()) {
            // An old chart's index becomes the type's name.
            const int index = entry->at(3).isNumber() ? toInt32(entry->at(3).asFloat()) : 0;
            auto found = noteTypeIntMap.find(index);
            Value name;
            // An index missing from a filled map leaves the name null, and the step below then
            // removes the item.
            if (found != noteTypeIntMap.end()) name = Value(found->second);
            else if (noteTypeIntMap.empty()) name = Value(noteTypeOf(entry->at(3)));
            entry->set(3, name);
        }
        // A note without a type is stored with no fourth item, so null and empty types are cut out
        // of the row.
        if (entry->size() > 3 && (entry->at(3).isNull() || entry->at(3).asString().empty()))
            entry->items.erase(entry->items.begin() + 3, entry->items.begin() + 4);
        const Value& hold = entry->at(2);
        note->sustainLength = hold.isNumber() ? std::clamp(hold.asFloat(), 0.0, Song::kMaxHoldMs) : 0;
        // clamp() passes NaN through, and NaN fails this comparison, so it ends as 0 too.
        if (!(note->sustainLength >= 0)) note->sustainLength = 0;
        note->set_noteType(entry->at(3).isString() ? entry->at(3).asString() : std::string());
    } else {
        note->loadGraphic(Paths::image("eventArrow"));
        const Value& list = entry->at(1);
        note->setRare(&Note::RareFields::eventName, getEventName(list));
        note->setRare(&Note::RareFields::eventLength, static_cast<int>(std::min<std::size_t>(list.size(), INT32_MAX)));
        // Only an entry with fewer than two events has values that a single label can show.
        if (note->eventLength() < 2) {
            note->setRare(&Note::RareFields::eventVal1, list.at(0).at(1).toString());
            note->setRare(&Note::RareFields::eventVal2, list.at(0).at(2).toString());
        }
        // The -1 marks the sprite as an event. deleteNote() and selectNote() use it to choose
        // between the section's notes and the event list.
        note->noteData = -1;
    }
    note->setGraphicSize(GRID_SIZE, GRID_SIZE);
    note->updateHitbox();
    // An event has lane -1 and lands at x 0, the leftmost column; lane 0 starts one cell further
    // right.
    note->x = std::floor(static_cast<double>(lane) * GRID_SIZE) + GRID_SIZE;
    // When the next section is sung by the other side, its lanes mean the opposite characters.
    // Swapping the halves keeps each character's preview notes in their present columns: lane 1
    // moves to the place of lane 5 and lane 5 to that of lane 1.
    if (isNextSection && isNote) {
        const bool shownMustHit = sectionAt(curSection).getBool("mustHitSection", true);
        if (sectionAt(curSection + 1).getBool("mustHitSection", true) != shownMustHit)
            note->x += lane >= 4 ? -4 * GRID_SIZE : 4 * GRID_SIZE;
    }
    const double span = Conductor::stepCrochet * sectionSpanSteps(sectionAt(curSection));
    const double fromStart = time - sectionStartTime(isNextSection ? 1 : 0);
    // The remainder folds a note that lies past the section's end back into it: with a span of
    // 1600 ms, 1700 ms after the start is drawn at 100. A span of 0 would make the result NaN, so
    // the time is then used as it is.
    const double within = std::isfinite(span) && span > 0 ? std::fmod(fromStart, span) : fromStart;
    // The preview starts 16 cells below the shown section, scaled by the zoom.
    note->y = currentZoom() * (isNextSection ? 16 : 0) * GRID_SIZE + std::floor(getYfromStrum(within, false));
    return note;
}

// A hold's length is taken as a share of 16 steps and mapped onto one section's grid height. At
// zoom 1, a hold of 4 steps gets a quarter of gridHalf plus half a cell.
Ref<FlxSprite> ChartingState::setupSusNote(const Ref<Note>& note) {
    const double zoom = currentZoom();
    const double gridHalf = gridBG ? gridBG->height / gridMult : 0;
    const double length = 16 * Conductor::stepCrochet;
    const double mapped = length > 0 ? note->sustainLength / length * gridHalf : 0;
    int height = toInt32(std::floor(mapped + GRID_SIZE * zoom - GRID_SIZE / 2.0));
    // Even the shortest hold gets a visible bar, one full cell at zoom 1. The final 1 keeps the
    // graphic from having no height.
    const int minimum = toInt32(GRID_SIZE * zoom / 2 + GRID_SIZE / 2.0);
    height = std::max(std::max(height, minimum), 1);
    // The bar is 8 wide, so half a cell minus 4 centres it in the lane. It starts at the middle of
    // the note.
    auto bar = makeRef<FlxSprite>(note->x + GRID_SIZE * 0.5 - 4, note->y + GRID_SIZE / 2.0);
    bar->makeGraphic(8, height);
    return bar;
}

// The left head stands for lanes 0 to 3, the side named by mustHitSection, so the heads trade
// places when that flag changes. A gfSection then overrides the left head only.
void ChartingState::updateHeads() {
    if (!leftIcon || !rightIcon) return;
    const std::string player = loadHealthIconFromCharacter(_song.getString("player1"));
    const std::string opponent = loadHealthIconFromCharacter(_song.getString("player2"));
    const Value shown = sectionAt(curSection);
    const bool mustHit = shown.getBool("mustHitSection", true);
    leftIcon->changeIcon(mustHit ? player : opponent);
    rightIcon->changeIcon(mustHit ? opponent : player);
    if (shown.getBool("gfSection")) leftIcon->changeIcon("gf");
}

void ChartingState::setAllLabelsOffset(const Ref<FlxButton>& button, double x, double y) {
    if (!button) return;
    // A button keeps one label offset per state, so all are set alike and the label does not jump
    // when hovered or pressed.
    for (const Ref<FlxPoint>& offset : button->labelOffsets)
        if (offset) offset->set(x, y);
}

// Runs in three steps: fit the surface to the grid, measure one bar per pixel row, then repaint
// the rows that differ from the last painting.
void ChartingState::updateWaveform() {
    if (!waveformSprite) return;
    const int height = gridBG ? toInt32(gridBG->height) : 0;
    prepareWaveformSurface(std::max(1, height));
    waveformPrinted = false;
    waveformBars_.clear();

    // Slot 0 holds the instrumental; slot 1 is used when that box is not ticked.
    const Ref<AudioBuffer>& buffer = audioBuffers[ticked(waveformUseInstrumental) ? 0 : 1];
    if (ticked(waveformEnabled) && buffer && waveformSurface_) {
        measureWaveformBars(*buffer, height);
        waveformPrinted = true;
    }
    // This runs even when nothing was measured: the empty bar list then wipes whatever was painted
    // before.
    paintWaveformBars();
}

void ChartingState::prepareWaveformSurface(int height) {
    constexpr int kWidth = 8 * GRID_SIZE;
    // The surface is kept while it fits the grid: remaking one as tall as the
    // grid at a high zoom costs far more than repainting the rows that changed.
    Ref<BitmapData> shown = waveformSprite->pixels();
    if (shown && shown == waveformSurface_ && shown->width() == kWidth && shown->height() == height) return;
    // The last argument asks for a graphic of its own, so painting on it cannot show up in another
    // sprite of the same size and colour.
    waveformSprite->makeGraphic(kWidth, height, 0x00FFFFFF, true);
    waveformSurface_ = waveformSprite->pixels();
    // The new surface is blank. Bars remembered from the old one would make matching rows be
    // skipped and stay empty.
    waveformPainted_.clear();
}

// Walks the sound from the section's start and keeps the highest and lowest sample until a row is
// complete. A frame is read as four bytes, of which the first two form the sample.
void ChartingState::measureWaveformBars(const AudioBuffer& buffer, int height) {
    const double rate = buffer.sampleRate / 44100.0;
    const std::vector<std::uint8_t>& bytes = buffer.data;
    const auto byteCount = static_cast<std::int64_t>(bytes.size());
    // Frame positions stay within what the data could hold.
    auto frameIndex = [&](double frames) {
        // Negative and NaN positions become 0 and large ones stop at the byte count, which also
        // keeps the cast within the integer's range.
        if (!(frames > 0)) return std::int64_t{0};
        return frames >= static_cast<double>(byteCount) ? byteCount : static_cast<std::int64_t>(frames);
    };
    std::int64_t frame = frameIndex(sectionStartTime() * 44.0875 * rate);
    const double steps = sectionSpanSteps(sectionAt(curSection));
    // With 16 steps of 100 ms, rate 1 and zoom 1 this gives 110 frames per row; zoom 2 halves it.
    // The minimum of 1 keeps the remainder below from dividing by 0.
    const std::int64_t perRow =
        std::max<std::int64_t>(1, frameIndex(steps * Conductor::stepCrochet * 1.1 * rate * 0.0625 / currentZoom()));
    auto byteAt = [&](std::int64_t index) -> int { return index >= 0 && index < byteCount ? bytes[index] : 0; };

    constexpr double kCentre = 4 * GRID_SIZE;
    constexpr double kWidth = 8 * GRID_SIZE;
    double lowest = 0, highest = 0;
    int row = 0;
    for (; frame < byteCount - 1; ++frame) {
        // The low byte comes first: bytes 0 and 64 give 16384, a sample of about 0.25, which
        // reaches two cells to the right of the centre.
        double value = byteAt(4 * frame) + 256 * byteAt(4 * frame + 1);
        if (value > 32767.5) value -= 65535;
        const double sample = value / 65535;
        if (sample > 0) highest = std::max(highest, sample);
        else if (sample < 0) lowest = std::min(lowest, sample);
        // A row closes on multiples of perRow counted from the start of the sound, so the first
        // row may cover fewer frames than the rest.
        if (frame % perRow != 0) continue;
        // The pixels a one-row rectangle from centre − left, left + right
        // wide covers (whole pixels from the floor of each, as fillRect takes them).
        const double left = std::abs(lowest * kWidth), right = highest * kWidth;
        const int from = toInt32(kCentre - left);
        const int to = from + toInt32(std::floor(left + right));
        waveformBars_.push_back({std::clamp(from, 0, static_cast<int>(kWidth)), std::clamp(to, 0, static_cast<int>(kWidth))});
        ++row;
        lowest = highest = 0;
        if (row > height) break;
    }
}

namespace {

// Calls paint(from, to) for the parts of [bar.first, bar.second) outside
// [minus.first, minus.second) (empty spans have first ≥ second).
template <class Paint>
void forEachPartOutside(std::pair<int, int> bar, std::pair<int, int> minus, Paint paint) {
    if (bar.first >= bar.second) return;
    if (minus.first >= minus.second || minus.second <= bar.first || minus.first >= bar.second) {
        paint(bar.first, bar.second);
        return;
    }
    // What remains can be two pieces: 10 to 50 without 20 to 30 paints 10 to 20 and 30 to 50.
    if (bar.first < minus.first) paint(bar.first, minus.first);
    if (minus.second < bar.second) paint(minus.second, bar.second);
}

}  // namespace

void ChartingState::paintWaveformBars() {
    // The remembered bars describe waveformSurface_ only, so nothing is painted once the sprite
    // shows another bitmap.
    if (!waveformSurface_ || waveformSurface_ != waveformSprite->pixels()) return;
    BitmapData& surface = *waveformSurface_;
    const std::pair<int, int> none{0, 0};
    // The longer of the two lists counts, so rows left over from a taller waveform are wiped as
    // well.
    const std::size_t rows = std::max(waveformBars_.size(), waveformPainted_.size());
    for (std::size_t row = 0; row < rows; ++row) {
        const auto bar = row < waveformBars_.size() ? waveformBars_[row] : none;
        const auto old = row < waveformPainted_.size() ? waveformPainted_[row] : none;
        if (bar == old) continue;
        const double y = static_cast<double>(row);
        // Only the differences are touched: going from 100–200 to 120–220 clears 100–120 and
        // paints 200–220. fillRect() replaces pixels instead of blending, so the transparent
        // colour really erases.
        forEachPartOutside(old, bar, [&](int from, int to) { surface.fillRect(Rectangle(from, y, to - from, 1), 0x00FFFFFF); });
        forEachPartOutside(bar, old, [&](int from, int to) { surface.fillRect(Rectangle(from, y, to - from, 1), 0xFF0000FF); });
    }
    // The bars just painted become the reference for the next call. The old list left in
    // waveformBars_ is cleared by updateWaveform() before it measures again.
    std::swap(waveformPainted_, waveformBars_);
}
