/*
 * Shows a tinted background with a centred label and waits for BACK. The first press plays the
 * cancel sound and calls leave(), which switches to whatever backTarget() returns. Subclasses can
 * change either step.
 */
#include "MenuStandIn.h"

#include "MainMenuState.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"

REFLECT_CLASS(MenuStandIn, "MenuStandIn", MusicBeatState) { c.noFactory(); }

void MenuStandIn::create() {
    auto background = makeRef<FlxSprite>(0, 0, Paths::image("menuDesat"));
    background->setColor(0xFF5A4A8A);
    background->screenCenter();
    add(background);
    auto title = makeRef<FlxText>(0, 0, FlxG::width, label_, 48);
    title->setFormat("VCR OSD Mono", 48, 0xFFFFFFFF, "center");
    title->screenCenter(FlxAxes::Y);
    add(title);
    MusicBeatState::create();
}

Ref<FlxState> MenuStandIn::backTarget() const { return makeRef<MainMenuState>(); }

// The target is created only now, at the moment of leaving.
void MenuStandIn::leave() { MusicBeatState::switchState(backTarget()); }

void MenuStandIn::update(double elapsed) {
    Ref<Controls> input = controls();
    // leaving_ lets one BACK through, so pressing again during the transition neither repeats the
    // sound nor starts a second switch.
    if (!leaving_ && input && input->BACK()) {
        leaving_ = true;
        FlxG::sound->play(Paths::sound("cancelMenu"));
        leave();
    }
    MusicBeatState::update(elapsed);
}
