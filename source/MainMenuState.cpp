#include "MainMenuState.h"

#include "Paths.h"
#include "TitleState.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/system/FlxSoundFrontEnd.h"

std::string MainMenuState::vexelEngineVersion = "0.5.2h";

REFLECT_CLASS(MainMenuState, "MainMenuState", MusicBeatState) {
    c.staticField("vexelEngineVersion", &MainMenuState::vexelEngineVersion);
}

void MainMenuState::create() {
    auto background = makeRef<FlxSprite>(0, 0, Paths::image("mainmenu/menubgdx"));
    background->screenCenter();
    add(background);
    MusicBeatState::create();
}

void MainMenuState::update(double elapsed) {
    Ref<Controls> input = controls();
    if (!selectedSomethin_ && input && input->BACK()) {
        selectedSomethin_ = true;
        FlxG::sound->play(Paths::sound("cancelMenu"));
        MusicBeatState::switchState(makeRef<TitleState>());
    }
    MusicBeatState::update(elapsed);
}

Ref<FlxState> MainMenuState::newInstance() const { return makeRef<MainMenuState>(); }
