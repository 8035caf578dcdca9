#pragma once
// One row of the song list: the song, its week, its icon, its tint and the
// mod folder it came from (the one active when the row was made).
#include <string>

#include "core/Object.h"
#include "flixel/util/FlxColor.h"

class SongMetadata : public Object {
public:
    REFLECTED_CLASS()

    static constexpr FlxColor DEFAULT_COLOR{0xFF9271FD};

    // Shown as written in the week file; made a path or a score key only where used.
    std::string songName;
    // Index of the song's week in WeekData::weeksList.
    int week = 0;
    std::string songCharacter;
    FlxColor color = DEFAULT_COLOR;
    // Paths::currentModDirectory when the row was made.
    std::string folder;

    SongMetadata() = default;
    SongMetadata(std::string song, int week, std::string songCharacter, FlxColor color);
};
