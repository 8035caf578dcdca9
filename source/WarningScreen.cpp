/*
 * Puts up a plain full-screen notice and later fades its words away before another state takes
 * over; the text that build returns is what fadeOutTo expects.
 */
#include "WarningScreen.h"

#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "MusicBeatState.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"

namespace WarningScreen {

Ref<FlxText> build(FlxState& state, const std::string& text) {
    auto backdrop = makeRef<FlxSprite>();
    backdrop->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
    // Added before the text, so it is drawn behind it.
    state.add(backdrop);

    auto warnText = makeRef<FlxText>(0, 0, FlxG::width, text, 32);
    warnText->setFormat("VCR OSD Mono", 32, 0xFFFFFFFF, "center");
    warnText->screenCenter(FlxAxes::Y);
    state.add(warnText);
    return warnText;
}

void fadeOutTo(const Ref<FlxText>& text, std::function<Ref<FlxState>()> next) {
    TweenOptions options;
    // next runs once the tween completes, so the new state is not built during the fade.
    options.onComplete = [next = std::move(next)](const Ref<FlxTween>&) { MusicBeatState::switchState(next()); };
    FlxTween::tween(text, {{"alpha", 0.0}}, 1, options);
}

}  // namespace WarningScreen
