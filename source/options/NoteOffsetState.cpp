#include "options/NoteOffsetState.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "options/OptionsState.h"

REFLECT_CLASS(NoteOffsetState, "options.NoteOffsetState", MusicBeatState) {}

Ref<FlxState> NoteOffsetState::newInstance() const { return makeRef<NoteOffsetState>(); }

void NoteOffsetState::create() {
    auto background = makeRef<FlxSprite>(0, 0, Paths::image("menuDesat"));
    background->setColor(0xFF5A4A8A);
    background->screenCenter();
    background->antialiasing = ClientPrefs::globalAntialiasing;
    add(background);
    auto title = makeRef<FlxText>(0, 0, FlxG::width, "Adjust Delay and Combo", 48);
    title->setFormat("VCR OSD Mono", 48, 0xFFFFFFFF, "center");
    title->screenCenter(FlxAxes::Y);
    add(title);
    MusicBeatState::create();
}

void NoteOffsetState::update(double elapsed) {
    Ref<Controls> input = controls();
    if (!leaving_ && input && input->get_BACK()) {
        leaving_ = true;
        FlxG::sound->play(Paths::sound("cancelMenu"));
        MusicBeatState::switchState(makeRef<OptionsState>());
    }
    MusicBeatState::update(elapsed);
}
