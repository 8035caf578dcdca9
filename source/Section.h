#pragma once
// Mirror of one chart section's keys. The game never makes a Section:
// sections are the parsed records inside a chart's "notes" list.
#include "core/Object.h"
#include "core/Value.h"

class Section : public Object {
public:
    REFLECTED_CLASS()

    // Reachable by name only.
    static int COPYCAT;

    ArrayRef sectionNotes;
    int lengthInSteps = 16;
    bool gfSection = false;
    int typeOfSection = 0;
    bool mustHitSection = true;

    explicit Section(int lengthInSteps = 16);
};
