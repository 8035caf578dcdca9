// The song list: its shared week rules (lock test, difficulty text, song
// rows), the accuracy text, and the screen on the content pack and on small
// fixture catalogues: rows and icons, the score box, the selection and
// difficulty rules, the held selection, the score easing, the background
// tint, the preview, the start and the reset overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "Alphabet.h"
#include "AlphaCharacter.h"
#include "HealthIcon.h"
#include "MainMenuState.h"
#include "ResetScoreSubState.h"
#include "SongListFixture.h"
#include "StoryMenuState.h"
#include "TraceCapture.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "editors/ChartingState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/misc/ColorTween.h"

namespace {

// ---- Shared week rules -----------------------------------------------------

TEST(SongListRules, DifficultyTextOfAWeek) {
    const std::vector<std::string> defaults{"Easy", "Normal", "Hard"};
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"", defaults},
        {"   ", defaults},
        {"Easy,Normal,Hard,Expert", {"Easy", "Normal", "Hard", "Expert"}},
        // Blanks around each name go, except those after the first name.
        {"  Easy , Normal ,  Hard  ", {"Easy ", "Normal", "Hard"}},
        // An empty entry between two commas (or after the last) is dropped.
        {"Easy,,Hard,", {"Easy", "Hard"}},
        {"Easy, ,Hard", {"Easy", "Hard"}},
        // A leading comma leaves the first name empty: the defaults.
        {",Hard", defaults},
        {"Normal", {"Normal"}},
    };
    // The padded case fits a trim of the whole text, a split at the commas and a trim of the later
    // names only. The outer blanks of "  Easy , Normal ,  Hard  " go first, and "Easy " then keeps
    // the blank before its comma.
    for (const Case& c : cases) EXPECT_EQ(FreeplayState::weekDifficulties(c.text), c.names) << '"' << c.text << '"';

    // A week without the text (null in its file) and no week give the defaults.
    auto week = makeRef<WeekData>(Json::parse(R"({"difficulties": null})").value, "w");
    // The marker proves that the call replaced the list; defaults left over from earlier would
    // otherwise pass unnoticed. It is set again before the second call for the same reason.
    CoolUtil::difficulties = {"stale"};
    FreeplayState::loadWeekDifficulties(week);
    EXPECT_EQ(CoolUtil::difficulties, defaults);
    CoolUtil::difficulties = {"stale"};
    FreeplayState::loadWeekDifficulties(nullptr);
    EXPECT_EQ(CoolUtil::difficulties, defaults);
    // The difficulty list is global, so it is reset for the tests that follow.
    CoolUtil::resetForTests();
}

TEST(SongListRules, WeekLockTest) {
    // The week catalogue and the completion map are both static. They are cleared before the test
    // so that no earlier week counts, and again at the end.
    WeekData::resetForTests();
    StoryMenuState::resetForTests();
    // A week has to go into both containers: the map finds it by name, the list gives its place in
    // the catalogue.
    auto add = [](const char* name, bool startUnlocked, const char* before) {
        auto week = makeRef<WeekData>();
        week->startUnlocked = startUnlocked;
        week->weekBefore = before;
        WeekData::weeksLoaded[name] = week;
        WeekData::weeksList.push_back(name);
    };
    add("open", true, "done");
    add("noBefore", false, "");
    add("afterDone", false, "done");
    add("afterFalse", false, "notDone");
    add("afterAbsent", false, "neverPlayed");
    add("afterText", false, "textEntry");
    StoryMenuState::weekCompleted->set("done", true);
    StoryMenuState::weekCompleted->set("notDone", false);
    // The text "true" is not the boolean true, so the week that depends on this entry stays
    // locked.
    StoryMenuState::weekCompleted->set("textEntry", "true");
    // A week is locked only when it names a week before it that is not recorded as done. An empty
    // name locks nothing, and neither does a week that is not in the catalogue.
    const std::map<std::string, bool> locked{{"open", false},       {"noBefore", false},    {"afterDone", false},
                                             {"afterFalse", true},  {"afterAbsent", true},  {"afterText", true},
                                             {"notInCatalogue", false}};
    for (const auto& [name, expected] : locked) EXPECT_EQ(FreeplayState::weekIsLocked(name), expected) << name;
    WeekData::resetForTests();
    StoryMenuState::resetForTests();
}

TEST(SongListRules, SongRowsWithTheirColours) {
    const FlxColor fallback = SongMetadata::DEFAULT_COLOR;
    struct Case {
        const char* json;
        bool listed;
        std::string name, character;
        FlxColor color;
    };
    // The three components are packed below a full alpha byte: 165, 0, 77 become A5, 00, 4D, so
    // 0xFFA5004D. Fewer than three numbers, or a text among them, gives the default colour; a
    // fourth number is ignored. A character that is not text becomes empty, yet the row stays.
    const Case cases[] = {
        {R"(["Tutorial", "gf", [165, 0, 77]])", true, "Tutorial", "gf", FlxColor(0xFFA5004D)},
        // Components are clamped to 0..255 and cut to whole numbers.
        {R"(["A", "bf", [300, -4, 12.7]])", true, "A", "bf", FlxColor(0xFFFF000C)},
        {R"(["A", "bf", [1, 2]])", true, "A", "bf", fallback},
        {R"(["A", "bf"])", true, "A", "bf", fallback},
        {R"(["A", "bf", "red"])", true, "A", "bf", fallback},
        {R"(["A", "bf", ["1", 2, 3]])", true, "A", "bf", fallback},
        {R"(["A", "bf", [1, 2, 3, 4]])", true, "A", "bf", FlxColor(0xFF010203)},
        {R"(["A"])", true, "A", "", fallback},
        {R"(["A", 5, [1, 2, 3]])", true, "A", "", FlxColor(0xFF010203)},
        // Rows without a text name are skipped.
        {R"([null, "bf", [1, 2, 3]])", false, "", "", fallback},
        {R"([12, "bf", [1, 2, 3]])", false, "", "", fallback},
        {R"([])", false, "", "", fallback},
        {R"("Tutorial")", false, "", "", fallback},
    };
    for (const Case& c : cases) {
        std::optional<FreeplayState::SongRow> row = FreeplayState::readSongRow(Json::parse(c.json).value);
        // Stops the test on a mismatch, since a listed row without a value would be dereferenced
        // below.
        ASSERT_EQ(row.has_value(), c.listed) << c.json;
        if (!row) continue;
        EXPECT_EQ(row->name, c.name) << c.json;
        EXPECT_EQ(row->character, c.character) << c.json;
        EXPECT_EQ(row->color.value, c.color.value) << c.json;
    }
}

TEST(SongListRules, AccuracyTextIsFlooredToTwoDecimals) {
    struct Case {
        double rating;
        const char* text;
    };
    // The percentage is cut, not rounded: 0.12345 is 12.345 percent and shows as 12.34. A rating
    // that is not finite shows as zero.
    const Case cases[] = {{0, "0.00"},          {0.5, "50.00"},    {0.95, "95.00"},   {0.12345, "12.34"},
                          {1, "100.00"},        {0.001, "0.10"},   {0.25, "25.00"},
                          {std::numeric_limits<double>::quiet_NaN(), "0.00"},
                          {std::numeric_limits<double>::infinity(), "0.00"}};
    for (const Case& c : cases) EXPECT_EQ(FreeplayState::accuracyText(c.rating), c.text) << c.rating;
}

TEST(SongListRules, SongMetadataRemembersTheModFolder) {
    // The constructor takes the folder from this global, so the mod directory has to be set before
    // a row is built. The row built after the clear gets an empty folder.
    Paths::currentModDirectory = "SomeMod";
    SongMetadata row("Tutorial", 3, "gf", FlxColor(0xFF112233));
    EXPECT_EQ(row.folder, "SomeMod");
    EXPECT_EQ(row.week, 3);
    Paths::currentModDirectory.clear();
    EXPECT_EQ(SongMetadata().color.value, 0xFF9271FDu);
    EXPECT_EQ(SongMetadata("x", 0, "", SongMetadata::DEFAULT_COLOR).folder, "");
}

// ---- The screen on the content pack ----------------------------------------

using SongList = SongListFixture;

TEST_F(SongList, ListsTheUnlockedFreePlayWeeksWithIconsAndTheScoreBox) {
    auto list = openList();
    ASSERT_TRUE(list);
    // locked-demo waits for week1; hidden-demo is hidden from free play;
    // extras is on the list though hidden from story mode.
    const std::vector<std::string> expected{"Tutorial", "Daybreak",  "Monster",  "Overpass", "Freeway",
                                            "Eggnog",   "Winter Horrorland",     "Senpai",   "Roses",
                                            "Thorns",   "Ablaze",    "His Fault", "Hammertime", "Test",
                                            "Pulse",    "Copyright", "Inferno",  "Victim"};
    EXPECT_EQ(songNames(*list), expected);
    EXPECT_EQ(list->songs[0]->color.value, 0xFFA5004Du);
    EXPECT_EQ(list->songs[0]->week, 0);
    // The week is a position in the catalogue, not a count of the weeks listed, so locked and
    // hidden weeks still take up numbers.
    EXPECT_EQ(list->songs[rowOf(*list, "Ablaze")]->week, 7);
    EXPECT_EQ(list->songs[rowOf(*list, "Test")]->songCharacter, "bf-pixel");

    // Songs, rows and icons are matched by index alone, so the three lists must have the same
    // length and order.
    ASSERT_EQ(list->grpSongs->members.size(), expected.size());
    ASSERT_EQ(list->iconArray.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& row = list->grpSongs->members[i];
        EXPECT_TRUE(row->isBold);
        EXPECT_TRUE(row->isMenuItem);
        EXPECT_EQ(row->text, expected[i]);
        // targetY is the distance from the selected row. Row 0 is selected, so here it equals the
        // index, and only that row is fully opaque.
        EXPECT_DOUBLE_EQ(row->targetY, static_cast<double>(i)) << i;
        EXPECT_DOUBLE_EQ(row->alpha(), i == 0 ? 1 : 0.6) << i;
        const auto& icon = list->iconArray[i];
        EXPECT_EQ(icon->sprTracker, std::static_pointer_cast<FlxSprite>(row));
        EXPECT_FALSE(icon->isPlayer);
        EXPECT_EQ(icon->getCharacter(), list->songs[i]->songCharacter);
        EXPECT_DOUBLE_EQ(icon->alpha(), i == 0 ? 1 : 0.6) << i;
        // The icon tracks its row.
        EXPECT_DOUBLE_EQ(icon->x, row->x + row->getWidth() + 10) << i;
        EXPECT_DOUBLE_EQ(icon->y, row->y - 30) << i;
    }
    // The mask drops the alpha byte, because only the tint is compared.
    EXPECT_EQ(list->bg->color() & 0xFFFFFF, 0xA5004Du);
    EXPECT_EQ(Paths::currentModDirectory, "");

    // The score box hugs the right edge around the score text; the
    // difficulty text is centred on it.
    EXPECT_EQ(list->scoreText->text(), "PERSONAL BEST: 0 (0.00%)");
    EXPECT_EQ(list->diffText->text(), "< NORMAL >");
    // With a text 500 wide, x is 1280 - 500 - 6 = 774 and the box is 1280 - 774 + 6 = 512 wide.
    // Its x is then 1280 - 256 = 1024, so it reaches from 768 to 1280, six pixels beyond the text
    // on both sides.
    EXPECT_DOUBLE_EQ(list->scoreText->x, 1280 - list->scoreText->width - 6);
    EXPECT_DOUBLE_EQ(list->scoreBG->scale->x, 1280 - list->scoreText->x + 6);
    EXPECT_DOUBLE_EQ(list->scoreBG->x, 1280 - list->scoreBG->scale->x / 2);
    EXPECT_DOUBLE_EQ(list->diffText->x,
                     std::trunc(list->scoreBG->x + list->scoreBG->width / 2) - list->diffText->width / 2);
    EXPECT_DOUBLE_EQ(list->scoreBG->alpha(), 0.6);
    EXPECT_EQ(list->scoreText->size(), 32);
    EXPECT_EQ(list->diffText->size(), 24);

    // Draw order: background, rows, icons, score box, difficulty, score, help bar, help text.
    step();
    std::vector<const void*> drawn;
    for (const auto& item : FlxG::camera->drawList()) drawn.push_back(item.object);
    // Gives the first position in draw order. An object that was not drawn yields drawn.size(),
    // which lies behind every real position and fails the "less than" checks on its left side.
    auto at = [&](const void* object) {
        return std::find(drawn.begin(), drawn.end(), object) - drawn.begin();
    };
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), list->bg.get());
    // A row is drawn letter by letter, so its first glyph stands in for it in the draw list.
    const auto firstGlyph = at(list->grpSongs->members[0]->lettersArray[0].get());
    const auto firstIcon = at(list->iconArray[0].get());
    EXPECT_LT(firstGlyph, firstIcon);
    EXPECT_LT(at(list->iconArray.back().get()), at(list->scoreBG.get()));
    EXPECT_LT(at(list->scoreBG.get()), at(list->diffText.get()));
    EXPECT_LT(at(list->diffText.get()), at(list->scoreText.get()));
    ASSERT_GE(drawn.size(), 2u);
    auto helpText = refCast<FlxText>(list->members.back());
    ASSERT_TRUE(helpText);
    EXPECT_EQ(helpText->text(), FreeplayState::HELP_TEXT);
    EXPECT_EQ(helpText->alignment(), "right");
    EXPECT_EQ(drawn.back(), helpText.get());
    // The help bar and the help text take the last two places, so the score text has to come
    // before both.
    EXPECT_LT(at(list->scoreText.get()), static_cast<long>(drawn.size()) - 2);

    // A read of a score that was never stored writes a zero entry to disk.
    Value save = readSave();
    // The Normal difficulty is stored under the bare song name; other difficulties add a suffix,
    // as in "tutorial-hard".
    EXPECT_TRUE(save.get("songScores").has("tutorial"));
    EXPECT_FALSE(save.get("songScores").has("tutorial-normal"));
}

TEST_F(SongList, CompletingTheWeekBeforeUnlocksAWeek) {
    auto list = openList(R"({"flashing": true, "weekCompleted": {"$map": [["week1", true]]}})");
    ASSERT_TRUE(list);
    // locked-demo follows extras in the catalogue.
    EXPECT_EQ(list->songs.size(), 19u);
    // The 19th row is a second Tutorial. Its week number, the last in the catalogue, tells it
    // apart from the first row.
    EXPECT_EQ(list->songs.back()->songName, "Tutorial");
    EXPECT_EQ(list->songs.back()->week, static_cast<int>(WeekData::weeksList.size()) - 1);
}

TEST_F(SongList, StaticsAreReachableByName) {
    const ClassInfo* cls = Type::resolveClass("FreeplayState");
    ASSERT_NE(cls, nullptr);
    // Writes through the class description and reads the C++ static directly, which proves that
    // both reach the same variable and not a copy.
    Reflect::setStatic(cls, "curSelected", 4);
    EXPECT_EQ(FreeplayState::curSelected, 4);
    Reflect::setStatic(cls, "lastDifficultyName", "Hard");
    EXPECT_EQ(FreeplayState::lastDifficultyName, "Hard");
    EXPECT_TRUE(Reflect::getStatic(cls, "vocals").isNull());
    EXPECT_NE(Type::resolveClass("ResetScoreSubState"), nullptr);
    // The chart editor is registered with its package prefix, unlike the other classes looked up
    // here.
    EXPECT_NE(Type::resolveClass("editors.ChartingState"), nullptr);
    EXPECT_NE(Type::resolveClass("SongMetadata"), nullptr);
}

// ---- Selection and difficulty ----------------------------------------------

struct SelectionCase {
    const char* name;
    const char* weekText;  // difficulties of week3 (Overpass)
    const char* lastName;
    int expectedIndex;
    const char* expectedLabel;
};

class SongListSelection : public SongListFixture, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SongListSelection, KeepsTheDifficultyNamedLast) {
    const SelectionCase& c = GetParam();
    auto list = openList();
    ASSERT_TRUE(list);
    // The text is replaced after the list was opened, so the case passes only if moving the
    // selection reads the week's difficulties again.
    WeekData::weeksLoaded["week3"]->difficulties = c.weekText;
    FreeplayState::lastDifficultyName = c.lastName;
    const int row = rowOf(*list, "Overpass");
    // changeSelection takes a relative step; subtracting the current row lands exactly on
    // Overpass.
    list->changeSelection(row - FreeplayState::curSelected);
    EXPECT_EQ(list->curDifficulty, c.expectedIndex);
    // A step of 0 leaves the index alone and only refreshes the label. The index is checked before
    // it, so a correction made here could not hide a wrong choice by the selection.
    list->changeDiff(0);
    EXPECT_EQ(list->diffText->text(), std::string("< ") + c.expectedLabel + " >");
    EXPECT_EQ(PlayState::storyWeek, 3);
    // No score key was ever read with an index outside a list.
    for (const Value& key : Highscore::songScores->keys()) {
        const std::string text = key.toString();
        EXPECT_EQ(text.find("null"), std::string::npos) << text;
        EXPECT_NE(text, "overpass-") << text;
    }
}

// The last name is looked for first: "Hard" is entry 2 of "Easy,Normal,Hard,Expert". If it is
// absent and the list holds "Normal", position 1 of the default list is used, which is "Brutal" in
// "Normal,Brutal". A list of "Normal" alone has no entry 1 and gives 0, as does a list with
// neither name.
INSTANTIATE_TEST_SUITE_P(
    Lists, SongListSelection,
    ::testing::Values(
        // "Normal" plus one other: "Normal" keeps its default position 1, the other name.
        SelectionCase{"NormalAndOtherWithHard", "Normal,Brutal", "Hard", 1, "BRUTAL"},
        SelectionCase{"ListHoldingHard", "Easy,Normal,Hard,Expert", "Hard", 2, "HARD"},
        SelectionCase{"HardFirst", "Hard,Normal", "Hard", 0, "HARD"},
        SelectionCase{"NoNormalNoHard", "Mild,Wild", "Hard", 0, "MILD"},
        SelectionCase{"OnlyNormal", "Normal", "Hard", 0, "NORMAL"},
        SelectionCase{"OnlyNormalLastNormal", "Normal", "Normal", 0, "NORMAL"},
        SelectionCase{"DefaultsLastEasy", "", "Easy", 0, "EASY"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SongList, DifficultyKeysWrapAndRememberTheName) {
    auto list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->curDifficulty, 1);
    tap(FlxKey::RIGHT);
    EXPECT_EQ(list->diffText->text(), "< HARD >");
    EXPECT_EQ(FreeplayState::lastDifficultyName, "Hard");
    EXPECT_EQ(PlayState::storyDifficulty, 2);
    // The three defaults wrap at both ends: from 2 to the right comes 0, and from 0 to the left
    // comes 2.
    tap(FlxKey::RIGHT);
    EXPECT_EQ(list->curDifficulty, 0);
    tap(FlxKey::LEFT);
    EXPECT_EQ(list->curDifficulty, 2);
    // Moving to a week with its own list keeps "Hard"; one without it falls back.
    tap(FlxKey::DOWN);
    tap(FlxKey::DOWN);
    tap(FlxKey::DOWN);
    EXPECT_EQ(list->songs[FreeplayState::curSelected]->songName, "Overpass");
    EXPECT_EQ(CoolUtil::difficulties, (std::vector<std::string>{"Easy", "Normal", "Hard", "Expert"}));
    EXPECT_EQ(list->diffText->text(), "< HARD >");
    // Placing the selection one row above Test lets a single key press take the normal path onto
    // it, without walking through the rows between.
    FreeplayState::curSelected = rowOf(*list, "Test") - 1;
    tap(FlxKey::DOWN);
    EXPECT_EQ(CoolUtil::difficulties, std::vector<std::string>{"Normal"});
    EXPECT_EQ(list->curDifficulty, 0);
    EXPECT_EQ(list->diffText->text(), "< NORMAL >");
    // The fallback is remembered in turn: "Hard" is forgotten once a week without it has been
    // visited.
    EXPECT_EQ(FreeplayState::lastDifficultyName, "Normal");
}

TEST_F(SongList, ReopensOnTheSameRowAndDifficulty) {
    FreeplayState::curSelected = 3;
    // "Expert" is not among the defaults, so the label proves that the name is looked up in the
    // list of the reopened row's own week.
    FreeplayState::lastDifficultyName = "Expert";
    auto list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(FreeplayState::curSelected, 3);
    EXPECT_EQ(list->diffText->text(), "< EXPERT >");
    stop();
    FreeplayState::curSelected = 99;  // the list became shorter
    list = openList();
    ASSERT_TRUE(list);
    // A remembered row past the end goes back to the first row, not to the last.
    EXPECT_EQ(FreeplayState::curSelected, 0);
}

// ---- Held selection --------------------------------------------------------

struct HoldCase {
    const char* name;
    int key;
    bool shift;
    int startRow;
    std::vector<int> rows;  // after the press, then after passing 0.5, 0.6, 0.7 s
};

class SongListHold : public SongListFixture, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(SongListHold, MovesOnThePressThenEveryTenthAfterHalfASecond) {
    const HoldCase& c = GetParam();
    // The start row is set before the screen opens, since opening takes over the remembered row.
    FreeplayState::curSelected = c.startRow;
    auto list = openList();
    ASSERT_TRUE(list);
    // The wrapping cases in the table are worked out for 18 rows; another count would make their
    // expected rows meaningless.
    ASSERT_EQ(list->songs.size(), 18u);
    if (c.shift) driver->keyDown(FlxKey::SHIFT);
    driver->keyDown(c.key);
    std::vector<int> rows;
    std::vector<double> holds;
    int last = FreeplayState::curSelected;
    // 46 frames carry the hold past 0.7 s but not to the next repeat at 0.8 s, so one press and
    // three repeats are expected.
    for (int frame = 0; frame < 46; ++frame) {
        step();
        // The hold time is noted in the very frame of each move, so the checks below can compare
        // it with the mark that caused the move.
        if (FreeplayState::curSelected != last) {
            last = FreeplayState::curSelected;
            rows.push_back(last);
            holds.push_back(list->holdTime);
        }
    }
    driver->keyUp(c.key);
    if (c.shift) driver->keyUp(FlxKey::SHIFT);
    EXPECT_EQ(rows, c.rows);
    ASSERT_EQ(holds.size(), 4u);
    EXPECT_NEAR(holds[0], FRAME, 1e-9);
    for (int i = 1; i < 4; ++i) {
        // The marks for i = 1, 2, 3 are 0.5, 0.6 and 0.7 s. A repeat happens in the first frame
        // beyond its mark, so the hold exceeds it by at most one frame.
        const double mark = 0.4 + 0.1 * i;
        EXPECT_GT(holds[i], mark) << i;
        EXPECT_LE(holds[i], mark + FRAME + 1e-9) << i;
    }
    // Each step played the scroll sound; the difficulty follows the new song.
    EXPECT_EQ(list->diffText->text(), "< " + CoolUtil::difficultyString() + " >");
}

// SHIFT moves three rows. Wrapping does not carry the remainder over: from row 1 upwards, 1 - 3 =
// -2 lands on 17, where a modulo would give 16; from row 16 downwards, 19 lands on 0 and not on 1.
INSTANTIATE_TEST_SUITE_P(Keys, SongListHold,
                         ::testing::Values(HoldCase{"Down", FlxKey::DOWN, false, 0, {1, 2, 3, 4}},
                                           HoldCase{"Up", FlxKey::UP, false, 5, {4, 3, 2, 1}},
                                           HoldCase{"ShiftDown", FlxKey::DOWN, true, 0, {3, 6, 9, 12}},
                                           HoldCase{"WrapsDown", FlxKey::DOWN, false, 16, {17, 0, 1, 2}},
                                           // Past either end the selection lands on the other end.
                                           HoldCase{"ShiftWrapsUp", FlxKey::UP, true, 1, {17, 14, 11, 8}},
                                           HoldCase{"ShiftWrapsDown", FlxKey::DOWN, true, 13, {16, 0, 3, 6}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SongList, ASlowFrameRepeatsTheHeldKeyOnceAtMost) {
    auto list = openList();
    ASSERT_TRUE(list);
    // A measured step that a script allowed to be long.
    FlxG::fixedTimestep = false;
    // The limit on a frame's time is raised so that the steps of 0.55 and 0.35 s below reach the
    // list uncut.
    FlxG::maxElapsed = 1;
    driver->keyDown(FlxKey::DOWN);
    step();
    ASSERT_EQ(FreeplayState::curSelected, 1);
    // 0.35 s passes three tenths after the first half second in one frame.
    driver->step(1, 0.55);
    EXPECT_EQ(FreeplayState::curSelected, 2);
    driver->step(1, 0.35);
    EXPECT_EQ(FreeplayState::curSelected, 3);
    driver->keyUp(FlxKey::DOWN);
}

// ---- Score easing and tint -------------------------------------------------

TEST_F(SongList, ScoreAndAccuracyEaseThenSnap) {
    auto list = openList(R"({"flashing": true, "songScores": {"$map": [["tutorial", 1000]]},
                             "songRating": {"$map": [["tutorial", 0.95]]}})");
    ASSERT_TRUE(list);
    // The list has been open for a while: both show the stored values.
    EXPECT_EQ(list->lerpScore, 1000);
    EXPECT_DOUBLE_EQ(list->lerpRating, 0.95);
    EXPECT_EQ(list->scoreText->text(), "PERSONAL BEST: 1000 (95.00%)");

    // The shown values are pushed away from the stored ones by hand, which gives the easing a
    // known start.
    list->lerpScore = 0;
    list->lerpRating = 0;
    step();
    // These are the shares of the remaining distance covered in one frame. With a frame of 1/60 s
    // they are 0.4 and 0.2, so the score goes from 0 to 400 and the accuracy from 0 to 0.19. The
    // score is cut to a whole number.
    const double f = 24 * FRAME, g = 12 * FRAME;
    EXPECT_EQ(list->lerpScore, static_cast<int>(std::floor(1000 * f)));
    EXPECT_NEAR(list->lerpRating, 0.95 * g, 1e-12);
    // Within 10 points and 0.01 the shown values snap.
    list->lerpScore = 989;
    list->lerpRating = 0.941;
    // The snap is judged after the easing step: 989 is 11 points away and would not qualify yet.
    // With a frame of 1/60 s it first eases to 993, which is within 10, and is then set to 1000.
    step();
    EXPECT_EQ(list->lerpScore, 1000);
    EXPECT_DOUBLE_EQ(list->lerpRating, 0.95);
    list->lerpScore = 900;
    list->lerpRating = 0.5;
    // From 900 and 0.5 a single step still ends far outside both snap distances, so the values
    // must only have moved closer.
    step();
    EXPECT_NE(list->lerpScore, 1000);
    EXPECT_NE(list->lerpRating, 0.95);
}

TEST_F(SongList, BackgroundTintTweensToEachNewColour) {
    auto list = openList();
    ASSERT_TRUE(list);
    seconds(1.1);
    // A finished tween clears the field, so an empty colorTween means that the background is at
    // rest.
    EXPECT_FALSE(list->colorTween);
    // Daybreak's colour differs from Tutorial's: a 1 s linear tween.
    tap(FlxKey::DOWN);
    ASSERT_TRUE(list->colorTween);
    const FlxColor daybreak = list->songs[1]->color;
    EXPECT_EQ(list->intendedColor.value, daybreak.value);
    seconds(0.5);
    const unsigned int midway = list->bg->color() & 0xFFFFFF;
    EXPECT_NE(midway, 0xA5004Du);
    EXPECT_NE(midway, daybreak.value & 0xFFFFFF);
    // Another colour mid-tween: the old tween is cancelled, the new one starts at the current tint.
    Ref<ColorTween> first = list->colorTween;
    tap(FlxKey::DOWN);
    EXPECT_NE(list->colorTween, first);
    EXPECT_FALSE(first->isRunning());
    const FlxColor monster = list->songs[2]->color;
    EXPECT_EQ(list->intendedColor.value, monster.value);
    seconds(1.1);
    EXPECT_FALSE(list->colorTween);
    EXPECT_EQ(list->bg->color() & 0xFFFFFF, monster.value & 0xFFFFFF);

    // Songs of one week share a colour: moving between them starts no tween.
    FreeplayState::curSelected = rowOf(*list, "Ablaze");
    // Moving by 0 applies the row that was set by hand, including its tint. The wait after it lets
    // that tween end, so a tween found after the next key press could only come from that press.
    list->changeSelection(0);
    seconds(1.1);
    tap(FlxKey::DOWN);
    EXPECT_EQ(list->songs[FreeplayState::curSelected]->songName, "His Fault");
    EXPECT_FALSE(list->colorTween);
}

TEST_F(SongList, MusicRampsTo07AndNoMusicIsHarmless) {
    auto list = openList(R"({"flashing": true})", 0.2);
    ASSERT_TRUE(list);
    Ref<FlxSound> music = FlxG::sound->music;
    ASSERT_TRUE(music);
    seconds(2);
    EXPECT_GE(music->volume(), 0.7);
    // The volume rises by 0.5 a second and stops in the first frame at or above 0.7, so it may
    // overshoot by less than one frame's rise.
    EXPECT_LT(music->volume(), 0.7 + 0.5 * FRAME + 1e-9);
    stop();
    list = openList(R"({"flashing": true})", -1);
    ASSERT_TRUE(list);
    tap(FlxKey::DOWN);
    EXPECT_EQ(FreeplayState::curSelected, 1);
}

// ---- Preview and start -----------------------------------------------------

TEST_F(SongList, SpacePreviewsOncePerRowAndStopsTheEarlierVoices) {
    auto list = openList();
    ASSERT_TRUE(list);
    Ref<FlxSound> menuMusic = FlxG::sound->music;
    tap(FlxKey::SPACE);
    ASSERT_TRUE(FreeplayState::vocals);
    Ref<FlxSound> firstVoices = FreeplayState::vocals;
    // instPlaying holds the row being previewed, which is how a second SPACE on the same row is
    // recognised.
    EXPECT_EQ(list->instPlaying, 0);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Tutorial");
    // A persistent sound is not destroyed by a state switch, so the voices last until
    // destroyFreeplayVocals() is called.
    EXPECT_TRUE(firstVoices->persist);
    EXPECT_TRUE(firstVoices->looped());
    EXPECT_DOUBLE_EQ(firstVoices->volume(), 0.7);
    EXPECT_TRUE(firstVoices->playing());
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_EQ(FlxG::sound->music->sound(), Paths::inst("Tutorial"));
    EXPECT_TRUE(FlxG::sound->music->looped());
    EXPECT_NEAR(FlxG::sound->music->volume(), 0.7, 0.5 * FRAME + 1e-9);
    // SPACE again on the same row restarts nothing.
    tap(FlxKey::SPACE);
    // The same object, not just an equal one, shows that the voices were neither reloaded nor
    // restarted.
    EXPECT_EQ(FreeplayState::vocals, firstVoices);
    // On another row the earlier voices are stopped before the new song loads.
    tap(FlxKey::DOWN);
    tap(FlxKey::SPACE);
    EXPECT_NE(FreeplayState::vocals, firstVoices);
    EXPECT_TRUE(firstVoices->destroyed());
    EXPECT_EQ(list->instPlaying, 1);
    EXPECT_EQ(FlxG::sound->music->sound(), Paths::inst("Daybreak"));
    // The preview outlives the screen until something stops it.
    FreeplayState::destroyFreeplayVocals();
    EXPECT_FALSE(FreeplayState::vocals);
}

TEST_F(SongList, EnterLoadsTheChartAndStartsTheSong) {
    TraceCapture trace;
    auto list = openList();
    ASSERT_TRUE(list);
    tap(FlxKey::SPACE);
    // The chart name in the trace depends on this key: Normal would load "tutorial", Hard loads
    // "tutorial-hard".
    tap(FlxKey::RIGHT);  // Hard
    tap(FlxKey::ENTER);
    EXPECT_TRUE(trace.contains("tutorial-hard"));
    EXPECT_TRUE(trace.contains("CURRENT WEEK: tutorial"));
    EXPECT_FALSE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::storyDifficulty, 2);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Tutorial");
    // With persistentUpdate off, the list no longer updates beneath the transition, so a second
    // key press cannot start another song.
    EXPECT_FALSE(list->persistentUpdate);
    EXPECT_FALSE(FreeplayState::vocals);
    // Starting a song ends the preview in both parts: the voices are destroyed and the
    // instrumental is silenced while the screen changes.
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume(), 0);
    ASSERT_TRUE(stepUntil([this] { return current<PlayState>() != nullptr; }, 90));
}

TEST_F(SongList, ShiftEnterOpensTheChartEditorOnThatChart) {
    ChartingState::resetForTests();
    auto list = openList();
    ASSERT_TRUE(list);
    tapWith(FlxKey::ENTER, true);
    ASSERT_TRUE(stepUntil([this] { return current<ChartingState>() != nullptr; }, 90));
    auto editor = current<ChartingState>();
    EXPECT_EQ(editor->_song, PlayState::SONG) << "the editor edits the loaded chart itself";
    EXPECT_EQ(editor->_song.getString("song"), "Tutorial");
    EXPECT_EQ(editor->currentSongName, "tutorial");
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_GT(FlxG::sound->music->length(), 0) << "the instrumental is loaded";
    EXPECT_FALSE(FlxG::sound->music->playing());
    // The editor opens paused at the start of its current section, so the music must stand there
    // too.
    EXPECT_DOUBLE_EQ(FlxG::sound->music->time(), editor->sectionStartTime());
    ChartingState::resetForTests();
}

TEST_F(SongList, AChartThatCannotLoadLeavesTheListAsItWas) {
    TraceCapture trace;
    auto list = openList();
    ASSERT_TRUE(list);
    tap(FlxKey::SPACE);
    Ref<FlxSound> voices = FreeplayState::vocals;
    Ref<FlxSound> music = FlxG::sound->music;
    // Only the list's own entry is renamed. The row can still be selected, but no chart can be
    // found for it.
    list->songs[1]->songName = "No Such Song";
    tap(FlxKey::DOWN);
    tap(FlxKey::SPACE);
    EXPECT_TRUE(trace.contains("No preview of No Such Song"));
    // A failed load must come before any change: the earlier voices, music, chart and preview row
    // are all still those of Tutorial, although row 1 is selected.
    EXPECT_EQ(FreeplayState::vocals, voices);
    EXPECT_TRUE(voices->playing());
    EXPECT_EQ(FlxG::sound->music, music);
    EXPECT_EQ(list->instPlaying, 0);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Tutorial");
    tap(FlxKey::ENTER);
    EXPECT_TRUE(trace.contains("Cannot start No Such Song"));
    // The list stops updating only once a chart has loaded. If it stopped before a failure, the
    // screen would stay visible but ignore every key.
    EXPECT_TRUE(list->persistentUpdate);
    EXPECT_FALSE(wipeOpen());
    // A switch that was merely delayed would show up within these steps.
    step(40);
    EXPECT_EQ(current<FreeplayState>(), list);
    // The list still takes keys.
    tap(FlxKey::DOWN);
    EXPECT_EQ(FreeplayState::curSelected, 2);
}

TEST_F(SongList, BackReturnsToTheMainMenu) {
    auto list = openList();
    ASSERT_TRUE(list);
    tap(FlxKey::DOWN);
    tap(FlxKey::ESCAPE);
    EXPECT_FALSE(list->persistentUpdate);
    // The DOWN key has just started a tint, so leaving must cancel a tween that is really running.
    // An empty field is accepted as well.
    EXPECT_FALSE(list->colorTween && list->colorTween->isRunning());
    EXPECT_EQ(playsOf("cancelMenu").size(), 1u);
    ASSERT_TRUE(stepUntil([this] { return current<MainMenuState>() != nullptr; }, 90));
}

TEST_F(SongList, BackAndAcceptInOneFrameBothActAndTheSongStarts) {
    TraceCapture trace;
    auto list = openList();
    ASSERT_TRUE(list);
    driver->keyDown(FlxKey::ESCAPE);
    driver->keyDown(FlxKey::ENTER);
    // Both keys went down before this single step, so the list sees both presses in the same
    // frame.
    step();
    driver->keyUp(FlxKey::ESCAPE);
    driver->keyUp(FlxKey::ENTER);
    EXPECT_EQ(playsOf("cancelMenu").size(), 1u);
    EXPECT_TRUE(trace.contains("CURRENT WEEK: tutorial"));
    // The start's switch came last: the song, not the main menu.
    ASSERT_TRUE(stepUntil([this] { return current<PlayState>() != nullptr || current<MainMenuState>() != nullptr; },
                          90));
    // The wait above ends at whichever screen comes first. Waiting for the song alone would also
    // accept a detour through the main menu.
    EXPECT_TRUE(current<PlayState>());
}

// ---- Reset overlay from the list -------------------------------------------

TEST_F(SongList, ResetOverlayErasesTheScoreAndTheListRereadsIt) {
    auto list = openList(R"({"flashing": true, "songScores": {"$map": [["tutorial-hard", 5000], ["tutorial", 700]]},
                             "songRating": {"$map": [["tutorial-hard", 0.5], ["tutorial", 0.25]]}})");
    ASSERT_TRUE(list);
    tap(FlxKey::RIGHT);
    seconds(0.5);
    EXPECT_EQ(list->intendedScore, 5000);
    // Sounds played so far are counted as a base, because the RIGHT key and the opening may have
    // added some.
    const std::size_t scrolls = playsOf("scrollMenu").size();
    tap(FlxKey::R);
    EXPECT_FALSE(list->persistentUpdate);
    EXPECT_EQ(playsOf("scrollMenu").size(), scrolls + 1);
    // The key only requests the overlay; it is in place after the next step.
    step();
    auto overlay = refCast<ResetScoreSubState>(list->subState);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->song, "Tutorial");
    EXPECT_EQ(overlay->difficulty, 2);
    // A week of -1 marks the reset of a single song rather than of a whole week.
    EXPECT_EQ(overlay->week, -1);
    // The list is drawn below but not updated.
    const int row = FreeplayState::curSelected;
    // The overlay is open, so this key must not reach the list. The row is compared again after
    // closing, when the same key has to work.
    tap(FlxKey::DOWN);
    EXPECT_EQ(FreeplayState::curSelected, row);
    // The overlay opens on the refusing answer; LEFT moves to the confirming one, without which
    // ENTER would erase nothing.
    tap(FlxKey::LEFT);
    EXPECT_TRUE(overlay->onYes);
    tap(FlxKey::ENTER);
    // Closing re-reads the score without the scroll sound.
    EXPECT_EQ(list->intendedScore, 0);
    EXPECT_DOUBLE_EQ(list->intendedRating, 0);
    EXPECT_TRUE(list->persistentUpdate);
    EXPECT_EQ(playsOf("scrollMenu").size(), scrolls + 2);  // the overlay's LEFT only
    // Reads the save from disk, so the erasure is proved beyond memory. The Normal score of 700
    // shows that only the chosen difficulty was reset.
    Value save = readSave();
    EXPECT_EQ(save.get("songScores").get("tutorial-hard").toInt(), 0);
    EXPECT_EQ(save.get("songRating").get("tutorial-hard").toFloat(), 0);
    EXPECT_EQ(save.get("songScores").get("tutorial").toInt(), 700);
    // Gives the shown score time to ease from 5000 down to 0.
    seconds(0.5);
    EXPECT_EQ(list->scoreText->text(), "PERSONAL BEST: 0 (0.00%)");
    tap(FlxKey::DOWN);
    EXPECT_EQ(FreeplayState::curSelected, row + 1);
}

// ---- Fixture catalogues ----------------------------------------------------

TEST_F(SongList, OneSongMovesNothingButStillAppliesTheDifficulty) {
    useWeeks({{"solo", weekJson(R"([["Tutorial", "gf", [10, 20, 30]]])", R"(, "difficulties": "Easy,Hard")")}});
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->songs.size(), 1u);
    // The week's list has neither "Normal" nor another remembered name, so the first entry is
    // chosen.
    EXPECT_EQ(list->diffText->text(), "< EASY >");
    list->curDifficulty = 1;  // a value only changeDiff(0) shows
    driver->keyDown(FlxKey::DOWN);
    step(40);
    driver->keyUp(FlxKey::DOWN);
    EXPECT_EQ(FreeplayState::curSelected, 0);
    // With a single row the hold timer does not run at all, so no repeats build up however long
    // the key is down.
    EXPECT_DOUBLE_EQ(list->holdTime, 0);
    // The index was changed behind the label's back, so the new text proves that DOWN still
    // refreshed the difficulty although the row could not move.
    EXPECT_EQ(list->diffText->text(), "< HARD >");
}

TEST_F(SongList, BadRowsAreSkippedOrGetTheDefaultColourAndLongNamesAreSqueezed) {
    const std::string longName = "An Extremely Long Song Name For Squeezing";
    useWeeks({{"rows", weekJson(R"([[null, "bf", [1, 2, 3]], ["Short Colour", "bf", [1, 2]],
                                    ["No Colour"], [")" + longName + R"(", "nobody", [300, -1, 7]]])")},
              {"notjson", "{ this is not json"},
              {"nosongs", weekJson("null")}});
    auto list = openList();
    ASSERT_TRUE(list);
    // The row with a null name is dropped, and the two broken week files add nothing and do not
    // stop the others from loading.
    EXPECT_EQ(songNames(*list), (std::vector<std::string>{"Short Colour", "No Colour", longName}));
    EXPECT_EQ(list->songs[0]->color.value, 0xFF9271FDu);
    EXPECT_EQ(list->songs[1]->color.value, 0xFF9271FDu);
    // 300 is clamped to 255 and -1 to 0, so the colour is FF, 00, 07.
    EXPECT_EQ(list->songs[2]->color.value, 0xFFFF0007u);
    // A missing icon falls back to the face icon.
    EXPECT_EQ(list->iconArray[2]->graphic, Paths::image("icons/icon-face"));

    const auto& squeezed = list->grpSongs->members[2];
    // The same text built outside the list keeps its natural width and serves as the measure for
    // the squeezed row.
    auto plainRow = makeRef<Alphabet>(0, 0, longName, true);
    const Alphabet& plain = *plainRow;
    // Rows wider than 980 are narrowed to fit: a width of 1400 would give 0.7, and a letter 100
    // from the row's start would move to 70.
    const double factor = 980 / plain.getWidth();
    ASSERT_LT(factor, 1);
    EXPECT_DOUBLE_EQ(squeezed->scale->x, factor);
    ASSERT_EQ(squeezed->lettersArray.size(), plain.lettersArray.size());
    for (std::size_t i = 0; i < plain.lettersArray.size(); ++i) {
        const auto& glyph = squeezed->lettersArray[i];
        // The row has moved to its place in the list, so its own x is subtracted; the plain row
        // stands at 0 and needs no such correction.
        EXPECT_NEAR(glyph->x - squeezed->x, plain.lettersArray[i]->x * factor, 1e-6) << i;
        EXPECT_NEAR(glyph->offset->x, plain.lettersArray[i]->offset->x * factor, 1e-6) << i;
        EXPECT_DOUBLE_EQ(glyph->scale->x, factor) << i;
    }
    // Short rows keep their size.
    EXPECT_DOUBLE_EQ(list->grpSongs->members[0]->scale->x, 1);
}

TEST_F(SongList, AnEmptyListShowsNoRowsAndOnlyBackActs) {
    // Each of the three weeks is left out for its own reason: the first waits for a week that was
    // never completed, the second is hidden from free play, and the third has no songs.
    useWeeks({{"locked", weekJson(R"([["Tutorial", "gf", [1, 2, 3]]])", R"(, "startUnlocked": false, "weekBefore": "x")")},
              {"hidden", weekJson(R"([["Tutorial", "gf", [1, 2, 3]]])", R"(, "hideFreeplay": true)")},
              {"empty", weekJson("[]")}});
    auto list = openList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->songs.empty());
    EXPECT_TRUE(list->grpSongs->members.empty());
    EXPECT_EQ(list->scoreText->text(), "PERSONAL BEST: 0 (0.00%)");
    // Each of these keys would normally act on the selected row. With no row there must be no
    // overlay, no preview and no loaded chart, and no access past the end of the lists.
    for (int key : {FlxKey::DOWN, FlxKey::UP, FlxKey::LEFT, FlxKey::RIGHT, FlxKey::SPACE, FlxKey::ENTER, FlxKey::R,
                    FlxKey::CONTROL})
        tap(key);
    EXPECT_FALSE(list->subState);
    EXPECT_FALSE(FreeplayState::vocals);
    EXPECT_EQ(current<FreeplayState>(), list);
    EXPECT_TRUE(PlayState::SONG.isNull());
    tap(FlxKey::ESCAPE);
    ASSERT_TRUE(stepUntil([this] { return current<MainMenuState>() != nullptr; }, 90));
}

}  // namespace
