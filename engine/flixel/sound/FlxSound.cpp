/*
 * Drives a voice in the shared mixer for one game object and keeps the settings that must outlive
 * that voice. Loading resolves a source to a Sound and drops the old voice; play(), or a seek
 * before it, makes a new one, and play() hands it the stored gain and loop point. News comes back
 * through handleEnd(), which runs the completion handler and settles what happens next. paused_
 * tells a pause from a stop, and generation_ lets handleEnd() notice that a handler changed the
 * sound. Times are milliseconds for callers and frames for the mixer.
 */
#include "flixel/sound/FlxSound.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioMixer.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "audio/MixerVoice.h"
#include "flixel/FlxG.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/NumTween.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "openfl/media/Sound.h"
#include "openfl/utils/Assets.h"

REFLECT_CLASS(FlxSound, EngineClass::Sound, FlxBasic) {
    c.property("time", &FlxSound::time, &FlxSound::setTime);
    c.property("length", &FlxSound::length);
    c.property("playing", &FlxSound::playing);
    c.property("looped", &FlxSound::looped, &FlxSound::setLooped);
    c.property("loopTime", &FlxSound::loopTime, &FlxSound::setLoopTime);
    c.property("volume", &FlxSound::volume, &FlxSound::setVolume);
    c.property("pan", &FlxSound::pan, &FlxSound::setPan);
    c.field("persist", &FlxSound::persist);
    c.field("autoDestroy", &FlxSound::autoDestroy);
    c.readOnly("fadeTween", &FlxSound::fadeTween);
    // The wrappers leave out endTime and the completion handlers, so a call by name cannot give
    // them; the braces hold the defaults for omitted arguments.
    c.method("play", [](FlxSound& s, bool force, double start) { return s.play(force, start); }, {false, 0.0});
    c.method("pause", &FlxSound::pause);
    c.method("resume", &FlxSound::resume);
    c.method("stop", &FlxSound::stop);
    c.method("fadeIn", [](FlxSound& s, double duration, double from, double to) { return s.fadeIn(duration, from, to); },
             {1.0, 0.0, 1.0});
    c.method("fadeOut", [](FlxSound& s, double duration, double to) { return s.fadeOut(duration, to); }, {1.0, 0.0});
}

namespace {
// Null while FlxG::sound is unset, so every use below tests it before touching the mixer.
AudioMixer* mixer() { return FlxG::sound ? FlxG::sound->mixer() : nullptr; }
double audioNow() { return FlxG::sound ? FlxG::sound->audioClock() : 0; }
double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }
}  // namespace

Ref<Sound> SoundSource::resolve() const {
    if (sound) return sound;
    if (assetId.empty()) return nullptr;
    return Assets::getSound(assetId);
}

FlxSound::FlxSound() = default;

FlxSound::~FlxSound() {
    if (AudioMixer* m = mixer(); m && voice_) m->pause(voice_);
}

Ref<FlxSound> FlxSound::loadEmbedded(const SoundSource& source, bool looped, bool autoDestroy, Callback onComplete) {
    if (destroyed()) return self<FlxSound>();
    if (AudioMixer* m = mixer(); m && voice_) m->pause(voice_);
    sound_ = source.resolve();
    // Each setting passed here is replaced, so an argument left out clears what an earlier load
    // set. Volume, pan and loop time stay and reach the new voice through play().
    looped_ = looped;
    this->autoDestroy = autoDestroy;
    this->onComplete = std::move(onComplete);
    paused_ = false;
    stoppedByCall_ = false;
    ++generation_;
    // A fresh voice: the old one's pending end reports no longer apply.
    voice_ = nullptr;
    return self<FlxSound>();
}

void FlxSound::ensureVoice() {
    if (!voice_) voice_ = std::make_shared<MixerVoice>(weakSelf<Object>());
}

// Without a sound there is no sample rate and the result is 0. At 44100 Hz, 500 ms gives 500 *
// 44100 / 1000 = 22050 frames; a NaN or infinite time counts as 0.
double FlxSound::msToFrames(double ms) const {
    return sound_ ? finiteOr(ms, 0) * sound_->sampleRate() / 1000.0 : 0;
}

double FlxSound::framesToMs(double frames) const {
    return sound_ && sound_->sampleRate() > 0 ? frames * 1000.0 / sound_->sampleRate() : 0;
}

Ref<FlxSound> FlxSound::play(bool forceRestart, double startTime, std::optional<double> endTime) {
    Ref<FlxSound> me = self<FlxSound>();
    AudioMixer* m = mixer();
    if (destroyed() || !sound_ || sound_->empty() || !m) return me;
    if (playing() && !forceRestart) return me;
    // A resume goes on from where the pause left the sound, so startTime and endTime have no
    // effect here.
    if (paused_ && !forceRestart) return resume();
    ensureVoice();
    // The same voice serves play after play, so handleEnd() could not tell an end still queued
    // from the previous run from one of this run.
    m->discardEvents(voice_);
    // The gain goes first: the device may mix the voice as soon as it starts.
    applyGain();
    double end = endTime ? msToFrames(*endTime) : 0;
    m->start(voice_, sound_, msToFrames(startTime), end, looped_, msToFrames(loopTime_));
    paused_ = false;
    stoppedByCall_ = false;
    ++generation_;
    return me;
}

Ref<FlxSound> FlxSound::pause() {
    if (AudioMixer* m = mixer(); m && voice_ && playing()) {
        m->pause(voice_);
        // Set only when something was playing: play() reads it to choose between resuming and
        // starting over.
        paused_ = true;
        ++generation_;
    }
    return self<FlxSound>();
}

Ref<FlxSound> FlxSound::resume() {
    if (AudioMixer* m = mixer(); m && voice_ && paused_ && !destroyed()) {
        m->resume(voice_);
        paused_ = false;
        ++generation_;
    }
    return self<FlxSound>();
}

Ref<FlxSound> FlxSound::stop() {
    Ref<FlxSound> me = self<FlxSound>();
    if (AudioMixer* m = mixer(); m && voice_) {
        m->pause(voice_);
        m->seek(voice_, 0);
        m->discardEvents(voice_);
    }
    paused_ = false;
    stoppedByCall_ = true;
    ++generation_;
    if (autoDestroy) destroy();
    return me;
}

double FlxSound::time() const {
    AudioMixer* m = mixer();
    if (!m || !voice_) return 0;
    return framesToMs(m->position(voice_, audioNow()));
}

void FlxSound::setTime(double ms) {
    AudioMixer* m = mixer();
    if (!m || !sound_) return;
    ensureVoice();
    // Past the end means the end: 9000 ms on a 4000 ms sound seeks to 4000, and a negative or NaN
    // time to 0.
    double clamped = std::clamp(finiteOr(ms, 0), 0.0, length());
    // A voice that never played takes its sound now, so a seek before play sticks.
    if (!m->playing(voice_) && !paused_) {
        m->start(voice_, sound_, 0, 0, looped_, msToFrames(loopTime_));
        m->pause(voice_);
    }
    m->seek(voice_, msToFrames(clamped));
    ++generation_;
}

double FlxSound::length() const { return sound_ ? sound_->length() : 0; }

bool FlxSound::playing() const {
    AudioMixer* m = mixer();
    return m && voice_ && m->playing(voice_);
}

void FlxSound::setLooped(bool looped) {
    looped_ = looped;
    if (AudioMixer* m = mixer(); m && voice_) m->setLoop(voice_, looped_, msToFrames(loopTime_));
}

void FlxSound::setLoopTime(double ms) {
    loopTime_ = std::max(0.0, finiteOr(ms, 0));
    if (AudioMixer* m = mixer(); m && voice_) m->setLoop(voice_, looped_, msToFrames(loopTime_));
}

void FlxSound::setVolume(double volume) {
    volume_ = std::clamp(finiteOr(volume, 0), 0.0, 1.0);
    applyGain();
}

void FlxSound::setPan(double pan) {
    pan_ = std::clamp(finiteOr(pan, 0), -1.0, 1.0);
    applyGain();
}

void FlxSound::applyGain() {
    if (AudioMixer* m = mixer(); m && voice_)
        m->setGain(voice_, static_cast<float>(volume_), static_cast<float>(pan_));
}

void FlxSound::startFade(double duration, double from, double to, Callback done) {
    if (fadeTween) fadeTween->cancel();
    setVolume(from);
    TweenOptions options;
    if (done) options.onComplete = [done = std::move(done)](const Ref<FlxTween>&) { done(); };
    // Starts from volume_ because setVolume() has clamped the given value: a fade from 1.5 begins
    // at 1. The callback holds the sound weakly, since the sound owns the tween and a strong
    // reference back would let each keep the other alive.
    fadeTween = FlxTween::num(volume_, std::clamp(finiteOr(to, 0), 0.0, 1.0), finiteOr(duration, 0),
                              std::move(options), [weak = weakSelf<FlxSound>()](double value) {
                                  if (Ref<FlxSound> sound = weak.lock(); sound && !sound->destroyed())
                                      sound->setVolume(value);
                              });
}

Ref<FlxSound> FlxSound::fadeIn(double duration, double from, double to, Callback done) {
    if (destroyed()) return self<FlxSound>();
    // The start volume is in place before the first buffer can be mixed.
    if (fadeTween) fadeTween->cancel();
    setVolume(from);
    // Unforced, so a paused sound goes on from its position instead of starting over.
    if (!playing()) play();
    startFade(duration, from, to, std::move(done));
    return self<FlxSound>();
}

Ref<FlxSound> FlxSound::fadeOut(double duration, double to, Callback done) {
    if (destroyed()) return self<FlxSound>();
    startFade(duration, volume_, to, std::move(done));
    return self<FlxSound>();
}

void FlxSound::handleEnd(const Ref<MixerVoice>& voice, bool wrappedLoop) {
    if (destroyed() || !voice || voice != voice_) return;
    // The handler may drop the last outside reference to this sound; this one keeps the members
    // valid until the method returns.
    Ref<FlxSound> keepAlive = self<FlxSound>();
    if (!wrappedLoop) {
        if (AudioMixer* m = mixer(); m && voice_) m->seek(voice_, 0);
        paused_ = false;
        // Called through a copy, because the handler may assign onComplete or destroy the sound,
        // which would replace the function while it runs.
        if (Callback done = onComplete) done();
        // autoDestroy is read after the handler, so the handler can still turn it off to keep the
        // sound.
        if (autoDestroy && !destroyed()) destroy();
        return;
    }
    std::uint64_t before = generation_;
    if (Callback done = onComplete) done();
    if (destroyed() || generation_ == before) return;  // untouched: the mixer already looped gaplessly
    if (stoppedByCall_) return;
    // The handler paused or moved the sound: it plays on from the loop point.
    if (AudioMixer* m = mixer(); m && voice_ && sound_) {
        m->seek(voice_, msToFrames(loopTime_));
        if (!m->playing(voice_)) m->resume(voice_);
        paused_ = false;
    }
}

void FlxSound::destroy() {
    if (destroyed()) return;
    if (AudioMixer* m = mixer(); m && voice_) m->pause(voice_);
    if (fadeTween) fadeTween->cancel();
    fadeTween = nullptr;
    onComplete = nullptr;
    voice_ = nullptr;
    sound_ = nullptr;
    paused_ = false;
    FlxBasic::destroy();
}
