/*
 * Builds a row of the song list and exposes it to scripts by name, with the tint passed as an
 * integer.
 */
#include "SongMetadata.h"

#include "Paths.h"
#include "core/ClassBuilder.h"

REFLECT_CLASS(SongMetadata, "SongMetadata", Object) {
    c.field("songName", &SongMetadata::songName);
    c.field("week", &SongMetadata::week);
    c.field("songCharacter", &SongMetadata::songCharacter);
    // The cast to 32 unsigned bits wraps, so a script may write -1 and get 0xFFFFFFFF.
    c.property("color", [](SongMetadata& row) { return Value(row.color.toInt()); },
               [](SongMetadata& row, const Value& v) { row.color = FlxColor(static_cast<std::uint32_t>(v.toInt())); });
    c.field("folder", &SongMetadata::folder);
}

SongMetadata::SongMetadata(std::string song, int week, std::string songCharacter, FlxColor color)
    : songName(std::move(song)),
      week(week),
      songCharacter(std::move(songCharacter)),
      color(color),
      folder(Paths::currentModDirectory) {}
