#pragma once
// The software mixer: 44 100 Hz stereo float, any number of voices, linear
// interpolation resampling, a master gain. An output (the SDL device or the
// null output of headless runs) pulls buffers from it; the game thread
// starts, stops and seeks voices. Every call is thread-safe.
//
// The game thread and the mixing thread share one short lock: a mix copies
// the voices' fields under it, mixes without it, and writes positions and
// end reports back under it. Neither side ever waits for the other's work,
// and a mix allocates and frees nothing: what the game thread lets go while
// a mix runs is released by the game thread after that mix.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/MixerVoice.h"
#include "core/Ref.h"

class AudioStreamer;
class SoundData;
class StreamReader;

class AudioMixer {
public:
    static constexpr int SAMPLE_RATE = 44100;

    enum class EventType { Ended, Looped };
    struct VoiceEvent {
        Ref<MixerVoice> voice;
        EventType type;
    };

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Mixes frames into out (interleaved stereo, overwritten) or, with a null
    // out, only advances every voice. now: the output's clock in seconds, for
    // position interpolation between buffers (interpolate false: exact steps).
    void render(float* out, int frames, double now, bool interpolate);

    // Starts the voice on sound at startFrame (source frames); it ends at
    // endFrame (clamped to the sound) or wraps to loopFrame when looped. A
    // streamed sound has its first blocks decoded before this returns.
    void start(const Ref<MixerVoice>& voice, const Ref<SoundData>& sound, double startFrame, double endFrame,
               bool looped, double loopFrame);
    // Takes the voice out of the mix, keeping its position.
    void pause(const Ref<MixerVoice>& voice);
    // Back into the mix from where it was (no effect without a sound).
    void resume(const Ref<MixerVoice>& voice);
    void seek(const Ref<MixerVoice>& voice, double frame);
    void setLoop(const Ref<MixerVoice>& voice, bool looped, double loopFrame);
    void setGain(const Ref<MixerVoice>& voice, float volume, float pan);
    bool playing(const Ref<MixerVoice>& voice) const;
    // The voice's position in source frames; between device buffers it
    // advances with the device clock (now).
    double position(const Ref<MixerVoice>& voice, double now) const;

    // Ends and loops since the last call, in the order they happened.
    std::vector<VoiceEvent> takeEvents();
    // Forgets the voice's reports not yet taken (it was restarted or stopped).
    void discardEvents(const Ref<MixerVoice>& voice);

    void setMasterGain(float gain);
    float masterGain() const;
    // A paused mixer outputs silence and advances nothing.
    void setPaused(bool paused);
    bool paused() const;
    int activeVoices() const;
    // Drops every voice (shutdown).
    void clear();

    // Decodes now, on the calling thread, what the streaming thread would
    // decode next for every streamed voice.
    void fillStreams();
    // True when every streamed voice has its read-ahead decoded.
    bool streamsFilled() const;
    // Frames of streamed voices mixed as silence because they were not decoded in time.
    std::uint64_t missedFrames() const { return missedFrames_.load(std::memory_order_relaxed); }

private:
    // A voice as one mix sees it, copied under the lock.
    struct MixEntry {
        MixerVoice* voice = nullptr;
        const SoundData* sound = nullptr;
        StreamReader* stream = nullptr;
        std::uint64_t seq = 0;
        double position = 0;
        double endFrame = 0;
        double loopFrame = 0;
        bool looped = false;
        float volume = 1;
        float pan = 0;
        bool ended = false;
        int loops = 0;
    };
    struct PendingEvent {
        MixerVoice* voice;
        EventType type;
    };
    using Released = std::vector<std::shared_ptr<const void>>;

    void mixEntry(MixEntry& entry, float* out, int frames);
    void advanceEntry(MixEntry& entry, int frames);
    void writeBack(int count);
    // Under the lock: adds the voice to the list the mix walks.
    void list(const Ref<MixerVoice>& voice);
    // Under the lock: what the game thread lets go waits while a mix runs;
    // otherwise it goes to `now`, released after the lock is left.
    void release(std::shared_ptr<const void> object, Released& now);
    // Under the lock: drops voices that neither play nor have reports waiting.
    void tidy(Released& now);
    AudioStreamer& streamer();

    mutable std::mutex mutex_;
    std::vector<Ref<MixerVoice>> voices_;
    // The mix's working copies; sized by the game thread, never while a mix runs.
    std::vector<MixEntry> mixing_;
    // Reports; the mix appends within the reserved room only.
    std::vector<PendingEvent> events_;
    Released released_;
    bool rendering_ = false;
    float masterGain_ = 1;
    bool paused_ = false;
    // The last device buffer: when it started and how long it lasts.
    double snapshotTime_ = 0;
    int snapshotFrames_ = 0;
    std::atomic<std::uint64_t> missedFrames_{0};
    // Started with the first streamed voice.
    std::unique_ptr<AudioStreamer> streamer_;
};
