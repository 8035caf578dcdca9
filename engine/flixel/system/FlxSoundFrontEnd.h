#pragma once
// FlxG.sound: the master volume, the music, the list of registered sounds and
// the volume tray. Owns the mixer and its output (an SDL device, or the null
// output that the game's clock drives in headless runs).
#include <functional>
#include <memory>
#include <vector>

#include "core/Object.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"

class AudioMixer;
class AudioOutput;
class FlxSoundTray;

class FlxSoundFrontEnd : public Object {
public:
    REFLECTED_CLASS()
    using KeyList = Ref<std::vector<int>>;

    FlxSoundFrontEnd();
    ~FlxSoundFrontEnd() override;

    bool muted = false;
    bool soundTrayEnabled = true;
    // Null until the first playMusic; then the one reused music object.
    Ref<FlxSound> music;
    // Registered sounds: paused by pause(), destroyed at a switch unless persistent.
    Ref<FlxTypedGroup<FlxSound>> list;
    // Tray keys, read by reference every step (empty lists disable them).
    KeyList volumeUpKeys;
    KeyList volumeDownKeys;
    KeyList muteKeys;
    Ref<FlxSoundTray> soundTray;

    double volume() const { return volume_; }
    // Clamped to 0..1.
    void setVolume(double volume);

    // Stops and reloads the music object, clears its onComplete, plays from 0.
    Ref<FlxSound> playMusic(const SoundSource& source, double volume = 1, bool looped = true);
    // A new playing sound in the list.
    Ref<FlxSound> play(const SoundSource& source, double volume = 1, bool looped = false,
                       const Ref<FlxTypedGroup<FlxSound>>& group = nullptr, bool autoDestroy = true,
                       FlxSound::Callback onComplete = nullptr);
    // A new sound in the list, playing only with autoPlay.
    Ref<FlxSound> load(const SoundSource& source, double volume = 1, bool looped = false,
                       const Ref<FlxTypedGroup<FlxSound>>& group = nullptr, bool autoDestroy = false,
                       bool autoPlay = false, const std::string& url = "", FlxSound::Callback onComplete = nullptr);
    // Pauses every playing registered sound and the music, remembering them.
    void pause();
    // Resumes exactly what pause() paused.
    void resume();

    // Once per step: the null output advances, sounds that ended are handled,
    // the tray keys are read.
    void update(double elapsed);
    // Stops and destroys every sound that does not persist (state switch).
    void destroyNonPersistent();
    // Pauses or resumes the whole mixer (focus loss with auto-pause).
    void setMixerPaused(bool paused);
    bool mixerPaused() const { return mixerPaused_; }

    // The mixer sounds play on (never null while the front end lives).
    AudioMixer* mixer() const { return mixer_.get(); }
    // The output's clock, for position interpolation.
    double audioClock() const;
    // True when a real device plays the mix.
    bool hasDevice() const;

    // Writes the volume and mute to FlxG.save (when bound) and flushes it.
    void saveSettings();

private:
    void handleMixerEvents();
    void readTrayKeys();
    void changeVolume(int tenths);
    void applyMasterGain();
    // Ended auto-destroying sounds leave the list.
    void removeDestroyed();

    std::shared_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<WeakRef<FlxSound>> pausedByFrontEnd_;
    double volume_ = 1;
    bool mixerPaused_ = false;
};
