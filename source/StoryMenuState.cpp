/*
 * Runs the story menu from the week list to the start of a song. create builds the sprites and a
 * title row for each shown week, then changeWeek and changeDifficulty fill them in; update turns
 * input into further calls of these two and of selectWeek. curWeek indexes loadedWeeks and
 * curDifficulty indexes the difficulty list that changeWeek loads, so changeWeek has to run before
 * changeDifficulty. selectWeek hands playlist, chart and difficulty to gameplay through
 * PlayState's statics. The chosen week, the difficulty name and the week progress are static and
 * outlive the screen.
 */
#include "StoryMenuState.h"

#include <algorithm>
#include <cmath>

#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "DiscordClient.h"
#include "FreeplayState.h"
#include "GameplayChangersSubstate.h"
#include "Highscore.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "MenuCharacter.h"
#include "MenuItem.h"
#include "Paths.h"
#include "PlayState.h"
#include "ResetScoreSubState.h"
#include "Song.h"
#include "WeekData.h"
#include "core/ClassBuilder.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxTimer.h"

MapRef StoryMenuState::weekCompleted = ValueMap::make();
int StoryMenuState::curWeek = 0;
std::string StoryMenuState::lastDifficultyName;

// The texts are the names under which reflection finds the members, so they must stay as they are
// when a C++ member is renamed. A method pointer carries no default arguments, hence the {0} that
// repeats the header's default for change.
REFLECT_CLASS(StoryMenuState, "StoryMenuState", MusicBeatState) {
    c.staticField("weekCompleted", &StoryMenuState::weekCompleted);
    c.staticField("curWeek", &StoryMenuState::curWeek);
    c.staticField("lastDifficultyName", &StoryMenuState::lastDifficultyName);
    c.field("scoreText", &StoryMenuState::scoreText);
    c.field("curDifficulty", &StoryMenuState::curDifficulty);
    c.field("txtWeekTitle", &StoryMenuState::txtWeekTitle);
    c.field("bgSprite", &StoryMenuState::bgSprite);
    c.field("txtTracklist", &StoryMenuState::txtTracklist);
    c.field("grpWeekText", &StoryMenuState::grpWeekText);
    c.field("grpWeekCharacters", &StoryMenuState::grpWeekCharacters);
    c.field("grpLocks", &StoryMenuState::grpLocks);
    c.field("difficultySelectors", &StoryMenuState::difficultySelectors);
    c.field("sprDifficulty", &StoryMenuState::sprDifficulty);
    c.field("leftArrow", &StoryMenuState::leftArrow);
    c.field("rightArrow", &StoryMenuState::rightArrow);
    c.field("movedBack", &StoryMenuState::movedBack);
    c.field("selectedWeek", &StoryMenuState::selectedWeek);
    c.field("stopspamming", &StoryMenuState::stopspamming);
    c.field("lerpScore", &StoryMenuState::lerpScore);
    c.field("intendedScore", &StoryMenuState::intendedScore);
    c.method("changeWeek", &StoryMenuState::changeWeek, {0});
    c.method("changeDifficulty", &StoryMenuState::changeDifficulty, {0});
    c.method("updateText", &StoryMenuState::updateText);
    c.method("selectWeek", &StoryMenuState::selectWeek);
    c.staticMethod("weekIsLocked", [](const std::string& name) { return StoryMenuState::weekIsLocked(name); });
}

namespace {

// The black bar in create is BAND_Y high, so bar and band meet at 56. The band ends at 56 + 386 =
// 442, ten pixels above the first title at 56 + 396 = 452.
constexpr double BAND_Y = 56;
constexpr double BAND_HEIGHT = 386;
constexpr double DIMMED = 0.6;

// The first element of every row of a week's songs, as text.
std::vector<std::string> songNamesOf(const WeekData& week) {
    std::vector<std::string> names;
    // A week without a song list gives an empty result, which updateText shows as no tracks and
    // selectWeek refuses to start.
    if (!week.songs) return names;
    for (const Value& row : *week.songs) names.push_back(row.at(0).toString());
    return names;
}

// Names of the three characters; a missing one is null.
std::optional<std::string> characterAt(const WeekData& week, std::size_t k) {
    if (k < week.weekCharacters.size()) return week.weekCharacters[k];
    return std::nullopt;
}

Ref<FlxSprite> arrowSprite(double x, double y, const Ref<FlxAtlasFrames>& ui) {
    auto arrow = makeRef<FlxSprite>(x, y);
    arrow->setFrames(ui);
    arrow->antialiasing = ClientPrefs::globalAntialiasing;
    return arrow;
}

}  // namespace

// ---- week progress ---------------------------------------------------------

bool StoryMenuState::isWeekCompleted(std::string_view week) {
    if (!weekCompleted) return false;
    const Value& entry = weekCompleted->get(Value(std::string(week)));
    return entry.isBool() && entry.asBool();
}

// Replaces the week progress as a whole or not at all. Keys are checked before the assignment, so
// one key that is not text rejects the stored map and the current progress stays.
void StoryMenuState::restoreWeekCompleted(const Value& stored) {
    if (stored.isMap()) {
        MapRef map = stored.asMap();
        for (const auto& key : map->keys()) {
            if (!key.isString()) {
                Log::trace("Ignoring the saved week progress: a key is not a week name");
                return;
            }
        }
        weekCompleted = map;
        return;
    }
    if (stored.isRecord()) {
        // Unlike a stored map, a record is copied into a new map, so entries added later do not
        // appear in the stored record.
        MapRef map = ValueMap::make();
        for (const auto& [key, value] : stored.asRecord()->entries()) map->set(Value(key), value);
        weekCompleted = map;
        return;
    }
    Log::trace("Ignoring the saved week progress: it is not a map");
}

bool StoryMenuState::weekIsLocked(const std::string& name) { return FreeplayState::weekIsLocked(name); }

// ---- the screen ------------------------------------------------------------

Ref<WeekData> StoryMenuState::selected() const {
    // curWeek is static and public to scripts, so it can lie outside the list of this screen;
    // callers get null then and have to test for it.
    if (curWeek < 0 || curWeek >= static_cast<int>(loadedWeeks.size())) return nullptr;
    return loadedWeeks[static_cast<std::size_t>(curWeek)];
}

// Finds the week by file name because curWeek counts only shown weeks. With weeksList a, b, c and
// b hidden, loadedWeeks is a, c: curWeek 1 means c, whose position here is 2.
int StoryMenuState::selectedWeekIndex() const {
    Ref<WeekData> week = selected();
    if (!week) return -1;
    auto it = std::find(WeekData::weeksList.begin(), WeekData::weeksList.end(), week->fileName);
    return it == WeekData::weeksList.end() ? -1 : static_cast<int>(it - WeekData::weeksList.begin());
}

// Builds the screen in a fixed order: week files first, then the sprites whose positions others
// use, then the rows, and last the calls that fill in the selected week. The order of the add
// calls is the drawing order, later ones on top.
void StoryMenuState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();

    PlayState::isStoryMode = true;
    WeekData::reloadWeekFiles(true);
    // The static position may come from an earlier visit with more weeks. The test is repeated
    // after buildWeekList, which can show fewer weeks than weeksList holds.
    if (curWeek >= static_cast<int>(WeekData::weeksList.size())) curWeek = 0;
    persistentUpdate = true;
    persistentDraw = true;

    scoreText = makeRef<FlxText>(10, 10, 0, "", 32);
    scoreText->setFormat("VCR OSD Mono", 32);
    txtWeekTitle = makeRef<FlxText>(FlxG::width * 0.7, 10, 0, "", 32);
    txtWeekTitle->setFormat("VCR OSD Mono", 32, 0xFFFFFFFF, "right");
    txtWeekTitle->setAlpha(0.7);

    Ref<FlxAtlasFrames> ui = Paths::getSparrowAtlas("campaign_menu_UI_assets");
    auto band = makeRef<FlxSprite>(0, BAND_Y);
    band->makeGraphic(FlxG::width, static_cast<int>(BAND_HEIGHT), BAND_COLOR);
    // Created here but added much later: buildWeekList needs its y for the title rows, while the
    // picture itself has to be drawn above the band.
    bgSprite = makeRef<FlxSprite>(0, BAND_Y);
    bgSprite->antialiasing = ClientPrefs::globalAntialiasing;

    grpWeekText = makeRef<FlxTypedGroup<MenuItem>>();
    // The titles go in first so that the black bar, and the band added further down, cover the
    // rows that scroll up behind them.
    add(grpWeekText);
    auto blackBar = makeRef<FlxSprite>(0, 0);
    blackBar->makeGraphic(FlxG::width, static_cast<int>(BAND_Y), 0xFF000000);
    add(blackBar);
    grpWeekCharacters = makeRef<FlxTypedGroup<MenuCharacter>>();
    grpLocks = makeRef<FlxTypedGroup<FlxSprite>>();
    add(grpLocks);

    DiscordClient::changePresence("In the Menus", std::nullopt);

    buildWeekList();
    if (curWeek >= static_cast<int>(loadedWeeks.size())) curWeek = 0;

    Ref<WeekData> first = loadedWeeks.empty() ? nullptr : loadedWeeks.front();
    WeekData::setDirectoryFromWeek(first);
    // The three figures stand a quarter of the width apart: on a screen 1280 wide their x is 170,
    // 490 and 810. updateText swaps the characters later but creates no figures, so three have to
    // exist from here on.
    for (int k = 0; k < 3; ++k) {
        // With no week shown the band stands empty.
        auto figure = makeRef<MenuCharacter>(FlxG::width * 0.25 * (1 + k) - 150,
                                             first ? characterAt(*first, k) : std::optional<std::string>(""));
        figure->y += 70;
        grpWeekCharacters->add(figure);
    }

    difficultySelectors = makeRef<FlxGroup>();
    add(difficultySelectors);
    Ref<MenuItem> firstTitle = grpWeekText->members.empty() ? nullptr : grpWeekText->members[0];
    const double arrowX = firstTitle ? firstTitle->x + firstTitle->width + 10 : 0;
    // Without a title the arrows use the same offsets as a first row would give: 56 + 396 + 10 =
    // 462.
    const double arrowY = firstTitle ? firstTitle->y + 10 : BAND_Y + 396 + 10;
    leftArrow = arrowSprite(arrowX, arrowY, ui);
    leftArrow->animation->addByPrefix("idle", "arrow left", 30, true);
    leftArrow->animation->addByPrefix("press", "arrow push left", 30, true);
    leftArrow->animation->play("idle");
    difficultySelectors->add(leftArrow);

    // This choice from the default list stands only when no week is shown. Otherwise changeWeek
    // below loads the week's own list and picks the position again.
    CoolUtil::difficulties = CoolUtil::defaultDifficulties;
    if (lastDifficultyName.empty()) lastDifficultyName = CoolUtil::defaultDifficulty;
    auto named = std::find(CoolUtil::defaultDifficulties.begin(), CoolUtil::defaultDifficulties.end(),
                           lastDifficultyName);
    curDifficulty = named == CoolUtil::defaultDifficulties.end()
                        ? 0
                        : static_cast<int>(named - CoolUtil::defaultDifficulties.begin());

    sprDifficulty = makeRef<FlxSprite>(0, leftArrow->y);
    sprDifficulty->antialiasing = ClientPrefs::globalAntialiasing;
    difficultySelectors->add(sprDifficulty);
    rightArrow = arrowSprite(leftArrow->x + 376, leftArrow->y, ui);
    rightArrow->animation->addByPrefix("idle", "arrow right", 30, true);
    rightArrow->animation->addByPrefix("press", "arrow push right", 24, false);
    rightArrow->animation->play("idle");
    difficultySelectors->add(rightArrow);

    // Added after the titles so that the band hides rows that move up, with the background and the
    // characters on top of it.
    add(band);
    add(bgSprite);
    add(grpWeekCharacters);

    auto tracksLabel = makeRef<FlxSprite>(FlxG::width * 0.07, bgSprite->y + 425, Paths::image("Menu_Tracks"));
    tracksLabel->antialiasing = ClientPrefs::globalAntialiasing;
    add(tracksLabel);
    txtTracklist = makeRef<FlxText>(FlxG::width * 0.05, tracksLabel->y + 60, 0, "", 32);
    txtTracklist->setAlignment("center");
    txtTracklist->setFont(Paths::font("vcr.ttf"));
    txtTracklist->setColor(TRACKS_COLOR);
    add(txtTracklist);
    add(scoreText);
    add(txtWeekTitle);

    // changeWeek sets the difficulty list and the position in it but leaves the difficulty picture
    // alone; changeDifficulty with 0 then shows the picture for that position.
    changeWeek();
    changeDifficulty();
    MusicBeatState::create();
}

// Adds one row per week in the order of weeksList, skipping names without loaded data and locked
// weeks that stay hidden. loadedWeeks and grpWeekText grow together, so one index serves both.
void StoryMenuState::buildWeekList() {
    Ref<FlxAtlasFrames> ui = Paths::getSparrowAtlas("campaign_menu_UI_assets");
    int num = 0;
    for (const std::string& name : WeekData::weeksList) {
        auto found = WeekData::weeksLoaded.find(name);
        if (found == WeekData::weeksLoaded.end() || !found->second) continue;
        const Ref<WeekData>& week = found->second;
        const bool locked = weekIsLocked(name);
        if (locked && week->hiddenUntilUnlocked) continue;

        loadedWeeks.push_back(week);
        WeekData::setDirectoryFromWeek(week);
        auto title = makeRef<MenuItem>(0, bgSprite->y + 396, name);
        // num counts shown rows, not entries of weeksList, so a skipped week leaves no gap in the
        // list.
        title->y += (title->height + 20) * num;
        title->targetY = num;
        grpWeekText->add(title);
        title->screenCenter(FlxAxes::X);
        title->antialiasing = ClientPrefs::globalAntialiasing;

        if (locked) {
            // The lock stands 10 pixels right of the title, so it is made only after screenCenter
            // has given the title its final x. Its y is set by placeLocks on each update.
            auto lock = makeRef<FlxSprite>(title->width + 10 + title->x);
            lock->setFrames(ui);
            lock->animation->addByPrefix("lock", "lock", 30, true);
            lock->animation->play("lock");
            // Row number of the title the lock belongs to; placeLocks uses it as an index into
            // grpWeekText.
            lock->ID = num;
            lock->antialiasing = ClientPrefs::globalAntialiasing;
            grpLocks->add(lock);
        }
        ++num;
    }
}

// Moves the selection and refreshes what depends on the week, except the difficulty picture. A
// change of 0 refreshes the current week, as create and closeSubState do.
void StoryMenuState::changeWeek(int change) {
    const int count = static_cast<int>(loadedWeeks.size());
    // With no week there is nothing to select, and selected() below would be null; only the arrows
    // and the difficulty are hidden.
    if (count == 0) {
        difficultySelectors->visible = false;
        return;
    }
    curWeek += change;
    // The selection wraps at both ends: with three weeks, 2 + 1 = 3 becomes 0 and 0 - 1 = -1
    // becomes 2.
    if (curWeek >= count) curWeek = 0;
    if (curWeek < 0) curWeek = count - 1;

    const Ref<WeekData> week = selected();
    WeekData::setDirectoryFromWeek(week);
    txtWeekTitle->setText(StringTools::toUpperCase(week->storyName));
    // Right-aligns the title by its measured width, so the new text has to be set first.
    txtWeekTitle->x = FlxG::width - (txtWeekTitle->width + 10);

    const bool unlocked = !weekIsLocked(week->fileName);
    for (std::size_t r = 0; r < grpWeekText->members.size(); ++r) {
        const Ref<MenuItem>& title = grpWeekText->members[r];
        // Row distance from the selected week: with curWeek 2, row 0 gets -2 and row 2 gets 0.
        // Only the row at 0 is drawn fully opaque, and only when its week is unlocked.
        title->targetY = static_cast<double>(static_cast<int>(r) - curWeek);
        title->setAlpha(title->targetY == 0 && unlocked ? 1 : DIMMED);
    }

    bgSprite->visible = true;
    if (week->weekBackground.empty()) bgSprite->visible = false;
    else bgSprite->loadGraphic(Paths::image("menubackgrounds/menu_" + week->weekBackground));

    // Gameplay gets the position in weeksList, not curWeek. selectWeek does not set it again and
    // relies on this assignment.
    PlayState::storyWeek = selectedWeekIndex();
    FreeplayState::loadWeekDifficulties(WeekData::getCurrentWeek());
    difficultySelectors->visible = unlocked;

    const auto& list = CoolUtil::difficulties;
    const bool hasDefault = std::find(list.begin(), list.end(), CoolUtil::defaultDifficulty) != list.end();
    if (hasDefault) {
        auto normal = std::find(CoolUtil::defaultDifficulties.begin(), CoolUtil::defaultDifficulties.end(),
                                CoolUtil::defaultDifficulty);
        curDifficulty = std::max(0, static_cast<int>(normal - CoolUtil::defaultDifficulties.begin()));
    } else {
        curDifficulty = 0;
    }
    // The name chosen last wins over the default when the week's list has it, at whatever position
    // it stands there. changeDifficulty then stores the name it lands on, so in a week without the
    // old name the fallback becomes the new last name.
    auto last = std::find(list.begin(), list.end(), lastDifficultyName);
    if (last != list.end()) curDifficulty = static_cast<int>(last - list.begin());
    // "Normal" keeps its place in the default list even when the week's own
    // list is shorter: no score is read with an index outside the list.
    if (curDifficulty >= static_cast<int>(list.size())) curDifficulty = 0;

    updateText();
}

// Steps through the current difficulty list, wrapping at both ends, then updates the picture, the
// remembered name and the score. A change of 0 only brings these in line after the week has
// changed.
void StoryMenuState::changeDifficulty(int change) {
    const int count = static_cast<int>(CoolUtil::difficulties.size());
    const Ref<WeekData> week = selected();
    if (!week || count == 0) return;
    curDifficulty += change;
    if (curDifficulty < 0) curDifficulty = count - 1;
    if (curDifficulty >= count) curDifficulty = 0;

    WeekData::setDirectoryFromWeek(week);
    const std::string diff = CoolUtil::difficulties[static_cast<std::size_t>(curDifficulty)];
    // The picture's file name is the difficulty in lower case with dashes for spaces: "Very Hard"
    // looks for menudifficulties/very-hard.
    Ref<FlxGraphic> picture =
        Paths::image("menudifficulties/" + StringTools::replace(StringTools::toLowerCase(diff), " ", "-"));
    // The slide starts only when the picture differs from the one shown, so moving between weeks
    // with the same difficulty does not replay it.
    if (picture != sprDifficulty->graphic) {
        sprDifficulty->loadGraphic(picture);
        sprDifficulty->x = leftArrow->x + 60;
        // Narrow pictures are shifted by a third of the room left in 308 pixels: a width of 200
        // gives (308 - 200) / 3 = 36, so x ends 96 right of the left arrow.
        sprDifficulty->x += (308 - sprDifficulty->width) / 3;
        sprDifficulty->setAlpha(0);
        sprDifficulty->y = leftArrow->y - 15;
        // A tween still running from a quick earlier press would go on writing y and alpha of the
        // same sprite, so it is cancelled before the new one starts.
        if (tweenDifficulty) tweenDifficulty->cancel();
        TweenOptions options;
        // The callback holds the screen weakly, so a tween that ends after the screen is gone
        // touches nothing and does not keep the screen alive.
        WeakRef<StoryMenuState> self = weakSelf<StoryMenuState>();
        options.onComplete = [self](const Ref<FlxTween>&) {
            if (Ref<StoryMenuState> screen = self.lock()) screen->tweenDifficulty = nullptr;
        };
        tweenDifficulty = FlxTween::tween(sprDifficulty, {{"y", leftArrow->y + 15}, {"alpha", 1.0}}, 0.07, options);
    }
    lastDifficultyName = diff;
    intendedScore = Highscore::getWeekScore(week->fileName, curDifficulty);
}

// Fills in characters, track list and score for the selected week. It reads curDifficulty, so
// changeWeek calls it only once that index lies inside the new list.
void StoryMenuState::updateText() {
    const Ref<WeekData> week = selected();
    if (!week) return;
    for (std::size_t i = 0; i < grpWeekCharacters->members.size() && i < 3; ++i)
        grpWeekCharacters->members[i]->changeCharacter(characterAt(*week, i));

    std::string tracks;
    for (const std::string& song : songNamesOf(*week)) tracks += song + "\n";
    txtTracklist->setText(StringTools::toUpperCase(tracks));
    // Centred again after each text change because the width differs, then moved left by 35% of
    // the screen, which puts the middle of the text at 15% of the width.
    txtTracklist->screenCenter(FlxAxes::X);
    txtTracklist->x -= FlxG::width * 0.35;

    intendedScore = Highscore::getWeekScore(week->fileName, curDifficulty);
}

void StoryMenuState::update(double elapsed) {
    // The shown score covers a share of elapsed * 30 of the remaining distance, at most all of it.
    // At 60 frames a second the share is 0.5: for a target of 1000 it runs 0, 500, 750, 875, 937,
    // 968, 984, 992.
    lerpScore = static_cast<int>(std::floor(lerpScore + (intendedScore - lerpScore) * std::clamp(elapsed * 30, 0.0, 1.0)));
    // Rounding down can stall a rising score just below its target, so a rest under 10 is closed
    // at once: 992 becomes 1000 in the same frame.
    if (std::abs(static_cast<double>(intendedScore) - lerpScore) < 10) lerpScore = intendedScore;
    // Both numbers start at 0, so the test for an empty text is what writes the first "WEEK
    // SCORE:0".
    if (shownScore_ != lerpScore || scoreText->text().empty()) {
        shownScore_ = lerpScore;
        scoreText->setText("WEEK SCORE:" + std::to_string(lerpScore));
    }

    Ref<Controls> input = controls();
    if (input && !movedBack && !selectedWeek) {
        // Read once and kept, because the difficulty step further down has to know whether the
        // week changed in this frame.
        const bool upP = input->UI_UP_P();
        const bool downP = input->UI_DOWN_P();
        if (upP) {
            changeWeek(-1);
            FlxG::sound->play(Paths::sound("scrollMenu"));
        }
        if (downP) {
            changeWeek(1);
            FlxG::sound->play(Paths::sound("scrollMenu"));
        }
        // The arrows follow the held key, while the difficulty below moves only on the frame of
        // the press.
        rightArrow->animation->play(input->UI_RIGHT() ? "press" : "idle");
        leftArrow->animation->play(input->UI_LEFT() ? "press" : "idle");

        // A week change loads another difficulty list, so even without left or right the picture
        // and the stored name have to be refreshed with a change of 0.
        if (input->UI_RIGHT_P()) changeDifficulty(1);
        else if (input->UI_LEFT_P()) changeDifficulty(-1);
        else if (upP || downP) changeDifficulty(0);

        const bool ctrl = FlxG::keys && FlxG::keys->justPressed(FlxKey::CONTROL);
        if (ctrl) openModifiers();
        else if (input->RESET()) openResetOverlay();
        else if (input->ACCEPT()) selectWeek();
    }
    // Tested again after the block above: when ACCEPT has just started a week in this frame,
    // selectedWeek is already true and BACK is ignored.
    if (input && input->BACK() && !movedBack && !selectedWeek) {
        FlxG::sound->play(Paths::sound("cancelMenu"));
        movedBack = true;
        MusicBeatState::switchState(makeRef<MainMenuState>());
    }

    MusicBeatState::update(elapsed);
    // Runs after the base update, which updates the titles, so each lock takes its title's
    // position of the same frame.
    placeLocks();
}

void StoryMenuState::placeLocks() {
    for (const auto& lock : grpLocks->members) {
        if (!lock || lock->ID < 0 || lock->ID >= static_cast<int>(grpWeekText->members.size())) continue;
        lock->y = grpWeekText->members[static_cast<std::size_t>(lock->ID)]->y;
        // The locks are drawn above the black bar, which therefore cannot cover them as it does
        // the titles; those in the upper half are hidden instead.
        lock->visible = lock->y > FlxG::height / 2.0;
    }
}

void StoryMenuState::openModifiers() {
    // Stops this screen's update while the overlay is open, so its keys do not also move the menu;
    // closeSubState turns it on again.
    persistentUpdate = false;
    openSubState(makeRef<GameplayChangersSubstate>());
}

void StoryMenuState::openResetOverlay() {
    if (!selected()) return;
    persistentUpdate = false;
    openSubState(makeRef<ResetScoreSubState>("", curDifficulty, "", selectedWeekIndex()));
}

// Starts the selected week. Every refusal, whether for a lock, an empty week or a chart that fails
// to load, returns before PlayState or the flags are touched, so the player can go on choosing.
void StoryMenuState::selectWeek() {
    const Ref<WeekData> week = selected();
    if (!week) return;
    if (weekIsLocked(week->fileName)) {
        FlxG::sound->play(Paths::sound("cancelMenu"));
        return;
    }
    // The first chart is loaded before anything changes: a week that cannot
    // start leaves the menu as it was.
    const std::vector<std::string> playlist = songNamesOf(*week);
    Value chart;
    if (playlist.empty()) {
        Log::trace("Cannot start week " + week->fileName + ": it has no songs");
    } else {
        // The lower-case song name serves twice: with the difficulty's suffix as the chart's name,
        // and alone as the second argument.
        const std::string first = StringTools::toLowerCase(playlist.front());
        chart = Song::loadFromJson(first + CoolUtil::getDifficultyFilePath(curDifficulty), first);
        if (chart.isNull()) Log::trace("Cannot start week " + week->fileName + ": its first chart could not be loaded");
    }
    // chart is still null when the playlist was empty, so one test covers both failures logged
    // above.
    if (chart.isNull()) {
        FlxG::sound->play(Paths::sound("cancelMenu"));
        return;
    }

    // Scripts can call selectWeek directly, past the selectedWeek test in update; this flag keeps
    // sound, flashing and pose from starting a second time.
    if (!stopspamming) {
        FlxG::sound->play(Paths::sound("confirmMenu"));
        if (curWeek < static_cast<int>(grpWeekText->members.size()))
            grpWeekText->members[static_cast<std::size_t>(curWeek)]->startFlashing();
        if (grpWeekCharacters->members.size() > 1) {
            // Position 1 is the middle figure. The pose is played only when a character is shown
            // there and has that animation.
            const Ref<MenuCharacter>& player = grpWeekCharacters->members[1];
            if (player->character && !player->character->empty() && player->hasConfirmAnimation)
                player->animation->play("confirm");
        }
        stopspamming = true;
    }

    PlayState::storyPlaylist.clear();
    for (const std::string& song : playlist) PlayState::storyPlaylist.push_back(song);
    PlayState::isStoryMode = true;
    // From here on update ignores the menu keys, so nothing can change the choice during the
    // second before the switch.
    selectedWeek = true;
    PlayState::storyDifficulty = curDifficulty;
    PlayState::SONG = chart;
    PlayState::campaignScore = 0;
    PlayState::campaignMisses = 0;

    // The one-second wait leaves time for the flashing and the confirm pose. The callback captures
    // nothing from the menu; what gameplay needs was put into PlayState's statics beforehand.
    makeRef<FlxTimer>()->start(1, [](const Ref<FlxTimer>&) {
        LoadingState::loadAndSwitchState(makeRef<PlayState>(), true);
        FreeplayState::destroyFreeplayVocals();
    });
}

void StoryMenuState::closeSubState() {
    persistentUpdate = true;
    // An overlay may have erased the shown score, so the week is read again. The difficulty stays,
    // since changeWeek finds it by lastDifficultyName.
    changeWeek(0);
    MusicBeatState::closeSubState();
}

Ref<FlxState> StoryMenuState::newInstance() const { return makeRef<StoryMenuState>(); }

void StoryMenuState::resetForTests() {
    weekCompleted = ValueMap::make();
    curWeek = 0;
    lastDifficultyName.clear();
}
