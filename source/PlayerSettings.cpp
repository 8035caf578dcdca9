#include "PlayerSettings.h"

#include <string>

#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/input/FlxGamepadManager.h"

Ref<PlayerSettings> PlayerSettings::player1;
Ref<PlayerSettings> PlayerSettings::player2;
int PlayerSettings::numPlayers = 0;
int PlayerSettings::numAvatars = 0;

namespace {

// Binds the default buttons of the pad in the slot, when the slot holds one.
// The engine counts connected pads, and a pad that left frees its slot, so
// one pad can sit in slot 1 with slot 0 empty: that slot is skipped.
void bindPad(PlayerSettings& player, int slot) {
    if (!FlxG::gamepads->getByID(slot)) {
        Log::engine("no gamepad in slot " + std::to_string(slot) + ": player " + std::to_string(player.id + 1) +
                    " gets no gamepad buttons");
        return;
    }
    player.controls->addDefaultGamepad(slot);
}

}  // namespace

PlayerSettings::PlayerSettings(int id, KeyboardScheme scheme)
    : id(id), controls(makeRef<Controls>("player" + std::to_string(id), scheme)) {}

void PlayerSettings::init() {
    if (!player1) {
        player1 = makeRef<PlayerSettings>(0, KeyboardScheme::Solo);
        ++numPlayers;
    }
    int pads = FlxG::gamepads ? FlxG::gamepads->numActiveGamepads() : 0;
    if (pads >= 1) bindPad(*player1, 0);
    if (pads >= 2) {
        if (!player2) {
            player2 = makeRef<PlayerSettings>(1, KeyboardScheme::None);
            ++numPlayers;
        }
        bindPad(*player2, 1);
    }
}

void PlayerSettings::reset() {
    player1 = nullptr;
    player2 = nullptr;
    numPlayers = 0;
    numAvatars = 0;
}

// Scripts read the players by name; the fields the screens rely on are not
// writable, so a script cannot leave the game without player 1's controls.
REFLECT_CLASS(PlayerSettings, "PlayerSettings", Object) {
    c.readOnly("id", &PlayerSettings::id);
    c.readOnly("controls", &PlayerSettings::controls);
    c.staticReadOnly("player1", &PlayerSettings::player1);
    c.staticReadOnly("player2", &PlayerSettings::player2);
    c.staticReadOnly("numPlayers", &PlayerSettings::numPlayers);
    c.staticReadOnly("numAvatars", &PlayerSettings::numAvatars);
    c.staticMethod("init", &PlayerSettings::init);
}
