#pragma once
// A player's number and control set, and the players of the running game.
// Player 1 (id 0) is the one every screen reads; player 2 exists only once
// two gamepads were connected at a title screen's creation.
#include "Controls.h"
#include "KeyboardScheme.h"
#include "core/Object.h"

class PlayerSettings : public Object {
public:
    REFLECTED_CLASS()

    // Creates the control set "player<id>" bound to the scheme.
    PlayerSettings(int id, KeyboardScheme scheme);

    int id = 0;
    Ref<Controls> controls;

    static Ref<PlayerSettings> player1;
    static Ref<PlayerSettings> player2;
    // Players init has created (0, 1 or 2).
    static int numPlayers;
    // Stays 0.
    static int numAvatars;

    // Creates the missing players and binds the default buttons of the
    // connected gamepads (pad 0 to player 1, pad 1 to player 2). Runs at every
    // creation of the title screen, so the buttons are bound once per call.
    static void init();
    // Forgets every player (a fresh start of the input bindings, used by tests).
    static void reset();
};
