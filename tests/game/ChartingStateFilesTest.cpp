// The chart editor's files and audio (reloading per difficulty, the saved
// chart and events files, the waveform's buffers, the heads' icons) and its
// sections (moving between them, clearing, the autosave, the end of the
// looping instrumental and the pass over the drawn notes during playback).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ChartEditorFixture.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "Note.h"
#include "StrumNote.h"
#include "TraceCapture.h"
#include "core/Json.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/animation/FlxAnimationController.h"
#include "lime/media/AudioBuffer.h"
#include "openfl/net/FileReference.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;

// The file is opened in binary so that line ends reach the comparison unchanged, which the
// exact-text checks below depend on. A file that can't be opened gives an empty string, so a save
// that wrote nothing shows up as a text mismatch.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ChartEditorFiles : public ChartEditorFixture {
protected:
    // Gives the tests the headless platform behind the driver, where save dialogs are recorded as
    // requests and answered from a queue instead of by a user.
    HeadlessPlatform& platform() { return driver->platform(); }
};

// Each case opens an editor on a chart whose speed is 9, asks for a reload and then looks at which
// speed is current. 3 and 2.1 can only have come from the hard and normal files, while 9 means the
// edited chart was kept.
TEST_F(ChartEditorFiles, ReloadReadsTheChartOfTheDifficultyOrKeepsTheOneEdited) {
    struct Case {
        const char* name;
        int difficulty;
        bool removeHard;
        std::optional<double> speed;  // no value: the chart being edited stays
    };
    const Case cases[] = {
        {"hard reads <song>-hard", 2, false, 3},
        {"normal reads <song>", 1, false, 2.1},
        {"an index outside the list", 3, false, std::nullopt},
        {"a negative index", -1, false, std::nullopt},
        {"a missing file", 2, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The song is installed again for each case because the last one deletes the hard chart,
        // and a case must not depend on what an earlier one left on disk.
        installFixtureSong();
        if (c.removeHard) remove("mods/data/editor-fixture/editor-fixture-hard.json");
        Value chart = fixtureChart();
        chart.asRecord()->set("speed", 9);
        auto editor = openEditor(chart);
        ASSERT_TRUE(editor);
        // The list has three entries, so index 3 is the first one past its end and 2 selects
        // "Hard". It is set after the editor has opened, just before the reload that reads it.
        CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
        PlayState::storyDifficulty = c.difficulty;
        TraceCapture trace;
        editor->loadJson("Editor Fixture");
        step(2);
        // Waits for a different state with the transition wipe finished. When the chart should
        // stay, that condition is not expected to come true, so the smaller limit of 30 simply
        // gives an unwanted restart time to appear.
        stepUntil([&] { return FlxG::state != editor && !wipeOpen(); }, c.speed ? 120 : 30);
        if (c.speed) {
            auto reloaded = current<ChartingState>();
            ASSERT_TRUE(reloaded && reloaded != editor) << "the screen is rebuilt";
            EXPECT_DOUBLE_EQ(PlayState::SONG.getFloat("speed"), *c.speed);
            EXPECT_EQ(reloaded->_song, PlayState::SONG);
        } else {
            EXPECT_EQ(current<ChartingState>(), editor) << "no restart";
            EXPECT_EQ(PlayState::SONG, chart);
            EXPECT_DOUBLE_EQ(PlayState::SONG.getFloat("speed"), 9);
            EXPECT_FALSE(trace.lines().empty()) << "a trace line says why";
        }
        // The editor keeps static state such as the current section, so both the driver and those
        // statics are put back before the next case opens its own editor.
        stop();
        ChartingState::resetForTests();
    }
}

// The suggested name is the song name in lower case with spaces and characters unfit for a file
// name turned into hyphens. For "../Up/My:Song?" the folders are dropped, leaving "My:Song?", and
// the colon and question mark each become a hyphen: "my-song-.json".
TEST_F(ChartEditorFiles, SaveProposesThePlainSongPath) {
    struct Case {
        const char* song;
        const char* suggested;
    };
    const Case cases[] = {
        {"Test", "test.json"},
        {"My Song", "my-song.json"},
        {"../Up/My:Song?", "my-song-.json"},
    };
    for (const Case& c : cases) {
        Value chart = fixtureChart();
        chart.asRecord()->set("song", c.song);
        auto editor = openEditor(chart);
        ASSERT_TRUE(editor);
        // Requests pile up over the whole test, so the count is taken before the save and must
        // grow by exactly one; checking only the last entry could match a request from an earlier
        // save.
        const std::size_t before = platform().dialogRequests().size();
        editor->saveLevel();
        ASSERT_EQ(platform().dialogRequests().size(), before + 1) << c.song;
        EXPECT_EQ(platform().dialogRequests().back().suggestedName, c.suggested);
        editor->saveEvents();
        EXPECT_EQ(platform().dialogRequests().back().suggestedName, "events.json");
        stop();
    }
}

// A chart small enough to read whole in the saved texts (its note's empty
// type leaves the entry when the grid draws it).
constexpr const char* TINY_CHART = R"({"song": {
    "song": "Tiny", "bpm": 120, "speed": 1.5, "needsVoices": false, "player1": "bf", "player2": "dad",
    "gfVersion": "gf", "stage": "stage", "arrowSkin": "", "splashSkin": "noteSplashes",
    "notes": [{"lengthInSteps": 16, "mustHitSection": false, "sectionNotes": [[250, 5.0, 0, ""]]}],
    "events": [[500, [["Hey!", "BF", ""]]], [0, [["Set GF Speed", "2", ""], ["", "", ""]]], [500, [["Kill Henchmen", "", ""]]]]
}})";

// The events array as it stands inside a saved file, two levels deep, so its tabs are part of the
// expected text and re-indenting it breaks both comparisons. The entries are in time order, the
// two at 500 keep the order they have in the chart ("Hey!" before "Kill Henchmen"), and the blank
// event is written like the others.
constexpr const char* TINY_EVENTS = R"([
			[
				0,
				[
					[
						"Set GF Speed",
						"2",
						""
					],
					[
						"",
						"",
						""
					]
				]
			],
			[
				500,
				[
					[
						"Hey!",
						"BF",
						""
					]
				]
			],
			[
				500,
				[
					[
						"Kill Henchmen",
						"",
						""
					]
				]
			]
		])";

// Compares both saved files character by character, so key order and number format count as well
// as the values.
TEST_F(ChartEditorFiles, SavedChartAndEventsMatchTheirTexts) {
    auto editor = openEditor(Song::parseJSONshit(TINY_CHART));
    ASSERT_TRUE(editor);
    const fs::path chartFile = root() / "saved-chart.json";
    const fs::path eventsFile = root() / "saved-events.json";

    // The answer has to be queued before the save asks for it. The dialog is then settled during
    // the following step, after which the editor must have let go of its file reference.
    platform().queueDialogAnswer(chartFile.string());
    editor->saveLevel();
    step();
    EXPECT_FALSE(editor->_file);
    const std::string events = TINY_EVENTS;
    // The text differs from the source chart in several places: 5.0 is written as 5, the note's
    // empty type is gone, a second, empty section has been added on opening, the events are
    // sorted, and validScore is appended at the end as true.
    EXPECT_EQ(readFile(chartFile),
              "{\n\t\"song\": {\n\t\t\"song\": \"Tiny\",\n\t\t\"bpm\": 120,\n\t\t\"speed\": 1.5,\n"
              "\t\t\"needsVoices\": false,\n\t\t\"player1\": \"bf\",\n\t\t\"player2\": \"dad\",\n"
              "\t\t\"gfVersion\": \"gf\",\n\t\t\"stage\": \"stage\",\n\t\t\"arrowSkin\": \"\",\n"
              "\t\t\"splashSkin\": \"noteSplashes\",\n\t\t\"notes\": [\n"
              "\t\t\t{\n\t\t\t\t\"lengthInSteps\": 16,\n\t\t\t\t\"mustHitSection\": false,\n"
              "\t\t\t\t\"sectionNotes\": [\n\t\t\t\t\t[\n\t\t\t\t\t\t250,\n\t\t\t\t\t\t5,\n\t\t\t\t\t\t0\n"
              "\t\t\t\t\t]\n\t\t\t\t]\n\t\t\t},\n"
              "\t\t\t{\n\t\t\t\t\"lengthInSteps\": 16,\n\t\t\t\t\"bpm\": 120,\n\t\t\t\t\"changeBPM\": false,\n"
              "\t\t\t\t\"mustHitSection\": true,\n\t\t\t\t\"gfSection\": false,\n\t\t\t\t\"sectionNotes\": [],\n"
              "\t\t\t\t\"typeOfSection\": 0,\n\t\t\t\t\"altAnim\": false\n\t\t\t}\n\t\t],\n"
              "\t\t\"events\": " +
                  events +
                  ",\n\t\t\"validScore\": true\n\t}\n}");
    const std::vector<double> times = {0, 500, 500};
    // Stops the test here if the count is off, since the loop indexes the events by the positions
    // in the list of times.
    ASSERT_EQ(editor->events()->size(), 3u);
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_DOUBLE_EQ(editor->events()->at(i).at(0).asFloat(), times[i]) << "sorted in the editor too";

    platform().queueDialogAnswer(eventsFile.string());
    editor->saveEvents();
    step();
    EXPECT_FALSE(editor->_file);
    // The events file is a song record of its own with a different key order: notes is an empty
    // array, player3 is null and validScore is false, while the events are the same text as in the
    // chart file.
    EXPECT_EQ(readFile(eventsFile),
              "{\n\t\"song\": {\n\t\t\"song\": \"Tiny\",\n\t\t\"needsVoices\": false,\n\t\t\"arrowSkin\": \"\",\n"
              "\t\t\"bpm\": 120,\n\t\t\"gfVersion\": \"gf\",\n\t\t\"validScore\": false,\n"
              "\t\t\"splashSkin\": \"noteSplashes\",\n\t\t\"notes\": [],\n\t\t\"events\": " +
                  events +
                  ",\n\t\t\"player3\": null,\n\t\t\"player2\": \"dad\",\n\t\t\"player1\": \"bf\",\n"
                  "\t\t\"stage\": \"stage\",\n\t\t\"speed\": 1.5\n\t}\n}");
    EXPECT_TRUE(PlayState::SONG.getBool("validScore")) << "the edited chart keeps its own flag";
}

// Walks one editor through the three ways a save can end: written, cancelled and failed. After
// each one the file reference must be gone and the chart must read as before.
TEST_F(ChartEditorFiles, EverySaveAnswerForgetsTheDialogAndLeavesTheChart) {
    auto editor = openEditor(Song::parseJSONshit(TINY_CHART));
    ASSERT_TRUE(editor);
    // This first, cancelled save is there because saving sorts the chart's events in place. Taking
    // the reference text after it keeps that reordering from counting as a change in the cases
    // below.
    platform().queueDialogAnswer(std::nullopt);
    editor->saveLevel();
    step();
    const std::string before = Json::stringify(PlayState::SONG);  // with its events sorted
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        bool problemLine;
    };
    const Case cases[] = {
        {"complete", (root() / "a.json").string(), false},
        {"cancel", std::nullopt, false},
        {"ioError", (root() / "no-such-folder" / "a.json").string(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceCapture trace;
        platform().queueDialogAnswer(c.answer);
        editor->saveLevel();
        // The reference is held from the save call until the step delivers the answer. Checking it
        // here proves that the later check sees it being dropped, not that it was never set.
        ASSERT_TRUE(editor->_file);
        step();
        EXPECT_FALSE(editor->_file);
        EXPECT_EQ(trace.contains("Problem saving file"), c.problemLine);
        EXPECT_EQ(Json::stringify(PlayState::SONG), before) << "nothing but the events' order changes";
    }
}

// The sample rate shows which file each slot was filled from: 44100 for the instrumental written
// into the mod folder here, 22050 for the voices that song gets from elsewhere.
TEST_F(ChartEditorFiles, AudioBuffersPreferTheModCopy) {
    auto editor = openEditor(Value());
    ASSERT_TRUE(editor);
    const int modRate = 44100;
    fs::create_directories(root() / "mods/songs/test");
    ASSERT_TRUE(writeOggTone((root() / "mods/songs/test/Inst.ogg").string(), 1, modRate, modRate / 2));
    installFixtureSong(false, true);

    struct Case {
        const char* song;
        int instRate;  // 0: no buffer
        int voicesRate;
    };
    const Case cases[] = {
        {"test", modRate, 22050},           // the mod's instrumental, the pack's voices
        {"editor-fixture", 0, TRACK_RATE},  // no instrumental, the voices still tried
        {"no-such-song", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        // One editor serves all the cases, and loading goes by currentSongName. Moving from "test"
        // to "editor-fixture" therefore also shows that slot 0 is emptied when there is no
        // instrumental, not left holding the previous song's buffer.
        editor->currentSongName = c.song;
        editor->loadAudioBuffer();
        ASSERT_EQ(static_cast<bool>(editor->audioBuffers[0]), c.instRate != 0);
        ASSERT_EQ(static_cast<bool>(editor->audioBuffers[1]), c.voicesRate != 0);
        if (c.instRate) EXPECT_EQ(editor->audioBuffers[0]->sampleRate, c.instRate);
        if (c.voicesRate) EXPECT_EQ(editor->audioBuffers[1]->sampleRate, c.voicesRate);
        if (c.voicesRate) EXPECT_GT(editor->audioBuffers[1]->length(), 0u);
    }

    TraceCapture trace;
    editor->currentSongName = "../../outside";
    editor->loadAudioBuffer();
    EXPECT_FALSE(editor->audioBuffers[0]);
    EXPECT_FALSE(editor->audioBuffers[1]);
    EXPECT_TRUE(trace.contains("Rejected path: ")) << "a name that leaves the roots is a missing file";
}

// Covers the order of fallbacks. A character file that names an icon wins; one without the key
// gives "face"; a missing character, or a name that leads out of the folders, is read from bf's
// file instead, hence "bf".
TEST_F(ChartEditorFiles, HeadIconsComeFromTheCharacterFiles) {
    write("mods/characters/modguy.json", R"({"healthicon": "senpai"})");
    write("mods/characters/noicon.json", R"({"image": "x"})");
    auto editor = openEditor(Value());
    ASSERT_TRUE(editor);
    struct Case {
        const char* character;
        const char* icon;
    };
    for (const Case& c : {Case{"modguy", "senpai"}, Case{"dad", "dad"}, Case{"nobody", "bf"},
                          Case{"noicon", "face"}, Case{"../../../outside", "bf"}})
        EXPECT_EQ(editor->loadHealthIconFromCharacter(c.character), c.icon) << c.character;

    // Removed only after the loop, because the "nobody" and "../../../outside" cases need this
    // default file. Without it the last fallback, "face", is used.
    remove("assets/characters/bf.json");
    EXPECT_EQ(editor->loadHealthIconFromCharacter("nobody"), "face") << "no readable default file";
}

class ChartEditorSections : public ChartEditorFixture {
protected:
    // Installs the song files first so that the editor finds its tracks when it opens; the tests
    // below use both the music and the voices.
    Ref<ChartingState> openFixture() {
        installFixtureSong();
        return openEditor(fixtureChart());
    }
};

// With five sections the valid indices are 0 to 4, so 5 is the first one past the end, 40 lies far
// outside and -1 is below the start. All three must land on section 0, with music, voices and song
// position handled as in a normal move.
TEST_F(ChartEditorSections, MissingSectionsLandOnZeroWithTheMusicMoved) {
    auto editor = openFixture();
    ASSERT_TRUE(editor && music() && editor->vocals);
    ASSERT_EQ(editor->sections()->size(), 5u);

    editor->changeSection(2);
    EXPECT_EQ(ChartingState::curSection, 2);
    EXPECT_FALSE(music()->playing());
    EXPECT_DOUBLE_EQ(music()->time(), 4000);
    EXPECT_DOUBLE_EQ(editor->vocals->time(), 4000);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 4000);

    for (int missing : {5, 40, -1}) {
        SCOPED_TRACE(missing);
        // Returning to section 2 and starting the music gives each case something to undo; from a
        // paused section 0 the checks below would pass even if the call did nothing.
        editor->changeSection(2);
        music()->play();
        editor->changeSection(missing);
        EXPECT_EQ(ChartingState::curSection, 0);
        EXPECT_FALSE(music()->playing()) << "paused at the section's start";
        EXPECT_DOUBLE_EQ(music()->time(), 0);
        EXPECT_DOUBLE_EQ(Conductor::songPosition, 0);
    }

    music()->play();
    step(30);
    const double playing = music()->time();
    // With false as the second argument the section changes but the music is neither paused nor
    // moved, so its time must equal the value read just before the call.
    editor->changeSection(1, false);
    EXPECT_EQ(ChartingState::curSection, 1);
    EXPECT_TRUE(music()->playing()) << "only the view changes";
    EXPECT_DOUBLE_EQ(music()->time(), playing);
}

TEST_F(ChartEditorSections, ClearingNotesOrEventsLeavesTheOtherKind) {
    auto editor = openFixture();
    ASSERT_TRUE(editor);
    // Held from before the clear so that the checks can tell that the chart still has this array
    // and, through its size, that it was not emptied in place.
    ArrayRef events = editor->events();
    editor->clearSong();
    ASSERT_EQ(editor->sections()->size(), 5u);
    for (const Value& section : *editor->sections()) EXPECT_EQ(section.getArray("sectionNotes")->size(), 0u);
    EXPECT_TRUE(editor->sectionAt(1).getBool("changeBPM")) << "flags and lengths stay";
    EXPECT_EQ(editor->sectionAt(2).getInt("lengthInSteps"), 32);
    EXPECT_EQ(editor->events(), events);
    EXPECT_EQ(events->size(), 3u);

    // Clearing has taken the notes out of the first chart, so the opposite case needs a freshly
    // installed and opened one.
    stop();
    auto other = openFixture();
    ASSERT_TRUE(other);
    other->clearEvents();
    EXPECT_EQ(other->events()->size(), 0u);
    EXPECT_EQ(other->sectionAt(0).getArray("sectionNotes")->size(), 8u);
}

TEST_F(ChartEditorSections, AutosaveKeepsTheChartUnderItsOwnKey) {
    auto editor = openFixture();
    ASSERT_TRUE(editor);
    editor->autosaveSong();
    const Value slot = readSave();
    ASSERT_TRUE(slot.isRecord()) << "the slot was flushed";
    EXPECT_TRUE(slot.getBool("flashing")) << "other keys stay";
    const Json::Result text = Json::parse(slot.getString("autosave"));
    ASSERT_TRUE(text.ok());
    ASSERT_TRUE(text.value.isRecord());
    EXPECT_EQ(text.value.asRecord()->keys(), std::vector<std::string>{"song"});
    // Both sides are compared as text, which covers the whole chart, key order included, after a
    // round trip through the save.
    EXPECT_EQ(Json::stringify(text.value.get("song")), Json::stringify(PlayState::SONG));
    EXPECT_EQ(slot.getString("autosave").find('\t'), std::string::npos) << "compact text";
}

// Lets the instrumental run past its end while a later section is shown, then checks that section,
// music and voices have all gone back to the start together.
TEST_F(ChartEditorSections, TheLoopingInstrumentalPlaysOnFromTheStartWithTheVoices) {
    auto editor = openFixture();
    ASSERT_TRUE(editor && music() && editor->vocals);
    editor->changeSection(3);
    const double start = music()->time();
    ASSERT_GT(start, 0);
    music()->play();
    // Changing the section leaves the tracks paused, so both are started by hand from the same
    // position.
    editor->vocals->play();
    // Runs for what is left of the track plus one second. The music should then be about 1000 ms
    // into its second round, which is why the check allows anything below 1500.
    seconds(TRACK_SECONDS - start / 1000 + 1);
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_TRUE(music()->playing()) << "the song plays on from its start";
    EXPECT_LT(music()->time(), 1500);
    EXPECT_TRUE(editor->vocals->playing());
    EXPECT_NEAR(editor->vocals->time(), music()->time(), 40) << "the voices in step";
}

// Calls the pass directly on handmade notes, with the song position and the previous frame's
// position set by hand, so that each outcome depends on chosen times and not on how fast playback
// runs.
TEST_F(ChartEditorSections, PlaybackPassPulsesDimsFlashesAndSoundsOncePerDirection) {
    auto editor = openFixture();
    ASSERT_TRUE(editor && music());
    editor->playSoundBf = makeRef<FlxUICheckBox>();
    editor->playSoundDad = makeRef<FlxUICheckBox>();
    editor->playSoundBf->setChecked(true);
    editor->playSoundDad->setChecked(true);
    // Set directly instead of through changeSection, which would also move the music and the song
    // position.
    ChartingState::curSection = 1;  // the opponent's section: lanes 0-3 are the opponent's
    // Builds a note that is not part of the drawn grid. The side is set explicitly, since the pass
    // uses it to choose both the receptor and the sound setting.
    auto note = [](double time, int direction, bool player, double sustain = 0) {
        auto made = makeRef<Note>(time, direction, nullptr, false, true);
        made->mustPress = player;
        made->sustainLength = sustain;
        return made;
    };

    // The selected entry pulses between grey levels of 0.4 and 1.0 over 2 seconds.
    auto selected = note(1800, 0, true);
    editor->curSelectedNote = editor->sectionAt(1).getArray("sectionNotes")->at(1).asArray();
    Conductor::songPosition = 0;
    // One flag per direction, shared by the notes handled in the same frame: a direction that has
    // sounded is marked so that another note in it stays silent. A new frame begins by clearing
    // them.
    std::array<bool, 4> flags{};
    struct Pulse {
        double elapsed;
        unsigned grey;
    };
    // The elapsed times add up, so the samples lie at 0, 0.5, 1.5 and 2.5 seconds of the wave 0.7
    // + 0.3 × sin(π × t). That gives 0.7, 1.0, 0.4 and 1.0, and times 255 the greys 179, 255, 102
    // and 255.
    for (const Pulse& p : {Pulse{0, 179}, Pulse{0.5, 255}, Pulse{1.0, 102}, Pulse{1.0, 255}}) {
        editor->playbackPass(selected, p.elapsed, flags);
        EXPECT_EQ(selected->color(), 0xFF000000u | p.grey << 16 | p.grey << 8 | p.grey) << editor->colorSine;
        EXPECT_DOUBLE_EQ(selected->alpha(), 1) << "not reached yet";
    }
    auto unselected = note(1700, 0, false);
    // Time passes here too, yet the colour stays white: only the selected note takes part in the
    // pulse.
    editor->playbackPass(unselected, 0.5, flags);
    EXPECT_EQ(unselected->color(), 0xFFFFFFFFu);

    // A chord crossing the strum line in one frame: one sound per direction.
    music()->play();
    // The frame covers 900 to 1000 ms. Notes at 950 and 960 are crossed within it, while the one
    // at 800 further down was already behind the previous position.
    editor->lastConductorPos = 900;
    Conductor::songPosition = 1000;
    flags = {};
    const std::vector<Ref<Note>> crossing = {note(950, 0, false), note(950, 0, true, 500), note(960, 2, true)};
    for (const auto& n : crossing) editor->playbackPass(n, 0, flags);
    for (const auto& n : crossing) EXPECT_DOUBLE_EQ(n->alpha(), 0.4);
    // Three notes give two sounds because both notes at 950 have direction 0, even though they
    // belong to opposite sides.
    EXPECT_EQ(playsOf("hitsound").size(), 2u) << "direction 0 once, direction 2 once";
    for (const auto& sound : FlxG::sound->list->members)
        if (sound && sound->sound() == Paths::sound("hitsound")) EXPECT_DOUBLE_EQ(sound->pan(), -0.3);
    // Receptors are numbered across both sides, 0 to 3 and then 4 to 7. In this opponent's section
    // a player note of direction 2 therefore lights receptor 6.
    auto receptor = [&](int lane) { return editor->strumLineNotes->members[static_cast<std::size_t>(lane)]; };
    EXPECT_EQ(receptor(0)->animation->name(), "confirm") << "the opponent's lane 0";
    EXPECT_EQ(receptor(4)->animation->name(), "confirm") << "the player's lane 4";
    // The receptor stays lit for the length of the hold plus 0.15 seconds: 500 ms gives 0.5 +
    // 0.15.
    EXPECT_DOUBLE_EQ(receptor(4)->resetAnim, 0.65);
    EXPECT_EQ(receptor(6)->animation->name(), "confirm");
    EXPECT_EQ(receptor(1)->animation->name(), "static");

    // Passed in an earlier frame, or while paused: dimmed, silent.
    flags = {};
    editor->playbackPass(note(800, 1, true), 0, flags);
    music()->pause();
    // The time 950 lies inside the frame and would sound during playback, so the pause alone
    // accounts for the silence.
    editor->playbackPass(note(950, 3, true), 0, flags);
    EXPECT_EQ(playsOf("hitsound").size(), 2u);

    music()->play();
    // With gf as the player the sound is chosen by direction, counted from 1, so direction 2 plays
    // "GF_3" and the number of plain hit sounds stays at two.
    PlayState::SONG.asRecord()->set("player1", "gf");
    flags = {};
    editor->playbackPass(note(990, 2, true), 0, flags);
    EXPECT_EQ(playsOf("GF_3").size(), 1u);
    EXPECT_EQ(playsOf("hitsound").size(), 2u);
}

}  // namespace
