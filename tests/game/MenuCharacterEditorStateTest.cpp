// The menu character editor on the content pack, in a game folder of its own
// whose "mods/" holds a tiny sheet: the opening screen, the slot choice, the
// record drawn into the chosen slot, the offset keys, SPACE, the fields that
// wait for a rebuild, the text-entry guard, the suggested file names, the
// written file and the loaded ones. The panels are worked by mouse presses
// at the widgets' drawn places, the keys by key presses, the dialogs by the
// headless platform's scripted answers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FakePresenceService.h"
#include "FrameChecks.h"
#include "MenuCharacter.h"
#include "MenuFixture.h"
#include "PlayStateFolder.h"
#include "PresenceFolder.h"
#include "TraceCapture.h"
#include "editors/MasterEditorMenu.h"
#include "editors/MenuCharacterEditorState.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;
using Editor = MenuCharacterEditorState;

// A 2 × 1 sheet of 10 × 8 cells: "Tiny Idle" (two frames) and "Tiny Hey".
constexpr const char* TINY_XML = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="Tiny.png">
	<SubTexture name="Tiny Idle0000" x="0" y="0" width="10" height="8"/>
	<SubTexture name="Tiny Idle0001" x="10" y="0" width="10" height="8"/>
	<SubTexture name="Tiny Hey0000" x="20" y="0" width="10" height="8"/>
</TextureAtlas>
)";

// Fixture for the menu character editor. SetUp writes a small sheet where the editor looks for
// menu characters, and open() starts the editor as the first screen. The tests then work through
// three routes: the mouse helpers press widgets, the key helpers press keys, and loadThrough() and
// saveThrough() queue a dialog answer and call the editor's own load or save. What they compare is
// the record in `characterFile`, the widgets that show it and the slot that previews it, which are
// expected to agree after a rebuild but not while a field is being typed into.
class MenuCharacterEditorTest : public MenuFixture {
public:
    void SetUp() override {
        MenuFixture::SetUp();
        folder_.emplace("menu-character-editor");
        const fs::path sheets = root() / "mods/images/menucharacters";
        fs::create_directories(sheets);
        // 30 by 8 pixels hold the three 10 by 8 cells that TINY_XML places at x 0, 10 and 20. The
        // picture and the XML share a base name, by which sheet("Tiny") finds them.
        BitmapData sheet(30, 8, true, 0xFF20C040);
        sheet.savePNG((sheets / "Tiny.png").string());
        std::ofstream(sheets / "Tiny.xml") << TINY_XML;
        // Made here because writing a file does not create its folder; the failing save relies on
        // exactly that.
        fs::create_directories(root() / "chosen");
    }
    // The base class closes down first, while the game folder is still on disk.
    void TearDown() override {
        MenuFixture::TearDown();
        folder_.reset();
    }

    const fs::path& root() const { return folder_->root(); }

    // The editor as the first screen, its fade-in done.
    Ref<Editor> open(EngineConfig config = TestDriver::defaultConfig()) {
        // Gives null when another screen is showing, so callers assert the result before using it.
        writeAnsweredSave();
        start(afterStartUp([] { return Ref<FlxState>(makeRef<Editor>()); }), config);
        auto editor = current<Editor>();
        if (editor) stepUntil([] { return !wipeOpen(); }, 90);
        return editor;
    }

    // The button is down for one frame and up for the next, so the widgets see a press and a
    // release as separate events.
    void click(double x, double y) {
        driver->mouseMove(x, y);
        driver->mouseButton(0, true);
        step();
        driver->mouseButton(0, false);
        step();
    }
    void clickMiddle(const FlxObject& widget) { click(widget.x + widget.width / 2, widget.y + widget.height / 2); }
    // Aims at the tick box sprite itself, since the whole widget also has a label and its middle
    // may lie elsewhere.
    void clickBox(const Ref<FlxUICheckBox>& box) { clickMiddle(*box->box); }
    // A key pressed for a frame, optionally with SHIFT held.
    void press(int key, bool shift = false) {
        // SHIFT goes down before the key and is released after it, so it is held in the frame that
        // sees the key.
        if (shift) driver->keyDown(FlxKey::SHIFT);
        tap(key);
        if (shift) driver->keyUp(FlxKey::SHIFT);
        step();
    }
    // The field focused at its end and emptied, then text typed into it.
    void retype(const Ref<FlxUIInputText>& field, const std::string& text) {
        // A click at the right edge puts the caret behind the last character, where BACKSPACE can
        // remove the whole text.
        click(field->x + field->width - 1, field->y + field->height / 2);
        // The length is read once, because it shrinks with every deletion. Read afresh each time,
        // the loop would stop halfway: "Menu_Dad" has 8 characters and would end with 4 left.
        for (int i = 0, n = field->length(); i < n; ++i) tap(FlxKey::BACKSPACE);
        driver->text(text);
        step();
    }

    // A file in the test's own folder, as a dialog would choose it.
    std::string chosenFile(const std::string& name, const std::string& text) const {
        const fs::path path = root() / "chosen" / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed out. An earlier file of the same name is replaced, which lets the
        // loops reuse one name.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    void loadThrough(const Ref<Editor>& editor, const std::string& path) {
        // The answer must be queued before the load opens its dialog; the step afterwards lets the
        // editor finish with the file.
        driver->platform().queueDialogAnswer(path);
        editor->loadCharacter();
        step();
    }
    std::string saveThrough(const Ref<Editor>& editor) {
        const fs::path path = root() / "chosen" / "saved.json";
        // Removes the result of an earlier save. If the new save writes nothing, the read below
        // gives an empty string and not the old text.
        fs::remove(path);
        driver->platform().queueDialogAnswer(path.string());
        editor->saveCharacter();
        step();
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Slot 0 is the opponent, 1 the boyfriend and 2 the girlfriend, the same numbers as
    // `curTypeSelected`.
    static Ref<MenuCharacter> slot(const Ref<Editor>& editor, int i) {
        return editor->grpWeekCharacters->members[static_cast<std::size_t>(i)];
    }
    // The tests compare this reference with a slot's frames, which works because asking for the
    // same sheet again gives the same object.
    static Ref<FlxAtlasFrames> sheet(const std::string& name) { return Paths::getSparrowAtlas("menucharacters/" + name); }

private:
    std::optional<PlayStateFolder> folder_;
};

// The expected opening state: a new record built on the dad sheet, previewed in slot 0, with the
// other two slots showing their own characters dimmed. Later tests start from these values.
TEST_F(MenuCharacterEditorTest, OpensOnTheNewRecordInTheLeftSlot) {
    auto editor = open();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(FlxG::mouse->visible);

    // The band is the first thing drawn, the slots over it.
    auto band = refCast<FlxSprite>(editor->members[0]);
    ASSERT_TRUE(band);
    EXPECT_DOUBLE_EQ(band->x, 0);
    EXPECT_DOUBLE_EQ(band->y, 56);
    EXPECT_DOUBLE_EQ(band->width, 1280);
    EXPECT_DOUBLE_EQ(band->height, 386);
    EXPECT_EQ(band->graphic->bitmap->getPixel32(5, 5), 0xFFF9CF51u);
    EXPECT_EQ(editor->members[1], std::static_pointer_cast<FlxBasic>(editor->grpWeekCharacters));

    struct Slot {
        double x;
        std::string character;
        std::string sheet;
        double alpha;
    };
    // The slots are 320 pixels apart. The chosen one is opaque and the other two stand at 0.2.
    const Slot slots[] = {{170, "dad", "Menu_Dad", 1}, {490, "bf", "Menu_BF", 0.2}, {810, "gf", "Menu_GF", 0.2}};
    ASSERT_EQ(editor->grpWeekCharacters->members.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Slot& want = slots[i];
        auto s = slot(editor, i);
        SCOPED_TRACE(want.character);
        EXPECT_DOUBLE_EQ(s->x, want.x);
        EXPECT_DOUBLE_EQ(s->y, 70);
        EXPECT_EQ(s->character, want.character);
        EXPECT_EQ(s->frames, sheet(want.sheet));
        EXPECT_DOUBLE_EQ(s->alpha(), want.alpha);
        EXPECT_EQ(s->animation->name(), "idle");
    }
    auto left = slot(editor, 0);
    EXPECT_TRUE(left->animation->frameName().starts_with("M Dad Idle"));
    EXPECT_FALSE(left->animation->exists("confirm")) << "only the boyfriend slot gets the record's confirm";
    EXPECT_DOUBLE_EQ(left->offset->x, 0) << "the record's position, not the dad file's";
    EXPECT_DOUBLE_EQ(left->offset->y, 0);
    EXPECT_DOUBLE_EQ(slot(editor, 1)->offset->x, 55) << "bf as its own file places it";

    EXPECT_EQ(editor->txtOffsets->text(), "[0,0]");
    EXPECT_DOUBLE_EQ(editor->txtOffsets->alpha(), 0.7);
    EXPECT_EQ(editor->txtOffsets->font(), "VCR OSD Mono");
    EXPECT_FALSE(editor->confirmInputText->visible);
    EXPECT_FALSE(editor->confirmDescText->visible);

    EXPECT_TRUE(editor->opponentCheckbox->checked());
    EXPECT_FALSE(editor->boyfriendCheckbox->checked());
    EXPECT_FALSE(editor->girlfriendCheckbox->checked());
    EXPECT_FALSE(editor->flipXCheckbox->checked());
    EXPECT_EQ(editor->imageInputText->text(), "Menu_Dad");
    EXPECT_EQ(editor->idleInputText->text(), "M Dad Idle");
    // The confirm field is filled although it is hidden, and the new record uses the idle prefix
    // for both animations.
    EXPECT_EQ(editor->confirmInputText->text(), "M Dad Idle");
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value(), 1);
    // The text fields whose focus holds back the editor's keys. A field left out of this list
    // would let its typing move the offset or leave the screen.
    EXPECT_EQ(editor->blockPressWhileTypingOn,
              (std::vector<Ref<FlxUIInputText>>{editor->imageInputText, editor->idleInputText, editor->confirmInputText}));
    // No file dialog is pending; the save and load tests check that this is so again after each
    // dialog.
    EXPECT_FALSE(editor->_file);

    // The panels at the foot of the screen, the two buttons between them.
    EXPECT_DOUBLE_EQ(editor->UI_typebox->x, 100);
    EXPECT_DOUBLE_EQ(editor->UI_typebox->y, 720 - 230);
    EXPECT_DOUBLE_EQ(editor->UI_mainbox->x, 1280 - 340);
    EXPECT_DOUBLE_EQ(editor->UI_mainbox->y, 720 - 230);
    // The two buttons are found among the screen's members by type, in the order they were added.
    // Their places are (1280 - 80) / 2 = 600, less and plus 60, so 540 and 660.
    std::vector<std::pair<std::string, double>> buttons;
    for (const auto& member : editor->members)
        if (auto button = refCast<FlxUIButton>(member)) buttons.push_back({button->label->text(), button->x});
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].first, "Load Character");
    EXPECT_DOUBLE_EQ(buttons[0].second, (1280 - 80) / 2.0 - 60);
    EXPECT_EQ(buttons[1].first, "Save Character");
    EXPECT_DOUBLE_EQ(buttons[1].second, (1280 - 80) / 2.0 + 60);
}

// Choosing a slot draws the record into it. The test goes through all three slots on one editor,
// because what an earlier choice left behind is part of the behaviour.
TEST_F(MenuCharacterEditorTest, TheChosenSlotShowsTheRecordAndTheOthersKeepTheirLook) {
    auto editor = open();
    ASSERT_TRUE(editor);
    clickBox(editor->boyfriendCheckbox);
    EXPECT_EQ(editor->curTypeSelected, 1);
    EXPECT_FALSE(editor->opponentCheckbox->checked());
    EXPECT_TRUE(editor->boyfriendCheckbox->checked());
    auto middle = slot(editor, 1);
    EXPECT_EQ(middle->frames, sheet("Menu_Dad"));
    EXPECT_DOUBLE_EQ(middle->alpha(), 1);
    EXPECT_TRUE(middle->animation->exists("confirm"));
    // The opening test found 55 here from the boyfriend's own file; the record's position of 0 has
    // replaced it.
    EXPECT_DOUBLE_EQ(middle->offset->x, 0);
    EXPECT_TRUE(editor->confirmInputText->visible);
    EXPECT_TRUE(editor->confirmDescText->visible);
    // The left slot was once given the record: it keeps that look.
    EXPECT_EQ(slot(editor, 0)->frames, sheet("Menu_Dad"));
    EXPECT_DOUBLE_EQ(slot(editor, 0)->alpha(), 1);

    // A click on the ticked box keeps it ticked: the three act as one choice.
    clickBox(editor->boyfriendCheckbox);
    EXPECT_TRUE(editor->boyfriendCheckbox->checked());
    EXPECT_EQ(editor->curTypeSelected, 1);

    clickBox(editor->girlfriendCheckbox);
    EXPECT_EQ(editor->curTypeSelected, 2);
    EXPECT_EQ(slot(editor, 2)->frames, sheet("Menu_Dad"));
    // The confirm animation and its field belong to slot 1, so they are absent again once the
    // girlfriend is chosen.
    EXPECT_FALSE(slot(editor, 2)->animation->exists("confirm"));
    EXPECT_FALSE(editor->confirmInputText->visible);

    clickBox(editor->opponentCheckbox);
    EXPECT_EQ(editor->curTypeSelected, 0);
    EXPECT_TRUE(editor->opponentCheckbox->checked());
    EXPECT_FALSE(editor->boyfriendCheckbox->checked());
    EXPECT_FALSE(editor->girlfriendCheckbox->checked());
}

TEST_F(MenuCharacterEditorTest, TheLoadedRecordIsDrawnAsTheStoryMenuWouldDrawIt) {
    auto editor = open();
    ASSERT_TRUE(editor);
    // The opening record has scale 1, so these are the unscaled sizes that the hit box is measured
    // against below.
    const double dadWidth = slot(editor, 0)->frameWidth;
    const double dadHeight = slot(editor, 0)->frameHeight;
    // The drawn scale and the stepper's value are kept apart because they may differ: the slot
    // uses the number in the record, while the stepper holds it between 0.1 and 30. A scale of 40
    // is drawn at 40 and shown as 30; a missing one is drawn at 0 and shown as 0.1.
    struct Case {
        const char* name;
        std::string extra;  // keys after the two prefixes
        bool mirrored;
        double offsetX, offsetY;
        std::string text;
        double drawnScale;
        double stepperShows;
    };
    const Case cases[] = {
        {"flipped", R"("image": "Menu_Dad", "flipX": true, "scale": 1, "position": [0, 0])", true, 0, 0, "[0,0]", 1, 1},
        {"a number is no flip", R"("image": "Menu_Dad", "flipX": 1, "scale": 1, "position": [0, 0])", false, 0, 0,
         "[0,0]", 1, 1},
        {"offset", R"("image": "Menu_Dad", "scale": 1, "position": [-5, 12])", false, -5, 12, "[-5,12]", 1, 1},
        {"half size", R"("image": "Menu_Dad", "scale": 0.5, "position": [0, 0])", false, 0, 0, "[0,0]", 0.5, 0.5},
        {"no position", R"("image": "Menu_Dad", "scale": 1)", false, 0, 0, "[0,0]", 1, 1},
        {"half a position", R"("image": "Menu_Dad", "scale": 1, "position": [7, "x"])", false, 7, 0, "[7,0]", 1, 1},
        {"fractional position", R"("image": "Menu_Dad", "scale": 1, "position": [2.5, -1])", false, 2.5, -1, "[2.5,-1]",
         1, 1},
        {"no scale", R"("image": "Menu_Dad", "position": [0, 0])", false, 0, 0, "[0,0]", 0, 0.1},
        {"scale beyond the stepper", R"("image": "Menu_Dad", "scale": 40, "position": [0, 0])", false, 0, 0, "[0,0]",
         40, 30},
    };
    // The cases share one editor, so each load must also undo the one before: after the flipped
    // case, "flipX": 1 has to bring the slot back unmirrored, since only a true boolean counts as
    // a flip.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both prefixes are put in front of every case because a file without them is refused.
        loadThrough(editor, chosenFile("case.json", std::string(R"({"idle_anim": "M Dad Idle", "confirm_anim": "M Dad Idle", )") +
                                                        c.extra + "}"));
        auto s = slot(editor, 0);
        EXPECT_EQ(s->flipX, c.mirrored);
        EXPECT_EQ(editor->flipXCheckbox->checked(), c.mirrored) << "the box follows the loaded file";
        EXPECT_DOUBLE_EQ(s->offset->x, c.offsetX);
        EXPECT_DOUBLE_EQ(s->offset->y, c.offsetY);
        EXPECT_EQ(editor->txtOffsets->text(), c.text);
        EXPECT_DOUBLE_EQ(s->scale->x, c.drawnScale);
        EXPECT_DOUBLE_EQ(s->scale->y, c.drawnScale);
        EXPECT_DOUBLE_EQ(s->width, dadWidth * c.drawnScale) << "the hit box follows the scale";
        EXPECT_DOUBLE_EQ(s->height, dadHeight * c.drawnScale);
        EXPECT_DOUBLE_EQ(editor->scaleStepper->value(), c.stepperShows);
    }
}

// A key moves the offset by 1, or by 10 with SHIFT. LEFT and UP add and RIGHT and DOWN subtract,
// because a sprite's offset is taken away from its position: a larger x offset draws it further
// left.
TEST_F(MenuCharacterEditorTest, ArrowKeysMoveTheOffsetAndTheTextFollows) {
    auto editor = open();
    ASSERT_TRUE(editor);
    struct Case {
        int key;
        bool shift;
        int x, y;
    };
    // Each row from the last one's place.
    const Case cases[] = {
        {FlxKey::LEFT, false, 1, 0},    {FlxKey::LEFT, true, 11, 0},  {FlxKey::RIGHT, false, 10, 0},
        {FlxKey::RIGHT, true, 0, 0},    {FlxKey::UP, false, 0, 1},    {FlxKey::UP, true, 0, 11},
        {FlxKey::DOWN, false, 0, 10},   {FlxKey::DOWN, true, 0, 0},   {FlxKey::DOWN, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + (c.shift ? " with SHIFT" : ""));
        press(c.key, c.shift);
        // Compared as text, which also fixes the form of the numbers: whole numbers without a
        // decimal point.
        EXPECT_EQ(Json::stringify(editor->characterFile.get("position")),
                  "[" + std::to_string(c.x) + "," + std::to_string(c.y) + "]");
        EXPECT_EQ(editor->txtOffsets->text(), "[" + std::to_string(c.x) + "," + std::to_string(c.y) + "]");
        EXPECT_DOUBLE_EQ(slot(editor, 0)->offset->x, c.x);
        EXPECT_DOUBLE_EQ(slot(editor, 0)->offset->y, c.y);
    }

    // A record without a position gets a whole pair at the first key.
    loadThrough(editor, chosenFile("bare.json", R"({"idle_anim": "M Dad Idle", "confirm_anim": "x", "scale": 1})"));
    press(FlxKey::UP);
    // The missing pair starts from zeros, so one UP gives [0,1] and not a list with a single
    // number.
    EXPECT_EQ(Json::stringify(editor->characterFile.get("position")), "[0,1]");
    // Whole numbers at the edge of their range stay there.
    loadThrough(editor, chosenFile("edge.json",
                                   R"({"idle_anim": "a", "confirm_anim": "b", "position": [2147483647, -2147483648]})"));
    press(FlxKey::LEFT, true);
    press(FlxKey::DOWN);
    // The sums stop at the limits of a 32-bit integer: 2147483647 + 10 and -2147483648 - 1 both
    // leave the value where it was instead of wrapping round.
    EXPECT_EQ(Json::stringify(editor->characterFile.get("position")), "[2147483647,-2147483648]");
}

TEST_F(MenuCharacterEditorTest, SpaceReplaysTheBoyfriendConfirmAndItReturnsToIdle) {
    auto editor = open();
    ASSERT_TRUE(editor);
    // The opponent slot chosen: the boyfriend's own confirm is left alone.
    press(FlxKey::SPACE);
    // Slot 1 does have a confirm animation of its own at this point, so staying idle shows that
    // SPACE looks at the chosen slot.
    EXPECT_EQ(slot(editor, 1)->animation->name(), "idle");
    clickBox(editor->girlfriendCheckbox);
    press(FlxKey::SPACE);
    EXPECT_EQ(slot(editor, 1)->animation->name(), "idle");

    clickBox(editor->boyfriendCheckbox);
    auto boyfriend = slot(editor, 1);
    // The key is worked by hand because press() runs further steps, and the animation has to be
    // looked at straight after the frame that saw the key.
    driver->keyDown(FlxKey::SPACE);
    step();
    driver->keyUp(FlxKey::SPACE);
    EXPECT_EQ(boyfriend->animation->name(), "confirm");
    // Four frames carry the animation past its first picture. Without that, finding frame 0 after
    // the second SPACE would not prove a restart.
    step(4);
    ASSERT_EQ(boyfriend->animation->name(), "confirm");
    EXPECT_GT(boyfriend->animation->curAnim->curFrame(), 0);
    // Again while it plays: from its start.
    driver->keyDown(FlxKey::SPACE);
    step();
    driver->keyUp(FlxKey::SPACE);
    EXPECT_EQ(boyfriend->animation->name(), "confirm");
    EXPECT_EQ(boyfriend->animation->curAnim->curFrame(), 0);
    // Ten frames at 24 a second, then the idle loop again.
    EXPECT_TRUE(stepUntil([&] { return boyfriend->animation->name() == "idle"; }, 60));
    // The idle animation loops, so it does not report itself finished.
    EXPECT_FALSE(boyfriend->animation->finished());
}

TEST_F(MenuCharacterEditorTest, TypedFieldsWaitForARebuild) {
    // One way of making the preview catch up with the fields. The action takes the fixture as an
    // argument because the lambdas capture nothing yet need its click and load helpers; `slot` is
    // where the rebuilt character should appear.
    struct Trigger {
        const char* name;
        std::function<void(MenuCharacterEditorTest&, const Ref<Editor>&)> act;
        int slot;
    };
    // The reload button is found by its label inside the tab pages. The scale step rebuilds as a
    // side effect, the slot choice draws into slot 2, and the load brings the Tiny record from a
    // file instead of the fields.
    const Trigger triggers[] = {
        {"Reload Char",
         [](MenuCharacterEditorTest& t, const Ref<Editor>& e) {
             for (const auto& member : e->UI_mainbox->members())
                 if (auto page = refCast<FlxUI>(member))
                     for (const auto& widget : page->members())
                         if (auto button = refCast<FlxUIButton>(widget); button && button->label->text() == "Reload Char")
                             t.clickMiddle(*button);
         },
         0},
        {"a scale step", [](MenuCharacterEditorTest& t, const Ref<Editor>& e) { t.clickMiddle(*e->scaleStepper->button_minus); },
         0},
        {"a slot choice", [](MenuCharacterEditorTest& t, const Ref<Editor>& e) { t.clickBox(e->girlfriendCheckbox); }, 2},
        {"a load",
         [](MenuCharacterEditorTest& t, const Ref<Editor>& e) {
             t.loadThrough(e, t.chosenFile("tiny.json", R"({"image": "Tiny", "idle_anim": "Tiny Idle",
                 "confirm_anim": "Tiny Hey", "scale": 1})"));
         },
         0},
    };
    for (const Trigger& trigger : triggers) {
        SCOPED_TRACE(trigger.name);
        // Each trigger needs a fresh editor: after the previous one slot 0 may already show Tiny,
        // and the check that the preview waits would fail.
        stop();
        auto editor = open();
        ASSERT_TRUE(editor);
        retype(editor->imageInputText, "Tiny");
        retype(editor->idleInputText, "Tiny Idle");
        EXPECT_EQ(editor->characterFile.getString("image"), "Tiny") << "the record takes the text at once";
        EXPECT_EQ(editor->characterFile.getString("idle_anim"), "Tiny Idle");
        // Gives the preview a few frames in which it could wrongly rebuild before it is checked.
        step(3);
        EXPECT_EQ(slot(editor, 0)->frames, sheet("Menu_Dad")) << "the preview waits";
        // Ends the typing, so no field has focus when the trigger acts.
        tap(FlxKey::ENTER);

        trigger.act(*this, editor);
        auto rebuilt = slot(editor, trigger.slot);
        EXPECT_EQ(rebuilt->frames, sheet("Tiny"));
        EXPECT_TRUE(rebuilt->animation->frameName().starts_with("Tiny Idle"));
    }
}

TEST_F(MenuCharacterEditorTest, WhileAFieldHasFocusTheEditorKeysWait) {
    auto editor = open();
    ASSERT_TRUE(editor);
    // The boyfriend is chosen because SPACE does something in that slot; with another one chosen,
    // the idle check below would hold even without the guard.
    clickBox(editor->boyfriendCheckbox);
    const std::vector<Ref<FlxUIInputText>> fields = {editor->imageInputText, editor->idleInputText,
                                                     editor->confirmInputText};
    for (const auto& field : fields) {
        SCOPED_TRACE(field->text());
        click(field->x + field->width - 1, field->y + field->height / 2);
        // Without focus the keys would reach the editor, and the checks after them would be about
        // something else.
        ASSERT_TRUE(field->hasFocus());
        for (int key : {FlxKey::LEFT, FlxKey::RIGHT, FlxKey::UP, FlxKey::DOWN, FlxKey::SPACE, FlxKey::ESCAPE}) tap(key);
        EXPECT_EQ(editor->txtOffsets->text(), "[0,0]");
        EXPECT_EQ(slot(editor, 1)->animation->name(), "idle");
        // ESCAPE was among the keys, so the same editor still being current shows that it did not
        // leave.
        EXPECT_EQ(current<Editor>(), editor);
        tap(FlxKey::ENTER);
        EXPECT_FALSE(field->hasFocus()) << "ENTER only ends the typing";
        EXPECT_EQ(editor->txtOffsets->text(), "[0,0]");
    }
    // The scale stepper's own field holds them back too.
    click(editor->scaleStepper->text_field->x + 2, editor->scaleStepper->text_field->y + 4);
    ASSERT_TRUE(editor->scaleStepper->text_field->hasFocus());
    tap(FlxKey::LEFT);
    EXPECT_EQ(editor->txtOffsets->text(), "[0,0]");
    click(1200, 20);  // a press elsewhere ends its typing

    tap(FlxKey::LEFT);
    EXPECT_EQ(editor->txtOffsets->text(), "[1,0]") << "the keys work again once the focus is gone";
}

TEST_F(MenuCharacterEditorTest, FlipXMirrorsTheChosenSlotAndTheRecord) {
    auto editor = open();
    ASSERT_TRUE(editor);
    clickBox(editor->flipXCheckbox);
    EXPECT_TRUE(slot(editor, 0)->flipX);
    // The record changes with the click, without a reload, and holds a real boolean, the one form
    // a later load accepts as a flip.
    EXPECT_EQ(editor->characterFile.get("flipX"), Value(true));
    clickBox(editor->flipXCheckbox);
    EXPECT_FALSE(slot(editor, 0)->flipX);
    EXPECT_EQ(editor->characterFile.get("flipX"), Value(false));
}

// The name is the part after the underscore or the last slash or backslash, in lower case and
// without spaces; characters such as ':' and '?' become '-'. For "Menu_a\b:c?" the underscore
// leaves "a\b:c?", the backslash leaves "b:c?", and the result is "b-c-.json". A name without an
// underscore is used whole, and an empty one gives just ".json".
TEST(MenuCharacterEditorNames, SuggestedFileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Menu_Dad", "dad.json"},
        {"menu_BF", "bf.json"},
        {"Week Seven_Tank Man", "tankman.json"},
        {"Boss Guy", "bossguy.json"},
        {"", ".json"},
        {"  Menu_GF  ", "gf.json"},
        {"Menu_weeb/Senpai", "senpai.json"},
        {"Menu_a\\b:c?", "b-c-.json"},
    };
    for (const auto& [image, name] : cases) EXPECT_EQ(Editor::suggestedFileName(image), name) << image;
}

// The expected text fixes the key order of the record and the tab indentation, so a change to
// either in the writer shows up here.
TEST_F(MenuCharacterEditorTest, SavesTheRecordUnderTheImageFieldsName) {
    auto editor = open();
    ASSERT_TRUE(editor);
    EXPECT_EQ(saveThrough(editor),
              "{\n\t\"idle_anim\": \"M Dad Idle\",\n\t\"image\": \"Menu_Dad\",\n\t\"position\": [\n\t\t0,\n\t\t0\n\t],"
              "\n\t\"flipX\": false,\n\t\"scale\": 1,\n\t\"confirm_anim\": \"M Dad Idle\"\n}");
    // One save opens one dialog; this is asserted before the request is indexed.
    ASSERT_EQ(driver->platform().dialogRequests().size(), 1u);
    EXPECT_EQ(driver->platform().dialogRequests()[0].suggestedName, "dad.json");
    EXPECT_FALSE(editor->_file);

    // The name comes from the field's text as it stands.
    editor->imageInputText->setText("Week Seven_Tank Man");
    saveThrough(editor);
    EXPECT_EQ(driver->platform().dialogRequests().back().suggestedName, "tankman.json");

    TraceCapture trace;
    // The folder does not exist, so the write fails. The editor has to report it and let go of the
    // dialog just as after a good save.
    driver->platform().queueDialogAnswer((root() / "no-such-folder" / "x.json").string());
    editor->saveCharacter();
    step();
    EXPECT_TRUE(trace.contains("Problem saving file"));
    EXPECT_FALSE(editor->_file);
}

TEST_F(MenuCharacterEditorTest, LoadedFilesAreTakenWholeOrNotAtAll) {
    auto editor = open();
    ASSERT_TRUE(editor);
    clickBox(editor->boyfriendCheckbox);
    TraceCapture trace;
    loadThrough(editor, chosenFile("tiny.json", R"({"idle_anim": "Tiny Idle", "confirm_anim": "Tiny Hey",
        "image": "Tiny", "position": [3, 4], "flipX": true, "scale": 2, "madeBy": {"tool": "x"}})"));
    EXPECT_TRUE(trace.contains("Successfully loaded file: tiny"));
    EXPECT_EQ(editor->imageInputText->text(), "Tiny");
    EXPECT_EQ(editor->idleInputText->text(), "Tiny Idle");
    EXPECT_EQ(editor->confirmInputText->text(), "Tiny Hey");
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value(), 2);
    EXPECT_TRUE(editor->flipXCheckbox->checked());
    EXPECT_EQ(editor->txtOffsets->text(), "[3,4]");
    auto boyfriend = slot(editor, 1);
    EXPECT_EQ(boyfriend->frames, sheet("Tiny"));
    EXPECT_EQ(boyfriend->animation->getByName("confirm")->numFrames(), 1);
    // A 10 pixel frame at the loaded scale of 2.
    EXPECT_DOUBLE_EQ(boyfriend->width, 20);
    // Keys the editor does not know are written back, after the known ones, as read.
    press(FlxKey::LEFT);
    EXPECT_EQ(saveThrough(editor),
              "{\n\t\"idle_anim\": \"Tiny Idle\",\n\t\"confirm_anim\": \"Tiny Hey\",\n\t\"image\": \"Tiny\",\n"
              "\t\"position\": [\n\t\t4,\n\t\t4\n\t],\n\t\"flipX\": true,\n\t\"scale\": 2,\n"
              "\t\"madeBy\": {\n\t\t\"tool\": \"x\"\n\t}\n}");

    // Files refused without a word: the record, the fields and the slot stay.
    const Value before = Json::parse(Json::stringify(editor->characterFile)).value;
    // A file is accepted only if it is an object whose two prefixes are both strings. The image is
    // not part of that rule: a record without one loads in the arrow key test.
    const std::pair<const char*, std::string> refused[] = {
        {"no confirm_anim", R"({"idle_anim": "Idle", "image": "Menu_BF"})"},
        {"no idle_anim", R"({"confirm_anim": "Confirm", "image": "Menu_BF"})"},
        {"a number for a prefix", R"({"idle_anim": "Idle", "confirm_anim": 5, "image": "Menu_BF"})"},
        {"a null prefix", R"({"idle_anim": null, "confirm_anim": "Confirm"})"},
        {"a list", R"([{"idle_anim": "Idle", "confirm_anim": "Confirm"}])"},
        {"not JSON", "idle_anim = Idle"},
    };
    for (const auto& [name, text] : refused) {
        SCOPED_TRACE(name);
        // The successful load above left its message in the capture, which would spoil the check
        // for a missing one.
        trace.clear();
        loadThrough(editor, chosenFile("refused.json", text));
        EXPECT_EQ(Json::stringify(editor->characterFile), Json::stringify(before));
        EXPECT_EQ(editor->idleInputText->text(), "Tiny Idle");
        EXPECT_EQ(slot(editor, 1)->frames, sheet("Tiny"));
        EXPECT_FALSE(trace.contains("Successfully loaded file"));
        EXPECT_FALSE(editor->_file);
    }

    // Prefixes shown in the fields whatever the sheet holds.
    loadThrough(editor, chosenFile("named.json", R"({"idle_anim": "Idle", "confirm_anim": "Confirm", "image": "Tiny",
        "scale": 1})"));
    // Prefixes match from the start of a frame name, so "Idle" does not match "Tiny Idle0000", yet
    // the field still shows what the file said.
    EXPECT_EQ(editor->idleInputText->text(), "Idle");
    EXPECT_EQ(editor->confirmInputText->text(), "Confirm");
    // No frame matches "Idle": no animation, the sheet's first frame shows.
    EXPECT_FALSE(boyfriend->animation->exists("idle"));
    EXPECT_EQ(boyfriend->animation->frameIndex(), 0);
    EXPECT_EQ(boyfriend->frames, sheet("Tiny"));
}

// Values of other types, and numbers at the edges of what a file can hold:
// the editor keeps running and drawing, and shows what it read.
TEST_F(MenuCharacterEditorTest, MistypedAndExtremeValuesKeepTheEditorRunning) {
    EngineConfig config = TestDriver::defaultConfig();
    // Rendering is on so that the huge and negative scales and offsets also pass through the
    // drawing code.
    config.render = EngineConfig::Render::Offscreen;
    auto editor = open(config);
    ASSERT_TRUE(editor);
    clickBox(editor->boyfriendCheckbox);
    struct Case {
        const char* name;
        std::string keys;
        std::string shown;
        std::string image;
    };
    // Values of the wrong type fall back: the image to an empty name, the position to [0,0], and
    // "flipX" as a string to unticked. Numbers of the right type are shown as read, even 1e300.
    const Case cases[] = {
        {"mistyped", R"("image": 5, "position": "x", "scale": "big", "flipX": "true")", "[0,0]", ""},
        {"a record for a position", R"("image": "Tiny", "position": {"x": 3}, "scale": 1)", "[0,0]", "Tiny"},
        {"huge", R"("image": "Tiny", "position": [1e300, -1e300], "scale": 1e308)", "[1e+300,-1e+300]", "Tiny"},
        {"negative scale", R"("image": "Tiny", "position": [0, 0], "scale": -3)", "[0,0]", "Tiny"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadThrough(editor, chosenFile("odd.json", R"({"idle_anim": "Tiny Idle", "confirm_anim": "Tiny Hey", )" + c.keys + "}"));
        EXPECT_EQ(editor->imageInputText->text(), c.image);
        EXPECT_EQ(editor->txtOffsets->text(), c.shown);
        EXPECT_FALSE(editor->flipXCheckbox->checked());
        // The stepper stays within its range whatever the file holds, so 1e308 and -3 must both
        // end up between 0.1 and 30.
        EXPECT_GE(editor->scaleStepper->value(), 0.1);
        EXPECT_LE(editor->scaleStepper->value(), 30);
        // Replays the confirm animation, moves the offset from the odd value and runs on for 30
        // frames; the save must then still write a record that begins with its idle prefix.
        press(FlxKey::SPACE);
        press(FlxKey::UP);
        step(30);
        EXPECT_TRUE(saveThrough(editor).starts_with("{\n\t\"idle_anim\": \"Tiny Idle\""));
    }
}

TEST_F(MenuCharacterEditorTest, SheetsOutsideTheContentRootsAreRefused) {
    auto editor = open();
    ASSERT_TRUE(editor);
    TraceCapture trace;
    // `rejected` separates a path refused for leaving the content folders, which is traced, from a
    // sheet that is merely not found. Either way the slot ends up without frames.
    struct Case {
        const char* name;
        const char* image;
        bool rejected;
    };
    const Case cases[] = {
        {"climbing out", "../../../../outside", true},
        {"absolute", "/etc/passwd", false},  // "menucharacters//etc/passwd" stays below the roots
        {"missing", "NoSuchSheet", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        // The image name is pasted into the JSON unescaped, which works because none of the cases
        // contains a quote or a backslash.
        loadThrough(editor, chosenFile("bad.json", std::string(R"({"idle_anim": "a", "confirm_anim": "b", "scale": 1, "image": ")") +
                                                       c.image + "\"}"));
        EXPECT_EQ(editor->imageInputText->text(), c.image);
        EXPECT_FALSE(slot(editor, 0)->frames) << "a slot without frames";
        EXPECT_EQ(trace.contains("Rejected path: "), c.rejected);
        step(2);  // drawing a slot without frames is harmless
    }
}

TEST_F(MenuCharacterEditorTest, EscapeReturnsToTheEditorMenuWithTheMenuMusic) {
    auto editor = open();
    ASSERT_TRUE(editor);
    tap(FlxKey::ESCAPE);
    // A second ESCAPE follows at once. In the editor menu that key leads on to the main menu, and
    // the test expects to arrive at the editor menu all the same.
    tap(FlxKey::ESCAPE);
    ASSERT_TRUE(stepUntil([this] { return current<MasterEditorMenu>() != nullptr; }, 120));
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_EQ(FlxG::sound->music->sound(), Paths::music("freakyMenu"));
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume(), 1);
}

TEST_F(MenuCharacterEditorTest, PresenceNamesTheEditedImage) {
    PresenceFolder presence;
    FakePresenceService service(presence.path());
    // The service has to be listening before the client starts and looks for it.
    service.start();
    DiscordClient::initialize();
    auto editor = open();
    ASSERT_TRUE(editor);
    // The frames arrive while the test is running, so this looks again every 20 ms, up to 250
    // times, about five seconds. Details and state must be in the same frame. Frames from earlier
    // states do no harm, as the image name differs between the two calls.
    auto seen = [&](const std::string& state) {
        const std::string details = R"("details":"Menu Character Editor")";
        const std::string wanted = R"("state":")" + state + "\"";
        for (int tries = 0; tries < 250; ++tries) {
            for (const ReceivedFrame& frame : service.frames())
                if (frame.opcode == 1 && frame.payload.find(details) != std::string::npos &&
                    frame.payload.find(wanted) != std::string::npos)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    EXPECT_TRUE(seen("Editting: Menu_Dad"));
    retype(editor->imageInputText, "Tiny");
    tap(FlxKey::ENTER);
    editor->reloadSelectedCharacter();
    EXPECT_TRUE(seen("Editting: Tiny"));
    // Stopped here, while the service and its folder still exist; both are destroyed when the test
    // returns.
    stop();
}

// Drawn by the real renderer: the yellow band across the screen, the left
// slot at full strength and the dimmed ones. RENDER_TEST_PNG_DIR keeps the frame.
TEST_F(MenuCharacterEditorTest, DrawnOpeningScreen) {
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    auto editor = open(config);
    ASSERT_TRUE(editor);
    step();
    Ref<BitmapData> frame = frame_checks::capture("RENDER_TEST_PNG_DIR", "menu-character-editor");
    ASSERT_TRUE(frame);
    // The mask drops the alpha byte. The band covers y 56 to 442, so y 60 is inside it and y 50
    // just above, and x 1260 is near the right edge, clear of the left slot.
    EXPECT_EQ(frame->getPixel32(1260, 60) & 0xFFFFFF, 0xF9CF51u) << "the band";
    EXPECT_EQ(frame->getPixel32(1260, 50) & 0xFFFFFF, 0u) << "black above it";
    auto dimmed = [&](int i, bool show) { slot(editor, i)->visible = show; };
    // The callback shows and hides slot 0, so the count is of pixels that slot changes. The
    // measured area runs to x 550 and slot 1 begins at 490, but that slot is left as it is.
    const int left = frame_checks::drawnBy(*driver, [&](bool show) { dimmed(0, show); }, 150, 70, 400, 380);
    EXPECT_GT(left, 1000) << "the left slot is drawn";
}

}  // namespace
