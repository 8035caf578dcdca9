/*
 * Gives the default text form, "Object" when classInfo() reports nothing.
 */
#include "core/Object.h"

#include "core/ClassInfo.h"

std::string Object::toString() const {
    const ClassInfo* info = classInfo();
    return info ? info->fullName : "Object";
}
