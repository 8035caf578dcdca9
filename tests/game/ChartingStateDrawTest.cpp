// The chart as the editor draws it: the sprites of the shown section (notes,
// holds, type labels, event markers with their labels), the dimmed next
// section, the song clock's tempo per section, the labels that ride on
// their sprites, the two heads, and the waveform behind the lanes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ChartEditorFixture.h"
#include "Conductor.h"
#include "HealthIcon.h"
#include "Note.h"
#include "core/Json.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "editors/AttachedFlxText.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "lime/media/AudioBuffer.h"
#include "openfl/display/BitmapData.h"

namespace {

// Sections of 1600 ms at 150 BPM; the first is the opponent's.
constexpr const char* DRAWN_CHART = R"({"song": {
    "song": "Drawn", "bpm": 150, "speed": 1, "player1": "bf", "player2": "dad", "gfVersion": "gf",
    "notes": [
        {"lengthInSteps": 16, "mustHitSection": false, "sectionNotes": [
            [1000, 2, 0, ""], [200, 1, 0, 3], [300, 3, 0, "Unknown Kind"], [-500, 0, 0, ""],
            [400, 5, 0, ""], [500, 6, 1, ""], [600, 0], [700, -1, "kept"]]},
        {"lengthInSteps": 16, "mustHitSection": true, "changeBPM": true, "bpm": 0, "sectionNotes": [
            [1700, 5, 0, ""], [1800, 1, 600, ""]]}
    ],
    "events": [
        [100, [["Hey!", "BF", ""], ["Set GF Speed", "2", ""]]],
        [150, [["Kill Henchmen", "a", "b"]]],
        [1650, [["Hey!", "", ""]]],
        [5000, [["Screen Shake", "", ""]]]
    ]
}})";

class ChartEditorDrawing : public ChartEditorFixture {
protected:
    Ref<ChartingState> openDrawn() {
        auto editor = openEditor(Song::parseJSONshit(DRAWN_CHART));
        if (!editor) return editor;
        // The Note tab fills these; until it does, the built-in names.
        for (std::size_t i = 0; i < ChartingState::noteTypeList.size(); ++i) {
            editor->noteTypeMap[ChartingState::noteTypeList[i]] = static_cast<int>(i);
            editor->noteTypeIntMap[static_cast<int>(i)] = ChartingState::noteTypeList[i];
        }
        editor->updateGrid();
        return editor;
    }
    // The drawn chart with "Visible Waveform" ticked on the instrumental
    // (boxes of their own: the Charting tab is not built here).
    Ref<ChartingState> openWithWaveform() {
        auto editor = openDrawn();
        if (!editor) return editor;
        editor->waveformEnabled = makeRef<FlxUICheckBox>();
        editor->waveformUseInstrumental = makeRef<FlxUICheckBox>();
        editor->waveformEnabled->setChecked(true);
        editor->waveformUseInstrumental->setChecked(true);
        return editor;
    }
    static Ref<Note> drawnAt(const Ref<ChartingState>& editor, double time, bool next = false) {
        for (const auto& note : (next ? editor->nextRenderedNotes : editor->curRenderedNotes)->members)
            if (note && note->strumTime == time) return note;
        return nullptr;
    }
    static Ref<AttachedFlxText> labelOf(const Ref<ChartingState>& editor, const Ref<Note>& note) {
        for (const auto& label : editor->curRenderedNoteType->members)
            if (label && label->sprTracker.lock() == std::static_pointer_cast<FlxSprite>(note)) return label;
        return nullptr;
    }
};

TEST_F(ChartEditorDrawing, TheShownSectionItsLabelsAndTheNextOne) {
    auto editor = openDrawn();
    ASSERT_TRUE(editor);
    ArrayRef rows = editor->sectionAt(0).getArray("sectionNotes");
    ASSERT_EQ(rows->size(), 8u);
    EXPECT_EQ(editor->curRenderedNotes->size(), 9) << "seven notes and two event entries";
    EXPECT_EQ(rows->at(7).size(), 3u) << "an entry that is no note stays in the chart, undrawn";

    struct Case {
        double time;
        double x;
        double y;
        bool mustPress;
        const char* label;  // nullptr: none
        std::size_t kept;   // elements left in the entry
    };
    const Case cases[] = {
        {1000, 120, 400, false, nullptr, 3},  // an empty type leaves the entry
        {200, 80, 80, false, "3", 4},         // an old index becomes its name
        {300, 160, 120, false, "?", 4},       // a type the list does not know
        {-500, 40, -150, false, nullptr, 3},  // before the section start: clamped
        {400, 240, 160, true, nullptr, 3},    // lanes 4-7 are the other side
        {600, 40, 240, false, nullptr, 2},    // stored without its hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Ref<Note> note = drawnAt(editor, c.time);
        ASSERT_TRUE(note);
        EXPECT_DOUBLE_EQ(note->x, c.x);
        EXPECT_DOUBLE_EQ(note->y, c.y);
        EXPECT_EQ(note->mustPress, c.mustPress);
        EXPECT_DOUBLE_EQ(note->width, 40);
        Ref<AttachedFlxText> label = labelOf(editor, note);
        EXPECT_EQ(static_cast<bool>(label), c.label != nullptr);
        if (label && c.label) {
            EXPECT_EQ(label->text(), c.label);
            EXPECT_EQ(label->size(), 24);
            EXPECT_DOUBLE_EQ(label->xAdd, -32);
            EXPECT_DOUBLE_EQ(label->yAdd, 6);
        }
        for (std::size_t i = 0; i < rows->size(); ++i)
            if (rows->at(i).at(0).toFloat() == c.time) EXPECT_EQ(rows->at(i).size(), c.kept);
    }
    EXPECT_EQ(rows->at(1).at(3).asString(), "Hurt Note");

    ASSERT_EQ(editor->curRenderedSustains->size(), 1) << "no bar for a hold of 0";
    auto bar = editor->curRenderedSustains->members[0];
    EXPECT_DOUBLE_EQ(bar->width, 8);
    EXPECT_DOUBLE_EQ(bar->height, 40) << "the shortest bar: GRID_SIZE x zoom / 2 + GRID_SIZE / 2";
    EXPECT_DOUBLE_EQ(bar->x, 280 + 20 - 4);

    Ref<Note> pair = drawnAt(editor, 100);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->noteData, -1);
    EXPECT_DOUBLE_EQ(pair->x, 0) << "events stand in column 0";
    EXPECT_EQ(pair->eventLength(), 2);
    Ref<AttachedFlxText> pairLabel = labelOf(editor, pair);
    ASSERT_TRUE(pairLabel);
    EXPECT_EQ(pairLabel->text(), "2 Events:\nHey!, Set GF Speed");
    EXPECT_DOUBLE_EQ(pairLabel->yAdd, 8);
    EXPECT_DOUBLE_EQ(pairLabel->xAdd, -410);
    Ref<AttachedFlxText> single = labelOf(editor, drawnAt(editor, 150));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->text(), "Event: Kill Henchmen (150 ms)\nValue 1: a\nValue 2: b");
    EXPECT_DOUBLE_EQ(single->yAdd, 0);
    EXPECT_EQ(single->size(), 12);

    // The next section, the player's: its sides are swapped on the grid.
    ASSERT_EQ(editor->nextRenderedNotes->size(), 3) << "two notes and the event inside it";
    Ref<Note> lane5 = drawnAt(editor, 1700, true), lane1 = drawnAt(editor, 1800, true);
    ASSERT_TRUE(lane5 && lane1);
    EXPECT_DOUBLE_EQ(lane5->x, 80) << "lane 5 in column 2";
    EXPECT_DOUBLE_EQ(lane1->x, 240) << "lane 1 in column 6";
    EXPECT_DOUBLE_EQ(lane5->y, 640 + 40);
    EXPECT_DOUBLE_EQ(lane5->alpha(), 0.6);
    ASSERT_TRUE(drawnAt(editor, 1650, true));
    EXPECT_DOUBLE_EQ(drawnAt(editor, 1650, true)->alpha(), 0.6);
    ASSERT_EQ(editor->nextRenderedSustains->size(), 1);
    EXPECT_DOUBLE_EQ(editor->nextRenderedSustains->members[0]->alpha(), 1);
    EXPECT_DOUBLE_EQ(editor->nextRenderedSustains->members[0]->height, std::floor(600.0 / 1600 * 640 + 20));
}

TEST_F(ChartEditorDrawing, TempoAndSectionLengthsThatCannotDivide) {
    auto editor = openDrawn();
    ASSERT_TRUE(editor);
    editor->changeSection(1);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 150) << "a change to 0 keeps the tempo before it";
    editor->changeSection(2);  // the last: the section every opening adds
    EXPECT_DOUBLE_EQ(Conductor::bpm, 150);
    EXPECT_EQ(editor->nextRenderedNotes->size(), 1) << "no next section, but the events after the last";
    ASSERT_TRUE(drawnAt(editor, 5000, true));

    editor->changeSection(0);
    editor->sectionAt(0).asRecord()->set("lengthInSteps", 0);
    editor->updateGrid();
    ASSERT_TRUE(drawnAt(editor, 1000));
    EXPECT_DOUBLE_EQ(drawnAt(editor, 1000)->y, 400) << "a length of 0 places notes as 16 steps";
}

TEST_F(ChartEditorDrawing, ARebuildThrowsTheOldSpritesAway) {
    auto editor = openDrawn();
    ASSERT_TRUE(editor);
    Ref<Note> before = drawnAt(editor, 1000);
    Ref<AttachedFlxText> label = labelOf(editor, drawnAt(editor, 200));
    ASSERT_TRUE(before && label);
    editor->updateGrid();
    EXPECT_FALSE(before->exists);
    EXPECT_FALSE(label->exists);
    EXPECT_NE(drawnAt(editor, 1000), before);
    EXPECT_EQ(editor->curRenderedNotes->size(), 9);
}

TEST_F(ChartEditorDrawing, ALabelRidesOnItsSprite) {
    auto editor = openDrawn();
    ASSERT_TRUE(editor);
    auto sprite = makeRef<FlxSprite>(100, 40);
    auto label = makeRef<AttachedFlxText>(5, 7, 0, "x", 8);
    label->update(0);
    EXPECT_DOUBLE_EQ(label->x, 5) << "no tracker: it stays put";
    EXPECT_DOUBLE_EQ(label->y, 7);
    label->sprTracker = sprite;
    label->xAdd = -32;
    label->yAdd = 6;
    sprite->angle = 30;
    sprite->setAlpha(0.4);
    label->update(0);
    EXPECT_DOUBLE_EQ(label->x, 68);
    EXPECT_DOUBLE_EQ(label->y, 46);
    EXPECT_DOUBLE_EQ(label->angle, 30);
    EXPECT_DOUBLE_EQ(label->alpha(), 0.4);
    sprite.reset();
    label->update(0);
    EXPECT_DOUBLE_EQ(label->x, 68) << "a label keeps no sprite alive";
}

TEST_F(ChartEditorDrawing, HeadsFollowTheSection) {
    auto editor = openDrawn();
    ASSERT_TRUE(editor);
    struct Case {
        bool mustHit;
        bool gf;
        const char* left;
        const char* right;
    };
    for (const Case& c : {Case{true, false, "bf", "dad"}, Case{false, false, "dad", "bf"}, Case{true, true, "gf", "dad"}}) {
        RecordRef section = editor->sectionAt(0).asRecord();
        section->set("mustHitSection", c.mustHit);
        section->set("gfSection", c.gf);
        editor->updateHeads();
        EXPECT_EQ(editor->leftIcon->getCharacter(), c.left) << c.mustHit << c.gf;
        EXPECT_EQ(editor->rightIcon->getCharacter(), c.right) << c.mustHit << c.gf;
    }
}

// A buffer of 16-bit stereo frames, every frame's left value the given one.
Ref<AudioBuffer> steadyBuffer(int rate, std::size_t frames, std::int16_t left, std::int16_t alternate) {
    auto buffer = makeRef<AudioBuffer>();
    buffer->sampleRate = rate;
    buffer->data.resize(frames * 4);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<std::uint16_t>(i % 2 ? alternate : left);
        buffer->data[i * 4] = static_cast<std::uint8_t>(value & 0xFF);
        buffer->data[i * 4 + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    return buffer;
}

// The rows holding blue, and the blue columns of row 5 (row 0 holds the
// first frame alone).
struct Drawn {
    int rows = 0;
    int left = -1;
    int right = -1;
};
Drawn drawnRows(const BitmapData& surface) {
    Drawn drawn;
    for (int y = 0; y < surface.height(); ++y) {
        bool any = false;
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.getPixel32(x, y) != 0xFF0000FFu) continue;
            any = true;
            if (y == 5) {
                if (drawn.left < 0) drawn.left = x;
                drawn.right = x;
            }
        }
        drawn.rows += any;
    }
    return drawn;
}

TEST_F(ChartEditorDrawing, TheWaveformOfTheChosenTrack) {
    auto editor = openWithWaveform();
    ASSERT_TRUE(editor);
    // A quarter of full scale up, then down: bars from 80 to 240.
    editor->audioBuffers[0] = steadyBuffer(44100, 44100 * 8, 16384, -16384);
    editor->audioBuffers[1] = nullptr;

    editor->updateWaveform();
    ASSERT_TRUE(editor->waveformSprite->pixels());
    EXPECT_EQ(editor->waveformSprite->pixels()->width(), 320);
    EXPECT_EQ(editor->waveformSprite->pixels()->height(), 1280);
    Drawn full = drawnRows(*editor->waveformSprite->pixels());
    EXPECT_EQ(full.rows, 1280) << "one row per pixel of the grid";
    EXPECT_NEAR(full.left, 160 - 80, 1) << "a quarter of full scale each way";
    EXPECT_NEAR(full.right, 160 + 80 - 1, 1);
    EXPECT_TRUE(editor->waveformPrinted);

    editor->waveformUseInstrumental->setChecked(false);  // the voices: none
    editor->updateWaveform();
    EXPECT_EQ(drawnRows(*editor->waveformSprite->pixels()).rows, 0);
    editor->waveformUseInstrumental->setChecked(true);
    editor->waveformEnabled->setChecked(false);
    editor->updateWaveform();
    EXPECT_EQ(drawnRows(*editor->waveformSprite->pixels()).rows, 0) << "unticked: cleared and empty";
    editor->waveformEnabled->setChecked(true);

    // One section's worth of frames: the rows it takes follow the zoom and the rate.
    struct Case {
        int rate;
        int zoomIndex;
    };
    for (const Case& c : {Case{44100, 1}, Case{48000, 1}, Case{44100, 0}}) {
        SCOPED_TRACE(c.rate);
        const double scale = c.rate / 44100.0;
        const double frames = std::floor(1600 * 44.0875 * scale);
        const double perRow = std::floor(16 * 100 * 1.1 * scale * 0.0625 / editor->zoomList[c.zoomIndex]);
        editor->audioBuffers[0] = steadyBuffer(c.rate, static_cast<std::size_t>(frames), 16384, -16384);
        editor->curZoom = c.zoomIndex;
        editor->reloadGridLayer();
        editor->updateWaveform();
        EXPECT_NEAR(drawnRows(*editor->waveformSprite->pixels()).rows, frames / perRow, 2);
    }

    editor->curZoom = 1;
    editor->reloadGridLayer();
    editor->changeSection(1);  // starts past the short buffer's end
    editor->updateWaveform();
    EXPECT_EQ(drawnRows(*editor->waveformSprite->pixels()).rows, 0);
    EXPECT_TRUE(editor->waveformPrinted) << "nothing drawn still counts as drawn";

    // 32768 reads as -32767: a bar reaching left only.
    editor->changeSection(0);
    editor->audioBuffers[0] = steadyBuffer(44100, 44100, static_cast<std::int16_t>(-32768), static_cast<std::int16_t>(-32768));
    editor->updateWaveform();
    Drawn low = drawnRows(*editor->waveformSprite->pixels());
    EXPECT_NEAR(low.left, 0, 1) << "about -0.49999 of the width";
    EXPECT_NEAR(low.right, 158, 1);
}


// The surface is kept from one drawing to the next and repainted only where
// the bars change: after each change it must hold what a fresh surface would.
TEST_F(ChartEditorDrawing, ARepaintedWaveformEqualsAFreshOne) {
    auto editor = openWithWaveform();
    ASSERT_TRUE(editor);
    auto paintedFresh = [&] {
        editor->waveformSprite->makeGraphic(1, 1, 0x00FFFFFF, true);  // not the editor's surface
        editor->updateWaveform();
        return editor->waveformSprite->pixels()->pixels();
    };
    struct Case {
        const char* what;
        Ref<AudioBuffer> track;
        bool ticked;
    };
    const Case cases[] = {
        {"loud", steadyBuffer(44100, 44100 * 8, 16384, -16384), true},
        {"quieter: narrower bars", steadyBuffer(44100, 44100 * 8, 8192, -4096), true},
        {"louder, one side only", steadyBuffer(44100, 44100 * 8, 30000, 0), true},
        {"half a section: fewer rows", steadyBuffer(44100, 35000, -20000, 12000), true},
        {"unticked", steadyBuffer(44100, 44100 * 8, 16384, -16384), false},
        {"loud again", steadyBuffer(44100, 44100 * 8, 16384, -16384), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor->audioBuffers[0] = c.track;
        editor->waveformEnabled->setChecked(c.ticked);
        editor->updateWaveform();
        const std::vector<std::uint32_t> repainted = editor->waveformSprite->pixels()->pixels();
        EXPECT_TRUE(repainted == paintedFresh()) << "the repainted surface differs from a fresh one";
    }

    // Unticked while the zoom changes, then ticked: the surface follows the
    // grid's new height and the bars fill it.
    editor->waveformEnabled->setChecked(false);
    editor->updateWaveform();
    editor->curZoom = 2;
    editor->reloadGridLayer();
    editor->waveformEnabled->setChecked(true);
    editor->updateWaveform();
    ASSERT_EQ(editor->waveformSprite->pixels()->height(), 2560);
    EXPECT_EQ(drawnRows(*editor->waveformSprite->pixels()).rows, 2560);
}

// A decoded square wave of amplitude a gives bars of a × 160 pixels each way
// about x 160 (a sample is the 16-bit value over 65535, the bar that times
// the 320-pixel width). Vorbis rings about each edge, so the rows' median
// edges are compared, within a pixel.
TEST_F(ChartEditorDrawing, ADecodedSquareWaveGivesBarsOfItsAmplitude) {
    auto editor = openWithWaveform();
    ASSERT_TRUE(editor);
    for (int rate : {44100, 48000}) {
        SCOPED_TRACE(rate);
        const std::string track = (root() / ("square-" + std::to_string(rate) + ".ogg")).string();
        ASSERT_TRUE(writeOggSquare(track, 2, rate, rate * 4, 0.5));
        editor->audioBuffers[0] = AudioBuffer::fromFile(track);
        ASSERT_TRUE(editor->audioBuffers[0]);
        editor->updateWaveform();
        const BitmapData& surface = *editor->waveformSprite->pixels();
        std::vector<int> lefts, rights;
        for (int y = 0; y < surface.height(); ++y) {
            int left = -1, right = -1;
            for (int x = 0; x < surface.width(); ++x) {
                if (surface.getPixel32(x, y) != 0xFF0000FFu) continue;
                if (left < 0) left = x;
                right = x;
            }
            if (left < 0) continue;
            lefts.push_back(left);
            rights.push_back(right);
        }
        ASSERT_GT(lefts.size(), 1000u) << "a row for every pixel of the four seconds shown";
        auto median = [](std::vector<int> values) {
            std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
            return values[values.size() / 2];
        };
        EXPECT_NEAR(median(lefts), 160 - 80, 1);
        EXPECT_NEAR(median(rights), 160 + 80 - 1, 1);
    }
}

}  // namespace
