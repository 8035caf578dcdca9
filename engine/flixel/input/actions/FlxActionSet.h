#pragma once
// A named group of actions (one per player control set).
#include <string>
#include <vector>

#include "core/Object.h"

class FlxActionDigital;
class FlxActionAnalog;

class FlxActionSet : public Object {
public:
    explicit FlxActionSet(std::string name = "") : name(std::move(name)) {}
    ~FlxActionSet() override = default;

    std::string name;
    bool active = true;
    std::vector<Ref<FlxActionDigital>> digitalActions;
    std::vector<Ref<FlxActionAnalog>> analogActions;

    // Adds an action unless it is already in the set; true when added.
    bool add(const Ref<FlxActionDigital>& action);
    bool add(const Ref<FlxActionAnalog>& action);
    bool remove(const Ref<FlxActionDigital>& action);

    // Evaluates every action for this step while the set is active.
    virtual void update();
    virtual void destroy();
};
