// The character editor on the content pack, in a game folder of its own
// whose "mods/" holds the test's character files, sheets and icons. The
// panels are worked as a user works them: mouse presses at the widgets'
// drawn places and typed text, so that a widget built in the wrong place or
// wired to the wrong field shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BGSprite.h"
#include "Character.h"
#include "DiscordClient.h"
#include "FakePresenceService.h"
#include "FlxUIDropDownHeader.h"
#include "FlxUIDropDownMenuCustom.h"
#include "FrameChecks.h"
#include "HealthIcon.h"
#include "MenuFixture.h"
#include "PlayStateFolder.h"
#include "TraceCapture.h"
#include "core/StringTools.h"
#include "editors/CharacterEditorState.h"
#include "editors/MasterEditorMenu.h"
#include "lime/system/Clipboard.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sys/FileSystem.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFrame.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "openfl/display/BitmapData.h"

namespace {

namespace fs = std::filesystem;

// Page origins: each tab menu's top-left plus the tab row.
constexpr double SETTINGS_X = 1280 - 275, SETTINGS_Y = 25 + FlxUITabMenu::TAB_HEIGHT;
// The "Settings" menu is 120 high below its tab row; the other menu stands under it.
constexpr double CHARACTER_X = SETTINGS_X - 100, CHARACTER_Y = SETTINGS_Y + 120 + FlxUITabMenu::TAB_HEIGHT;

// Base of three fixtures' worth of tests: it owns the game folder, the trace capture and the
// editor under test. Helpers send input through the driver and step frames themselves, so a test
// can read the editor's fields right after a helper returns. Character files must be written
// before open(), since the editor reads them while it is being built.
class CharacterEditorTest : public MenuFixture {
public:
    // The folder is made once the base is set up. TearDown runs the other way round, so the base
    // takes its screens down while the folder still stands.
    void SetUp() override {
        MenuFixture::SetUp();
        folder_.emplace("character-editor");
    }
    void TearDown() override {
        MenuFixture::TearDown();
        // Dropped last: anything the base still does while shutting down finds the folder in
        // place.
        folder_.reset();
    }

    void write(const std::string& path, const std::string& text) const { folder_->write(path, text); }
    fs::path root() const { return folder_->root(); }
    // Both paths are relative to the game folder's root, so the pack's files are reached through
    // "assets/..." just as the game reaches them. Parent folders of the target are created and an
    // existing target is replaced.
    void copyFromPack(const std::string& from, const std::string& to) const {
        fs::create_directories((root() / to).parent_path());
        fs::copy_file(root() / from, root() / to, fs::copy_options::overwrite_existing);
    }

    // The editor as the first screen, its fade-in over.
    Ref<CharacterEditorState> open(const std::string& name = "bf", EngineConfig config = TestDriver::defaultConfig()) {
        // The save has to be written before start(), which is what runs the program up to its
        // first screen. The factory captures the name by value because it is called later, from
        // inside the start-up.
        writeAnsweredSave();
        start(afterStartUp([name] { return Ref<FlxState>(makeRef<CharacterEditorState>(name, false)); }), config);
        editor = current<CharacterEditorState>();
        // Waits until the opening wipe is gone, with a bound of 90, so that clicks and keys sent
        // by the test are not mixed with the transition. If the current screen is not the editor,
        // the result is null, which is why callers wrap open() in ASSERT_TRUE.
        if (editor) stepUntil([] { return !wipeOpen(); }, 90);
        return editor;
    }

    // Moving, pressing and releasing each get a frame of their own. A button therefore sees the
    // pointer arrive, then a fresh press, then a fresh release; folding them into one step would
    // hide one of these edges from it.
    void clickAt(double x, double y) {
        driver->mouseMove(x, y);
        step();
        driver->mouseButton(0, true);
        step();
        driver->mouseButton(0, false);
        step();
    }
    // Uses the object's own position as a window position. That fits the panels on camMenu, but
    // not objects in the scene, whose camera moves and zooms.
    void click(const FlxObject& object) { clickAt(object.x + object.width / 2, object.y + object.height / 2); }
    // The second step lets the release be seen before anything else is pressed, so that repeated
    // taps of one key count as separate presses.
    void tap(int key) {
        driver->keyDown(key);
        step();
        driver->keyUp(key);
        step();
    }
    // Replaces a field's text by typing: a click at its right end, the old
    // text erased, the new one typed, then a click on empty ground.
    void typeInto(const FlxUIInputText& field, const std::string& text) {
        // Two pixels inside the right edge puts the caret behind the last character, where
        // BACKSPACE can erase the whole text.
        clickAt(field.x + field.width - 2, field.y + field.height / 2);
        // The length is read once, before the first erase, so the shrinking text does not shorten
        // the loop: "bf-old" gets six taps. An empty field gets none.
        for (int i = field.length(); i > 0; --i) tap(FlxKey::BACKSPACE);
        driver->text(text);
        step();
        // The point lies near the bottom edge, right of the health bar (30 to 630) and left of the
        // help lines (from 960). Clicking there drops the focus; with a field still focused, later
        // key presses would go into its text instead of reaching the editor.
        clickAt(640, 710);
    }
    void typeInto(const FlxUINumericStepper& stepper, const std::string& text) { typeInto(*stepper.text_field, text); }
    // A count of zero presses nothing, which the camera pointer test uses for its unshifted cases.
    void plus(const FlxUINumericStepper& stepper, int times = 1) {
        for (int i = 0; i < times; ++i) click(*stepper.button_plus);
    }
    void toggle(const FlxUICheckBox& box) { click(*box.box); }
    // Indices follow the tab row from 0. On the character box 0 is "Character" and 1 is
    // "Animations".
    void showTab(const FlxUITabMenu& menu, int index) { click(*menu.tabButtons()[static_cast<std::size_t>(index)]); }
    // Opens the list and clicks the entry with that label.
    void choose(const FlxUIDropDownMenuCustom& list, const std::string& label) {
        // The list has to be opened first, because its rows are clicked at their drawn places. The
        // first row with the label wins, and the loop is left at once after the click, since
        // acting on a choice may refill the very list being walked. With no match the test is
        // marked failed and the list stays open.
        click(*list.header->button);
        for (const auto& row : list.list) {
            if (row->text() == label) {
                click(*row);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << label;
    }

    // The labels of a drop-down list, in order.
    static std::vector<std::string> labels(const FlxUIDropDownMenuCustom& list) {
        std::vector<std::string> out;
        for (const auto& row : list.list) out.push_back(row->text());
        return out;
    }
    // Reads the drawn lines, not the character's data, so tests can tell whether the list was
    // refreshed after a change. Empty slots in the group are passed over.
    std::vector<std::string> offsetLines() const {
        std::vector<std::string> out;
        for (const auto& text : editor->dumbTexts->members)
            if (text) out.push_back(text->text());
        return out;
    }
    // Meant for the regular stage, whose two pieces are BGSprite objects. The cast gives null for
    // a member of another type, so the pixel school test reads the group's members directly.
    Ref<BGSprite> bg(int i) const { return refCast<BGSprite>(editor->bgLayer->members[static_cast<std::size_t>(i)]); }
    // Finds a button by its label on any page of the menu, shown or not. Finding one does not
    // bring its page forward: show the tab before clicking it. On a miss the test is marked failed
    // and null is returned.
    Ref<FlxButton> pageButton(FlxUITabMenu& menu, const std::string& label) const {
        for (const auto& button : buttonsOf(menu))
            if (button->text() == label) return button;
        ADD_FAILURE() << "no button " << label;
        return nullptr;
    }
    // Looks exactly one level deep: members of the menu that are sprite groups count as pages, and
    // buttons directly on a page are collected. The menu's own tab buttons are not pages, so a tab
    // label cannot be mistaken for a page button.
    static std::vector<Ref<FlxButton>> buttonsOf(FlxUITabMenu& menu) {
        std::vector<Ref<FlxButton>> out;
        for (const auto& member : menu.members()) {
            auto page = std::dynamic_pointer_cast<FlxTypedSpriteGroup<FlxSprite>>(member);
            if (!page) continue;
            for (const auto& widget : page->members())
                if (auto button = std::dynamic_pointer_cast<FlxButton>(widget)) out.push_back(button);
        }
        return out;
    }
    // Also false when no animation is current, so a caller needs no null check of its own.
    bool hasAnimationFrames() const {
        return editor->char_->animation->curAnim && editor->char_->animation->curAnim->numFrames() > 0;
    }
    // An empty string stands for "nothing is playing"; a comparison then fails with a readable
    // message instead of following a null pointer.
    std::string currentAnim() const {
        return editor->char_->animation->curAnim ? editor->char_->animation->curAnim->name : "";
    }

    // Set anew by each open(). Tests that go through several characters call stop() before opening
    // the next one.
    Ref<CharacterEditorState> editor;
    // Keeps collecting for the whole test, so a check that a line is absent has to come before the
    // step that causes it, or after a clear().
    TraceCapture trace;

private:
    // Optional so that it can be built in SetUp, after the base, and released in TearDown at a
    // chosen moment, not at the fixture's construction and destruction.
    std::optional<PlayStateFolder> folder_;
};

// A file of five records, the first with offsets and a key the game does not use.
constexpr const char* FIVE_RECORDS = R"({"image": "characters/BOYFRIEND", "position": [0, 350], "animations": [
    {"offsets": [5, -3], "indices": [], "fps": 24, "anim": "idle", "loop": false, "name": "BF idle dance", "note": "kept"},
    {"offsets": [1, 2], "indices": [], "fps": 24, "anim": "singLEFT", "loop": false, "name": "BF NOTE LEFT"},
    {"offsets": [3, 4], "indices": [], "fps": 24, "anim": "singDOWN", "loop": false, "name": "BF NOTE DOWN"},
    {"offsets": [5, 6], "indices": [], "fps": 24, "anim": "singUP", "loop": false, "name": "BF NOTE UP"},
    {"offsets": [7, 8], "indices": [], "fps": 24, "anim": "singRIGHT", "loop": false, "name": "BF NOTE RIGHT"}]})";

TEST_F(CharacterEditorTest, FirstFrameShowsBfAsAPlayerOnTheRegularStageWithBothPanels) {
    ASSERT_TRUE(open("bf"));
    // A reference to the editor's own field, so it shows the character the editor holds now. Tests
    // that compare with an earlier character take a copy instead.
    const Ref<Character>& bf = editor->char_;
    ASSERT_TRUE(bf && editor->ghostChar);

    // Three cameras drawn in order; objects without a camera go to the scene's.
    const auto& cameras = FlxG::cameras->list;
    // Fatal on a mismatch, because the next lines index the list.
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_EQ(cameras[0], editor->camEditor);
    EXPECT_EQ(cameras[1], editor->camHUD);
    EXPECT_EQ(cameras[2], editor->camMenu);
    EXPECT_EQ(FlxCamera::defaultCameras, std::vector<Ref<FlxCamera>>{editor->camEditor});
    // The top byte of a colour is its alpha. Zero means the camera clears to transparent; an
    // opaque HUD or menu camera would cover the scene drawn before it.
    EXPECT_EQ(editor->camHUD->bgColor >> 24, 0u);
    EXPECT_EQ(editor->camMenu->bgColor >> 24, 0u);
    EXPECT_TRUE(FlxG::mouse->visible);

    // The ghost under the character, both held still; the ghost hidden.
    ASSERT_EQ(editor->charLayer->members.size(), 2u);
    EXPECT_EQ(editor->charLayer->members[0], editor->ghostChar);
    EXPECT_EQ(editor->charLayer->members[1], bf);
    EXPECT_TRUE(bf->isPlayer && bf->debugMode && editor->ghostChar->debugMode);
    EXPECT_FALSE(editor->ghostChar->visible);
    EXPECT_DOUBLE_EQ(bf->alpha(), 1);
    EXPECT_EQ(editor->ghostChar->color(), 0xFF666688u);
    EXPECT_EQ(currentAnim(), "idle");
    // The file's position is an offset from a base of x 400 and y 0, so a file with [25, -40]
    // stands at (425, -40).
    EXPECT_DOUBLE_EQ(bf->x, bf->positionArray[0] + 400);
    EXPECT_DOUBLE_EQ(bf->y, bf->positionArray[1]);
    EXPECT_DOUBLE_EQ(editor->ghostChar->x, bf->x);

    // The regular stage, 670 px further left for a player.
    ASSERT_EQ(editor->bgLayer->members.size(), 2u);
    EXPECT_EQ(bg(0)->graphic, Paths::image("stageback"));
    // 300 - 600 - 670 gives -970. For a character that is not a player the last term is missing
    // and the piece stands at -300; both figures return in later tests.
    EXPECT_DOUBLE_EQ(bg(0)->x, 300 - 600 - 670);
    EXPECT_DOUBLE_EQ(bg(0)->y, -300);
    EXPECT_EQ(bg(1)->graphic, Paths::image("stagefront"));
    EXPECT_DOUBLE_EQ(bg(1)->x, 300 - 650 - 670);
    EXPECT_DOUBLE_EQ(bg(1)->y, 500);
    // The scaled width is cut to whole pixels, not rounded, so the expectation has to cut as well:
    // an image 101 px wide would give 111, not 111.1.
    EXPECT_DOUBLE_EQ(bg(1)->width, toInt32(Paths::image("stagefront")->width() * 1.1));
    EXPECT_DOUBLE_EQ(bg(0)->scrollFactor->x, 0.9);
    EXPECT_EQ(editor->changeBGbutton->text(), "Pixel BG");
    EXPECT_DOUBLE_EQ(editor->changeBGbutton->x, 920);
    EXPECT_DOUBLE_EQ(editor->changeBGbutton->y, 25);
    EXPECT_EQ(editor->changeBGbutton->getCamera(), editor->camMenu);

    // The overlay: bar in the file's colour, icon, current-animation label.
    EXPECT_DOUBLE_EQ(editor->healthBarBG->x, 30);
    EXPECT_DOUBLE_EQ(editor->healthBarBG->y, 720 - 75);
    const std::vector<int>& colors = bf->healthColorArray;
    EXPECT_EQ(editor->healthBarBG->color(), static_cast<unsigned>(FlxColor::fromRGB(colors[0], colors[1], colors[2])));
    EXPECT_EQ(editor->healthBarBG->getCamera(), editor->camHUD);
    EXPECT_EQ(editor->leHealthIcon->getCharacter(), "bf");
    EXPECT_DOUBLE_EQ(editor->leHealthIcon->x, 0);
    EXPECT_DOUBLE_EQ(editor->leHealthIcon->y, 720 - 150);
    EXPECT_DOUBLE_EQ(editor->textAnim->x, 300);
    EXPECT_DOUBLE_EQ(editor->textAnim->y, 16);
    EXPECT_EQ(editor->textAnim->size(), 32);
    EXPECT_EQ(editor->textAnim->getCamera(), editor->camHUD);

    // One offsets line per offset entry, in the file's order.
    std::vector<std::string> expected;
    // Builds each line from the loaded offsets in the container's own order. Std::string prints a
    // whole double without a decimal point, which is why a zero pair reads "[0,0]".
    for (const auto& [name, offset] : bf->animOffsets)
        expected.push_back(name + ": [" + Std::string(offset[0]) + "," + Std::string(offset[1]) + "]");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(offsetLines(), expected);
    // A literal check next to the computed one, so that a mistake shared by both sides of the
    // comparison above still shows.
    EXPECT_EQ(offsetLines().front(), "idle: [0,0]");
    for (std::size_t k = 0; k < editor->dumbTexts->members.size(); ++k) {
        EXPECT_DOUBLE_EQ(editor->dumbTexts->members[k]->x, 10);
        EXPECT_DOUBLE_EQ(editor->dumbTexts->members[k]->y, 20 + 18.0 * k);
        EXPECT_EQ(editor->dumbTexts->members[k]->getCamera(), editor->camHUD);
    }

    // Fifteen help lines, right-aligned, 16 px apart from y 449.
    std::vector<Ref<FlxText>> help;
    // The editor offers no field for the help lines, so they are picked out by their field width
    // of 300. Another text of that width placed directly in the scene would be counted too and
    // break the count of fifteen.
    for (const auto& member : editor->members)
        if (auto text = refCast<FlxText>(member); text && text->fieldWidth() == 300) help.push_back(text);
    ASSERT_EQ(help.size(), 15u);
    EXPECT_EQ(help[0]->text(), "E/Q - Camera Zoom In/Out");
    // Blank lines hold two tabs instead of an empty string, and they count among the fifteen, so
    // they take up a 16 px slot like the others.
    EXPECT_EQ(help[1]->text(), "\t\t");
    EXPECT_EQ(help[14]->text(), "Hold Shift to Move 10x faster");
    for (std::size_t i = 0; i < help.size(); ++i) {
        EXPECT_DOUBLE_EQ(help[i]->x, 960);
        EXPECT_DOUBLE_EQ(help[i]->y, 449 + 16.0 * i);
        EXPECT_EQ(help[i]->size(), 12);
        EXPECT_EQ(help[i]->alignment(), "right");
        EXPECT_EQ(help[i]->borderStyle(), FlxTextBorderStyle::OUTLINE_FAST);
        EXPECT_EQ(help[i]->getCamera(), editor->camHUD);
    }

    // Both panels on the menu camera, the "Character" tab shown.
    EXPECT_DOUBLE_EQ(editor->UI_box->x, 1005);
    EXPECT_DOUBLE_EQ(editor->UI_box->y, 25);
    EXPECT_DOUBLE_EQ(editor->UI_characterbox->x, 905);
    // 25 for the first box's top, 20 for its tab row and 120 for its page give 165. Together with
    // the second tab row, widgets on the character pages are measured from y 185.
    EXPECT_DOUBLE_EQ(editor->UI_characterbox->y, 25 + 20 + 120);
    EXPECT_EQ(editor->UI_characterbox->selected_tab_id(), "Character");
    EXPECT_EQ(editor->UI_box->getCamera(), editor->camMenu);
    EXPECT_TRUE(editor->check_player->checked());
    EXPECT_EQ(editor->charDropDown->get_selectedLabel(), "bf");
    EXPECT_EQ(editor->imageInputText->text(), bf->imageFile);
    EXPECT_EQ(editor->animationDropDown->get_selectedLabel(), "idle");
    // The ghost list starts on its empty first entry, which goes with the hidden ghost checked
    // above.
    EXPECT_EQ(editor->ghostDropDown->get_selectedLabel(), "");
}

// Drawn by the real renderer (RENDER_TEST_PNG_DIR keeps the frame): every
// piece of the screen puts pixels where it stands.
TEST_F(CharacterEditorTest, DrawnScreen) {
    EngineConfig config = TestDriver::defaultConfig();
    // Pixels are needed here, so the default configuration is switched to offscreen rendering
    // before the program starts.
    config.render = EngineConfig::Render::Offscreen;
    ASSERT_TRUE(open("bf", config));
    step(30);  // the scene camera has reached the followed point
    // The frame is captured before any piece is measured, so a kept picture shows the same state
    // as the checks that follow.
    ASSERT_TRUE(frame_checks::capture("RENDER_TEST_PNG_DIR", "CharacterEditor"));
    const auto onScreen = [&](const Ref<FlxBasic>& piece, double x, double y, double w, double h) {
        return frame_checks::drawnBy(*driver, piece, x, y, w, h);
    };
    // The numbers are lower bounds well under each area, leaving room for transparent parts: the
    // bar covers 600 x 20 = 12000 px and must draw over 5000, while the icon's square has 22500 px
    // and must draw over 3000.
    EXPECT_GT(onScreen(editor->bgLayer, 0, 0, 1280, 720), 100000) << "stage";
    EXPECT_GT(onScreen(editor->char_, 0, 0, 1280, 720), 20000) << "character";
    EXPECT_GT(onScreen(editor->cameraFollowPointer, 0, 0, 1280, 720), 40) << "pointer";
    EXPECT_GT(onScreen(editor->healthBarBG, 30, 645, 600, 20), 5000) << "health bar";
    EXPECT_GT(onScreen(editor->leHealthIcon, 0, 570, 150, 150), 3000) << "icon";
    EXPECT_GT(onScreen(editor->dumbTexts, 0, 0, 300, 300), 300) << "offsets list";
    EXPECT_GT(onScreen(editor->UI_box, 1005, 25, 250, 140), 10000) << "settings panel";
    EXPECT_GT(onScreen(editor->UI_characterbox, 905, 165, 350, 270), 30000) << "character panel";
    Ref<FlxText> help;
    for (const auto& member : editor->members)
        if (auto text = refCast<FlxText>(member); text && text->text() == "R - Reset Camera Zoom") help = text;
    ASSERT_TRUE(help);
    // The area is the whole help column, from y 449 down to 720 (449 + 271), so the check does not
    // depend on which row the line stands in.
    EXPECT_GT(onScreen(help, 960, 449, 320, 271), 100) << "help line";
}

TEST_F(CharacterEditorTest, WidgetsStandAtTheirPagePlaces) {
    ASSERT_TRUE(open("bf"));
    // Page position and page origin are kept apart so that the table can be read against the
    // panel's layout. The name goes into the failure message, since the loop gives one source line
    // for all rows.
    struct Place {
        const char* what;
        Ref<FlxObject> widget;
        double pageX, pageY;
        double originX, originY;
    };
    // Each widget is expected at origin plus page position: the character list at 1005 + 10 = 1015
    // across and 45 + 30 = 75 down. Widgets of both character pages are listed together without
    // switching tabs, because a widget on the hidden page still has its coordinates.
    const std::vector<Place> places = {
        {"charDropDown", editor->charDropDown, 10, 30, SETTINGS_X, SETTINGS_Y},
        {"playable", editor->check_player, 10, 60, SETTINGS_X, SETTINGS_Y},
        {"Reload Char", pageButton(*editor->UI_box, "Reload Char"), 140, 20, SETTINGS_X, SETTINGS_Y},
        {"Load Template", pageButton(*editor->UI_box, "Load Template"), 140, 50, SETTINGS_X, SETTINGS_Y},
        {"image", editor->imageInputText, 15, 30, CHARACTER_X, CHARACTER_Y},
        {"Reload Image", pageButton(*editor->UI_characterbox, "Reload Image"), 225, 27, CHARACTER_X, CHARACTER_Y},
        {"Get Icon Color", pageButton(*editor->UI_characterbox, "Get Icon Color"), 225, 57, CHARACTER_X, CHARACTER_Y},
        {"icon", editor->healthIconInputText, 15, 65, CHARACTER_X, CHARACTER_Y},
        {"sing", editor->singDurationStepper, 15, 110, CHARACTER_X, CHARACTER_Y},
        {"scale", editor->scaleStepper, 15, 150, CHARACTER_X, CHARACTER_Y},
        {"flip", editor->flipXCheckBox, 95, 110, CHARACTER_X, CHARACTER_Y},
        {"antialiasing", editor->noAntialiasingCheckBox, 95, 150, CHARACTER_X, CHARACTER_Y},
        {"x", editor->positionXStepper, 205, 110, CHARACTER_X, CHARACTER_Y},
        {"y", editor->positionYStepper, 265, 110, CHARACTER_X, CHARACTER_Y},
        {"camera x", editor->positionCameraXStepper, 205, 150, CHARACTER_X, CHARACTER_Y},
        {"camera y", editor->positionCameraYStepper, 265, 150, CHARACTER_X, CHARACTER_Y},
        {"Save Character", pageButton(*editor->UI_characterbox, "Save Character"), 225, 190, CHARACTER_X, CHARACTER_Y},
        {"R", editor->healthColorStepperR, 15, 190, CHARACTER_X, CHARACTER_Y},
        {"G", editor->healthColorStepperG, 80, 190, CHARACTER_X, CHARACTER_Y},
        {"B", editor->healthColorStepperB, 145, 190, CHARACTER_X, CHARACTER_Y},
        {"animation name", editor->animationInputText, 15, 85, CHARACTER_X, CHARACTER_Y},
        {"prefix", editor->animationNameInputText, 15, 120, CHARACTER_X, CHARACTER_Y},
        {"indices", editor->animationIndicesInputText, 15, 160, CHARACTER_X, CHARACTER_Y},
        {"framerate", editor->animationNameFramerate, 185, 85, CHARACTER_X, CHARACTER_Y},
        {"loop", editor->animationLoopCheckBox, 185, 119, CHARACTER_X, CHARACTER_Y},
        {"Add/Update", pageButton(*editor->UI_characterbox, "Add/Update"), 70, 190, CHARACTER_X, CHARACTER_Y},
        {"Remove", pageButton(*editor->UI_characterbox, "Remove"), 180, 190, CHARACTER_X, CHARACTER_Y},
        {"ghost list", editor->ghostDropDown, 165, 30, CHARACTER_X, CHARACTER_Y},
        {"animation list", editor->animationDropDown, 15, 30, CHARACTER_X, CHARACTER_Y},
    };
    for (const Place& place : places) {
        // Stops at a null widget, such as a button that was not found, before its position is
        // read.
        ASSERT_TRUE(place.widget) << place.what;
        EXPECT_DOUBLE_EQ(place.widget->x, place.originX + place.pageX) << place.what;
        EXPECT_DOUBLE_EQ(place.widget->y, place.originY + place.pageY) << place.what;
    }
    EXPECT_DOUBLE_EQ(editor->scaleStepper->min, 0.05);
    EXPECT_DOUBLE_EQ(editor->scaleStepper->max, 10);
    EXPECT_DOUBLE_EQ(editor->positionXStepper->stepSize, 10);
    EXPECT_DOUBLE_EQ(editor->healthColorStepperR->stepSize, 20);
    EXPECT_DOUBLE_EQ(editor->animationNameFramerate->max, 240);
    EXPECT_EQ(pageButton(*editor->UI_box, "Load Template")->color(), 0xFFFF0000u);
}

TEST_F(CharacterEditorTest, NamesStartingWithBfArePlayersAndStandOnTheStageFurtherLeft) {
    struct Case {
        const char* name;
        bool player;
    };
    // "bf", "bf-pixel" and "bf-old" share the first two letters and count as players; the others
    // do not. The side shows in three places that must agree: the character, the box and the
    // stage, at -970 or -300.
    for (const Case& c : {Case{"bf", true}, Case{"bf-pixel", true}, Case{"bf-old", true}, Case{"dad", false},
                          Case{"gf", false}, Case{"spooky", false}}) {
        ASSERT_TRUE(open(c.name)) << c.name;
        EXPECT_EQ(editor->char_->isPlayer, c.player) << c.name;
        EXPECT_EQ(editor->check_player->checked(), c.player) << c.name;
        EXPECT_EQ(editor->char_->curCharacter, c.name);
        EXPECT_DOUBLE_EQ(bg(0)->x, c.player ? -970 : -300) << c.name;
        // Each pass starts the program afresh, so the running one is shut down first.
        stop();
    }
}

TEST_F(CharacterEditorTest, ThePointerMarksTheCameraPointForEitherSide) {
    struct Case {
        const char* name;
        int cameraClicksX, cameraClicksY;  // 10 px a click
        double dx, dy;                     // pointer centre from the character's midpoint
    };
    // The x distance is mirrored for a player, the y distance is not. Two clicks right and three
    // down move dad's pointer from (150, -100) to (170, -70), but bf's from (-100, -100) to (-120,
    // -70).
    for (const Case& c : {Case{"dad", 0, 0, 150, -100}, Case{"dad", 2, 3, 170, -70}, Case{"bf", 0, 0, -100, -100},
                          Case{"bf", 2, 3, -120, -70}}) {
        ASSERT_TRUE(open(c.name));
        // The expected distances hold only for files whose own camera position is zero, so this is
        // checked before any clicking.
        ASSERT_EQ(editor->char_->cameraPosition, (std::array<double, 2>{0, 0}));
        plus(*editor->positionCameraXStepper, c.cameraClicksX);
        plus(*editor->positionCameraYStepper, c.cameraClicksY);
        EXPECT_EQ(editor->char_->cameraPosition, (std::array<double, 2>{10.0 * c.cameraClicksX, 10.0 * c.cameraClicksY}));
        Ref<FlxPoint> mid = editor->char_->getMidpoint();
        const auto& pointer = editor->cameraFollowPointer;
        EXPECT_DOUBLE_EQ(pointer->width, 40);
        // Adds half the width because the pointer's x is its left edge; the centre is what marks
        // the camera point.
        EXPECT_DOUBLE_EQ(pointer->x + pointer->width / 2 - mid->x, c.dx) << c.name;
        EXPECT_DOUBLE_EQ(pointer->y + pointer->height / 2 - mid->y, c.dy) << c.name;
        stop();
    }
}

TEST_F(CharacterEditorTest, TheBackgroundButtonSwitchesToThePixelSchoolAndBack) {
    ASSERT_TRUE(open("bf"));
    // The sky's width is the base for all four pieces' widths, so it is read from the image
    // instead of being written down here.
    const double skyWidth = Paths::image("weeb/weebSky")->width();
    click(*editor->changeBGbutton);
    EXPECT_TRUE(editor->onPixelBG);
    EXPECT_EQ(editor->changeBGbutton->text(), "Regular BG");
    ASSERT_EQ(editor->bgLayer->members.size(), 4u);
    struct Piece {
        double x, y, scroll;
    };
    // A player: 870 px further left, every piece 220 px higher.
    const Piece pieces[] = {{-435, -220, 0.1}, {-770, 6 - 220, 0.6}, {-770, -220, 0.95}, {-1150, -800 - 220, 0.85}};
    // The cut to whole pixels happens after the first scaling, and the trees are scaled from that
    // already cut width. A 300 px sky would give 1800 for the first three pieces and 2520 for the
    // trees.
    const int wide = toInt32(6 * skyWidth);
    for (int i = 0; i < 4; ++i) {
        const auto& piece = editor->bgLayer->members[static_cast<std::size_t>(i)];
        EXPECT_DOUBLE_EQ(piece->x, pieces[i].x) << i;
        EXPECT_DOUBLE_EQ(piece->y, pieces[i].y) << i;
        EXPECT_DOUBLE_EQ(piece->scrollFactor->x, pieces[i].scroll) << i;
        // Pixel art is enlarged six times here; smoothing would blur its edges.
        EXPECT_FALSE(piece->antialiasing) << i;
        EXPECT_DOUBLE_EQ(piece->width, i < 3 ? wide : toInt32(1.4 * wide)) << i;
    }
    const auto& trees = editor->bgLayer->members[3];
    ASSERT_TRUE(trees->animation->curAnim);
    EXPECT_EQ(trees->animation->curAnim->name, "treeLoop");
    EXPECT_EQ(trees->animation->curAnim->numFrames(), 19);
    EXPECT_DOUBLE_EQ(trees->animation->curAnim->frameRate(), 12);

    // A new character keeps the school; the button brings the stage back.
    choose(*editor->charDropDown, "dad");
    // For dad neither shift applies, so the sky stands at (0, 0). This also shows that the kept
    // school was laid out again for the new side instead of being left at the player's place.
    ASSERT_EQ(editor->bgLayer->members.size(), 4u);
    EXPECT_DOUBLE_EQ(editor->bgLayer->members[0]->x, 0);
    EXPECT_DOUBLE_EQ(editor->bgLayer->members[0]->y, 0);
    click(*editor->changeBGbutton);
    EXPECT_EQ(editor->changeBGbutton->text(), "Pixel BG");
    ASSERT_EQ(editor->bgLayer->members.size(), 2u);
    EXPECT_DOUBLE_EQ(bg(0)->x, -300);
}

TEST_F(CharacterEditorTest, ChoosingACharacterRebuildsItOnItsSide) {
    ASSERT_TRUE(open("bf"));
    // A copy of the reference keeps the old object alive after the editor lets go of it, so it can
    // be compared and its flag read below.
    const Ref<Character> before = editor->char_;
    choose(*editor->charDropDown, "dad");
    EXPECT_EQ(editor->daAnim, "dad");
    ASSERT_NE(editor->char_, before);
    // The old character has to be taken out of play, not merely replaced in the field; otherwise
    // it could go on being drawn beside the new one.
    EXPECT_FALSE(before->exists);
    EXPECT_EQ(editor->char_->curCharacter, "dad");
    EXPECT_FALSE(editor->char_->isPlayer);
    EXPECT_FALSE(editor->check_player->checked());
    EXPECT_EQ(editor->charDropDown->get_selectedLabel(), "dad");
    EXPECT_EQ(editor->leHealthIcon->getCharacter(), *editor->char_->healthIcon);

    // Three presses on the X stepper's "+": 30 px to the right.
    const double x = editor->char_->x;
    // Each press adds the stepper's step of 10. The drawn position and the stored one must move
    // together, and the box must show the stored value.
    plus(*editor->positionXStepper, 3);
    EXPECT_DOUBLE_EQ(editor->char_->x, x + 30);
    EXPECT_DOUBLE_EQ(editor->char_->positionArray[0], editor->positionXStepper->value());

    choose(*editor->charDropDown, "bf-pixel");
    // Going from dad back to a "bf" name ticks the box again: choosing from the list derives the
    // side from the name.
    EXPECT_TRUE(editor->check_player->checked());
    EXPECT_TRUE(editor->char_->isPlayer);
}

TEST_F(CharacterEditorTest, ThePlayerBoxMirrorsTheCharacterAndMovesTheStageWithoutAReload) {
    ASSERT_TRUE(open("bf"));
    const Ref<Character> bf = editor->char_;
    // Taken before the toggle, because a file may already flip its sheet; the test asks for the
    // opposite of what was there, not for a fixed value.
    const bool flipped = bf->flipX;
    const double pointerX = editor->cameraFollowPointer->x;
    toggle(*editor->check_player);
    EXPECT_FALSE(editor->check_player->checked());
    // The same object as before: the box works on the live character, so unsaved edits survive it.
    EXPECT_EQ(editor->char_, bf);
    EXPECT_FALSE(bf->isPlayer);
    EXPECT_EQ(bf->flipX, !flipped);
    EXPECT_EQ(editor->ghostChar->flipX, bf->flipX);
    // The ghost takes over the mirrored drawing but keeps its own player flag from when it was
    // built.
    EXPECT_TRUE(editor->ghostChar->isPlayer);
    EXPECT_DOUBLE_EQ(bg(0)->x, -300);
    // The pointer goes from 100 px left of the midpoint, the player's side, to 150 px right of it,
    // a move of 250.
    EXPECT_DOUBLE_EQ(editor->cameraFollowPointer->x, pointerX + 250);

    // "Reload Char" rebuilds it as the box now says.
    click(*pageButton(*editor->UI_box, "Reload Char"));
    // A new object this time, and not a player although its name starts with "bf": a reload goes
    // by the box, not by the name.
    EXPECT_NE(editor->char_, bf);
    EXPECT_FALSE(editor->char_->isPlayer);
}

TEST_F(CharacterEditorTest, TheListNamesEachCharacterFileOnceMostSpecificFolderFirst) {
    // "dad" is also in the pack and "zed" is in both mod folders, so each checks that a repeated
    // name is listed once. "X.JSON" and the folder named "y.json" must be left out: one has the
    // wrong letter case, the other is not a file.
    write("mods/characters/dad.json", "{}");
    write("mods/characters/zed.json", "{}");
    write("mods/side/characters/zed.json", "{}");
    write("mods/side/characters/only-side.json", "{}");
    write("mods/side/characters/X.JSON", "{}");
    fs::create_directories(root() / "mods/side/characters/y.json");
    // Set before open(), because the list is filled while the editor is being built.
    Paths::currentModDirectory = "side";
    ASSERT_TRUE(open("bf"));

    // The names from "mods/characters" come first, then what the current mod folder adds, then the
    // pack. Inside the pack part the order is the one readDirectory returns.
    std::vector<std::string> expected = {"dad", "zed", "only-side"};
    for (const auto& entry : FileSystem::readDirectory("assets/characters")) {
        // Cuts the five characters of ".json", so "gf.json" becomes "gf". "dad" is skipped because
        // the mod's file has already put it at the front.
        const std::string name = entry.substr(0, entry.size() - 5);
        if (name != "dad") expected.push_back(name);
    }
    EXPECT_EQ(editor->characterList, expected);
    EXPECT_EQ(labels(*editor->charDropDown), expected);
    EXPECT_EQ(editor->charDropDown->get_selectedLabel(), "bf");

    // A mod folder that climbs out of the tree adds nothing and is traced.
    trace.clear();
    Paths::currentModDirectory = "../side";
    // Called directly, so the changed folder takes effect without opening the editor again.
    editor->reloadCharacterDropDown();
    EXPECT_TRUE(trace.contains("Rejected path: "));
    // The entry found earlier through the valid folder must be gone, which shows that the list is
    // rebuilt and not only added to.
    EXPECT_EQ(std::count(editor->characterList.begin(), editor->characterList.end(), "only-side"), 0);
}

TEST_F(CharacterEditorTest, FieldsAndSteppersWriteTheirOwnField) {
    // No "position" and no camera position are given, so the steppers start from defaults. The
    // image is named so that a sheet is loaded and a later change of frames can be seen.
    write("mods/characters/plain.json",
          R"({"image": "characters/BOYFRIEND", "scale": 1, "healthbar_colors": [1, 2, 3]})");
    ASSERT_TRUE(open("plain"));
    const Ref<Character>& ch = editor->char_;
    ASSERT_EQ(ch->positionArray, (std::array<double, 2>{0, 0}));
    // A second reference to the loaded frames. Comparing against it later tells whether a sheet
    // was loaded again.
    const Ref<FlxFramesCollection> frames = ch->frames;

    // A Y step on a file without "position" gives [0, y].
    plus(*editor->positionYStepper);
    EXPECT_EQ(ch->positionArray, (std::array<double, 2>{0, 10}));
    EXPECT_DOUBLE_EQ(ch->y, 10);

    struct Case {
        const char* what;
        std::function<void()> type;
        std::function<bool()> holds;
    };
    // The cases run in order on one character and build on each other: the three colours typed
    // here are checked together after the loop. The image case also demands unchanged frames,
    // because typing a name must not load anything by itself.
    const std::vector<Case> cases = {
        {"image", [&] { typeInto(*editor->imageInputText, "characters/DADDY_DEAREST"); },
         [&] { return ch->imageFile == "characters/DADDY_DEAREST" && ch->frames == frames; }},
        {"icon", [&] { typeInto(*editor->healthIconInputText, "dad"); },
         [&] { return ch->healthIcon == "dad" && editor->leHealthIcon->getCharacter() == "dad"; }},
        {"sing", [&] { typeInto(*editor->singDurationStepper, "6.5"); }, [&] { return ch->singDuration == 6.5; }},
        {"x", [&] { typeInto(*editor->positionXStepper, "25"); },
         [&] { return ch->positionArray[0] == 25 && ch->x == 425; }},
        {"y", [&] { typeInto(*editor->positionYStepper, "-40"); },
         [&] { return ch->positionArray[1] == -40 && ch->y == -40; }},
        {"camera x", [&] { typeInto(*editor->positionCameraXStepper, "7"); }, [&] { return ch->cameraPosition[0] == 7; }},
        {"camera y", [&] { typeInto(*editor->positionCameraYStepper, "9"); }, [&] { return ch->cameraPosition[1] == 9; }},
        {"red", [&] { typeInto(*editor->healthColorStepperR, "127.5"); }, [&] { return ch->healthColorArray[0] == 128; }},
        {"green", [&] { typeInto(*editor->healthColorStepperG, "64"); }, [&] { return ch->healthColorArray[1] == 64; }},
        {"blue", [&] { typeInto(*editor->healthColorStepperB, "255"); }, [&] { return ch->healthColorArray[2] == 255; }},
    };
    for (const Case& c : cases) {
        c.type();
        EXPECT_TRUE(c.holds()) << c.what;
    }
    // The three typed values side by side: 128 is 0x80, 64 is 0x40 and 255 is 0xFF.
    EXPECT_EQ(editor->healthBarBG->color(), 0xFF8040FFu);
    // Read again after the later fields were typed, to show that none of them wrote over it.
    EXPECT_EQ(ch->singDuration, 6.5);

    // A scale change reloads the sheet just named and scales both copies.
    typeInto(*editor->scaleStepper, "2");
    EXPECT_DOUBLE_EQ(ch->jsonScale, 2);
    EXPECT_NE(ch->frames, frames);
    EXPECT_DOUBLE_EQ(ch->width, 2.0 * ch->frameWidth);
    EXPECT_DOUBLE_EQ(editor->ghostChar->width, 2.0 * editor->ghostChar->frameWidth);
}

TEST_F(CharacterEditorTest, GetIconColorTakesTheIconsMostFrequentColour) {
    // Of 45000 pixels, red takes 1600 and black 9000, leaving 34400 of the tint. Red lies at the
    // very start of the picture, so taking the first pixel instead of counting would give the
    // wrong colour.
    auto icon = makeRef<BitmapData>(300, 150, true, 0xFF31B0D1);
    icon->fillRect(Rectangle(0, 0, 40, 40), 0xFFFF0000);
    icon->fillRect(Rectangle(40, 0, 60, 150), 0xFF000000);
    fs::create_directories(root() / "mods/images/icons");
    ASSERT_TRUE(icon->savePNG((root() / "mods/images/icons/icon-tint.png").string()));
    ASSERT_TRUE(open("dad"));

    // Typing the name loads the icon at once; the button then reads the colours of the icon that
    // is shown.
    typeInto(*editor->healthIconInputText, "tint");
    ASSERT_EQ(editor->leHealthIcon->getCharacter(), "tint");
    click(*pageButton(*editor->UI_characterbox, "Get Icon Color"));
    // 0x31, 0xB0 and 0xD1 are 49, 176 and 209. One press has to reach the steppers, the
    // character's stored colours and the bar, so all three are checked.
    EXPECT_DOUBLE_EQ(editor->healthColorStepperR->value(), 49);
    EXPECT_DOUBLE_EQ(editor->healthColorStepperG->value(), 176);
    EXPECT_DOUBLE_EQ(editor->healthColorStepperB->value(), 209);
    EXPECT_EQ(editor->char_->healthColorArray, (std::vector<int>{49, 176, 209}));
    EXPECT_EQ(editor->healthBarBG->color(), 0xFF31B0D1u);
}

TEST_F(CharacterEditorTest, PresenceNamesTheEditorTheCharacterAndItsIcon) {
    // Declared before the service that uses its path, so it is also destroyed after it.
    PresenceFolder folder;
    FakePresenceService service(folder.path());
    // The service has to be listening before the client starts. Waiting for the first presence
    // shows that the connection stands, so a failure further down concerns the editor's own
    // updates.
    service.start();
    DiscordClient::initialize();
    ASSERT_TRUE(service.waitForFrames(1, 1, std::chrono::milliseconds(5000)));  // the first presence
    // Whether an activity with all these parts has been sent.
    const auto sent = [&](const std::vector<std::string>& parts) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const auto& frame : service.frames()) {
                // In Discord's local protocol, opcode 1 marks an ordinary message frame; the
                // handshake and closing frames are passed over.
                if (frame.opcode != 1) continue;
                if (std::all_of(parts.begin(), parts.end(),
                                [&](const std::string& part) { return frame.payload.find(part) != std::string::npos; }))
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    ASSERT_TRUE(open("dad"));
    EXPECT_TRUE(sent({"\"details\":\"Character Editor\"", "\"state\":\"Character: dad\"", "\"small_image\":\"dad\""}));
    // Changes the icon without changing the character, so the state line must stay at "dad" while
    // the small image follows the field.
    typeInto(*editor->healthIconInputText, "bf-old");
    EXPECT_TRUE(sent({"\"state\":\"Character: dad\"", "\"small_image\":\"bf-old\""}));
    choose(*editor->charDropDown, "gf");
    EXPECT_TRUE(sent({"\"state\":\"Character: gf\"", "\"small_image\":\"gf\""}));
}

TEST_F(CharacterEditorTest, FlipAndAntialiasingBoxesActOnBothCopies) {
    ASSERT_TRUE(open("dad"));
    const Ref<Character>& ch = editor->char_;
    // The test needs a file that does not flip: then one click means true, for the file's value
    // and for the drawing of a character that is not a player.
    ASSERT_FALSE(ch->originalFlipX);
    toggle(*editor->flipXCheckBox);
    EXPECT_TRUE(ch->originalFlipX);
    EXPECT_TRUE(ch->flipX);
    EXPECT_TRUE(editor->ghostChar->flipX);
    // The box is worded in the negative: ticking it sets noAntialiasing and so turns antialiasing
    // off on both copies. The second toggle checks the way back.
    toggle(*editor->noAntialiasingCheckBox);
    EXPECT_TRUE(ch->noAntialiasing);
    EXPECT_FALSE(ch->antialiasing);
    EXPECT_FALSE(editor->ghostChar->antialiasing);
    toggle(*editor->noAntialiasingCheckBox);
    EXPECT_TRUE(ch->antialiasing);
}

TEST_F(CharacterEditorTest, ReloadImagePrefersTheAtlasThenThePackerSheetThenSparrow) {
    // Three kinds of sheet are laid down under one name, "triple". The test then removes the
    // preferred kind and reloads, so each press shows which one comes next.
    copyFromPack("assets/shared/images/characters/atlasdancer/Animation.json", "mods/images/triple/Animation.json");
    copyFromPack("assets/shared/images/characters/atlasdancer/spritemap.json", "mods/images/triple/spritemap.json");
    copyFromPack("assets/shared/images/characters/atlasdancer/spritemap.png", "mods/images/triple/spritemap.png");
    copyFromPack("assets/shared/images/characters/spirit.png", "mods/images/triple.png");
    copyFromPack("assets/shared/images/characters/spirit.txt", "mods/images/triple.txt");
    // Shares "triple.png" with the packer sheet and differs only in its description file. It names
    // a single frame, "sparrow0000", by which it can be recognised.
    write("mods/images/triple.xml", R"(<?xml version="1.0"?><TextureAtlas imagePath="triple.png">)"
                                    R"(<SubTexture name="sparrow0000" x="0" y="0" width="110" height="126"/>)"
                                    "</TextureAtlas>");
    ASSERT_TRUE(open("dad"));
    typeInto(*editor->imageInputText, "triple");
    // Typing the name has not loaded anything; the button does. The frames are returned by value,
    // so each result can be examined on its own.
    const auto reload = [&] {
        click(*pageButton(*editor->UI_characterbox, "Reload Image"));
        return editor->char_->frames;
    };
    auto frames = reload();
    ASSERT_TRUE(frames);
    // The atlas is recognised by what is missing: neither the packer sheet's frame name nor the
    // Sparrow one is there.
    EXPECT_FALSE(frames->getByName("spirit0000"));
    EXPECT_FALSE(frames->getByName("sparrow0000"));
    // The ghost shares the same frames object, so both copies draw from one loaded sheet.
    EXPECT_EQ(editor->ghostChar->frames, frames);

    fs::remove_all(root() / "mods/images/triple");
    frames = reload();
    ASSERT_TRUE(frames);
    EXPECT_TRUE(frames->getByName("spirit0000"));

    fs::remove(root() / "mods/images/triple.txt");
    frames = reload();
    ASSERT_TRUE(frames);
    EXPECT_TRUE(frames->getByName("sparrow0000"));
    EXPECT_EQ(frames->numFrames(), 1);
}

TEST_F(CharacterEditorTest, BadFilesAndNamesLeaveAnEditableCharacter) {
    // The text ends in the middle of a record, so parsing fails. The other file is valid JSON but
    // names a sheet that does not exist.
    write("mods/characters/broken.json", "{\"image\": ");
    write("mods/characters/nosheet.json", R"({"image": "characters/none", "animations": [
        {"anim": "idle", "name": "nothing", "fps": 24, "indices": [], "offsets": [0, 0], "loop": false}]})");
    ASSERT_TRUE(open("broken"));
    EXPECT_EQ(editor->daAnim, "broken");
    EXPECT_EQ(editor->char_->curCharacter, "broken");
    // With an unreadable file the values come from bf's file, while the chosen name stays
    // "broken", as checked just above.
    EXPECT_EQ(editor->char_->imageFile, Character::loadCharacterFile("bf").getString("image"));
    stop();

    ASSERT_TRUE(open("nosheet"));
    // No frames at all, yet the record is still listed, so the file can be edited and given
    // another image.
    EXPECT_FALSE(editor->char_->frames);
    EXPECT_EQ(labels(*editor->animationDropDown), std::vector<std::string>{"idle"});
    // A name that climbs out of the roots is refused like a missing sheet.
    trace.clear();
    // Typed like any other name and refused when the image is looked up. The character then has no
    // frames, as with a missing file.
    typeInto(*editor->imageInputText, "../../../secret");
    click(*pageButton(*editor->UI_characterbox, "Reload Image"));
    EXPECT_TRUE(trace.contains("Rejected path: "));
    EXPECT_FALSE(editor->char_->frames);
    typeInto(*editor->healthIconInputText, "../../../../../x");
    EXPECT_TRUE(trace.contains("Rejected path: "));
}

// ---- The animations page ------------------------------------------------------

class CharacterEditorAnimationsTest : public CharacterEditorTest {
public:
    // Opens the character and brings the second tab forward, so that the page's fields and buttons
    // can be clicked. Null is passed on when the editor did not open, for the caller's
    // ASSERT_TRUE.
    Ref<CharacterEditorState> openOnAnimations(const std::string& name) {
        if (!open(name)) return nullptr;
        showTab(*editor->UI_characterbox, 1);
        EXPECT_EQ(editor->UI_characterbox->selected_tab_id(), "Animations");
        return editor;
    }
    // Fills the three text fields and presses the button; frame rate and loop stay as the page
    // shows them. With a name that already exists this updates the record, with a new name it adds
    // one.
    void addOrUpdate(const std::string& anim, const std::string& prefix, const std::string& indices) {
        typeInto(*editor->animationInputText, anim);
        typeInto(*editor->animationNameInputText, prefix);
        typeInto(*editor->animationIndicesInputText, indices);
        click(*pageButton(*editor->UI_characterbox, "Add/Update"));
    }
    // Reads the raw records, the ones a save writes, and not animationsArray, which holds the same
    // animations as typed values.
    std::vector<std::string> recordNames() const {
        std::vector<std::string> out;
        for (const Value& record : editor->char_->animationRecords) out.push_back(record.getString("anim"));
        return out;
    }
};

TEST_F(CharacterEditorAnimationsTest, IndicesAreReadOnlyWithACommaAndSkipEmptyAndNegativePieces) {
    ASSERT_TRUE(openOnAnimations("bf"));
    const int prefixFrames = editor->char_->animation->getByName("idle")->numFrames();
    // With more than three frames under the prefix, a count of 3 can only come from the listed
    // indices and not from the whole prefix.
    ASSERT_GT(prefixFrames, 3);
    struct Case {
        const char* text;
        std::vector<int> indices;
        int frames;
    };
    // "3" has no comma, so it is no index list and the whole prefix plays. In "1,,-2,x,4" the
    // empty and the negative piece are dropped, while "x" reads as 0, leaving {1, 0, 4}.
    for (const Case& c : {Case{"0,1,2", {0, 1, 2}, 3}, Case{"3", {}, prefixFrames}, Case{"1,,-2,x,4", {1, 0, 4}, 3}}) {
        addOrUpdate("test", "BF idle dance", c.text);
        const Value record = editor->findAnimationByName("test");
        ASSERT_TRUE(record.isRecord()) << c.text;
        std::vector<int> indices;
        for (std::size_t i = 0; i < record.get("indices").size(); ++i) indices.push_back(record.get("indices").at(i).toInt());
        EXPECT_EQ(indices, c.indices) << c.text;
        ASSERT_TRUE(editor->char_->animation->getByName("test")) << c.text;
        EXPECT_EQ(editor->char_->animation->getByName("test")->numFrames(), c.frames) << c.text;
        EXPECT_TRUE(trace.contains("Added/Updated animation: test"));
    }
    const std::vector<std::string> names = recordNames();
    // All three passes used one name; a single record shows that the later ones replaced it.
    EXPECT_EQ(std::count(names.begin(), names.end(), "test"), 1);
}

TEST_F(CharacterEditorAnimationsTest, UpdatingARecordMovesItLastKeepingItsOffsets) {
    write("mods/characters/five.json", FIVE_RECORDS);
    ASSERT_TRUE(openOnAnimations("five"));
    ASSERT_EQ(recordNames(), (std::vector<std::string>{"idle", "singLEFT", "singDOWN", "singUP", "singRIGHT"}));

    // Choosing fills the fields and leaves the current animation alone.
    editor->curAnim = 2;
    choose(*editor->animationDropDown, "idle");
    EXPECT_EQ(editor->animationInputText->text(), "idle");
    EXPECT_EQ(editor->animationNameInputText->text(), "BF idle dance");
    EXPECT_EQ(editor->animationIndicesInputText->text(), "");
    EXPECT_DOUBLE_EQ(editor->animationNameFramerate->value(), 24);
    EXPECT_FALSE(editor->animationLoopCheckBox->checked());
    EXPECT_EQ(editor->curAnim, 2);

    // The frame rate is stored as a whole number, so 23.5 becomes 24.
    typeInto(*editor->animationNameFramerate, "23.5");
    toggle(*editor->animationLoopCheckBox);
    click(*pageButton(*editor->UI_characterbox, "Add/Update"));

    const std::vector<std::string> order{"singLEFT", "singDOWN", "singUP", "singRIGHT", "idle"};
    EXPECT_EQ(recordNames(), order);
    EXPECT_EQ(labels(*editor->animationDropDown), order);
    // The ghost list has the same order behind an extra empty entry, which stands for "no ghost".
    std::vector<std::string> ghostOrder{""};
    ghostOrder.insert(ghostOrder.end(), order.begin(), order.end());
    EXPECT_EQ(labels(*editor->ghostDropDown), ghostOrder);
    // The position is kept, not the name: index 2 meant "singDOWN" before the move and means
    // "singUP" after it.
    EXPECT_EQ(editor->curAnim, 2);

    const Value idle = editor->char_->animationRecords.back();
    ASSERT_TRUE(idle.isRecord());
    // An update builds the record anew with these six keys in this order, so the file's extra
    // "note" is no longer there. The offsets are carried over from the old record.
    EXPECT_EQ(idle.asRecord()->keys(), (std::vector<std::string>{"offsets", "indices", "fps", "anim", "loop", "name"}));
    EXPECT_EQ(Std::string(idle.get("offsets")), "[5,-3]");
    EXPECT_EQ(idle.get("fps"), Value(24));
    EXPECT_EQ(idle.get("loop"), Value(true));
    EXPECT_EQ(editor->char_->animationsArray.back().anim, "idle");
    EXPECT_EQ(editor->char_->animationsArray.back().fps, 24);
    EXPECT_TRUE(editor->char_->animation->getByName("idle")->looped);
    // The untouched records keep every key they were read with.
    EXPECT_EQ(editor->char_->animationRecords.front().getString("anim"), "singLEFT");
    // The offsets list still begins with "idle": its entry is updated in place while the record
    // moved to the end.
    EXPECT_EQ(offsetLines().front(), "idle: [5,-3]");
}

TEST_F(CharacterEditorAnimationsTest, RemovingTheOnlyRecordLeavesTheErrorLines) {
    write("mods/characters/one.json", R"({"image": "characters/BOYFRIEND", "animations": [
        {"offsets": [2, 2], "indices": [], "fps": 24, "anim": "idle", "loop": false, "name": "BF idle dance"}]})");
    ASSERT_TRUE(openOnAnimations("one"));
    // An unknown name removes nothing and traces nothing. This has to be checked before the real
    // removal, because the capture keeps every line.
    typeInto(*editor->animationInputText, "nothing");
    click(*pageButton(*editor->UI_characterbox, "Remove"));
    EXPECT_EQ(recordNames(), std::vector<std::string>{"idle"});
    EXPECT_FALSE(trace.contains("Removed animation: "));

    typeInto(*editor->animationInputText, "idle");
    click(*pageButton(*editor->UI_characterbox, "Remove"));
    EXPECT_TRUE(recordNames().empty());
    EXPECT_TRUE(editor->char_->animationsArray.empty());
    EXPECT_FALSE(editor->char_->animation->exists("idle"));
    // The animation list shows a placeholder instead of standing empty, while the ghost list keeps
    // just its empty entry.
    EXPECT_EQ(labels(*editor->animationDropDown), std::vector<std::string>{"NO ANIMATIONS"});
    EXPECT_EQ(labels(*editor->ghostDropDown), std::vector<std::string>{""});
    EXPECT_EQ(offsetLines(), std::vector<std::string>{"ERROR! No animations found."});
    // The error line stands one 18 px row below the usual first line at y 20.
    EXPECT_DOUBLE_EQ(editor->dumbTexts->members[0]->y, 38);
    EXPECT_FALSE(editor->textAnim->visible);
    EXPECT_TRUE(trace.contains("Removed animation: idle"));
}

TEST_F(CharacterEditorAnimationsTest, TheGhostListShowsTheTintedGhostAtTheCharactersScale) {
    // Scale 2 makes a ghost left at its natural size stand out, and the offsets on "hey" show
    // whether the ghost uses the chosen animation's own offset.
    write("mods/characters/big.json", R"({"image": "characters/BOYFRIEND", "scale": 2, "animations": [
        {"offsets": [0, 0], "indices": [], "fps": 24, "anim": "idle", "loop": false, "name": "BF idle dance"},
        {"offsets": [4, 5], "indices": [], "fps": 24, "anim": "hey", "loop": false, "name": "BF HEY"}]})");
    ASSERT_TRUE(openOnAnimations("big"));
    const auto& ghost = editor->ghostChar;
    choose(*editor->ghostDropDown, "hey");
    EXPECT_TRUE(ghost->visible);
    ASSERT_TRUE(ghost->animation->curAnim);
    EXPECT_EQ(ghost->animation->curAnim->name, "hey");
    EXPECT_EQ(ghost->color(), 0xFF666688u);
    // Both copies become partly transparent while the ghost shows, 0.6 against 0.85, so they can
    // be told apart where they overlap. Choosing the empty entry brings the character back to 1.
    EXPECT_DOUBLE_EQ(ghost->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(editor->char_->alpha(), 0.85);
    EXPECT_DOUBLE_EQ(ghost->offset->x, 4);
    EXPECT_DOUBLE_EQ(ghost->width, 2.0 * ghost->frameWidth);
    EXPECT_DOUBLE_EQ(ghost->x, editor->char_->x);

    choose(*editor->ghostDropDown, "");
    EXPECT_FALSE(ghost->visible);
    EXPECT_DOUBLE_EQ(editor->char_->alpha(), 1);

    // An animation added after loading shows on the ghost; any add hides it first.
    choose(*editor->ghostDropDown, "hey");
    // The new animation has to be added to the ghost as well as to the character, or choosing it
    // below would have nothing to play.
    addOrUpdate("late", "BF NOTE UP", "");
    EXPECT_FALSE(ghost->visible);
    EXPECT_EQ(editor->ghostDropDown->get_selectedLabel(), "");
    choose(*editor->ghostDropDown, "late");
    EXPECT_TRUE(ghost->visible);
    EXPECT_EQ(ghost->animation->curAnim->name, "late");
}

}  // namespace

// ---- Keys, leaving, the file and the template ----------------------------------

namespace {

// Three records on bf's sheet: offsets [0, 0], [15, -4], and none at all.
constexpr const char* KEYS_CHARACTER = R"({"image": "characters/BOYFRIEND", "animations": [
    {"offsets": [0, 0], "indices": [], "fps": 24, "anim": "idle", "loop": false, "name": "BF idle dance"},
    {"offsets": [15, -4], "indices": [], "fps": 24, "anim": "singLEFT", "loop": false, "name": "BF NOTE LEFT"},
    {"indices": [], "fps": 24, "anim": "singUP", "loop": false, "name": "BF NOTE UP"}]})";

// Adds held keys, the file dialog's answers and the reading of saved files to the base fixture.
// Its helpers also read one record's offsets and one drawn line, so that a test can compare the
// stored with the shown value.
class CharacterEditorKeysTest : public CharacterEditorTest {
public:
    Ref<CharacterEditorState> openKeys() {
        write("mods/characters/keys.json", KEYS_CHARACTER);
        return open("keys");
    }
    // Keys held down together for some frames.
    void hold(std::initializer_list<int> keys, int frames) {
        for (int key : keys) driver->keyDown(key);
        step(frames);
        for (int key : keys) driver->keyUp(key);
        step();
    }
    void press(std::initializer_list<int> keys) { hold(keys, 1); }
    // Takes a record's position in the file, not a name, and gives the raw value as text, such as
    // "[15,-4]". The record must exist.
    std::string offsetsOf(std::size_t record) const {
        return Std::string(editor->char_->animationRecords[record].get("offsets"));
    }
    // The colon and the space belong to the search text, so "singUP" does not match a longer name
    // that starts the same way. An empty string means there is no such line.
    std::string lineOf(const std::string& anim) const {
        for (const std::string& line : offsetLines())
            if (StringTools::startsWith(line, anim + ": ")) return line;
        return "";
    }
    HeadlessPlatform& platform() { return driver->platform(); }
    // A file that cannot be opened reads as empty text, so the comparison fails without a special
    // case.
    std::string read(const fs::path& path) const {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(CharacterEditorKeysTest, CameraKeysZoomAndMoveTheSceneCameraOnly) {
    ASSERT_TRUE(openKeys());
    const auto& camera = editor->camEditor;
    // 600 frames are ten seconds at 60 a second, long enough to run into the limit; the exact 3
    // and, on the way back, 0.1 show that the zoom is held there and does not overshoot.
    hold({FlxKey::E}, 600);
    EXPECT_DOUBLE_EQ(camera->zoom, 3);
    hold({FlxKey::Q}, 600);
    EXPECT_DOUBLE_EQ(camera->zoom, 0.1);
    EXPECT_DOUBLE_EQ(editor->camHUD->zoom, 1);
    EXPECT_DOUBLE_EQ(editor->camMenu->zoom, 1);
    press({FlxKey::R});
    EXPECT_DOUBLE_EQ(camera->zoom, 1);

    struct Case {
        std::initializer_list<int> keys;
        double dx, dy;
    };
    // 500 px a second for half a second make 250 px. With SHIFT the speed is four times that, 1000
    // px over the same frames.
    const double d = 500.0 / 60 * 30;  // 30 frames
    for (const Case& c : {Case{{FlxKey::I, FlxKey::K}, 0, -d}, Case{{FlxKey::K}, 0, d}, Case{{FlxKey::J, FlxKey::L}, -d, 0},
                          Case{{FlxKey::L}, d, 0}, Case{{FlxKey::L, FlxKey::SHIFT}, 4 * d, 0}}) {
        const double x = editor->camFollow->x, y = editor->camFollow->y;
        hold(c.keys, 30);
        // Thirty small additions of a fraction gather rounding errors, so the distance is compared
        // with a tolerance.
        EXPECT_NEAR(editor->camFollow->x - x, c.dx, 1e-6);
        EXPECT_NEAR(editor->camFollow->y - y, c.dy, 1e-6);
    }
}

TEST_F(CharacterEditorKeysTest, WAndSStepThroughTheRecordsAndPlayFromTheFirstFrame) {
    ASSERT_TRUE(openKeys());
    EXPECT_EQ(editor->curAnim, 0);
    EXPECT_EQ(editor->textAnim->text(), "idle");
    // W steps back, and from the first record it wraps to the last: 0 becomes 2.
    press({FlxKey::W});
    EXPECT_EQ(editor->curAnim, 2);
    EXPECT_EQ(currentAnim(), "singUP");
    // The press is followed by one more frame before the check, so the animation may have moved on
    // by one; a higher frame would mean that it did not start from the beginning.
    EXPECT_LE(editor->char_->animation->curAnim->curFrame(), 1);
    EXPECT_EQ(editor->textAnim->text(), "singUP");
    press({FlxKey::W, FlxKey::S});
    // Both keys together give one step back and one forward, so the index ends where it was.
    EXPECT_EQ(editor->curAnim, 2);
    press({FlxKey::S});
    EXPECT_EQ(editor->curAnim, 0);
    EXPECT_EQ(currentAnim(), "idle");

    // A record left past the end shows no name until the keys bring it back.
    editor->curAnim = 7;
    editor->update(0);
    EXPECT_EQ(editor->curAnim, 0);
    // A record without playable frames is marked.
    showTab(*editor->UI_characterbox, 1);
    typeInto(*editor->animationInputText, "ghostly");
    typeInto(*editor->animationNameInputText, "no such prefix");
    click(*pageButton(*editor->UI_characterbox, "Add/Update"));
    // The file has three records, so the one just added has index 3. No frame carries its prefix,
    // so nothing can play and the label gets the mark.
    editor->curAnim = 3;
    step();
    EXPECT_EQ(editor->textAnim->text(), "ghostly (ERROR!)");
}

TEST_F(CharacterEditorKeysTest, ArrowsMoveTheCurrentOffsetAndTResetsIt) {
    ASSERT_TRUE(openKeys());
    const Ref<Character>& ch = editor->char_;
    // LEFT raises the x offset because the offset is subtracted when drawing; SHIFT makes the step
    // 10 instead of 1.
    press({FlxKey::SHIFT, FlxKey::LEFT});
    EXPECT_EQ(offsetsOf(0), "[10,0]");
    EXPECT_EQ(lineOf("idle"), "idle: [10,0]");
    EXPECT_DOUBLE_EQ(ch->offset->x, 10) << "drawn 10 px further left";
    // The ghost keeps its own offsets, so each move has to be written there as well for the two to
    // stay aligned.
    EXPECT_EQ(editor->ghostChar->animOffsets.at("idle"), (std::array<double, 2>{10, 0}));
    press({FlxKey::RIGHT});
    EXPECT_EQ(offsetsOf(0), "[9,0]");
    press({FlxKey::UP});
    press({FlxKey::DOWN});
    press({FlxKey::DOWN});
    // One step up and two down end at -1. The raw record, the typed copy checked next and the
    // drawn line all have to hold the same pair.
    EXPECT_EQ(offsetsOf(0), "[9,-1]");
    EXPECT_EQ(ch->animationsArray[0].offsets, (std::vector<double>{9, -1}));

    // T on [15, -4]: the lists at once, the drawn sprite once it plays again.
    press({FlxKey::S});
    ASSERT_EQ(currentAnim(), "singLEFT");
    ASSERT_DOUBLE_EQ(ch->offset->x, 15);
    press({FlxKey::T});
    EXPECT_EQ(offsetsOf(1), "[0,0]");
    EXPECT_EQ(ch->animOffsets.at("singLEFT"), (std::array<double, 2>{0, 0}));
    EXPECT_EQ(editor->ghostChar->animOffsets.at("singLEFT"), (std::array<double, 2>{0, 0}));
    EXPECT_EQ(lineOf("singLEFT"), "singLEFT: [0,0]");
    // T changes the stored offsets but not the sprite on screen; SPACE plays the animation again,
    // and with that the new offset is applied.
    EXPECT_DOUBLE_EQ(ch->offset->x, 15);
    EXPECT_DOUBLE_EQ(ch->offset->y, -4);
    press({FlxKey::SPACE});
    EXPECT_DOUBLE_EQ(ch->offset->x, 0);

    // A record without offsets reads 0 and gets both entries.
    press({FlxKey::S});
    press({FlxKey::UP});
    EXPECT_EQ(offsetsOf(2), "[0,1]");
    EXPECT_EQ(lineOf("singUP"), "singUP: [0,1]");
}

TEST_F(CharacterEditorKeysTest, AFocusedFieldOrTheOpenListHoldsTheKeysBack) {
    ASSERT_TRUE(openKeys());
    // Typing: W and S go into the field, ENTER only drops the focus.
    clickAt(editor->imageInputText->x + editor->imageInputText->width - 2, editor->imageInputText->y + 5);
    ASSERT_TRUE(editor->imageInputText->hasFocus());
    for (int key : {FlxKey::W, FlxKey::S}) {
        driver->keyDown(key);
        // Key and text are sent in the same frame, as a real keyboard does. The text must reach
        // the field while the key must not step through the animations.
        driver->text(key == FlxKey::W ? "w" : "s");
        step();
        driver->keyUp(key);
        step();
    }
    EXPECT_EQ(editor->imageInputText->text(), "characters/BOYFRIENDws");
    EXPECT_EQ(editor->curAnim, 0);
    // ENTER has a meaning of its own in the editor, so the test checks that the press which drops
    // the focus does not also leave the screen.
    press({FlxKey::ENTER});
    EXPECT_FALSE(editor->imageInputText->hasFocus());
    EXPECT_EQ(current<CharacterEditorState>(), editor);

    // CONTROL+V appends the clipboard's text without a stray "v".
    Clipboard::setText("a\nb");
    typeInto(*editor->healthIconInputText, "keys");
    clickAt(editor->healthIconInputText->x + editor->healthIconInputText->width - 2,
            editor->healthIconInputText->y + 5);
    driver->keyDown(FlxKey::CONTROL);
    driver->keyDown(FlxKey::V);
    // The letter arrives along with the shortcut and has to be ignored, otherwise the field would
    // end in "v".
    driver->text("v");
    step();
    driver->keyUp(FlxKey::V);
    driver->keyUp(FlxKey::CONTROL);
    step();
    EXPECT_EQ(editor->healthIconInputText->text(), "keysab");
    EXPECT_EQ(editor->char_->healthIcon, "keysab");
    EXPECT_EQ(editor->leHealthIcon->getCharacter(), "keysab");
    press({FlxKey::ENTER});

    // The open character list: no leaving, no camera, no offsets.
    click(*editor->charDropDown->header->button);
    ASSERT_TRUE(editor->charDropDown->isOpen());
    press({FlxKey::ESCAPE});
    hold({FlxKey::E}, 10);
    press({FlxKey::LEFT});
    EXPECT_EQ(current<CharacterEditorState>(), editor);
    EXPECT_FALSE(wipeOpen());
    EXPECT_DOUBLE_EQ(editor->camEditor->zoom, 1);
    EXPECT_EQ(offsetsOf(0), "[0,0]");
    clickAt(640, 710);
    ASSERT_FALSE(editor->charDropDown->isOpen());
    // The same key as before, now with the list closed. That it works shows the earlier press was
    // held back and not lost for another reason.
    press({FlxKey::LEFT});
    EXPECT_EQ(offsetsOf(0), "[1,0]");
}

TEST_F(CharacterEditorKeysTest, EscapeFromTheEditorMenuReturnsThereWithItsMusic) {
    ASSERT_TRUE(openKeys());
    // Zooms in first, so that the zoom of 1 found in the menu is known to be a reset and not the
    // value it had all along.
    hold({FlxKey::E}, 30);
    ASSERT_GT(editor->camEditor->zoom, 1);
    press({FlxKey::ESCAPE});
    // The pointer is hidden as soon as ESCAPE is pressed, before the transition has ended.
    EXPECT_FALSE(FlxG::mouse->visible);
    ASSERT_TRUE(stepUntil([this] { return current<MasterEditorMenu>() != nullptr; }, 120));
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_EQ(FlxG::sound->music->sound(), Paths::music("freakyMenu"));
    EXPECT_TRUE(FlxG::sound->music->playing());
    // The editor's three cameras must not outlive it; the menu starts with a single fresh one.
    ASSERT_EQ(FlxG::cameras->list.size(), 1u);
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1);
}

// The written file, byte for byte: the ten keys in order, a key the editor
// does not write gone, a key inside a record kept, a record added on the
// page in its own key order, offsets moved by the keys.
TEST_F(CharacterEditorKeysTest, SaveWritesTheTenKeysAndTheRecordsAsHeld) {
    // The idle offset starts at -5, so the 10 added by SHIFT+LEFT gives the 5 in the expected
    // text. The unknown key at the top and the one inside the record test the two different rules
    // for foreign keys.
    write("mods/characters/small.json", R"({"note": "dropped", "image": "characters/BOYFRIEND", "scale": 1,
        "position": [5, 350], "camera_position": [1, 2], "healthicon": "bf", "sing_duration": 6.1,
        "flip_x": true, "no_antialiasing": false, "healthbar_colors": [49, 176, 209], "animations": [
        {"anim": "idle", "name": "BF idle dance", "fps": 24, "loop": false, "indices": [], "offsets": [-5, 0], "comment": "kept"}]})");
    ASSERT_TRUE(open("small"));
    press({FlxKey::SHIFT, FlxKey::LEFT});
    showTab(*editor->UI_characterbox, 1);
    typeInto(*editor->animationInputText, "hey");
    typeInto(*editor->animationNameInputText, "BF HEY");
    typeInto(*editor->animationIndicesInputText, "1,2");
    click(*pageButton(*editor->UI_characterbox, "Add/Update"));
    // "Save Character" stands on the first page, so that tab has to be shown again before the
    // click.
    showTab(*editor->UI_characterbox, 0);

    const fs::path target = root() / "saved.json";
    // The answer is queued first, because the dialog takes it when the click opens it. The step
    // after the click lets the result reach the editor.
    platform().queueDialogAnswer(target.string());
    click(*pageButton(*editor->UI_characterbox, "Save Character"));
    step();
    ASSERT_FALSE(platform().dialogRequests().empty());
    EXPECT_EQ(platform().dialogRequests().back().suggestedName, "small.json");
    // The editor lets go of the dialog object once it has its answer; this holds after a save, a
    // cancel and a failure alike.
    EXPECT_FALSE(editor->_file);
    EXPECT_EQ(read(target),
              "{\n\t\"animations\": [\n"
              "\t\t{\n\t\t\t\"anim\": \"idle\",\n\t\t\t\"name\": \"BF idle dance\",\n\t\t\t\"fps\": 24,\n"
              "\t\t\t\"loop\": false,\n\t\t\t\"indices\": [],\n\t\t\t\"offsets\": [\n\t\t\t\t5,\n\t\t\t\t0\n\t\t\t],\n"
              "\t\t\t\"comment\": \"kept\"\n\t\t},\n"
              "\t\t{\n\t\t\t\"offsets\": [\n\t\t\t\t0,\n\t\t\t\t0\n\t\t\t],\n\t\t\t\"indices\": [\n\t\t\t\t1,\n"
              "\t\t\t\t2\n\t\t\t],\n\t\t\t\"fps\": 24,\n\t\t\t\"anim\": \"hey\",\n\t\t\t\"loop\": false,\n"
              "\t\t\t\"name\": \"BF HEY\"\n\t\t}\n\t],\n"
              "\t\"no_antialiasing\": false,\n\t\"image\": \"characters/BOYFRIEND\",\n"
              "\t\"position\": [\n\t\t5,\n\t\t350\n\t],\n\t\"healthicon\": \"bf\",\n\t\"flip_x\": true,\n"
              "\t\"healthbar_colors\": [\n\t\t49,\n\t\t176,\n\t\t209\n\t],\n"
              "\t\"camera_position\": [\n\t\t1,\n\t\t2\n\t],\n\t\"sing_duration\": 6.1,\n\t\"scale\": 1\n}");

    // Read back, the file builds the same character.
    fs::rename(target, root() / "mods/characters/small.json");
    Character again(0, 0, "small", true);
    EXPECT_EQ(again.animOffsets.at("idle"), editor->char_->animOffsets.at("idle"));
    EXPECT_EQ(again.positionArray, editor->char_->positionArray);
    EXPECT_EQ(again.singDuration, 6.1);
    EXPECT_EQ(again.animationsArray.size(), 2u);

    // A cancelled save writes nothing; a failed one says so.
    platform().queueDialogAnswer(std::nullopt);
    click(*pageButton(*editor->UI_characterbox, "Save Character"));
    step();
    EXPECT_FALSE(editor->_file);
    EXPECT_FALSE(trace.contains("Problem saving file"));
    // The folder does not exist, so the file cannot be created there.
    platform().queueDialogAnswer((root() / "no-such-folder" / "x.json").string());
    click(*pageButton(*editor->UI_characterbox, "Save Character"));
    step();
    EXPECT_FALSE(editor->_file);
    EXPECT_TRUE(trace.contains("Problem saving file"));
}

TEST_F(CharacterEditorKeysTest, SuggestedNamesAreThePlainLastSegment) {
    // The name goes into the dialog as a plain file name: a folder part is cut off, so "a/b" gives
    // "b.json", and a colon, which Windows does not allow in file names, becomes a dash.
    for (const auto& [name, suggested] : std::vector<std::pair<std::string, std::string>>{
             {"dad", "dad.json"}, {"a/b", "b.json"}, {"bad:name", "bad-name.json"}}) {
        ASSERT_TRUE(open(name));
        // Cancelling is enough, since the request records the suggested name whatever the answer
        // is.
        platform().queueDialogAnswer(std::nullopt);
        editor->saveCharacter();
        ASSERT_FALSE(platform().dialogRequests().empty());
        EXPECT_EQ(platform().dialogRequests().back().suggestedName, suggested);
        stop();
    }
}

TEST_F(CharacterEditorKeysTest, LoadTemplateReplacesTheFileValuesAndKeepsNameAndSide) {
    ASSERT_TRUE(open("bf"));
    // The template must not turn the character round, so its drawn direction is remembered and
    // compared, while the box shows the template's own unflipped value.
    const bool flipped = editor->char_->flipX;
    click(*pageButton(*editor->UI_box, "Load Template"));
    EXPECT_EQ(editor->daAnim, "bf");
    EXPECT_TRUE(editor->char_->isPlayer);
    EXPECT_EQ(editor->char_->flipX, flipped);
    EXPECT_FALSE(editor->flipXCheckBox->checked());
    EXPECT_FALSE(editor->noAntialiasingCheckBox->checked());
    EXPECT_EQ(editor->char_->imageFile, "characters/DADDY_DEAREST");
    EXPECT_EQ(labels(*editor->animationDropDown),
              (std::vector<std::string>{"idle", "singLEFT", "singDOWN", "singUP", "singRIGHT"}));
    EXPECT_EQ(editor->ghostChar->animationsArray.size(), 5u);
    // The two copies hold separate record objects. If they shared them, an edit made through one
    // would silently change the other.
    EXPECT_NE(editor->ghostChar->animationRecords[0].asRecord(), editor->char_->animationRecords[0].asRecord());
    // The template's three colour values are 161 each, which is 0xA1.
    EXPECT_EQ(editor->healthBarBG->color(), 0xFFA1A1A1u);
    EXPECT_EQ(editor->leHealthIcon->getCharacter(), "face");
    EXPECT_EQ(currentAnim(), "idle");
    EXPECT_TRUE(hasAnimationFrames());

    const fs::path target = root() / "template.json";
    platform().queueDialogAnswer(target.string());
    click(*pageButton(*editor->UI_characterbox, "Save Character"));
    step();
    // Still named after "bf", because loading the template replaces the values but not the name.
    EXPECT_EQ(platform().dialogRequests().back().suggestedName, "bf.json");
    std::string records;
    for (const char* anim : {"idle", "singLEFT", "singDOWN", "singUP", "singRIGHT"}) {
        // Skips the four letters of "sing", so "singLEFT" gives the prefix "Dad Sing Note LEFT";
        // "idle" has a prefix of its own.
        const std::string prefix = std::string(anim) == "idle" ? "Dad idle dance"
                                                                : "Dad Sing Note " + std::string(anim).substr(4);
        // The separator goes in front of each record but the first, which leaves none after the
        // last one.
        if (!records.empty()) records += ",\n";
        records += "\t\t{\n\t\t\t\"offsets\": [\n\t\t\t\t0,\n\t\t\t\t0\n\t\t\t],\n\t\t\t\"indices\": [],\n"
                   "\t\t\t\"fps\": 24,\n\t\t\t\"anim\": \"" + std::string(anim) + "\",\n\t\t\t\"loop\": false,\n"
                   "\t\t\t\"name\": \"" + prefix + "\"\n\t\t}";
    }
    EXPECT_EQ(read(target), "{\n\t\"animations\": [\n" + records +
                                "\n\t],\n\t\"no_antialiasing\": false,\n\t\"image\": \"characters/DADDY_DEAREST\",\n"
                                "\t\"position\": [\n\t\t0,\n\t\t0\n\t],\n\t\"healthicon\": \"face\",\n"
                                "\t\"flip_x\": false,\n\t\"healthbar_colors\": [\n\t\t161,\n\t\t161,\n\t\t161\n\t],\n"
                                "\t\"camera_position\": [\n\t\t0,\n\t\t0\n\t],\n\t\"sing_duration\": 6.1,\n"
                                "\t\"scale\": 1\n}");
}

}  // namespace
