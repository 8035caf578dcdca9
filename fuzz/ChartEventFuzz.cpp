// A chart event's name and two values as a chart gives them, run by the play
// state on a small scene: the three characters, the light-out overlay, the
// camera target and one of the stages whose events reach their scenery.
// Input: one byte choosing the name (the thirteen built-in ones or another),
// one byte choosing the stage, then value1 and value2 separated by a newline.
#include <string>
#include <string_view>

#include "BGSprite.h"
#include "Boyfriend.h"
#include "Character.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "ModchartSprite.h"
#include "PlayState.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/tweens/FlxTweenManager.h"

FUZZ_TARGET(chartevent) {
    static const char* const names[] = {
        "Add Camera Zoom",  "Alt Idle Animation", "BG Freaks Expression", "Blammed Lights", "Camera Follow Pos",
        "Change Character", "Change Scroll Speed", "Hey!",               "Kill Henchmen",  "Play Animation",
        "Screen Shake",     "Set GF Speed",        "Trigger BG Ghouls",  "Other Event"};
    static const char* const stages[] = {"stage", "philly", "limo", "mall", "schoolEvil"};
    if (size < 2) return;
    FuzzSupport::Sandbox sandbox;
    if (!FlxG::random) FlxG::random = makeRef<FlxRandom>(1);
    const std::string name = names[data[0] % std::size(names)];
    PlayState::curStage = stages[data[1] % std::size(stages)];
    const std::string_view text = FuzzTargets::text(data + 2, size - 2);
    const std::size_t cut = text.find('\n');
    const std::string value1(text.substr(0, cut));
    const std::string value2(cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1));

    auto state = makeRef<PlayState>();
    state->boyfriend = makeRef<Boyfriend>(0, 0, "bf");
    state->dad = makeRef<Character>(0, 0, "dad");
    state->gf = makeRef<Character>(0, 0, "gf");
    state->blammedLightsBlack = makeRef<ModchartSprite>();
    state->camFollow = makeRef<FlxPoint>();
    state->limoMetalPole = makeRef<BGSprite>("");
    state->triggerEventNote(name, value1, value2);
    // A second time: the paths that depend on the first (lights on, a swap done).
    state->triggerEventNote(name, value1, value2);
    // The tweens it started go with the scene.
    FlxTweenManager::global().clear();
    state->destroy();
    PlayState::resetForTests();
}
