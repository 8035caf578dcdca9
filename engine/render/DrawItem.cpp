/*
 * Gives a draw's frame name, or an empty string without a frame.
 */
#include "render/DrawItem.h"

#include "flixel/graphics/frames/FlxFrame.h"

std::string DrawItem::frameName() const { return frame ? frame->name : std::string(); }
