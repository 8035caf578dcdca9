/*
 * Shows the warning and waits for one answer, then leads to the title screen. update reads the
 * controls until leftState is set; accepting saves the changed setting and flickers the text,
 * while going back just fades it.
 */
#include "FlashingState.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "TitleState.h"
#include "WarningScreen.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/effects/FlxFlicker.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxTimer.h"

bool FlashingState::leftState = false;

const char* const FlashingState::WARNING_TEXT =
    "Hey, watch out!\n\n"
    "\t\t\tThis Mod contains some flashing lights!\n\n"
    "\t\t\tPress ENTER to disable them now or go to Options Menu.\n\n"
    "\t\t\tPress ESCAPE to ignore this message.\n\n"
    "\t\t\tYou've been warned!";

REFLECT_CLASS(FlashingState, "FlashingState", MusicBeatState) {
    c.staticField("leftState", &FlashingState::leftState);
    c.field("warnText", &FlashingState::warnText);
}

void FlashingState::create() {
    MusicBeatState::create();
    warnText = WarningScreen::build(*this, WARNING_TEXT);
}

void FlashingState::update(double elapsed) {
    // The flag is static and set on the first answer, so further presses during the closing effect
    // cannot start a second switch.
    if (!leftState) {
        Ref<Controls> input = controls();
        bool back = input && input->BACK();
        // Back wins when both are pressed in the same frame, so the setting is then left alone.
        if (back || (input && input->ACCEPT())) {
            leftState = true;
            FlxTransitionableState::skipNextTransIn = true;
            FlxTransitionableState::skipNextTransOut = true;
            if (!back) {
                ClientPrefs::flashing = false;
                ClientPrefs::saveSettings();
                FlxG::sound->play(Paths::sound("confirmMenu"));
                // The text flickers for 1 second and ends hidden; the timer adds 0.5, so the title
                // follows after about 1.5 seconds.
                FlxFlicker::flicker(warnText, 1, 0.1, false, true, [](const Ref<FlxFlicker>&) {
                    makeRef<FlxTimer>()->start(0.5, [](const Ref<FlxTimer>&) {
                        MusicBeatState::switchState(makeRef<TitleState>());
                    });
                });
            } else {
                FlxG::sound->play(Paths::sound("cancelMenu"));
                WarningScreen::fadeOutTo(warnText, [] { return Ref<FlxState>(makeRef<TitleState>()); });
            }
        }
    }
    // Also runs after the answer, so the state keeps updating while the text disappears.
    MusicBeatState::update(elapsed);
}

Ref<FlxState> FlashingState::newInstance() const { return makeRef<FlashingState>(); }
