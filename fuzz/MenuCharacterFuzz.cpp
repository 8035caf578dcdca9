// A menu-character file: parsed, then taken by a menu character the way the
// story menu's characters take theirs (no sheet is found: data paths are refused).
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "MenuCharacter.h"
#include "core/Json.h"
#include "flixel/FlxG.h"

FUZZ_TARGET(menucharacter) {
    FuzzSupport::Sandbox sandbox;
    if (!FlxG::bitmap) FlxG::initServices();
    Value file = Json::parseOrNull(FuzzTargets::text(data, size), "menucharacter");
    if (!file.isRecord()) return;
    auto figure = makeRef<MenuCharacter>(0, "");
    figure->applyFile(file);
    figure->update(1.0 / 60);
}
