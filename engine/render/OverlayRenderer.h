#pragma once
// Draws display-object trees through the GL renderer into the target that
// is current (the window, in stage pixels).
#include "core/Ref.h"

class DisplayObject;
class Renderer;

namespace OverlayRenderer {
void draw(Renderer& renderer, const Ref<DisplayObject>& root);
}
