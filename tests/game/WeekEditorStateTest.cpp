// The week editor's two pages on the content pack, in a game folder of the
// test's own: the story page as the story menu shows the week, its fields
// and check boxes writing the record, the song-list page's selection, icon
// and colour, the file name the pages share, and loading and saving through
// the scripted dialog answers of the headless platform.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Alphabet.h"
#include "DiscordClient.h"
#include "FakePresenceService.h"
#include "FrameChecks.h"
#include "HealthIcon.h"
#include "MenuCharacter.h"
#include "MenuFixture.h"
#include "MenuItem.h"
#include "PlayStateFolder.h"
#include "TraceCapture.h"
#include "core/Json.h"
#include "WeekData.h"
#include "core/ClassInfo.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "editors/MasterEditorMenu.h"
#include "editors/WeekEditorFreeplayState.h"
#include "editors/WeekEditorState.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "lime/system/Clipboard.h"
#include "openfl/net/FileReference.h"
#include "openfl/display/BitmapData.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;

// Runs the two editor pages in a game folder of their own. The helpers open a page as the first
// screen, drive it by mouse and keyboard, and return null when the expected page or widget is not
// there. WeekEditorState keeps its file name, loaded week, error flag and open dialog in statics
// that both pages use, which is why they are reset before and after a test.
class WeekEditorTest : public MenuFixture {
public:
    void SetUp() override {
        MenuFixture::SetUp();
        folder_.emplace("week-editor");
        WeekEditorState::resetForTests();
    }
    void TearDown() override {
        // The base fixture is taken down first, while the folder its game ran in still exists. The
        // clipboard text is cleared too, as it would otherwise carry over into the next test.
        MenuFixture::TearDown();
        WeekEditorState::resetForTests();
        Clipboard::setText("");
        folder_.reset();
    }

    fs::path root() const { return folder_->root(); }

    // A file the dialog may be answered with, below the game folder.
    std::string chosen(const std::string& name, const std::string& text) const {
        folder_->write("chosen/" + name, text);
        return (root() / "chosen" / name).string();
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The story page as the first screen, past its fade-in.
    Ref<WeekEditorState> openStory(Value week = Value(), EngineConfig config = TestDriver::defaultConfig()) {
        // An answered save keeps the flashing warning away. The default week is null, and the page
        // then starts from the template. The result is null if another screen is current.
        writeAnsweredSave();
        start(afterStartUp([week] { return Ref<FlxState>(makeRef<WeekEditorState>(week)); }), config);
        stepUntil([] { return !wipeOpen(); }, 90);
        return current<WeekEditorState>();
    }
    Ref<WeekEditorFreeplayState> openSongList(Value week, bool settled = true) {
        writeAnsweredSave();
        start(afterStartUp([week] { return Ref<FlxState>(makeRef<WeekEditorFreeplayState>(week)); }));
        // With settled false the caller gets the page before its fade-in ends, to check what
        // opening it did.
        if (settled) stepUntil([] { return !wipeOpen(); }, 90);
        return current<WeekEditorFreeplayState>();
    }
    // Waits for the screen switched to, past its fade-in.
    template <class T>
    Ref<T> arrive() {
        // The switch is awaited first because the wipe may not have opened yet right after a
        // click. T must be a different class from the current page: with the same class the first
        // wait ends at once on the old page.
        stepUntil([this] { return current<T>() != nullptr; }, 120);
        stepUntil([] { return !wipeOpen(); }, 90);
        return current<T>();
    }

    void clickAt(double x, double y) {
        // Move, press and release get a step each, so the widgets see hover, press and release in
        // separate frames.
        driver->mouseMove(x, y);
        step();
        driver->mouseButton(0, true);
        step();
        driver->mouseButton(0, false);
        step();
    }
    void click(const FlxObject& widget) { clickAt(widget.x + widget.getWidth() / 2, widget.y + widget.getHeight() / 2); }
    // The page's button with that label.
    template <class Page>
    Ref<FlxButton> button(Page& page, const std::string& text) {
        for (const auto& member : page.members) {
            auto found = refCast<FlxButton>(member);
            if (found && found->text() == text) return found;
        }
        return nullptr;
    }
    // The widget of class T on a page of the tab box that passes match.
    template <class T>
    static Ref<T> inBox(const Ref<FlxUITabMenu>& box, const std::function<bool(T&)>& match = nullptr) {
        // Looks two levels down, from the box to its pages to their widgets, and includes pages
        // whose tab is not showing. Without match the first widget of the class is returned.
        for (const auto& member : box->group->members)
            if (auto page = refCast<FlxUI>(member))
                for (const auto& widget : page->group->members)
                    if (auto found = refCast<T>(widget); found && (!match || match(*found))) return found;
        return nullptr;
    }
    static Ref<FlxButton> boxButton(const Ref<FlxUITabMenu>& box, const std::string& text) {
        return inBox<FlxButton>(box, [&](FlxButton& b) { return b.text() == text; });
    }
    // Empties the field without an event, then types text into it.
    void retype(const Ref<FlxUIInputText>& field, const std::string& text) {
        // The typed text is what goes through the keyboard path and triggers the field's handler.
        // An empty text would type nothing, so tests type a blank where they want an empty value
        // after trimming. The field keeps the focus afterwards, and callers drop it where they
        // need to.
        field->setHasFocus(true);
        field->setText("");
        field->setCaretIndex(0);
        driver->text(text);
        step();
    }

    static Value parse(const std::string& json) { return Json::parse(json).value; }

    HeadlessPlatform& platform() { return driver->platform(); }

private:
    std::optional<PlayStateFolder> folder_;
};

// The rows of a record as compact JSON.
std::string songsOf(const Value& week) { return Json::stringify(week.get("songs")); }

TEST_F(WeekEditorTest, OpensOnTheTemplateAsTheStoryMenuShowsIt) {
    // A name left from earlier use, to show that opening without a week puts it back to week1.
    // Passing a week keeps the name instead.
    WeekEditorState::weekFileName = "elsewhere";
    auto page = openStory();
    ASSERT_TRUE(page);
    EXPECT_EQ(WeekEditorState::weekFileName, "week1") << "a page made without a week starts from week1";

    // The order counts, because the vectors are compared element by element. The first eight
    // fields are on the Week tab, the last two on Other, and the focus test relies on that split.
    const std::vector<Ref<FlxUIInputText>> guarded{
        page->songsInputText,      page->opponentInputText,   page->boyfriendInputText, page->girlfriendInputText,
        page->backgroundInputText, page->displayNameInputText, page->weekNameInputText, page->weekFileInputText,
        page->weekBeforeInputText, page->difficultiesInputText};
    EXPECT_EQ(page->blockPressWhileTypingOn, guarded);
    const std::vector<std::string> texts{"Bopeebo, Fresh, Dad Battle", "dad", "bf", "gf", "stage", "Your New Week",
                                         "Custom Week", "week1", "tutorial", ""};
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(guarded[i]->text(), texts[i]) << i;
    EXPECT_FALSE(page->hideCheckbox->checked());
    EXPECT_FALSE(page->lockedCheckbox->checked());
    EXPECT_FALSE(page->lock->visible);
    EXPECT_FALSE(page->hiddenUntilUnlockCheckbox->checked());
    EXPECT_DOUBLE_EQ(page->hiddenUntilUnlockCheckbox->alpha(), 0.4);
    EXPECT_EQ(page->UI_box->selected_tab_id(), "Week");
    EXPECT_DOUBLE_EQ(page->UI_box->x + page->UI_box->getWidth(), 1280);
    EXPECT_DOUBLE_EQ(page->UI_box->y + page->UI_box->getHeight(), 720);

    // The preview: the week's picture and background, the three characters
    // where the story menu stands them, the track list and the title.
    EXPECT_TRUE(page->bgSprite->visible);
    EXPECT_TRUE(page->weekThing->visible);
    EXPECT_FALSE(page->missingFileText->visible);
    EXPECT_DOUBLE_EQ(page->weekThing->x, (1280 - page->weekThing->width) / 2);
    EXPECT_DOUBLE_EQ(page->lock->x, page->weekThing->x + page->weekThing->width + 10);
    EXPECT_DOUBLE_EQ(page->lock->y, page->weekThing->y);
    EXPECT_DOUBLE_EQ(page->missingFileText->y, page->weekThing->y + 36);
    // The figures stand 320 apart, a quarter of the screen width.
    const double xs[] = {170, 490, 810};
    const char* names[] = {"dad", "bf", "gf"};
    ASSERT_EQ(page->grpWeekCharacters->size(), 3);
    for (std::size_t i = 0; i < 3; ++i) {
        const Ref<MenuCharacter>& figure = page->grpWeekCharacters->members[i];
        EXPECT_EQ(figure->character, std::optional<std::string>(names[i])) << i;
        EXPECT_TRUE(figure->visible) << i;
        EXPECT_DOUBLE_EQ(figure->x, xs[i]) << i;
        EXPECT_DOUBLE_EQ(figure->y, 70) << i;
    }
    EXPECT_EQ(page->txtTracklist->text(), "BOPEEBO\nFRESH\nDAD BATTLE\n");
    // Centred, then moved left by 35 percent of the screen width, 448 pixels.
    EXPECT_DOUBLE_EQ(page->txtTracklist->x, (1280 - page->txtTracklist->width) / 2 - 1280 * 0.35);
    EXPECT_EQ(page->txtWeekTitle->text(), "YOUR NEW WEEK");
    // Aligned by its right edge, 10 pixels from the border, so x depends on the text's width.
    EXPECT_DOUBLE_EQ(page->txtWeekTitle->x + page->txtWeekTitle->width, 1270);
    const double buttonXs[] = {480, 600, 720};
    const char* buttons[] = {"Load Week", "Freeplay", "Save Week"};
    for (std::size_t i = 0; i < 3; ++i) {
        Ref<FlxButton> found = button(*page, buttons[i]);
        ASSERT_TRUE(found) << buttons[i];
        EXPECT_DOUBLE_EQ(found->x, buttonXs[i]) << buttons[i];
        EXPECT_DOUBLE_EQ(found->y, 650) << buttons[i];
    }
}

TEST_F(WeekEditorTest, TheSongsFieldRebuildsTheRows) {
    auto page = openStory();
    ASSERT_TRUE(page);
    struct Case {
        const char* name;
        const char* week;  // null: the template
        const char* typed;
        // Expected songs as compact JSON; tracks is the upper-case list with a line break after
        // each name.
        const char* rows;
        const char* tracks;
    };
    // The typed text is split at commas and each part trimmed, so ", ," yields a row with an empty
    // name, and a lone blank yields one such row. Rows are matched by position, not by name: Z
    // takes over A's icon and colour, and surplus rows are dropped. New rows get dad and
    // [146,113,253]. A row whose icon is not a string is replaced whole by these defaults, colour
    // included, while the string "5" is kept. A row with an icon but no colour keeps the icon.
    const Case cases[] = {
        {"blanks and an empty name", nullptr, " Bopeebo , Fresh , , Dad Battle ",
         R"([["Bopeebo","dad",[146,113,253]],["Fresh","dad",[146,113,253]],["","dad",[146,113,253]],)"
         R"(["Dad Battle","dad",[146,113,253]]])",
         "BOPEEBO\nFRESH\n\nDAD BATTLE\n"},
        {"three names shortened to one", R"({"songs": [["A", "bf", [1, 2, 3]], ["B", "gf", [4, 5, 6]], ["C"]]})",
         "Z", R"([["Z","bf",[1,2,3]]])", "Z\n"},
        {"a new fourth name", nullptr, "Bopeebo, Fresh, Dad Battle, Anew",
         R"([["Bopeebo","dad",[146,113,253]],["Fresh","dad",[146,113,253]],["Dad Battle","dad",[146,113,253]],)"
         R"(["Anew","dad",[146,113,253]]])",
         "BOPEEBO\nFRESH\nDAD BATTLE\nANEW\n"},
        {"an empty field", nullptr, " ", R"([["","dad",[146,113,253]]])", "\n"},
        {"icons that are none and a text icon", R"({"songs": [["a", null, [1, 2, 3]], ["b", "5", [4, 5, 6]], ["c", 7, [7, 8, 9]]]})",
         "x, y, z", R"([["x","dad",[146,113,253]],["y","5",[4,5,6]],["z","dad",[146,113,253]]])", "X\nY\nZ\n"},
        {"no songs at all", R"({"weekName": "w"})", "Solo", R"([["Solo","dad",[146,113,253]]])", "SOLO\n"},
        {"rows that are not lists or short", R"({"songs": ["bad", ["Short"], ["Named", "bf"]]})", "p, q, r",
         R"([["p","dad",[146,113,253]],["q","dad",[146,113,253]],["r","bf",[146,113,253]]])", "P\nQ\nR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // loadedWeek is the hand-over slot: the page takes the record at its next step. weekFile
        // is read after that step, as before it the page still holds the previous case's record.
        WeekEditorState::loadedWeek = c.week ? parse(c.week) : WeekData::createWeekFile();
        step();
        // This refers to the page's own record, so edits made by typing show through it.
        const Value week = page->weekFile;
        retype(page->songsInputText, c.typed);
        EXPECT_EQ(songsOf(week), c.rows);
        EXPECT_EQ(page->txtTracklist->text(), c.tracks);
        page->songsInputText->setHasFocus(false);
    }
}

TEST_F(WeekEditorTest, ShortAndMissingPartsReadAsEmpty) {
    auto page = openStory(parse(R"({"weekCharacters": ["pico"], "weekName": "w", "songs": ["bad", ["Short"]]})"));
    ASSERT_TRUE(page);
    // The text row "bad" counts as a song with an empty name, which gives the leading comma and
    // the blank first line.
    EXPECT_EQ(page->songsInputText->text(), ", Short");
    EXPECT_EQ(page->txtTracklist->text(), "\nSHORT\n");
    EXPECT_EQ(page->displayNameInputText->text(), "");
    EXPECT_EQ(page->txtWeekTitle->text(), "");
    EXPECT_TRUE(page->lockedCheckbox->checked()) << "a missing startUnlocked reads false";
    EXPECT_TRUE(page->lock->visible);
    EXPECT_FALSE(page->bgSprite->visible) << "no background named";
    const char* fields[] = {"pico", "", ""};
    for (std::size_t i = 0; i < 3; ++i) {
        const Ref<MenuCharacter>& figure = page->grpWeekCharacters->members[i];
        // An empty character name hides its figure; here the first one alone is filled.
        EXPECT_EQ(figure->visible, i == 0) << i;
    }
    EXPECT_EQ(page->opponentInputText->text(), fields[0]);
    EXPECT_EQ(page->boyfriendInputText->text(), fields[1]);

    // Editing one character field writes all three, the short list grows.
    retype(page->girlfriendInputText, "gf");
    // The missing second entry is written as an empty string, so gf lands at index 2 and not at 1.
    EXPECT_EQ(Json::stringify(page->weekFile.get("weekCharacters")), R"(["pico","","gf"])");
    EXPECT_TRUE(page->grpWeekCharacters->members[2]->visible);
    // ... and rewrites an entry changed behind the fields' back.
    page->weekFile.get("weekCharacters").asArray()->set(0, "changed");
    retype(page->boyfriendInputText, " bf ");
    // Entry 0 comes from the opponent field, which still holds pico, so the value set directly in
    // the record is lost.
    EXPECT_EQ(Json::stringify(page->weekFile.get("weekCharacters")), R"(["pico","bf","gf"])");
    EXPECT_EQ(page->grpWeekCharacters->members[1]->character, std::optional<std::string>("bf"));
}

TEST_F(WeekEditorTest, FieldsWriteTheirTrimmedTexts) {
    auto page = openStory();
    ASSERT_TRUE(page);
    // The fields write into this same record in place, so one handle taken at the start sees each
    // edit.
    const Value week = page->weekFile;
    retype(page->displayNameInputText, "  My Week ");
    EXPECT_EQ(week.getString("storyName"), "My Week");
    EXPECT_EQ(page->txtWeekTitle->text(), "MY WEEK");
    EXPECT_DOUBLE_EQ(page->txtWeekTitle->x + page->txtWeekTitle->width, 1270);
    retype(page->weekNameInputText, " Reset Name ");
    EXPECT_EQ(week.getString("weekName"), "Reset Name");
    retype(page->backgroundInputText, " ashen ");
    EXPECT_EQ(week.getString("weekBackground"), "ashen");
    EXPECT_TRUE(page->bgSprite->visible);
    page->UI_box->showTabId("Other");
    step();
    retype(page->weekBeforeInputText, " week6 ");
    EXPECT_EQ(week.getString("weekBefore"), "week6");
    retype(page->difficultiesInputText, " Easy, Hard ");
    EXPECT_EQ(week.getString("difficulties"), "Easy, Hard");
    retype(page->difficultiesInputText, " ");
    // The isString check and the default "x" together show that clearing the field stores an empty
    // string and does not remove the key.
    EXPECT_TRUE(week.get("difficulties").isString());
    EXPECT_EQ(week.getString("difficulties", "x"), "");
}

TEST_F(WeekEditorTest, CheckBoxesActOnClicks) {
    auto page = openStory();
    ASSERT_TRUE(page);
    const Value week = page->weekFile;
    click(*page->hideCheckbox->box);
    EXPECT_TRUE(week.getBool("hideStoryMode"));

    click(*page->UI_box->tabButtons()[1]);
    ASSERT_EQ(page->UI_box->selected_tab_id(), "Other");
    // The template starts unlocked, so the first click locks and the second unlocks. The box shows
    // the opposite of startUnlocked, and the lock picture and the dimming follow it.
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked);
        click(*page->lockedCheckbox->box);
        EXPECT_EQ(page->lockedCheckbox->checked(), locked);
        EXPECT_EQ(week.getBool("startUnlocked", !locked), !locked);
        EXPECT_EQ(page->lock->visible, locked);
        EXPECT_DOUBLE_EQ(page->hiddenUntilUnlockCheckbox->alpha(), locked ? 1 : 0.4);
    }
    click(*page->hiddenUntilUnlockCheckbox->box);
    EXPECT_TRUE(week.getBool("hiddenUntilUnlocked")) << "usable while dimmed";
    // startUnlocked is true again after the loop. Had the callback run, checking the box would
    // have made it false.
    page->lockedCheckbox->setChecked(true);
    step();
    EXPECT_TRUE(week.getBool("startUnlocked")) << "checked by code: no callback";
}

TEST_F(WeekEditorTest, MissingPicturesAndRefusedNames) {
    auto page = openStory();
    ASSERT_TRUE(page);
    struct Case {
        const char* typed;
        const char* missing;  // null: the picture shows
        bool refused;
    };
    // The message names the file as typed after trimming, even when the path is refused; the
    // refusal itself appears in the trace. A blank trims to an empty name and leaves "/.png".
    const Case cases[] = {
        {"nope", "MISSING FILE: images/storymenu/nope.png", false},
        {" ", "MISSING FILE: images/storymenu/.png", false},
        {"../../../../../outside", "MISSING FILE: images/storymenu/../../../../../outside.png", true},
        {"week7", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TraceCapture trace;
        retype(page->weekFileInputText, c.typed);
        EXPECT_EQ(page->weekThing->visible, c.missing == nullptr);
        EXPECT_EQ(page->missingFileText->visible, c.missing != nullptr);
        if (c.missing) EXPECT_EQ(page->missingFileText->text(), c.missing);
        EXPECT_EQ(trace.contains("Rejected path: "), c.refused);
        step();
        EXPECT_DOUBLE_EQ(page->missingFileText->y, page->weekThing->y + 36);
    }
    // After week7 the picture is back, and the lock must stand beside its new width.
    EXPECT_DOUBLE_EQ(page->lock->x, page->weekThing->x + page->weekThing->width + 10);

    for (const char* name : {"nope", "../../../../../outside"}) {
        SCOPED_TRACE(name);
        TraceCapture trace;
        retype(page->backgroundInputText, name);
        // A background that cannot be found hides the sprite; of the two names, the one that
        // climbs out also leaves a trace line.
        EXPECT_FALSE(page->bgSprite->visible);
        EXPECT_EQ(trace.contains("Rejected path: "), std::string(name) != "nope");
    }
}

TEST_F(WeekEditorTest, WhileAFieldHasFocusOnlyEnterActs) {
    auto page = openStory();
    ASSERT_TRUE(page);
    const std::vector<Ref<FlxUIInputText>> fields = page->blockPressWhileTypingOn;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(i);
        page->UI_box->showTabId(i < 8 ? "Week" : "Other");
        step();
        click(*fields[i]);
        ASSERT_TRUE(fields[i]->hasFocus());
        // Without a focused field ESCAPE leaves the page, as the end of the test shows. Here it
        // must not, and the volume and mute keys are emptied so that typing them does not change
        // the sound.
        tap(FlxKey::ESCAPE);
        EXPECT_EQ(current<WeekEditorState>(), page);
        EXPECT_TRUE(FlxG::sound->volumeUpKeys->empty());
        EXPECT_TRUE(FlxG::sound->muteKeys->empty());
        tap(FlxKey::ENTER);
        EXPECT_FALSE(fields[i]->hasFocus());
        // Once no field has the focus the page puts back the keys kept in TitleState.
        EXPECT_EQ(FlxG::sound->volumeUpKeys, TitleState::volumeUpKeys);
    }
    tap(FlxKey::ESCAPE);
    EXPECT_TRUE(stepUntil([this] { return current<MasterEditorMenu>() != nullptr; }, 90));
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_EQ(FlxG::sound->music->sound(), Paths::music("freakyMenu"));
}

TEST_F(WeekEditorTest, TheFileNameTravelsWithThePages) {
    auto page = openStory();
    ASSERT_TRUE(page);
    retype(page->weekFileInputText, " myweek ");
    EXPECT_EQ(WeekEditorState::weekFileName, "myweek");
    page->weekFileInputText->setHasFocus(false);
    // Both pages hold the same record, so a change on one shows on the other without a file in
    // between.
    const Value week = page->weekFile;

    click(*button(*page, "Freeplay"));
    auto list = arrive<WeekEditorFreeplayState>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->weekFile, week) << "the same record object";
    EXPECT_EQ(WeekEditorState::weekFileName, "myweek");
    click(*button(*list, "Story Mode"));
    page = arrive<WeekEditorState>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->weekFile, week);
    // This page was made with a week, so the name is not set back to week1.
    EXPECT_EQ(page->weekFileInputText->text(), "myweek");

    struct Case {
        const char* fileName;
        const char* suggested;
    };
    // The suggestion drops everything up to the slash and turns the colon into a dash: "sub/dir:x"
    // becomes "dir-x.json".
    for (const Case& c : {Case{"myweek", "myweek.json"}, Case{"sub/dir:x", "dir-x.json"}}) {
        WeekEditorState::weekFileName = c.fileName;
        // The answer has to be queued before the click that opens the dialog. No value stands for
        // a cancelled dialog, after which _file must be released as well.
        platform().queueDialogAnswer(std::nullopt);
        click(*button(*page, "Save Week"));
        ASSERT_FALSE(platform().dialogRequests().empty());
        EXPECT_EQ(platform().dialogRequests().back().suggestedName, c.suggested);
        step();
        EXPECT_FALSE(WeekEditorState::_file);
    }
}

TEST_F(WeekEditorTest, SavingWritesTheRecordAsHeld) {
    auto page = openStory();
    ASSERT_TRUE(page);
    const fs::path target = root() / "mods" / "weeks" / "week1.json";
    fs::create_directories(target.parent_path());
    platform().queueDialogAnswer(target.string());
    click(*button(*page, "Save Week"));
    ASSERT_EQ(platform().dialogRequests().size(), 1u);
    EXPECT_EQ(platform().dialogRequests()[0].suggestedName, "week1.json");
    step();
    EXPECT_FALSE(WeekEditorState::_file);
    // The whole text is compared, so the tab indent, the order of the keys and the missing final
    // line break are all part of the expected format.
    EXPECT_EQ(read(target),
              "{\n\t\"songs\": [\n"
              "\t\t[\n\t\t\t\"Bopeebo\",\n\t\t\t\"dad\",\n\t\t\t[\n\t\t\t\t146,\n\t\t\t\t113,\n\t\t\t\t253\n\t\t\t]\n\t\t],\n"
              "\t\t[\n\t\t\t\"Fresh\",\n\t\t\t\"dad\",\n\t\t\t[\n\t\t\t\t146,\n\t\t\t\t113,\n\t\t\t\t253\n\t\t\t]\n\t\t],\n"
              "\t\t[\n\t\t\t\"Dad Battle\",\n\t\t\t\"dad\",\n\t\t\t[\n\t\t\t\t146,\n\t\t\t\t113,\n\t\t\t\t253\n\t\t\t]\n"
              "\t\t]\n\t],\n"
              "\t\"hiddenUntilUnlocked\": false,\n\t\"hideFreeplay\": false,\n\t\"weekBackground\": \"stage\",\n"
              "\t\"difficulties\": \"\",\n\t\"weekCharacters\": [\n\t\t\"dad\",\n\t\t\"bf\",\n\t\t\"gf\"\n\t],\n"
              "\t\"storyName\": \"Your New Week\",\n\t\"weekName\": \"Custom Week\",\n"
              "\t\"freeplayColor\": [\n\t\t146,\n\t\t113,\n\t\t253\n\t],\n\t\"hideStoryMode\": false,\n"
              "\t\"weekBefore\": \"tutorial\",\n\t\"startUnlocked\": true\n}");

    // A loaded week is written back whole, keys the editor does not know included.
    const std::string loaded =
        R"({"custom": {"kept": [1, "two"]}, "weekName": "N", "weekCharacters": ["a", "b", "c"], "songs": [["S", "bf", [1, 2, 3]]]})";
    platform().queueDialogAnswer(chosen("mine.json", loaded));
    click(*button(*page, "Load Week"));
    // The file name field changes to mine once the page has taken the loaded record; saving before
    // that would write the old week.
    ASSERT_TRUE(stepUntil([&] { return page->weekFileInputText->text() == "mine"; }, 10));
    platform().queueDialogAnswer((root() / "back.json").string());
    click(*button(*page, "Save Week"));
    step();
    // Both sides go through the same stringify, so layout does not count, but the keys and values
    // do.
    EXPECT_EQ(Json::stringify(Json::parse(read(root() / "back.json")).value), Json::stringify(parse(loaded)));
}

TEST_F(WeekEditorTest, LoadingOnTheStoryPage) {
    // Declared before the service that uses its path, so it is destroyed after it.
    PresenceFolder presence;
    FakePresenceService service(presence.path());
    service.start();
    // Presence is started before the page opens so that the page's state text can reach the fake
    // service.
    DiscordClient::initialize();
    auto page = openStory();
    ASSERT_TRUE(page);
    TraceCapture trace;

    platform().queueDialogAnswer((root() / "assets" / "weeks" / "week7.json").string());
    click(*button(*page, "Load Week"));
    ASSERT_TRUE(stepUntil([&] { return page->weekFileInputText->text() == "week7"; }, 10));
    EXPECT_FALSE(WeekEditorState::loadError);
    EXPECT_TRUE(WeekEditorState::loadedWeek.isNull()) << "taken by the page";
    EXPECT_TRUE(trace.contains("Successfully loaded file: week7"));
    EXPECT_EQ(page->songsInputText->text(), "Ablaze, His Fault, Hammertime");
    EXPECT_EQ(page->backgroundInputText->text(), "ashen");
    EXPECT_EQ(page->displayNameInputText->text(), "Ashen Frontier");
    EXPECT_EQ(page->weekNameInputText->text(), "Week 7");
    EXPECT_EQ(page->weekBeforeInputText->text(), "week6");
    EXPECT_EQ(page->difficultiesInputText->text(), "Normal,Hard");
    EXPECT_EQ(page->txtWeekTitle->text(), "ASHEN FRONTIER");
    EXPECT_TRUE(page->weekThing->visible);
    bool seen = false;
    // The presence text does not arrive in step with the game, so the loop polls in real time: up
    // to 250 tries of 20 ms, about 5 s, ending early when the frame is seen.
    for (int tries = 0; tries < 250 && !seen; ++tries) {
        for (const ReceivedFrame& frame : service.frames())
            if (frame.opcode == 1 && frame.payload.find(R"("details":"Week Editor","state":"Editting: week7")") !=
                                         std::string::npos)
                seen = true;
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(seen);

    // Files that change nothing: the record, the name and the log stay.
    struct Case {
        const char* name;
        std::optional<std::string> path;
        bool error;
    };
    // A week file is accepted when it parses, has a weekName and has a list in weekCharacters. The
    // first four rows break one of these or cannot be read, and set loadError; a cancelled dialog
    // is not an error.
    const Case cases[] = {
        {"weekName without weekCharacters", chosen("half.json", R"({"weekName": "x", "songs": []})"), true},
        {"weekCharacters not a list", chosen("odd.json", R"({"weekName": "x", "weekCharacters": "dad"})"), true},
        {"not JSON", chosen("text.json", "weekName: x"), true},
        {"cannot be read", (root() / "gone.json").string(), true},
        {"cancelled", std::nullopt, false},
    };
    // Comparison is by identity, so this also rules out a new record with the same contents.
    const Value before = page->weekFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, because a flag left by an earlier failure would hide the result
        // of the next.
        WeekEditorState::loadError = false;
        trace.clear();
        platform().queueDialogAnswer(c.path);
        click(*button(*page, "Load Week"));
        step(2);
        EXPECT_EQ(page->weekFile, before);
        EXPECT_EQ(WeekEditorState::weekFileName, "week7");
        EXPECT_EQ(WeekEditorState::loadError, c.error);
        EXPECT_FALSE(trace.contains("Successfully loaded file: "));
        EXPECT_EQ(trace.contains("Cancelled file loading."), !c.error);
        EXPECT_FALSE(WeekEditorState::_file);
    }

    // A week name written as a number counts, as the catalogue reads it; the
    // name loses its last five characters whatever their case.
    for (const auto& [file, name] : {std::pair{"tutorial.JSON", "tutorial"}, std::pair{".json", ""}}) {
        // "tutorial.JSON" has 13 characters and keeps 8, while ".json" keeps none and leaves an
        // empty name. An empty weekCharacters list is enough for the file to be accepted.
        platform().queueDialogAnswer(chosen(file, R"({"weekName": 7, "weekCharacters": []})"));
        click(*button(*page, "Load Week"));
        step(2);
        EXPECT_FALSE(WeekEditorState::loadError) << file;
        EXPECT_EQ(WeekEditorState::weekFileName, name) << file;
        EXPECT_EQ(page->weekNameInputText->text(), "7") << file;
    }
    // service and presence are locals and end with this body, before TearDown runs, so the game is
    // stopped while they still exist.
    stop();
}

// ---- the song-list page -------------------------------------------------------

const char* const kThreeSongs =
    R"({"songs": [["Bopeebo", "dad", [146, 113, 253]], ["Fresh", "bf", [10, 20, 30.5]], ["Dad Battle", "gf", [1, 2, 3]]],)"
    R"( "hideFreeplay": false, "weekCharacters": ["dad", "bf", "gf"], "weekName": "w"})";

TEST_F(WeekEditorTest, SongListOpensOnTheFirstSongAndWraps) {
    WeekEditorState::weekFileName = "kept";
    TraceCapture trace;
    // Not settled, because the sound of the first selection is checked straight after opening.
    auto list = openSongList(parse(kThreeSongs), false);
    ASSERT_TRUE(list);
    EXPECT_EQ(WeekEditorState::weekFileName, "kept");
    EXPECT_EQ(playsOf("scrollMenu"), std::vector<double>{0.4});
    stepUntil([] { return !wipeOpen(); }, 90);
    // Checks together what follows from the selection. targetY is the distance in rows, so with
    // the last of three selected the values are -2, -1 and 0 and do not wrap.
    auto shows = [&](int selected, const char* icon, double r, double g, double b) {
        EXPECT_EQ(list->curSelected, selected);
        for (int k = 0; k < 3; ++k) {
            const double alpha = k == selected ? 1 : 0.6;
            EXPECT_DOUBLE_EQ(list->grpSongs->members[static_cast<std::size_t>(k)]->alpha(), alpha) << k;
            EXPECT_DOUBLE_EQ(list->iconArray[static_cast<std::size_t>(k)]->alpha(), alpha) << k;
            EXPECT_DOUBLE_EQ(list->grpSongs->members[static_cast<std::size_t>(k)]->targetY, k - selected) << k;
        }
        EXPECT_EQ(list->iconInputText->text(), icon);
        EXPECT_DOUBLE_EQ(list->bgColorStepperR->value(), r);
        EXPECT_DOUBLE_EQ(list->bgColorStepperG->value(), g);
        EXPECT_DOUBLE_EQ(list->bgColorStepperB->value(), b);
        // The tint packs alpha, red, green and blue from the top byte down: 146, 113, 253 gives
        // 0xFF9271FD.
        EXPECT_EQ(list->bg->color(), 0xFF000000u | static_cast<unsigned>(r) << 16 | static_cast<unsigned>(g) << 8 |
                                         static_cast<unsigned>(b));
    };
    shows(0, "dad", 146, 113, 253);
    EXPECT_TRUE(trace.contains("[Bopeebo,dad,[146,113,253]]"));
    EXPECT_EQ(list->iconArray[1]->getCharacter(), "bf");

    tap(FlxKey::UP);
    shows(2, "gf", 1, 2, 3);
    tap(FlxKey::DOWN);
    shows(0, "dad", 146, 113, 253);
    const std::size_t before = playsOf("scrollMenu").size();
    tap(FlxKey::DOWN);
    shows(1, "bf", 10, 20, 31);  // halves round up
    // Selecting the song is enough to write the rounded colour into its record, without an edit.
    EXPECT_EQ(Json::stringify(list->weekFile.get("songs").at(1)), R"(["Fresh","bf",[10,20,31]])");
    EXPECT_EQ(playsOf("scrollMenu").size(), before + 1);
}

TEST_F(WeekEditorTest, SongListColours) {
    auto list = openSongList(parse(kThreeSongs));
    ASSERT_TRUE(list);
    const Value songs = list->weekFile.get("songs");

    click(*boxButton(list->UI_box, "Copy Color"));
    EXPECT_EQ(Clipboard::text(), std::optional<std::string>("146,113,253"));
    // From the first song UP wraps to the third, so the copied colour replaces [1,2,3].
    tap(FlxKey::UP);
    click(*boxButton(list->UI_box, "Paste Color"));
    EXPECT_EQ(Json::stringify(songs.at(2)), R"(["Dad Battle","gf",[146,113,253]])");

    struct Case {
        std::optional<std::string> clipboard;
        std::array<double, 3> shown;
    };
    // The rows run in order on one song, as a refused paste must leave the values of the row
    // before. 300 is capped at 255, -20 loses its sign and abc reads as 0. "1,2" has too few parts
    // and empty text has none. 0x10 is read as hexadecimal, 16, and blanks and a plus sign are
    // accepted. -2147483648, whose magnitude does not fit a 32-bit int, still ends at 255.
    const Case cases[] = {
        {"300, -20, abc", {255, 20, 0}},
        {"1,2", {255, 20, 0}},
        {"0x10, +7 ,9", {16, 7, 9}},
        {std::nullopt, {16, 7, 9}},
        {"-2147483648,5,5", {255, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard.value_or("(no text)"));
        Clipboard::setText(c.clipboard.value_or(""));
        click(*boxButton(list->UI_box, "Paste Color"));
        EXPECT_DOUBLE_EQ(list->bgColorStepperR->value(), c.shown[0]);
        EXPECT_DOUBLE_EQ(list->bgColorStepperG->value(), c.shown[1]);
        EXPECT_DOUBLE_EQ(list->bgColorStepperB->value(), c.shown[2]);
        EXPECT_EQ(songs.at(2).at(2).at(0).asInt(), c.shown[0]);
    }

    // A stepper changes the selected song only, and the tint.
    tap(FlxKey::DOWN);
    // DOWN has wrapped to the first song. Each click takes 20 from red, so 146 becomes 106. Fresh
    // keeps 30.5 because it has not been selected in this test, and so not rounded.
    click(*list->bgColorStepperR->button_minus);
    click(*list->bgColorStepperR->button_minus);
    EXPECT_EQ(Json::stringify(songs), R"([["Bopeebo","dad",[106,113,253]],["Fresh","bf",[10,20,30.5]],)"
                                      R"(["Dad Battle","gf",[255,5,5]]])");
    EXPECT_EQ(list->bg->color(), 0xFF6A71FDu);
}

TEST_F(WeekEditorTest, SongListIconFieldAndFlag) {
    auto list = openSongList(parse(kThreeSongs));
    ASSERT_TRUE(list);
    const Value week = list->weekFile;
    click(*list->iconInputText);
    ASSERT_TRUE(list->iconInputText->hasFocus());
    list->iconInputText->setText("");
    driver->text(" bf ");
    step();
    // The icon field is not trimmed, unlike the fields of the story page.
    EXPECT_EQ(week.get("songs").at(0).at(1).asString(), " bf ") << "stored as typed";
    EXPECT_EQ(list->iconArray[0]->getCharacter(), " bf ");
    // While it has the focus no key of the page acts.
    tap(FlxKey::DOWN);
    tap(FlxKey::ESCAPE);
    EXPECT_EQ(list->curSelected, 0);
    EXPECT_EQ(current<WeekEditorFreeplayState>(), list);
    EXPECT_TRUE(FlxG::sound->volumeUpKeys->empty());
    tap(FlxKey::ENTER);
    EXPECT_FALSE(list->iconInputText->hasFocus());

    Ref<FlxUICheckBox> hide = inBox<FlxUICheckBox>(list->UI_box);
    ASSERT_TRUE(hide);
    click(*hide->box);
    EXPECT_TRUE(week.getBool("hideFreeplay"));
    tap(FlxKey::ESCAPE);
    EXPECT_TRUE(stepUntil([this] { return current<MasterEditorMenu>() != nullptr; }, 90));
}

TEST_F(WeekEditorTest, SongListLoadBuildsANewPage) {
    auto list = openSongList(parse(kThreeSongs));
    ASSERT_TRUE(list);
    struct Case {
        const char* name;
        std::string path;
    };
    // A file without its keys leaves the page as it is.
    platform().queueDialogAnswer(chosen("half.json", R"({"weekName": "x"})"));
    click(*button(*list, "Load Week"));
    step(2);
    EXPECT_EQ(current<WeekEditorFreeplayState>(), list);
    EXPECT_TRUE(WeekEditorState::loadError);

    platform().queueDialogAnswer((root() / "assets" / "weeks" / "week7.json").string());
    click(*button(*list, "Load Week"));
    // Both pages have the same class, so the test compares objects; arrive would return the old
    // page at once.
    ASSERT_TRUE(stepUntil([&] { return current<WeekEditorFreeplayState>() != list; }, 5));
    auto loaded = current<WeekEditorFreeplayState>();
    EXPECT_FALSE(wipeOpen()) << "no wipe out";
    step();
    EXPECT_FALSE(wipeOpen()) << "no fade-in";
    EXPECT_TRUE(WeekEditorState::loadedWeek.isNull());
    EXPECT_EQ(WeekEditorState::weekFileName, "week7");
    EXPECT_EQ(loaded->curSelected, 0);
    ASSERT_EQ(loaded->grpSongs->size(), 3);
    EXPECT_EQ(loaded->grpSongs->members[0]->text, "Ablaze");
    EXPECT_EQ(loaded->bg->color(), 0xFFF6B604u);

    click(*button(*loaded, "Story Mode"));
    auto page = arrive<WeekEditorState>();
    ASSERT_TRUE(page);
    // The newly built page passes on the loaded record, not the one the test opened with.
    EXPECT_EQ(page->songsInputText->text(), "Ablaze, His Fault, Hammertime");
    EXPECT_EQ(page->weekFileInputText->text(), "week7");
}

TEST_F(WeekEditorTest, SongListWithoutRowsKeepsRunning) {
    auto list = openSongList(parse(R"({"songs": "none", "weekName": "w", "weekCharacters": []})"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->grpSongs->size(), 0);
    // With no rows, moving the selection must not wrap by a count of zero or index the list, and
    // the colour handlers have no row to write to.
    tap(FlxKey::UP);
    tap(FlxKey::DOWN);
    Clipboard::setText("1,2,3");
    click(*boxButton(list->UI_box, "Paste Color"));
    click(*list->bgColorStepperG->button_plus);
    EXPECT_EQ(list->weekFile.get("songs").asString(), "none") << "nothing is written";
    stop();

    // A row that is not a list shows an empty name and is completed on its first write.
    list = openSongList(parse(R"({"songs": ["bad"], "weekName": "w", "weekCharacters": []})"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->iconInputText->text(), "");
    EXPECT_DOUBLE_EQ(list->bgColorStepperR->value(), 146);
    click(*list->bgColorStepperB->button_minus);
    // The first write turns the text row into a full one: empty name, empty icon and the default
    // colour with blue lowered from 253 to 233.
    EXPECT_EQ(Json::stringify(list->weekFile.get("songs")), R"([["","",[146,113,233]]])");
}

// Drawn by the real renderer (RENDER_TEST_PNG_DIR keeps the frames).
TEST_F(WeekEditorTest, DrawnAsThePlayerSeesIt) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    auto page = openStory(Value(), config);
    ASSERT_TRUE(page);
    seconds(1);
    Ref<BitmapData> image = frame_checks::capture("RENDER_TEST_PNG_DIR", "WeekEditorStory");
    ASSERT_TRUE(image);
    EXPECT_LT(frame_checks::brightness(*image, 400, 0, 300, 56), 0.02) << "the black bar";
    auto drawn = [&](const Ref<FlxSprite>& sprite) {
        return frame_checks::drawnBy(*driver, sprite, sprite->x, sprite->y, sprite->width, sprite->height);
    };
    EXPECT_GT(drawn(page->weekThing), 1000) << "the title picture";
    EXPECT_GT(drawn(page->txtTracklist), 300);
    EXPECT_GT(drawn(page->txtWeekTitle), 300);
    EXPECT_GT(drawn(page->grpWeekCharacters->members[1]), 2000);

    retype(page->weekFileInputText, "nope");
    page->weekFileInputText->setHasFocus(false);
    step();
    EXPECT_GT(drawn(page->missingFileText), 500);
    click(*page->UI_box->tabButtons()[1]);
    click(*page->lockedCheckbox->box);
    EXPECT_GT(drawn(page->lock), 500);
    frame_checks::capture("RENDER_TEST_PNG_DIR", "WeekEditorStoryOther");

    click(*button(*page, "Freeplay"));
    auto list = arrive<WeekEditorFreeplayState>();
    ASSERT_TRUE(list);
    seconds(1);
    image = frame_checks::capture("RENDER_TEST_PNG_DIR", "WeekEditorSongList");
    ASSERT_TRUE(image);
    // The background under the tint (146, 113, 253): blue well above red.
    const unsigned int pixel = image->getPixel32(640, 60);
    // Blue is the low byte and red is bits 16 to 23. The casts to int let the difference go
    // negative instead of wrapping as unsigned. The tint alone gives 253 - 146 = 107; the limit of
    // 40 leaves room for the picture beneath.
    EXPECT_GT(static_cast<int>(pixel & 0xFF) - static_cast<int>((pixel >> 16) & 0xFF), 40);
    EXPECT_GT(drawn(list->iconArray[0]), 1000);
}

TEST_F(WeekEditorTest, RegisteredWithTheirStatics) {
    for (const char* name : {"editors.WeekEditorState", "editors.WeekEditorFreeplayState"})
        EXPECT_NE(Type::resolveClass(name), nullptr) << name;
    const ClassInfo* story = Type::resolveClass("editors.WeekEditorState");
    ASSERT_NE(story, nullptr);
    for (const char* field : {"weekFileName", "loadedWeek", "loadError", "_file"})
        EXPECT_NE(story->findStaticField(field), nullptr) << field;
    // A static has no instance, hence the null argument. SetUp has reset the statics, so the start
    // value week1 is expected.
    EXPECT_EQ(story->findStaticField("weekFileName")->getter(nullptr).asString(), "week1");
}

}  // namespace
