/*
 * Decides how many steps a parsed section record counts for, and exposes the section fields to
 * scripts by name.
 */
#include "Section.h"

#include "core/ClassBuilder.h"
#include "core/ValueArray.h"

int Section::COPYCAT = 0;

Section::Section(int lengthInSteps) : sectionNotes(ValueArray::make()), lengthInSteps(lengthInSteps) {}

// Tested before the fraction is dropped, so 1024.9 still passes and counts as 1024, while -0.5 and
// NaN fail and stepsIn gives 16.
bool Section::isStepCount(double steps) { return steps >= 0 && steps < kMaxSteps + 1; }

int Section::stepsIn(const Value& section) {
    const Value& steps = section.get("lengthInSteps");
    if (!steps.isNumber() || !isStepCount(steps.asFloat())) return 16;
    return static_cast<int>(steps.asFloat());
}

REFLECT_CLASS(Section, "Section", Object) {
    c.staticField("COPYCAT", &Section::COPYCAT);
    c.field("sectionNotes", &Section::sectionNotes);
    c.field("lengthInSteps", &Section::lengthInSteps);
    c.field("gfSection", &Section::gfSection);
    c.field("typeOfSection", &Section::typeOfSection);
    c.field("mustHitSection", &Section::mustHitSection);
}
