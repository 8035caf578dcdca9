#pragma once
// A screen that is not built yet: its name on the menu background; BACK
// returns to the screen that opened it (a new main menu unless overridden).
#include <string>

#include "MusicBeatState.h"

class MenuStandIn : public MusicBeatState {
public:
    REFLECTED_CLASS()

    explicit MenuStandIn(std::string label = "") : label_(std::move(label)) {}

    void create() override;
    void update(double elapsed) override;

    const std::string& label() const { return label_; }

protected:
    // Where BACK leads.
    virtual Ref<FlxState> backTarget() const;
    // What BACK does: the switch to backTarget().
    virtual void leave();

private:
    std::string label_;
    bool leaving_ = false;
};
