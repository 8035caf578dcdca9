// The chart editor's Song tab: the character and stage lists, the widgets
// driven by the mouse, the confirmation in front of the destructive tools,
// and reloading the chart, the autosave and the events file, which keep
// the chart being edited whenever what they read is no chart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ChartEditorFixture.h"
#include "FixturePath.h"
#include "FlxUIDropDownHeader.h"
#include "FlxUIDropDownMenuCustom.h"
#include "FolderLibraries.h"
#include "FrameChecks.h"
#include "HealthIcon.h"
#include "Paths.h"
#include "Prompt.h"
#include "TempGameFolder.h"
#include "TraceCapture.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/input/FlxKey.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "flixel/util/FlxSave.h"
#include "openfl/utils/Assets.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

// ---- Lists ----------------------------------------------------------------------

class ChartEditorSongLists : public ::testing::Test {
protected:
    // Paths holds static state that these tests set, such as currentModDirectory, so it is reset
    // before each test as well as after it. A folder chosen by another test would otherwise add
    // names to the lists.
    void SetUp() override {
        Log::setEcho(false);
        Paths::resetForTests();
    }
    // The libraries registered by listFolderLibraries are dropped along with the Paths state, and
    // the log echo that SetUp switched off comes back on for the tests that follow.
    void TearDown() override {
        Paths::resetForTests();
        Assets::resetLibraries();
        Log::setEcho(true);
    }
    // The parent folders are made first because std::ofstream creates no directories. The stream
    // is a temporary, so the file is flushed and closed by the time write returns and the lists
    // can read it at once.
    void write(const std::string& path, const std::string& text = "{}") const {
        fs::create_directories((folder.root() / path).parent_path());
        std::ofstream(folder.root() / path) << text;
    }
    // Makes a directory even when the name ends in ".json", which lets a test check that the lists
    // take files and not folders.
    void folderNamed(const std::string& path) const { fs::create_directories(folder.root() / path); }

    // googletest builds a new fixture object for each test, so every test starts with its own
    // folder. As a member it exists before SetUp runs and outlives TearDown.
    TempGameFolder folder{"song-tab-lists"};
};

TEST_F(ChartEditorSongLists, ListFilesThenTheThreeFoldersEachNameOnce) {
    // The repeated "bf" and the "-dead" name show that the character list takes its text file as
    // it stands. The stage file repeats "stage" as well, but there the repeat is dropped.
    write("assets/data/characterList.txt", "bf\nbf\nx-dead\n");
    write("assets/data/stageList.txt", "stage\nstage\n");
    // Both roots get the same four files, so "both" would be listed twice if a name already found
    // were not skipped. "bf" is already known from the list file, while "y-dead" and the
    // upper-case "z.JSON" must not appear at all.
    for (const std::string root : {"mods/characters/", "assets/characters/"}) {
        for (const char* file : {"bf.json", "y-dead.json", "z.JSON", "both.json"}) write(root + file);
        folderNamed(root + "w.json");
    }
    write("mods/characters/m.json");
    write("mods/ModA/characters/a.json");
    write("mods/ModA/characters/m.json");
    write("assets/characters/c.json");
    write("mods/stages/stage.json");
    write("mods/stages/s-dead.json");
    write("assets/stages/t.json");
    write("mods/ModA/stages/u.json");
    Paths::currentModDirectory = "ModA";

    // Traced by source: the text file gives bf, bf, x-dead; mods/characters adds both and m;
    // mods/ModA/characters adds a, its m being known already; assets/characters adds c. The
    // "-dead" filter applies to the folders only.
    EXPECT_EQ(ChartingState::loadCharacterList(), (Names{"bf", "bf", "x-dead", "both", "m", "a", "c"}));
    // Stages differ from characters in two ways: the text file's second "stage" is dropped, and
    // "s-dead" from a folder is kept. The folder order is the same: mods, then ModA, then assets.
    EXPECT_EQ(ChartingState::loadStageList(), (Names{"stage", "s-dead", "u", "t"}));
}

// With neither list files nor folders the character list may be empty, but the stage list falls
// back to "stage". Code that picks an entry by index can count on one stage and not on one
// character.
TEST_F(ChartEditorSongLists, NothingAnywhereGivesNoCharactersAndTheOneStage) {
    EXPECT_EQ(ChartingState::loadCharacterList(), Names{});
    EXPECT_EQ(ChartingState::loadStageList(), Names{"stage"});
}

TEST_F(ChartEditorSongLists, ListFileOfTheSharedLibraryIsFoundThroughItsId) {
    write("assets/shared/data/characterList.txt", "shared-one\n");
    write("assets/shared/data/stageList.txt", "shared-stage\n");
    listFolderLibraries();
    Paths::setCurrentLevel("shared");
    // rfind with position 0 is a starts-with test. It is an ASSERT because the checks below would
    // say nothing about ids if Paths::txt gave a plain path here.
    ASSERT_EQ(Paths::txt("characterList").rfind("shared:", 0), 0u) << "the id carries the library";
    EXPECT_EQ(ChartingState::loadCharacterList(), Names{"shared-one"});
    EXPECT_EQ(ChartingState::loadStageList(), Names{"shared-stage"});
}

// The two evil.json files really exist at the place the mod folder name resolves to, so they would
// be listed if the path were followed. "bf" still being found shows that one rejected folder does
// not end the search through the others.
TEST_F(ChartEditorSongLists, ModFolderNameThatLeavesTheRootsListsNothing) {
    write("assets/characters/bf.json");
    write("outside/characters/evil.json");
    write("outside/stages/evil.json");
    Paths::currentModDirectory = "../outside";  // "mods/../outside/..." leaves "mods" and "assets"
    // The capture has to exist before the lists are loaded, since the rejection is reported during
    // those calls.
    TraceCapture trace;
    EXPECT_EQ(ChartingState::loadCharacterList(), Names{"bf"});
    EXPECT_EQ(ChartingState::loadStageList(), Names{"stage"});
    EXPECT_TRUE(trace.contains("Rejected path"));
}

// ---- The tab in the editor --------------------------------------------------------

std::string readFile(const fs::path& path) {
    // Binary mode keeps line endings as they are on disk, which the comparison with "\n\t" in the
    // save test needs. A file that cannot be opened gives an empty string and not an error, so a
    // caller that cares must check for it.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The helpers look widgets up through the current editor on every call and store none of them. A
// test can therefore open the fixture again in a loop, and button, stepper and dropDown follow the
// new editor.
class ChartEditorSongTab : public ChartEditorFixture {
protected:
    // The fixture chart opened in the editor, past its first frames.
    Ref<ChartingState> openFixture(bool ignoreWarnings = false) {
        // The song's files and the save have to be in place before the state starts. The flag
        // written here is the one the clearing test reads back from editor->ignoreWarnings.
        installFixtureSong();
        if (ignoreWarnings) writeSave(R"({"flashing": true, "ignoreWarnings": true})");
        Value chart = fixtureChart();
        editor = ignoreWarnings ? openWithSave(chart) : openEditor(chart);
        return editor;
    }
    // The editor takes its chart from PlayState::SONG, so that is set before the start. The wait
    // for the wipe ends after 90 frames at the latest and its result is not checked, so the
    // returned Ref can be null and callers assert on it.
    Ref<ChartingState> openWithSave(const Value& chart) {
        PlayState::SONG = chart;
        start(afterStartUp([] { return Ref<FlxState>(makeRef<ChartingState>()); }));
        stepUntil([] { return !wipeOpen(); }, 90);
        return current<ChartingState>();
    }

    // Move, press and release each get a frame of their own, so the widgets see the pointer
    // arrive, then the button go down, then come up. Input is polled once a frame, and a press and
    // release within one frame could go unseen.
    void clickAt(double x, double y) {
        driver->mouseMove(x, y);
        step();
        driver->mouseButton(0, true);
        step();
        driver->mouseButton(0, false);
        step();
    }
    // Aims at the centre, using the object's own x and y as window coordinates with no camera
    // scroll added.
    void click(const FlxObject& object) { clickAt(object.x + object.width / 2, object.y + object.height / 2); }
    // Somewhere that holds no widget and no grid.
    void clickAway() { clickAt(1270, 710); }
    // The click lands two pixels inside the right edge to put the caret behind the last character,
    // because BACKSPACE erases only what stands before it. The length is read once, before the
    // first erase. The closing click takes the focus away, so later keys do not end up in the
    // field.
    void typeInto(const FlxUIInputText& field, const std::string& text) {
        clickAt(field.x + field.width - 2, field.y + field.height / 2);
        for (int i = field.length(); i > 0; --i) tap(FlxKey::BACKSPACE);
        driver->text(text);
        step();
        clickAway();
    }

    // Tabs are told apart by their name among the members of UI_box. Null means that no page is
    // called "Song"; widgets() then returns an empty list.
    Ref<FlxUI> songPage() const {
        for (const Ref<FlxSprite>& member : editor->UI_box->members())
            if (auto page = refCast<FlxUI>(member); page && page->name == "Song") return page;
        return nullptr;
    }
    template <class T>
    std::vector<Ref<T>> widgets() const {
        // Keeps the order of the page's members, which dropDown and the check of the label texts
        // rely on. Only direct members of the page are searched, so a text inside a button is not
        // counted as a label.
        std::vector<Ref<T>> found;
        if (Ref<FlxUI> page = songPage())
            for (const Ref<FlxSprite>& member : page->members())
                if (auto widget = refCast<T>(member)) found.push_back(widget);
        return found;
    }
    // Finds a button by its exact caption. ADD_FAILURE does not end the test, but it records the
    // missing caption before the null goes back to the caller.
    Ref<FlxButton> button(const std::string& text) const {
        for (const Ref<FlxButton>& b : widgets<FlxButton>())
            if (b->text() == text) return b;
        ADD_FAILURE() << "no button " << text;
        return nullptr;
    }
    Ref<FlxUINumericStepper> stepper(const std::string& name) const {
        for (const Ref<FlxUINumericStepper>& s : widgets<FlxUINumericStepper>())
            if (s->name == name) return s;
        ADD_FAILURE() << "no stepper " << name;
        return nullptr;
    }
    // The drop-downs in the order they were added: Opponent, Girlfriend, Boyfriend, stage.
    Ref<FlxUIDropDownMenuCustom> dropDown(int index) const {
        // An index past the end gives null. The order is not the order on screen: index 0, the
        // Opponent, sits lowest at y 230, and index 2, the Boyfriend, highest at y 150.
        auto lists = widgets<FlxUIDropDownMenuCustom>();
        return index < static_cast<int>(lists.size()) ? lists[static_cast<std::size_t>(index)] : nullptr;
    }
    // The first click opens the list, and only then can an entry be clicked. A failing ASSERT_LT
    // leaves this helper but not the calling test, so the checks after the call still run.
    void chooseIndex(const FlxUIDropDownMenuCustom& list, std::size_t index) {
        click(*list.header->button);
        ASSERT_LT(index, list.list.size());
        click(*list.list[index]);
    }
    // Null covers three cases alike: no editor, no overlay open, and an overlay that is not a
    // Prompt.
    Ref<Prompt> prompt() const { return editor ? refCast<Prompt>(editor->subState) : nullptr; }

    std::size_t noteCount() const {
        std::size_t count = 0;
        for (const Value& section : *editor->sections()) count += section.getArray("sectionNotes")->size();
        return count;
    }

    // Still refers to the old screen after a restart, which lets the reload tests tell a new
    // ChartingState from the old one by comparing the two.
    Ref<ChartingState> editor;
};

TEST_F(ChartEditorSongTab, WidgetsStartFromTheChartAndSitWhereTheLayoutSays) {
    ASSERT_TRUE(openFixture());
    ASSERT_TRUE(songPage());
    const Value& song = editor->_song;
    EXPECT_EQ(editor->UI_songTitle->text(), "Editor Fixture");
    EXPECT_DOUBLE_EQ(editor->UI_songTitle->width, 70);
    EXPECT_EQ(editor->noteSkinInputText->text(), song.getString("arrowSkin"));
    EXPECT_EQ(editor->noteSplashesInputText->text(), song.getString("splashSkin"));
    EXPECT_DOUBLE_EQ(stepper("song_bpm")->value(), Conductor::bpm);
    EXPECT_DOUBLE_EQ(stepper("song_speed")->value(), song.getFloat("speed"));
    // Listed in the order dropDown counts, so one index serves both the chart field and its
    // widget.
    const char* fields[] = {"player2", "gfVersion", "player1", "stage"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(dropDown(i)) << i;
        EXPECT_EQ(dropDown(i)->get_selectedLabel(), song.getString(fields[i])) << fields[i];
    }
    EXPECT_EQ(dropDown(3), editor->stageDropDown);

    // Positions inside the page, which starts below the tab row.
    const double pageX = editor->UI_box->x, pageY = editor->UI_box->y + FlxUITabMenu::TAB_HEIGHT;
    // Offsets are relative to the page and not the window, so the table stays valid if the whole
    // box is moved. The BPM stepper, for example, is expected at 10, 70 from the page's corner.
    struct Place {
        Ref<FlxSprite> widget;
        double x, y;
    };
    const Place places[] = {
        {editor->UI_songTitle, 10, 10},      {button("Save"), 110, 8},           {button("Reload Audio"), 200, 8},
        {button("Reload JSON"), 200, 38},    {button("Load Autosave"), 200, 68}, {button("Load Events"), 200, 98},
        {button("Save Events"), 110, 38},    {button("Clear events"), 320, 310}, {button("Clear notes"), 320, 340},
        {stepper("song_bpm"), 10, 70},       {stepper("song_speed"), 10, 105},   {dropDown(2), 10, 150},
        {dropDown(1), 10, 190},              {dropDown(0), 10, 230},             {editor->stageDropDown, 150, 150},
        {editor->noteSkinInputText, 10, 280}, {editor->noteSplashesInputText, 10, 315},
        {button("Change Notes"), 15, 335},
    };
    for (const Place& p : places) {
        ASSERT_TRUE(p.widget);
        EXPECT_DOUBLE_EQ(p.widget->x - pageX, p.x) << p.x << "," << p.y;
        EXPECT_DOUBLE_EQ(p.widget->y - pageY, p.y) << p.x << "," << p.y;
    }
    // Colours are 0xAARRGGBB, so 0xFFFF0000 is opaque red and 0xFFFFFFFF opaque white. The button
    // and its label are coloured separately and checked separately.
    for (const char* red : {"Clear events", "Clear notes"}) {
        EXPECT_EQ(button(red)->color(), 0xFFFF0000u) << red;
        EXPECT_EQ(button(red)->label->color(), 0xFFFFFFFFu) << red;
    }
    Names labels;
    for (const Ref<FlxText>& text : widgets<FlxText>()) labels.push_back(text->text());
    EXPECT_EQ(labels, (Names{"Song BPM:", "Song Speed:", "Opponent:", "Girlfriend:", "Boyfriend:", "Stage:",
                             "Note Texture:", "Note Splashes Texture:"}));

    // Only the leading entries of the three lists are checked, by index, so entries added after
    // them do not matter. Adding a widget ahead of the Song tab's own would shift these positions.
    EXPECT_EQ(editor->blockPressWhileTypingOn.at(0), editor->UI_songTitle);
    EXPECT_EQ(editor->blockPressWhileTypingOn.at(1), editor->noteSkinInputText);
    EXPECT_EQ(editor->blockPressWhileTypingOn.at(2), editor->noteSplashesInputText);
    EXPECT_EQ(editor->blockPressWhileTypingOnStepper.at(0), stepper("song_bpm"));
    EXPECT_EQ(editor->blockPressWhileTypingOnStepper.at(1), stepper("song_speed"));
    // Boyfriend, Girlfriend, Opponent, stage: the first three stand in the reverse of their order
    // on the page.
    const std::vector<Ref<FlxUIDropDownMenuCustom>> scrolling = {dropDown(2), dropDown(1), dropDown(0),
                                                                  dropDown(3)};
    for (std::size_t i = 0; i < scrolling.size(); ++i) EXPECT_EQ(editor->blockPressWhileScrolling.at(i), scrolling[i]);
}

TEST_F(ChartEditorSongTab, DropDownChoicesWriteTheChartAndTheCharactersRedrawTheHeads) {
    ASSERT_TRUE(openFixture());
    const Names characters = ChartingState::loadCharacterList();
    const Names stages = ChartingState::loadStageList();
    ASSERT_GE(characters.size(), 3u);
    const char* fields[] = {"player2", "gfVersion", "player1", "stage"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(fields[i]);
        const Names& names = i == 3 ? stages : characters;
        // Takes the third name, or the last when there are fewer: a single stage gives min(2, 0) =
        // 0. The subtraction cannot wrap round, because the character list was checked above and
        // the stage list holds at least "stage".
        const std::size_t pick = std::min<std::size_t>(2, names.size() - 1);
        chooseIndex(*dropDown(i), pick);
        EXPECT_EQ(editor->_song.getString(fields[i]), names[pick]);
        EXPECT_EQ(dropDown(i)->get_selectedLabel(), names[pick]);
    }
    // The shown section is the player's: the player on the left, the opponent on the right.
    ASSERT_TRUE(editor->sectionAt(ChartingState::curSection).getBool("mustHitSection"));
    // The loop gave player1 and player2 the same name, so these two checks cannot tell the heads
    // apart. Changing player2 alone to "bf" below shows that the right head follows the opponent.
    EXPECT_EQ(editor->leftIcon->getCharacter(), editor->loadHealthIconFromCharacter(characters[2]));
    EXPECT_EQ(editor->rightIcon->getCharacter(), editor->loadHealthIconFromCharacter(characters[2]));
    const auto bf = std::find(characters.begin(), characters.end(), "bf");
    ASSERT_NE(bf, characters.end());
    chooseIndex(*dropDown(0), static_cast<std::size_t>(bf - characters.begin()));
    EXPECT_EQ(editor->_song.getString("player2"), "bf");
    EXPECT_EQ(editor->rightIcon->getCharacter(), "bf") << "the opponent's head is redrawn";
}

TEST_F(ChartEditorSongTab, VoicesBoxNoteTextureAndReloadAudio) {
    ASSERT_TRUE(openFixture());
    const bool voices = editor->_song.getBool("needsVoices");
    auto box = widgets<FlxUICheckBox>().at(0);
    // Clicks the square itself, since the centre of the whole widget also depends on the width of
    // its label. The second click proves a toggle and restores the chart's own value.
    click(*box->box);
    EXPECT_EQ(editor->_song.getBool("needsVoices"), !voices);
    click(*box->box);
    EXPECT_EQ(editor->_song.getBool("needsVoices"), voices);

    const std::string skin = editor->_song.getString("arrowSkin");
    typeInto(*editor->noteSkinInputText, "NOTE_other");
    EXPECT_EQ(editor->_song.getString("arrowSkin"), skin) << "nothing before Change Notes";
    click(*button("Change Notes"));
    EXPECT_EQ(editor->_song.getString("arrowSkin"), "NOTE_other");

    // Kept for comparison after Reload Audio, which takes a new song name but must leave the notes
    // and events alone.
    const Value notes = editor->_song.get("notes");
    const Value events = editor->_song.get("events");
    typeInto(*editor->UI_songTitle, "My Song");
    click(*button("Reload Audio"));
    // The typed title is turned into the song's folder name, in lower case with a hyphen for the
    // space: "My Song" gives "my-song".
    EXPECT_EQ(editor->currentSongName, "my-song");
    EXPECT_EQ(editor->_song.get("notes"), notes) << "the chart is not reloaded";
    EXPECT_EQ(editor->_song.get("events"), events);
    EXPECT_FALSE(editor->audioBuffers[0]) << "no track of that name";
    // Goes back to the real name after the tracks were lost, so the buffers found below must come
    // from a new read and not from the first opening.
    typeInto(*editor->UI_songTitle, "Editor Fixture");
    click(*button("Reload Audio"));
    EXPECT_EQ(editor->currentSongName, "editor-fixture");
    EXPECT_TRUE(editor->audioBuffers[0] && editor->audioBuffers[1]) << "the fixture's tracks are read again";
}

TEST_F(ChartEditorSongTab, TypedAndSteppedSettingsReachTheChart) {
    ASSERT_TRUE(openFixture());
    // The splash texture needs no button, unlike the note texture, which waits for Change Notes.
    typeInto(*editor->noteSplashesInputText, "otherSplashes");
    EXPECT_EQ(editor->_song.getString("splashSkin"), "otherSplashes") << "at every edit";
    click(*stepper("song_speed")->button_plus);
    EXPECT_DOUBLE_EQ(editor->_song.getFloat("speed"), 2.2);
    // A tempo change passes through tempBpm and Conductor::bpm and reaches the chart in a frame
    // update, hence the extra step before the checks. The title typed below gets a step for the
    // same reason.
    click(*stepper("song_bpm")->button_plus);
    step();
    EXPECT_DOUBLE_EQ(editor->tempBpm, 151);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 151);
    EXPECT_DOUBLE_EQ(editor->_song.getFloat("bpm"), 151) << "the frame writes the tempo into the chart";
    typeInto(*editor->UI_songTitle, "Renamed");
    step();
    EXPECT_EQ(editor->_song.getString("song"), "Renamed");
}

TEST_F(ChartEditorSongTab, SteppersKeepToTheirRanges) {
    ASSERT_TRUE(openFixture());
    struct Case {
        const char* name;
        const char* typed;
        double value;
    };
    // The speed's lower bound comes last: once the field shows "0.1", erasing
    // it reads as 0 and the bound is written back.
    const Case cases[] = {
        {"song_bpm", "500", 339}, {"song_bpm", "0", 1}, {"song_bpm", "-5", 1},   {"song_bpm", "339", 339},
        {"song_speed", "20", 10}, {"song_speed", "0", 0.1},
    };
    // Each case types over the result of the one before. The order also sets up the button checks
    // that follow: the last BPM case leaves 339 and the last speed case 0.1, so a click on plus or
    // minus starts right at the bound.
    for (const Case& c : cases) {
        typeInto(*stepper(c.name)->text_field, c.typed);
        EXPECT_DOUBLE_EQ(stepper(c.name)->value(), c.value) << c.name << " " << c.typed;
    }
    // The buttons stop at the bounds too.
    click(*stepper("song_bpm")->button_plus);
    EXPECT_DOUBLE_EQ(stepper("song_bpm")->value(), 339);
    click(*stepper("song_speed")->button_minus);
    EXPECT_DOUBLE_EQ(stepper("song_speed")->value(), 0.1);
}

TEST_F(ChartEditorSongTab, ClearingAsksFirstUnlessWarningsAreIgnored) {
    // None stands for a run in which no question may appear, which is different from a question
    // answered with Cancel.
    enum class Answer { None, Ok, Cancel };
    struct Case {
        const char* button;
        bool ignoreWarnings;
        Answer answer;
        bool notesCleared, eventsCleared;
    };
    const Case cases[] = {
        {"Clear notes", true, Answer::None, true, false},    {"Clear events", true, Answer::None, false, true},
        {"Clear notes", false, Answer::Ok, true, false},     {"Clear events", false, Answer::Ok, false, true},
        {"Clear notes", false, Answer::Cancel, false, false}, {"Clear events", false, Answer::Cancel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.ignoreWarnings ? " at once" : " asked"));
        ASSERT_TRUE(openFixture(c.ignoreWarnings));
        ASSERT_EQ(editor->ignoreWarnings, c.ignoreWarnings);
        const std::size_t notes = noteCount(), events = editor->events()->size(),
                          sections = editor->sections()->size();
        // Without notes and events to begin with, an empty chart afterwards would prove nothing.
        ASSERT_GT(notes, 0u);
        ASSERT_GT(events, 0u);
        click(*button(c.button));
        step(2);  // the overlay opens, and closes at once when it does not ask
        if (c.answer == Answer::None) {
            EXPECT_FALSE(prompt()) << "no question shown";
        } else {
            auto asked = prompt();
            ASSERT_TRUE(asked);
            EXPECT_EQ(asked->theText, "This action will clear current progress.\n\nProceed?");
            // The length pins the two line breaks as well: 40 characters for the first sentence, 2
            // breaks and 8 for "Proceed?" make 50.
            EXPECT_EQ(asked->theText.size(), 50u);
            EXPECT_EQ(asked->selected, 0);
            EXPECT_EQ(noteCount(), notes) << "nothing before the answer";
            EXPECT_EQ(editor->events()->size(), events);
            click(c.answer == Answer::Ok ? *asked->buttonAccept : *asked->buttonNo);
            step();
            EXPECT_FALSE(prompt()) << "the answer closes the question";
        }
        // Each tool must leave the other's data alone, so both counts are checked in every case.
        // Clearing notes empties the sections without removing any.
        EXPECT_EQ(noteCount(), c.notesCleared ? 0u : notes);
        EXPECT_EQ(editor->events()->size(), c.eventsCleared ? 0u : events);
        EXPECT_EQ(editor->sections()->size(), sections) << "sections stay";
        stop();
    }
}

// ---- Reloading --------------------------------------------------------------------

TEST_F(ChartEditorSongTab, ReloadJsonRestartsOnTheFileAfterOkAndNotAfterCancel) {
    ASSERT_TRUE(openFixture());
    const Value edited = editor->_song;
    // Copying a Value copies a handle to the same record, so this edit reaches the editor's chart
    // too. A speed of 9 marks the edited chart, and its absence after the restart shows that the
    // file was read.
    edited.asRecord()->set("speed", 9);
    click(*button("Reload JSON"));
    step();
    ASSERT_TRUE(prompt());
    click(*prompt()->buttonNo);
    // Spare frames give a restart the chance to show itself before the test concludes that Cancel
    // prevented it.
    step(3);
    EXPECT_EQ(current<ChartingState>(), editor);
    EXPECT_EQ(PlayState::SONG, edited);

    // The list and the index belong together: index 1 is "Normal" here.
    CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
    PlayState::storyDifficulty = 1;
    click(*button("Reload JSON"));
    step();
    ASSERT_TRUE(prompt());
    click(*prompt()->buttonAccept);
    // Both screens are ChartingStates, so the wait compares identity and not type. The condition
    // also holds while no ChartingState is current, which is why the result is asserted again
    // below.
    stepUntil([&] { return current<ChartingState>() != editor && !wipeOpen(); }, 120);
    auto reloaded = current<ChartingState>();
    ASSERT_TRUE(reloaded && reloaded != editor);
    EXPECT_NE(PlayState::SONG, edited);
    EXPECT_DOUBLE_EQ(reloaded->_song.getFloat("speed"), fixtureChart().getFloat("speed"));
}

TEST_F(ChartEditorSongTab, LoadAutosaveRestartsOnlyOnAChart) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // no value: no "autosave" key
        bool restarts;
    };
    const Case cases[] = {
        {"no autosave", std::nullopt, false},
        {"not JSON", std::string("{\"song\": "), false},
        {"JSON without a chart", std::string("{\"other\": 1}"), false},
        {"a number", std::string("12"), false},
        {"a chart", std::string(R"({"song": {"song": "Saved", "bpm": 120, "notes": [
             {"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [[0, 1, 0, ""], [100, 2, 0, ""]]}],
             "events": []}})"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openFixture());
        const Value edited = editor->_song;
        // An absent value removes the key, so the first case tests a save without an autosave and
        // not one holding an empty string.
        if (c.stored) FlxG::save->data->set("autosave", *c.stored);
        else FlxG::save->data->remove("autosave");
        TraceCapture trace;
        click(*button("Load Autosave"));
        EXPECT_FALSE(prompt()) << "it never asks";
        // A case that must not restart runs through all 20 frames, as its condition never comes
        // true, which gives an unwanted restart time to appear.
        stepUntil([&] { return current<ChartingState>() != editor && !wipeOpen(); }, c.restarts ? 120 : 20);
        if (c.restarts) {
            auto restarted = current<ChartingState>();
            ASSERT_TRUE(restarted && restarted != editor);
            EXPECT_EQ(restarted->_song.getString("song"), "Saved");
            EXPECT_EQ(restarted->_song.getArray("notes")->at(0).getArray("sectionNotes")->size(), 2u);
        } else {
            EXPECT_EQ(current<ChartingState>(), editor) << "no restart";
            EXPECT_EQ(PlayState::SONG, edited);
            EXPECT_EQ(editor->_song, edited);
            EXPECT_FALSE(trace.lines().empty()) << "a trace line says why";
        }
        stop();
        // curSection and other static members outlive the editor, so they are reset before the
        // next case opens a new one.
        ChartingState::resetForTests();
    }
}

TEST_F(ChartEditorSongTab, LoadEventsReplacesTheEventsOnlyFromAReadableFile) {
    const std::string good = readFile(fixturesRoot() / "charts/assets/data/some-song/events.json");
    const std::string broken = readFile(fixturesRoot() / "charts/assets/data/broken/not-json.json");
    struct Case {
        const char* name;
        const char* path;  // "" for no events file
        const std::string* text;
        bool replaced;
    };
    const Case cases[] = {
        {"no file", "", nullptr, false},
        {"in the mods", "mods/data/editor-fixture/events.json", &good, true},
        {"in the base assets", "assets/data/editor-fixture/events.json", &good, true},
        {"a file that is no chart", "mods/data/editor-fixture/events.json", &broken, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openFixture());
        // Written after the editor is open, so the button has to read the file at the moment of
        // the click.
        if (*c.path) write(c.path, *c.text);
        // A handle to the list itself, not a copy. In the cases that keep the events, the later
        // comparison is made against this same list, and the count taken from it guards against it
        // being emptied in place.
        const ArrayRef before = editor->events();
        const std::size_t count = before->size();
        const std::size_t notes = noteCount();
        // With the music there: the view follows the music.
        editor->changeSection(1);
        TraceCapture trace;
        click(*button("Load Events"));
        EXPECT_FALSE(prompt()) << "it never asks";
        if (c.replaced) {
            ASSERT_EQ(editor->events()->size(), 1u);
            // An event is a time followed by a list of effects, each starting with its name. So
            // at(0).at(0) is the time, 1500 ms, and at(1).at(0).at(0) the first effect's name.
            EXPECT_DOUBLE_EQ(editor->events()->at(0).at(0).asFloat(), 1500);
            EXPECT_EQ(editor->events()->at(0).at(1).at(0).at(0).asString(), "Hey!");
            EXPECT_EQ(ChartingState::curSection, 1) << "the shown section is drawn again";
        } else {
            EXPECT_EQ(editor->events(), before) << "the event list is kept";
            EXPECT_EQ(editor->events()->size(), count);
            if (*c.path) EXPECT_FALSE(trace.lines().empty()) << "a trace line says why";
        }
        EXPECT_EQ(noteCount(), notes) << "the notes stay";
        stop();
        // Files of one case must not serve the next: a mods file left behind could answer in place
        // of the base assets file. The song's own folder goes too, and the next openFixture
        // installs it again.
        remove("mods/data/editor-fixture/events.json");
        remove("assets/data/editor-fixture");
        ChartingState::resetForTests();
    }
}

TEST_F(ChartEditorSongTab, SaveWritesTheEditedChartTabIndented) {
    ASSERT_TRUE(openFixture());
    chooseIndex(*dropDown(0), 0);  // the list file's first name
    ASSERT_EQ(editor->_song.getString("player2"), "bf");
    const fs::path file = root() / "saved.json";
    // The answer is queued before the click, because headless there is nobody to choose a file
    // when the save dialog opens.
    driver->platform().queueDialogAnswer(file.string());
    click(*button("Save"));
    step();
    const std::string text = readFile(file);
    ASSERT_FALSE(text.empty());
    // Only the start of the text is compared, enough to fix the tab indentation, the outer "song"
    // object and its first key. The rest is checked by parsing the file back, which does not
    // depend on key order.
    EXPECT_EQ(text.rfind("{\n\t\"song\": {\n\t\t\"song\": \"Editor Fixture\"", 0), 0u);
    const Value saved = Song::parseJSONshit(text);
    EXPECT_EQ(saved.getString("player2"), "bf");

    const fs::path events = root() / "saved-events.json";
    driver->platform().queueDialogAnswer(events.string());
    click(*button("Save Events"));
    step();
    const Value savedEvents = Song::parseJSONshit(readFile(events));
    // The events file is a chart of the same shape with an empty "notes" array, so the same parser
    // reads it.
    EXPECT_EQ(savedEvents.getArray("notes")->size(), 0u);
    EXPECT_EQ(savedEvents.getArray("events")->size(), editor->events()->size());
}

// The tab and the confirmation over it as the renderer draws them, under
// the editor's camera, which follows the strum line.
TEST_F(ChartEditorSongTab, TabAndConfirmationAreDrawnWhereTheyAreClicked) {
    installFixtureSong();
    editor = openRenderedEditor(fixtureChart());
    step(5);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(frame_checks::capture("RENDER_TEST_PNG_DIR", "ChartEditorSongTab"));
    for (const char* name : {"Save", "Clear notes"}) {
        auto b = button(name);
        EXPECT_GT(frame_checks::drawnBy(*driver, b, b->x, b->y, b->width, b->height), 200) << name;
    }
    auto list = dropDown(0);
    // Looks at a strip of 120 by 20 at the widget's corner, the closed header, since the entries
    // appear only once the list is opened.
    EXPECT_GT(frame_checks::drawnBy(*driver, list, list->x, list->y, 120, 20), 200) << "the Opponent list";

    click(*button("Clear notes"));
    step(2);
    auto asked = prompt();
    ASSERT_TRUE(asked);
    ASSERT_TRUE(frame_checks::capture("RENDER_TEST_PNG_DIR", "ChartEditorSongTabConfirmation"));
    for (const Ref<FlxButton>& b : {asked->buttonAccept, asked->buttonNo})
        EXPECT_GT(frame_checks::drawnBy(*driver, b, b->x, b->y, b->width, b->height), 200) << b->text();
    // The click goes to the same coordinates where drawing was just checked, so the cleared notes
    // show that the visible button and the one that reacts are in one place.
    click(*asked->buttonAccept);
    step();
    EXPECT_EQ(noteCount(), 0u);
}

}  // namespace
