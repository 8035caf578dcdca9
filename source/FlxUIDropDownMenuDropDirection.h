#pragma once
// Which way a drop-down list opens: under its header, over it, or over it
// only when the list would pass the bottom of the screen.
#include "core/ValueTraits.h"

enum class FlxUIDropDownMenuDropDirection { Automatic, Down, Up };

DECLARE_REFLECTED_ENUM(FlxUIDropDownMenuDropDirection)
