/*
 * Lists the songs of the unlocked weeks and lets the player pick a song and difficulty, hear a
 * preview, reset a score or start playing. create gathers the songs, builds one row and one icon
 * for each, then calls changeSelection and changeDiff to fill in the rest. changeSelection loads
 * the week's difficulties and the saved score; changeDiff stores the chosen difficulty and shows
 * its name, so it follows a change of row. update eases the shown score towards the saved one and
 * turns input into these calls. The selected row, difficulty name and preview vocals are static
 * and outlive the screen.
 */
#include "FreeplayState.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Alphabet.h"
#include "AlphaCharacter.h"
#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "DiscordClient.h"
#include "GameplayChangersSubstate.h"
#include "HealthIcon.h"
#include "HeldSelection.h"
#include "Highscore.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "PlayState.h"
#include "ResetScoreSubState.h"
#include "Song.h"
#include "StoryMenuState.h"
#include "WeekData.h"
#include "core/ClassBuilder.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "editors/ChartingState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/ColorTween.h"

int FreeplayState::curSelected = 0;
std::string FreeplayState::lastDifficultyName;
Ref<FlxSound> FreeplayState::vocals;

REFLECT_CLASS(FreeplayState, "FreeplayState", MusicBeatState) {
    c.staticField("curSelected", &FreeplayState::curSelected);
    c.staticField("lastDifficultyName", &FreeplayState::lastDifficultyName);
    c.staticField("vocals", &FreeplayState::vocals);
    c.field("curDifficulty", &FreeplayState::curDifficulty);
    c.field("scoreBG", &FreeplayState::scoreBG);
    c.field("scoreText", &FreeplayState::scoreText);
    c.field("diffText", &FreeplayState::diffText);
    c.field("lerpScore", &FreeplayState::lerpScore);
    c.field("lerpRating", &FreeplayState::lerpRating);
    c.field("intendedScore", &FreeplayState::intendedScore);
    c.field("intendedRating", &FreeplayState::intendedRating);
    c.field("grpSongs", &FreeplayState::grpSongs);
    c.field("bg", &FreeplayState::bg);
    c.field("instPlaying", &FreeplayState::instPlaying);
    c.field("holdTime", &FreeplayState::holdTime);
    c.method("changeSelection", &FreeplayState::changeSelection, {0, true});
    c.method("changeDiff", &FreeplayState::changeDiff, {0});
    c.method("positionHighscore", &FreeplayState::positionHighscore);
    c.staticMethod("weekIsLocked", [](const std::string& name) { return FreeplayState::weekIsLocked(name); });
    c.staticMethod("destroyFreeplayVocals", [] { FreeplayState::destroyFreeplayVocals(); });
}

namespace {

constexpr double MUSIC_TARGET = 0.7;
constexpr double DIMMED = 0.6;

// Position of name in list, -1 when absent.
int indexIn(const std::vector<std::string>& list, const std::string& name) {
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Returns -1 for what is no usable number; the finite check matters because casting NaN to int is
// undefined. Other values are clamped and cut: 300 gives 255, -20 gives 0 and 127.9 gives 127.
int colourComponent(const Value& v) {
    if (!v.isNumber()) return -1;
    double d = v.asFloat();
    if (!std::isfinite(d)) return -1;
    return static_cast<int>(std::clamp(d, 0.0, 255.0));
}

// The chart's "song" text; empty when it has none.
std::string chartSongName(const Value& chart) {
    const Value& name = chart.get("song");
    return name.isString() ? name.asString() : std::string();
}

}  // namespace

// ---- shared week rules -----------------------------------------------------

bool FreeplayState::weekIsLocked(const std::string& name) {
    auto found = WeekData::weeksLoaded.find(name);
    // A week that is not loaded counts as unlocked; create skips it through its own null check.
    if (found == WeekData::weeksLoaded.end() || !found->second) return false;
    const WeekData& week = *found->second;
    return !week.startUnlocked && !week.weekBefore.empty() && !StoryMenuState::isWeekCompleted(week.weekBefore);
}

// "Easy, , Hard" gives {"Easy", "Hard"}. Empty text, or text whose first name is empty such as
// ",Hard", gives the default list, so a week does not end up with a blank first difficulty.
std::vector<std::string> FreeplayState::weekDifficulties(std::string_view text) {
    std::string trimmed = StringTools::trim(text);
    if (trimmed.empty()) return CoolUtil::defaultDifficulties;
    std::vector<std::string> parts = StringTools::split(trimmed, ",");
    // Runs from the back down to index 1, so erasing a part does not shift those still to be
    // looked at.
    for (std::size_t i = parts.size(); i-- > 1;) {
        parts[i] = StringTools::trim(parts[i]);
        if (parts[i].empty()) parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (parts.empty() || parts.front().empty()) return CoolUtil::defaultDifficulties;
    return parts;
}

void FreeplayState::loadWeekDifficulties(const Ref<WeekData>& week) {
    // The list is global: it always describes the week of the last call, and difficulty indexes
    // have a meaning only against it.
    CoolUtil::difficulties = week ? weekDifficulties(week->difficulties) : CoolUtil::defaultDifficulties;
}

// A row is [name, character, [r, g, b]]. Without a text name it is dropped; a character that is no
// text becomes empty.
std::optional<FreeplayState::SongRow> FreeplayState::readSongRow(const Value& row) {
    if (!row.isArray()) return std::nullopt;
    const Value& name = row.at(0);
    if (!name.isString()) return std::nullopt;
    SongRow out{name.asString(), row.at(1).isString() ? row.at(1).asString() : std::string(),
                SongMetadata::DEFAULT_COLOR};
    const Value& colour = row.at(2);
    if (colour.isArray() && colour.size() >= 3) {
        int r = colourComponent(colour.at(0)), g = colourComponent(colour.at(1)), b = colourComponent(colour.at(2));
        // One unusable component keeps the default colour for the whole row instead of mixing the
        // two.
        if (r >= 0 && g >= 0 && b >= 0) out.color = FlxColor::fromRGB(r, g, b);
    }
    return out;
}

// Rounds down to two decimals and always shows both: 0.98765 gives "98.76", 0.985 gives "98.50"
// and 0.9 gives "90.00".
std::string FreeplayState::accuracyText(double rating) {
    // A value that is no number (a damaged save) shows as no accuracy.
    double percent = std::isfinite(rating) ? Highscore::floorDecimal(rating * 100, 2) : 0;
    // Fixed notation writes every digit, up to 309 before the point for the largest double.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, percent, std::chars_format::fixed);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    std::vector<std::string> parts = StringTools::split(text, ".");
    if (parts.size() < 2) parts.push_back("");
    while (parts[1].size() < 2) parts[1] += "0";
    return parts[0] + "." + parts[1];
}

// Does nothing when no preview exists. The static handle is cleared so that the destroyed sound is
// not used again.
void FreeplayState::destroyFreeplayVocals() {
    if (vocals) {
        vocals->stop();
        vocals->destroy();
    }
    vocals = nullptr;
}

// ---- the screen ------------------------------------------------------------

void FreeplayState::addSong(const std::string& songName, int weekNum, const std::string& songCharacter,
                            FlxColor color) {
    songs.push_back(makeRef<SongMetadata>(songName, weekNum, songCharacter, color));
}

// Null when the list is empty. startPreview, startSong and openResetOverlay use the result
// unchecked, so update calls them only when there are songs.
Ref<SongMetadata> FreeplayState::selectedSong() const {
    if (curSelected < 0 || curSelected >= static_cast<int>(songs.size())) return nullptr;
    return songs[static_cast<std::size_t>(curSelected)];
}

void FreeplayState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();

    persistentUpdate = true;
    PlayState::isStoryMode = false;
    WeekData::reloadWeekFiles(false);
    DiscordClient::changePresence("In the Menus", std::nullopt);

    const int weekCount = static_cast<int>(WeekData::weeksList.size());
    for (int i = 0; i < weekCount; ++i) {
        const std::string& name = WeekData::weeksList[static_cast<std::size_t>(i)];
        // Locked weeks are skipped but still counted by i, so the number stored with a song
        // remains an index into weeksList.
        if (weekIsLocked(name)) continue;
        Ref<WeekData> week = WeekData::weeksLoaded[name];
        WeekData::setDirectoryFromWeek(week);
        if (!week || !week->songs) continue;
        for (const Value& row : *week->songs)
            if (std::optional<SongRow> song = readSongRow(row)) addSong(song->name, i, song->character, song->color);
    }
    WeekData::loadTheFirstEnabledMod();

    bg = makeRef<FlxSprite>(0, 0, Paths::image("menuFree"));
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    add(bg);
    bg->screenCenter();

    buildRows();
    // buildRows leaves the mod directory on the last song's folder, so it is set again before the
    // rest of the screen loads.
    WeekData::setDirectoryFromWeek(nullptr);

    scoreText = makeRef<FlxText>(FlxG::width * 0.7, 5, 0, "", 32);
    scoreText->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, "right");

    scoreBG = makeRef<FlxSprite>(scoreText->x - 6, 0);
    // One pixel wide on purpose: positionHighscore stretches it to the width of the score text
    // through its scale.
    scoreBG->makeGraphic(1, 66, 0xFF000000);
    scoreBG->setAlpha(DIMMED);
    add(scoreBG);

    diffText = makeRef<FlxText>(scoreText->x, scoreText->y + 36, 0, "", 24);
    diffText->setFont(scoreText->font());
    add(diffText);
    add(scoreText);

    // The row is remembered from an earlier visit, and the list may have become shorter since.
    if (curSelected >= static_cast<int>(songs.size())) curSelected = 0;
    Ref<SongMetadata> song = selectedSong();
    bg->setColor(song ? song->color : SongMetadata::DEFAULT_COLOR);
    // A Flixel sprite's colour carries no alpha, so full alpha is put back for comparing with song
    // colours. As the first song's colour already matches, changeSelection starts no fade on
    // opening.
    intendedColor = FlxColor(bg->color() | 0xFF000000u);

    if (lastDifficultyName.empty()) lastDifficultyName = CoolUtil::defaultDifficulty;
    curDifficulty = std::max(0, indexIn(CoolUtil::defaultDifficulties, lastDifficultyName));

    // The order matters: changeSelection loads the week's difficulty list, from which changeDiff
    // then takes the name to show. Both need the rows, icons and texts made above.
    changeSelection();
    changeDiff();

    auto helpBar = makeRef<FlxSprite>(0, FlxG::height - 26);
    helpBar->makeGraphic(FlxG::width, 26, 0xFF000000);
    helpBar->setAlpha(DIMMED);
    add(helpBar);
    auto help = makeRef<FlxText>(helpBar->x, helpBar->y + 4, FlxG::width, HELP_TEXT, 16);
    help->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, "right");
    help->scrollFactor->set(0, 0);
    add(help);

    MusicBeatState::create();
}

// Rows, icons and songs share one index, which changeSelection relies on, so exactly one row and
// one icon are added per song.
void FreeplayState::buildRows() {
    grpSongs = makeRef<FlxTypedGroup<Alphabet>>();
    add(grpSongs);
    for (std::size_t i = 0; i < songs.size(); ++i) {
        const SongMetadata& song = *songs[i];
        auto row = makeRef<Alphabet>(0, 70.0 * static_cast<double>(i) + 30, song.songName, true, false);
        row->isMenuItem = true;
        row->targetY = static_cast<double>(i);
        grpSongs->add(row);
        if (row->getWidth() > ROW_MAX_WIDTH) {
            // Squeezed to the widest a row may be, glyph spacing included.
            const double factor = ROW_MAX_WIDTH / row->getWidth();
            // A row twice as wide as allowed gets a factor of 0.5, which moves a glyph at x 200 to
            // 100. Scaling alone would shrink the letters but leave their spacing.
            row->scale->x = factor;
            for (const auto& glyph : row->lettersArray) {
                glyph->setX(glyph->x * factor);
                glyph->offset->x *= factor;
            }
        }
        // Set before the icon is made, so that its image is looked up in the song's own mod
        // folder.
        Paths::currentModDirectory = song.folder;
        auto icon = makeRef<HealthIcon>(song.songCharacter);
        icon->sprTracker = row;
        iconArray.push_back(icon);
        add(icon);
    }
}

void FreeplayState::cancelColorTween() {
    if (colorTween) colorTween->cancel();
}

// A change of 0 refreshes the current row. Stepping past an end lands on the opposite end,
// whatever the step: with ten songs, row 1 and -3 give row 9, and row 8 and +3 give row 0.
void FreeplayState::changeSelection(int change, bool playSound) {
    if (playSound) FlxG::sound->play(Paths::sound("scrollMenu"), 0.4);
    const int count = static_cast<int>(songs.size());
    if (count == 0) return;

    curSelected += change;
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;
    const SongMetadata& song = *songs[static_cast<std::size_t>(curSelected)];

    // intendedColor is the colour being faded to, so moving between songs of the same colour does
    // not restart the fade.
    if (song.color != intendedColor) {
        cancelColorTween();
        intendedColor = song.color;
        TweenOptions options;
        // The tween is held by this screen, so its callback takes a weak handle.
        WeakRef<FreeplayState> self = weakSelf<FreeplayState>();
        options.onComplete = [self](const Ref<FlxTween>&) {
            if (Ref<FreeplayState> screen = self.lock()) screen->colorTween = nullptr;
        };
        // Starts from the colour shown now, so a selection made in mid-fade does not jump.
        colorTween = FlxTween::color(bg, 1, FlxColor(bg->color() | 0xFF000000u), intendedColor, options);
    }

    for (const auto& icon : iconArray) icon->setAlpha(DIMMED);
    iconArray[static_cast<std::size_t>(curSelected)]->setAlpha(1);
    for (std::size_t r = 0; r < grpSongs->members.size(); ++r) {
        const Ref<Alphabet>& row = grpSongs->members[r];
        // The distance from the selected row: with row 2 selected, rows 0 to 4 get -2 to 2. The
        // index is made signed first, because rows above need negative values.
        row->targetY = static_cast<double>(static_cast<int>(r) - curSelected);
        row->setAlpha(row->targetY == 0 ? 1 : DIMMED);
    }

    Paths::currentModDirectory = song.folder;
    PlayState::storyWeek = song.week;

    loadWeekDifficulties(WeekData::getCurrentWeek());
    const bool hasDefault = indexIn(CoolUtil::difficulties, CoolUtil::defaultDifficulty) >= 0;
    curDifficulty = hasDefault ? std::max(0, indexIn(CoolUtil::defaultDifficulties, CoolUtil::defaultDifficulty)) : 0;
    // The last difficulty is carried over by name, since its index differs between weeks: "Hard"
    // may be third in one list and first in another. A week without it falls back to the default
    // difficulty.
    const int last = indexIn(CoolUtil::difficulties, lastDifficultyName);
    if (last >= 0) curDifficulty = last;
    // "Normal" keeps its place in the default list even when the week's own
    // list is shorter: no score is read with an index outside the list.
    if (curDifficulty >= static_cast<int>(CoolUtil::difficulties.size())) curDifficulty = 0;

    // These are only the targets; update moves the shown numbers towards them.
    intendedScore = Highscore::getScore(song.songName, curDifficulty);
    intendedRating = Highscore::getRating(song.songName, curDifficulty);
}

// Besides stepping with wrap-around, this publishes the index to PlayState and the name to
// lastDifficultyName. changeSelection does neither, so callers follow it with a change of 0.
void FreeplayState::changeDiff(int change) {
    Ref<SongMetadata> song = selectedSong();
    const int count = static_cast<int>(CoolUtil::difficulties.size());
    if (!song || count == 0) return;
    curDifficulty += change;
    if (curDifficulty < 0) curDifficulty = count - 1;
    if (curDifficulty >= count) curDifficulty = 0;

    lastDifficultyName = CoolUtil::difficulties[static_cast<std::size_t>(curDifficulty)];
    intendedScore = Highscore::getScore(song->songName, curDifficulty);
    intendedRating = Highscore::getRating(song->songName, curDifficulty);
    PlayState::storyDifficulty = curDifficulty;
    diffText->setText("< " + CoolUtil::difficultyString() + " >");
    positionHighscore();
}

// Keeps the score text 6 pixels from the right edge. On a screen 1280 wide, text 400 wide goes to
// x 874 and the bar's scale is 412. The bar is one pixel scaled about its centre, so x 1074 makes
// it cover roughly 868 to 1280, and the difficulty is centred on the same point.
void FreeplayState::positionHighscore() {
    if (!scoreText || !scoreBG || !diffText) return;
    scoreText->x = FlxG::width - scoreText->width - 6;
    scoreBG->scale->x = FlxG::width - scoreText->x + 6;
    scoreBG->x = FlxG::width - scoreBG->scale->x / 2;
    diffText->x = std::trunc(scoreBG->x + scoreBG->width / 2);
    diffText->x -= diffText->width / 2;
}

void FreeplayState::update(double elapsed) {
    Ref<FlxSound> music = FlxG::sound ? FlxG::sound->music : nullptr;
    // Brings the music back at 0.5 a second, so from silence it takes about 1.4 seconds.
    if (music && music->volume() < MUSIC_TARGET) music->setVolume(music->volume() + 0.5 * FlxG::elapsed);

    // Covers a share of the remaining distance each frame: at 60 frames a second the share is 0.4,
    // so a score going from 0 to 1000 shows 400, then 640. The clamp keeps a slow frame from
    // overshooting.
    lerpScore = static_cast<int>(std::floor(lerpScore + (intendedScore - lerpScore) * std::clamp(elapsed * 24, 0.0, 1.0)));
    lerpRating = lerpRating + (intendedRating - lerpRating) * std::clamp(elapsed * 12, 0.0, 1.0);
    // Rounding down would stall a rising score just below its target, as 999 plus 0.4 is 999
    // again, so the last ten points are jumped.
    if (std::abs(static_cast<double>(lerpScore) - intendedScore) <= 10) lerpScore = intendedScore;
    // A value that is not finite could never ease back to a number, so it is replaced by the
    // target.
    if (std::abs(lerpRating - intendedRating) <= 0.01 || !std::isfinite(lerpRating)) lerpRating = intendedRating;

    // The text is built only when a shown value changed.
    if (!shownScore_ || shownScore_->first != lerpScore || shownScore_->second != lerpRating) {
        shownScore_ = {lerpScore, lerpRating};
        scoreText->setText("PERSONAL BEST: " + std::to_string(lerpScore) + " (" + accuracyText(lerpRating) + "%)");
    }
    positionHighscore();

    Ref<Controls> input = controls();
    if (input) {
        const bool upP = input->UI_UP_P();
        const bool downP = input->UI_DOWN_P();
        const bool accepted = input->ACCEPT();
        const bool space = FlxG::keys && FlxG::keys->justPressed(FlxKey::SPACE);
        const bool ctrl = FlxG::keys && FlxG::keys->justPressed(FlxKey::CONTROL);
        const bool shift = FlxG::keys && FlxG::keys->pressed(FlxKey::SHIFT);
        const int shiftMult = shift ? 3 : 1;
        const bool hasSongs = !songs.empty();

        if (songs.size() >= 2) {
            if (upP) {
                changeSelection(-shiftMult);
                // A fresh press starts the wait for repeated steps over again.
                holdTime = 0;
            }
            if (downP) {
                changeSelection(shiftMult);
                holdTime = 0;
            }
            if (input->UI_DOWN() || input->UI_UP()) {
                // One repeat step per frame at most: a slow frame does not skip rows.
                if (HeldSelection::repeatSteps(holdTime, elapsed) > 0) {
                    changeSelection(input->UI_UP() ? -shiftMult : shiftMult);
                    // Needed here because the call further down covers new presses, not held keys.
                    changeDiff(0);
                }
            }
        }

        // The last branch refreshes the difficulty text for a newly selected row; left and right
        // do so as part of their step.
        if (input->UI_LEFT_P()) changeDiff(-1);
        else if (input->UI_RIGHT_P()) changeDiff(1);
        else if (upP || downP) changeDiff(0);

        if (input->BACK()) {
            persistentUpdate = false;
            // The fade colours this screen's background, so it must not run on once the screen is
            // left.
            cancelColorTween();
            FlxG::sound->play(Paths::sound("cancelMenu"));
            MusicBeatState::switchState(makeRef<MainMenuState>());
        }

        // At most one of these actions runs per frame, in this order of precedence. If Space is
        // also bound to accept, it starts the preview and not the song.
        if (ctrl) {
            if (hasSongs) openModifiers();
        } else if (space) {
            // Pressing Space again on the song being previewed does not restart it.
            if (hasSongs && instPlaying != curSelected) startPreview();
        } else if (accepted) {
            if (hasSongs) startSong(shift);
        } else if (input->RESET()) {
            if (hasSongs) openResetOverlay();
        }
    }

    MusicBeatState::update(elapsed);
}

void FreeplayState::openModifiers() {
    // While an overlay is open the screen beneath gets no updates, so keys do not also move the
    // list. closeSubState turns them on again.
    persistentUpdate = false;
    openSubState(makeRef<GameplayChangersSubstate>());
}

void FreeplayState::startPreview() {
    const SongMetadata& song = *selectedSong();
    Paths::currentModDirectory = song.folder;
    const std::string lower = StringTools::toLowerCase(song.songName);
    Value chart = Song::loadFromJson(Highscore::formatSong(lower, curDifficulty), lower);
    // Checked before any sound is touched, so a failed load leaves the current music and the
    // stored chart as they were.
    if (chart.isNull()) {
        Log::trace("No preview of " + song.songName + ": its chart could not be loaded");
        return;
    }
    destroyFreeplayVocals();
    if (FlxG::sound->music) FlxG::sound->music->setVolume(0);
    PlayState::SONG = chart;

    const std::string chartSong = chartSongName(chart);
    // A chart without voices still gets a sound, left unloaded, so the calls below need no
    // separate case.
    vocals = makeRef<FlxSound>();
    if (chart.get("needsVoices").toBool()) vocals->loadEmbedded(Paths::voices(chartSong));
    FlxG::sound->list->add(vocals);
    FlxG::sound->playMusic(Paths::inst(chartSong), MUSIC_TARGET);
    vocals->play();
    // Lets the vocals outlive a change of screen, as the music does; they go on until
    // destroyFreeplayVocals is called.
    vocals->persist = true;
    vocals->setLooped(true);
    vocals->setVolume(MUSIC_TARGET);
    // Recorded last, so a preview that failed to load can be tried again.
    instPlaying = curSelected;
}

void FreeplayState::startSong(bool inEditor) {
    const SongMetadata& song = *selectedSong();
    const std::string songLowercase = Paths::formatToSongPath(song.songName);
    const std::string name = Highscore::formatSong(songLowercase, curDifficulty);
    Log::trace(name);
    Value chart = Song::loadFromJson(name, songLowercase);
    // Nothing has been changed for the switch yet, so after a failed load the list stays usable.
    if (chart.isNull()) {
        Log::trace("Cannot start " + song.songName + ": its chart could not be loaded");
        return;
    }
    // From here on the chart is good. PlayState's shared values are written before the target
    // state is made, so it can read them from the start.
    persistentUpdate = false;
    PlayState::SONG = chart;
    PlayState::isStoryMode = false;
    PlayState::storyDifficulty = curDifficulty;
    Log::trace("CURRENT WEEK: " + WeekData::getWeekFileName());
    cancelColorTween();

    Ref<FlxState> target;
    if (inEditor) target = makeRef<ChartingState>();
    else target = makeRef<PlayState>();
    MusicBeatState::switchState(LoadingState::getNextState(target, false));
    if (FlxG::sound->music) FlxG::sound->music->setVolume(0);
    // The preview's vocals persist across a switch, so they are ended here by hand or they would
    // sound over the next screen.
    destroyFreeplayVocals();
}

void FreeplayState::openResetOverlay() {
    const SongMetadata& song = *selectedSong();
    persistentUpdate = false;
    // The overlay gets the difficulty index as changeSelection and changeDiff left it, the same
    // one the shown score was read with.
    openSubState(makeRef<ResetScoreSubState>(song.songName, curDifficulty, song.songCharacter));
    FlxG::sound->play(Paths::sound("scrollMenu"));
}

void FreeplayState::closeSubState() {
    // Reads the score and rating again, because the overlay may have reset them, and without the
    // scroll sound as the row stays the same.
    changeSelection(0, false);
    persistentUpdate = true;
    MusicBeatState::closeSubState();
}

Ref<FlxState> FreeplayState::newInstance() const { return makeRef<FreeplayState>(); }

// Puts the static state back to that of a first visit, since it would otherwise carry over from
// one test to the next.
void FreeplayState::resetForTests() {
    destroyFreeplayVocals();
    curSelected = 0;
    lastDifficultyName.clear();
}
