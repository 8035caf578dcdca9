#include "openfl/Stage.h"

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "openfl/system/System.h"

Ref<Sprite> Lib::current;
Ref<Stage> Lib::stage;

int Lib::getTimer() { return FlxG::game ? FlxG::game->ticks : 0; }

bool Lib::getURL(const std::string& url, const std::string& target) {
    (void)target;  // the browser decides where the page opens
    return System::openURL(url);
}
