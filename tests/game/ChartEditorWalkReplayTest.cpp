// The whole chart-editor walk replayed headless with the walk's own inputs,
// where the window's timing jitter is gone: from the main menu the editor key
// and "Chart Editor" open the editor on the default "Test" chart; a run of
// notes one step apart in one lane, notes in other lanes and an event are
// placed on its first section; the test play of that section takes a press
// of the run's key at each of its notes as a hit, plays the opponent's note
// itself and counts the untouched player note as a miss; ESC returns to a new
// editor on the same section, and BACKSPACE to the editor menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChartEditorFixture.h"
#include "Conductor.h"
#include "MainMenuState.h"
#include "core/ValueArray.h"
#include "editors/EditorPlayState.h"
#include "editors/MasterEditorMenu.h"
#include "flixel/input/FlxKey.h"

namespace {

// The Test chart: 150 beats a minute, a step of 100 ms.
constexpr double STEP_MS = 100;
// The run: lane 0 (the player's left in a must-hit section), steps 4 to 11.
constexpr int RUN_LANE = 0;
constexpr int RUN_FIRST_STEP = 4;
constexpr int RUN_LENGTH = 8;
// The notes in other lanes: the player's up (lane 2, never pressed) and the
// opponent's down (lane 5).
constexpr double PLAYER_UP_MS = 1300;
constexpr double OPPONENT_DOWN_MS = 1400;
constexpr double EVENT_MS = 200;

class ChartEditorWalkReplay : public ChartEditorFixture {
protected:
    // The main menu as the first screen, past its fade-in.
    void openMainMenu() {
        writeAnsweredSave();
        start(afterStartUp([] { return Ref<FlxState>(makeRef<MainMenuState>()); }));
        stepUntil([] { return !wipeOpen(); }, 90);
    }
    // Taps key until the screen is a T past its fade-in.
    template <class T>
    Ref<T> tapUntil(int key) {
        for (int tries = 0; tries < 3; ++tries) {
            tap(key);
            if (stepUntil([this] { return current<T>() && !wipeOpen(); }, 120)) return current<T>();
        }
        return nullptr;
    }

    // The entries the walk places, written as the grid's clicks write them.
    static void placeWalkEntries(const Ref<ChartingState>& editor) {
        ArrayRef notes = editor->sectionAt(0).getArray("sectionNotes");
        for (int i = 0; i < RUN_LENGTH; ++i)
            notes->push(Value(ValueArray::make({Value((RUN_FIRST_STEP + i) * STEP_MS), Value(RUN_LANE), Value(0)})));
        notes->push(Value(ValueArray::make({Value(PLAYER_UP_MS), Value(2), Value(0)})));
        notes->push(Value(ValueArray::make({Value(OPPONENT_DOWN_MS), Value(5), Value(0)})));
        ArrayRef event = ValueArray::make({Value("Hey!"), Value(""), Value("")});
        editor->events()->push(Value(ValueArray::make({Value(EVENT_MS), Value(ValueArray::make({Value(event)}))})));
        editor->updateGrid();
    }

    // The test play of the shown section, opened as the editor's ESC opens it.
    Ref<EditorPlayState> openTestPlay(const Ref<ChartingState>& editor) {
        FlxG::switchState(makeRef<EditorPlayState>(editor->sectionStartTime()));
        stepUntil([this] { return current<EditorPlayState>() && !wipeOpen(); }, 120);
        return current<EditorPlayState>();
    }

    // Steps until the song clock reaches time (ms); false when it never does.
    bool stepToTime(double time) {
        return stepUntil([time] { return Conductor::songPosition >= time; }, 600);
    }

    int laneKey(const Ref<EditorPlayState>& play, int lane) const {
        return play->keysArray->at(static_cast<std::size_t>(lane)).at(0).toInt();
    }
};

TEST_F(ChartEditorWalkReplay, TheWalksInputsReplayed) {
    openMainMenu();
    ASSERT_TRUE(current<MainMenuState>());
    ASSERT_TRUE(tapUntil<MasterEditorMenu>('7'));
    tap(FlxKey::UP);  // from "Week Editor" round to "Chart Editor"
    Ref<ChartingState> editor = tapUntil<ChartingState>(FlxKey::ENTER);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->_song.getString("song"), "Test");
    EXPECT_EQ(ChartingState::curSection, 0);

    placeWalkEntries(editor);
    // The run and the two other notes on the shown section, the event beside them.
    EXPECT_EQ(editor->curRenderedNotes->size(), static_cast<std::size_t>(RUN_LENGTH + 2 + 1));

    Ref<EditorPlayState> play = openTestPlay(editor);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->unspawnNotes.size() + play->notes->size(), static_cast<std::size_t>(RUN_LENGTH + 2));
    const int key = laneKey(play, RUN_LANE);
    for (int i = 0; i < RUN_LENGTH; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(stepToTime((RUN_FIRST_STEP + i) * STEP_MS - 8));
        tap(key);
        EXPECT_EQ(play->songHits, i + 1);
        EXPECT_EQ(play->combo, i + 1);
    }
    // The untouched player note passes and counts a miss; the opponent's
    // plays itself.
    ASSERT_TRUE(stepToTime(OPPONENT_DOWN_MS + 600));
    EXPECT_EQ(play->songHits, RUN_LENGTH);
    EXPECT_EQ(play->songMisses, 1);
    EXPECT_TRUE(play->notes->members.empty()) << "every note has left the screen";

    tap(FlxKey::ESCAPE);
    ASSERT_TRUE(stepUntil([this] { return current<ChartingState>() && !wipeOpen(); }, 120));
    editor = current<ChartingState>();
    EXPECT_EQ(ChartingState::curSection, 0) << "back on the section played";
    EXPECT_EQ(editor->sectionAt(0).getArray("sectionNotes")->size(), static_cast<std::size_t>(RUN_LENGTH + 2))
        << "the test play leaves the chart as it was";

    EXPECT_TRUE(tapUntil<MasterEditorMenu>(FlxKey::BACKSPACE));
}

}  // namespace
