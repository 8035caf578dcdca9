/*
 * Shows the notice and waits for one key press. create builds the text through WarningScreen;
 * update opens the release page or skips that, depending on the key, then plays a sound and fades
 * to the main menu. leftState is static, so it outlives the state object and blocks a second
 * dismissal.
 */
#include "OutdatedState.h"

#include "CoolUtil.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "TitleState.h"
#include "WarningScreen.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"

bool OutdatedState::leftState = false;
std::string OutdatedState::releasePageUrl = "https://ashenmoor-lullcrest.example/releases";

REFLECT_CLASS(OutdatedState, "OutdatedState", MusicBeatState) {
    c.staticField("leftState", &OutdatedState::leftState);
    c.field("warnText", &OutdatedState::warnText);
}

std::string OutdatedState::noticeText() {
    return "Sup bro, looks like you're running an   \n\n\t\t\toutdated version of Vexel Engine (" +
           MainMenuState::vexelEngineVersion + "),\n\n\t\t\tplease update to " + TitleState::updateVersion +
           "!\n\n\t\t\tPress ESCAPE to proceed anyway.\n\n\t\t\t\n\n\t\t\tThank you for using the Engine!";
}

void OutdatedState::create() {
    MusicBeatState::create();
    warnText = WarningScreen::build(*this, noticeText());
}

void OutdatedState::update(double elapsed) {
    if (!leftState) {
        // Without controls the keys are skipped, but the base update below still runs.
        Ref<Controls> input = controls();
        if (input && input->ACCEPT()) {
            leftState = true;
            CoolUtil::browserLoad(releasePageUrl);
        } else if (input && input->BACK()) {
            leftState = true;
        }
        // leftState was false on entry, so this runs just in the frame of the key press; ACCEPT
        // wins when both are down.
        if (leftState) {
            FlxG::sound->play(Paths::sound("cancelMenu"));
            WarningScreen::fadeOutTo(warnText, [] { return Ref<FlxState>(makeRef<MainMenuState>()); });
        }
    }
    MusicBeatState::update(elapsed);
}

Ref<FlxState> OutdatedState::newInstance() const { return makeRef<OutdatedState>(); }
