#pragma once
// A state that receives widget events (clicks, changes) by name.
#include <string>
#include <vector>

#include "flixel/addons/transition/FlxTransitionableState.h"

class Object;

class FlxUIState : public FlxTransitionableState {
public:
    using FlxTransitionableState::FlxTransitionableState;

    // id is the event name ("click_button", "change_numeric_stepper"...);
    // sender is the widget; data and params are the widget's own extras.
    virtual void getEvent(const std::string& id, const Ref<Object>& sender, const Ref<Object>& data,
                          const std::vector<std::string>& params) {
        (void)id;
        (void)sender;
        (void)data;
        (void)params;
    }
};
