// Loading a chart whose one section holds many old-style event rows: moving
// them into "events" against parsing the same text alone.
#include <benchmark/benchmark.h>

#include <string>

#include "Song.h"
#include "core/Json.h"

namespace {

std::string chartWithEventRows(int rows) {
    std::string text = R"({"song":{"song":"x","bpm":120,"notes":[{"sectionNotes":[)";
    for (int i = 0; i < rows; ++i) {
        if (i) text += ',';
        // Every tenth row, from row 0, is an ordinary note; the others carry -1 second, the mark
        // of an event row. 20000 rows give 2000 notes and 18000 events.
        text += i % 10 == 0 ? "[" + std::to_string(i) + ",1,0]" : "[" + std::to_string(i) + R"(,-1,"Hey!","BF","0.6"])";
    }
    return text + "]}]}}";
}

void BM_ChartParseOnly(benchmark::State& state) {
    std::string text = chartWithEventRows(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Song::parseJSONshit(text));
}
BENCHMARK(BM_ChartParseOnly)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ChartParseAndMoveEventRows(benchmark::State& state) {
    std::string text = chartWithEventRows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Parsed again in each iteration because the move changes the song; a reused one would
        // have no event rows left to move.
        SongRecord song = Song::parseJSONshit(text);
        benchmark::DoNotOptimize(Song::onLoadJson(song));
    }
}
// Five times the rows should take about five times as long; a quadratic move would take nearer 25.
BENCHMARK(BM_ChartParseAndMoveEventRows)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
