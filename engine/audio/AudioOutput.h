#pragma once
// Where mixed audio goes: a sound device, or nowhere (headless) with the mixer
// driven by the game's clock.
#include <memory>

class AudioMixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // The clock the mixer's position interpolation runs on, in seconds.
    virtual double now() const = 0;
    // True when a device pulls buffers on its own thread.
    virtual bool realtime() const = 0;
    // Game time passed (null output: mixes that much; a device ignores it).
    virtual void advance(double seconds) { (void)seconds; }
};

class NullAudioOutput : public AudioOutput {
public:
    explicit NullAudioOutput(std::shared_ptr<AudioMixer> mixer) : mixer_(std::move(mixer)) {}
    double now() const override { return clock_; }
    bool realtime() const override { return false; }
    void advance(double seconds) override;

private:
    std::shared_ptr<AudioMixer> mixer_;
    double clock_ = 0;
    // Fraction of a frame carried to the next advance, so steps of 1/60 s
    // add up to exactly 44 100 frames a second.
    double carry_ = 0;
};

// The SDL audio device: float stereo at 44 100 Hz, 512-frame buffers.
class SdlAudioOutput : public AudioOutput {
public:
    // Null when no device can be opened (traced).
    static std::unique_ptr<SdlAudioOutput> open(std::shared_ptr<AudioMixer> mixer);
    ~SdlAudioOutput() override;
    double now() const override;
    bool realtime() const override { return true; }

    static constexpr int BUFFER_FRAMES = 512;

private:
    SdlAudioOutput() = default;
    static void callback(void* userdata, unsigned char* stream, int length);

    std::shared_ptr<AudioMixer> mixer_;
    unsigned int device_ = 0;
    bool ownsSubsystem_ = false;
};
