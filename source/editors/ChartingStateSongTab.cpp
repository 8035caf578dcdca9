// The Song tab: the song's settings, its files and the chart-wide tools.
#include "editors/ChartingState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"

void ChartingState::addSongUI() {
    addEmptyTab("Song");
    if (FlxG::camera && camPos) FlxG::camera->follow(camPos);
}
