#pragma once
// Small helpers shared by the menus, the gameplay state, the score store, the
// week catalogue, the scripts and the editors.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Ref.h"
#include "flixel/util/FlxColor.h"

class FlxSprite;

class CoolUtil {
public:
    // Difficulty names used when a week names none.
    static std::vector<std::string> defaultDifficulties;
    // The difficulty whose chart file has no suffix.
    static std::string defaultDifficulty;
    // Difficulty names of the week or song being played, in menu order; filled
    // by the story menu and the song list, indexed by the story difficulty.
    static std::vector<std::string> difficulties;

    // The chart-file suffix of difficulties[num]: empty for the default
    // difficulty (exact comparison), else "-" + name in song-path form.
    // Without an index, the difficulty being played (PlayState.storyDifficulty).
    // An index outside the list gives an empty suffix.
    static std::string getDifficultyFilePath(std::optional<int> num = std::nullopt);
    // difficulties[PlayState.storyDifficulty] in upper case; empty outside the list.
    static std::string difficultyString();

    // The file's lines, each trimmed; empty when the file does not exist on disk.
    // The path is confined to the content roots, except for the program's own
    // mod list "modsList.txt" in the working folder.
    static std::vector<std::string> coolTextFile(std::string_view path);
    // The whole text trimmed, split at every "\n", each piece trimmed.
    static std::vector<std::string> listFromString(std::string_view text);
    // The whole numbers from min up to max - 1; empty when min >= max.
    static std::vector<int> numberArray(int max, int min = 0);
    // The larger of min and (the smaller of max and value).
    static double boundTo(double value, double min, double max);

    // Load a sound or music through Paths, which caches it.
    static void precacheSound(std::string_view key, std::string_view library = {});
    static void precacheMusic(std::string_view key, std::string_view library = {});
    // Fetches a library sound into the asset layer's cache when the id names one.
    static void precacheSoundFile(std::string_view id);

    // The colour (alpha in the top byte) met most often in the frame-sized
    // area at the top left of the sprite's bitmap; fully transparent black is
    // skipped and opaque black never wins over another colour. Ties go to the
    // colour met last in first-seen order. Opaque black for a sprite without
    // pixels.
    static FlxColor dominantColor(const Ref<FlxSprite>& sprite);

    // Opens url in the system browser: "http://" is put in front unless it
    // begins with "http://" or "https://" (case-sensitive); blanks, quotes,
    // backslashes and control characters are percent-encoded. Only http(s)
    // addresses are ever opened, and never through a shell.
    static void browserLoad(std::string_view url);

    // Restores every static to its start value (tests).
    static void resetForTests();
};
