#pragma once
// The song list: every song of the unlocked free-play weeks as a row of bold
// text with its icon, the best score and accuracy of the selected song and
// difficulty in a box at the top right, and the background tinted with the
// song's colour. SPACE previews a song, ENTER plays it (SHIFT: opens it in
// the chart editor), R opens the reset overlay, CTRL the modifiers overlay.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MusicBeatState.h"
#include "SongMetadata.h"
#include "flixel/group/FlxTypedGroup.h"

class Alphabet;
class ColorTween;
class FlxSound;
class FlxSprite;
class FlxText;
class HealthIcon;
class WeekData;

class FreeplayState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // The selected row; kept for the run.
    static int curSelected;
    // The difficulty chosen last, kept across songs whose weeks list others.
    static std::string lastDifficultyName;
    // The voices of the running preview; it outlives the screen.
    static Ref<FlxSound> vocals;

    std::vector<Ref<SongMetadata>> songs;
    int curDifficulty = -1;
    Ref<FlxSprite> scoreBG;
    Ref<FlxText> scoreText;
    Ref<FlxText> diffText;
    int lerpScore = 0;
    double lerpRating = 0;
    int intendedScore = 0;
    double intendedRating = 0;
    Ref<FlxTypedGroup<Alphabet>> grpSongs;
    std::vector<Ref<HealthIcon>> iconArray;
    Ref<FlxSprite> bg;
    FlxColor intendedColor = SongMetadata::DEFAULT_COLOR;
    Ref<ColorTween> colorTween;
    int instPlaying = -1;
    double holdTime = 0;

    static constexpr double ROW_MAX_WIDTH = 980;
    static constexpr const char* HELP_TEXT =
        "Press SPACE to listen to the Song / Press CTRL to open the Gameplay Changers Menu / Press RESET to Reset "
        "your Score and Accuracy.";

    FreeplayState() = default;

    void create() override;
    void update(double elapsed) override;
    void closeSubState() override;
    Ref<FlxState> newInstance() const override;

    void addSong(const std::string& songName, int weekNum, const std::string& songCharacter, FlxColor color);
    void changeSelection(int change = 0, bool playSound = true);
    void changeDiff(int change = 0);
    void positionHighscore();

    // Locked: not unlocked from the start, and the week named before it is
    // not marked finished. Shared with the story menu.
    static bool weekIsLocked(const std::string& name);
    // The difficulty names a week's text gives: trimmed, split at ",", every
    // part after the first trimmed and dropped when empty; the default list
    // when the text is empty or its first part is empty. Shared with the
    // story menu.
    static std::vector<std::string> weekDifficulties(std::string_view text);
    // CoolUtil::difficulties from the week's text (the defaults without a week).
    static void loadWeekDifficulties(const Ref<WeekData>& week);

    // One row of a week's "songs": name, icon character and colour; none for
    // a row without a text name. A short, missing or non-numeric colour gives
    // the default colour; components are clamped to 0..255.
    struct SongRow {
        std::string name;
        std::string character;
        FlxColor color;
    };
    static std::optional<SongRow> readSongRow(const Value& row);

    // The accuracy text of a fraction: percent floored to 2 decimals, always
    // with two digits after the point ("95.00", "0.00").
    static std::string accuracyText(double rating);

    // Stops and frees the preview's voices.
    static void destroyFreeplayVocals();

    static void resetForTests();

private:
    void buildRows();
    void startPreview();
    void startSong(bool inEditor);
    void openResetOverlay();
    void openModifiers();
    void cancelColorTween();
    // The selected row; null when the list is empty.
    Ref<SongMetadata> selectedSong() const;

    // The score and accuracy the score text shows.
    std::optional<std::pair<int, double>> shownScore_;
};
