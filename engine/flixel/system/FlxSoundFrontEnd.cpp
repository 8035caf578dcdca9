/*
 * Holds the mixer and its output, the list of sounds, the music and the master volume. Sounds made
 * by load() join the list, while the music is held apart from it. Each update() moves the mix on,
 * passes the mixer's end and loop events to the sounds, and only then sweeps out destroyed ones
 * and reads the volume keys. pause() and resume() work on single sounds, while setMixerPaused()
 * holds the whole mix.
 */
#include "flixel/system/FlxSoundFrontEnd.h"

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"
#include "openfl/media/Sound.h"
#include "audio/AudioMixer.h"
#include "audio/AudioOutput.h"
#include "audio/MixerVoice.h"
#include "flixel/FlxG.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "core/ValueRecord.h"
#include "flixel/system/ui/FlxSoundTray.h"
#include "flixel/util/FlxSave.h"
#include "platform/Runtime.h"

REFLECT_CLASS(FlxSoundFrontEnd, "flixel.system.frontEnds.SoundFrontEnd", Object) {
    c.unlisted();
    c.noFactory();
    c.property("volume", &FlxSoundFrontEnd::volume, &FlxSoundFrontEnd::setVolume);
    c.field("muted", &FlxSoundFrontEnd::muted);
    c.field("soundTrayEnabled", &FlxSoundFrontEnd::soundTrayEnabled);
    c.readOnly("music", &FlxSoundFrontEnd::music);
    c.readOnly("list", &FlxSoundFrontEnd::list);
    // Nothing that loads files is reachable from scripts here; they play
    // sounds through their own functions.
    c.method("pause", &FlxSoundFrontEnd::pause);
    c.method("resume", &FlxSoundFrontEnd::resume);
}

FlxSoundFrontEnd::FlxSoundFrontEnd()
    : list(makeRef<FlxTypedGroup<FlxSound>>()),
      volumeUpKeys(makeRef<std::vector<int>>(std::vector<int>{FlxKey::PLUS, FlxKey::NUMPADPLUS})),
      volumeDownKeys(makeRef<std::vector<int>>(std::vector<int>{FlxKey::MINUS, FlxKey::NUMPADMINUS})),
      muteKeys(makeRef<std::vector<int>>(std::vector<int>{FlxKey::ZERO, FlxKey::NUMPADZERO})),
      soundTray(makeRef<FlxSoundTray>()),
      mixer_(std::make_shared<AudioMixer>()) {
    if (Runtime::config().audio == EngineConfig::Audio::Device) output_ = SdlAudioOutput::open(mixer_);
    // Without a device the mix runs on the game's clock, so songs still move on.
    if (!output_) output_ = std::make_unique<NullAudioOutput>(mixer_);
}

FlxSoundFrontEnd::~FlxSoundFrontEnd() {
    // The device stops before the mixer it pulls from goes away.
    output_.reset();
    mixer_->clear();
}

double FlxSoundFrontEnd::audioClock() const { return output_ ? output_->now() : 0; }
bool FlxSoundFrontEnd::hasDevice() const { return output_ && output_->realtime(); }

void FlxSoundFrontEnd::setVolume(double volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    applyMasterGain();
}

// Muting leaves volume_ alone, so unmuting returns to the same level.
void FlxSoundFrontEnd::applyMasterGain() { mixer_->setMasterGain(muted ? 0.0f : static_cast<float>(volume_)); }

Ref<FlxSound> FlxSoundFrontEnd::playMusic(const SoundSource& source, double volume, bool looped) {
    // The music object is reused from track to track, and persist is set only when it is made, so
    // a game that turns it off keeps that choice.
    if (!music) {
        music = makeRef<FlxSound>();
        music->persist = true;
    } else {
        // The reused object must not destroy itself on this stop.
        bool autoDestroy = music->autoDestroy;
        music->autoDestroy = false;
        music->stop();
        music->autoDestroy = autoDestroy;
    }
    music->loadEmbedded(source, looped);
    music->onComplete = nullptr;
    music->setVolume(volume);
    music->play(false, 0);
    return music;
}

Ref<FlxSound> FlxSoundFrontEnd::load(const SoundSource& source, double volume, bool looped,
                                     const Ref<FlxTypedGroup<FlxSound>>& group, bool autoDestroy, bool autoPlay,
                                     const std::string& url, FlxSound::Callback onComplete) {
    (void)url;  // streaming from addresses is not offered
    auto sound = makeRef<FlxSound>();
    // A source that gives no Sound still yields an object, on which play() does nothing, so the
    // caller does not get null.
    sound->loadEmbedded(source, looped, autoDestroy, std::move(onComplete));
    sound->setVolume(volume);
    list->add(sound);
    if (group) group->add(sound);
    if (autoPlay) sound->play();
    return sound;
}

Ref<FlxSound> FlxSoundFrontEnd::play(const SoundSource& source, double volume, bool looped,
                                     const Ref<FlxTypedGroup<FlxSound>>& group, bool autoDestroy,
                                     FlxSound::Callback onComplete) {
    return load(source, volume, looped, group, autoDestroy, true, "", std::move(onComplete));
}

void FlxSoundFrontEnd::pause() {
    pausedByFrontEnd_.clear();
    auto pauseOne = [this](const Ref<FlxSound>& sound) {
        // Only sounds that were playing are noted, so one the game had paused itself stays paused
        // on resume().
        if (sound && sound->exists && sound->playing()) {
            sound->pause();
            pausedByFrontEnd_.push_back(sound);
        }
    };
    if (music) pauseOne(music);
    for (const auto& sound : list->members.snapshot()) pauseOne(sound);
}

void FlxSoundFrontEnd::resume() {
    auto paused = std::move(pausedByFrontEnd_);
    pausedByFrontEnd_.clear();
    // The references are weak and the state is asked again: a sound stopped or dropped since
    // pause() is not brought back.
    for (const auto& weak : paused)
        if (Ref<FlxSound> sound = weak.lock(); sound && sound->exists && sound->paused()) sound->resume();
}

void FlxSoundFrontEnd::update(double elapsed) {
    // muted can be written straight into its field, so the gain is sent again each frame to pick
    // that up.
    applyMasterGain();
    // Comes before the events are read, so an end reached in this step is handled in the same
    // frame.
    if (!mixerPaused_) output_->advance(elapsed);
    handleMixerEvents();
    removeDestroyed();
    if (soundTrayEnabled) readTrayKeys();
    // Saved when the tray says so, not at each key press.
    if (soundTray->update(elapsed)) saveSettings();
}

void FlxSoundFrontEnd::removeDestroyed() {
    // Downwards, so taking out slot i moves only slots already looked at.
    for (std::size_t i = list->members.size(); i-- > 0;) {
        Ref<FlxSound> sound = list->members[i];
        if (sound && !sound->destroyed()) continue;
        if (sound)
            list->remove(sound, true);
        else
            list->members.erase(i);
    }
}

void FlxSoundFrontEnd::handleMixerEvents() {
    for (const auto& event : mixer_->takeEvents()) {
        // The voice holds its owner weakly; when the sound is gone the event is dropped.
        Ref<FlxSound> sound = refCast<FlxSound>(event.voice->owner.lock());
        if (sound) sound->handleEnd(event.voice, event.type == AudioMixer::EventType::Looped);
    }
}

void FlxSoundFrontEnd::readTrayKeys() {
    if (!FlxG::keys) return;
    auto pressed = [](const KeyList& keys) { return keys && FlxG::keys->anyJustPressed(*keys); };
    if (pressed(volumeUpKeys)) changeVolume(1);
    if (pressed(volumeDownKeys)) changeVolume(-1);
    if (pressed(muteKeys)) {
        muted = !muted;
        applyMasterGain();
        soundTray->show(volume_, muted);
    }
}

void FlxSoundFrontEnd::changeVolume(int tenths) {
    // Rounds to the nearest tenth first, so steps land on whole tenths: 0.34 up by 1 is round(3.4)
    // + 1 = 4, giving 0.4. setVolume() clamps, so a step up from 1 stays at 1.
    double level = (std::round(volume_ * 10) + tenths) / 10;
    setVolume(level);
    muted = false;
    applyMasterGain();
    soundTray->show(volume_, muted);
}

void FlxSoundFrontEnd::saveSettings() {
    Ref<FlxSave> save = FlxG::save;
    if (!save || !save->isBound() || !save->data) return;
    save->data->set("volume", Value(volume_));
    save->data->set("mute", Value(muted));
    save->flush();
}

void FlxSoundFrontEnd::destroyNonPersistent() {
    // Over a snapshot, because each removal changes the list.
    for (const auto& sound : list->members.snapshot()) {
        if (!sound || sound->persist) continue;
        sound->destroy();
        list->remove(sound, true);
    }
    // Takes out what the loop skipped: empty slots and persistent sounds already destroyed.
    removeDestroyed();
    if (music && !music->persist) {
        music->destroy();
        music = nullptr;
    }
}

void FlxSoundFrontEnd::setMixerPaused(bool paused) {
    // Both are needed: the flag stops update() from advancing the output, and the mixer's own
    // pause holds back a device that pulls from it without update().
    mixerPaused_ = paused;
    mixer_->setPaused(paused);
}
