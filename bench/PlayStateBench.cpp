// The play state's script dispatch over hosts that run nothing (the
// dispatch's own cost, to stay small next to one script call), and a by-name
// read and write of one of its fields against direct access.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <memory>

#include "ClientPrefs.h"
#include "Conductor.h"
#include "DiscordClient.h"
#include "Note.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "openfl/Event.h"
#include "Paths.h"
#include "PlayState.h"
#include "core/Trace.h"
#include "test/TestDriver.h"
#include "flixel/FlxG.h"
#include "core/Reflect.h"
#include "core/ValueRecord.h"
#include "AllocationCounter.h"

namespace {

// Ten hosts whose scripts did not load: 67 ns before, 6.7 ns once the
// dispatch asks each host whether it may answer before walking them
// (2027-01-01, old and new binaries one after the other).
void BM_CallOnLuasTenIdleHosts(benchmark::State& state) {
    auto play = makeRef<PlayState>();
    for (int i = 0; i < 10; ++i) play->luaArray.push_back(makeRef<TambleLua>("idle" + std::to_string(i) + ".lua"));
    const std::vector<Value> args = {1, "x"};
    for (auto _ : state) benchmark::DoNotOptimize(play->callOnLuas("onUpdate", args));
}
BENCHMARK(BM_CallOnLuasTenIdleHosts);

void BM_PlayStateFieldReadDirect(benchmark::State& state) {
    auto play = makeRef<PlayState>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(play.get());
        double health = play->health;
        benchmark::DoNotOptimize(health);
    }
}
BENCHMARK(BM_PlayStateFieldReadDirect);

void BM_PlayStateFieldReadByName(benchmark::State& state) {
    Value play = makeRef<PlayState>();
    for (auto _ : state) benchmark::DoNotOptimize(Reflect::getProperty(play, "health"));
}
BENCHMARK(BM_PlayStateFieldReadByName);

void BM_PlayStateFieldWriteDirect(benchmark::State& state) {
    auto play = makeRef<PlayState>();
    double v = 0;
    for (auto _ : state) {
        play->health = v;
        v += 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlayStateFieldWriteDirect);

void BM_PlayStateFieldWriteByName(benchmark::State& state) {
    Value play = makeRef<PlayState>();
    double v = 0;
    for (auto _ : state) {
        Reflect::setProperty(play, "health", v);
        v += 1;
    }
}
BENCHMARK(BM_PlayStateFieldWriteByName);

}  // namespace

namespace {

// A chart of 100 000 notes in 16-note sections, one in five with a hold of
// two steps, and an event every section.
Value benchmarkChart() {
    ArrayRef sections = ValueArray::make();
    ArrayRef events = ValueArray::make();
    const int notes = 100000;
    for (int s = 0; s < notes / 16; ++s) {
        ArrayRef rows = ValueArray::make();
        for (int n = 0; n < 16; ++n) {
            double time = (s * 16 + n) * 93.75;
            rows->push(ValueArray::make({time, n % 8, n % 5 == 0 ? 187.5 : 0.0}));
        }
        sections->push(ValueRecord::make({{"sectionNotes", rows}, {"mustHitSection", s % 2 == 0}}));
        events->push(ValueArray::make({s * 1500.0, ValueArray::make({ValueArray::make({"Hey!", "", ""})})}));
    }
    return Value(ValueRecord::make({{"song", "Benchmark"}, {"bpm", 160}, {"speed", 2.7}, {"needsVoices", false},
                                    {"notes", sections}, {"events", events}}));
}

// Every note object of the chart built and sorted (run from the game folder,
// which holds the note sheets). Goal: about a second.
// Measured (RelWithDebInfo, shared 15-core machine, load about 33):
//   before: about 36 s (every note resolved its sheet's paths and parsed its
//           description again);
//   after:  1.43 s (notes of one skin share one parsed frame set).
void BM_GenerateSong100kNotes(benchmark::State& state) {
    FlxG::initServices();
    Paths::setCurrentLevel("shared");
    PlayState::SONG = benchmarkChart();
    for (auto _ : state) {
        auto play = makeRef<PlayState>();
        PlayState::instance = play;
        play->generateSong("benchmark");
        benchmark::DoNotOptimize(play->unspawnNotes.size());
        state.PauseTiming();
        play->destroy();
        play.reset();
        state.ResumeTiming();
    }
    PlayState::resetForTests();
}
BENCHMARK(BM_GenerateSong100kNotes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Heap bytes the notes of the 100 000-note chart hold once built (glibc's
// count of bytes in use, so allocator overhead is included), per note object
// (heads and hold pieces), with no GL. Goal: 1 KB per note.
// Measured 2027-01-01 (RelWithDebInfo, shared machine, old and new binaries
// run one after the other): before 4.69 KB and 57.3 allocations per note
// (every note its own animation objects, frame lists and uniform table);
// after 2.29 KB and 27.1 (animation definitions shared per sheet, uniform
// values shared until they differ). What is left is the note object itself
// (904 bytes: its by-name fields, seven texts among them), its six live
// points (64 bytes each), its animation controller, colour shift and shader
// objects, and the animations it plays: 1 KB is out of reach while every
// note is a full sprite object with those fields.
// Then (old and new binaries one after the other, shared machine): 2.29 KB
// and 21.1 allocations before, 1.93 KB and 17.1 once a sprite's velocity and
// acceleration are made on first use, its own camera list and frame-pixel
// copy only when it has them, its animation objects sit in a short list, not
// a map, and a cached atlas's requests share one key text; 1.90 KB with the
// animation callbacks as shared handles. Left: the note object (856 bytes,
// 472 of them its own by-name fields), four live points (64 bytes each), the
// animation controller (176), one or two animation objects (120 each, with
// their frame list), the colour shift and its shader (64 and 104).
// Then 1.90 KB, 17.1 allocations before; 1.45 KB, 15.1 with a note's rarely
// written fields in a block made on first write, notes in the starting
// colours sharing one shader (their own shift made when a script asks).
// Then 1.45 KB, 15.1 before; 1.16 KB, 10.8 with a sprite's four points in one
// block, frame lists shared with their definitions, no name copies in the
// animation list, the note's health and splash colours in its rare block,
// a sprite's colour offsets made on first use. Left: the note object (544
// bytes), its points (160), controller (120), one or two animations (112).
void measureNoteMemory(benchmark::State& state, const Value& chart) {
    FlxG::initServices();
    Paths::setCurrentLevel("shared");
    PlayState::SONG = chart;
    double bytesPerNote = 0, allocationsPerNote = 0, notes = 0;
    for (auto _ : state) {
        auto play = makeRef<PlayState>();
        PlayState::instance = play;
        const std::size_t before = mallinfo2().uordblks;
        const std::uint64_t allocationsBefore = AllocationCounter::thisThread();
        play->generateSong("benchmark");
        notes = static_cast<double>(play->unspawnNotes.size());
        bytesPerNote = (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before)) / notes;
        allocationsPerNote = static_cast<double>(AllocationCounter::thisThread() - allocationsBefore) / notes;
        play->destroy();
        play.reset();
    }
    state.counters["notes"] = notes;
    state.counters["bytesPerNote"] = bytesPerNote;
    state.counters["heapMB"] = bytesPerNote * notes / 1e6;
    state.counters["allocationsPerNote"] = allocationsPerNote;
    PlayState::resetForTests();
}
void BM_NoteMemory100kNotes(benchmark::State& state) { measureNoteMemory(state, benchmarkChart()); }
BENCHMARK(BM_NoteMemory100kNotes)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10 000 rows in 16-note sections, each holding for 10^9 ms, under a song
// name with an instrumental (the tutorial's) and under one without: the
// chart's hold budget stops every hold at the song's end and the whole
// chart at what can be played.
// Measured 2027-01-01 (RelWithDebInfo, shared machine): with the
// instrumental 20.1 k notes, 46 MB, 72 ms; without an
// instrumental the song's end is the last note's end, its hold included, so
// the holds run to the 2 million pieces cap: 2.01 M notes, 4.0 GB, 5.2 s
// (the dense chart above: 175 k notes, 332 MB). With the cap at 120 000
// pieces: without an instrumental 130 k notes, 262 MB, 267 ms; with it
// unchanged (20.1 k notes, 38 MB).
Value hugeHoldsChart(const char* song) {
    ArrayRef sections = ValueArray::make();
    for (int s = 0; s < 10000 / 16; ++s) {
        ArrayRef rows = ValueArray::make();
        for (int n = 0; n < 16; ++n) rows->push(ValueArray::make({(s * 16 + n) * 93.75, n % 8, 1e9}));
        sections->push(ValueRecord::make({{"sectionNotes", rows}, {"mustHitSection", s % 2 == 0}}));
    }
    return Value(ValueRecord::make({{"song", song}, {"bpm", 160}, {"speed", 2.7}, {"needsVoices", false},
                                    {"notes", sections}}));
}
void BM_NoteMemoryHugeHolds(benchmark::State& state, const char* song) {
    Log::setEcho(false);
    measureNoteMemory(state, hugeHoldsChart(song));
}
BENCHMARK_CAPTURE(BM_NoteMemoryHugeHolds, withInstrumental, "Tutorial")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_NoteMemoryHugeHolds, withoutInstrumental, "Benchmark")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

namespace {

// The switch to the play state with the 100 000-note chart: creation (stage,
// characters, scripts, HUD, the notes) and the first frame, in the headless
// driver (run from the game folder). Goal: about a second, as the notes
// alone take most of it.
// Measured 2026-12-31 (RelWithDebInfo, shared 15-core machine, load about
// 31): 1.51 s, CPU 1.50 s; the notes alone (BM_GenerateSong100kNotes) 1.56 s
// in the same run, so the rest of creation costs next to nothing. Of the
// notes' time about half was the animations every note sets up
// (FlxAnimationController::addByPrefix scanning and sorting the sheet's
// frames, then the animation objects), an eighth the colour shader each note
// makes. Since the shared sheet remembers each prefix's frames (load 33 to
// 50, CPU time): creation 1.27 to 1.37 s, the notes alone 1.20 to 1.26 s;
// the animation objects and the colour shaders are most of what is left.
// Since every note's colour shader shares one copy of its source text (each
// note copied about 2 KB before, some 280 MB for this chart): creation 1.18 s,
// the notes alone 1.09 s (CPU time, load about 22).
// 2027-01-01, old and new binaries one after the other (CPU time, load 50+):
// 766 ms before, 540 ms with shared animation definitions and uniform values.
// Then, old and new binaries one after the other (CPU time, load 15-40):
// 458 ms before, 392 ms with the lighter sprites, 330-359 ms once the sort by
// time runs over (time, place) pairs instead of the notes themselves (the
// notes alone, BM_GenerateSong100kNotes: 491 ms before, 272 ms after).
// Then 430-459 ms before, 352-371 ms with the smaller notes (CPU, load 22-30).
void BM_CreateScene100kNotes(benchmark::State& state) {
    Log::setEcho(false);
    DiscordClient::isInitialized = true;  // no presence thread in a benchmark
    for (auto _ : state) {
        state.PauseTiming();
        PlayState::resetForTests();
        Paths::setCurrentLevel("shared");
        PlayState::SONG = benchmarkChart();
        auto play = makeRef<PlayState>();
        state.ResumeTiming();
        auto driver = std::make_unique<TestDriver>([play] { return play; });
        driver->step();
        benchmark::DoNotOptimize(play->unspawnNotes.size());
        state.PauseTiming();
        driver.reset();
        play.reset();
        state.ResumeTiming();
    }
    PlayState::resetForTests();
}
BENCHMARK(BM_CreateScene100kNotes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// One frame of the play state's own logic (update, no drawing) in the middle
// of the 100 000-note chart, with the three characters on stage; the clock
// moves on by the frame, so notes keep spawning and leaving. Goal: under half
// a millisecond.
// Measured 2026-12-31 (RelWithDebInfo, shared machine, load about 31):
// 74 us a frame with 57 notes on screen.
void BM_PlayStateUpdateDenseChart(benchmark::State& state) {
    Log::setEcho(false);
    DiscordClient::isInitialized = true;
    PlayState::resetForTests();
    Paths::setCurrentLevel("shared");
    PlayState::SONG = benchmarkChart();
    auto play = makeRef<PlayState>();
    TestDriver driver([play] { return play; });
    driver.step();
    play->startingSong = false;
    if (FlxG::sound) FlxG::sound->music = nullptr;
    Conductor::songPosition = 4000000;
    play->clearNotesBefore(Conductor::songPosition);  // the notes before the middle are gone
    play->update(1.0 / 60);
    for (auto _ : state) {
        play->update(1.0 / 60);
        benchmark::DoNotOptimize(play->notes->length());
    }
    state.counters["notesOnScreen"] = play->notes->length();
    PlayState::resetForTests();
}
BENCHMARK(BM_PlayStateUpdateDenseChart)->Unit(benchmark::kMicrosecond);

// One key press judged with 200 notes on screen, none of them hittable (the
// pass over the notes is the cost).
// Measured 2026-12-31 (RelWithDebInfo, shared machine, load about 31): 4.1 us.
void BM_OnKeyPress200Notes(benchmark::State& state) {
    Log::setEcho(false);
    DiscordClient::isInitialized = true;
    PlayState::resetForTests();
    Paths::setCurrentLevel("shared");
    PlayState::SONG = Value(ValueRecord::make({{"song", "Benchmark"}, {"bpm", 160}, {"notes", ValueArray::make()}}));
    auto play = makeRef<PlayState>();
    TestDriver driver([play] { return play; });
    driver.step();
    ClientPrefs::controllerMode = true;  // every press goes through, repeats too
    for (int i = 0; i < 200; ++i) {
        auto note = makeRef<Note>(100000 + i * 50.0, i % 4);
        note->mustPress = i % 2 == 0;
        play->notes->add(note);
    }
    const int key = play->keysArray->at(0).at(0).toInt();
    KeyboardEvent press(EventType::KEY_DOWN, key);
    for (auto _ : state) play->onKeyPress(press);
    ClientPrefs::resetToDefaults();
    PlayState::resetForTests();
}
BENCHMARK(BM_OnKeyPress200Notes)->Unit(benchmark::kMicrosecond);

}  // namespace
