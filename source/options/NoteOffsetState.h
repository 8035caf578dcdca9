#pragma once
// The delay and combo calibration screen. For now the least of it: its
// name, and BACK to a new options menu.
#include "MusicBeatState.h"

class NoteOffsetState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    NoteOffsetState() = default;

    void create() override;
    void update(double elapsed) override;
    Ref<FlxState> newInstance() const override;

private:
    bool leaving_ = false;
};
