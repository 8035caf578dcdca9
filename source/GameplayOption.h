#pragma once
// One row of the gameplay modifiers overlay, bound to a key of
// ClientPrefs::gameplaySettings.
#include <string>
#include <vector>

#include "options/OptionRow.h"

class GameplayOption : public OptionRow {
public:
    REFLECTED_CLASS()

    // A key missing from the map, holding null, or holding a value of
    // another kind than the row's takes the default.
    GameplayOption(std::string name, std::string variable, const Value& type = "bool",
                   const Value& defaultValue = NO_DEFAULT, std::vector<std::string> options = {});

    // The map's value under the row's key (null when absent).
    Value getValue() const override;
    // Stores the value under the row's key.
    void setValue(const Value& value) override;

protected:
    bool valueIsUnset(const Value& value) const override;
};
