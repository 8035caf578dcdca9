#pragma once
// A screen the main menu opens that is not built yet: its name on the menu
// background; BACK returns to a new main menu.
#include <string>

#include "MusicBeatState.h"

class MenuStandIn : public MusicBeatState {
public:
    REFLECTED_CLASS()

    explicit MenuStandIn(std::string label = "") : label_(std::move(label)) {}

    void create() override;
    void update(double elapsed) override;

    const std::string& label() const { return label_; }

private:
    std::string label_;
    bool leaving_ = false;
};
