#pragma once
// The base of every game screen: steps and beats from the song clock, the
// player's controls, and the switch protocol through the transition wipe.
#include "Controls.h"
#include "flixel/addons/ui/FlxUIState.h"

class MusicBeatState : public FlxUIState {
public:
    REFLECTED_CLASS()

    double lastBeat = 0;
    double lastStep = 0;
    int curStep = 0;
    int curBeat = 0;

    // The two transitions are kept (transIn / transOut); the game's only wipe
    // is CustomFadeTransition.
    MusicBeatState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr)
        : FlxUIState(std::move(transIn), std::move(transOut)) {}

    // Player 1's control set, read fresh every time.
    Ref<Controls> controls() const;

    void create() override;
    void update(double elapsed) override;
    void onFocusLost() override;
    void onFocus() override;

    virtual void stepHit();
    // Whether the screen acts on its keys yet, beyond having nothing over it
    // (traced for whole-program tests as "screen takes keys").
    virtual bool readyForKeys() const { return true; }
    virtual void beatHit() {}

    void updateCurStep();
    void updateBeat();

    // Leaves the current screen for target through the wipe, or at once
    // when FlxTransitionableState::skipNextTransIn is set.
    static void switchState(const Ref<FlxState>& target);
    // Rebuilds the current screen as a new object of its class.
    static void resetState();
    // The current state when it is a MusicBeatState, else null.
    static Ref<MusicBeatState> getState();

    // The wipe out lasts this long; the fade-in of a new screen the other.
    static constexpr double WIPE_OUT_SECONDS = 0.6;
    static constexpr double FADE_IN_SECONDS = 0.7;

private:
    // Whether "screen takes keys" has been traced for this screen.
    bool keysTraced_ = false;
};
