/*
 * Builds and runs the overlay shown while a song is paused: a dimmed backdrop, song details, quiet
 * music and a menu of text rows. The constructor fills menuItemsOG and difficultyChoices, and
 * menuItems holds whichever list is on show; regenMenu turns it into rows and must run again after
 * it changes. On each frame update moves the selection, adjusts the time to skip to, then passes
 * an accepted row first to acceptDifficulty and, if that declines, to runAction. Results reach the
 * game through PlayState's statics and its current instance, which is looked up weakly and may be
 * absent.
 */
#include "PauseSubState.h"

#include <algorithm>
#include <cmath>

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "FreeplayState.h"
#include "Highscore.h"
#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "StoryMenuState.h"
#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxStringUtil.h"

// Static, so a chosen track outlasts any one pause. A set value is used as it stands, while an
// unset one makes startPauseMusic fall back to the preference.
std::optional<std::string> PauseSubState::songName = std::string();

// Scripts reach the overlay by these names, so renaming one breaks them. A script that edits
// menuItems has to call regenMenu afterwards, since the rows are built only there.
REFLECT_CLASS(PauseSubState, "PauseSubState", MusicBeatSubstate) {
    c.factory([] { return makeRef<PauseSubState>(); });
    c.field("grpMenuShit", &PauseSubState::grpMenuShit);
    c.field("menuItems", &PauseSubState::menuItems);
    c.field("menuItemsOG", &PauseSubState::menuItemsOG);
    c.field("difficultyChoices", &PauseSubState::difficultyChoices);
    c.field("curSelected", &PauseSubState::curSelected);
    c.field("pauseMusic", &PauseSubState::pauseMusic);
    c.field("practiceText", &PauseSubState::practiceText);
    c.field("skipTimeText", &PauseSubState::skipTimeText);
    c.field("skipTimeTracker", &PauseSubState::skipTimeTracker);
    c.field("curTime", &PauseSubState::curTime);
    c.field("holdTime", &PauseSubState::holdTime);
    c.staticField("songName", &PauseSubState::songName);
    c.method("regenMenu", &PauseSubState::regenMenu);
    // Without a step (or with null) the selection stays where it is.
    c.method("changeSelection", [](PauseSubState& self, Value step) { self.changeSelection(step.isNull() ? 0 : step.toInt()); });
    c.method("updateSkipTextStuff", &PauseSubState::updateSkipTextStuff);
    c.method("updateSkipTimeText", &PauseSubState::updateSkipTimeText);
    // Scripts call it by name; without the flag the restart goes through the wipe.
    c.staticMethod("restartSong", [](Value noTrans) { PauseSubState::restartSong(!noTrans.isNull() && noTrans.toBool()); });
}

namespace {

constexpr double TEXT_MARGIN = 20;
constexpr double MUSIC_TOP_VOLUME = 0.5;
// At this rate the climb from silence to MUSIC_TOP_VOLUME takes 50 seconds.
constexpr double MUSIC_RISE_PER_SECOND = 0.01;
constexpr double HOLD_BEFORE_RUN = 0.5;
// Song time covered per second of holding: at 60 frames a second each frame moves the target by
// 750 ms.
constexpr double RUN_MS_PER_SECOND = 45000;
constexpr double SCROLL_VOLUME = 0.4;
constexpr double DIMMED = 0.6;

void playScrollSound() { FlxG::sound->play(Paths::sound("scrollMenu"), SCROLL_VOLUME); }

std::string chartSongName() { return PlayState::SONG.getString("song"); }

// Depends on the current text width, so it has to run again if the text or font changes. On a 1280
// wide screen a 300 wide line lands at x = 960.
void rightAlign(FlxText& text) { text.setX(FlxG::width - (text.width + TEXT_MARGIN)); }

}  // namespace

// The charting rows go in at fixed positions after the first two entries, which holds whether or
// not "Change Difficulty" was erased, because that entry sits behind them. k shifts the later rows
// by one when "Skip Time" is present: with it "End Song" is at index 4, without it at index 3.
std::vector<std::string> PauseSubState::mainMenu(int difficulties, bool charting, bool songStarted) {
    std::vector<std::string> items = {"Resume", "Restart Song", "Change Difficulty", "Exit to menu"};
    if (difficulties < 2) std::erase(items, std::string("Change Difficulty"));
    if (charting) {
        items.insert(items.begin() + 2, "Leave Charting Mode");
        std::ptrdiff_t k = 0;
        if (songStarted) {
            items.insert(items.begin() + 3, "Skip Time");
            k = 1;
        }
        items.insert(items.begin() + 3 + k, "End Song");
        items.insert(items.begin() + 4 + k, "Toggle Practice Mode");
        items.insert(items.begin() + 5 + k, "Toggle Botplay");
    }
    return items;
}

PauseSubState::PauseSubState(double, double) {
    holdTime = 0;
    // The song position can be below zero, which is no valid target to skip to.
    curTime = std::max(0.0, Conductor::songPosition);
    curSelected = 0;
    Ref<PlayState> game = PlayState::instance.lock();
    const bool songStarted = game && !game->startingSong;
    for (const std::string& item :
         mainMenu(static_cast<int>(CoolUtil::difficulties.size()), PlayState::chartingMode, songStarted))
        menuItemsOG.push_back(item);
    menuItems = menuItemsOG;
    for (const std::string& difficulty : CoolUtil::difficulties) difficultyChoices.push_back(difficulty);
    // Goes last: acceptDifficulty recognises the way back by its position, and the rows before it
    // keep the same indices as CoolUtil::difficulties.
    difficultyChoices.push_back("BACK");

    startPauseMusic();

    // Has to exist before showInfoLines, which starts the fade on it, and is added first so that
    // the texts are drawn over it.
    bg_ = makeRef<FlxSprite>();
    bg_->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
    bg_->setAlpha(0);
    bg_->scrollFactor->set(0, 0);
    add(bg_);

    showInfoLines();

    grpMenuShit = makeRef<FlxTypedGroup<Alphabet>>();
    add(grpMenuShit);
    regenMenu();
    // Cameras draw in list order, so the last one puts the overlay above the game and its
    // interface.
    if (FlxG::cameras && !FlxG::cameras->list.empty()) setCameras({FlxG::cameras->list.back()});
}

// Starts the track muted at a random point in its first half; update then raises the volume. A
// track of length 0 gives the range 0 to 0 and starts at the beginning.
void PauseSubState::startPauseMusic() {
    pauseMusic = makeRef<FlxSound>();
    const std::string track = songName ? *songName : Paths::formatToSongPath(ClientPrefs::pauseMusic);
    // A name without a file gives a silent sound: the overlay stays quiet.
    pauseMusic->loadEmbedded(Paths::music(track), true, true);
    pauseMusic->setVolume(0);
    const int half = static_cast<int>(pauseMusic->length() / 2);
    pauseMusic->play(false, FlxG::random->int_(0, half));
    FlxG::sound->list->add(pauseMusic);
}

Ref<FlxText> PauseSubState::makeLine(double y, const std::string& text, int size) {
    auto line = makeRef<FlxText>(TEXT_MARGIN, y, 0, text, size);
    line->scrollFactor->set(0, 0);
    line->setFont(Paths::font("vcr.ttf"));
    line->updateHitbox();
    return line;
}

void PauseSubState::showInfoLines() {
    Ref<FlxText> songLine = makeLine(15, chartSongName());
    Ref<FlxText> difficultyLine = makeLine(15 + 32, CoolUtil::difficultyString());
    Ref<FlxText> deathLine = makeLine(15 + 64, "Blueballed: " + std::to_string(PlayState::deathCounter));
    for (const auto& line : {songLine, difficultyLine, deathLine}) add(line);

    Ref<PlayState> game = PlayState::instance.lock();
    practiceText = makeLine(TEXT_MARGIN, "PRACTICE MODE");
    practiceText->setY(116);
    rightAlign(*practiceText);
    // The label is added even when hidden, so that the practice toggle only has to flip its
    // visibility.
    practiceText->visible = game && game->practiceMode;
    add(practiceText);

    chartingText = makeLine(TEXT_MARGIN, "CHARTING MODE");
    rightAlign(*chartingText);
    chartingText->setY(FlxG::height - (chartingText->height + TEXT_MARGIN));
    chartingText->visible = PlayState::chartingMode;
    add(chartingText);

    // The lines start transparent and slide down 5 pixels as they fade in, for example the song
    // name from y = 15 to 20. The growing start delays make them appear one after another.
    for (const auto& line : {songLine, difficultyLine, deathLine}) {
        line->setAlpha(0);
        rightAlign(*line);
    }

    auto eased = [](double delay) {
        TweenOptions options;
        options.ease = FlxEase::quartInOut;
        options.startDelay = delay;
        return options;
    };
    FlxTween::tween(bg_, {{"alpha", 0.6}}, 0.4, eased(0));
    FlxTween::tween(songLine, {{"alpha", 1.0}, {"y", 20.0}}, 0.4, eased(0.3));
    FlxTween::tween(difficultyLine, {{"alpha", 1.0}, {"y", difficultyLine->y + 5}}, 0.4, eased(0.5));
    FlxTween::tween(deathLine, {{"alpha", 1.0}, {"y", deathLine->y + 5}}, 0.4, eased(0.7));
}

// Throws away the current rows and builds one per entry of menuItems, then selects the first. The
// time label exists only while a "Skip Time" row does, so both pointers are cleared together
// before the rebuild.
void PauseSubState::regenMenu() {
    while (!grpMenuShit->members.empty()) {
        Ref<Alphabet> item = grpMenuShit->members[0];
        if (item) item->kill();
        // An empty slot, or an item the group fails to remove, is erased by hand; otherwise the
        // loop would never end.
        if (!item || !grpMenuShit->remove(item, true)) grpMenuShit->members.erase(0);
        if (item) item->destroy();
    }
    // The time label of the menu shown before goes with its item.
    if (skipTimeText) {
        remove(skipTimeText, true);
        skipTimeText->destroy();
        skipTimeText = nullptr;
        skipTimeTracker = nullptr;
    }
    for (std::size_t i = 0; i < menuItems.size(); ++i) {
        const std::string text = menuItems[i];
        auto item = makeRef<Alphabet>(0, 70.0 * static_cast<double>(i) + 30, text, true, false);
        item->isMenuItem = true;
        item->targetY = static_cast<double>(i);
        grpMenuShit->add(item);
        if (text != "Skip Time") continue;
        skipTimeText = makeRef<FlxText>(0, 0, 0, "", 64);
        skipTimeText->setFormat(Paths::font("vcr.ttf"), 64, 0xFFFFFFFF, "center", FlxTextBorderStyle::OUTLINE,
                                0xFF000000);
        skipTimeText->scrollFactor->set(0, 0);
        skipTimeText->setBorderSize(2);
        skipTimeTracker = item;
        add(skipTimeText);
        updateSkipTextStuff();
        updateSkipTimeText();
    }
    curSelected = 0;
    changeSelection();
}

// Passing the end wraps to the other end, not by remainder: with 4 rows, row 3 plus a step of 3
// gives 6 and lands on row 0. A step of 0 still plays the sound and refreshes the rows, which
// regenMenu relies on.
void PauseSubState::changeSelection(int step) {
    curSelected += step;
    playScrollSound();
    const int count = static_cast<int>(menuItems.size());
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;

    int index = 0;
    for (const Ref<Alphabet>& item : grpMenuShit->members) {
        const int row = index++;
        if (!item) continue;
        // Distance from the selected row, so the selected one is at 0 and those above it are
        // negative.
        item->targetY = row - curSelected;
        item->setAlpha(DIMMED);
        if (item->targetY != 0) continue;
        item->setAlpha(1);
        if (item == skipTimeTracker) {
            // Landing on the time row discards an earlier choice and starts again from the song's
            // position.
            curTime = std::max(0.0, Conductor::songPosition);
            updateSkipTimeText();
        }
    }
}

void PauseSubState::updateSkipTextStuff() {
    if (!skipTimeText || !skipTimeTracker) return;
    // A group's width is the extent of its letters.
    skipTimeText->setX(skipTimeTracker->x + skipTimeTracker->getWidth() + 60);
    skipTimeText->setY(skipTimeTracker->y);
    // Full alpha marks the selected row, so the label disappears as soon as changeSelection dims
    // its row.
    skipTimeText->visible = skipTimeTracker->alpha() >= 1;
}

void PauseSubState::updateSkipTimeText() {
    if (!skipTimeText) return;
    // Milliseconds are cut to whole seconds: 83999 becomes 83 and shows as 1:23.
    const double chosen = std::max(0.0, std::floor(curTime / 1000));
    const double length = std::max(0.0, std::floor(musicLength() / 1000));
    skipTimeText->setText(FlxStringUtil::formatTime(chosen, false) + " / " + FlxStringUtil::formatTime(length, false));
}

// In milliseconds; 0 when no music is loaded.
double PauseSubState::musicLength() {
    return FlxG::sound && FlxG::sound->music ? FlxG::sound->music->length() : 0;
}

void PauseSubState::update(double elapsed) {
    if (pauseMusic && pauseMusic->volume() < MUSIC_TOP_VOLUME)
        pauseMusic->setVolume(pauseMusic->volume() + MUSIC_RISE_PER_SECOND * elapsed);

    MusicBeatSubstate::update(elapsed);
    // Runs after the base update so that the label follows the row's position of this frame.
    updateSkipTextStuff();

    Ref<Controls> input = controls();
    // The base update may have destroyed the overlay, in which case its members must not be used.
    if (!input || destroyed()) return;
    const bool upP = input->UI_UP_P();
    const bool downP = input->UI_DOWN_P();
    const bool accepted = input->ACCEPT();
    if (upP) changeSelection(-1);
    if (downP) changeSelection(1);

    // A copy, because accepting a row can replace menuItems while the text is still needed. It is
    // read after the moves above, so an accept in the same frame applies to the newly selected
    // row.
    const std::string selected = menuItems.at(static_cast<std::size_t>(std::max(0, curSelected)));
    if (selected == "Skip Time") {
        if (input->UI_LEFT_P()) {
            playScrollSound();
            curTime -= 1000;
            // Each new press restarts the delay before the fast run.
            holdTime = 0;
        }
        if (input->UI_RIGHT_P()) {
            playScrollSound();
            curTime += 1000;
            holdTime = 0;
        }
        handleSkipTimeKeys(elapsed, input->UI_LEFT(), input->UI_RIGHT());
    }

    if (!accepted) return;
    if (acceptDifficulty(selected)) return;
    runAction(selected);
}

// Moves the target while a key is held, with left winning if both are, and wraps it around the
// song once. With a length of 120000, a target of 120500 becomes 500 and one of -500 becomes
// 119500. The label is refreshed here, also after a single press.
void PauseSubState::handleSkipTimeKeys(double elapsed, bool left, bool right) {
    if (!left && !right) return;
    holdTime += elapsed;
    if (holdTime > HOLD_BEFORE_RUN) curTime += RUN_MS_PER_SECOND * elapsed * (left ? -1 : 1);
    const double length = musicLength();
    if (curTime >= length) curTime -= length;
    else if (curTime < 0) curTime += length;
    updateSkipTimeText();
}

// Handles an accepted row only while the difficulty list is showing. True means the choice is
// dealt with; false sends the text on to runAction. The last row restores the main menu and also
// returns false, which is harmless because runAction has no branch for "BACK".
bool PauseSubState::acceptDifficulty(const std::string& selected) {
    if (menuItems.array() != difficultyChoices.array()) return false;
    const bool isBack = curSelected == static_cast<int>(menuItems.size()) - 1;
    if (!isBack && difficultyChoices.indexOf(selected) >= 0) {
        const std::string name = chartSongName();
        // The row number doubles as the difficulty index. Nothing in PlayState is changed until
        // the chart has loaded, so a failed load leaves the running song intact.
        SongRecord chart = Song::loadFromJson(Highscore::formatSong(name, curSelected), name);
        if (chart.isNull()) {
            // The run goes on as it was; the player may pick another.
            Log::trace("Pause menu: no readable chart of \"" + name + "\" at " + selected + ": difficulty unchanged");
            return true;
        }
        PlayState::SONG = chart;
        PlayState::storyDifficulty = curSelected;
        MusicBeatState::resetState();
        if (FlxG::sound->music) FlxG::sound->music->setVolume(0);
        PlayState::changedDifficulty = true;
        PlayState::chartingMode = false;
        return true;
    }
    menuItems = menuItemsOG;
    regenMenu();
    return false;
}

void PauseSubState::runAction(const std::string& selected) {
    Ref<PlayState> game = PlayState::instance.lock();
    if (selected == "Resume") {
        close();
    } else if (selected == "Change Difficulty") {
        menuItems = difficultyChoices;
        regenMenu();
    } else if (selected == "Toggle Practice Mode") {
        if (!game) return;
        game->practiceMode = !game->practiceMode;
        // The toggles and a difficulty change set this flag; in the overlay only leaving for the
        // menu clears it, so it survives a restart.
        PlayState::changedDifficulty = true;
        practiceText->visible = game->practiceMode;
    } else if (selected == "Restart Song") {
        restartSong();
    } else if (selected == "Leave Charting Mode") {
        restartSong();
        PlayState::chartingMode = false;
    } else if (selected == "Skip Time") {
        // Going back needs a restart that begins at the chosen time, so startOnTime is set first.
        // Going forward stays in the running song: notes before the target are cleared, then the
        // song time is moved. An unchanged time merely closes the menu.
        if (curTime < Conductor::songPosition) {
            PlayState::startOnTime = curTime;
            restartSong(true);
            return;
        }
        if (curTime != Conductor::songPosition && game) {
            game->clearNotesBefore(curTime);
            game->setSongTime(curTime);
        }
        close();
    } else if (selected == "End Song") {
        close();
        if (game) game->finishSong(true);
    } else if (selected == "Toggle Botplay") {
        if (!game) return;
        game->cpuControlled = !game->cpuControlled;
        PlayState::changedDifficulty = true;
        if (game->botplayTxt) {
            game->botplayTxt->visible = game->cpuControlled;
            game->botplayTxt->setAlpha(1);
        }
        game->botplaySine = 0;
    } else if (selected == "Exit to menu") {
        PlayState::deathCounter = 0;
        PlayState::seenCutscene = false;
        if (PlayState::isStoryMode) MusicBeatState::switchState(makeRef<StoryMenuState>());
        else MusicBeatState::switchState(makeRef<FreeplayState>());
        FlxG::sound->playMusic(Paths::music("freakyMenu"));
        PlayState::changedDifficulty = false;
        PlayState::chartingMode = false;
    }
}

// The music is held by the overlay rather than added as a member, so it is destroyed here
// explicitly. The guard makes a second call do nothing.
void PauseSubState::destroy() {
    if (destroyed()) return;
    if (pauseMusic) pauseMusic->destroy();
    MusicBeatSubstate::destroy();
}

// Marks the game as paused and mutes music and vocals before asking for the reset. It is static
// and works without a running PlayState, in which case only the music is muted.
void PauseSubState::restartSong(bool skipTransition) {
    Ref<PlayState> game = PlayState::instance.lock();
    if (game) game->paused = true;
    if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->setVolume(0);
    if (game && game->vocals) game->vocals->setVolume(0);
    if (skipTransition) {
        // The flag has to be set before the reset is requested, so that the closing transition is
        // skipped.
        FlxTransitionableState::skipNextTransOut = true;
        FlxG::resetState();
    } else {
        MusicBeatState::resetState();
    }
}

void PauseSubState::resetForTests() { songName = std::string(); }
