// Long sounds decoded as they play: the streamed mix matches the whole-file
// mix sample for sample (starts, seeks, loops, ends), the streaming thread
// keeps ahead, ranges decode on request, and the mixer never makes the game
// thread wait, never allocates while mixing, and never lets a fade-in start loud.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OggWriter.h"
#include "AllocationCounter.h"
#include "TraceCapture.h"
#include "audio/AudioMixer.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "openfl/media/Sound.h"
#include "openfl/utils/Assets.h"
#include "platform/EngineConfig.h"
#include "test/TestDriver.h"

namespace {

// Some tests drive an AudioMixer directly, and others go through FlxG's sound front end inside a
// TestDriver. The direct ones start a voice, let the read-ahead fill, render a buffer and then
// collect events; filling is done by calling fillStreams or left to the mixer's own thread.
// missedFrames() must stay at zero, since it shows whether mixing outran decoding. The threading
// tests render on a second thread while the test thread keeps calling the mixer or a sound.
// Buffers are counted in frames, so an output vector holds twice as many floats.
constexpr int BUFFER = 512;

// Two generated tracks, written once for the whole suite.
class Streaming : public ::testing::Test {
protected:
    // GoogleTest runs this once for Streaming and again for StreamedMix, which derives from it.
    // The suites run one after the other, so the same folder is made anew after the first has
    // removed it.
    static void SetUpTestSuite() {
        // The folder has to be set before either path helper is used, because both build on it.
        folder() = std::filesystem::temp_directory_path() /
                   ("ogg-stream-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    std::to_string(::getpid()));
        std::filesystem::create_directories(folder());
        // 12 s of stereo at 44.1 kHz: long enough to stream on its own.
        ASSERT_TRUE(writeOggTone(stereoPath(), 2, 44100, 44100 * 12, 330));
        // 4 s of mono at 22.05 kHz: short, streamed only when asked.
        ASSERT_TRUE(writeOggTone(monoPath(), 1, 22050, 22050 * 4, 500));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder()); }

    // A function-local static gives the static set-up and every test the same path object. It is
    // empty until SetUpTestSuite assigns it.
    static std::filesystem::path& folder() {
        static std::filesystem::path path;
        return path;
    }
    static std::string stereoPath() { return (folder() / "stereo.ogg").string(); }
    static std::string monoPath() { return (folder() / "mono.ogg").string(); }
};

// Every buffer a voice mixes, and the reports it made on the way.
struct Mixed {
    // Left and right values alternate, so each buffer adds 1024 of them.
    std::vector<float> samples;
    std::vector<std::pair<int, AudioMixer::EventType>> events;  // buffer index, type
    double position = 0;
};

// Positions are frames of the source file, so one figure means different times in the two tracks.
// An endFrame of 0 sets no end, and the voice runs to the end of the file. loopFrame matters only
// when looped is set, and is where the voice goes on after reaching its end.
struct Scenario {
    const char* name;
    double startFrame;  // below 0: counted back from the end of the file
    double endFrame;
    bool looped;
    double loopFrame;
    int buffers;
    int seekAtBuffer;  // -1: none
    double seekTo;
};

// Mixes one voice of sound through a scenario, filling the read-ahead
// between buffers as the streaming thread would.
Mixed mixScenario(const Ref<Sound>& sound, const Scenario& s) {
    AudioMixer mixer;
    auto voice = std::make_shared<MixerVoice>();
    // Counting from the end lets one row suit both files: -3000 gives frame 526200 of the stereo
    // track's 529200 and frame 85200 of the mono track's 88200.
    double start = s.startFrame < 0 ? static_cast<double>(sound->frames()) + s.startFrame : s.startFrame;
    mixer.start(voice, sound, start, s.endFrame, s.looped, s.loopFrame);
    mixer.setGain(voice, 0.8f, -0.25f);
    Mixed mixed;
    std::vector<float> out(2 * BUFFER);
    for (int b = 0; b < s.buffers; ++b) {
        // The seek comes before the fill, so the read-ahead is prepared for the new place before
        // this buffer is rendered.
        if (b == s.seekAtBuffer) mixer.seek(voice, s.seekTo);
        mixer.fillStreams();
        mixer.render(out.data(), BUFFER, 0, false);
        mixed.samples.insert(mixed.samples.end(), out.begin(), out.end());
        // Events are taken after every buffer, which ties each to the buffer it arose in. Both
        // ways of decoding must agree on that moment, not just on the kinds of event.
        for (const auto& event : mixer.takeEvents()) mixed.events.emplace_back(b, event.type);
    }
    mixed.position = mixer.position(voice, 0);
    EXPECT_EQ(mixer.missedFrames(), 0u) << s.name;
    return mixed;
}

TEST_F(Streaming, LongFilesStreamAndShortOnesDecodeWhole) {
    auto long_ = Sound::fromFile(stereoPath());
    EXPECT_TRUE(long_->streamed());
    EXPECT_TRUE(long_->samples().empty()) << "no whole copy of a long track";
    EXPECT_EQ(long_->channels(), 2);
    EXPECT_EQ(long_->sampleRate(), 44100);
    EXPECT_EQ(long_->frames(), 44100u * 12);
    // 529200 frames at 44100 a second are 12 s, and length() counts in milliseconds.
    EXPECT_DOUBLE_EQ(long_->length(), 12000);

    auto short_ = Sound::fromFile(monoPath());
    EXPECT_FALSE(short_->streamed());
    EXPECT_EQ(short_->frames(), 22050u * 4);
    auto forced = Sound::fromFile(monoPath(), Sound::Decoding::Streamed);
    EXPECT_TRUE(forced->streamed());
    EXPECT_EQ(forced->frames(), short_->frames());
    EXPECT_EQ(forced->length(), short_->length());
}

class StreamedMix : public Streaming, public ::testing::WithParamInterface<Scenario> {};

TEST_P(StreamedMix, MatchesTheWholeFileSampleForSample) {
    const Scenario& s = GetParam();
    // The mono track takes every row through a second channel count and a second sample rate.
    for (const std::string& path : {stereoPath(), monoPath()}) {
        SCOPED_TRACE(path);
        Mixed whole = mixScenario(Sound::fromFile(path, Sound::Decoding::Whole), s);
        Mixed streamed = mixScenario(Sound::fromFile(path, Sound::Decoding::Streamed), s);
        ASSERT_EQ(whole.samples.size(), streamed.samples.size());
        // Differences are counted instead of expected one at a time, so a failure reports one
        // number and not thousands of messages. The comparison is exact because both sides should
        // feed the same decoded values through the same mixing.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < whole.samples.size(); ++i)
            if (whole.samples[i] != streamed.samples[i]) ++differing;
        EXPECT_EQ(differing, 0u);
        EXPECT_EQ(whole.events, streamed.events);
        EXPECT_DOUBLE_EQ(whole.position, streamed.position);
    }
}

// Block edges fall every 4096 source frames; the cases cross them every way.
INSTANTIATE_TEST_SUITE_P(
    Table, StreamedMix,
    ::testing::Values(Scenario{"from the start across blocks", 0, 0, false, 0, 40, -1, 0},
                      Scenario{"from the middle of a block", 50001.5, 0, false, 0, 20, -1, 0},
                      Scenario{"seek ahead while playing", 0, 0, false, 0, 24, 6, 70000},
                      Scenario{"seek back while playing", 60000, 0, false, 0, 24, 10, 1234},
                      Scenario{"seek to the very end", 0, 0, false, 0, 8, 3, 1e12},
                      Scenario{"ends at its end time", 0, 20000, false, 0, 30, -1, 0},
                      Scenario{"ends on a block edge", 4000, 4096 * 3, false, 0, 20, -1, 0},
                      Scenario{"loops back from a block edge", 0, 4096 * 2, true, 4096, 30, -1, 0},
                      Scenario{"ends at the end of the file", -3000, 0, false, 0, 16, -1, 0},
                      Scenario{"loops across a block edge", 7000, 12500, true, 3000, 60, -1, 0},
                      Scenario{"loops the whole file near its end", -2000, 0, true, 0, 12, -1, 0},
                      Scenario{"a loop shorter than a buffer", 0, 8300, true, 8000, 12, -1, 0}),
    [](const ::testing::TestParamInfo<Scenario>& info) {
        std::string name = info.param.name;
        // Spaces and other signs are not allowed in GoogleTest names, so "a loop shorter than a
        // buffer" becomes a_loop_shorter_than_a_buffer. The cast is needed because isalnum is
        // undefined for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(Streaming, TheStreamingThreadKeepsAheadOfThePlayhead) {
    auto sound = Sound::fromFile(stereoPath());
    AudioMixer mixer;
    auto voice = std::make_shared<MixerVoice>();
    mixer.start(voice, sound, 0, 0, false, 0);
    std::vector<float> out(2 * BUFFER);
    // Three seconds, a buffer at a time, each once the thread says it is ahead.
    for (int b = 0; b < 3 * 44100 / BUFFER; ++b) {
        // This test never calls fillStreams, so only the mixer's own thread can get ahead. The
        // deadline turns a stuck thread into a failed assertion instead of an endless wait.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!mixer.streamsFilled() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(mixer.streamsFilled()) << "buffer " << b;
        mixer.render(out.data(), BUFFER, 0, false);
    }
    EXPECT_EQ(mixer.missedFrames(), 0u);
    // The loop renders 258 whole buffers, or 132096 frames, which is 204 short of three seconds.
    // One buffer of tolerance covers that.
    EXPECT_NEAR(mixer.position(voice, 0), 3 * 44100, BUFFER);
}

TEST_F(Streaming, TheFirstBufferAfterAStartOrASeekIsAlreadyDecoded) {
    auto sound = Sound::fromFile(stereoPath());
    AudioMixer mixer;
    auto voice = std::make_shared<MixerVoice>();
    std::vector<float> out(2 * BUFFER);
    // Block edges and the file's last frames, right after the call, with no waiting.
    for (double at : {0.0, 4095.5, 123456.0, 44100.0 * 12 - 100}) {
        // No fill or wait stands between this call and the render, so start itself must have the
        // first buffer ready. The same holds for the seek below.
        mixer.start(voice, sound, at, 0, true, 0);
        mixer.render(out.data(), BUFFER, 0, false);
        // The last round seeks past the end, since 529100 + 40000 exceeds the file's 529200
        // frames. That must not count as missed frames either.
        mixer.seek(voice, at + 40000);
        mixer.render(out.data(), BUFFER, 0, false);
    }
    EXPECT_EQ(mixer.missedFrames(), 0u);
}

TEST_F(Streaming, RangesDecodeOnRequest) {
    auto whole = Sound::fromFile(stereoPath(), Sound::Decoding::Whole);
    auto streamed = Sound::fromFile(stereoPath());
    const std::size_t frames = whole->frames();
    struct Range {
        std::size_t first, count, expected;
    };
    // A count is cut off at the end of the file: asking for 100 frames from ten before the end
    // gives 10. A start at or beyond the end, or a count of 0, gives an empty result. The range
    // from 123457 begins inside a block and crosses block edges.
    for (Range r : {Range{0, 1000, 1000}, Range{123457, 4096 * 3, 4096 * 3}, Range{frames - 10, 100, 10},
                    Range{frames, 5, 0}, Range{frames + 7, 5, 0}, Range{500, 0, 0}}) {
        SCOPED_TRACE(r.first);
        auto a = whole->decodeRange(r.first, r.count);
        auto b = streamed->decodeRange(r.first, r.count);
        EXPECT_EQ(a.size(), r.expected * 2);
        EXPECT_EQ(a, b);
        // Empty ranges have no first value to compare. For the others, values alternate between
        // two channels, so frame 123457 begins at index 246914.
        if (!a.empty()) {
            EXPECT_EQ(a[0], whole->samples()[r.first * 2]) << "the range starts where asked";
        }
    }
}

TEST_F(Streaming, AStreamCutShortPlaysWhatItHasThenSilence) {
    std::ifstream in(stereoPath(), std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeping three fifths of the bytes preserves the Ogg headers at the front, but the stream
    // breaks off without its closing page.
    bytes.resize(bytes.size() * 3 / 5);
    auto sound = Sound::fromBytes(bytes, Sound::Decoding::Streamed);
    ASSERT_FALSE(sound->empty());
    EXPECT_LT(sound->length(), 12000) << "the length is what is left";
    AudioMixer mixer;
    auto voice = std::make_shared<MixerVoice>();
    // 6000 frames before the shortened end are about 12 buffers, so the 40 allowed below leave
    // ample room for the end to be reported.
    mixer.start(voice, sound, sound->frames() - 6000, 0, false, 0);
    std::vector<float> out(2 * BUFFER);
    bool ended = false;
    for (int b = 0; b < 40 && !ended; ++b) {
        mixer.fillStreams();
        mixer.render(out.data(), BUFFER, 0, false);
        for (const auto& event : mixer.takeEvents()) ended |= event.type == AudioMixer::EventType::Ended;
    }
    EXPECT_TRUE(ended);
    // The last frames counted in the shortened length must really be there to decode.
    EXPECT_FALSE(sound->decodeRange(sound->frames() - 100, 100).empty());
}

// The song clock on the game's clock, as whole-file music had it.
TEST_F(Streaming, StreamedMusicKeepsTheSongClock) {
    TestDriver driver([] { return makeRef<FlxState>(); });
    driver.step();
    // Steps are a sixtieth of a second, so 0.5 s is 30 steps and 0.25 s is 15.
    auto run = [&](double seconds) { driver.step(static_cast<int>(std::lround(seconds * 60))); };
    Ref<FlxSound> music = FlxG::sound->playMusic(Sound::fromFile(stereoPath()), 1, true);
    ASSERT_TRUE(music->sound()->streamed());
    EXPECT_DOUBLE_EQ(music->length(), 12000);
    run(0.5);
    EXPECT_NEAR(music->time(), 500, 0.1);
    music->setTime(11800);
    EXPECT_DOUBLE_EQ(music->time(), 11800);
    int completions = 0;
    music->onComplete = [&] { ++completions; };
    music->setLoopTime(1000);
    // From 11800, half a second reaches the end at 12000 with 300 ms left over. Those go on from
    // the loop point at 1000, which gives 1300. onComplete is called once for the wrap even though
    // the music keeps playing.
    run(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(music->time(), 1300, 1) << "wrapped to the loop point";
    music->pause();
    // A position set during a pause must be the one playback resumes from, so 250 ms later the
    // clock reads 4250.
    music->setTime(4000);
    music->resume();
    run(0.25);
    EXPECT_NEAR(music->time(), 4250, 0.1);
}

TEST_F(Streaming, MixingAllocatesNothing) {
    AudioMixer mixer;
    // The three voices cover a plain stream, a looping stream and a fully decoded sound that ends,
    // so loop jumps and an ending happen inside the measured calls.
    auto streamed = std::make_shared<MixerVoice>();
    auto looping = std::make_shared<MixerVoice>();
    auto ending = std::make_shared<MixerVoice>();
    auto effect = Sound::fromFile(monoPath());
    mixer.start(streamed, Sound::fromFile(stereoPath()), 0, 0, false, 0);
    mixer.start(looping, Sound::fromFile(monoPath(), Sound::Decoding::Streamed), 0, 9000, true, 2000);
    mixer.start(ending, effect, 0, 3000, false, 0);
    mixer.setMasterGain(0.5f);
    std::vector<float> out(2 * BUFFER);
    std::uint64_t allocations = 0;
    for (int b = 0; b < 60; ++b) {
        if (b == 20) mixer.seek(streamed, 300000);
        // Filling, seeking and taking events stay outside the counted stretch; only the two render
        // calls are held to zero allocations.
        mixer.fillStreams();
        // The count is for this thread alone, so work on the mixer's streaming thread does not
        // enter into it.
        const std::uint64_t before = AllocationCounter::thisThread();
        mixer.render(out.data(), BUFFER, b * 0.01, true);
        mixer.render(nullptr, BUFFER, b * 0.01, false);  // the headless path too
        allocations += AllocationCounter::thisThread() - before;
        mixer.takeEvents();
    }
    EXPECT_EQ(allocations, 0u);
    // 3000 frames at 22050 Hz last as long as 6000 at 44100, about 12 buffers, so this voice ends
    // well within the loop.
    EXPECT_FALSE(mixer.playing(ending)) << "an end was among the mixed buffers";
}

// The game thread's share of a song frame: the sound front end's step with
// streamed music and a playing effect allocates nothing once under way.
TEST_F(Streaming, ASteadySoundStepAllocatesNothing) {
    TestDriver driver([] { return makeRef<FlxState>(); });
    driver.step();
    FlxG::sound->playMusic(Sound::fromFile(stereoPath()), 1, true);
    auto effect = FlxG::sound->play(Sound::fromFile(monoPath()), 0.5, true, nullptr, false);
    // Ten uncounted steps let one-time allocations happen before measuring starts.
    for (int i = 0; i < 10; ++i) FlxG::sound->update(1.0 / 60);
    std::uint64_t allocations = 0;
    double clock = 0;
    for (int i = 0; i < 120; ++i) {
        const std::uint64_t before = AllocationCounter::thisThread();
        FlxG::sound->update(1.0 / 60);
        // The song clock is read inside the counted stretch, so reading it must not allocate
        // either.
        clock += FlxG::sound->music->time() + effect->time();
        allocations += AllocationCounter::thisThread() - before;
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(clock, 0);
}

// The real device path: SDL's disk driver pulls buffers on its own thread at
// a sound card's pace. The streamed track reaches it with no silent gap and
// no frame the read-ahead missed.
TEST_F(Streaming, ADeviceThreadHearsTheStreamWithoutGaps) {
    const std::string raw = (folder() / "device.raw").string();
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // getenv returns a pointer into the environment, which setenv may change, so the value is
    // copied first.
    const std::string previousDriver = previous ? previous : "";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    // Runs on both ways out, the skip included, so later tests find their audio driver setting as
    // it was. An empty previous value is treated as unset.
    auto restore = [&] {
        if (previousDriver.empty())
            ::unsetenv("SDL_AUDIODRIVER");
        else
            ::setenv("SDL_AUDIODRIVER", previousDriver.c_str(), 1);
        ::unsetenv("SDL_DISKAUDIOFILE");
    };
    std::uint64_t missed = 0;
    {
        // The enclosing block destroys the driver before the recording is read, so the device is
        // no longer writing to the file by then.
        EngineConfig config = TestDriver::defaultConfig();
        config.audio = EngineConfig::Audio::Device;
        TestDriver driver([] { return makeRef<FlxState>(); }, config);
        driver.step();
        if (!FlxG::sound->hasDevice()) {
            restore();
            GTEST_SKIP() << "no disk audio driver";
        }
        FlxG::sound->playMusic(Sound::fromFile(stereoPath()), 1, false);
        // Real time has to pass here, because the device pulls buffers on its own thread. The game
        // is not stepped meanwhile, so the music must keep going without it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        missed = FlxG::sound->mixer()->missedFrames();
    }
    restore();
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is raw 32-bit float samples with no header. The division drops an incomplete last
    // sample, and memcpy avoids reading floats from a char buffer that may not be aligned for
    // them.
    std::vector<float> heard(bytes.size() / sizeof(float));
    std::memcpy(heard.data(), bytes.data(), heard.size() * sizeof(float));
    // From the first sound on, every window of 256 frames carries the tone.
    std::size_t first = 0;
    while (first < heard.size() && std::abs(heard[first]) < 0.01f) ++first;
    // A window of 256 stereo frames lasts about 5.8 ms. One wave of the 330 Hz tone takes about 3
    // ms, so every window holds a full wave and must show a clear peak.
    constexpr std::size_t WINDOW = 2 * 256;
    int windows = 0, silent = 0;
    // The loop stops a window short of the end, so a last stretch cut off as the device closes is
    // not taken for a gap.
    for (std::size_t at = first; at + 2 * WINDOW <= heard.size(); at += WINDOW, ++windows) {
        float peak = 0;
        for (std::size_t i = at; i < at + WINDOW; ++i) peak = std::max(peak, std::abs(heard[i]));
        if (peak < 0.1f) ++silent;
    }
    EXPECT_GT(windows, 100) << "at least half a second was heard";
    EXPECT_EQ(silent, 0);
    EXPECT_EQ(missed, 0u);
}

TEST(MixerThreads, TheGameThreadNeverWaitsForAMix) {
    AudioMixer mixer;
    // Enough voices and frames that one mix lasts long.
    auto sound = makeRef<Sound>(std::vector<std::int16_t>(44100 * 30, 1000), 1, 44100);
    std::vector<Ref<MixerVoice>> voices;
    for (int i = 0; i < 32; ++i) {
        voices.push_back(std::make_shared<MixerVoice>());
        mixer.start(voices.back(), sound, 0, 0, false, 0);
    }
    // 1048576 frames are fewer than the sound's 1323000, so no voice reaches its end during this
    // one mix.
    constexpr int FRAMES = 1 << 20;
    std::vector<float> out(2 * FRAMES);
    std::atomic<bool> started{false}, finished{false};
    std::thread device([&] {
        started = true;
        mixer.render(out.data(), FRAMES, 0, true);
        finished = true;
    });
    while (!started) std::this_thread::yield();
    // The mix has taken its copy once a voice reads as moving with the clock.
    while (mixer.position(voices[3], 1e9) == 0) std::this_thread::yield();
    mixer.seek(voices[0], 1000);
    mixer.setGain(voices[1], 0.5f, 0);
    mixer.pause(voices[2]);
    bool playing = mixer.playing(voices[3]);
    double position = mixer.position(voices[0], 0);
    mixer.takeEvents();
    // This must be read before the join, after which it would be true in any case.
    EXPECT_FALSE(finished) << "the calls returned while the mix was still running";
    device.join();
    EXPECT_TRUE(playing);
    EXPECT_DOUBLE_EQ(position, 1000);
    // Left alone, voice 0 would have ended the mix at frame 1048576. The later seek has to win, so
    // the position stays at 1000.
    EXPECT_DOUBLE_EQ(mixer.position(voices[0], 0), 1000) << "the mix did not write over the seek made during it";
    mixer.pause(voices[3]);  // reads back the position the mix wrote
    // The sound is at 44100 Hz and was mixed one source frame to one output frame, so the
    // untouched voice has moved by exactly the frames rendered.
    EXPECT_DOUBLE_EQ(mixer.position(voices[3], 0), FRAMES);
}

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<TestDriver>([] { return makeRef<FlxState>(); });
        driver->step();
    }
    std::unique_ptr<TestDriver> driver;
};

// A device thread mixes all the while: however it falls, no buffer of a
// fade-in from silence may carry the volume the sound had before.
TEST_F(FrontEnd, FadeInSetsItsStartVolumeBeforeTheSoundPlays) {
    // Samples of 30000 are close to the 16-bit limit of 32767, so even one buffer mixed at the old
    // volume shows up clearly.
    auto loud = makeRef<Sound>(std::vector<std::int16_t>(44100, 30000), 1, 44100);
    auto sound = makeRef<FlxSound>()->loadEmbedded(loud);
    AudioMixer* mixer = FlxG::sound->mixer();
    std::atomic<bool> stop{false};
    std::atomic<float> loudest{0};
    std::thread device([&] {
        // Buffers of 32 frames hold less than a millisecond of sound, which gives the mixing
        // thread many chances to fall between two calls of the loop below.
        std::vector<float> out(2 * 32);
        while (!stop) {
            mixer->render(out.data(), 32, 0, false);
            // Only this thread writes the peak, so comparing and then storing needs no atomic
            // exchange.
            for (float v : out)
                if (std::abs(v) > loudest) loudest = std::abs(v);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        sound->stop();
        sound->setVolume(1);
        // The fade runs from 0 to 1 over ten seconds, but no game step runs in this loop to move
        // it along. The volume therefore stays at its start value, and the peak can be expected to
        // be exactly 0.
        sound->fadeIn(10, 0, 1);
        if (i % 2) {
            sound->pause();  // and from paused
            sound->setVolume(1);
            sound->fadeIn(10, 0, 1);
        }
    }
    stop = true;
    device.join();
    EXPECT_EQ(loudest.load(), 0.0f);
    // Silence alone would also come from a sound that never started, so this makes sure it is
    // playing.
    EXPECT_TRUE(sound->playing());
}

TEST_F(FrontEnd, AMissingSoundIsTracedOnce) {
    TraceCapture trace;
    for (int i = 0; i < 3; ++i) FlxG::sound->play("assets/sounds/not-there.ogg");
    auto lines = trace.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("not-there") != std::string::npos; }),
              1);
    // The asset cache is shared by the whole process, so it is emptied to keep these failed
    // lookups from affecting later tests.
    Assets::cache.clear();
}

}  // namespace
