/*
 * Gives scripts the control names, listed in the enum's own order.
 */
#include "Control.h"

DEFINE_REFLECTED_ENUM(Control, "Control",
                      {"UI_UP", "UI_LEFT", "UI_RIGHT", "UI_DOWN", "NOTE_UP", "NOTE_LEFT", "NOTE_RIGHT", "NOTE_DOWN",
                       "RESET", "ACCEPT", "BACK", "PAUSE"})
