// The reset-score overlay: its question lines, icon and choices for a song
// and for a week, the fades, the Yes/No toggle, and what ACCEPT and BACK do
// to the stored scores.
#include <gtest/gtest.h>

#include <algorithm>

#include "Alphabet.h"
#include "HealthIcon.h"
#include "ResetScoreSubState.h"
#include "SongListFixture.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"

namespace {

// Opens the reset-score overlay on a real song list, drives it with key presses and frame steps,
// and checks both what it shows and what it leaves in the save. Each test goes through
// openOverlay, which starts a list on a given save, makes the overlay its substate and runs one
// frame. Tests that need a week's index open a list first, look the index up, and stop that list
// before the overlay's own one starts. The name lines and the answers are tables of cases;
// separate tests cover the fades with the toggle and a reset in week mode.
class ResetOverlay : public SongListFixture {
public:
    // The song list with the overlay opened on it.
    Ref<ResetScoreSubState> openOverlay(const std::string& song, int difficulty, const std::string& character,
                                        int week = -1, const std::string& save = R"({"flashing": true})") {
        list_ = openList(save);
        if (!list_) return nullptr;
        auto overlay = makeRef<ResetScoreSubState>(song, difficulty, character, week);
        // Stops the list from updating beneath its substate, so the arrow and accept keys tapped
        // later are not handled by the list as well.
        list_->persistentUpdate = false;
        list_->openSubState(overlay);
        // This frame already advances the fades once, and the fade test counts it in its sums.
        step();
        return list_->subState == overlay ? overlay : nullptr;
    }
    // An unknown name gives -1, which is also the mark of song mode, so the week must be in the
    // loaded list for a week test to mean anything.
    static int weekIndex(const std::string& name) {
        auto it = std::find(WeekData::weeksList.begin(), WeekData::weeksList.end(), name);
        return it == WeekData::weeksList.end() ? -1 : static_cast<int>(it - WeekData::weeksList.begin());
    }

    // Kept after opening so that a test can see the overlay close: list_->subState is empty once
    // an answer has been given.
    Ref<FreeplayState> list_;
};

struct LineCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* song;
    int difficulty;
    const char* character;
    const char* week;  // empty: song mode
    const char* line;
    // Scale of the name line; the icon's width, its overlap with the line and the shift to the
    // right all follow it.
    double size;
};

class ResetOverlayLines : public ResetOverlay, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ResetOverlayLines, NameLineSizeShiftAndIcon) {
    const LineCase& c = GetParam();
    // Opened only so that weekIndex has weeks to search; openOverlay starts another list for the
    // test itself.
    ASSERT_TRUE(openList());
    const int week = *c.week ? weekIndex(c.week) : -1;
    stop();
    auto overlay = openOverlay(c.song, c.difficulty, c.character, week);
    ASSERT_TRUE(overlay);
    ASSERT_EQ(overlay->alphabetArray.size(), 2u);
    const auto& question = overlay->alphabetArray[0];
    const auto& line = overlay->alphabetArray[1];
    EXPECT_EQ(question->text, "Reset the score of");
    EXPECT_DOUBLE_EQ(question->y, 180);
    EXPECT_EQ(line->text, c.line);
    EXPECT_DOUBLE_EQ(line->y, 270);
    EXPECT_DOUBLE_EQ(line->textSize, c.size);
    // The width comes from a second Alphabet with the same text and size, so the expected position
    // follows the letters instead of a fixed number.
    const double centred = (1280 - makeRef<Alphabet>(0, 0, c.line, true, false, 0.05, c.size)->getWidth()) / 2;
    const bool songMode = week == -1;
    EXPECT_NEAR(line->x, centred + (songMode ? 60 * c.size : 0), 1e-9);
    if (songMode) {
        ASSERT_TRUE(overlay->icon);
        EXPECT_EQ(overlay->icon->getCharacter(), c.character);
        EXPECT_FALSE(overlay->icon->isPlayer);
        // The scaled width is cut to whole pixels: 150 at full size, 120 at 0.8.
        EXPECT_DOUBLE_EQ(overlay->icon->width, static_cast<int>(150 * c.size));
        // The icon's right edge reaches 10 times the size into the line's left edge, which is 10
        // pixels at full size and 8 at 0.8.
        EXPECT_DOUBLE_EQ(overlay->icon->x, line->x - overlay->icon->width + 10 * c.size);
        EXPECT_DOUBLE_EQ(overlay->icon->y, line->y - 30);
    } else {
        EXPECT_FALSE(overlay->icon);
    }
    // The choices stand 150 below the name line, 200 either side of the centre.
    const double yesWidth = makeRef<Alphabet>(0, 0, "Yes", true)->getWidth();
    const double noWidth = makeRef<Alphabet>(0, 0, "No", true)->getWidth();
    EXPECT_DOUBLE_EQ(overlay->yesText->y, 420);
    EXPECT_DOUBLE_EQ(overlay->noText->y, 420);
    // Taking half the word's own width into account puts the middle of "Yes" at 440 and the middle
    // of "No" at 840, whatever their lengths.
    EXPECT_NEAR(overlay->yesText->x, (1280 - yesWidth) / 2 - 200, 1e-9);
    EXPECT_NEAR(overlay->noText->x, (1280 - noWidth) / 2 + 200, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ResetOverlayLines,
    ::testing::Values(
        // 16 characters: full size, 60 to the right.
        LineCase{"TutorialHard", "Tutorial", 2, "gf", "", "Tutorial (Hard)?", 1},
        // Over 18 characters: 0.8 size, 48 to the right, the icon at 0.8 of its width.
        LineCase{"LongSongName", "Winter Horrorland", 1, "dad", "", "Winter Horrorland (Normal)?", 0.8},
        // 18 characters exactly is not longer than 18.
        LineCase{"EighteenCharacters", "Ablaze Now", 2, "dad", "", "Ablaze Now (Hard)?", 1},
        // Characters count, not bytes: 17 characters in 19 bytes.
        LineCase{"AccentedLetters", "Caf\u00e9 No\u00ebl", 2, "dad", "", "Caf\u00e9 No\u00ebl (Hard)?", 1},
        // Week mode: the week's weekName, no icon, no shift.
        LineCase{"Week", "", 1, "", "week2", "Week 2 (Normal)?", 1},
        // A difficulty outside the list shows empty brackets.
        LineCase{"DifficultyOutsideTheList", "Tutorial", 7, "gf", "", "Tutorial ()?", 1},
        LineCase{"NegativeDifficulty", "Tutorial", -1, "gf", "", "Tutorial ()?", 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(ResetOverlay, FadesInAndTogglesBetweenNoAndYes) {
    auto overlay = openOverlay("Tutorial", 1, "gf");
    ASSERT_TRUE(overlay);
    // "No" is highlighted at first; the choices do not fade.
    EXPECT_FALSE(overlay->onYes);
    EXPECT_DOUBLE_EQ(overlay->noText->alpha(), 1);
    EXPECT_DOUBLE_EQ(overlay->noText->scale->x, 1);
    EXPECT_DOUBLE_EQ(overlay->yesText->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(overlay->yesText->scale->x, 0.75);
    EXPECT_DOUBLE_EQ(overlay->yesText->scale->y, 0.75);
    EXPECT_EQ(overlay->icon->animation->curAnim->curFrame(), 0);
    // One frame ran since it opened.
    EXPECT_NEAR(overlay->bg->alpha(), 1.5 * FRAME, 1e-9);
    EXPECT_NEAR(overlay->alphabetArray[0]->alpha(), 2.5 * FRAME, 1e-9);
    EXPECT_NEAR(overlay->icon->alpha(), 2.5 * FRAME, 1e-9);
    // With the opening frame this makes 12 frames: the background gains 1.5 a second and reaches
    // 0.3, the text gains 2.5 a second and reaches 0.5.
    step(11);  // 0.2 s
    EXPECT_NEAR(overlay->bg->alpha(), 0.3, 1e-9);
    EXPECT_NEAR(overlay->alphabetArray[1]->alpha(), 0.5, 1e-9);
    // At 0.5 s the plain sums would be 0.75 and 1.25, so the next checks show the caps of 0.6 and
    // 1.
    seconds(0.3);
    EXPECT_DOUBLE_EQ(overlay->bg->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(overlay->alphabetArray[0]->alpha(), 1);
    EXPECT_DOUBLE_EQ(overlay->icon->alpha(), 1);

    // Counted beforehand because the list may have played the same sound already; only the three
    // taps below should add to it.
    const std::size_t scrolls = playsOf("scrollMenu").size();
    tap(FlxKey::LEFT);
    EXPECT_TRUE(overlay->onYes);
    EXPECT_DOUBLE_EQ(overlay->yesText->alpha(), 1);  // 1.25, capped by the sprite
    EXPECT_DOUBLE_EQ(overlay->yesText->scale->x, 1);
    EXPECT_DOUBLE_EQ(overlay->noText->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(overlay->noText->scale->x, 0.75);
    // The losing face while "Yes" is highlighted.
    EXPECT_EQ(overlay->icon->animation->curAnim->curFrame(), 1);
    // The same key goes back to "No": either arrow flips the choice, neither one stands for a
    // fixed side.
    tap(FlxKey::LEFT);
    EXPECT_FALSE(overlay->onYes);
    EXPECT_EQ(overlay->icon->animation->curAnim->curFrame(), 0);
    tap(FlxKey::RIGHT);
    EXPECT_TRUE(overlay->onYes);
    const std::vector<double> volumes = playsOf("scrollMenu");
    ASSERT_EQ(volumes.size(), scrolls + 3);
    EXPECT_DOUBLE_EQ(volumes.back(), 1);
}

struct AnswerCase {
    const char* name;
    // The overlay starts on "No", so an odd number of presses ends on "Yes" and an even number,
    // such as 0 or 2, on "No".
    int leftPresses;
    int key;
    bool resets;
};

class ResetOverlayAnswers : public ResetOverlay, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ResetOverlayAnswers, OnlyYesWithAcceptResetsTheSong) {
    const AnswerCase& c = GetParam();
    // Difficulty 2 is stored under "tutorial-hard". The plain "tutorial" entry belongs to another
    // difficulty and must keep its 900 in every case.
    auto overlay = openOverlay("Tutorial", 2, "gf", -1,
                               R"({"flashing": true, "songScores": {"$map": [["tutorial-hard", 5000], ["tutorial", 900]]},
                                   "songRating": {"$map": [["tutorial-hard", 0.5]]}})");
    ASSERT_TRUE(overlay);
    for (int i = 0; i < c.leftPresses; ++i) tap(FlxKey::LEFT);
    tap(c.key);
    // Accepting and backing out both close the overlay with one cancel sound, whether or not a
    // score was reset.
    EXPECT_FALSE(list_->subState);
    EXPECT_EQ(playsOf("cancelMenu").size(), 1u);
    Value save = readSave();
    EXPECT_EQ(save.get("songScores").get("tutorial-hard").toInt(), c.resets ? 0 : 5000);
    EXPECT_DOUBLE_EQ(save.get("songRating").get("tutorial-hard").toFloat(), c.resets ? 0 : 0.5);
    EXPECT_EQ(save.get("songScores").get("tutorial").toInt(), 900);
}

INSTANTIATE_TEST_SUITE_P(Answers, ResetOverlayAnswers,
                         ::testing::Values(AnswerCase{"YesAccept", 1, FlxKey::ENTER, true},
                                           AnswerCase{"NoAccept", 0, FlxKey::ENTER, false},
                                           AnswerCase{"BackAfterYes", 1, FlxKey::ESCAPE, false},
                                           AnswerCase{"LeftTwiceAccept", 2, FlxKey::ENTER, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ResetOverlay, YesInWeekModeResetsTheWeekScore) {
    ASSERT_TRUE(openList());
    const int week = weekIndex("week2");
    stop();
    // Difficulty 1 uses the plain "week2" key, so the hard score beside it has to survive the
    // reset.
    auto overlay = openOverlay("", 1, "", week,
                               R"({"flashing": true, "weekScores": {"$map": [["week2", 12000], ["week2-hard", 3000]]}})");
    ASSERT_TRUE(overlay);
    // RIGHT and SPACE take the place of LEFT and ENTER here, which shows that the other keys work
    // too.
    tap(FlxKey::RIGHT);
    tap(FlxKey::SPACE);
    EXPECT_FALSE(list_->subState);
    Value save = readSave();
    EXPECT_EQ(save.get("weekScores").get("week2").toInt(), 0);
    EXPECT_EQ(save.get("weekScores").get("week2-hard").toInt(), 3000);
}

}  // namespace
