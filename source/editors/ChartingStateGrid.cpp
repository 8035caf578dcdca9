// The grid's geometry and the two conversions between chart time and the
// grid's vertical position that everything drawn on the grid goes through.
#include <cmath>

#include "BPMChangeEvent.h"
#include "Conductor.h"
#include "Song.h"
#include "core/Std.h"
#include "editors/ChartingState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/display/FlxGridOverlay.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"

namespace {

// Every time conversion maps this many steps, whatever a section's length.
constexpr double kStepsMapped = 16;
// Rows of steps in the grid: the shown section and the next one.
constexpr double kGridRows = 32;
constexpr unsigned kGridLight = 0xFFE7E6E6;
constexpr unsigned kGridDark = 0xFFD9D5D5;

// Maps a value linearly from one range to another without clamping, so values outside the first
// range land outside the second. Mapping 500 from 0..2000 to 0..640 gives 500 * 640 / 2000 = 160.
// The first range must not be empty, since its length is the divisor.
double remap(double value, double start1, double stop1, double start2, double stop2) {
    return start2 + (value - start1) * (stop2 - start2) / (stop1 - start1);
}

Ref<FlxSprite> blackBar(double x, double y, int width, int height) {
    auto bar = makeRef<FlxSprite>(x, y);
    bar->makeGraphic(width, height, 0xFF000000);
    return bar;
}

}  // namespace

// An index outside `zoomList` counts as zoom 1, so callers can multiply by the result without a
// check.
double ChartingState::currentZoom() const {
    if (curZoom < 0 || static_cast<std::size_t>(curZoom) >= zoomList.size()) return 1;
    return zoomList[static_cast<std::size_t>(curZoom)];
}

// Time 0 lies at the grid's top, so callers pass times counted from there. With a `stepCrochet` of
// 125 the mapped span is 16 * 125 = 2000 ms, and 500 lands a quarter of the way down it.
double ChartingState::getYfromStrum(double strumTime, bool doZoom) const {
    const double zoom = doZoom ? currentZoom() : 1;
    const double top = gridBG ? gridBG->y : 0;
    const double height = gridBG ? gridBG->height : 0;
    return remap(strumTime, 0, kStepsMapped * Conductor::stepCrochet, top, top + height / gridMult * zoom);
}

// The inverse of `getYfromStrum`. A round trip gives back the same time only when both calls use
// the same `doZoom`.
double ChartingState::getStrumTime(double y, bool doZoom) const {
    const double zoom = doZoom ? currentZoom() : 1;
    const double top = gridBG ? gridBG->y : 0;
    const double height = gridBG ? gridBG->height : 0;
    return remap(y, top, top + height / gridMult * zoom, 0, kStepsMapped * Conductor::stepCrochet);
}

// Adds up the sections before `curSection + offset`, each four beats long whatever its
// `lengthInSteps`. At 120 bpm a section lasts 4 * 500 = 2000 ms, so section 2 starts at 4000; if
// section 1 changes to 240 bpm it lasts 1000 and section 2 starts at 3000. An end below zero gives
// 0.
double ChartingState::sectionStartTime(int offset) const {
    double bpm = Song::tempoOf(_song);
    double position = 0;
    ArrayRef list = sections();
    const long long end = static_cast<long long>(curSection) + offset;
    const long long count = list ? static_cast<long long>(list->size()) : 0;
    // Indices past the list add nothing.
    for (long long i = 0; i < std::min(end, count); ++i) {
        const Value& section = list->at(static_cast<std::size_t>(i));
        // A change to a tempo the clock cannot run at is no change.
        if (section.getBool("changeBPM") && Song::isTempo(section.getFloat("bpm"))) bpm = section.getFloat("bpm");
        // Comes after the tempo check because a change applies from the start of its own section.
        position += 4 * (60000 / bpm);
    }
    return position;
}

// Counts whole steps from the last tempo change the music has passed. With a change at 8000 ms and
// step 64, music at 8300 and a `stepCrochet` of 125, 300 / 125 is 2.4, so the result is step 66.
int ChartingState::recalculateSteps(double timeOffset) {
    BPMChangeEvent last;
    Ref<FlxSound> song = music();
    const double musicTime = song ? song->time() : 0;
    // The last match wins, so the map must be in time order.
    for (const BPMChangeEvent& change : Conductor::bpmChangeMap)
        if (musicTime > change.songTime) last = change;
    const double steps = std::floor((musicTime - last.songTime + timeOffset) / Conductor::stepCrochet);
    curStep = toInt32(last.stepTime + steps);
    updateBeat();
    return curStep;
}

// Rebuilds the layer from the bottom up: what is added later is drawn over what came before, so
// the grid goes first and the lines last. The notes are placed again at the end because a new zoom
// changes the grid's height.
void ChartingState::reloadGridLayer() {
    if (!gridLayer) return;
    gridLayer->clear();
    const double zoom = currentZoom();
    const int gridHeight = toInt32(GRID_SIZE * kGridRows * zoom);
    gridBG = FlxGridOverlay::create(GRID_SIZE, GRID_SIZE, GRID_SIZE * 9, gridHeight, true, kGridLight, kGridDark);
    gridLayer->add(gridBG);

    if (waveformEnabled) updateWaveform();

    // Darkens the lower half, which holds the section after the current one.
    auto shade = blackBar(0, gridBG->height / 2, GRID_SIZE * 9, toInt32(gridBG->height / 2));
    shade->setAlpha(0.4);
    gridLayer->add(shade);

    const int dividerHeight = toInt32(gridBG->height);
    // The grid is nine cells wide. This line stands four cells from the right and the last one a
    // cell from the left, which splits the columns into 1, 4 and 4.
    gridLayer->add(blackBar(gridBG->x + gridBG->width - GRID_SIZE * 4, 0, 2, dividerHeight));

    if (vortex) {
        // One line every four steps. For a `GRID_SIZE` of 40 at zoom 1 they lie at 160, 320 and
        // 480; a fourth would fall at 640, where the shade begins.
        for (int beat = 1; beat <= 3; ++beat) {
            auto line = makeRef<FlxSprite>(gridBG->x, GRID_SIZE * 4 * zoom * beat);
            line->makeGraphic(toInt32(gridBG->width), 1, 0x44FF0000);
            gridLayer->add(line);
        }
    }

    gridLayer->add(blackBar(gridBG->x + GRID_SIZE, 0, 2, dividerHeight));
    updateGrid();
}

void ChartingState::updateZoom() {
    if (zoomTxt) zoomTxt->setText("Zoom: " + Std::string(currentZoom()) + "x");
    reloadGridLayer();
}

// Pauses both tracks and moves them to the start of the current section, or of the song. The
// voices copy the time read back from the music so that the two stay together.
void ChartingState::resetSection(bool toSongStart) {
    updateGrid();
    Ref<FlxSound> song = music();
    if (song) {
        song->pause();
        song->setTime(sectionStartTime());
        if (toSongStart) song->setTime(0);
    }
    // Must come after `sectionStartTime` has used the old section and before the refreshes below,
    // so that they work with section 0.
    if (toSongStart) curSection = 0;
    if (vocals) {
        vocals->pause();
        vocals->setTime(song ? song->time() : 0);
    }
    updateCurStep();
    updateGrid();
    updateSectionUI();
    updateWaveform();
}

// Null when there is no sound front end or no music, so callers test the result before using it.
Ref<FlxSound> ChartingState::music() { return FlxG::sound ? FlxG::sound->music : nullptr; }
