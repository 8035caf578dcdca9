#include "openfl/Stage.h"

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"

Ref<Sprite> Lib::current;
Ref<Stage> Lib::stage;

int Lib::getTimer() { return FlxG::game ? FlxG::game->ticks : 0; }
