/*
 * Mixes voices into interleaved stereo floats while other calls start, stop and move them. render
 * copies the active voices into mixing_ under the lock, mixes from those copies without it, and
 * writeBack takes the lock again to store positions and queue reports. A voice's seq tells
 * writeBack whether it was restarted or moved in between. While rendering_ is set, dropped objects
 * wait in released_ and mixing_ keeps its size, because the mix still uses raw pointers.
 * takeEvents hands the reports over and lets tidy unlist voices that are done.
 */
#include "audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioStreamer.h"
#include "audio/StreamReader.h"
#include "audio/SoundData.h"

namespace {

// Loop reports are capped per buffer so a tiny loop region cannot flood the game.
constexpr int MAX_WRAPS_PER_BUFFER = 64;
// Room for reports between two game steps; more are dropped.
constexpr std::size_t EVENT_ROOM = 1024;
// Voices one mix takes before the list has to grow.
constexpr std::size_t FIRST_MIX_ROOM = 64;

// Source frames to advance per output frame: a sound at half the mixer's rate gives 0.5, so each
// of its frames spans two output frames.
double sourceStep(const SoundData& sound) { return static_cast<double>(sound.sampleRate()) / AudioMixer::SAMPLE_RATE; }

// An end that is zero, negative, NaN or past the sound means the sound's full length.
double clampEnd(const SoundData& sound, double endFrame) {
    double frames = static_cast<double>(sound.frames());
    return endFrame > 0 && endFrame < frames ? endFrame : frames;
}

// Frames of a sound decoded whole.
struct WholeFrames {
    const std::int16_t* data;
    std::size_t width;
    // Samples are interleaved, so frame 3 of a stereo sound starts at sample 6.
    const std::int16_t* frame(std::size_t index) const { return data + index * width; }
};

// Frames of a streamed sound, through the voice's read-ahead.
struct StreamedFrames {
    StreamReader::Cursor& cursor;
    const std::int16_t* frame(std::size_t index) const { return cursor.frame(index); }
};

}  // namespace

// writeBack queues reports only within this reserved capacity, so a mix never allocates for them.
AudioMixer::AudioMixer() : mixing_(FIRST_MIX_ROOM) { events_.reserve(EVENT_ROOM); }

AudioMixer::~AudioMixer() {
    // The streaming thread stops before the voices and readers go.
    streamer_.reset();
}

// Created for the first streamed voice; until then streamer_ is null, which seek has to check.
AudioStreamer& AudioMixer::streamer() {
    if (!streamer_) streamer_ = std::make_unique<AudioStreamer>();
    return *streamer_;
}

// Call with the lock held. A running mix may still read the object through a raw pointer, so it is
// parked in released_; otherwise it goes to the caller's list, which is destroyed after the lock
// is let go.
void AudioMixer::release(std::shared_ptr<const void> object, Released& now) {
    if (!object) return;
    if (rendering_)
        released_.push_back(std::move(object));
    else
        now.push_back(std::move(object));
}

void AudioMixer::list(const Ref<MixerVoice>& voice) {
    if (voice->listed) return;
    voice->listed = true;
    voices_.push_back(voice);
    // Entries are being read without the lock during a mix, so growth waits for a later list or
    // tidy. 65 voices give room for 130.
    if (!rendering_ && mixing_.size() < voices_.size()) mixing_.resize(voices_.size() * 2);
}

// Call with the lock held. Does nothing during a mix; the next call outside one catches up.
void AudioMixer::tidy(Released& now) {
    if (rendering_) return;
    for (auto& object : released_) now.push_back(std::move(object));
    released_.clear();
    // Pending events hold raw voice pointers, so a voice with an unread report stays listed even
    // when it is inactive.
    auto reported = [this](const MixerVoice* v) {
        return std::any_of(events_.begin(), events_.end(), [v](const PendingEvent& e) { return e.voice == v; });
    };
    auto keep = voices_.begin();
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        MixerVoice& v = **it;
        if (v.active || reported(&v)) {
            // Kept voices slide down over the gaps in order; the check avoids moving a handle onto
            // itself.
            if (keep != it) *keep = std::move(*it);
            ++keep;
        } else {
            v.listed = false;
            now.push_back(std::move(*it));
        }
    }
    voices_.erase(keep, voices_.end());
    if (mixing_.size() < voices_.size()) mixing_.resize(voices_.size() * 2);
}

// Clamps the range, readies the reader, then switches the voice over under the lock. For a
// 1000-frame sound, endFrame 0 and startFrame 1200 give an end and a start of 1000, so the first
// mix wraps or ends at once.
void AudioMixer::start(const Ref<MixerVoice>& voice, const Ref<SoundData>& sound, double startFrame, double endFrame,
                       bool looped, double loopFrame) {
    if (!voice) return;
    const bool playable = sound && !sound->empty();
    double end = 0, from = 0, loop = 0;
    Ref<StreamReader> stream;
    if (playable) {
        end = clampEnd(*sound, endFrame);
        from = std::isfinite(startFrame) ? std::clamp(startFrame, 0.0, end) : 0.0;
        loop = std::isfinite(loopFrame) ? std::clamp(loopFrame, 0.0, end) : 0.0;
        if (sound->streamed()) {
            // Opening and the first decode happen here, outside the lock.
            stream = voice->stream && voice->stream->sound() == sound.get() ? voice->stream : StreamReader::open(sound);
            if (stream) {
                stream->setLoop(end, looped, loop);
                stream->prime(from);
            }
        }
    }
    // Must be worked out before voice->stream is replaced below, after which the two would always
    // match. A reader the voice already had is not added to the streamer again.
    const bool fresh = stream && stream != voice->stream;
    // Declared outside the locked block so that the old sound and reader are destroyed after the
    // unlock, on the early return too.
    Released now;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tidy(now);
        if (voice->sound != sound) release(std::move(voice->sound), now);
        voice->sound = sound;
        if (voice->stream != stream) release(std::move(voice->stream), now);
        voice->stream = stream;
        // Makes writeBack discard the result of a mix that began with the old state.
        ++voice->seq;
        voice->snapshotValid = false;
        if (!playable || (sound->streamed() && !stream)) {
            voice->active = false;
            return;
        }
        voice->endFrame = end;
        voice->position = from;
        voice->looped = looped;
        voice->loopFrame = loop;
        voice->active = true;
        list(voice);
    }
    if (fresh) streamer().add(stream);
}

// Leaves seq alone, so a mix in flight still stores its position and resume continues after what
// was already mixed.
void AudioMixer::pause(const Ref<MixerVoice>& voice) {
    if (!voice) return;
    std::lock_guard<std::mutex> lock(mutex_);
    voice->active = false;
    voice->snapshotValid = false;
}

void AudioMixer::resume(const Ref<MixerVoice>& voice) {
    if (!voice) return;
    // Declared before the lock, so it is destroyed after it and no destructor runs while the mutex
    // is held.
    Released now;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!voice->sound || voice->sound->empty() || voice->active) return;
    if (voice->sound->streamed() && !voice->stream) return;
    tidy(now);
    voice->snapshotValid = false;
    voice->active = true;
    list(voice);
}

void AudioMixer::seek(const Ref<MixerVoice>& voice, double frame) {
    if (!voice) return;
    // Only this thread writes endFrame and stream, so they read safely here.
    double end = voice->sound ? voice->endFrame : 0;
    double target = std::isfinite(frame) ? std::clamp(frame, 0.0, end) : 0.0;
    // Primed before taking the lock, so decoding does not hold up the mix.
    if (voice->stream) voice->stream->prime(target);
    std::lock_guard<std::mutex> lock(mutex_);
    voice->position = target;
    voice->snapshotValid = false;
    ++voice->seq;
    if (voice->stream && streamer_) streamer_->wake();
}

void AudioMixer::setLoop(const Ref<MixerVoice>& voice, bool looped, double loopFrame) {
    if (!voice) return;
    // Not limited to the end here: the mix treats a loop start at or past endFrame as no loop, and
    // the voice ends there.
    double loop = std::isfinite(loopFrame) ? std::max(0.0, loopFrame) : 0.0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        voice->looped = looped;
        voice->loopFrame = loop;
    }
    if (voice->stream) voice->stream->setLoop(voice->endFrame, looped, loop);
}

void AudioMixer::setGain(const Ref<MixerVoice>& voice, float volume, float pan) {
    if (!voice) return;
    std::lock_guard<std::mutex> lock(mutex_);
    voice->volume = volume;
    // The range keeps both channel factors in mixEntry between 0 and 1.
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
    // Without a snapshot, as after a start or seek not yet mixed, only the stored position is
    // meaningful.
    if (!voice->active || !voice->snapshotValid || !voice->sound || paused_) return voice->position;
    // The device plays the last buffer over its duration: move through it
    // with the clock instead of jumping once per buffer.
    double seconds = std::clamp(now - snapshotTime_, 0.0, static_cast<double>(snapshotFrames_) / SAMPLE_RATE);
    // The snapshot is the position before the last buffer: 0.005 s into it, a 44100 Hz sound is
    // 220.5 frames further on.
    double interpolated = voice->snapshotPosition + seconds * voice->sound->sampleRate();
    if (interpolated > voice->endFrame) return voice->position;  // wrapped inside the buffer
    return std::max(interpolated, 0.0);
}

std::vector<AudioMixer::VoiceEvent> AudioMixer::takeEvents() {
    std::vector<VoiceEvent> out;
    Released now;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const PendingEvent& event : events_) {
        // Reports for a voice no longer listed, as after clear, are dropped here.
        auto it = std::find_if(voices_.begin(), voices_.end(),
                               [&](const Ref<MixerVoice>& v) { return v.get() == event.voice; });
        if (it != voices_.end()) out.push_back({*it, event.type});
    }
    // Must come before tidy, which would otherwise keep the ended voices listed for their unread
    // reports.
    events_.clear();
    tidy(now);
    return out;
}

void AudioMixer::discardEvents(const Ref<MixerVoice>& voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.erase(std::remove_if(events_.begin(), events_.end(),
                                 [&](const PendingEvent& e) { return e.voice == voice.get(); }),
                  events_.end());
}

void AudioMixer::setMasterGain(float gain) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Negative, infinite and NaN gains all become silence.
    masterGain_ = std::isfinite(gain) ? std::max(0.0f, gain) : 0.0f;
}

float AudioMixer::masterGain() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return masterGain_;
}

void AudioMixer::setPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
    // The clock runs on during a pause; an old snapshot would make position jump ahead after it
    // until the next mix.
    for (auto& voice : voices_) voice->snapshotValid = false;
}

bool AudioMixer::paused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paused_;
}

int AudioMixer::activeVoices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const auto& v) { return v->active; }));
}

void AudioMixer::clear() {
    Released now;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& voice : voices_) {
        voice->active = false;
        voice->listed = false;
        // A mix in flight may still use these voices, so release decides when their handles go.
        release(std::move(voice), now);
    }
    voices_.clear();
    events_.clear();
}

void AudioMixer::fillStreams() {
    std::vector<Ref<StreamReader>> streams;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& voice : voices_)
            if (voice->stream) streams.push_back(voice->stream);
    }
    // The copied references keep the readers alive while they refill without blocking the mix.
    for (const auto& stream : streams) stream->refill();
}

// Voices without a reader count as filled, so an empty list gives true.
bool AudioMixer::streamsFilled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::all_of(voices_.begin(), voices_.end(),
                       [](const Ref<MixerVoice>& v) { return !v->stream || v->stream->filled(); });
}

// With a null out, positions, loops and endings still advance but no samples are made. While
// paused, the buffer stays silent and the voices stand still.
void AudioMixer::render(float* out, int frames, double now, bool interpolate) {
    if (out) std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    if (frames <= 0) return;
    int count = 0;
    float master = 1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (paused_) return;
        snapshotTime_ = now;
        snapshotFrames_ = frames;
        for (const auto& handle : voices_) {
            MixerVoice& v = *handle;
            if (!v.active) continue;
            if (static_cast<std::size_t>(count) == mixing_.size()) break;  // the rest next time, once the list grew
            v.snapshotPosition = v.position;
            v.snapshotValid = interpolate;
            // Everything the mix changes or reads from the voice is copied, so calls made
            // meanwhile affect the next buffer, not this one.
            mixing_[static_cast<std::size_t>(count++)] =
                MixEntry{&v, v.sound.get(), v.stream.get(), v.seq, v.position, v.endFrame, v.loopFrame,
                         v.looped, v.volume, v.pan, false, 0};
        }
        master = masterGain_;
        // Set under the same lock that gathered the pointers, so nothing can be freed in between.
        // Each path after this must reach writeBack, which clears it.
        rendering_ = true;
    }
    for (int i = 0; i < count; ++i) {
        MixEntry& entry = mixing_[static_cast<std::size_t>(i)];
        if (out)
            mixEntry(entry, out, frames);
        else
            advanceEntry(entry, frames);
    }
    if (out) {
        // Clipping comes after the master gain: voices adding up to 1.4 at gain 0.5 give 0.7,
        // unclipped.
        for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
    }
    writeBack(count);
}

void AudioMixer::writeBack(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto report = [this](MixerVoice* voice, EventType type) {
        // Once the reserved room is full, further reports are dropped, endings included.
        if (events_.size() < events_.capacity()) events_.push_back({voice, type});
    };
    for (int i = 0; i < count; ++i) {
        const MixEntry& entry = mixing_[static_cast<std::size_t>(i)];
        MixerVoice& v = *entry.voice;
        // A start or a seek meanwhile wins over what this mix did.
        if (v.seq != entry.seq) continue;
        v.position = entry.position;
        if (v.stream) v.stream->setPlayhead(entry.position);
        // mixFrames counts its wraps without a limit, so the cap is applied here.
        for (int k = 0; k < std::min(entry.loops, MAX_WRAPS_PER_BUFFER); ++k) report(&v, EventType::Looped);
        if (entry.ended) {
            v.active = false;
            v.snapshotValid = false;
            report(&v, EventType::Ended);
        }
    }
    rendering_ = false;
}

namespace {

// Adds one voice to out, blending neighbouring frames linearly: position 10.25 takes 75% of frame
// 10 and 25% of frame 11.
template <class Frames>
void mixFrames(const Frames& source, std::size_t width, std::size_t last, double step, double& position,
               double endFrame, double loopFrame, bool looped, float leftGain, float rightGain, float* out,
               int frames, int& loops, bool& ended) {
    // Mono feeds its one channel to both sides; channels past the second are ignored.
    const std::size_t right = width > 1 ? 1 : 0;
    for (int i = 0; i < frames; ++i) {
        if (position >= endFrame) {
            if (looped && loopFrame < endFrame) {
                // The overshoot is carried over to keep loops in time: with end 1000 and loop
                // start 200, position 1000.5 becomes 200.5.
                position = loopFrame + std::fmod(position - endFrame, endFrame - loopFrame);
                ++loops;
            } else {
                position = endFrame;
                ended = true;
                // The rest of the buffer keeps what other voices put there.
                return;
            }
        }
        auto index = static_cast<std::size_t>(position);
        float frac = static_cast<float>(position - static_cast<double>(index));
        // The sound's last frame blends with itself instead of reading past the data.
        std::size_t next = std::min(index + 1, last);
        const std::int16_t* a = source.frame(index);
        const std::int16_t* b = source.frame(next);
        // A null frame counts as silence, and the position still moves on.
        float al = a ? a[0] / 32768.0f : 0.0f, ar = a ? a[right] / 32768.0f : 0.0f;
        float bl = b ? b[0] / 32768.0f : 0.0f, br = b ? b[right] / 32768.0f : 0.0f;
        out[2 * i] += (al + (bl - al) * frac) * leftGain;
        out[2 * i + 1] += (ar + (br - ar) * frac) * rightGain;
        position += step;
    }
}

}  // namespace

void AudioMixer::mixEntry(MixEntry& e, float* out, int frames) {
    const SoundData& sound = *e.sound;
    // Pan only lowers the opposite side: 0.5 gives left half and right full volume, and the centre
    // leaves both full.
    const float leftGain = e.volume * (e.pan > 0 ? 1.0f - e.pan : 1.0f);
    const float rightGain = e.volume * (e.pan < 0 ? 1.0f + e.pan : 1.0f);
    const auto width = static_cast<std::size_t>(sound.channels());
    // Cannot wrap below zero, since start and resume refuse empty sounds.
    const std::size_t last = sound.frames() - 1;
    if (e.stream) {
        StreamReader::Cursor cursor(*e.stream);
        mixFrames(StreamedFrames{cursor}, width, last, sourceStep(sound), e.position, e.endFrame, e.loopFrame,
                  e.looped, leftGain, rightGain, out, frames, e.loops, e.ended);
        // Only a running total, so no ordering with other memory is needed.
        if (cursor.missed() > 0) missedFrames_.fetch_add(cursor.missed(), std::memory_order_relaxed);
    } else {
        mixFrames(WholeFrames{sound.samples().data(), width}, width, last, sourceStep(sound), e.position, e.endFrame,
                  e.loopFrame, e.looped, leftGain, rightGain, out, frames, e.loops, e.ended);
    }
}

// Moves the position as mixing would, in one step. With end 1000, loop start 200 and a new
// position of 2700, it is 1700 over a loop of 800: three wraps, ending at 300.
void AudioMixer::advanceEntry(MixEntry& e, int frames) {
    e.position += frames * sourceStep(*e.sound);
    if (e.position < e.endFrame) return;
    if (e.looped && e.loopFrame < e.endFrame) {
        double loopLength = e.endFrame - e.loopFrame;
        double over = e.position - e.endFrame;
        // Limited while still a double, as a tiny loop could give a count too large for int.
        e.loops = static_cast<int>(std::min(over / loopLength + 1, double(MAX_WRAPS_PER_BUFFER)));
        e.position = e.loopFrame + std::fmod(over, loopLength);
    } else {
        e.position = e.endFrame;
        e.ended = true;
    }
}
