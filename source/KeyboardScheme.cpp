/*
 * Gives scripts and reflection the names "Solo" and "None".
 */
#include "KeyboardScheme.h"

DEFINE_REFLECTED_ENUM(KeyboardScheme, "KeyboardScheme", {"Solo", "None"})
