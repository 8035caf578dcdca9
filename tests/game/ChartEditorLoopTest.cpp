// The chart editor's frame: the song clock and the strum line following the
// music, the view turning with it, the keys (unless a field or an open list
// has the input), the position read-out, hit sounds and the metronome as the
// music passes, and the ways out of the editor.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "ChartEditorFixture.h"
#include "AttachedSprite.h"
#include "Conductor.h"
#include "FlxUIDropDownMenuCustom.h"
#include "editors/MasterEditorMenu.h"
#include "Note.h"
#include "PlayState.h"
#include "StrumNote.h"
#include "TitleState.h"
#include "core/Json.h"
#include "editors/EditorPlayState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"

namespace {

// Drives the chart editor the way a user does: tests hold keys, move the mouse and turn the wheel
// on the driver, step whole frames, and then read the editor, the music and the save. Input set on
// the driver is seen by the next stepped frame, so the helpers fix when keys and buttons go down
// and up. Sounds are found by scanning the sound list after a frame and comparing it with those
// already met; a test that jumps the music first calls forgetSounds(), so that record() reports
// just what follows.
class ChartEditorLoop : public ChartEditorFixture {
public:
    // The song's files go into the mods folder before the editor opens on the chart. Passing false
    // leaves that track's file out, which is how the tests get an editor without an instrumental
    // or voices.
    Ref<ChartingState> openFixture(bool instrumental = true, bool voices = true) {
        installFixtureSong(instrumental, voices);
        return openEditor(fixtureChart());
    }
    // The fixture chart with only its first `count` sections (the editor
    // appends one more as it opens).
    Ref<ChartingState> openFixtureSections(std::size_t count) {
        installFixtureSong();
        Value chart = fixtureChart();
        // The array is shared with the chart, so cutting or padding it changes the chart that is
        // opened. Padding uses section()'s defaults: 16 steps and no tempo change, so the added
        // sections keep the tempo that ran before them.
        ArrayRef list = chart.getArray("notes");
        if (list->size() > count) list->items.resize(count);
        while (list->size() < count) list->push(section());
        return openEditor(chart);
    }

    // A frame with these keys held down from its start (then released).
    void chord(std::initializer_list<int> keys) {
        // All keys go down before the one frame runs, so that frame sees them together and a
        // modifier such as SHIFT already counts for the key it goes with. The releases come after
        // the frame and are first seen by the next one.
        for (int key : keys) driver->keyDown(key);
        step();
        for (int key : keys) driver->keyUp(key);
    }
    // The second frame lets the editor see the release; without it, pressing the same key again at
    // once might not count as a new press. Each press therefore moves a playing song on by two
    // frames, which the timings in the tests have to allow for.
    void press(int key) {
        chord({key});
        step();
    }

    // A sound that started in a frame, with what the music stood at then.
    struct Played {
        std::string key;
        double pan;
        // Counted from the start of the record() call that found the sound, not from the start of
        // the test.
        int frame;
        // Read after the frame has run, so it lies at or a little past the moment that set the
        // sound off.
        double position;
    };
    // Runs frames, writing down every sound of these keys that starts.
    std::vector<Played> record(int frames, const std::vector<std::string>& keys) {
        std::vector<Played> played;
        for (int frame = 0; frame < frames; ++frame) {
            step();
            // The scan comes after the step, so it finds what that frame started. A sound whose
            // key is not asked for is marked as seen all the same, and a later record() with other
            // keys will not report it.
            newSounds([&](const Ref<FlxSound>& sound) {
                for (const std::string& key : keys)
                    if (sound->sound() == Paths::sound(key))
                        played.push_back({key, sound->pan(), frame, Conductor::songPosition});
            });
        }
        return played;
    }
    // Marks every sound playing now as seen, so record() reports only new ones.
    void forgetSounds() {
        newSounds([](const Ref<FlxSound>&) {});
    }
    // Calls found once for each sound object not met before, by its address. A known object that
    // starts again is not reported. insert() returns false in second for an address already in the
    // set, so the check and the marking are one step.
    void newSounds(const std::function<void(const Ref<FlxSound>&)>& found) {
        for (const auto& sound : FlxG::sound->list->members) {
            if (!sound || !seen_.insert(sound.get()).second) continue;
            kept_.push_back(sound);  // no address is used twice while recording
            found(sound);
        }
    }

    static int countOf(const std::vector<Played>& played, const std::string& key) {
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const Played& p) { return p.key == key; }));
    }

    // Visible pixels of the waveform picture.
    static int waveformPixels(const ChartingState& editor) {
        // A pixel is ARGB with alpha in the top eight bits, so shifting right by 24 leaves alpha
        // alone: 0xFF0000FF gives 255 and counts, 0x00FFFFFF gives 0 and does not. Faint pixels
        // count like solid ones.
        auto pixels = editor.waveformSprite->pixels();
        int count = 0;
        for (int y = 0; y < pixels->height(); ++y)
            for (int x = 0; x < pixels->width(); ++x) count += (pixels->getPixel32(x, y) >> 24) != 0;
        return count;
    }

    // A click in the middle of a widget on the fixed tab box.
    void clickOn(const FlxSprite& widget) {
        // The point is five pixels in from the widget's top left corner. The widget's position is
        // used as a screen position with no camera scroll taken off, so this suits widgets that do
        // not scroll, and the tab holding the widget must be selected first. Hover, press and
        // release each get a frame of their own.
        driver->mouseMove(widget.x + 5, widget.y + 5);
        step();
        driver->mouseButton(0, true);
        step();
        driver->mouseButton(0, false);
        step();
    }

private:
    // Addresses of the sounds already reported or forgotten.
    std::set<const FlxSound*> seen_;
    // Owning references to the sounds in seen_. Were a sound freed, a new one could get its
    // address and be taken for an old one. The list grows until the test ends.
    std::vector<Ref<FlxSound>> kept_;
};

// The save keys of the editor's seven preferences, for tests that check them all for a Bool,
// whether in the save's live data or in the slot as read back.
const char* const kPreferenceKeys[] = {"chart_waveform",    "chart_vortex",       "ignoreWarnings",
                                       "chart_playSoundBf", "chart_playSoundDad", "chart_metronome",
                                       "chart_noAutoScroll"};

TEST_F(ChartEditorLoop, PlaybackMovesTheStrumLineLightsTheReceptorsAndTurnsTheViewOnce) {
    auto editor = openFixture();
    ASSERT_TRUE(editor && music());
    // The flag is static and is set here without a click on its box, so a frame has to run before
    // the receptors are checked.
    ChartingState::vortex = true;  // the receptors show
    step();
    const double startY = editor->strumLine->y;
    EXPECT_DOUBLE_EQ(startY, 0);
    for (const auto& receptor : editor->strumLineNotes->members) EXPECT_DOUBLE_EQ(receptor->alpha(), 0.35);

    press(FlxKey::SPACE);
    ASSERT_TRUE(music()->playing());
    EXPECT_TRUE(editor->vocals->playing());
    seconds(0.5);
    const double at = music()->time();
    // Compared with the editor's own conversion from time to height, within half a pixel, so the
    // test does not repeat the grid's scale.
    EXPECT_NEAR(editor->strumLine->y, editor->getYfromStrum(at), 0.5) << "zoom 1: the strum line on the music";
    EXPECT_GT(editor->strumLine->y, startY);
    EXPECT_DOUBLE_EQ(editor->camPos->y, editor->strumLine->y);
    for (const auto& receptor : editor->strumLineNotes->members) {
        EXPECT_DOUBLE_EQ(receptor->alpha(), 1);
        EXPECT_DOUBLE_EQ(receptor->y, editor->strumLine->y);
    }
    EXPECT_DOUBLE_EQ(editor->curRenderedNotes->members[0]->alpha(), 0.4) << "the note at 0 ms was passed";

    // Section 0 ends at 1600 ms: the view turns by itself, once, and the music plays on.
    ASSERT_TRUE(stepUntil([] { return ChartingState::curSection == 1; }, 120));
    EXPECT_TRUE(music()->playing());
    EXPECT_NEAR(music()->time(), 1600, 20);
    // Ten more frames show that the turn happens once and does not run on to section 2.
    step(10);
    EXPECT_EQ(ChartingState::curSection, 1);

    // A click on the grid while the music plays places a note in the clicked
    // cell (lane 0, where the shown section has none past its start; row 12,
    // which the camera's few pixels of scroll before the press do not leave)
    // and the music plays on. The section runs at 100 BPM: 150 ms a row.
    ArrayRef notes = editor->sectionAt(1).getArray("sectionNotes");
    const std::size_t before = notes->size();
    const auto scroll = FlxG::camera->scroll;
    // A grid position becomes a screen position by taking off the camera's scroll. The halves aim
    // at the middle of a cell: 1.5 cells across is the second column, which is lane 0, and 12.5
    // cells down is row 12.
    driver->mouseMove(ChartingState::GRID_SIZE * 1.5 - scroll->x, ChartingState::GRID_SIZE * 12.5 - scroll->y);
    step();
    driver->mouseButton(0, true);
    step();
    driver->mouseButton(0, false);
    step();
    ASSERT_EQ(notes->size(), before + 1);
    EXPECT_DOUBLE_EQ(notes->at(before).at(1).asFloat(), 0);
    // Section 1 starts at 1600 ms and twelve rows of 150 ms are 1800 ms, so the note lies at 3400
    // ms.
    EXPECT_DOUBLE_EQ(notes->at(before).at(0).asFloat(), editor->sectionStartTime() + 12 * Conductor::stepCrochet);
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 150);
    EXPECT_TRUE(music()->playing());

    // A key's section change pauses the music at the new section's start.
    press(FlxKey::D);
    EXPECT_EQ(ChartingState::curSection, 2);
    EXPECT_FALSE(music()->playing());
    // Section 1 lasts 16 steps of 150 ms, so section 2 starts at 1600 + 2400 = 4000 ms. Both
    // tracks must be moved there, or the voices would be out of time when the song goes on.
    EXPECT_DOUBLE_EQ(music()->time(), 4000);
    EXPECT_DOUBLE_EQ(editor->vocals->time(), 4000);

    press(FlxKey::SPACE);
    EXPECT_TRUE(music()->playing());
    press(FlxKey::SPACE);
    EXPECT_FALSE(music()->playing());
    EXPECT_FALSE(editor->vocals->playing());
}

TEST_F(ChartEditorLoop, PastTheLastSectionASectionIsAddedUnlessAutoscrollIsOff) {
    for (bool autoscrollOff : {false, true}) {
        SCOPED_TRACE(autoscrollOff ? "autoscroll off" : "autoscroll on");
        auto editor = openFixtureSections(2);  // sections 0, 1 and the one added on opening
        ASSERT_TRUE(editor && music());
        ASSERT_EQ(editor->sections()->size(), 3u);
        if (autoscrollOff) editor->disableAutoScrolling->setChecked(true);
        editor->changeSection(2);
        ASSERT_DOUBLE_EQ(music()->time(), 4000);
        music()->setTime(6300);  // 100 ms before the end of section 2 (16 steps at 100 BPM)
        press(FlxKey::SPACE);
        // With the two frames of the key press this is about 333 ms, taking the music from 6300 to
        // some 6630 ms: past the section's end at 6400 ms, yet well short of the end of the 8 s
        // track, so it is still playing when checked.
        seconds(0.3);
        EXPECT_TRUE(music()->playing());
        EXPECT_EQ(ChartingState::curSection, autoscrollOff ? 2 : 3);
        // Turning past the last section is what adds the fourth one. With autoscroll off there is
        // no turn, and the chart keeps its three sections.
        EXPECT_EQ(editor->sections()->size(), autoscrollOff ? 3u : 4u);
        if (autoscrollOff) EXPECT_GT(editor->strumLine->y, editor->gridBG->height / 2) << "runs past the grid";
        if (!autoscrollOff) {
            EXPECT_EQ(editor->sectionAt(3).getArray("sectionNotes")->size(), 0u);
            EXPECT_EQ(editor->sectionAt(3).getInt("lengthInSteps"), 16);
        }
        // The second pass needs a game and an editor of its own. The shown section and the vortex
        // flag are static and would outlive the stopped game, so they are reset as well.
        stop();
        ChartingState::resetForTests();
    }
}

TEST_F(ChartEditorLoop, SectionKeysWrapAroundTheChart) {
    auto editor = openFixtureSections(9);  // ten sections with the one added
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->sections()->size(), 10u);
    // Ten sections outlast the 8 s tracks: the view must not follow the music back.
    editor->disableAutoScrolling->setChecked(true);
    struct Case {
        int from;
        bool shift;
        int key;
        int shown;
    };
    // SHIFT moves four sections, as 1 to 5 shows. A move past the end goes to 0 and keeps no
    // remainder: 7 + 4 = 11 shows 0, not 1. Going back differs: one step from 0 wraps to 9, while
    // 2 - 4 = -2 stops at 0.
    for (const Case& c : {Case{9, false, FlxKey::D, 0}, Case{0, false, FlxKey::A, 9}, Case{2, true, FlxKey::A, 0},
                          Case{7, true, FlxKey::D, 0}, Case{3, false, FlxKey::RIGHT, 4},
                          Case{3, false, FlxKey::LEFT, 2}, Case{1, true, FlxKey::D, 5}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " key " << c.key << " shift " << c.shift);
        editor->changeSection(c.from);
        if (c.shift)
            chord({FlxKey::SHIFT, c.key});
        else
            chord({c.key});
        // chord() lets go of the keys after its frame; this frame sees the release, so the next
        // case's press is a new one.
        step();
        EXPECT_EQ(ChartingState::curSection, c.shown);
    }
}

TEST_F(ChartEditorLoop, AFocusedFieldOrAnOpenListHoldsTheKeysBack) {
    auto editor = openFixture();
    ASSERT_TRUE(editor && music());
    auto field = makeRef<FlxUIInputText>(0, 0, 100, "Song");
    editor->add(field);
    // Fields hold the keys back through this list, so a field made by the test has to be entered
    // by hand.
    editor->blockPressWhileTypingOn.push_back(field);
    editor->disableAutoScrolling->setChecked(true);
    // Away from both ends of section 0, so that a key which got through would visibly move the
    // music in either direction.
    music()->setTime(800);
    step();

    field->setHasFocus(true);
    chord({FlxKey::W});
    step();
    EXPECT_DOUBLE_EQ(music()->time(), 800) << "W typed into the field";
    EXPECT_TRUE(FlxG::sound->volumeUpKeys->empty()) << "no volume keys while typing";
    press(FlxKey::ENTER);
    EXPECT_FALSE(field->hasFocus()) << "ENTER takes the focus away";
    // Forty frames give a change of screen time to show, had ENTER wrongly started one.
    step(40);
    EXPECT_EQ(current<ChartingState>(), editor) << "and does not start the game";
    EXPECT_EQ(FlxG::sound->volumeUpKeys, TitleState::volumeUpKeys) << "the volume keys are back";

    // A stepper's field blocks as well.
    editor->metronomeStepper->text_field->setHasFocus(true);
    // This field is not in the list used above; steppers are registered in
    // blockPressWhileTypingOnStepper.
    press(FlxKey::S);
    EXPECT_DOUBLE_EQ(music()->time(), 800);
    editor->metronomeStepper->text_field->setHasFocus(false);

    auto list = makeRef<FlxUIDropDownMenuCustom>(0, 0, FlxUIDropDownMenuCustom::makeStrIdLabelArray({"a", "b"}, true));
    editor->add(list);
    editor->blockPressWhileScrolling.push_back(list);
    list->showList(true);
    ASSERT_TRUE(list->isOpen());
    // Each key would leave a trace checked below: W and S move the music, SPACE starts it and X
    // changes the zoom.
    for (int key : {FlxKey::W, FlxKey::S, FlxKey::SPACE, FlxKey::X}) press(key);
    EXPECT_DOUBLE_EQ(music()->time(), 800);
    EXPECT_FALSE(music()->playing());
    EXPECT_EQ(editor->curZoom, 1);
    EXPECT_EQ(FlxG::sound->volumeUpKeys, TitleState::volumeUpKeys) << "an open list leaves the volume keys on";

    list->showList(false);
    press(FlxKey::S);
    EXPECT_GT(music()->time(), 800) << "the list closed: the keys work again";
}

TEST_F(ChartEditorLoop, ScrollSpeedsWithShiftAndControl) {
    auto editor = openFixture();
    ASSERT_TRUE(editor && music());
    struct Case {
        std::vector<int> held;
        double moved;
    };
    // Holding S or W moves the music 700 ms for each second held, which at 60 frames a second is
    // about 11.67 ms a frame. SHIFT makes that 46.67 ms and CONTROL about 2.92 ms; with both held,
    // CONTROL wins.
    const double frame = 700.0 / 60;
    for (const Case& c : {Case{{FlxKey::S}, frame}, Case{{FlxKey::SHIFT, FlxKey::S}, 4 * frame},
                          Case{{FlxKey::CONTROL, FlxKey::S}, frame / 4},
                          Case{{FlxKey::CONTROL, FlxKey::SHIFT, FlxKey::S}, frame / 4},
                          Case{{FlxKey::W}, -frame}, Case{{FlxKey::SHIFT, FlxKey::W}, -4 * frame}}) {
        SCOPED_TRACE(c.moved);
        // Every case starts again at 800 ms, so rounding does not build up from one to the next.
        music()->setTime(800);
        step();
        for (int key : c.held) driver->keyDown(key);
        // The keys are held for exactly one frame, and the time is read before another runs, so
        // the move is that of a single frame.
        step();
        for (int key : c.held) driver->keyUp(key);
        EXPECT_NEAR(music()->time(), 800 + c.moved, 1e-6);
        EXPECT_NEAR(editor->vocals->time(), music()->time(), 1e-6);
        step();
    }

    // A wheel step moves 0.8 of a step (100 ms at 150 BPM) back; SHIFT is no faster.
    for (bool shift : {false, true}) {
        music()->setTime(800);
        step();
        if (shift) driver->keyDown(FlxKey::SHIFT);
        // One notch is 0.8 * 100 = 80 ms, so 800 becomes 720. The two notches the other way add
        // 160 and end at 880.
        driver->wheel(1);
        step();
        if (shift) driver->keyUp(FlxKey::SHIFT);
        EXPECT_NEAR(music()->time(), 720, 1e-6) << shift;
        driver->wheel(-2);
        step();
        EXPECT_NEAR(music()->time(), 880, 1e-6);
    }

    // While playing, W pauses the music.
    music()->setTime(800);
    // The music has to be playing first, or the check that W pauses it would pass without W doing
    // anything.
    press(FlxKey::SPACE);
    chord({FlxKey::W});
    EXPECT_FALSE(music()->playing());
}

TEST_F(ChartEditorLoop, VortexSnapsTweenAndStretchTheSelectedHold) {
    auto editor = openFixture();
    ASSERT_TRUE(editor && music());
    ChartingState::vortex = true;
    editor->disableAutoScrolling->setChecked(true);  // 1600 ms is the end of section 0
    ASSERT_DOUBLE_EQ(Conductor::stepCrochet, 100);

    // At the first quant the snaps are four steps, 400 ms, apart. 1030 / 400 is 2.575, which
    // rounds to 3 and so to 1200 ms; DOWN then aims one snap further on.
    music()->setTime(1030);
    press(FlxKey::DOWN);
    EXPECT_FALSE(music()->playing());
    // The move is a tween over several frames, so the target time is checked after it has had time
    // to end.
    seconds(0.2);
    EXPECT_NEAR(music()->time(), 1600, 1e-6) << "snapped to 1200, tweened on to 1600";
    EXPECT_NEAR(editor->vocals->time(), 1200, 1e-6) << "the voices wait where the snap began";
    press(FlxKey::UP);
    seconds(0.2);
    EXPECT_NEAR(music()->time(), 1200, 1e-6);

    // The quant steps: RIGHT two snaps finer (4/3 of a step), not past the last.
    for (int i = 0; i < 7; ++i) press(FlxKey::RIGHT);
    EXPECT_EQ(ChartingState::curQuant, 4);
    EXPECT_EQ(editor->quant->animation->curAnim->curFrame(), 4);
    EXPECT_EQ(ChartingState::curSection, 0) << "RIGHT in vortex mode is no section key";
    for (int i = 0; i < 7; ++i) press(FlxKey::LEFT);
    EXPECT_EQ(ChartingState::curQuant, 0);

    // Holding the selected note's lane key while stepping stretches its hold to
    // one step before the target; another lane's key leaves it. (The keys go
    // down outside vortex mode: in it, pressing them places notes.)
    ArrayRef entry = editor->sectionAt(0).getArray("sectionNotes")->at(1).asArray();  // [100, 1, 200]
    struct Held {
        int key;
        double hold;
    };
    // THREE is lane 2 and must leave this lane 1 note at 200. It runs first because TWO changes
    // the hold for good: the target 1600, less the note's time 100, less one step of 100, gives
    // 1400.
    for (const Held& h : {Held{FlxKey::THREE, 200}, Held{FlxKey::TWO, 1600 - 100 - 100}}) {
        SCOPED_TRACE(h.key);
        // Lets an earlier tween end, so that it cannot move the music after this case sets its
        // position.
        seconds(0.2);
        ChartingState::vortex = false;
        driver->keyDown(h.key);
        step();
        ChartingState::vortex = true;
        editor->curSelectedNote = entry;
        // Puts the music back where DOWN leads to 1600 ms, the target the expected hold is worked
        // out from.
        music()->setTime(1030);
        press(FlxKey::DOWN);
        driver->keyUp(h.key);
        EXPECT_DOUBLE_EQ(entry->at(2).asFloat(), h.hold);
    }

    // Before the first snap time UP finds none: the music stays.
    seconds(0.2);
    editor->changeSection(1, false);  // shows section 1 (from 1600) with the music at 1600
    // This is before section 1's start at 1600 ms, so none of the shown section's snap times lies
    // behind it. With autoscroll off the view stays on that section.
    music()->setTime(1500);
    press(FlxKey::UP);
    seconds(0.2);
    EXPECT_DOUBLE_EQ(music()->time(), 1500);
}

TEST_F(ChartEditorLoop, EAndQChangeTheSelectedHoldAndTheNumberKeysToggleNotesInVortexMode) {
    auto editor = openFixture();
    ASSERT_TRUE(editor && music());
    editor->disableAutoScrolling->setChecked(true);
    ArrayRef entry = editor->sectionAt(0).getArray("sectionNotes")->at(1).asArray();  // [100, 1, 200]
    editor->curSelectedNote = entry;
    press(FlxKey::E);
    EXPECT_DOUBLE_EQ(entry->at(2).asFloat(), 300) << "a step (100 ms at 150 BPM) longer";
    // From 300 the presses give 200, 100 and 0; the fourth would give -100 and tests the lower
    // limit.
    for (int i = 0; i < 4; ++i) press(FlxKey::Q);
    EXPECT_DOUBLE_EQ(entry->at(2).asFloat(), 0) << "never below 0";
    ArrayRef event = editor->events()->at(0).asArray();
    // The text is taken before the key press because the entry is shared with the chart: a change
    // made in place would show in event itself and leave nothing to compare with.
    const std::string eventBefore = Json::stringify(Value(event));
    editor->curSelectedNote = event;
    press(FlxKey::E);
    EXPECT_EQ(Json::stringify(Value(event)), eventBefore) << "an event entry has no hold";

    // Vortex mode: a number key places a note of its lane at the strum line,
    // again removes it; SHIFT places a hurt note.
    ChartingState::vortex = true;
    music()->setTime(800);
    step();
    // Reads the section afresh at each call and returns the types of the notes at that time and
    // lane, so one result shows both how many there are and of which type. Times are compared
    // exactly, which works because 800 is a whole number of 100 ms steps.
    auto notesAt = [&](double time, int lane) {
        std::vector<std::string> found;
        for (const Value& note : *editor->sectionAt(0).getArray("sectionNotes"))
            if (note.at(0).toFloat() == time && note.at(1).toFloat() == lane) found.push_back(note.at(3).toString());
        return found;
    };
    press(FlxKey::ONE);
    EXPECT_EQ(notesAt(800, 0).size(), 1u);
    press(FlxKey::ONE);
    EXPECT_TRUE(notesAt(800, 0).empty());
    // The number keys count from one and the lanes from zero, so EIGHT is lane 7.
    chord({FlxKey::SHIFT, FlxKey::EIGHT});
    step();
    EXPECT_EQ(notesAt(800, 7), (std::vector<std::string>{"Hurt Note"}));
}

TEST_F(ChartEditorLoop, ZoomTabsAndTheReadOut) {
    auto editor = openFixture();
    ASSERT_TRUE(editor && music());
    // At 100 ms a step, 1250 ms is 12.5 steps, shown as step 12; four steps make a beat, so it is
    // beat 3. The first line gives seconds out of the track's 8.
    music()->setTime(1250);
    step();
    EXPECT_EQ(editor->bpmTxt->text(), "1.25 / 8\nSection: 0\n\nBeat: 3\n\nStep: 12");
    music()->setTime(1004.4);
    step();
    EXPECT_EQ(editor->bpmTxt->text().substr(0, 9), "1 / 8\nSec") << "rounded to 2 decimals, no point";

    // The editor opens at zoom index 1, which is 1x. One press reaches index 0, 0.5x, and the next
    // must stay there.
    press(FlxKey::Z);
    EXPECT_EQ(editor->zoomTxt->text(), "Zoom: 0.5x");
    press(FlxKey::Z);
    EXPECT_EQ(editor->curZoom, 0) << "not below the first zoom";
    // Nine presses from index 0 go beyond the last zoom, index 7, and so test the upper limit too.
    for (int i = 0; i < 9; ++i) press(FlxKey::X);
    EXPECT_EQ(editor->curZoom, 7);
    EXPECT_EQ(editor->zoomTxt->text(), "Zoom: 24x");
    chord({FlxKey::CONTROL, FlxKey::Z});
    step();
    EXPECT_EQ(editor->curZoom, 7) << "CONTROL+Z is undo, not zoom";

    // Both directions wrap over the five tabs. Adding 4 modulo 5 is one step back without a
    // negative number: tab 0 gives 4 and tab 3 gives 2.
    for (int tab = 0; tab < 5; ++tab) {
        editor->UI_box->set_selected_tab(tab);
        press(FlxKey::TAB);
        EXPECT_EQ(editor->UI_box->selected_tab(), (tab + 1) % 5);
        // Goes back to the starting tab, so that SHIFT+TAB is measured from there and not from
        // where TAB led.
        editor->UI_box->set_selected_tab(tab);
        chord({FlxKey::SHIFT, FlxKey::TAB});
        step();
        EXPECT_EQ(editor->UI_box->selected_tab(), (tab + 4) % 5);
    }

    music()->setTime(2000);
    editor->changeSection(1, false);
    press(FlxKey::R);
    EXPECT_DOUBLE_EQ(music()->time(), 1600) << "R: the shown section's start";
    chord({FlxKey::SHIFT, FlxKey::R});
    step();
    EXPECT_DOUBLE_EQ(music()->time(), 0);
    EXPECT_EQ(ChartingState::curSection, 0);
}

TEST_F(ChartEditorLoop, HitSoundsOncePerDirectionAndNeverWhilePaused) {
    installFixtureSong();
    // The chart is changed before the editor opens on it. Section 0 is emptied of its own notes so
    // that just these three can sound.
    Value chart = fixtureChart();
    // Lane 0 and lane 4 at 500 ms: direction 0 on both sides; lane 2 at 700 ms.
    chart.getArray("notes")->at(0).getArray("sectionNotes")->items.clear();
    for (const auto& [time, lane] : {std::pair{500, 0}, std::pair{500, 4}, std::pair{700, 2}})
        chart.getArray("notes")->at(0).getArray("sectionNotes")->push(
            Value(ValueArray::make({time, lane, 0, ""})));
    auto editor = openEditor(chart);
    ASSERT_TRUE(editor && music());
    editor->playSoundBf->setChecked(true);
    editor->playSoundDad->setChecked(true);
    editor->metronome->setChecked(true);
    // 120 BPM is a tick every 500 ms, unlike the chart's 400 ms, so a tick at 500 ms shows that
    // the stepper's tempo is used.
    editor->metronomeStepper->setValue(120);
    const std::vector<std::string> keys = {"hitsound", "GF_1", "GF_3", "Metronome_Tick"};

    // Moved over the notes by hand: no hit sound, but the metronome ticks at 500 ms.
    music()->setTime(450);
    step();
    // Marks what the jump to 450 ms may have started, which is not part of the count.
    forgetSounds();
    driver->keyDown(FlxKey::S);
    // Ten frames of S move the music about 117 ms, from 450 to some 567 ms. That crosses the notes
    // and the beat at 500 ms but does not reach the next beat at 1000 ms.
    auto played = record(10, keys);
    driver->keyUp(FlxKey::S);
    ASSERT_GT(music()->time(), 510);
    EXPECT_EQ(countOf(played, "hitsound"), 0);
    EXPECT_EQ(countOf(played, "Metronome_Tick"), 1);

    music()->setTime(400);
    step();
    press(FlxKey::SPACE);
    // With the key press this is about 533 ms of playing, from 400 to some 930 ms, so the notes at
    // 500 and 700 ms are both passed.
    played = record(30, keys);
    ASSERT_TRUE(music()->playing());
    EXPECT_EQ(countOf(played, "hitsound"), 2) << "one for both lane-0 notes, one for lane 2";
    for (const Played& p : played)
        if (p.key == "hitsound") EXPECT_DOUBLE_EQ(p.pan, -0.3);

    // "gf" as the player: the direction's own sound.
    PlayState::SONG.asRecord()->set("player1", "gf");
    music()->pause();
    music()->setTime(400);
    step();
    press(FlxKey::SPACE);
    played = record(30, keys);
    // The sound's number is the direction plus one: lanes 0 and 4 give GF_1, and lane 2 gives
    // GF_3.
    EXPECT_EQ(countOf(played, "GF_1"), 1);
    EXPECT_EQ(countOf(played, "GF_3"), 1);
    EXPECT_EQ(countOf(played, "hitsound"), 0);
}

TEST_F(ChartEditorLoop, MetronomeTicksOnItsOwnBeatsAndOffset) {
    auto editor = openFixture();
    ASSERT_TRUE(editor && music());
    editor->metronome->setChecked(true);
    editor->metronomeStepper->setValue(120);
    editor->disableAutoScrolling->setChecked(true);
    struct Case {
        double offset;
        std::vector<double> ticks;
    };
    // A beat is 500 ms at 120 BPM, and the offset moves them all later: 250 ms gives 250, 750,
    // 1250 and 1750. The next would be 2000 or 2250 ms; the run passes the first but ends before
    // the second, so both cases have four ticks.
    for (const Case& c : {Case{0, {500, 1000, 1500, 2000}}, Case{250, {250, 750, 1250, 1750}}}) {
        SCOPED_TRACE(c.offset);
        editor->metronomeOffsetStepper->setValue(c.offset);
        music()->pause();
        // 100 ms lies before the first beat of either case, far enough that the two frames of the
        // key press cross none.
        music()->setTime(100);
        step();
        forgetSounds();
        EXPECT_TRUE(record(30, {"Metronome_Tick"}).empty()) << "standing still never ticks";
        press(FlxKey::SPACE);
        auto ticks = record(120, {"Metronome_Tick"});  // 100 ms to about 2100 ms
        // Asserted, not expected, because the loop below uses the same index in both lists.
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            // The first frame at or past the beat.
            EXPECT_GE(ticks[i].position, c.ticks[i]);
            // A tick may come up to one frame, 16.7 ms, after its beat. The tiny extra allows for
            // rounding.
            EXPECT_LT(ticks[i].position, c.ticks[i] + 1000.0 / 60 + 1e-6);
        }
    }
}

TEST_F(ChartEditorLoop, EscapeAutosavesAndOpensTheTestPlayWhichComesBack) {
    auto editor = openFixture();
    ASSERT_TRUE(editor);
    editor->disableAutoScrolling->setChecked(true);
    editor->changeSection(1);
    press(FlxKey::ESCAPE);
    // readSave() gives the slot as stored, not the live data, so this shows that ESCAPE has
    // written the save.
    Value slot = readSave();
    ASSERT_TRUE(slot.isRecord());
    // The autosave is the chart as JSON text inside one string of the save, so it has to be parsed
    // a second time.
    Value autosaved = Json::parse(slot.getString("autosave")).value;
    EXPECT_EQ(autosaved.get("song").getString("song"), "Editor Fixture");
    for (const char* key : kPreferenceKeys) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(slot.get(key).isBool());
        EXPECT_FALSE(slot.get(key).asBool());
    }
    ASSERT_TRUE(stepUntil([&] { return current<EditorPlayState>() != nullptr; }, 120));
    EXPECT_DOUBLE_EQ(current<EditorPlayState>()->startPos, 1600) << "the shown section's start";

    // The test play can be the current screen while the wipe is still open; ESCAPE waits for the
    // wipe to end.
    ASSERT_TRUE(stepUntil([] { return !wipeOpen(); }, 90));
    press(FlxKey::ESCAPE);
    ASSERT_TRUE(stepUntil([&] { return current<ChartingState>() && !wipeOpen(); }, 120));
    EXPECT_FALSE(music()->playing());
    // The shown section is static, so it is still 1 in the new editor screen.
    EXPECT_EQ(ChartingState::curSection, 1);
}

TEST_F(ChartEditorLoop, EnterPlaysTheEditedChartAndBackspaceReturnsToTheMenu) {
    auto editor = openFixture();
    ASSERT_TRUE(editor && music());
    // One frame is needed before the chart has the new tempo, as the editor copies it while it
    // updates.
    editor->tempBpm = 160;
    step();
    EXPECT_DOUBLE_EQ(PlayState::SONG.getFloat("bpm"), 160) << "the Song tab's tempo goes into the chart";
    // The song is started first, so that the two checks after ENTER show it being stopped.
    press(FlxKey::SPACE);
    press(FlxKey::ENTER);
    EXPECT_FALSE(music()->playing());
    EXPECT_FALSE(editor->vocals->playing());
    EXPECT_FALSE(FlxG::mouse->visible);
    EXPECT_TRUE(readSave().get("autosave").isString());
    EXPECT_EQ(PlayState::SONG, editor->_song);
    ASSERT_TRUE(stepUntil([&] { return current<PlayState>() != nullptr; }, 120));
    EXPECT_DOUBLE_EQ(PlayState::SONG.getFloat("bpm"), 160);
    // BACKSPACE gets a game of its own, and the statics are reset, so nothing shown there is left
    // over from ENTER.
    stop();

    ChartingState::resetForTests();
    editor = openFixture();
    ASSERT_TRUE(editor);
    press(FlxKey::BACKSPACE);
    EXPECT_FALSE(readSave().get("autosave").isString()) << "BACKSPACE does not autosave";
    ASSERT_TRUE(stepUntil([&] { return current<MasterEditorMenu>() != nullptr; }, 120));
    ASSERT_TRUE(music());
    EXPECT_EQ(music()->sound(), Paths::music("freakyMenu")) << music()->playing();
    EXPECT_TRUE(music()->playing()) << "the menu music";
}

TEST_F(ChartEditorLoop, WithoutAnInstrumentalEveryKeyStillWorks) {
    auto editor = openFixture(false, false);
    ASSERT_TRUE(editor);
    // Silent music holds no position: the strum line stays on the shown section.
    press(FlxKey::D);
    // Five more frames show that the clock stays on the section's start and is not pulled back to
    // 0 by music without a position.
    step(5);
    EXPECT_EQ(ChartingState::curSection, 1);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 1600);
    EXPECT_DOUBLE_EQ(editor->strumLine->y, 0);
    // Returns to section 0. In the list that follows D is undone by A, so the position at the end
    // must be 0 again.
    press(FlxKey::A);
    for (int key : {FlxKey::SPACE, FlxKey::W, FlxKey::S, FlxKey::D, FlxKey::A, FlxKey::R, FlxKey::X, FlxKey::Z,
                    FlxKey::TAB, FlxKey::SPACE})
        press(key);
    driver->wheel(3);
    step();
    // In vortex mode DOWN and UP take the snap and tween path, which has to cope with missing
    // tracks as well.
    ChartingState::vortex = true;
    press(FlxKey::DOWN);
    press(FlxKey::UP);
    seconds(0.2);
    EXPECT_EQ(current<ChartingState>(), editor);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 0);
    // Without a track the length is shown as 0 too.
    EXPECT_EQ(editor->bpmTxt->text().substr(0, 5), "0 / 0");
}

// ---- The Charting tab ----------------------------------------------------------

TEST_F(ChartEditorLoop, AnEmptySaveStoresFalseUnderTheSevenKeysWithoutAFlush) {
    auto editor = openFixture();
    ASSERT_TRUE(editor);
    for (const auto& box : {editor->waveformEnabled, editor->check_vortex, editor->check_warnings, editor->playSoundBf,
                            editor->playSoundDad, editor->metronome, editor->disableAutoScrolling,
                            editor->waveformUseInstrumental, editor->check_mute_inst})
        EXPECT_FALSE(box->checked()) << box->getLabel()->text();
    // What is on disk, read to set against FlxG::save->data, the live copy. The editor fills in
    // missing preferences in the live copy, and they reach the slot when something saves it.
    Value onDisk = readSave();
    for (const char* key : kPreferenceKeys) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(FlxG::save->data->get(key).isBool());
        EXPECT_FALSE(FlxG::save->data->get(key).asBool());
        EXPECT_FALSE(onDisk.get(key).isBool()) << "not flushed";
    }

    EXPECT_EQ(editor->metronomeStepper->value(), 150) << "the chart's tempo";
    EXPECT_EQ(editor->metronomeOffsetStepper->value(), 0);
    EXPECT_EQ(editor->instVolume->name, "inst_volume");
    EXPECT_EQ(editor->voicesVolume->name, "voices_volume");
    EXPECT_DOUBLE_EQ(editor->instVolume->value(), 0.6) << "the instrumental's volume as it started";
    EXPECT_DOUBLE_EQ(editor->voicesVolume->value(), 1);
    // A stepper missing from this list would let typed digits and letters through to the editor's
    // own keys.
    for (const auto& stepper : {editor->metronomeStepper, editor->metronomeOffsetStepper, editor->instVolume,
                                editor->voicesVolume})
        EXPECT_NE(std::find(editor->blockPressWhileTypingOnStepper.begin(),
                            editor->blockPressWhileTypingOnStepper.end(), stepper),
                  editor->blockPressWhileTypingOnStepper.end());
}

TEST_F(ChartEditorLoop, StoredValuesTickTheBoxesOnlyWhenTheyAreTrue) {
    installFixtureSong();
    // The values mix real Bools with numbers and texts that could pass for true. The steps of
    // openEditor() are spelled out below, with writeSave() in place of its writeAnsweredSave(), so
    // that the editor opens on these values.
    writeSave(R"({"flashing": true, "chart_metronome": true, "chart_playSoundBf": 1, "chart_playSoundDad": "true",
                  "chart_waveform": false, "chart_vortex": 1, "ignoreWarnings": "true"})");
    PlayState::SONG = fixtureChart();
    start(afterStartUp([] { return Ref<FlxState>(makeRef<ChartingState>()); }));
    ASSERT_TRUE(stepUntil([] { return !wipeOpen(); }, 90));
    auto editor = current<ChartingState>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->metronome->checked());
    EXPECT_FALSE(editor->playSoundBf->checked()) << "a number is no Bool";
    EXPECT_FALSE(editor->playSoundDad->checked()) << "a text is no Bool";
    // False is stored for a missing key. A value of the wrong type counts as unticked but is not
    // replaced.
    EXPECT_EQ(FlxG::save->data->get("chart_playSoundBf"), Value(1)) << "a value that is there stays as it is";
    EXPECT_FALSE(editor->waveformEnabled->checked());
    EXPECT_FALSE(ChartingState::vortex) << "a number is no Bool";
    EXPECT_FALSE(editor->check_vortex->checked());
    EXPECT_FALSE(editor->ignoreWarnings) << "a text is no Bool";
    EXPECT_FALSE(editor->check_warnings->checked());
}

TEST_F(ChartEditorLoop, BoxesClickedStoreTheirStateAndVortexSurvivesReopening) {
    auto editor = openFixture();
    ASSERT_TRUE(editor);
    // The boxes are clicked by position, so their tab has to be the shown one; the frame lets the
    // change take effect before the first click.
    editor->UI_box->set_selected_tab(4);
    step();
    ASSERT_EQ(editor->UI_box->selected_tab_id(), "Charting");

    clickOn(*editor->check_vortex);
    EXPECT_TRUE(editor->check_vortex->checked());
    EXPECT_TRUE(ChartingState::vortex);
    EXPECT_TRUE(FlxG::save->data->get("chart_vortex").asBool());
    EXPECT_EQ(editor->gridLayer->size(), 7) << "the grid rebuilt with the beat lines";
    EXPECT_FALSE(readSave().get("chart_vortex").asBool()) << "not flushed";

    clickOn(*editor->check_warnings);
    EXPECT_TRUE(editor->ignoreWarnings);
    struct Stored {
        Ref<FlxUICheckBox> box;
        const char* key;
    };
    for (const Stored& s : {Stored{editor->playSoundBf, "chart_playSoundBf"},
                            Stored{editor->playSoundDad, "chart_playSoundDad"},
                            Stored{editor->metronome, "chart_metronome"},
                            Stored{editor->disableAutoScrolling, "chart_noAutoScroll"},
                            Stored{editor->waveformEnabled, "chart_waveform"}}) {
        SCOPED_TRACE(s.key);
        clickOn(*s.box);
        EXPECT_TRUE(s.box->checked());
        EXPECT_TRUE(FlxG::save->data->get(s.key).asBool());
    }

    // The same game goes on, so the new editor finds the static vortex flag and the save's live
    // data, though nothing was written to disk. The old editor is still held here, so the two
    // cannot share an address.
    auto reopened = reopen();
    ASSERT_TRUE(reopened && reopened != editor);
    EXPECT_TRUE(reopened->check_vortex->checked());
    EXPECT_TRUE(ChartingState::vortex);
    EXPECT_TRUE(reopened->metronome->checked());
    EXPECT_TRUE(reopened->strumLineNotes->visible) << "vortex mode shows the receptors";
}

TEST_F(ChartEditorLoop, MutesGiveFullVolumeBackWhateverTheStepperShows) {
    auto editor = openFixture();
    ASSERT_TRUE(editor && music());
    // The stepper and the music are set apart from each other, both to 0.5. Unmuting must then
    // give 1, which shows that the stepper's value is not used.
    editor->instVolume->setValue(0.5);
    music()->setVolume(0.5);
    editor->UI_box->set_selected_tab(4);
    step();
    clickOn(*editor->check_mute_inst);
    EXPECT_DOUBLE_EQ(music()->volume(), 0);
    clickOn(*editor->check_mute_inst);
    EXPECT_DOUBLE_EQ(music()->volume(), 1);
    EXPECT_DOUBLE_EQ(editor->instVolume->value(), 0.5);

    // The voices' box, 120 pixels right of the instrumental's.
    editor->vocals->setVolume(0.5);
    // 125 is the 120 pixels between the boxes plus the five that clickOn() uses to land inside
    // one.
    driver->mouseMove(editor->check_mute_inst->x + 125, editor->check_mute_inst->y + 5);
    step();
    driver->mouseButton(0, true);
    step();
    driver->mouseButton(0, false);
    step();
    EXPECT_DOUBLE_EQ(editor->vocals->volume(), 0);
    clickOn(*editor->check_mute_inst);  // the instrumental's box leaves the voices
    EXPECT_DOUBLE_EQ(editor->vocals->volume(), 0);
}

TEST_F(ChartEditorLoop, TheWaveformShowsTheVoicesUnlessTheInstrumentalIsChosen) {
    auto editor = openFixture(false, true);  // voices only
    ASSERT_TRUE(editor);
    // Index 0 is the instrumental's audio and index 1 the voices'.
    ASSERT_FALSE(editor->audioBuffers[0]);
    ASSERT_TRUE(editor->audioBuffers[1]);
    editor->UI_box->set_selected_tab(4);
    step();
    EXPECT_EQ(waveformPixels(*editor), 0);
    clickOn(*editor->waveformEnabled);
    EXPECT_GT(waveformPixels(*editor), 1000) << "the voices drawn";
    clickOn(*editor->waveformUseInstrumental);
    EXPECT_EQ(waveformPixels(*editor), 0) << "no instrumental to draw";
    // Back to the voices, which can be drawn, before the waveform is switched off. Otherwise the
    // last count would be 0 for want of an instrumental and would not show that the box hides the
    // picture.
    clickOn(*editor->waveformUseInstrumental);
    clickOn(*editor->waveformEnabled);
    EXPECT_EQ(waveformPixels(*editor), 0) << "hidden";
}

}  // namespace

namespace {

// The walk's inputs replayed headless: the Charting tab's boxes clicked, the
// song played across sections and paused, the position moved back, zoomed,
// the tabs walked, the editor menu and back, then the test play.
TEST_F(ChartEditorLoop, AReplayTicksOncePerBeatSoundsOncePerDirectionAndSavesBeforeTheTestPlay) {
    installFixtureSong();
    Value chart = fixtureChart();
    // "gf" as the player: each direction has a sound of its own. Section 1
    // gets a chord of direction 0 on both sides at 1700 ms.
    chart.asRecord()->set("player1", "gf");
    // The note goes into the section's own array before the editor opens. It pairs with the note
    // of direction 0 that is already at 1700 ms.
    chart.getArray("notes")->at(1).getArray("sectionNotes")->push(Value(ValueArray::make({1700, 4, 0, ""})));
    auto editor = openEditor(chart);
    ASSERT_TRUE(editor && music());
    editor->UI_box->set_selected_tab(4);
    step();
    for (const auto& box : {editor->waveformEnabled, editor->metronome, editor->playSoundBf, editor->playSoundDad})
        clickOn(*box);
    // Checked once all four are clicked, so a click that hit the wrong box or undid an earlier one
    // is noticed before the long run.
    for (const auto& box : {editor->waveformEnabled, editor->metronome, editor->playSoundBf, editor->playSoundDad})
        ASSERT_TRUE(box->checked()) << box->getLabel()->text();
    EXPECT_GT(waveformPixels(*editor), 1000);

    forgetSounds();
    press(FlxKey::SPACE);
    ASSERT_TRUE(music()->playing());
    const std::vector<std::string> keys = {"Metronome_Tick", "GF_1", "GF_2", "GF_3", "GF_4"};
    std::vector<Played> played;
    // Starts with the position after the key press, so the first frame of the loop has one to be
    // compared with.
    std::vector<double> positions{Conductor::songPosition};
    for (int frame = 0; frame < 180; ++frame) {
        // record() runs one frame at a time so that the position can be noted after each. It
        // numbers its frames from 0 at every call, so the loop's own number is put in instead.
        for (Played p : record(1, keys)) {
            p.frame = frame;
            played.push_back(p);
        }
        positions.push_back(Conductor::songPosition);
    }
    press(FlxKey::SPACE);
    EXPECT_FALSE(music()->playing());
    EXPECT_GE(ChartingState::curSection, 1) << "the view turned by itself";

    // One tick per metronome beat (the chart's 150 BPM: 400 ms) crossed.
    int beatsCrossed = 0;
    // A beat is crossed when the number of whole 400 ms beats changes between two frames: from 395
    // to 411 ms it goes from 0 to 1. The 180 frames last about 3000 ms, enough for the seven beats
    // from 400 to 2800 ms.
    for (std::size_t i = 1; i < positions.size(); ++i)
        beatsCrossed += std::floor(positions[i] / 400) != std::floor(positions[i - 1] / 400);
    EXPECT_GE(beatsCrossed, 7);
    EXPECT_EQ(countOf(played, "Metronome_Tick"), beatsCrossed);
    // At most one hit sound a frame per direction: the notes passed from
    // 100 to 700 ms, the chord at 1700 ms once and the note at 1800 ms (the
    // note at 0 ms stood on the strum line before the song started).
    std::map<std::pair<int, std::string>, int> perFrameAndDirection;
    int hits = 0;
    for (const Played& p : played) {
        if (p.key == "Metronome_Tick") continue;
        ++hits;
        // The key pairs the frame with the sound's name. The name can stand for the direction
        // because with "gf" as the player each direction has its own sound.
        const int times = ++perFrameAndDirection[std::make_pair(p.frame, p.key)];
        EXPECT_EQ(times, 1) << p.key << " twice in frame " << p.frame;
    }
    // Seven notes from 100 to 700 ms, one sound for the two notes at 1700 ms and one for the note
    // at 1800 ms.
    EXPECT_EQ(hits, 9);

    const double paused = music()->time();
    chord({FlxKey::W});
    driver->wheel(1);
    step();
    EXPECT_LT(music()->time(), paused) << "W and the wheel go back";
    press(FlxKey::Z);
    EXPECT_EQ(editor->zoomTxt->text(), "Zoom: 0.5x");
    press(FlxKey::X);
    EXPECT_EQ(editor->zoomTxt->text(), "Zoom: 1x");
    std::vector<int> tabs;
    for (int i = 0; i < 5; ++i) {
        press(FlxKey::TAB);
        tabs.push_back(editor->UI_box->selected_tab());
    }
    // The Charting tab, 4, was selected before, so the first TAB wraps to 0 and the fifth is back
    // at 4.
    EXPECT_EQ(tabs, (std::vector<int>{0, 1, 2, 3, 4}));

    press(FlxKey::BACKSPACE);
    ASSERT_TRUE(stepUntil([&] { return current<MasterEditorMenu>() && !wipeOpen(); }, 120));
    // A new screen opened from the menu within the same game, so the boxes get their state from
    // the save's live data.
    editor = reopen();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->waveformEnabled->checked() && editor->metronome->checked()) << "kept in the slot's data";
    press(FlxKey::ESCAPE);
    Value slot = readSave();
    EXPECT_TRUE(slot.get("autosave").isString());
    // ESCAPE has written the slot: all seven keys are Bools there, and the four boxes clicked
    // above must be true.
    for (const char* key : kPreferenceKeys) EXPECT_TRUE(slot.get(key).isBool()) << key;
    for (const char* key : {"chart_waveform", "chart_metronome", "chart_playSoundBf", "chart_playSoundDad"})
        EXPECT_TRUE(slot.get(key).asBool()) << key;
    EXPECT_TRUE(stepUntil([&] { return current<EditorPlayState>() != nullptr; }, 120));
}

}  // namespace
