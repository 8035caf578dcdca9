#pragma once
// The software mixer: 44 100 Hz stereo float, any number of voices, linear
// interpolation resampling, a master gain. An output (the SDL device or the
// null output of headless runs) pulls buffers from it; the game thread
// starts, stops and seeks voices. Every call is thread-safe.
#include <cstdint>
#include <mutex>
#include <vector>

#include "audio/MixerVoice.h"
#include "core/Ref.h"

class Sound;

class AudioMixer {
public:
    static constexpr int SAMPLE_RATE = 44100;

    enum class EventType { Ended, Looped };
    struct VoiceEvent {
        Ref<MixerVoice> voice;
        EventType type;
    };

    // Mixes frames into out (interleaved stereo, overwritten) or, with a null
    // out, only advances every voice. now: the output's clock in seconds, for
    // position interpolation between buffers (interpolate false: exact steps).
    void render(float* out, int frames, double now, bool interpolate);

    // Starts the voice on sound at startFrame (source frames); it ends at
    // endFrame (clamped to the sound) or wraps to loopFrame when looped.
    void start(const Ref<MixerVoice>& voice, const Ref<Sound>& sound, double startFrame, double endFrame,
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

private:
    void mixVoice(MixerVoice& v, float* out, int frames, std::vector<Ref<MixerVoice>>& finished,
                  const Ref<MixerVoice>& handle);
    void advanceVoice(MixerVoice& v, int frames, std::vector<Ref<MixerVoice>>& finished,
                      const Ref<MixerVoice>& handle);
    void removeActive(const Ref<MixerVoice>& voice);

    mutable std::mutex mutex_;
    std::vector<Ref<MixerVoice>> active_;
    std::vector<VoiceEvent> events_;
    float masterGain_ = 1;
    bool paused_ = false;
    // The last device buffer: when it started and how long it lasts.
    double snapshotTime_ = 0;
    int snapshotFrames_ = 0;
};
