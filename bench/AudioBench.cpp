// Starting a song: the time from FlxG.sound.playMusic of a 3-minute stereo
// track to its first mixed buffer, and the resident memory the playing track
// adds. Goals: at most 20 ms to the first buffer, at most 4 MB added.
// The "whole" cases decode the file in one go, as short effects still are,
// for comparison. The track is generated here, never shipped.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OggWriter.h"
#include "audio/AudioMixer.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "openfl/media/Sound.h"
#include "openfl/system/System.h"
#include "test/TestDriver.h"

namespace {

constexpr int BUFFER = 512;

const std::string& threeMinuteTrack() {
    static const std::string path = [] {
        auto file = std::filesystem::temp_directory_path() / ("bench-track-" + std::to_string(::getpid()) + ".ogg");
        writeOggTone(file.string(), 2, 44100, 44100 * 180, 220);
        return file.string();
    }();
    return path;
}

struct TrackCleanup {
    ~TrackCleanup() { std::filesystem::remove(threeMinuteTrack()); }
};

Sound::Decoding decodingOf(const benchmark::State& state) {
    return state.range(0) ? Sound::Decoding::Streamed : Sound::Decoding::Whole;
}

void BM_PlayMusicToFirstBuffer(benchmark::State& state) {
    static TrackCleanup cleanup;
    const std::string& track = threeMinuteTrack();
    TestDriver driver([] { return makeRef<FlxState>(); });
    driver.step();
    std::vector<float> out(2 * BUFFER);
    for (auto _ : state) {
        FlxG::sound->playMusic(Sound::fromFile(track, decodingOf(state)));
        FlxG::sound->mixer()->render(out.data(), BUFFER, 0, true);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(state.range(0) ? "streamed (goal <= 20 ms)" : "whole");
    FlxG::sound->music->stop();
}
BENCHMARK(BM_PlayMusicToFirstBuffer)->ArgName("streamed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PlayMusicResidentMemory(benchmark::State& state) {
    const std::string& track = threeMinuteTrack();
    TestDriver driver([] { return makeRef<FlxState>(); });
    driver.step();
    std::vector<float> out(2 * BUFFER);
    double addedMB = 0;
    for (auto _ : state) {
        System::gc();
        const std::int64_t before = System::totalMemory();
        Ref<FlxSound> music = FlxG::sound->playMusic(Sound::fromFile(track, decodingOf(state)));
        // Two seconds of playing with the read-ahead full, as in a song.
        for (int b = 0; b < 2 * 44100 / BUFFER; ++b) {
            FlxG::sound->mixer()->fillStreams();
            FlxG::sound->mixer()->render(out.data(), BUFFER, 0, true);
        }
        addedMB = static_cast<double>(System::totalMemory() - before) / (1024.0 * 1024.0);
        state.PauseTiming();
        music->stop();
        FlxG::sound->destroyNonPersistent();
        FlxG::sound->music->loadEmbedded(SoundSource());
        FlxG::sound->mixer()->takeEvents();  // the mixer lets the old voice go
        state.ResumeTiming();
    }
    state.counters["resident_MB"] = addedMB;
    state.SetLabel(state.range(0) ? "streamed (goal <= 4 MB)" : "whole");
}
BENCHMARK(BM_PlayMusicResidentMemory)->ArgName("streamed")->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

// One device buffer of the playing track, once it is under way.
void BM_MixBufferOfTrack(benchmark::State& state) {
    const std::string& track = threeMinuteTrack();
    AudioMixer mixer;
    auto voice = std::make_shared<MixerVoice>();
    mixer.start(voice, Sound::fromFile(track, decodingOf(state)), 0, 0, true, 0);
    std::vector<float> out(2 * BUFFER);
    for (auto _ : state) {
        state.PauseTiming();
        mixer.fillStreams();
        state.ResumeTiming();
        mixer.render(out.data(), BUFFER, 0, true);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(state.range(0) ? "streamed" : "whole");
}
BENCHMARK(BM_MixBufferOfTrack)->ArgName("streamed")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
