#include "audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "openfl/media/Sound.h"

namespace {

// Loop reports are capped per buffer so a tiny loop region cannot flood the game.
constexpr int MAX_WRAPS_PER_BUFFER = 64;

double sourceStep(const Sound& sound) { return static_cast<double>(sound.sampleRate()) / AudioMixer::SAMPLE_RATE; }

double clampEnd(const Sound& sound, double endFrame) {
    double frames = static_cast<double>(sound.frames());
    return endFrame > 0 && endFrame < frames ? endFrame : frames;
}

}  // namespace

void AudioMixer::start(const Ref<MixerVoice>& voice, const Ref<Sound>& sound, double startFrame, double endFrame,
                       bool looped, double loopFrame) {
    if (!voice) return;
    std::lock_guard<std::mutex> lock(mutex_);
    voice->sound = sound;
    if (!sound || sound->empty()) {
        removeActive(voice);
        return;
    }
    voice->endFrame = clampEnd(*sound, endFrame);
    voice->position = std::clamp(startFrame, 0.0, voice->endFrame);
    voice->looped = looped;
    voice->loopFrame = std::clamp(loopFrame, 0.0, voice->endFrame);
    voice->snapshotValid = false;
    if (!voice->active) {
        voice->active = true;
        active_.push_back(voice);
    }
}

void AudioMixer::pause(const Ref<MixerVoice>& voice) {
    if (!voice) return;
    std::lock_guard<std::mutex> lock(mutex_);
    removeActive(voice);
}

void AudioMixer::resume(const Ref<MixerVoice>& voice) {
    if (!voice) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!voice->sound || voice->sound->empty() || voice->active) return;
    voice->snapshotValid = false;
    voice->active = true;
    active_.push_back(voice);
}

void AudioMixer::seek(const Ref<MixerVoice>& voice, double frame) {
    if (!voice) return;
    std::lock_guard<std::mutex> lock(mutex_);
    double end = voice->sound ? voice->endFrame : 0;
    voice->position = std::isfinite(frame) ? std::clamp(frame, 0.0, end) : 0.0;
    voice->snapshotValid = false;
}

void AudioMixer::setLoop(const Ref<MixerVoice>& voice, bool looped, double loopFrame) {
    if (!voice) return;
    std::lock_guard<std::mutex> lock(mutex_);
    voice->looped = looped;
    voice->loopFrame = std::isfinite(loopFrame) ? std::max(0.0, loopFrame) : 0.0;
}

void AudioMixer::setGain(const Ref<MixerVoice>& voice, float volume, float pan) {
    if (!voice) return;
    std::lock_guard<std::mutex> lock(mutex_);
    voice->volume = volume;
    voice->pan = std::clamp(pan, -1.0f, 1.0f);
}

bool AudioMixer::playing(const Ref<MixerVoice>& voice) const {
    if (!voice) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return voice->active;
}

double AudioMixer::position(const Ref<MixerVoice>& voice, double now) const {
    if (!voice) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!voice->active || !voice->snapshotValid || !voice->sound || paused_) return voice->position;
    // The device plays the last buffer over its duration: move through it
    // with the clock instead of jumping once per buffer.
    double seconds = std::clamp(now - snapshotTime_, 0.0, static_cast<double>(snapshotFrames_) / SAMPLE_RATE);
    double interpolated = voice->snapshotPosition + seconds * voice->sound->sampleRate();
    if (interpolated > voice->endFrame) return voice->position;  // wrapped inside the buffer
    return std::max(interpolated, 0.0);
}

std::vector<AudioMixer::VoiceEvent> AudioMixer::takeEvents() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<VoiceEvent> out;
    out.swap(events_);
    return out;
}

void AudioMixer::discardEvents(const Ref<MixerVoice>& voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.erase(std::remove_if(events_.begin(), events_.end(),
                                 [&](const VoiceEvent& e) { return e.voice == voice; }),
                  events_.end());
}

void AudioMixer::setMasterGain(float gain) {
    std::lock_guard<std::mutex> lock(mutex_);
    masterGain_ = std::isfinite(gain) ? std::max(0.0f, gain) : 0.0f;
}

float AudioMixer::masterGain() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return masterGain_;
}

void AudioMixer::setPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
    for (auto& voice : active_) voice->snapshotValid = false;
}

bool AudioMixer::paused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paused_;
}

int AudioMixer::activeVoices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(active_.size());
}

void AudioMixer::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& voice : active_) voice->active = false;
    active_.clear();
    events_.clear();
}

void AudioMixer::removeActive(const Ref<MixerVoice>& voice) {
    if (!voice->active) return;
    voice->active = false;
    voice->snapshotValid = false;
    active_.erase(std::remove(active_.begin(), active_.end(), voice), active_.end());
}

void AudioMixer::render(float* out, int frames, double now, bool interpolate) {
    if (out) std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    if (frames <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (paused_) return;
    snapshotTime_ = now;
    snapshotFrames_ = frames;
    std::vector<Ref<MixerVoice>> finished;
    // A snapshot of the list: voices that end are removed after the pass.
    std::vector<Ref<MixerVoice>> voices = active_;
    for (const auto& handle : voices) {
        MixerVoice& v = *handle;
        v.snapshotPosition = v.position;
        v.snapshotValid = interpolate;
        if (out)
            mixVoice(v, out, frames, finished, handle);
        else
            advanceVoice(v, frames, finished, handle);
    }
    for (const auto& voice : finished) removeActive(voice);
    if (out && masterGain_ != 1.0f) {
        for (int i = 0; i < frames * 2; ++i) out[i] *= masterGain_;
    }
    if (out) {
        for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

void AudioMixer::mixVoice(MixerVoice& v, float* out, int frames, std::vector<Ref<MixerVoice>>& finished,
                          const Ref<MixerVoice>& handle) {
    const Sound& sound = *v.sound;
    const double step = sourceStep(sound);
    const float leftGain = v.volume * (v.pan > 0 ? 1.0f - v.pan : 1.0f);
    const float rightGain = v.volume * (v.pan < 0 ? 1.0f + v.pan : 1.0f);
    const std::size_t last = sound.frames() - 1;
    int wraps = 0;
    for (int i = 0; i < frames; ++i) {
        if (v.position >= v.endFrame) {
            if (v.looped && v.loopFrame < v.endFrame) {
                v.position = v.loopFrame + std::fmod(v.position - v.endFrame, v.endFrame - v.loopFrame);
                if (wraps++ < MAX_WRAPS_PER_BUFFER) events_.push_back({handle, EventType::Looped});
            } else {
                v.position = v.endFrame;
                events_.push_back({handle, EventType::Ended});
                finished.push_back(handle);
                return;
            }
        }
        auto index = static_cast<std::size_t>(v.position);
        float frac = static_cast<float>(v.position - static_cast<double>(index));
        std::size_t next = std::min(index + 1, last);
        float l = sound.sampleAt(index, 0) + (sound.sampleAt(next, 0) - sound.sampleAt(index, 0)) * frac;
        float r = sound.sampleAt(index, 1) + (sound.sampleAt(next, 1) - sound.sampleAt(index, 1)) * frac;
        out[2 * i] += l * leftGain;
        out[2 * i + 1] += r * rightGain;
        v.position += step;
    }
}

void AudioMixer::advanceVoice(MixerVoice& v, int frames, std::vector<Ref<MixerVoice>>& finished,
                              const Ref<MixerVoice>& handle) {
    v.position += frames * sourceStep(*v.sound);
    if (v.position < v.endFrame) return;
    if (v.looped && v.loopFrame < v.endFrame) {
        double loopLength = v.endFrame - v.loopFrame;
        double over = v.position - v.endFrame;
        auto wraps = static_cast<int>(std::min(over / loopLength + 1, double(MAX_WRAPS_PER_BUFFER)));
        v.position = v.loopFrame + std::fmod(over, loopLength);
        for (int i = 0; i < wraps; ++i) events_.push_back({handle, EventType::Looped});
    } else {
        v.position = v.endFrame;
        events_.push_back({handle, EventType::Ended});
        finished.push_back(handle);
    }
}
