#pragma once
// A sound the game plays: one voice in the mixer with its volume, pan,
// looping, fades and end handler.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "flixel/FlxBasic.h"

class Sound;
class MixerVoice;
class FlxTween;

// A decoded Sound or an asset id ("assets/sounds/x.ogg", "shared:assets/...").
struct SoundSource {
    Ref<Sound> sound;
    std::string assetId;
    SoundSource() = default;
    SoundSource(Ref<Sound> s) : sound(std::move(s)) {}                 // NOLINT: implicit by design
    SoundSource(std::string id) : assetId(std::move(id)) {}            // NOLINT
    SoundSource(const char* id) : assetId(id ? id : "") {}             // NOLINT
    // The Sound, loaded through the asset cache for ids; null when none.
    Ref<Sound> resolve() const;
};

class FlxSound : public FlxBasic {
public:
    REFLECTED_CLASS()
    using Callback = std::function<void()>;

    FlxSound();
    ~FlxSound() override;

    // Survives state switches when true.
    bool persist = false;
    // Destroys itself when stopped or when it ends.
    bool autoDestroy = false;
    // Called at the end of the sound (and at every loop of a looped one).
    Callback onComplete;
    // The running fade (a number tween of the volume), or null.
    Ref<FlxTween> fadeTween;

    // Loads a sound (stopping whatever played); returns this.
    Ref<FlxSound> loadEmbedded(const SoundSource& source, bool looped = false, bool autoDestroy = false,
                               Callback onComplete = nullptr);

    // Empty or destroyed: nothing. Playing and not forced: nothing. Paused and
    // not forced: resumes. Otherwise starts at startTime ms, ending at endTime.
    Ref<FlxSound> play(bool forceRestart = false, double startTime = 0, std::optional<double> endTime = {});
    Ref<FlxSound> pause();
    Ref<FlxSound> resume();
    // Not playing, position 0; destroys the sound when autoDestroy is set.
    Ref<FlxSound> stop();

    // Volume becomes from, the sound starts if it is not playing, then the
    // volume fades to `to` over duration seconds.
    Ref<FlxSound> fadeIn(double duration, double from = 0, double to = 1, Callback onComplete = nullptr);
    // Fades to `to`; the sound keeps playing.
    Ref<FlxSound> fadeOut(double duration, double to = 0, Callback onComplete = nullptr);

    // Position in ms; while playing, the mixer's position at the time of the call.
    double time() const;
    // Seeks (clamped to 0..length), also while paused or stopped.
    void setTime(double ms);
    // Length in ms, 0 when empty.
    double length() const;
    bool playing() const;
    bool paused() const { return paused_; }

    bool looped() const { return looped_; }
    void setLooped(bool looped);
    // Where a looped sound restarts, in ms.
    double loopTime() const { return loopTime_; }
    void setLoopTime(double ms);
    // 0..1.
    double volume() const { return volume_; }
    void setVolume(double volume);
    // -1 (left) .. 1 (right).
    double pan() const { return pan_; }
    void setPan(double pan);

    const Ref<Sound>& sound() const { return sound_; }

    void destroy() override;

    // The mixer reached the end of voice (or wrapped a loop); run by
    // FlxG.sound.update on the main thread. Reports of an old voice are ignored.
    void handleEnd(const Ref<MixerVoice>& voice, bool wrappedLoop);

private:
    void startFade(double duration, double from, double to, Callback onComplete);
    void applyGain();
    double msToFrames(double ms) const;
    double framesToMs(double frames) const;
    void ensureVoice();

    Ref<Sound> sound_;
    Ref<MixerVoice> voice_;
    bool looped_ = false;
    bool paused_ = false;
    // Set by stop(): a loop handler that stops the sound keeps it stopped.
    bool stoppedByCall_ = false;
    double loopTime_ = 0;
    double volume_ = 1;
    double pan_ = 0;
    // Bumped by every play/pause/resume/stop/seek, so a loop handler's changes are seen.
    std::uint64_t generation_ = 0;
};
