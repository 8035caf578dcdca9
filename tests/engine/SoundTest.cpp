// Sounds on the null mixer (the game's clock drives it), the mixer itself,
// OGG decoding and the volume tray.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "InputSupport.h"
#include "OggWriter.h"
#include "audio/AudioMixer.h"
#include "core/ClassInfo.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/input/FlxKey.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/system/ui/FlxSoundTray.h"
#include "lime/media/AudioBuffer.h"
#include "openfl/media/Sound.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

namespace {

// A constant tone of `ms` milliseconds.
Ref<Sound> tone(double ms, int rate = 44100, int channels = 1, std::int16_t level = 16384) {
    // The channel count multiplies only the number of samples, not the duration: tone(100, 44100,
    // 2, 100) makes 4410 frames and so 8820 interleaved samples.
    auto frames = static_cast<std::size_t>(ms * rate / 1000);
    return makeRef<Sound>(std::vector<std::int16_t>(frames * static_cast<std::size_t>(channels), level), channels,
                          rate);
}

// Every test gets its own driver with a blank state, and one step has already run before the test
// body starts. Sound time moves only when the driver steps, so positions can be compared with
// tight tolerances.
class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<TestDriver>([] { return makeRef<FlxState>(); });
        driver->step();
    }
    // Seconds of game time in 1/60 s steps.
    void run(double seconds) { driver->step(static_cast<int>(std::lround(seconds * 60))); }

    std::unique_ptr<TestDriver> driver;
};

TEST_F(Sounds, PlaysWithTheRightLengthAndPosition) {
    // The last argument turns auto-destroy off, so the test can go on using the sound after it
    // stops.
    auto sound = FlxG::sound->play(tone(1000), 1, false, nullptr, false);
    EXPECT_DOUBLE_EQ(sound->length(), 1000);
    EXPECT_TRUE(sound->playing());
    run(0.5);
    EXPECT_NEAR(sound->time(), 500, 0.1);
    sound->setTime(5000);  // clamped to the length
    EXPECT_DOUBLE_EQ(sound->time(), 1000);
    // A sound with nothing loaded reports length 0 and does not fail.
    EXPECT_EQ(makeRef<FlxSound>()->length(), 0);
}

TEST_F(Sounds, EndOfASoundStopsThenCallsOnCompleteThenDestroys) {
    std::vector<std::string> log;
    Ref<FlxSound> sound = FlxG::sound->play(tone(100), 1, false, nullptr, true);
    // The handler is stored in the sound itself, so capturing a strong reference would form a
    // cycle and keep the sound alive. The lock succeeds because the test still holds its own
    // reference.
    sound->onComplete = [&, weak = WeakRef<FlxSound>(sound)] {
        auto s = weak.lock();
        log.push_back(s->playing() ? "playing" : "stopped");
        log.push_back("time " + std::to_string(static_cast<int>(s->time())));
        log.push_back(s->destroyed() ? "destroyed" : "alive");
    };
    // Twelve steps cover 200 ms, twice the tone's length, so both the end and the destruction that
    // follows it have happened.
    run(0.2);
    // The log fixes the order: by the time the handler runs, the sound has stopped and rewound to
    // 0, but it can still be used because destruction comes afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"stopped", "time 0", "alive"}));
    EXPECT_TRUE(sound->destroyed());
    EXPECT_FALSE(FlxG::sound->list->contains(sound)) << "ended auto-destroying sounds leave the list";
}

TEST_F(Sounds, LoopedEndCallsOnCompleteFirstAndPlaysOnFromTheLoopPoint) {
    Ref<FlxSound> music = FlxG::sound->playMusic(tone(500), 1, true);
    int completions = 0;
    // Like the chart editor: the handler pauses and rewinds; playback still goes on.
    music->onComplete = [&] {
        ++completions;
        FlxG::sound->music->pause();
        FlxG::sound->music->setTime(0);
    };
    run(0.55);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(music->playing());
    // 550 ms into a 500 ms loop is 50 ms. The tolerance is a little over one 16.7 ms frame, since
    // the handler's own rewind to 0 may discard the time already played past the loop end.
    EXPECT_NEAR(music->time(), 50, 20);
}

TEST_F(Sounds, LoopedEndWithAQuietHandlerIsGapless) {
    Ref<FlxSound> music = FlxG::sound->playMusic(tone(500), 1, true);
    int completions = 0;
    music->onComplete = [&] { ++completions; };
    music->setLoopTime(100);
    run(0.6);
    EXPECT_EQ(completions, 1);
    // 600 ms of play reaches the end at 500, jumps to 100 and has 100 ms left, which gives 200. A
    // tolerance of 1 ms is far below one frame, so dropping the overshoot at the wrap would fail
    // here.
    EXPECT_NEAR(music->time(), 200, 1) << "wrapped to the loop point and went on without a gap";
}

TEST_F(Sounds, PlayPauseResumeAndSeekWhilePaused) {
    auto sound = FlxG::sound->play(tone(1000), 1, false, nullptr, false);
    run(0.25);
    sound->play();  // already playing: no restart
    EXPECT_NEAR(sound->time(), 250, 0.1);
    sound->pause();
    // The game clock keeps running while the sound is paused, and the position must not follow it.
    run(0.25);
    EXPECT_NEAR(sound->time(), 250, 0.1);
    sound->setTime(600);
    EXPECT_DOUBLE_EQ(sound->time(), 600);
    sound->play();  // paused: resumes where it is
    run(0.1);
    EXPECT_NEAR(sound->time(), 700, 0.1);
    // With true as the first argument, play restarts a sound that is already playing, here from
    // 100 ms.
    sound->play(true, 100);
    EXPECT_NEAR(sound->time(), 100, 0.1);
    // Unlike pause, stop also puts the position back to 0.
    sound->stop();
    EXPECT_FALSE(sound->playing());
    EXPECT_EQ(sound->time(), 0);
}

TEST_F(Sounds, StopWithAutoDestroyDestroysTheSound) {
    // Played with the default arguments, which leave auto-destroy on. The reference held here
    // keeps the object valid for the calls made after it is destroyed.
    auto sound = FlxG::sound->play(tone(1000));
    sound->stop();
    EXPECT_TRUE(sound->destroyed());
    sound->play();  // harmless
    EXPECT_FALSE(sound->playing());
}

TEST_F(Sounds, FadeInReachesItsVolume) {
    auto sound = makeRef<FlxSound>()->loadEmbedded(tone(10000));
    // This sound was not made by FlxG::sound->play, so the test puts it in the list itself.
    FlxG::sound->list->add(sound);
    bool done = false;
    // fadeIn starts playback too. The volume rises linearly from 0 to 0.7 over 4 s, so it is 0.35
    // after 2 s.
    sound->fadeIn(4, 0, 0.7, [&] { done = true; });
    EXPECT_TRUE(sound->playing());
    run(2);
    EXPECT_NEAR(sound->volume(), 0.35, 0.01);
    // Runs 0.1 s past the end of the fade, so the final volume can be compared exactly.
    run(2.1);
    EXPECT_DOUBLE_EQ(sound->volume(), 0.7);
    EXPECT_TRUE(done);
    sound->fadeOut(1, 0.2);
    // Kept before the next fadeOut, which puts its own tween in the sound's fadeTween field.
    auto first = sound->fadeTween;
    sound->fadeOut(1, 0);  // a new fade cancels the running one
    EXPECT_FALSE(first->isRunning());
    run(1.1);
    EXPECT_DOUBLE_EQ(sound->volume(), 0);
    EXPECT_TRUE(sound->playing()) << "a fade out keeps the sound playing";
    sound->setVolume(3);
    EXPECT_DOUBLE_EQ(sound->volume(), 1);
}

TEST_F(Sounds, FrontEndResumesOnlyWhatItPaused) {
    auto a = FlxG::sound->play(tone(5000), 1, false, nullptr, false);
    auto b = FlxG::sound->play(tone(5000), 1, false, nullptr, false);
    // Paused by hand before the front end pauses everything, so resume has to tell this sound
    // apart from those it paused itself.
    b->pause();
    FlxG::sound->playMusic(tone(5000));
    FlxG::sound->pause();
    EXPECT_FALSE(a->playing());
    EXPECT_FALSE(FlxG::sound->music->playing());
    FlxG::sound->resume();
    EXPECT_TRUE(a->playing());
    EXPECT_TRUE(FlxG::sound->music->playing());
    EXPECT_FALSE(b->playing());
}

TEST_F(Sounds, SwitchDestroysListedSoundsButKeepsMusicAndPersistentOnes) {
    auto plain = FlxG::sound->play(tone(5000));
    auto kept = FlxG::sound->play(tone(5000));
    kept->persist = true;
    auto music = FlxG::sound->playMusic(tone(5000));
    FlxG::switchState(makeRef<FlxState>());
    // The checks wait for a step, so that the requested switch has been carried out.
    driver->step();
    EXPECT_TRUE(plain->destroyed());
    EXPECT_FALSE(kept->destroyed());
    // The music survives without its persist flag being set, unlike the sound kept above.
    EXPECT_EQ(FlxG::sound->music, music);
    EXPECT_TRUE(music->playing());
}

TEST_F(Sounds, PlayMusicReusesOneObject) {
    auto first = FlxG::sound->playMusic(tone(1000), 0.5);
    first->onComplete = [] {};
    auto second = FlxG::sound->playMusic(tone(2000), 0.8, false);
    EXPECT_EQ(first, second);
    // Reusing the object must not carry the old track's handler over, or it would fire when the
    // new track ends.
    EXPECT_FALSE(second->onComplete);
    EXPECT_FALSE(second->looped());
    EXPECT_DOUBLE_EQ(second->volume(), 0.8);
    EXPECT_DOUBLE_EQ(second->length(), 2000);
    EXPECT_NEAR(second->time(), 0, 1e-9);
}

// The starting volume, the key pressed once, and the volume expected afterwards.
struct TrayCase {
    double volume;
    int key;
    double expected;
};

class TrayKeys : public Sounds, public ::testing::WithParamInterface<TrayCase> {};

TEST_P(TrayKeys, StepTheVolumeByTenths) {
    FlxG::sound->setVolume(GetParam().volume);
    // Starts muted to show that a volume key also unmutes, even when the volume itself is already
    // at its limit.
    FlxG::sound->muted = true;
    driver->keyDown(GetParam().key);
    driver->step();
    EXPECT_DOUBLE_EQ(FlxG::sound->volume(), GetParam().expected);
    EXPECT_FALSE(FlxG::sound->muted);
    EXPECT_TRUE(FlxG::sound->soundTray->visible);
    // The tray hides itself, and 1.1 s without another key press is long enough for that.
    run(1.1);
    EXPECT_FALSE(FlxG::sound->soundTray->visible);
}

// The first two rows would overshoot and are clamped: 0.95 + 0.1 stops at 1 and 0.05 - 0.1 stops
// at 0. The last row presses minus when the volume is already 0.
INSTANTIATE_TEST_SUITE_P(Table, TrayKeys,
                         ::testing::Values(TrayCase{0.95, FlxKey::PLUS, 1.0}, TrayCase{0.05, FlxKey::MINUS, 0.0},
                                           TrayCase{0.5, FlxKey::NUMPADPLUS, 0.6},
                                           TrayCase{0.0, FlxKey::MINUS, 0.0}));

TEST_F(Sounds, TrayKeyListsAreReadByReference) {
    // This is the same list object the key check reads, so editing it in place takes effect
    // without assigning it back.
    auto keys = FlxG::sound->muteKeys;
    keys->assign({FlxKey::M});
    driver->keyDown(FlxKey::M);
    driver->step();
    EXPECT_TRUE(FlxG::sound->muted);
    keys->clear();  // an empty list disables the key
    // The key must be released first so that the next keyDown counts as a new press. If the list
    // were still in use, that press would switch muted back to false.
    driver->keyUp(FlxKey::M);
    driver->keyDown(FlxKey::M);
    driver->step();
    EXPECT_TRUE(FlxG::sound->muted);
}

TEST(Mixer, ResamplesPansAndAppliesTheMasterGain) {
    AudioMixer mixer;
    auto voice = std::make_shared<MixerVoice>();
    // 22 050 Hz ramp: every output frame moves half a source frame.
    std::vector<std::int16_t> ramp = {0, 1000, 2000, 3000, 4000};
    mixer.start(voice, makeRef<Sound>(ramp, 1, 22050), 0, 0, false, 0);
    // Gain 1 with a pan of 0.5 to the right: the right channel keeps its full level and the left
    // one is halved.
    mixer.setGain(voice, 1, 0.5f);
    mixer.setMasterGain(0.5f);
    std::vector<float> out(2 * 4);
    mixer.render(out.data(), 4, 0, false);
    // One ramp step of 1000 as a float sample after the master gain. Output frames 1 and 3 read
    // the source at 0.5 and 1.5, between two samples, so they expect 0.5 and 1.5 units.
    const float unit = 1000 / 32768.0f * 0.5f;
    EXPECT_NEAR(out[2], 0.5f * unit * 0.5f, 1e-6) << "left at half a sample, panned right by half";
    EXPECT_NEAR(out[3], 0.5f * unit, 1e-6);
    EXPECT_NEAR(out[6], 1.5f * unit * 0.5f, 1e-6);
    // The position counts source frames, not output frames: 4 output frames at half a frame each
    // make 2.
    EXPECT_DOUBLE_EQ(mixer.position(voice, 0), 2);
}

TEST(Mixer, PositionMovesSmoothlyBetweenDeviceBuffers) {
    AudioMixer mixer;
    auto voice = std::make_shared<MixerVoice>();
    mixer.start(voice, tone(1000), 0, 0, false, 0);
    std::vector<float> out(2 * 512);
    mixer.render(out.data(), 512, 10.0, true);
    EXPECT_NEAR(mixer.position(voice, 10.0), 0, 1e-9);
    // The buffer was rendered at time 10.0, so 5 ms later the position is 0.005 * 44100 = 220.5
    // frames. At 11.0 the same sum would give 44100, but it stops at the 512 frames rendered.
    EXPECT_NEAR(mixer.position(voice, 10.005), 0.005 * 44100, 1e-6);
    EXPECT_NEAR(mixer.position(voice, 11.0), 512, 1e-6) << "never past the buffer it interpolates";
    mixer.seek(voice, 100);
    // Read at a time that gave 220.5 before the seek, so the old interpolation must no longer be
    // added.
    EXPECT_DOUBLE_EQ(mixer.position(voice, 10.005), 100) << "a seek reads back exactly";
}

TEST(Mixer, ManyVoicesMixTogether) {
    AudioMixer mixer;
    std::vector<Ref<MixerVoice>> voices;
    // All voices share one sound while each keeps its own position. The low level keeps the sum of
    // 64 voices at 6400 / 32768, about 0.2, well inside full scale.
    auto sound = tone(100, 44100, 2, 100);
    for (int i = 0; i < 64; ++i) {
        voices.push_back(std::make_shared<MixerVoice>());
        mixer.start(voices.back(), sound, 0, 0, false, 0);
    }
    std::vector<float> out(2 * 16);
    mixer.render(out.data(), 16, 0, false);
    EXPECT_EQ(mixer.activeVoices(), 64);
    EXPECT_NEAR(out[0], 64 * 100 / 32768.0f, 1e-5);
}

class Decoding : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so the tests in this fixture do not share files and
        // TearDown can remove the whole folder.
        folder = std::filesystem::temp_directory_path() /
                 ("ogg-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(Decoding, OggFilesDecodeAtTheirOwnRate) {
    std::string mono = (folder / "mono.ogg").string();
    std::string stereo = (folder / "stereo.ogg").string();
    // The last two arguments are the rate and the number of frames: 22050 frames at 22050 Hz last
    // 1000 ms, and 24000 at 48000 Hz last 500 ms.
    ASSERT_TRUE(writeOggTone(mono, 1, 22050, 22050));
    ASSERT_TRUE(writeOggTone(stereo, 2, 48000, 24000));
    auto a = Sound::fromFile(mono);
    EXPECT_EQ(a->channels(), 1);
    EXPECT_EQ(a->sampleRate(), 22050);
    EXPECT_NEAR(a->length(), 1000, 1);
    auto b = Sound::fromFile(stereo);
    EXPECT_EQ(b->channels(), 2);
    EXPECT_NEAR(b->length(), 500, 1);

    auto buffer = AudioBuffer::fromFile(mono);
    ASSERT_TRUE(buffer);
    // The buffer is always widened to stereo here, while the Sound decoded from the same file
    // keeps its single channel.
    EXPECT_EQ(buffer->channels, 2);
    EXPECT_EQ(buffer->bitsPerSample, 16);
    EXPECT_EQ(buffer->sampleRate, 22050);
    EXPECT_EQ(buffer->length(), a->frames());
    // Mono is duplicated: each frame's right sample equals its left one.
    std::size_t frame = 1000;
    // A stereo 16-bit frame takes 4 bytes: left low, left high, right low, right high. Frame 1000
    // therefore starts at byte 4000, and its right sample at byte 4002.
    EXPECT_EQ(buffer->data[frame * 4], buffer->data[frame * 4 + 2]);
    EXPECT_EQ(buffer->data[frame * 4 + 1], buffer->data[frame * 4 + 3]);
    // Joins the bytes with the low one first, so 0x34 and 0x12 become 0x1234. The signed cast in
    // the next check restores negative samples.
    auto low = static_cast<std::uint16_t>(buffer->data[frame * 4] | (buffer->data[frame * 4 + 1] << 8));
    EXPECT_EQ(static_cast<std::int16_t>(low), a->samples()[frame]);
}

TEST_F(Decoding, UnreadableFilesGiveEmptySoundsAndNoBuffer) {
    std::string junk = (folder / "junk.ogg").string();
    FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("not an ogg file", f);
    std::fclose(f);
    // The two loaders report failure differently: Sound::fromFile returns an object that is empty,
    // while AudioBuffer::fromFile returns null.
    EXPECT_TRUE(Sound::fromFile(junk)->empty());
    EXPECT_TRUE(Sound::fromFile((folder / "missing.ogg").string())->empty());
    EXPECT_EQ(AudioBuffer::fromFile(junk), nullptr);
    EXPECT_EQ(Sound::fromFile(junk)->length(), 0);
}

}  // namespace

namespace {

TEST(SoundDevice, PositionFollowsTheDeviceClock) {
    EngineConfig config = TestDriver::defaultConfig();
    config.audio = EngineConfig::Audio::Device;  // SDL's dummy driver in tests
    TestDriver driver([] { return makeRef<FlxState>(); }, config);
    driver.step();
    if (!FlxG::sound->hasDevice()) GTEST_SKIP() << "no audio device";
    auto sound = FlxG::sound->play(tone(5000), 1, false, nullptr, false);
    double previous = 0;
    double first = sound->time();
    // The driver is not stepped in this loop, so only the audio device can move the position. The
    // waits add up to at least 200 ms of real time.
    for (int i = 0; i < 40; ++i) {
        SDL_Delay(5);
        double now = sound->time();
        EXPECT_GE(now, previous) << "the reported position never goes back";
        previous = now;
    }
    EXPECT_GT(previous, first);
    // A loose bound that leaves room for a slow machine, and still well short of the 5000 ms tone,
    // so the sound cannot end during the loop.
    EXPECT_LT(previous, 2000);
}

}  // namespace

namespace {

TEST_F(Sounds, ScriptsReachSoundsByName) {
    const ClassInfo* flxg = Type::resolveClass("flixel.FlxG");
    ASSERT_NE(flxg, nullptr);
    FlxG::sound->playMusic(tone(1000));
    Value sound = Reflect::getStatic(flxg, "sound");
    // The path is followed member by member from the sound front end, and the write must reach the
    // live music object.
    Reflect::setPath(sound, "music.volume", 0.25);
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume(), 0.25);
    EXPECT_DOUBLE_EQ(Reflect::getPath(sound, "music.length").asFloat(), 1000);
    Reflect::setPath(sound, "music.time", 400);
    EXPECT_NEAR(FlxG::sound->music->time(), 400, 1e-6);
    EXPECT_TRUE(Reflect::getPath(sound, "music.playing").asBool());
    Reflect::callMethod(Reflect::getPath(sound, "music"), "pause");
    EXPECT_FALSE(FlxG::sound->music->playing());
    // Storing 7 directly would read back as 7, so a result of 1 shows that the write by name goes
    // through the setter.
    Reflect::setPath(sound, "volume", 7);
    EXPECT_DOUBLE_EQ(FlxG::sound->volume(), 1) << "the setter clamps";
    EXPECT_TRUE(Reflect::getPath(Reflect::getStatic(flxg, "save"), "data").isNull()) << "unbound";
    EXPECT_FALSE(Reflect::getPath(Reflect::getStatic(flxg, "mouse"), "justPressed").asBool());
}

}  // namespace

namespace {

TEST(SoundTrayDisplay, SitsAboveTheGameAndDrawsWithARealContext) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    TestDriver driver([] { return makeRef<FlxState>(); }, config);
    if (!driver.platform().hasGL()) GTEST_SKIP() << "no offscreen GL";
    // The tray is a child of the game itself, not of the current state.
    EXPECT_TRUE(driver.game().contains(FlxG::sound->soundTray));
    FlxG::sound->soundTray->show(0.5, false);
    // One bar per tenth of volume, so 0.5 lights 5.
    EXPECT_EQ(FlxG::sound->soundTray->litBars, 5);
    // Three steps are only 50 ms of game time, so frames are drawn while the tray is still
    // showing.
    driver.step(3);
    EXPECT_TRUE(FlxG::sound->soundTray->visible);
}

}  // namespace
