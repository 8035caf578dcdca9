// The chart editor's work at a section change: the rebuild of the shown and
// the next section's sprites (the fixture song's densest section, and one
// ten times as dense), and the waveform painted behind the lanes at zooms 1
// and 24. Both run at every section change while the song plays, so at zoom 1
// a change should cost well under one frame (16.7 ms).
// Measured 2027-01-01 (RelWithDebInfo, shared machine, load about 24): the
// densest section (11 sprites shown, 2 next) 1.2 ms, ten times as dense (83
// shown) 7.4 ms; the waveform at zoom 1 (grid 1280 high) 0.77 ms, at zoom 24
// (grid 30 720 high) 40 ms, most of it remaking the 39 MB surface.
// The waveform with its surface kept and only the changed parts of its rows
// repainted, the section changing at every call (sanitizer build, shared
// machine): zoom 1 3.7 ms before, 2.7 ms after; zoom 24 39 ms before, 16 ms
// after (the rest is the rows' fills and the reading of the frames). The
// texture upload of the painted rows happens at the next draw and is not part
// of these headless figures.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Conductor.h"
#include "DiscordClient.h"
#include "FixturePath.h"
#include "OggWriter.h"
#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "editors/ChartingState.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "lime/media/AudioBuffer.h"
#include "test/TestDriver.h"
#include "AllocationCounter.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "openfl/media/Sound.h"

namespace {

Value fixtureChart() {
    std::ifstream in(fixturesRoot() / "charts/mods/data/editor-fixture/editor-fixture.json");
    std::stringstream text;
    text << in.rdbuf();
    return Song::parseJSONshit(text.str());
}

ArrayRef sectionsOf(const Value& chart) { return chart.getArray("notes"); }

int densestSection(const Value& chart) {
    ArrayRef sections = sectionsOf(chart);
    int best = 0;
    std::size_t most = 0;
    for (std::size_t i = 0; sections && i < sections->size(); ++i) {
        ArrayRef notes = sections->at(i).getArray("sectionNotes");
        if (notes && notes->size() > most) {
            most = notes->size();
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Each note of the section repeated ten times, a tenth of a step apart.
void multiplyNotes(const Value& chart, int section, int times) {
    ArrayRef notes = sectionsOf(chart)->at(section).getArray("sectionNotes");
    const std::size_t original = notes->size();
    const double step = 60000.0 / std::max(1.0, chart.getFloat("bpm")) / 4;
    for (std::size_t i = 0; i < original; ++i) {
        ArrayRef note = notes->at(i).asArray();
        if (!note || note->size() < 2) continue;
        for (int k = 1; k < times; ++k) {
            ArrayRef copy = ValueArray::make();
            for (std::size_t e = 0; e < note->size(); ++e) copy->push(note->at(e));
            copy->set(0, note->at(0).toFloat() + k * step / times);
            notes->push(Value(copy));
        }
    }
}

// The editor opened headless on chart, at section.
struct OpenEditor {
    std::unique_ptr<TestDriver> driver;
    Ref<ChartingState> editor;

    OpenEditor(const Value& chart, int section) {
        Log::setEcho(false);
        DiscordClient::isInitialized = true;  // no presence thread in a benchmark
        PlayState::resetForTests();
        ChartingState::resetForTests();
        Paths::setCurrentLevel("shared");
        PlayState::SONG = chart;
        editor = makeRef<ChartingState>();
        Ref<ChartingState> shown = editor;
        driver = std::make_unique<TestDriver>([shown] { return shown; });
        driver->step();
        for (std::size_t i = 0; i < ChartingState::noteTypeList.size(); ++i) {
            editor->noteTypeMap[ChartingState::noteTypeList[i]] = static_cast<int>(i);
            editor->noteTypeIntMap[static_cast<int>(i)] = ChartingState::noteTypeList[i];
        }
        ChartingState::curSection = section;
        editor->updateGrid();
    }
    ~OpenEditor() {
        editor.reset();
        driver.reset();
        ChartingState::resetForTests();
        PlayState::resetForTests();
    }
};

void timeGrid(benchmark::State& state, OpenEditor& open) {
    int sinceFrame = 0;
    for (auto _ : state) {
        open.editor->updateGrid();
        if (++sinceFrame == 50) {
            // Thrown-away sprites are freed after a frame's update.
            state.PauseTiming();
            open.driver->step();
            sinceFrame = 0;
            state.ResumeTiming();
        }
    }
    state.counters["notesDrawn"] = open.editor->curRenderedNotes->size();
    state.counters["nextNotesDrawn"] = open.editor->nextRenderedNotes->size();
}

void BM_ChartEditorGridDensestSection(benchmark::State& state) {
    Value chart = fixtureChart();
    OpenEditor open(chart, densestSection(chart));
    timeGrid(state, open);
}
BENCHMARK(BM_ChartEditorGridDensestSection)->Unit(benchmark::kMicrosecond);

void BM_ChartEditorGridTenTimesDenser(benchmark::State& state) {
    Value chart = fixtureChart();
    const int section = densestSection(chart);
    multiplyNotes(chart, section, 10);
    OpenEditor open(chart, section);
    timeGrid(state, open);
}
BENCHMARK(BM_ChartEditorGridTenTimesDenser)->Unit(benchmark::kMicrosecond);

// The waveform of a 60-second 44 100 Hz instrumental at the zoom of index
// state.range(0) in the zoom list (1: zoom 1, 7: zoom 24), the shown section
// changing between two at every call as during playback. The tone's loudness
// swells and fades over a few seconds, so the bars of the two sections differ.
void BM_ChartEditorWaveform(benchmark::State& state) {
    const std::filesystem::path track = std::filesystem::temp_directory_path() / "chart-editor-bench-inst.ogg";
    constexpr int kRate = 44100;
    auto swelling = [](int frame) {
        const double t = static_cast<double>(frame) / kRate;
        return static_cast<float>((0.1 + 0.8 * std::abs(std::sin(t * 1.3))) * std::sin(t * 2 * M_PI * 440));
    };
    if (!writeOggSamples(track.string(), 2, kRate, kRate * 60, swelling)) {
        state.SkipWithError("could not write the track");
        return;
    }
    Value chart = fixtureChart();
    OpenEditor open(chart, 1);
    open.editor->audioBuffers[0] = AudioBuffer::fromFile(track.string());
    std::filesystem::remove(track);
    open.editor->waveformEnabled = makeRef<FlxUICheckBox>();
    open.editor->waveformUseInstrumental = makeRef<FlxUICheckBox>();
    open.editor->waveformEnabled->setChecked(true);
    open.editor->waveformUseInstrumental->setChecked(true);
    open.editor->curZoom = static_cast<int>(state.range(0));
    open.editor->updateZoom();
    for (auto _ : state) {
        ChartingState::curSection = ChartingState::curSection == 1 ? 2 : 1;
        open.editor->updateWaveform();
    }
    state.counters["zoom"] = open.editor->zoomList[open.editor->curZoom];
    state.counters["gridHeight"] = open.editor->gridBG ? open.editor->gridBG->height : 0;
}
BENCHMARK(BM_ChartEditorWaveform)->Arg(1)->Arg(7)->Unit(benchmark::kMicrosecond);

// One frame of the editor (its update, without drawing) while the fixture
// song's densest section plays: the clock, the strum line, the keys' tests,
// the read-out, the pass over the drawn notes with both hit sounds and the
// metronome on, and the base update of the screen's members. The music is
// moved on by a frame's time at every call and starts the section again
// before its end, so notes keep crossing the strum line.
// Measured 2027-01-01 (RelWithDebInfo, shared machine, load about 29): 11 us
// a frame, 53 allocations a frame: 44 of them are the tab box's widgets
// (each button 2, each stepper 4, in the shown Song page and the tab row),
// the rest the read-out's text, rebuilt whenever the position it shows
// changed, and the hit sounds.
void BM_ChartEditorFramePlaying(benchmark::State& state) {
    const std::filesystem::path track = std::filesystem::temp_directory_path() / "chart-editor-bench-frame.ogg";
    if (!writeOggTone(track.string(), 2, 22050, 22050 * 10)) {
        state.SkipWithError("could not write the track");
        return;
    }
    Value chart = fixtureChart();
    const int section = densestSection(chart);
    OpenEditor open(chart, section);
    Ref<Sound> sound = Sound::fromFile(track.string());
    std::filesystem::remove(track);
    Ref<FlxSound> song = FlxG::sound->playMusic(sound, 1, true);
    ChartingState& editor = *open.editor;
    for (const auto& box : {editor.playSoundBf, editor.playSoundDad, editor.metronome})
        if (box) box->setChecked(true);
    editor.changeSection(section, true);
    song->play();
    const double start = editor.sectionStartTime();
    const double end = editor.sectionStartTime(1) - 50;
    constexpr double kFrame = 1.0 / 60;
    double position = start;
    int sinceStep = 0;
    std::uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        position += kFrame * 1000;
        if (position >= end) position = start;
        song->setTime(position);
        const std::uint64_t before = AllocationCounter::thisThread();
        editor.update(kFrame);
        allocations += AllocationCounter::thisThread() - before;
        ++frames;
        if (++sinceStep == 50) {
            // Hit sounds that have ended leave the sound list at an engine step.
            state.PauseTiming();
            open.driver->step();
            sinceStep = 0;
            state.ResumeTiming();
        }
    }
    state.counters["notesDrawn"] = editor.curRenderedNotes->size();
    state.counters["allocationsPerFrame"] = frames ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_ChartEditorFramePlaying)->Unit(benchmark::kMicrosecond);

}  // namespace
