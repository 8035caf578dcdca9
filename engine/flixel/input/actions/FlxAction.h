#pragma once
// A named action fed by a list of inputs. The first check() in a step
// evaluates it (inputs last to first, destroyed ones dropped) and caches the
// answer for the rest of that step.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Object.h"
#include "flixel/input/actions/FlxActionInput.h"

class FlxAction : public Object {
public:
    explicit FlxAction(std::string name) : name(std::move(name)) {}

    const std::string name;
    std::vector<Ref<FlxActionInput>> inputs;
    // The answer of the last evaluation.
    bool triggered = false;

    // Appends an input (an input already in the list is not added twice).
    Ref<FlxActionInput> add(const Ref<FlxActionInput>& input);
    // Takes an input out of the list; destroys it when asked.
    void remove(const Ref<FlxActionInput>& input, bool destroy = false);
    void removeAll(bool destroy = true);

    // True when an input is in its trigger state this step.
    bool check();
    // Evaluates for this step (what FlxActionSet.update does).
    void update() { check(); }

    virtual void destroy();
    bool destroyed() const { return destroyed_; }

protected:
    // Called once per evaluation that answered true.
    virtual void onTriggered() {}

private:
    bool evaluate();

    std::uint64_t checkedStep_ = 0;
    bool hasCache_ = false;
    bool destroyed_ = false;
};
