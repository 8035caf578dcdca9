// By-name field access against direct C++ access, and reading a large chart
// into values against simdjson's bare parse of the same text (and against
// building those values alone, the floor under any reader).
//
// Goal (earlier): reading a chart into values within 2× simdjson's DOM parse of the same text;
// now reading within 1.5×, reading and freeing within 2×, the song loader within 2×.
// Measured 2026-12-31, release build, shared machine (load 30–40 from other builds, so
// ±10 % run to run; best of 3 runs of 3 repetitions, the old and new binaries alternated):
//   before (one heap block per list and per entry vector): compact 8.4–8.5 ms against 2.6 ms
//     (3.2×), tabbed 10.1–10.7 ms against 3.0 ms (3.4×);
//   now (lists and records cut from a reader's arena, read in place): compact 5.1–6.0 ms
//     against 2.5–2.8 ms (1.9×–2.2×, most runs 2.0–2.1×), tabbed 7.7–8.5 ms against
//     2.8–3.2 ms (2.5×–2.7×), dense 8.1–8.5 ms against 3.5 ms (2.3×–2.4×). The compact
//     chart is at the goal's edge; the tabbed and dense ones are not within it yet.
//   2027-01-01 00:20–00:45 UTC (load 20–50), medians of CPU time over 5 interleaved
//     repetitions, six runs: with the cursor kept in a local while reading lists, compact
//     5.5–6.5 ms against 2.6–2.9 ms (1.9×–2.2×, median 2.1×), tabbed 7.1–9.3 ms against
//     3.1–4.2 ms (1.9×–3.0×, median 2.3×), dense 7.7–8.5 ms against 3.3–3.9 ms (2.2×–2.4×,
//     median 2.3×). Still short of the goal: what is left is the values themselves (a
//     shared control block and 24-byte entries per list), not the scanning.
//   2027-01-01 03:00–03:25 UTC (load 25–50): a profile showed the scanning, not the values,
//     held most of the time (building the same values without text is under 30 % of a
//     read). With common numbers read without end checks, blank runs skipped sixteen bytes
//     (or a line break and its tabs) at a time and list appends inline,
//     BM_ChartReadRatioToSimdjson (the paired measure below, three runs): compact 1.65–1.71×,
//     tabbed 1.83–1.84×, dense 1.88–1.98×. Before, measured the same way on a stand-alone
//     build of the reader, old and new alternated: compact 2.13–2.17×, tabbed 2.30–2.52×,
//     dense 2.32–2.44×. With each list's handle moved once into its parent (03:45 UTC, two
//     runs, load 30–50): compact 1.61–1.62×, tabbed 1.88–1.89×, dense 1.85×. All three
//     within the goal; tabbed and dense have the least room (about 5 %).
//   2027-01-01 22:00–22:25 UTC (load ~30), BM_ChartReadRatioToSimdjson, read / read+free / loader,
//     four runs, old and new alternated. Before: compact 1.58–1.61 / 2.28–2.40 / 2.41–2.61×, tabbed
//     1.74–1.88 / 2.31–2.50 / 2.94–3.24×, dense 1.75–1.81 / 2.72–2.90 / 2.91–3.04×. After (pieces given
//     back to their block once per run, number entries freed without a destructor, the loader reading
//     the file in place and its hold check without handles, 16 bytes less per list): compact
//     1.48–1.50 / 1.99–2.10 / 1.98–2.19×, tabbed 1.68–1.76 / 2.18–2.25 / 2.45–2.64×, dense
//     1.62–1.66 / 2.34–2.46 / 2.33–2.52×. Freeing and the loader's walk of every row are bound by the
//     memory of 160k lists (about 120 bytes each); eight-byte digit runs were tried and were slower.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <simdjson.h>

#include "Song.h"
#include "core/Json.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "flixel/math/FlxPoint.h"

namespace {

namespace fs = std::filesystem;

void BM_FieldReadDirect(benchmark::State& state) {
    auto point = makeRef<FlxPoint>(3, 4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(point.get());
        double x = point->x;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_FieldReadDirect);

void BM_FieldReadByName(benchmark::State& state) {
    Value point = makeRef<FlxPoint>(3, 4);
    for (auto _ : state) benchmark::DoNotOptimize(Reflect::getProperty(point, "x"));
}
BENCHMARK(BM_FieldReadByName);

void BM_FieldWriteDirect(benchmark::State& state) {
    auto point = makeRef<FlxPoint>(3, 4);
    double v = 0;
    for (auto _ : state) {
        point->x = v;
        v += 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FieldWriteDirect);

void BM_FieldWriteByName(benchmark::State& state) {
    Value point = makeRef<FlxPoint>(3, 4);
    double v = 0;
    for (auto _ : state) {
        Reflect::setProperty(point, "x", v);
        v += 1;
    }
}
BENCHMARK(BM_FieldWriteByName);

// A chart of 100k notes in 16-note sections: compact (as most shipped charts
// are, about 2 MB) or in the editors' tab layout; and a dense chart, 160k
// notes at whole milliseconds without holds (more lists per byte, about 2 MB).
Value makeChart(int notes = 100000, bool dense = false) {
        ArrayRef sections = ValueArray::make();
        for (int s = 0; s < notes / 16; ++s) {
            ArrayRef sectionNotes = ValueArray::make();
            for (int n = 0; n < 16; ++n) {
                const int index = s * 16 + n;
                if (dense)
                    sectionNotes->push(ValueArray::make({index * 47, n % 8, 0}));
                else
                    sectionNotes->push(ValueArray::make({index * 93.75 + 0.125, n % 8, n % 5 == 0 ? 187.5 : 0.0}));
            }
            sections->push(ValueRecord::make({{"sectionNotes", sectionNotes},
                                              {"lengthInSteps", 16},
                                              {"mustHitSection", s % 2 == 0},
                                              {"typeOfSection", 0}}));
        }
        RecordRef song = ValueRecord::make({{"song", "Benchmark"},
                                            {"notes", sections},
                                            {"events", ValueArray::make()},
                                            {"bpm", 160},
                                            {"speed", 2.7},
                                            {"needsVoices", true}});
        return Value(ValueRecord::make({{"song", song}}));
}

// 0 compact, 1 tabbed, 2 dense.
const std::string& chartText(std::int64_t kind) {
    static const std::string compact = Json::stringify(makeChart());
    static const std::string tabbed = Json::stringify(makeChart(), "\t");
    static const std::string dense = Json::stringify(makeChart(160000, true));
    return kind == 2 ? dense : kind == 1 ? tabbed : compact;
}

void BM_ChartReadIntoValues(benchmark::State& state) {
    const std::string& text = chartText(state.range(0));
    for (auto _ : state) {
        Json::Result result = Json::parse(text);
        benchmark::DoNotOptimize(result.value);
        state.PauseTiming();  // freeing the values is not part of reading
        result = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ChartReadIntoValues)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ChartSimdjsonBareParse(benchmark::State& state) {
    const std::string& text = chartText(state.range(0));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::padded_string padded(text);
        auto document = parser.parse(padded);
        benchmark::DoNotOptimize(document.error());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ChartSimdjsonBareParse)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The goal's ratios measured so a shared machine's load falls on both sides:
// each round reads the chart into values, frees them, loads the same chart
// from a file through the song loader (its migrations and range checks
// included), then parses the text with simdjson, all timed in this thread's
// CPU time. The counters give the medians of the rounds' ratios against
// simdjson's parse: reading alone ("ratio"), reading and freeing
// ("ratio_with_free") and the loader ("loader_ratio"), and the median times.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A game folder of the benchmark's own holding the chart as a mod chart,
// made the working folder while it lives.
class ChartFolder {
public:
    ChartFolder(const std::string& song, const std::string& text)
        : root_(fs::temp_directory_path() / ("chart-bench-" + std::to_string(::getpid()))),
          previous_(fs::current_path()) {
        Log::setEcho(false);
        fs::remove_all(root_);
        fs::create_directories(root_ / "mods" / "data" / song);
        std::ofstream(root_ / "mods" / "data" / song / (song + ".json"), std::ios::binary) << text;
        fs::current_path(root_);
    }
    ~ChartFolder() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::remove_all(root_, ignored);
    }
    ChartFolder(const ChartFolder&) = delete;
    ChartFolder& operator=(const ChartFolder&) = delete;

private:
    fs::path root_;
    fs::path previous_;
};

void BM_ChartReadRatioToSimdjson(benchmark::State& state) {
    const std::string& text = chartText(state.range(0));
    const std::string song = "bench-chart-" + std::to_string(state.range(0));
    ChartFolder folder(song, text);
    simdjson::dom::parser parser;
    std::vector<double> reads, frees, loads, theirs, ratios, ratiosWithFree, loaderRatios;
    for (auto _ : state) {
        const double start = threadCpuMs();
        Json::Result result = Json::parse(text);
        const double read = threadCpuMs();
        benchmark::DoNotOptimize(result.value);
        result = {};
        const double freed = threadCpuMs();
        SongRecord loaded = Song::loadFromJson(song, song);
        const double loadEnd = threadCpuMs();
        benchmark::DoNotOptimize(loaded);
        state.PauseTiming();
        if (!loaded.isRecord()) state.SkipWithError("the chart did not load");
        loaded = {};
        state.ResumeTiming();
        const double parseStart = threadCpuMs();
        simdjson::padded_string padded(text);
        auto document = parser.parse(padded);
        benchmark::DoNotOptimize(document.error());
        const double parsed = threadCpuMs();
        const double simdjson = parsed - parseStart;
        reads.push_back(read - start);
        frees.push_back(freed - read);
        loads.push_back(loadEnd - freed);
        theirs.push_back(simdjson);
        ratios.push_back((read - start) / simdjson);
        ratiosWithFree.push_back((freed - start) / simdjson);
        loaderRatios.push_back((loadEnd - freed) / simdjson);
    }
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_with_free"] = median(ratiosWithFree);
    state.counters["loader_ratio"] = median(loaderRatios);
    state.counters["read_ms"] = median(reads);
    state.counters["free_ms"] = median(frees);
    state.counters["loader_ms"] = median(loads);
    state.counters["simdjson_ms"] = median(theirs);
}
BENCHMARK(BM_ChartReadRatioToSimdjson)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The floor under reading: building the same chart's values with every list
// made at its exact size, without any text. Freeing is not timed.
void BM_ChartBuildValuesOnly(benchmark::State& state) {
    const int sectionCount = 100000 / 16;
    for (auto _ : state) {
        std::vector<Value> sections;
        sections.reserve(sectionCount);
        for (int s = 0; s < sectionCount; ++s) {
            std::vector<Value> notes;
            notes.reserve(16);
            for (int n = 0; n < 16; ++n) {
                std::vector<Value> note;
                note.reserve(3);
                note.emplace_back((s * 16 + n) * 93.75 + 0.125);
                note.emplace_back(n % 8);
                note.emplace_back(n % 5 == 0 ? 187.5 : 0.0);
                notes.emplace_back(ValueArray::make(std::move(note)));
            }
            std::vector<ValueRecord::Entry> fields;
            fields.emplace_back("sectionNotes", ValueArray::make(std::move(notes)));
            fields.emplace_back("lengthInSteps", 16);
            fields.emplace_back("mustHitSection", s % 2 == 0);
            fields.emplace_back("typeOfSection", 0);
            sections.emplace_back(ValueRecord::fromEntries(fields));
        }
        Value chart(ValueArray::make(std::move(sections)));
        benchmark::DoNotOptimize(chart);
        state.PauseTiming();
        chart = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChartBuildValuesOnly)->Unit(benchmark::kMillisecond);

void BM_ChartWrite(benchmark::State& state) {
    Value chart = makeChart();
    for (auto _ : state) benchmark::DoNotOptimize(Json::stringify(chart, "\t"));
}
BENCHMARK(BM_ChartWrite)->Unit(benchmark::kMillisecond);

// Heap bytes a small document (a week's file, 570 bytes of text) holds once
// read and kept, as a week list keeps one per week: a thousand are read and
// kept, and glibc's count of bytes in use is divided among them. Goal: the
// reader's storage sized from the text, not a 64 KB block each.
// Measured 2027-01-01: 68.4 KB per document before, 4.86 KB after.
void BM_SmallDocumentKeptBytes(benchmark::State& state) {
    const std::string text = R"({
	"songs": [["Test", "bf-pixel", [123, 214, 246]], ["Pulse", "dad", [224, 58, 140]],
		["Copyright", "dad", [75, 123, 255]], ["Inferno", "dad", [255, 90, 31]], ["Victim", "dad", [106, 106, 138]]],
	"hiddenUntilUnlocked": false, "hideFreeplay": false, "weekBackground": "stage", "difficulties": "Normal",
	"weekCharacters": ["dad", "bf", "gf"], "storyName": "Extras", "weekName": "Extras",
	"freeplayColor": [146, 113, 253], "hideStoryMode": true, "weekBefore": "", "startUnlocked": true
})";
    constexpr int documents = 1000;
    double bytesPerDocument = 0;
    for (auto _ : state) {
        std::vector<Value> kept;
        kept.reserve(documents);
        const std::size_t before = mallinfo2().uordblks;
        for (int i = 0; i < documents; ++i) kept.push_back(Json::parse(text).value);
        bytesPerDocument = (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before)) / documents;
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["textBytes"] = static_cast<double>(text.size());
    state.counters["bytesPerDocument"] = bytesPerDocument;
}
BENCHMARK(BM_SmallDocumentKeptBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
