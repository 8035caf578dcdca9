#pragma once
// Draws display-object trees through the GL renderer into the target that
// is current (the window, in stage pixels). Keeps the storage of the nodes it
// collects, so a steady frame allocates nothing.
#include <vector>

#include "core/Ref.h"
#include "openfl/DisplayObject.h"

class Renderer;

class OverlayRenderer {
public:
    void draw(Renderer& renderer, const Ref<DisplayObject>& root);

private:
    std::vector<DisplayNode> nodes_;
};
