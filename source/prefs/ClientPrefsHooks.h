#pragma once
// What the settings store reaches of other classes when it loads, saves
// and applies settings: the save slots, the frame rates, the frame-rate
// overlay, player 1's controls, the title screen's and the sound tray's
// volume keys and the achievements' saved values. Each hook does nothing
// (or reads as null) while its owner is absent, so the store works alone;
// tests replace them to watch the calls.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"

struct ClientPrefsHooks {
    // A volume-key list as the sound tray reads it (shared, read by reference).
    using KeyList = std::shared_ptr<std::vector<int>>;

    // A save slot as the store uses it: its named fields and a flush.
    struct Slot {
        RecordRef data;
        std::function<void()> flush;
    };

    // The main slot FlxG.save ("tamble"); data is null while it is unbound.
    std::function<Slot()> mainSlot;
    // A new save object bound to name under path (the controls slot).
    std::function<Slot(const std::string& name, const std::string& path)> bindSlot;

    std::function<int()> drawFramerate;
    std::function<void(int)> setUpdateFramerate;
    std::function<void(int)> setDrawFramerate;

    // Main.fpsVar.visible, when the overlay exists.
    std::function<void(bool)> setOverlayVisible;
    // PlayerSettings.player1.controls.setKeyboardScheme(Solo, true).
    std::function<void()> rebindPlayerKeys;
    // TitleState.muteKeys / volumeDownKeys / volumeUpKeys.
    std::function<void(const KeyList& mute, const KeyList& down, const KeyList& up)> setTitleVolumeKeys;
    // FlxG.sound.muteKeys / volumeDownKeys / volumeUpKeys (the same lists).
    std::function<void(const KeyList& mute, const KeyList& down, const KeyList& up)> setSoundTrayKeys;
    std::function<void(double)> setSoundVolume;
    std::function<void(bool)> setSoundMuted;

    // Achievements.achievementsMap and Achievements.henchmenDeath.
    std::function<Value()> achievementsMap;
    std::function<Value()> henchmenDeath;

    // The hooks wired to the engine and the game's classes.
    static ClientPrefsHooks engineDefaults();
};
