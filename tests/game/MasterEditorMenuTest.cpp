// The editor menu on the content pack, in a game folder of its own whose
// "mods/" holds the test's folders: its rows and folder line, the selection
// and folder wrap, the editor each row opens (with the menu music silenced),
// the way back from an editor with the menu music, and BACK to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Alphabet.h"
#include "FrameChecks.h"
#include "FreeplayState.h"
#include "MainMenuState.h"
#include "MenuFixture.h"
#include "PlayStateFolder.h"
#include "TraceCapture.h"
#include "core/Reflect.h"
#include "editors/CharacterEditorState.h"
#include "editors/ChartingState.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/DialogueEditorState.h"
#include "editors/MasterEditorMenu.h"
#include "editors/MenuCharacterEditorState.h"
#include "editors/WeekEditorState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxSprite.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the editor menu tests. A test first lays out the mod folders with modFolders(), sets
// the current folder if it matters, and then calls openMenu(), because the menu reads both while
// it is being created. After that it drives the menu with press() and looks at the menu's own
// fields, at FlxG's sound and camera, and at the static folder and song-list state that the menu
// shares with other screens.
class EditorMenuTest : public MenuFixture {
public:
    // The base is set up first and the game folder made after it. FreeplayState is reset here and
    // again in TearDown because its static members, such as the vocals, outlive a single test.
    void SetUp() override {
        MenuFixture::SetUp();
        folder_.emplace("editor-menu");
        FreeplayState::resetForTests();
    }
    // The folder goes last, so it still exists while the base class closes the game down.
    void TearDown() override {
        MenuFixture::TearDown();
        FreeplayState::resetForTests();
        folder_.reset();
    }

    // Mod folders under "mods/" (none at all: no "mods/" folder).
    void modFolders(const std::vector<std::string>& names) {
        // remove_all accepts a missing folder, so this works on the first call and also clears the
        // folders of an earlier call in the same test. With no names the loop creates nothing and
        // "mods/" stays absent.
        fs::remove_all(folder_->root() / "mods");
        for (const auto& name : names) fs::create_directories(folder_->root() / "mods" / name);
    }

    // The menu as the first screen with the menu music playing at 0.7, its
    // fade-in done (or just created when not settled).
    Ref<MasterEditorMenu> openMenu(bool settled = true, EngineConfig config = TestDriver::defaultConfig()) {
        // The music is started inside the factory, just before the menu is made, so the menu finds
        // it already playing. The result is null if another screen is showing, which is why
        // callers assert it; the wait for the wipe gives up after 90 frames.
        writeAnsweredSave();
        start(afterStartUp([] {
                  FlxG::sound->playMusic(Paths::music("freakyMenu"), 0.7);
                  return Ref<FlxState>(makeRef<MasterEditorMenu>());
              }),
              config);
        auto menu = current<MasterEditorMenu>();
        if (menu && settled) stepUntil([] { return !wipeOpen(); }, 90);
        return menu;
    }

    // Keys held down together for one frame.
    void press(std::initializer_list<int> keys) {
        // The keys go down before the one step, so the menu sees them in the same frame. The
        // second step runs with them released, so pressing the same key again counts as a new
        // press.
        for (int key : keys) driver->keyDown(key);
        step();
        for (int key : keys) driver->keyUp(key);
        step();
    }

    static std::string line(const Ref<MasterEditorMenu>& menu) { return menu->directoryTxt->text(); }

private:
    // Optional so that SetUp and TearDown decide when the folder appears and disappears, not the
    // fixture's constructor and destructor.
    std::optional<PlayStateFolder> folder_;
};

// The line for the null entry that heads the menu's folder list.
constexpr const char* NO_FOLDER = "< NO MOD DIRECTORY LOADED >";

TEST_F(EditorMenuTest, RowsStripAndFolderLineAsBuilt) {
    modFolders({});
    auto menu = openMenu(false);
    ASSERT_TRUE(menu);
    // The folder and the selection each played the scroll sound at 0.4.
    EXPECT_EQ(playsOf("scrollMenu"), (std::vector<double>{0.4, 0.4}));
    EXPECT_EQ(FlxG::camera->bgColor, 0xFF000000u);
    EXPECT_FALSE(FlxG::mouse->visible);

    // The member indexes are part of what is checked, since members are drawn in order: background
    // at 0, strip at 2, folder line at 3, so the line lies over its strip.
    auto bg = refCast<FlxSprite>(menu->members[0]);
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->graphic, Paths::image("menuDesat"));
    EXPECT_EQ(bg->color(), 0xFF353535u);
    EXPECT_DOUBLE_EQ(bg->scrollFactor->x, 0);
    EXPECT_DOUBLE_EQ(bg->scrollFactor->y, 0);

    const std::vector<std::string> labels = {"Week Editor",      "Menu Character Editor", "Dialogue Editor",
                                             "Dialogue Portrait Editor", "Character Editor", "Chart Editor"};
    EXPECT_EQ(menu->options, labels);
    ASSERT_EQ(menu->grpTexts->members.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto& row = menu->grpTexts->members[i];
        EXPECT_EQ(row->text, labels[i]);
        EXPECT_TRUE(row->isBold && row->isMenuItem) << i;
        // A row's target is its index less the selected index; with row 0 selected it equals the
        // index.
        EXPECT_DOUBLE_EQ(row->targetY, static_cast<double>(i)) << i;
        EXPECT_DOUBLE_EQ(row->alpha(), i == 0 ? 1.0 : 0.6) << i;
    }

    auto strip = refCast<FlxSprite>(menu->members[2]);
    ASSERT_TRUE(strip);
    EXPECT_DOUBLE_EQ(strip->y, 720 - 42);
    EXPECT_DOUBLE_EQ(strip->getWidth(), 1280);
    EXPECT_DOUBLE_EQ(strip->getHeight(), 42);
    EXPECT_DOUBLE_EQ(strip->alpha(), 0.6);

    const auto& text = menu->directoryTxt;
    EXPECT_EQ(menu->members[3], std::static_pointer_cast<FlxBasic>(text));
    // The strip starts at 720 - 42 = 678 and the text 4 pixels lower, at 682.
    EXPECT_DOUBLE_EQ(text->y, 720 - 42 + 4);
    EXPECT_DOUBLE_EQ(text->fieldWidth(), 1280);
    EXPECT_EQ(text->size(), 32);
    EXPECT_EQ(text->alignment(), "center");
    EXPECT_EQ(text->font(), Paths::font("vcr.ttf"));
    EXPECT_EQ(text->color(), 0xFFFFFFFFu);
    EXPECT_EQ(line(menu), NO_FOLDER);
}

// Drawn by the real renderer: the selected row lit, the others dimmed over
// the dark background, the folder line on its strip. RENDER_TEST_PNG_DIR
// keeps the frames.
TEST_F(EditorMenuTest, DrawnRowsAndFolderLine) {
    modFolders({"a"});
    // This test reads pixels back, so it asks for offscreen rendering.
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    auto menu = openMenu(true, config);
    ASSERT_TRUE(menu);
    seconds(1);  // the rows have eased to their places
    Ref<BitmapData> first = frame_checks::capture("RENDER_TEST_PNG_DIR", "EditorMenu");
    ASSERT_TRUE(first);
    EXPECT_GT(frame_checks::drawnBy(*driver, menu->directoryTxt, 0, 678, 1280, 42), 500);

    // RIGHT moves from the null entry to "a". The extra step lets the changed line be drawn before
    // the capture.
    press({FlxKey::RIGHT});
    step();
    Ref<BitmapData> second = frame_checks::capture("RENDER_TEST_PNG_DIR", "EditorMenuFolderA");
    ASSERT_TRUE(second);
    EXPECT_GT(frame_checks::changedPixels(*first, *second, 0, 678, 1280, 42), 200) << "the line shows the folder";

    // How much a row lifts its box above the background: the frame with the
    // row against the frame without it.
    auto lift = [&](const Ref<Alphabet>& row) {
        const int x = static_cast<int>(row->x), y = static_cast<int>(row->y);
        // The box is cut at the screen edge: a row at x 400 that is 1000 wide is measured over
        // 1280 - 400 = 880 pixels. Without this the measured area would run outside the frame.
        const int w = std::min(static_cast<int>(row->getWidth()), 1280 - x);
        const int h = std::min(static_cast<int>(row->getHeight()), 720 - y);
        step();
        Ref<BitmapData> with = FlxG::game->captureFrame();
        // Hiding the row and stepping gives the bare background of the same box, so the difference
        // is the row's own light. The row is made visible again before returning, and the next
        // step draws it.
        row->visible = false;
        step();
        Ref<BitmapData> without = FlxG::game->captureFrame();
        row->visible = true;
        return frame_checks::brightness(*with, x, y, w, h) - frame_checks::brightness(*without, x, y, w, h);
    };
    // The same row is measured twice, first dimmed and then selected, so its letters and size
    // cancel out. Opacity goes from 0.6 to 1, about 1.67 times the lift, and the bound of 1.4
    // leaves some room.
    const Ref<Alphabet> row = menu->grpTexts->members[1];
    const double dimmed = lift(row);
    press({FlxKey::DOWN});
    // The rows ease to new places after the move, and lift() reads the row's position once, so it
    // has to have settled.
    seconds(1);
    const double selected = lift(row);
    // A floor for the dimmed row: were it barely drawn, the ratio below would be easy to meet and
    // say little.
    EXPECT_GT(dimmed, 0.02);
    EXPECT_GT(selected, 1.4 * dimmed) << "the selected row is drawn at full strength, the others dimmed";
}

TEST_F(EditorMenuTest, SelectionWrapsAndOnlyTheSelectedRowIsOpaque) {
    modFolders({});
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    struct Move {
        int key;
        int selected;
    };
    // The moves add up: from row 0, UP wraps to 5, UP goes to 4, DOWN returns to 5 and DOWN wraps
    // to 0. With row 5 selected, row 0 has the target 0 - 5 = -5.
    for (Move move : {Move{FlxKey::UP, 5}, Move{FlxKey::UP, 4}, Move{FlxKey::DOWN, 5}, Move{FlxKey::DOWN, 0}}) {
        press({move.key});
        EXPECT_EQ(menu->curSelected, move.selected);
        for (int i = 0; i < 6; ++i) {
            const auto& row = menu->grpTexts->members[static_cast<std::size_t>(i)];
            EXPECT_DOUBLE_EQ(row->targetY, i - move.selected);
            EXPECT_DOUBLE_EQ(row->alpha(), i == move.selected ? 1.0 : 0.6) << i;
        }
    }
    EXPECT_EQ(menu->options[5], "Chart Editor");
}

// One walk through the folders. The three lists at the end run in parallel, so `lines` and
// `currentAfter` need an entry for every key; the test indexes them without checking.
struct FolderCase {
    const char* name;
    std::vector<std::string> folders;  // under "mods/"; empty: no "mods/" at all
    std::string currentAtStart;
    // Optional strings, because the menu's list uses an empty optional for "no folder".
    std::vector<std::optional<std::string>> listed;  // after the null entry
    // Counts the null entry, so with folders a and b the value 2 means "b".
    int startsAt;
    // After each key of `keys`: the line, and the current mod folder.
    std::vector<int> keys;
    std::vector<std::string> lines;
    std::vector<std::string> currentAfter;
};

// The fixture already brings in the test base class, so only the parameter interface is added to
// it.
class EditorMenuFolders : public EditorMenuTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(EditorMenuFolders, LeftAndRightWalkTheFolders) {
    const FolderCase& c = GetParam();
    modFolders(c.folders);
    // Set before the menu opens, because the menu looks for this folder in its list while it is
    // created.
    Paths::currentModDirectory = c.currentAtStart;
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    std::vector<std::optional<std::string>> expected{std::nullopt};
    expected.insert(expected.end(), c.listed.begin(), c.listed.end());
    EXPECT_EQ(menu->directories, expected);
    EXPECT_EQ(menu->curDirectory, c.startsAt);
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
        press({c.keys[i]});
        EXPECT_EQ(line(menu), c.lines[i]) << "after key " << i;
        EXPECT_EQ(Paths::currentModDirectory, c.currentAfter[i]) << "after key " << i;
    }
}

// LeftWrapsToTheLast as an example: the list is null, "a", "B", so LEFT from index 0 wraps to "B"
// and the next LEFT gives "a". The line shows the name in capitals while the current folder keeps
// its own spelling. With no "mods/" the null entry is alone, and either key comes back to it.
INSTANTIATE_TEST_SUITE_P(
    Folders, EditorMenuFolders,
    ::testing::Values(
        FolderCase{"NoModsFolder", {}, "", {}, 0, {FlxKey::LEFT, FlxKey::RIGHT}, {NO_FOLDER, NO_FOLDER}, {"", ""}},
        // Listed case-insensitively sorted; reserved names are no mod folders.
        FolderCase{"TwoFoldersRightThrice",
                   {"b", "images", "a"},
                   "",
                   {"a", "b"},
                   0,
                   {FlxKey::RIGHT, FlxKey::RIGHT, FlxKey::RIGHT},
                   {"< LOADED MOD DIRECTORY: A >", "< LOADED MOD DIRECTORY: B >", NO_FOLDER},
                   {"a", "b", ""}},
        FolderCase{"LeftWrapsToTheLast",
                   {"a", "B"},
                   "",
                   {"a", "B"},
                   0,
                   {FlxKey::LEFT, FlxKey::LEFT},
                   {"< LOADED MOD DIRECTORY: B >", "< LOADED MOD DIRECTORY: A >"},
                   {"B", "a"}},
        FolderCase{"CurrentFolderKept", {"a", "b"}, "b", {"a", "b"}, 2, {FlxKey::RIGHT}, {NO_FOLDER}, {""}},
        // A current folder that is not listed leaves none selected, and clears it.
        FolderCase{"UnlistedCurrentFolder", {"a", "b"}, "gone", {"a", "b"}, 0, {FlxKey::D}, {"< LOADED MOD DIRECTORY: A >"}, {"a"}}),
    [](const auto& info) { return info.param.name; });

// Unlike the table row with the same start, no key is pressed here, so the clearing must come from
// opening the menu.
TEST_F(EditorMenuTest, UnlistedCurrentFolderIsClearedOnOpening) {
    modFolders({"a"});
    Paths::currentModDirectory = "gone";
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->curDirectory, 0);
    EXPECT_EQ(Paths::currentModDirectory, "");
    EXPECT_EQ(line(menu), NO_FOLDER);
}

struct AcceptCase {
    const char* name;
    int row;
    // Says whether the given screen is the editor this row should open.
    std::function<bool(const Ref<FlxState>&)> opened;
    // Whether the trace must show the asset folder being set to "shared" on the way to the editor.
    bool throughLoading;
    // Leaving the editor (ESCAPE, BACKSPACE in the chart editor, whose ESCAPE
    // starts its test play): a new editor menu with the menu music, or the
    // song list.
    bool backToEditorMenu;
};

// A plain function rather than a lambda, so the table can name it for a type and the test can call
// it directly.
template <class T>
bool is(const Ref<FlxState>& state) {
    return refCast<T>(state) != nullptr;
}

class EditorMenuAccept : public EditorMenuTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(EditorMenuAccept, OpensTheEditorWithTheMusicSilencedAndComesBack) {
    const AcceptCase& c = GetParam();
    modFolders({});
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    FreeplayState::vocals = makeRef<FlxSound>();
    for (int i = 0; i < c.row; ++i) press({FlxKey::DOWN});
    ASSERT_EQ(menu->curSelected, c.row);

    // Created after the menu is open, so messages from the start-up cannot satisfy the loading
    // check.
    TraceCapture trace;
    press({FlxKey::ENTER});
    Ref<FlxSound> music = FlxG::sound->music;
    ASSERT_TRUE(music);
    EXPECT_DOUBLE_EQ(music->volume(), 0);
    EXPECT_TRUE(music->playing()) << "silenced, not stopped";
    EXPECT_FALSE(FreeplayState::vocals);
    EXPECT_EQ(trace.contains("Setting asset folder to shared"), c.throughLoading);
    ASSERT_TRUE(stepUntil([&] { return c.opened(FlxG::state); }, 90));
    // Extra checks for two of the editors; with another editor open the cast gives null and they
    // are skipped.
    if (auto character = refCast<CharacterEditorState>(FlxG::state)) {
        EXPECT_EQ(character->daAnim, "bf");
        EXPECT_FALSE(character->goToPlayState);
    }
    if (auto week = refCast<WeekEditorState>(FlxG::state)) EXPECT_EQ(week->weekFile.get("weekName").asString(), "Custom Week");

    ASSERT_TRUE(stepUntil([] { return !wipeOpen(); }, 90));
    press({is<ChartingState>(FlxG::state) ? FlxKey::BACKSPACE : FlxKey::ESCAPE});
    if (c.backToEditorMenu) {
        ASSERT_TRUE(stepUntil([this] { return current<MasterEditorMenu>() != nullptr; }, 90));
        EXPECT_NE(current<MasterEditorMenu>(), menu) << "a new menu";
        music = FlxG::sound->music;
        ASSERT_TRUE(music);
        EXPECT_EQ(music->sound(), Paths::music("freakyMenu"));
        // The first menu's music ran at 0.7 and ENTER took it to 0, so full volume shows the way
        // back set it anew.
        EXPECT_DOUBLE_EQ(music->volume(), 1);
        EXPECT_TRUE(music->looped());
        EXPECT_TRUE(music->playing());
    } else {
        EXPECT_TRUE(stepUntil([this] { return current<FreeplayState>() != nullptr; }, 90));
    }
}

// The row numbers follow the order of the menu's labels. The first two editors open directly, the
// other four through loading.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditorMenuAccept,
    ::testing::Values(AcceptCase{"WeekEditor", 0, is<WeekEditorState>, false, true},
                      AcceptCase{"MenuCharacterEditor", 1, is<MenuCharacterEditorState>, false, true},
                      AcceptCase{"DialogueEditor", 2, is<DialogueEditorState>, true, true},
                      AcceptCase{"DialoguePortraitEditor", 3, is<DialogueCharacterEditorState>, true, true},
                      AcceptCase{"CharacterEditor", 4, is<CharacterEditorState>, true, true},
                      AcceptCase{"ChartEditor", 5, is<ChartingState>, true, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(EditorMenuTest, KeysOfOneFrameAllActAndBackKeepsTheMusic) {
    modFolders({"a"});
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    // UP, RIGHT and ENTER together: the selection moves to the chart editor,
    // the folder changes, and the chart editor opens.
    press({FlxKey::UP, FlxKey::RIGHT, FlxKey::ENTER});
    // UP wraps from row 0 to 5, and ENTER in the same frame acts on row 5, so the selection has to
    // be handled before the accept key.
    EXPECT_EQ(menu->curSelected, 5);
    EXPECT_EQ(Paths::currentModDirectory, "a");
    EXPECT_TRUE(stepUntil([this] { return current<ChartingState>() != nullptr; }, 90));
    // The running game is stopped before the folders are replaced and a second menu is started.
    stop();

    modFolders({});
    menu = openMenu();
    ASSERT_TRUE(menu);
    press({FlxKey::ESCAPE});
    ASSERT_TRUE(stepUntil([this] { return current<MainMenuState>() != nullptr; }, 90));
    ASSERT_TRUE(FlxG::sound->music);
    // The music began at 0.7, so more than 0.6 means that leaving by ESCAPE does not silence it as
    // ENTER does.
    EXPECT_GT(FlxG::sound->music->volume(), 0.6) << "the menu music keeps playing";
}

TEST_F(EditorMenuTest, ResetStateBuildsANewMenu) {
    modFolders({});
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    MusicBeatState::resetState();
    // `menu` still holds the old object, so a new menu cannot sit at the same address and the
    // comparison is reliable.
    ASSERT_TRUE(stepUntil([&] { return current<MasterEditorMenu>() && current<MasterEditorMenu>() != menu; }, 90));
    for (const char* name : {"editors.MasterEditorMenu", "editors.WeekEditorState", "editors.MenuCharacterEditorState",
                             "editors.DialogueEditorState", "editors.DialogueCharacterEditorState"})
        EXPECT_NE(Type::resolveClass(name), nullptr) << name;
}

}  // namespace
