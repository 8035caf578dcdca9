// The whole chart-editor walk replayed headless with the walk's own inputs
// (the same keys, and clicks at the same window points), where the window's
// timing jitter is gone: from the main menu the editor key and "Chart
// Editor" open the editor on the default "Test" chart; the Charting tab's
// metronome, waveform and hit-sound boxes are ticked; clicks place a run of
// notes one step apart in lane 0, notes in other lanes and an event on the
// first section, and a second run on the next; SPACE plays the song past
// the first run, ticking the metronome on every beat and sounding each
// passed note once, and SPACE pauses it; ESC opens the test play of the
// section, where a press of the run's key at each of its notes is a hit and
// the one untouched player note a miss; ESC returns to a new editor on the
// same section with the chart unchanged, and BACKSPACE to the editor menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ChartEditorFixture.h"
#include "Conductor.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "core/ValueArray.h"
#include "editors/EditorPlayState.h"
#include "editors/MasterEditorMenu.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/input/FlxKey.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"

namespace {

// The Test chart: 150 beats a minute, a step of 100 ms, a section of 1600.
constexpr double STEP_MS = 100;
constexpr double SECTION_MS = 1600;
// Window points of the walk: the grid's top (the view on the strum line at
// the song's start), a cell 40 pixels, the event column first.
constexpr double GRID_LEFT = 280;
constexpr double GRID_TOP = 360;
// The runs in lane 0: steps 1 to 7 of the first section, 1 to 8 of the second.
const std::vector<int> FIRST_RUN = {1, 2, 3, 4, 5, 6, 7};
const std::vector<int> SECOND_RUN = {1, 2, 3, 4, 5, 6, 7, 8};
// The other entries of the first section: the player's up (lane 2) at step
// 8, the opponent's down (lane 5) at step 3, an event at step 2.
constexpr int PLAYER_UP_STEP = 8;
constexpr int OPPONENT_DOWN_STEP = 3;
constexpr int EVENT_STEP = 2;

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

    void clickAt(double x, double y) {
        driver->mouseMove(x, y);
        step();
        driver->mouseButton(0, true);
        step();
        driver->mouseButton(0, false);
        step();
    }
    // A grid cell: column 0 the events, 1 + n lane n.
    void clickCell(int column, int row) { clickAt(GRID_LEFT + 40 * column + 20, GRID_TOP + 40 * row + 20); }

    // Runs frames, writing down the song position at every start of a sound
    // of the metronome ("tick") or of a passed note ("hit").
    std::vector<std::pair<std::string, double>> record(int frames) {
        std::vector<std::pair<std::string, double>> starts;
        const Ref<Sound> tick = Paths::sound("Metronome_Tick");
        const Ref<Sound> hit = Paths::sound("hitsound");
        for (int frame = 0; frame <= frames; ++frame) {
            for (const auto& sound : FlxG::sound->list->members) {
                if (!sound || !seen_.insert(sound.get()).second) continue;
                kept_.push_back(sound);  // no address is used twice while recording
                if (sound->sound() == tick) starts.emplace_back("tick", Conductor::songPosition);
                if (sound->sound() == hit) starts.emplace_back("hit", Conductor::songPosition);
            }
            if (frame < frames) step();
        }
        return starts;
    }
    void forgetSounds() { record(0); }

    // Steps until the song clock reaches time (ms); false when it never does.
    bool stepToTime(double time) {
        return stepUntil([time] { return Conductor::songPosition >= time; }, 600);
    }

    static int laneKey(const Ref<EditorPlayState>& play, int lane) {
        return play->keysArray->at(static_cast<std::size_t>(lane)).at(0).toInt();
    }
    // The note entries of a section as (time, lane), in time order.
    static std::vector<std::pair<double, int>> notesOf(const Ref<ChartingState>& editor, int section) {
        std::vector<std::pair<double, int>> notes;
        ArrayRef list = editor->sectionAt(section).getArray("sectionNotes");
        for (std::size_t i = 0; list && i < list->size(); ++i)
            notes.emplace_back(list->at(i).at(0).toFloat(), list->at(i).at(1).toInt());
        std::sort(notes.begin(), notes.end());
        return notes;
    }

private:
    std::set<const FlxSound*> seen_;
    std::vector<Ref<FlxSound>> kept_;
};

TEST_F(ChartEditorWalkReplay, TheWalksInputsReplayed) {
    openMainMenu();
    ASSERT_TRUE(current<MainMenuState>());
    ASSERT_TRUE(tapUntil<MasterEditorMenu>('7'));
    tap(FlxKey::UP);  // from "Week Editor" round to "Chart Editor"
    Ref<ChartingState> editor = tapUntil<ChartingState>(FlxKey::ENTER);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(music());
    EXPECT_EQ(editor->_song.getString("song"), "Test");
    EXPECT_EQ(ChartingState::curSection, 0);

    // The Charting tab and its boxes.
    clickAt(930, 35);
    for (auto [x, y] : {std::pair{678, 68}, {678, 143}, {798, 143}, {678, 393}, {798, 393}}) clickAt(x, y);
    for (const Ref<FlxUICheckBox>& box : {editor->metronome, editor->waveformEnabled, editor->waveformUseInstrumental,
                                          editor->playSoundBf, editor->playSoundDad}) {
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->checked()) << box->getLabel()->text();
    }
    EXPECT_TRUE(editor->waveformPrinted);

    // The entries, as the walk clicks them.
    for (int row : FIRST_RUN) clickCell(1, row);
    clickCell(3, PLAYER_UP_STEP);
    clickCell(6, OPPONENT_DOWN_STEP);
    clickCell(0, EVENT_STEP);
    tap(FlxKey::D);
    ASSERT_EQ(ChartingState::curSection, 1);
    for (int row : SECOND_RUN) clickCell(1, row);
    tap(FlxKey::A);
    ASSERT_EQ(ChartingState::curSection, 0);

    std::vector<std::pair<double, int>> first;
    for (int row : FIRST_RUN) first.emplace_back(row * STEP_MS, 0);
    first.emplace_back(OPPONENT_DOWN_STEP * STEP_MS, 5);
    first.emplace_back(PLAYER_UP_STEP * STEP_MS, 2);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(notesOf(editor, 0), first);
    std::vector<std::pair<double, int>> second;
    for (int row : SECOND_RUN) second.emplace_back(SECTION_MS + row * STEP_MS, 0);
    EXPECT_EQ(notesOf(editor, 1), second);
    ASSERT_EQ(editor->events()->size(), 1u);
    EXPECT_EQ(editor->events()->at(0).at(0).toFloat(), EVENT_STEP * STEP_MS);

    // SPACE plays for a second: a tick at each beat passed (400 and 800 ms)
    // and a hit sound as each note is passed (the first run, the opponent's
    // down, the player's up), in time order; SPACE pauses.
    forgetSounds();
    tap(FlxKey::SPACE);
    ASSERT_TRUE(music()->playing());
    const auto played = record(60);
    tap(FlxKey::SPACE);
    std::vector<std::pair<std::string, double>> expected;
    // (In a frame the passed notes sound before the metronome.)
    for (const auto& [time, lane] : first) expected.emplace_back("hit", time);
    for (double beat : {400.0, 800.0}) expected.emplace_back("tick", beat);
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    ASSERT_EQ(played.size(), expected.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(played[i].first, expected[i].first);
        // Sounded in the first frame at or past its time.
        EXPECT_GE(played[i].second, expected[i].second);
        EXPECT_LT(played[i].second, expected[i].second + 1000.0 / 60 + 1e-6);
    }
    EXPECT_FALSE(music()->playing());
    const double pausedAt = music()->time();
    step(10);
    EXPECT_EQ(music()->time(), pausedAt) << "paused";
    EXPECT_EQ(ChartingState::curSection, 0);

    // The test play of the shown section.
    tap(FlxKey::ESCAPE);
    ASSERT_TRUE(stepUntil([this] { return current<EditorPlayState>() && !wipeOpen(); }, 120));
    Ref<EditorPlayState> play = current<EditorPlayState>();
    EXPECT_EQ(play->unspawnNotes.size() + play->notes->size(), first.size() + second.size());
    const int key = laneKey(play, 0);
    std::vector<double> runTimes;
    for (int row : FIRST_RUN) runTimes.push_back(row * STEP_MS);
    for (int row : SECOND_RUN) runTimes.push_back(SECTION_MS + row * STEP_MS);
    int pressed = 0;
    for (double time : runTimes) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(stepToTime(time - 8));
        tap(key);
        EXPECT_EQ(play->songHits, ++pressed);
    }
    // The untouched player note passes and counts a miss; the opponent's
    // plays itself.
    ASSERT_TRUE(stepToTime(runTimes.back() + 600));
    EXPECT_EQ(play->songHits, static_cast<int>(runTimes.size()));
    EXPECT_EQ(play->songMisses, 1);
    EXPECT_EQ(play->combo, static_cast<int>(runTimes.size())) << "a note that only passes leaves the combo";

    tap(FlxKey::ESCAPE);
    ASSERT_TRUE(stepUntil([this] { return current<ChartingState>() && !wipeOpen(); }, 120));
    editor = current<ChartingState>();
    EXPECT_EQ(ChartingState::curSection, 0) << "back on the section played";
    EXPECT_EQ(notesOf(editor, 0), first) << "the test play leaves the chart as it was";
    EXPECT_EQ(notesOf(editor, 1), second);

    EXPECT_TRUE(tapUntil<MasterEditorMenu>(FlxKey::BACKSPACE));
}

}  // namespace
