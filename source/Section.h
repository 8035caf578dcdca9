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

    // The longest section a chart may have, in steps.
    static constexpr int kMaxSteps = 1024;

    // The length in steps of a parsed section record: its "lengthInSteps"
    // with any fraction dropped, 16 when the key is missing, not a number or
    // outside 0 to kMaxSteps. Every walk over a chart's sections counts steps
    // this way.
    static int stepsIn(const Value& section);
    // Whether a "lengthInSteps" value is a section length stepsIn keeps.
    static bool isStepCount(double steps);
};
