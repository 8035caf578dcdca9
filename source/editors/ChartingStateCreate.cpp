// The editor screen's creation: the chart it edits (a new one when none is
// loaded), the preferences it reads, the objects it builds in drawing order,
// the help lines and the tab box.
#include "AttachedSprite.h"
#include "Conductor.h"
#include "DiscordClient.h"
#include "HealthIcon.h"
#include "Note.h"
#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "StrumNote.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "core/ValueRecord.h"
#include "editors/AttachedFlxText.h"
#include "editors/ChartingState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxSave.h"
#include "lime/media/AudioBuffer.h"

namespace {

// The chart a new song starts from, its keys in this order.
Value defaultChart() {
    return Value(ValueRecord::make({
        {"song", "Test"},
        {"notes", ValueArray::make()},
        {"events", ValueArray::make()},
        {"bpm", 150.0},
        {"needsVoices", true},
        {"arrowSkin", ""},
        {"splashSkin", "noteSplashes"},
        {"player1", "bf"},
        {"player2", "dad"},
        {"player3", Value()},
        {"gfVersion", "gf"},
        {"speed", 1},
        {"stage", "stage"},
        {"validScore", false},
    }));
}

// Without a save, or with one that has no data yet, this reads as false, so both options start
// switched off.
bool savedFlag(const char* key) { return FlxG::save && FlxG::save->data && FlxG::save->data->get(key).asBool(); }

// A scroll factor of 0 keeps the object at its screen position while the camera follows the chart.
void fixed(FlxObject& object) { object.scrollFactor->set(0, 0); }

}  // namespace

// The order matters in several places: groups and icons must exist before the calls that fill or
// change them, the tempo must be set before anything is placed by time, and each add() puts its
// object in front of those added earlier.
void ChartingState::create() {
    if (PlayState::SONG.isRecord()) {
        _song = PlayState::SONG;
    } else {
        _song = defaultChart();
        addSection();
        PlayState::SONG = _song;
    }

    // Hyphens in the song name are shown as spaces, so "my-song" appears as "my song".
    DiscordClient::changePresence("Chart Editor", StringTools::replace(_song.getString("song"), "-", " "));

    vortex = savedFlag("chart_vortex");
    ignoreWarnings = savedFlag("ignoreWarnings");

    auto background = makeRef<FlxSprite>(0, 0, Paths::image("menuDesat"));
    fixed(*background);
    background->setColor(0xFF222222);
    add(background);

    gridLayer = makeRef<FlxTypedGroup<FlxSprite>>();
    add(gridLayer);

    waveformSprite = makeRef<FlxSprite>(GRID_SIZE, 0);
    // The alpha of 0 leaves the sprite invisible at first. updateWaveform() below replaces this
    // surface with one that is eight cells wide and as tall as the grid.
    waveformSprite->makeGraphic(FlxG::width, FlxG::height, 0x00FFFFFF);
    add(waveformSprite);

    auto eventIcon = makeRef<FlxSprite>(-GRID_SIZE - 5, -90, Paths::image("eventArrow"));
    leftIcon = makeRef<HealthIcon>("bf");
    rightIcon = makeRef<HealthIcon>("dad");
    // A factor of 1 makes the three icons scroll with the grid, unlike the objects passed to
    // fixed().
    eventIcon->scrollFactor->set(1, 1);
    leftIcon->scrollFactor->set(1, 1);
    rightIcon->scrollFactor->set(1, 1);
    eventIcon->setGraphicSize(30, 30);
    // A width of 0 lets the height of 45 decide the scale, so the head keeps its proportions.
    leftIcon->setGraphicSize(0, 45);
    rightIcon->setGraphicSize(0, 45);
    add(eventIcon);
    add(leftIcon);
    add(rightIcon);
    leftIcon->setPosition(GRID_SIZE + 10, -100);
    rightIcon->setPosition(GRID_SIZE * 5.2, -100);

    // The groups are made here, because updateGrid() does nothing while curRenderedNotes is null,
    // but they are added much later so that they draw over the grid and the strum line.
    curRenderedSustains = makeRef<FlxTypedGroup<FlxSprite>>();
    curRenderedNotes = makeRef<FlxTypedGroup<Note>>();
    curRenderedNoteType = makeRef<FlxTypedGroup<AttachedFlxText>>();
    nextRenderedSustains = makeRef<FlxTypedGroup<FlxSprite>>();
    nextRenderedNotes = makeRef<FlxTypedGroup<Note>>();

    // A chart without sections opens on section 0, not on -1.
    const int sectionCount = sections() ? static_cast<int>(sections()->size()) : 0;
    // A curSection past the end falls back to the last section: with 3 sections, 7 becomes 2.
    if (curSection >= sectionCount) curSection = std::max(0, sectionCount - 1);
    if (curSection < 0) curSection = 0;

    if (FlxG::mouse) FlxG::mouse->visible = true;

    tempBpm = _song.getFloat("bpm");
    addSection();

    currentSongName = Paths::formatToSongPath(_song.getString("song"));
    loadAudioBuffer();
    reloadGridLayer();
    loadSong();
    // Note positions, hold lengths and waveform rows are computed from the Conductor's step
    // length, so the tempo is set before the first of them is built here.
    Conductor::changeBPM(Song::tempoOf(_song));
    Conductor::mapBPMChanges(_song);

    bpmTxt = makeRef<FlxText>(1000, 50, 0, "", 16);
    fixed(*bpmTxt);
    add(bpmTxt);

    buildStrumLine();

    dummyArrow = makeRef<FlxSprite>();
    dummyArrow->makeGraphic(GRID_SIZE, GRID_SIZE);
    add(dummyArrow);

    const std::vector<FlxUITabMenu::Tab> tabs = {
        {"Song", "Song"}, {"Section", "Section"}, {"Note", "Note"}, {"Events", "Events"}, {"Charting", "Charting"}};
    // The box gets its size and position before addHelpLines() runs, since the help lines are laid
    // out from its lower edge. It is added after them.
    UI_box = makeRef<FlxUITabMenu>(nullptr, tabs, true);
    UI_box->resize(300, 400);
    UI_box->x = GRID_SIZE / 2.0 + 640;
    UI_box->y = 25;
    fixed(*UI_box);

    text = HELP_TEXT;
    addHelpLines();
    add(UI_box);

    addSongUI();
    addSectionUI();
    addNoteUI();
    addEventsUI();
    addChartingUI();
    updateHeads();
    updateWaveform();

    // Holds go in before notes and notes before labels, so a bar lies behind its note and a label
    // stays readable on top.
    add(curRenderedSustains);
    add(curRenderedNotes);
    add(curRenderedNoteType);
    add(nextRenderedSustains);
    add(nextRenderedNotes);

    // The comparison has to come before the assignment below it, otherwise the two names would be
    // equal each time and a change of song would go unnoticed.
    if (lastSong != currentSongName) changeSection();
    lastSong = currentSongName;

    zoomTxt = makeRef<FlxText>(10, 10, 0, "Zoom: 1x", 16);
    fixed(*zoomTxt);
    add(zoomTxt);

    updateGrid();
    MusicBeatState::create();
}

// The line comes first because everything else here hangs on it: quant tracks it, the receptors
// take their y from it and camPos starts from its position.
void ChartingState::buildStrumLine() {
    strumLine = makeRef<FlxSprite>(0, 50);
    // Nine cells: one column for events at the left, then eight note lanes.
    strumLine->makeGraphic(GRID_SIZE * 9, 4);
    add(strumLine);

    quant = makeRef<AttachedSprite>("chart_quant", "chart_quant");
    quant->animation->addByPrefix("q", "chart_quant", 0, false);
    quant->animation->play("q", true, false, 0);
    quant->sprTracker = strumLine;
    quant->xAdd = -32;
    quant->yAdd = 8;
    add(quant);

    strumLineNotes = makeRef<FlxTypedGroup<StrumNote>>();
    for (int lane = 0; lane < 8; ++lane) {
        // The +1 skips the event column, and lane % 4 picks the arrow: lane 6 sits at 7 *
        // GRID_SIZE and shows arrow 2.
        auto receptor = makeRef<StrumNote>(GRID_SIZE * (lane + 1), strumLine->y, lane % 4, 0);
        receptor->setGraphicSize(GRID_SIZE, GRID_SIZE);
        // setGraphicSize() changes only the scale. The hitbox must follow, because doANoteThing()
        // tests the receptor for overlap with drawn notes.
        receptor->updateHitbox();
        receptor->playAnim("static", true);
        receptor->scrollFactor->set(1, 1);
        strumLineNotes->add(receptor);
    }
    add(strumLineNotes);

    camPos = makeRef<FlxObject>(0, 0, 1, 1);
    camPos->setPosition(strumLine->x + CAM_OFFSET, strumLine->y);
}

void ChartingState::addHelpLines() {
    const std::vector<std::string> lines = StringTools::split(text, "\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto line = makeRef<FlxText>(UI_box->x, UI_box->y + UI_box->getHeight() + 8 + 14.0 * static_cast<double>(i), 0,
                                     lines[i], 16);
        line->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, "left");
        fixed(*line);
        add(line);
    }
}

void ChartingState::addEmptyTab(const std::string& name) {
    auto page = makeRef<FlxUI>();
    // The tab menu matches a page to its tab by this name, so it has to equal a tab's id, such as
    // "Song".
    page->name = name;
    UI_box->addGroup(page);
}

void ChartingState::destroy() {
    // Each buffer is disposed and its reference dropped before the base class tears down the rest.
    // A null slot is skipped, so a second call finds nothing to dispose.
    for (Ref<AudioBuffer>& buffer : audioBuffers) {
        if (buffer) buffer->dispose();
        buffer = nullptr;
    }
    MusicBeatState::destroy();
}
