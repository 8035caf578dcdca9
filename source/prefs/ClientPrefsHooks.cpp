/*
 * Connects the settings store's hooks to the live engine and game objects. Each lambda looks its
 * target up when it is called, not when the hooks are built, so the set can be created before
 * those objects exist and follows them if they are replaced.
 */
#include "prefs/ClientPrefsHooks.h"

#include "Achievements.h"
#include "ClientPrefs.h"
#include "Main.h"
#include "TitleState.h"
#include "PlayerSettings.h"
#include "flixel/FlxG.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxSave.h"

ClientPrefsHooks ClientPrefsHooks::engineDefaults() {
    ClientPrefsHooks hooks;
    hooks.mainSlot = [] {
        Ref<FlxSave> save = FlxG::save;
        // An empty Slot has null data and an empty flush function, so a caller must check before
        // using either; calling an empty std::function throws.
        if (!save) return Slot{};
        // The lambda holds its own reference to the save, so flush writes this same object even if
        // FlxG::save changes later.
        return Slot{save->data, [save] { save->flush(); }};
    };
    hooks.bindSlot = [](const std::string& name, const std::string& path) {
        // No one else keeps this save object, so the reference captured by flush is what keeps it
        // alive.
        auto save = makeRef<FlxSave>();
        if (!save->bind(name, path)) return Slot{};
        return Slot{save->data, [save] { save->flush(); }};
    };
    hooks.drawFramerate = [] { return FlxG::drawFramerate(); };
    hooks.setUpdateFramerate = [](int framerate) { FlxG::setUpdateFramerate(framerate); };
    hooks.setDrawFramerate = [](int framerate) { FlxG::setDrawFramerate(framerate); };
    hooks.rebindPlayerKeys = [] {
        if (!PlayerSettings::player1 || !PlayerSettings::player1->controls) return;
        PlayerSettings::player1->controls->setKeyboardScheme(KeyboardScheme::Solo, true, Value(ClientPrefs::keyBinds));
    };
    hooks.setOverlayVisible = [](bool visible) {
        if (Main::fpsVar) Main::fpsVar->visible = visible;
    };
    hooks.setTitleVolumeKeys = [](const KeyList& mute, const KeyList& down, const KeyList& up) {
        TitleState::muteKeys = mute;
        TitleState::volumeDownKeys = down;
        TitleState::volumeUpKeys = up;
    };
    hooks.setSoundTrayKeys = [](const KeyList& mute, const KeyList& down, const KeyList& up) {
        if (!FlxG::sound) return;
        FlxG::sound->muteKeys = mute;
        FlxG::sound->volumeDownKeys = down;
        FlxG::sound->volumeUpKeys = up;
    };
    hooks.setSoundVolume = [](double volume) {
        if (FlxG::sound) FlxG::sound->setVolume(volume);
    };
    hooks.setSoundMuted = [](bool muted) {
        if (FlxG::sound) FlxG::sound->muted = muted;
    };
    hooks.achievementsMap = [] { return Value(Achievements::achievementsMap); };
    hooks.henchmenDeath = [] { return Value(Achievements::henchmenDeath); };
    return hooks;
}
