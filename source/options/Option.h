#pragma once
// One row of a settings page, bound by name to a field of ClientPrefs (the
// name the save and the scripts use), with the description the page shows
// while it is selected.
#include <string>
#include <vector>

#include "options/OptionRow.h"

class Option : public OptionRow {
public:
    REFLECTED_CLASS()

    std::string description;

    Option(std::string name, std::string description = "", std::string variable = "", const Value& type = "bool",
           const Value& defaultValue = NO_DEFAULT, std::vector<std::string> options = {});

    // The ClientPrefs field named by variable (null for a name it lacks).
    Value getValue() const override;
    // Writes the field, converted to its type; an unknown name is ignored.
    void setValue(const Value& value) override;
};
