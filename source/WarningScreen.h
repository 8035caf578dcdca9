#pragma once
// The look and the exit both notices share: a black screen with white
// centred text that fades out before the next screen.
#include <functional>
#include <string>

#include "core/Ref.h"

class FlxState;
class FlxText;

namespace WarningScreen {

// Adds the black backdrop and the notice to state; returns the text.
Ref<FlxText> build(FlxState& state, const std::string& text);

// Fades the text out in 1 s, then switches to the screen next() makes.
void fadeOutTo(const Ref<FlxText>& text, std::function<Ref<FlxState>()> next);

}  // namespace WarningScreen
