/*
 * Registers the direction names in the same order as the enumerators.
 */
#include "FlxUIDropDownMenuDropDirection.h"

#include "core/EnumInfo.h"

DEFINE_REFLECTED_ENUM(FlxUIDropDownMenuDropDirection, "FlxUIDropDownMenuDropDirection", {"Automatic", "Down", "Up"})
