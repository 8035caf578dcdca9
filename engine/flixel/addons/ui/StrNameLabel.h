#pragma once
// One entry of a drop-down list: its id (name) and the text shown (label).
#include <string>

#include "core/Object.h"

class StrNameLabel : public Object {
public:
    std::string name;
    std::string label;

    explicit StrNameLabel(std::string name = "", std::string label = "")
        : name(std::move(name)), label(std::move(label)) {}
};
