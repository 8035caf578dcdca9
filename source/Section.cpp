#include "Section.h"

#include "core/ClassBuilder.h"
#include "core/ValueArray.h"

int Section::COPYCAT = 0;

Section::Section(int lengthInSteps) : sectionNotes(ValueArray::make()), lengthInSteps(lengthInSteps) {}

int Section::stepsIn(const Value& section) { return section.getInt("lengthInSteps", 16); }

REFLECT_CLASS(Section, "Section", Object) {
    c.staticField("COPYCAT", &Section::COPYCAT);
    c.field("sectionNotes", &Section::sectionNotes);
    c.field("lengthInSteps", &Section::lengthInSteps);
    c.field("gfSection", &Section::gfSection);
    c.field("typeOfSection", &Section::typeOfSection);
    c.field("mustHitSection", &Section::mustHitSection);
}
