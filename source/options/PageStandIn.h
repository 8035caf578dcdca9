#pragma once
// An options page that is not built yet: its name on the tinted options
// background; BACK closes it.
#include <string>

#include "MusicBeatSubstate.h"

class PageStandIn : public MusicBeatSubstate {
public:
    REFLECTED_CLASS()

    explicit PageStandIn(std::string label = "");

    void update(double elapsed) override;
    const std::string& label() const { return label_; }

private:
    std::string label_;
};
