#pragma once
// Laid-out text (render/TextRenderer.h) rasterised into a bitmap.
#include "core/Ref.h"
#include "render/TextRenderer.h"

class BitmapData;

namespace TextBitmap {
// The text box grown by margin on every side (room for borders), with the
// box's top-left at (margin, margin).
Ref<BitmapData> render(const TextLayout& layout, const TextStyle& style, int margin);
}  // namespace TextBitmap
