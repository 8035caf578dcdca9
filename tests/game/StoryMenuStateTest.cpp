// The story menu on the content pack and on small fixture catalogues: the
// week list with its padlocks and hidden weeks, the characters, track list,
// background and texts of the selected week, the difficulty rules and the
// picture's drop-in, the score easing, the keys, starting a week, the reset
// overlay, and the weeks that cannot start.
#include <gtest/gtest.h>

#include <algorithm>

#include "Alphabet.h"
#include "MainMenuState.h"
#include "MenuCharacter.h"
#include "MenuItem.h"
#include "ResetScoreSubState.h"
#include "SongListFixture.h"
#include "StoryMenuState.h"
#include "TraceCapture.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"

namespace {

// Opens the story menu from a save text and reads back what it shows as plain lists of names. The
// tests reach the menu by two routes: keys sent through tap and the driver, and direct calls such
// as changeWeek. The chosen week and difficulty name are statics of StoryMenuState that outlive a
// menu object, so a test can set them before opening one. Positions come in two kinds: curWeek
// counts the shown weeks, while PlayState::storyWeek counts the full catalogue.
class StoryMenu : public SongListFixture {
public:
    // The argument replaces the default save as a whole, so a test that adds scores or completed
    // weeks has to repeat the flashing entry.
    Ref<StoryMenuState> openStory(const std::string& save = R"({"flashing": true})") {
        return openScreen<StoryMenuState>(save);
    }
    static std::vector<std::string> shownWeeks(const StoryMenuState& menu) {
        std::vector<std::string> names;
        for (const auto& week : menu.loadedWeeks) names.push_back(week->fileName);
        return names;
    }
    // Gives the position among the shown weeks, not in the full catalogue, and -1 for a week that
    // is not shown. The lock test uses that -1 as its check for a hidden week.
    static int shownIndex(const StoryMenuState& menu, const std::string& week) {
        auto names = shownWeeks(menu);
        auto it = std::find(names.begin(), names.end(), week);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    }
    // Selects a shown week through changeWeek and changeDifficulty(0), as a key would.
    static void select(StoryMenuState& menu, const std::string& week) {
        // changeWeek takes a step, not a position: going from index 3 to index 1 passes -2. The
        // week must be shown, since the -1 of a missing name would be turned into a step as well.
        menu.changeWeek(shownIndex(menu, week) - StoryMenuState::curWeek);
        menu.changeDifficulty(0);
    }
    static std::vector<std::string> characterNames(const StoryMenuState& menu) {
        std::vector<std::string> names;
        // An unset character becomes the text "null", which keeps it apart from "", the name of a
        // slot that the week leaves empty.
        for (const auto& figure : menu.grpWeekCharacters->members) names.push_back(figure->character.value_or("null"));
        return names;
    }
};

TEST_F(StoryMenu, ListsTheStoryWeeksWithTheSelectedWeeksParts) {
    auto menu = openStory();
    ASSERT_TRUE(menu);
    // extras is hidden from story mode; hidden-demo is locked and hidden; locked-demo is shown locked.
    const std::vector<std::string> expected{"tutorial", "week1", "week2", "week3", "week4",      "week5",
                                            "week6",    "week7", "locked-demo"};
    EXPECT_EQ(shownWeeks(*menu), expected);
    ASSERT_EQ(menu->grpWeekText->members.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& title = menu->grpWeekText->members[i];
        EXPECT_EQ(title->graphic, Paths::image("storymenu/" + expected[i])) << i;
        // With the first week selected, each title's targetY is simply its own index.
        EXPECT_DOUBLE_EQ(title->targetY, static_cast<double>(i)) << i;
        // Centred on the 1280 pixel screen by its own width: a title 400 wide would stand at 440.
        EXPECT_DOUBLE_EQ(title->x, (1280 - title->width) / 2) << i;
        // Full alpha needs a week that is both selected and unlocked; the lock test finds 0.6 on a
        // selected week that is locked.
        EXPECT_DOUBLE_EQ(title->alpha(), i == 0 ? 1 : 0.6) << i;
    }
    // One padlock, beside the locked week's own title.
    ASSERT_EQ(menu->grpLocks->members.size(), 1u);
    const auto& lock = menu->grpLocks->members[0];
    // The ID ties the padlock to a title by its index in the shown list, and locked-demo is the
    // ninth entry there.
    EXPECT_EQ(lock->ID, 8);
    EXPECT_DOUBLE_EQ(lock->x, menu->grpWeekText->members[8]->x + menu->grpWeekText->members[8]->width + 10);
    EXPECT_DOUBLE_EQ(lock->y, menu->grpWeekText->members[8]->y);
    EXPECT_EQ(lock->animation->curAnim->name, "lock");

    // The tutorial week: its first character slot is empty (hidden).
    EXPECT_EQ(characterNames(*menu), (std::vector<std::string>{"", "bf", "gf"}));
    // The empty slot keeps its figure in the group, so the group still has three members and the
    // indexes of the other two do not move.
    EXPECT_FALSE(menu->grpWeekCharacters->members[0]->visible);
    // The three slots are 320 pixels apart, a quarter of the screen's width.
    const double xs[] = {170, 490, 810};
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(menu->grpWeekCharacters->members[k]->x, xs[k]) << k;
        EXPECT_DOUBLE_EQ(menu->grpWeekCharacters->members[k]->y, 70) << k;
    }
    EXPECT_EQ(menu->txtWeekTitle->text(), "LEARNING THE ROPES");
    // Right-aligned with a margin of 10, so x depends on the measured text: a title 300 wide would
    // start at 970.
    EXPECT_DOUBLE_EQ(menu->txtWeekTitle->x, 1280 - (menu->txtWeekTitle->width + 10));
    EXPECT_DOUBLE_EQ(menu->txtWeekTitle->alpha(), 0.7);
    // Every song name is put in capitals and followed by a line break, so even a single song
    // leaves one at the end.
    EXPECT_EQ(menu->txtTracklist->text(), "TUTORIAL\n");
    // The mask drops the alpha byte, which leaves only red, green and blue to compare.
    EXPECT_EQ(menu->txtTracklist->color() & 0xFFFFFF, 0xE55777u);
    EXPECT_EQ(menu->scoreText->text(), "WEEK SCORE:0");
    EXPECT_TRUE(menu->bgSprite->visible);
    EXPECT_EQ(menu->bgSprite->graphic, Paths::image("menubackgrounds/menu_stage"));
    EXPECT_EQ(PlayState::storyWeek, 0);
    EXPECT_TRUE(PlayState::isStoryMode);

    // Arrows beside the first title, the difficulty picture between them.
    const auto& first = menu->grpWeekText->members[0];
    EXPECT_DOUBLE_EQ(menu->leftArrow->x, first->x + first->width + 10);
    // The distance covers the 60 pixel offset and the 308 pixel span by which the picture is
    // placed, with 8 pixels left over.
    EXPECT_DOUBLE_EQ(menu->rightArrow->x, menu->leftArrow->x + 376);
    EXPECT_EQ(menu->sprDifficulty->graphic, Paths::image("menudifficulties/normal"));
    EXPECT_TRUE(menu->difficultySelectors->visible);

    // Draw order: titles, black bar, padlocks, selectors, band, background, characters, label, tracks, texts.
    step();
    // The frame stepped just before fills the camera's draw list. Objects are compared by address,
    // so two sprites with the same picture cannot be mixed up.
    std::vector<const void*> drawn;
    for (const auto& item : FlxG::camera->drawList()) drawn.push_back(item.object);
    // An object that was not drawn gets the list's length as its position. It then fails the
    // comparison with the object after it in the order; the last one has no such neighbour, which
    // is why it is also compared with drawn.back().
    auto at = [&](const void* object) { return std::find(drawn.begin(), drawn.end(), object) - drawn.begin(); };
    // One object stands for each layer. The character is the second figure because the tutorial
    // week's first one is hidden.
    const std::vector<const void*> order{menu->grpWeekText->members[0].get(), lock.get(), menu->leftArrow.get(),
                                         menu->bgSprite.get(), menu->grpWeekCharacters->members[1].get(),
                                         menu->txtTracklist.get(), menu->scoreText.get(), menu->txtWeekTitle.get()};
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(at(order[i - 1]), at(order[i])) << i;
    EXPECT_EQ(drawn.back(), menu->txtWeekTitle.get());
}

TEST_F(StoryMenu, StaticsAreReachableByName) {
    const ClassInfo* cls = Type::resolveClass("StoryMenuState");
    ASSERT_NE(cls, nullptr);
    // Written by name and read back from the C++ variable, so a registration that kept a copy of
    // its own would fail here.
    Reflect::setStatic(cls, "curWeek", 2);
    EXPECT_EQ(StoryMenuState::curWeek, 2);
    Reflect::setStatic(cls, "lastDifficultyName", "Hard");
    EXPECT_EQ(StoryMenuState::lastDifficultyName, "Hard");
    EXPECT_TRUE(Reflect::getStatic(cls, "weekCompleted").isMap());
    EXPECT_NE(Type::resolveClass("MenuItem"), nullptr);
}

// ---- Locks ------------------------------------------------------------------

struct LockCase {
    const char* name;
    const char* completed;  // weekCompleted entries as $map pairs
    // The two outcomes belong to different weeks: locked-demo opens once week1 is completed, while
    // hidden-demo appears only in the case that completes week2 too.
    bool lockedDemoLocked;
    bool hiddenDemoShown;
};

class StoryMenuLocks : public StoryMenu, public ::testing::WithParamInterface<LockCase> {};

TEST_P(StoryMenuLocks, PadlocksHiddenWeeksAndTheRefusal) {
    const LockCase& c = GetParam();
    // The pairs are spliced into the outer list of the map, so the entry for week1 becomes a list
    // holding one pair, and an empty text gives an empty map.
    auto menu = openStory(std::string(R"({"flashing": true, "weekCompleted": {"$map": [)") + c.completed + "]}}");
    ASSERT_TRUE(menu);
    EXPECT_EQ(shownIndex(*menu, "hidden-demo") >= 0, c.hiddenDemoShown);
    EXPECT_EQ(menu->grpLocks->members.size(), c.lockedDemoLocked ? 1u : 0u);
    select(*menu, "locked-demo");
    // Valid only after the select above, which has moved curWeek to locked-demo. The week is
    // looked up by name because hidden-demo may shift the positions once it is shown.
    const auto& title = menu->grpWeekText->members[StoryMenuState::curWeek];
    EXPECT_DOUBLE_EQ(title->alpha(), c.lockedDemoLocked ? 0.6 : 1);
    EXPECT_EQ(menu->difficultySelectors->visible, !c.lockedDemoLocked);
    tap(FlxKey::ENTER);
    // ENTER has two outcomes that exclude each other: a locked week plays cancelMenu once and
    // selects nothing, an open one plays confirmMenu once, is selected and flashes its title.
    EXPECT_EQ(menu->selectedWeek, !c.lockedDemoLocked);
    EXPECT_EQ(playsOf("cancelMenu").size(), c.lockedDemoLocked ? 1u : 0u);
    EXPECT_EQ(playsOf("confirmMenu").size(), c.lockedDemoLocked ? 0u : 1u);
    EXPECT_EQ(title->isFlashing, !c.lockedDemoLocked);
}

// A week counts as completed only with the boolean true: a missing entry, false and the text
// "true" all leave the padlock on. The last argument names each case in the test report, so the
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Progress, StoryMenuLocks,
    ::testing::Values(LockCase{"Week1Absent", "", true, false},
                      LockCase{"Week1False", R"(["week1", false])", true, false},
                      LockCase{"Week1True", R"(["week1", true])", false, false},
                      LockCase{"Week1TextTrue", R"(["week1", "true"])", true, false},
                      LockCase{"Week2Completed", R"(["week1", true], ["week2", true])", false, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(StoryMenu, AHiddenWeekBetweenTwoShownOnesIsCountedInTheWeekIndex) {
    // Builds a week that differs only in its song and its extra fields. The extra text starts with
    // its own comma because it is appended straight after the storyName value.
    auto week = [](const std::string& extra, const std::string& song = "Tutorial") {
        return weekJson(R"([[")" + song + R"(", "gf", [1, 2, 3]]])",
                        R"(, "weekCharacters": ["dad", "bf", "gf"], "weekBackground": "stage", "storyName": "S")" +
                            extra);
    };
    // No week here is called "x", so a week that waits for it can't be unlocked. An empty
    // weekBefore, by contrast, leaves neverLocked open even though startUnlocked is false. "after"
    // has a song of its own, so the last check can tell it from its neighbours.
    useWeeks({{"open", week("")},
              {"hidden", week(R"(, "startUnlocked": false, "weekBefore": "x", "hiddenUntilUnlocked": true)")},
              {"after", week("", "Daybreak")},
              {"locked", week(R"(, "startUnlocked": false, "weekBefore": "x")")},
              {"neverLocked", week(R"(, "startUnlocked": false, "weekBefore": "")")},
              {"tail", week("")}});
    auto menu = openStory();
    ASSERT_TRUE(menu);
    EXPECT_EQ(shownWeeks(*menu), (std::vector<std::string>{"open", "after", "locked", "neverLocked", "tail"}));
    ASSERT_EQ(menu->grpLocks->members.size(), 1u);
    // The shown list is open 0, after 1, locked 2; the hidden week takes no place in it.
    EXPECT_EQ(menu->grpLocks->members[0]->ID, 2);
    select(*menu, "after");
    // The same week has two numbers: "after" is at 1 in the shown list and at 2 in the catalogue,
    // because "hidden" sits between it and "open".
    EXPECT_EQ(PlayState::storyWeek, 2);
    select(*menu, "neverLocked");
    // Visible selectors are the sign of an unlocked week, as in the lock cases.
    EXPECT_TRUE(menu->difficultySelectors->visible);
    // The padlock follows its own title and shows only below the middle of the screen.
    select(*menu, "locked");
    // A selection only gives the titles new targets; the second lets them move there before
    // positions are compared.
    seconds(1);
    const auto& lock = menu->grpLocks->members[0];
    EXPECT_DOUBLE_EQ(lock->y, menu->grpWeekText->members[2]->y);
    EXPECT_TRUE(lock->visible);
    select(*menu, "tail");
    seconds(1);
    // 360 is half the screen's height of 720. With "tail" selected, the locked title is two rows
    // above the selection and so in the upper half.
    EXPECT_LT(lock->y, 360);
    EXPECT_FALSE(lock->visible);
    // Starting a week hands on its position in the full catalogue.
    select(*menu, "after");
    tap(FlxKey::ENTER);
    EXPECT_TRUE(menu->selectedWeek);
    EXPECT_EQ(PlayState::storyWeek, 2);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Daybreak");
}

// ---- Difficulties -----------------------------------------------------------

struct DifficultyCase {
    const char* name;
    const char* week;
    const char* text;  // nullptr: the week's own text
    const char* lastName;
    // The names expected after the week's text has been split and blank entries dropped; index is
    // a position in this list.
    std::vector<std::string> list;
    int index;
    const char* picture;
};

class StoryMenuDifficulties : public StoryMenu, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(StoryMenuDifficulties, KeepTheNameChosenLast) {
    const DifficultyCase& c = GetParam();
    auto menu = openStory();
    ASSERT_TRUE(menu);
    // The text and the last name must both be in place before select, because changing the week is
    // what builds the list and picks the position in it.
    if (c.text) WeekData::weeksLoaded[c.week]->difficulties = c.text;
    StoryMenuState::lastDifficultyName = c.lastName;
    select(*menu, c.week);
    EXPECT_EQ(CoolUtil::difficulties, c.list);
    EXPECT_EQ(menu->curDifficulty, c.index);
    EXPECT_EQ(menu->sprDifficulty->graphic, Paths::image(c.picture));
    // A difficulty name read from outside the list would turn up as "null" in a week's score key,
    // so every stored key is searched for it.
    for (const Value& key : Highscore::weekScores->keys())
        EXPECT_EQ(key.toString().find("null"), std::string::npos) << key.toString();
}

// Each case fixes one rule: a remembered name that is in the list wins, wherever it stands; blank
// entries between commas are dropped; a text that begins with an empty entry leaves the standard
// three names in place. In BlanksFirst the remembered "Easy" does not equal "Easy ", yet position
// 0 is still the result.
INSTANTIATE_TEST_SUITE_P(
    Lists, StoryMenuDifficulties,
    ::testing::Values(
        // "Normal, Hard" with "Easy" chosen last: position 1, which is Hard.
        DifficultyCase{"NormalHardLastEasy", "week7", nullptr, "Easy", {"Normal", "Hard"}, 1, "menudifficulties/hard"},
        DifficultyCase{"NormalHardLastNormal", "week7", nullptr, "Normal", {"Normal", "Hard"}, 0,
                       "menudifficulties/normal"},
        DifficultyCase{"FourLastExpert", "week3", nullptr, "Expert", {"Easy", "Normal", "Hard", "Expert"}, 3,
                       "menudifficulties/expert"},
        // Blanks stay after the first name; its picture key ends in "-" (and does not exist).
        DifficultyCase{"Blanks", "week1", " Easy , , Hard ", "Hard", {"Easy ", "Hard"}, 1, "menudifficulties/hard"},
        DifficultyCase{"BlanksFirst", "week1", " Easy , , Hard ", "Easy", {"Easy ", "Hard"}, 0,
                       "menudifficulties/easy-"},
        // One entry after a week on Hard: no score read outside the list.
        DifficultyCase{"OneEntryAfterHard", "week1", "Normal", "Hard", {"Normal"}, 0, "menudifficulties/normal"},
        DifficultyCase{"LeadingComma", "week1", ",Hard", "Hard", {"Easy", "Normal", "Hard"}, 2,
                       "menudifficulties/hard"}),
    [](const auto& info) { return info.param.name; });

TEST_F(StoryMenu, TheDifficultyPictureDropsInOnlyWhenItChanges) {
    auto menu = openStory();
    ASSERT_TRUE(menu);
    // Longer than the 0.07 s of a drop-in, so one begun while the menu opened is over and the
    // tween seen below belongs to the key.
    seconds(0.2);
    tap(FlxKey::RIGHT);  // Hard; the tap's second frame has run 1/60 s of the tween
    const auto& picture = menu->sprDifficulty;
    EXPECT_EQ(picture->graphic, Paths::image("menudifficulties/hard"));
    // The spare room is divided by three, not two, so the picture is not centred: one 200 wide has
    // 108 spare and stands 96 to the right of the arrow.
    EXPECT_DOUBLE_EQ(picture->x, menu->leftArrow->x + 60 + (308 - picture->width) / 3);
    ASSERT_TRUE(menu->tweenDifficulty);
    // The picture falls 30 pixels, from 15 above the arrow's y to 15 below it.
    const double from = menu->leftArrow->y - 15;
    // With a FRAME of 1/60 s, 2 * FRAME / 0.07 is about 0.476, so the picture has fallen about
    // 14.3 of the 30 pixels, and alpha, which runs from 0 to 1, is at 0.476.
    EXPECT_NEAR(picture->y, from + 30 * (2 * FRAME / 0.07), 1e-6);
    EXPECT_NEAR(picture->alpha(), 2 * FRAME / 0.07, 1e-6);
    // Three more frames make five, or 0.083 s. Four would be 0.067 s, just short of the 0.07 s the
    // tween lasts.
    step(3);
    EXPECT_DOUBLE_EQ(picture->y, menu->leftArrow->y + 15);
    EXPECT_DOUBLE_EQ(picture->alpha(), 1);
    // The field is cleared when the tween ends, so a set field means that a drop-in is still
    // running.
    EXPECT_FALSE(menu->tweenDifficulty);
    // The same picture again starts nothing.
    menu->changeDifficulty(0);
    EXPECT_FALSE(menu->tweenDifficulty);
    EXPECT_DOUBLE_EQ(picture->y, menu->leftArrow->y + 15);
    // The arrows show "press" while held.
    driver->keyDown(FlxKey::LEFT);
    // The key stays down over this frame; a tap would have let it go again before the animation
    // could be checked.
    step();
    EXPECT_EQ(menu->leftArrow->animation->curAnim->name, "press");
    EXPECT_EQ(menu->rightArrow->animation->curAnim->name, "idle");
    driver->keyUp(FlxKey::LEFT);
    step();
    EXPECT_EQ(menu->leftArrow->animation->curAnim->name, "idle");
}

// ---- Score, texts and keys --------------------------------------------------

TEST_F(StoryMenu, WeekScoreEasesAndSnapsToTheStoredScore) {
    // A key without a suffix holds the score for Normal, the difficulty the menu opens on; Hard
    // has "-hard" added, as the reset test shows.
    auto menu = openStory(R"({"flashing": true, "weekScores": {"$map": [["week1", 12345]]}})");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->lerpScore, 0);
    tap(FlxKey::DOWN);
    EXPECT_EQ(menu->intendedScore, 12345);
    // Taken just after the key, when the easing has covered only part of the way.
    int previous = menu->lerpScore;
    EXPECT_GT(previous, 0);
    EXPECT_LT(previous, 12345);
    // Waits for the exact number, not a near one: easing alone would only creep closer, so this
    // needs the final snap.
    ASSERT_TRUE(stepUntil([&] { return menu->lerpScore == 12345; }, 60));
    EXPECT_EQ(menu->scoreText->text(), "WEEK SCORE:12345");
}

TEST_F(StoryMenu, TrackListAndTheKeys) {
    auto menu = openStory();
    ASSERT_TRUE(menu);
    select(*menu, "week5");
    EXPECT_EQ(menu->txtTracklist->text(), "EGGNOG\nWINTER HORRORLAND\n");
    // Centred, then moved left by 35% of the width, which is 448 pixels: a text 300 wide would go
    // from 490 to 42. The tolerance allows for rounding in that sum.
    EXPECT_NEAR(menu->txtTracklist->x, (1280 - menu->txtTracklist->width) / 2 - 1280 * 0.35, 1e-9);
    EXPECT_EQ(characterNames(*menu), (std::vector<std::string>{"dad", "bf", "gf"}));

    // UP on the first week selects the last, DOWN on the last the first.
    select(*menu, "tutorial");
    tap(FlxKey::UP);
    EXPECT_EQ(StoryMenuState::curWeek, 8);
    // Exactly one, although select has changed the week several times: the scroll sound comes from
    // the key handling and not from changeWeek.
    EXPECT_EQ(playsOf("scrollMenu").size(), 1u);
    tap(FlxKey::DOWN);
    EXPECT_EQ(StoryMenuState::curWeek, 0);

    // UP then LEFT in one frame: the week changes, then the difficulty steps left.
    select(*menu, "week3");
    StoryMenuState::lastDifficultyName = "Normal";
    // A step of 0 stays on week3 but applies the name set above, which puts the difficulty on
    // Normal, position 1 in that week's list.
    menu->changeWeek(0);
    driver->keyDown(FlxKey::UP);
    driver->keyDown(FlxKey::LEFT);
    // Both presses fall into this one frame. UP goes from week3 to week2 with Normal kept, and
    // LEFT then steps from Normal to Easy.
    step();
    driver->keyUp(FlxKey::UP);
    driver->keyUp(FlxKey::LEFT);
    step();
    EXPECT_EQ(menu->loadedWeeks[StoryMenuState::curWeek]->fileName, "week2");
    EXPECT_EQ(menu->curDifficulty, 0);
    EXPECT_EQ(StoryMenuState::lastDifficultyName, "Easy");
}

TEST_F(StoryMenu, AcceptStartsTheWeekOnceAndASecondLaterTheGame) {
    // Created before the menu, so that output from its opening is caught as well.
    TraceCapture trace;
    auto menu = openStory();
    ASSERT_TRUE(menu);
    select(*menu, "week5");
    tap(FlxKey::RIGHT);  // Hard
    tap(FlxKey::ENTER);
    tap(FlxKey::ENTER);
    EXPECT_TRUE(menu->selectedWeek);
    EXPECT_TRUE(menu->stopspamming);
    // The second ENTER came while the start was already under way and must not play the sound or
    // start the week again.
    EXPECT_EQ(playsOf("confirmMenu").size(), 1u);
    EXPECT_TRUE(menu->grpWeekText->members[StoryMenuState::curWeek]->isFlashing);
    // The second figure is this week's bf.
    EXPECT_EQ(menu->grpWeekCharacters->members[1]->animation->curAnim->name, "confirm");
    std::vector<std::string> playlist(PlayState::storyPlaylist.begin(), PlayState::storyPlaylist.end());
    EXPECT_EQ(playlist, (std::vector<std::string>{"Eggnog", "Winter Horrorland"}));
    EXPECT_TRUE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::storyDifficulty, 2);
    // Here the catalogue position equals the shown one, since no hidden week comes before week5.
    EXPECT_EQ(PlayState::storyWeek, 5);
    EXPECT_EQ(PlayState::campaignScore, 0);
    EXPECT_EQ(PlayState::campaignMisses, 0);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Eggnog");
    // Keys are over: the week stays and BACK does nothing.
    tap(FlxKey::DOWN);
    tap(FlxKey::ESCAPE);
    EXPECT_FALSE(menu->movedBack);
    EXPECT_EQ(menu->loadedWeeks[StoryMenuState::curWeek]->fileName, "week5");
    // The folder message belongs to the delayed step: it must be absent during the wait and
    // present once the game has been reached.
    EXPECT_FALSE(trace.contains("Setting asset folder to"));
    // The limit leaves room for the one second wait and the change of state after it.
    ASSERT_TRUE(stepUntil([this] { return current<PlayState>() != nullptr; }, 120));
    EXPECT_TRUE(trace.contains("Setting asset folder to"));
}

TEST_F(StoryMenu, AWeekThatCannotStartChangesNothing) {
    TraceCapture trace;
    auto menu = openStory();
    ASSERT_TRUE(menu);
    select(*menu, "week1");
    // Swapped in after the week was selected, so the menu looks normal and the failure shows up
    // only when ENTER tries to load the song.
    WeekData::weeksLoaded["week1"]->songs = ValueArray::make({ValueArray::make({"No Such Song", "dad"})});
    PlayState::storyWeek = 99;
    tap(FlxKey::ENTER);
    EXPECT_TRUE(trace.contains("Cannot start week week1"));
    EXPECT_FALSE(menu->selectedWeek);
    // Has to stay false, or the next ENTER would be swallowed and the second failure below could
    // not be reached.
    EXPECT_FALSE(menu->stopspamming);
    EXPECT_FALSE(menu->grpWeekText->members[StoryMenuState::curWeek]->isFlashing);
    EXPECT_EQ(playsOf("cancelMenu").size(), 1u);
    EXPECT_TRUE(playsOf("confirmMenu").empty());
    // Neither the song nor the playlist may be left half filled by an attempt that failed.
    EXPECT_TRUE(PlayState::SONG.isNull());
    EXPECT_EQ(PlayState::storyPlaylist.size(), 0u);
    // The second way to fail: with no songs there is nothing to load, and the message gives that
    // reason instead.
    WeekData::weeksLoaded["week1"]->songs = ValueArray::make();
    tap(FlxKey::ENTER);
    EXPECT_TRUE(trace.contains("it has no songs"));
    EXPECT_FALSE(menu->selectedWeek);
    // The menu still takes keys.
    tap(FlxKey::DOWN);
    EXPECT_EQ(menu->loadedWeeks[StoryMenuState::curWeek]->fileName, "week2");
}

TEST_F(StoryMenu, ResetOverlayErasesTheWeekScore) {
    // Two scores for one week, so that erasing the Hard one can be seen to leave the Normal one
    // alone.
    auto menu = openStory(R"({"flashing": true, "weekScores": {"$map": [["week2-hard", 777], ["week2", 55]]}})");
    ASSERT_TRUE(menu);
    select(*menu, "week2");
    tap(FlxKey::RIGHT);
    EXPECT_EQ(menu->intendedScore, 777);
    tap(FlxKey::R);
    // The menu stops updating under the overlay, so the keys tapped below reach the overlay only.
    // Closing it turns updating on again.
    EXPECT_FALSE(menu->persistentUpdate);
    step();
    auto overlay = refCast<ResetScoreSubState>(menu->subState);
    ASSERT_TRUE(overlay);
    // The overlay is given the position in the full catalogue, as PlayState::storyWeek is, and not
    // curWeek.
    EXPECT_EQ(overlay->week, static_cast<int>(std::find(WeekData::weeksList.begin(), WeekData::weeksList.end(),
                                                        "week2") -
                                              WeekData::weeksList.begin()));
    EXPECT_EQ(overlay->difficulty, 2);
    EXPECT_EQ(overlay->alphabetArray[1]->text, "Week 2 (Hard)?");
    // LEFT moves the choice to the answer that erases, and ENTER confirms it.
    tap(FlxKey::LEFT);
    tap(FlxKey::ENTER);
    EXPECT_FALSE(menu->subState);
    EXPECT_TRUE(menu->persistentUpdate);
    // Closing the overlay makes the menu read the score again without a change of week.
    EXPECT_EQ(menu->intendedScore, 0);
    Value save = readSave();
    EXPECT_EQ(save.get("weekScores").get("week2-hard").toInt(), 0);
    EXPECT_EQ(save.get("weekScores").get("week2").toInt(), 55);
    // The easing works downwards too and has to land exactly on 0.
    ASSERT_TRUE(stepUntil([&] { return menu->lerpScore == 0; }, 60));
}

TEST_F(StoryMenu, BackReturnsToTheMainMenu) {
    auto menu = openStory();
    ASSERT_TRUE(menu);
    tap(FlxKey::ESCAPE);
    EXPECT_TRUE(menu->movedBack);
    EXPECT_EQ(playsOf("cancelMenu").size(), 1u);
    // Leaving is not instant, so a key pressed on the way out must not move the selection.
    tap(FlxKey::DOWN);
    EXPECT_EQ(StoryMenuState::curWeek, 0);
    ASSERT_TRUE(stepUntil([this] { return current<MainMenuState>() != nullptr; }, 90));
}

TEST_F(StoryMenu, ReopensOnTheSameWeek) {
    // Set before the menu exists, as an earlier visit would have left them; opening must start
    // from these values.
    StoryMenuState::curWeek = 3;
    StoryMenuState::lastDifficultyName = "Expert";
    auto menu = openStory();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->loadedWeeks[StoryMenuState::curWeek]->fileName, "week3");
    EXPECT_EQ(CoolUtil::difficulties[menu->curDifficulty], "Expert");
    stop();
    // Far past the nine shown weeks, as after a change to a shorter list; the menu falls back to
    // the first week instead of reading outside its list.
    StoryMenuState::curWeek = 40;
    menu = openStory();
    ASSERT_TRUE(menu);
    EXPECT_EQ(StoryMenuState::curWeek, 0);
}

// ---- Fixture catalogues -----------------------------------------------------

TEST_F(StoryMenu, AWeekWithoutABackgroundShowsTheYellowBand) {
    // Leaves out weekBackground and names only two characters, so both gaps are tested by one
    // week.
    useWeeks({{"plain", weekJson(R"([["Tutorial", "gf", [1, 2, 3]]])",
                                 R"(, "weekCharacters": ["dad", "bf"], "storyName": "Plain")")}});
    auto menu = openStory();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->bgSprite->visible);
    // A two-name list: the third character is the default.
    EXPECT_EQ(characterNames(*menu), (std::vector<std::string>{"dad", "bf", "bf"}));
    // The band is looked for among the menu's own members by its y of 56. The background sprite is
    // excluded by identity because it may share that y.
    Ref<FlxSprite> band;
    for (const auto& member : menu->members)
        if (auto sprite = refCast<FlxSprite>(member); sprite && sprite->y == 56 && sprite != menu->bgSprite) band = sprite;
    ASSERT_TRUE(band);
    EXPECT_EQ(band->width, 1280);
    EXPECT_EQ(band->height, 386);
    EXPECT_TRUE(band->visible);
}

TEST_F(StoryMenu, AnEmptyListShowsNoWeekAndOnlyBackActs) {
    // Two different reasons for not being listed: one week is locked and hidden until unlocked,
    // the other is kept out of story mode altogether.
    useWeeks({{"hidden", weekJson(R"([["Tutorial", "gf", [1, 2, 3]]])",
                                  R"(, "startUnlocked": false, "weekBefore": "x", "hiddenUntilUnlocked": true)")},
              {"storyless", weekJson(R"([["Tutorial", "gf", [1, 2, 3]]])", R"(, "hideStoryMode": true)")}});
    auto menu = openStory();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->loadedWeeks.empty());
    EXPECT_FALSE(menu->difficultySelectors->visible);
    // The figures are still created without a week, only hidden.
    for (const auto& figure : menu->grpWeekCharacters->members) EXPECT_FALSE(figure->visible);
    // Each of these keys would otherwise act on the selected week, which does not exist here, so
    // each one must be ignored. Any overlay or start would show in the two checks that follow.
    for (int key : {FlxKey::DOWN, FlxKey::UP, FlxKey::LEFT, FlxKey::RIGHT, FlxKey::ENTER, FlxKey::R}) tap(key);
    EXPECT_FALSE(menu->subState);
    EXPECT_FALSE(menu->selectedWeek);
    tap(FlxKey::ESCAPE);
    ASSERT_TRUE(stepUntil([this] { return current<MainMenuState>() != nullptr; }, 90));
}

}  // namespace
