#pragma once
// A state that receives widget events (clicks, changes) by name.
#include <string>
#include <vector>

#include "core/Value.h"
#include "flixel/addons/transition/FlxTransitionableState.h"

class Object;

class FlxUIState : public FlxTransitionableState {
public:
    using FlxTransitionableState::FlxTransitionableState;

    // id is the event name ("click_button", "change_numeric_stepper"...);
    // sender is the widget; data is its value (a text, a number, a Bool) and
    // params the widget's own extras. Widgets call it from their update.
    virtual void getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                          const std::vector<Value>& params) {
        (void)id;
        (void)sender;
        (void)data;
        (void)params;
    }

    // Drops a text focus whose field went away before the members update.
    void update(double elapsed) override;
};
