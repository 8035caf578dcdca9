// The dialogue portrait editor on the content pack's default portrait and
// speech bubble, with portrait files and small sheets of the test's own in
// the mods folder: the preview's places, sizes and bubble forms, the sample
// text, the side boxes, steppers and fields worked by injected clicks and
// typing at their drawn places, the animation list, and the portrait file
// loaded and saved through scripted dialog answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DialogueCharacter.h"
#include "DialogueFixture.h"
#include "DiscordClient.h"
#include "FakePresenceService.h"
#include "FlxUIDropDownHeader.h"
#include "FlxUIDropDownMenuCustom.h"
#include "PresenceFolder.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "TitleState.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/MasterEditorMenu.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "lime/system/Clipboard.h"
#include "flixel/FlxCamera.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/addons/ui/StrNameLabel.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFrame.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;
using Editor = DialogueCharacterEditorState;

// The pack's default portrait: 500 px frames drawn at 0.7.
constexpr double BF_WIDTH = 350;

// The helpers work the editor as a user would, through the mouse and the keyboard, at the places
// where widgets are drawn. They rely on the preview camera at zoom 1, where an object's x and y
// are also its place on the screen. The test that zooms out computes its own click point instead.
class PortraitEditorTest : public DialogueFixture {
protected:
    // Both transitions are skipped so that the switch is done within two frames. The result is
    // null when the editor didn't become the current state, so callers assert it first. A test may
    // call this again after rewriting the portrait file: a new editor then reads the new content.
    Ref<Editor> open() {
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
        auto editor = makeRef<Editor>();
        FlxG::switchState(editor);
        frames(2);
        return FlxG::state == editor ? editor : nullptr;
    }
    // A press and release at a point of the screen.
    void click(double x, double y) {
        // The press and the release each get a frame of their own, because input is sampled once
        // per frame and a click needs to be seen in both phases.
        driver->mouseMove(x, y);
        driver->mouseButton(0, true);
        frames(1);
        driver->mouseButton(0, false);
        frames(1);
    }
    void clickOn(const FlxObject& object) { click(object.x + object.width / 2, object.y + object.height / 2); }
    // The tab selected at the release; the editor sees the change a frame later.
    void clickTab(const Ref<Editor>& editor, const std::string& name) {
        for (const auto& tab : editor->UI_mainbox->tabButtons()) {
            if (!tab->label || tab->label->text() != name) continue;
            clickOn(*tab);
            frames(1);
            return;
        }
        // ADD_FAILURE marks the test as failed but doesn't stop it, so the checks after a wrong
        // tab name still run and may fail as well.
        ADD_FAILURE() << "no tab " << name;
    }
    // The shown button of that label in either tab box.
    void clickButton(const Ref<Editor>& editor, const std::string& label) {
        Ref<FlxButton> found;
        // The walk calls itself for nested groups, which is why it is held in a std::function.
        // Hidden members aren't entered, so the buttons on the page of an unselected tab aren't
        // found: a test has to click the right tab first.
        std::function<void(const FlxSpriteGroup&)> walk = [&](const FlxSpriteGroup& group) {
            for (const Ref<FlxSprite>& member : const_cast<FlxSpriteGroup&>(group).members()) {
                if (!member || !member->visible) continue;
                // A later match replaces an earlier one. The type box is walked last, so it would
                // win if both boxes showed the same label.
                if (auto button = refCast<FlxButton>(member); button && button->text() == label) found = button;
                if (auto inner = refCast<FlxSpriteGroup>(member)) walk(*inner);
            }
        };
        walk(*editor->UI_mainbox);
        walk(*editor->UI_typebox);
        // A fatal assertion inside a helper returns from the helper alone. The calling test goes
        // on with its next statement.
        ASSERT_TRUE(found) << "no shown button " << label;
        clickOn(*found);
    }
    // Types into a field through the keyboard, then ENTER ends the typing.
    void type(const Ref<FlxUIInputText>& field, const std::string& text) {
        // The text is added to what the field already holds, so tests that want an exact value
        // empty the field with setText("") beforehand. The closing ENTER gives up the focus, after
        // which keys reach the editor again.
        clickOn(*field);
        driver->text(text);
        frames(1);
        tap(FlxKey::ENTER);
    }
    // The list has to be opened before a row can be clicked. The row counts from 0 over the
    // record's entries, including a null one, which is listed with an empty label.
    void chooseInList(const Ref<Editor>& editor, int row) {
        clickOn(*editor->animationDropDown->header->button);
        ASSERT_TRUE(editor->animationDropDown->isOpen());
        clickOn(*editor->animationDropDown->list.at(static_cast<std::size_t>(row)));
    }
    HeadlessPlatform& platform() { return driver->platform(); }
    static std::string read(const fs::path& path) {
        // Binary mode keeps the line ends as they were written, so the exact layout of a saved
        // file can be compared on each platform.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A sheet of one frame "pose0000", width × 4 px, in the mods folder.
    void writeSheet(const std::string& name, int width) const {
        fs::create_directories("mods/images/dialogue");
        BitmapData(width, 4, true, 0xFF00FF00).savePNG("mods/images/dialogue/" + name + ".png");
        // The one frame covers the whole picture, so the picture's width is also the frame width
        // from which the editor derives the portrait's size. An animation finds it by the prefix
        // "pose".
        write("mods/images/dialogue/" + name + ".xml",
              "<TextureAtlas imagePath=\"" + name + ".png\"><SubTexture name=\"pose0000\" x=\"0\" y=\"0\" width=\"" +
                  std::to_string(width) + "\" height=\"4\"/></TextureAtlas>");
    }
    static std::vector<std::string> listLabels(const Ref<Editor>& editor) {
        std::vector<std::string> labels;
        for (const auto& row : editor->animationDropDown->list) labels.push_back(row->label->text());
        return labels;
    }
    // The names come in a fixed order, left, center, right. Comparing the whole list catches a
    // wrong box and also two boxes checked at once.
    static std::vector<std::string> checkedBoxes(const Ref<Editor>& editor) {
        std::vector<std::string> checked;
        if (editor->leftCheckbox->checked()) checked.push_back("left");
        if (editor->centerCheckbox->checked()) checked.push_back("center");
        if (editor->rightCheckbox->checked()) checked.push_back("right");
        return checked;
    }
    static std::vector<std::string> anims(const Value& record) {
        std::vector<std::string> names;
        // An "animations" value that is missing or is no array gives an empty list. A null entry
        // stays in the result as an empty name, so positions match those in the record.
        if (ArrayRef list = record.getArray("animations"))
            for (const Value& entry : *list) names.push_back(entry.getString("anim"));
        return names;
    }
};

TEST_F(PortraitEditorTest, OpensOnTheDefaultPortraitBesideItsBubbleWithTheSampleTextTyping) {
    auto editor = open();
    ASSERT_TRUE(editor);

    // Cameras: the grey preview below, the transparent overlay as the default list.
    ASSERT_EQ(FlxG::cameras->list.size(), 2u);
    EXPECT_EQ(FlxG::cameras->list[0], editor->camGame);
    EXPECT_EQ(FlxG::cameras->list[1], editor->camOther);
    EXPECT_EQ(editor->camGame->bgColor, 0xFF808080u);
    EXPECT_EQ(editor->camOther->bgColor >> 24, 0u);
    ASSERT_EQ(FlxCamera::defaultCameras.size(), 1u);
    EXPECT_EQ(FlxCamera::defaultCameras[0], editor->camOther);

    // The pack's bf on the right, with the unmirrored "normal" bubble.
    const Ref<DialogueCharacter>& portrait = editor->character;
    EXPECT_EQ(portrait->jsonFile.image, "BF_Dialogue");
    EXPECT_DOUBLE_EQ(portrait->width, BF_WIDTH);
    // 1280 - 350 - 100 = 830: the right side keeps 100 px free between the portrait and the edge
    // of the screen.
    EXPECT_DOUBLE_EQ(portrait->x, FlxG::width - BF_WIDTH - 100);
    EXPECT_DOUBLE_EQ(portrait->y, 60);
    EXPECT_EQ(portrait->currentAnimName(), "talk");
    EXPECT_EQ(editor->box->animation->curAnim->name, "normal");
    EXPECT_FALSE(editor->box->flipX);
    EXPECT_DOUBLE_EQ(editor->box->offset->x, 10);
    EXPECT_DOUBLE_EQ(editor->box->offset->y, 10);
    EXPECT_DOUBLE_EQ(editor->box->x, 70);
    EXPECT_DOUBLE_EQ(editor->box->y, 370);
    EXPECT_EQ(checkedBoxes(editor), std::vector<std::string>{"right"});

    // The sample text: one typed text on the bubble, from its first letter.
    ASSERT_TRUE(editor->daText);
    EXPECT_TRUE(editor->hudGroup->members().contains(editor->daText));
    EXPECT_EQ(editor->daText->text, "Lorem ipsum dolor sit amet");
    EXPECT_TRUE(editor->daText->typed);
    EXPECT_DOUBLE_EQ(editor->daText->typingSpeed, 0.05);
    EXPECT_DOUBLE_EQ(editor->daText->textSize, 0.7);
    EXPECT_DOUBLE_EQ(editor->daText->x, 90);
    EXPECT_DOUBLE_EQ(editor->daText->y, 430);
    EXPECT_FALSE(editor->daText->finishedText);
    // 26 letters at 0.05 s take 1.3 s, about 78 frames, so 120 steps leave a margin without hiding
    // a text that types far too slowly.
    ASSERT_TRUE(stepUntil([&] { return editor->daText->finishedText; }, 120)) << "26 letters at 0.05 s";

    // The ghosts: unseen tinted copies on the same record, talking and idle.
    for (const auto& [ghost, colour, anim] :
         {std::tuple{editor->ghostLoop, 0xFF0000u, "talk"}, std::tuple{editor->ghostIdle, 0x0000FFu, "talk-IDLE"}}) {
        EXPECT_TRUE(ghost->isGhost);
        EXPECT_DOUBLE_EQ(ghost->alpha(), 0);
        EXPECT_EQ(ghost->color() & 0xFFFFFFu, colour);
        EXPECT_EQ(ghost->jsonFile.image, "BF_Dialogue");
        EXPECT_EQ(ghost->currentAnimName(), anim);
        EXPECT_EQ(ghost->getCameras(), std::vector<Ref<FlxCamera>>{editor->camGame});
    }
    ASSERT_TRUE(editor->curSelectedAnim);
    EXPECT_EQ(*editor->curSelectedAnim, "talk");
    EXPECT_EQ(editor->curAnim, 0);
    EXPECT_EQ(editor->currentGhosts, 0);
    EXPECT_FALSE(editor->transitioning);
    EXPECT_FALSE(editor->_file);

    // The four texts on the overlay camera.
    EXPECT_EQ(DialogueCharacterEditorState::TIP_TEXT_MAIN.size(), 136u);
    EXPECT_EQ(DialogueCharacterEditorState::TIP_TEXT_OFFSET.size(), 251u);
    EXPECT_EQ(DialogueCharacterEditorState::TIP_TEXT_MAIN.substr(0, 52),
              "JKLI - Move camera (Hold Shift to move 4x faster)\n\t\n");
    EXPECT_EQ(editor->tipText->text(), DialogueCharacterEditorState::TIP_TEXT_MAIN);
    EXPECT_EQ(editor->tipText->alignment(), "right");
    EXPECT_EQ(editor->tipText->size(), 16);
    EXPECT_DOUBLE_EQ(editor->tipText->fieldWidth(), FlxG::width - 20);
    // The line counts entries from 1 for the reader, while curAnim counts from 0.
    EXPECT_EQ(editor->animText->text(), "Animation: talk (1 / 2) - Press W or S to scroll");
    EXPECT_EQ(editor->offsetLoopText->text(), "Loop: [0,0]");
    EXPECT_EQ(editor->offsetIdleText->text(), "Idle: [0,0]");
    EXPECT_FALSE(editor->offsetLoopText->visible);
    EXPECT_FALSE(editor->offsetIdleText->visible);
    EXPECT_TRUE(editor->animText->visible);
    for (const Ref<FlxText>& text : {editor->tipText, editor->offsetLoopText, editor->offsetIdleText, editor->animText})
        EXPECT_EQ(text->getCameras(), std::vector<Ref<FlxCamera>>{editor->camOther});

    // The tab boxes at the bottom right, on the preview camera.
    EXPECT_DOUBLE_EQ(editor->UI_typebox->x, 900);
    EXPECT_DOUBLE_EQ(editor->UI_typebox->y, 490);
    EXPECT_DOUBLE_EQ(editor->UI_mainbox->x, 1020);
    EXPECT_DOUBLE_EQ(editor->UI_mainbox->y, 420);
    EXPECT_EQ(editor->UI_mainbox->getCameras(), std::vector<Ref<FlxCamera>>{editor->camGame});
    EXPECT_EQ(editor->UI_mainbox->selected_tab_id(), "Character");
    EXPECT_EQ(editor->lastTab, "Character");
    EXPECT_EQ(editor->imageInputText->text(), "BF_Dialogue");
    EXPECT_DOUBLE_EQ(editor->xStepper->value(), 0);
    EXPECT_DOUBLE_EQ(editor->yStepper->value(), 0);
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value(), 1);
    EXPECT_EQ(listLabels(editor), (std::vector<std::string>{"talk", "angry"}));
    EXPECT_EQ(editor->animationArray, (std::vector<std::string>{"talk", "angry"}));
    EXPECT_EQ(editor->blockPressWhileTypingOn,
              (std::vector<Ref<FlxUIInputText>>{editor->animationInputText, editor->loopInputText,
                                                editor->idleInputText, editor->imageInputText}));
    EXPECT_TRUE(FlxG::mouse->visible);

    // Found by name with its three statics.
    const ClassInfo* info = Type::resolveClass("editors.DialogueCharacterEditorState");
    // A wrong class name would give a null pointer here, and the reads below need a real one.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Reflect::getStatic(info, "DEFAULT_TEXT").asString(), "Lorem ipsum dolor sit amet");
    EXPECT_EQ(Reflect::getStatic(info, "TIP_TEXT_OFFSET").asString().size(), 251u);
}

TEST_F(PortraitEditorTest, EachSideHasItsPlaceAndItsBubble) {
    struct Case {
        const char* side;
        double x;  // before position[0]
        const char* bubble;
        bool mirrored;
        std::vector<std::string> checked;
    };
    // "top" stands for an unknown side. It takes the left place but not the left mirroring, and it
    // checks none of the three boxes.
    const Case cases[] = {
        {"left", -60, "normal", true, {"left"}},
        {"right", 1280 - BF_WIDTH - 100, "normal", false, {"right"}},
        {"center", (1280 - BF_WIDTH) / 2, "center", false, {"center"}},
        {"top", -60, "normal", false, {}},
    };
    auto editor = open();
    ASSERT_TRUE(editor);
    for (const Case& c : cases) {
        // Each side is tried in an unmoved and in a moved view, because the portrait's place is
        // the sum of side, position and view. For "right" in the moved view that is 830 + 15 + 30
        // = 875 in x and 60 - 5 - 40 = 15 in y.
        for (const auto& [viewX, viewY] : {std::pair{0.0, 0.0}, std::pair{30.0, -40.0}}) {
            SCOPED_TRACE(std::string(c.side) + " view " + std::to_string(viewX));
            editor->mainGroup->x = viewX;
            editor->mainGroup->y = viewY;
            editor->record.asRecord()->set("dialogue_pos", c.side);
            editor->record.asRecord()->set("position", Value(ValueArray::make({15, -5})));
            editor->updateCharTypeBox();
            EXPECT_DOUBLE_EQ(editor->character->x, c.x + 15 + viewX);
            EXPECT_DOUBLE_EQ(editor->character->y, 60 - 5 + viewY);
            EXPECT_EQ(editor->box->animation->curAnim->name, c.bubble);
            EXPECT_EQ(editor->box->flipX, c.mirrored);
            // The offset rule of the dialogue box: (10, 0), 10 lower unmirrored.
            EXPECT_DOUBLE_EQ(editor->box->offset->y, c.mirrored ? 0 : 10);
            EXPECT_EQ(checkedBoxes(editor), c.checked);
        }
    }
    // A missing position, or a short one, reads 0 for what is missing.
    editor->mainGroup->x = editor->mainGroup->y = 0;
    editor->record.asRecord()->set("dialogue_pos", "left");
    // With [7] the x part is used and y counts as 0. A file may therefore hold half a pair without
    // upsetting the placement.
    editor->record.asRecord()->set("position", Value(ValueArray::make({7})));
    editor->reloadCharacter();
    EXPECT_DOUBLE_EQ(editor->character->x, -60 + 7);
    EXPECT_DOUBLE_EQ(editor->character->y, 60);
    editor->record.asRecord()->remove("position");
    editor->reloadCharacter();
    EXPECT_DOUBLE_EQ(editor->character->x, -60);
}

TEST_F(PortraitEditorTest, TheSheetIsDrawnAtSeventyPercentOfItsWidthTimesTheScale) {
    writeSheet("Wide", 400);
    writeSheet("Narrow", 101);
    auto editor = open();
    ASSERT_TRUE(editor);
    struct Case {
        const char* image;
        Value scale;  // null: no "scale" key
        double width;
    };
    // The width is frame width * 0.7 * scale, cut to a whole number: 400 * 0.7 * 1.5 = 420, and
    // 101 * 0.7 = 70.7 becomes 70. A missing or zero scale leaves the sheet at its full 400. The
    // last row repeats the first to show that scaling comes back after an unscaled one.
    const Case cases[] = {
        {"Wide", 1.5, 420}, {"Narrow", 1, 70}, {"Wide", Value(), 400}, {"Wide", 0, 400}, {"Wide", 1.5, 420},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.image) + " " + c.scale.toString());
        editor->record.asRecord()->set("image", c.image);
        editor->record.asRecord()->set("dialogue_pos", "right");
        if (c.scale.isNull()) editor->record.asRecord()->remove("scale");
        else editor->record.asRecord()->set("scale", c.scale);
        editor->reloadCharacter();
        for (const Ref<DialogueCharacter>& sprite : {editor->character, editor->ghostLoop, editor->ghostIdle}) {
            EXPECT_EQ(sprite->frameWidth, c.image == std::string("Wide") ? 400 : 101);
            EXPECT_DOUBLE_EQ(sprite->width, c.width);
        }
        // The place on the right depends on the width just computed, so the portrait has to be
        // sized before it is placed: 1280 - 420 - 100 = 760 for the first row.
        EXPECT_DOUBLE_EQ(editor->character->x, 1280 - c.width - 100);
    }

    // No such sheet, or one outside the content folders: no frames, placed
    // as if 0 px wide, the record and its name kept.
    for (const char* image : {"Nowhere", "../../../outside"}) {
        SCOPED_TRACE(image);
        // The trace is emptied in each pass, so the check after the loop sees the lines of the
        // last name alone, the one that climbs out of the folders.
        trace.clear();
        editor->record.asRecord()->set("image", image);
        editor->reloadCharacter();
        for (const Ref<DialogueCharacter>& sprite : {editor->character, editor->ghostLoop, editor->ghostIdle})
            EXPECT_EQ(sprite->frames, nullptr);
        EXPECT_DOUBLE_EQ(editor->character->x, 1280 - 100);
        EXPECT_EQ(editor->record.getString("image"), image);
        // The animation line comes from the record and not from the sheet, so it still counts the
        // entries when no picture could be loaded.
        EXPECT_EQ(editor->animText->text(), "Animation: talk (1 / 2) - Press W or S to scroll");
        // Two frames are run on purpose: updating and drawing a sprite whose frames are null must
        // get through.
        frames(2);
    }
    EXPECT_TRUE(trace.contains("Rejected path: ")) << "the climbing name is refused";
}

TEST_F(PortraitEditorTest, ReloadTextLeavesOneSampleTextTypingFromItsStart) {
    auto editor = open();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(stepUntil([&] { return editor->daText->finishedText; }, 120));
    // These references keep the replaced texts alive, so their exists flag can still be read after
    // the editor has let go of them.
    const Ref<Alphabet> first = editor->daText;
    const int members = editor->hudGroup->length();
    editor->reloadText();
    const Ref<Alphabet> second = editor->daText;
    // Two reloads without a frame between them are the hard case: the second has to clear away a
    // text that hasn't been updated once.
    editor->reloadText();
    frames(1);
    EXPECT_NE(editor->daText, first);
    EXPECT_NE(editor->daText, second);
    EXPECT_FALSE(first->exists);
    EXPECT_FALSE(second->exists);
    EXPECT_EQ(editor->hudGroup->length(), members) << "the emptied slot is used again";
    int texts = 0;
    for (const auto& member : editor->hudGroup->members())
        if (refCast<Alphabet>(member)) ++texts;
    EXPECT_EQ(texts, 1);
    EXPECT_FALSE(editor->daText->finishedText);
    // After a single frame at most one letter can stand, which tells a text that starts over from
    // one that was merely moved or copied.
    EXPECT_LE(editor->daText->lettersArray.size(), 1u);
    EXPECT_DOUBLE_EQ(editor->daText->x, 90);
    ASSERT_TRUE(stepUntil([&] { return editor->daText->finishedText; }, 120));
}

TEST_F(PortraitEditorTest, SideBoxesActAsOneChoiceAndMoveThePortraitAtOnce) {
    auto editor = open();
    ASSERT_TRUE(editor);
    ASSERT_EQ(checkedBoxes(editor), std::vector<std::string>{"right"});
    clickOn(*editor->leftCheckbox->box);
    EXPECT_EQ(checkedBoxes(editor), std::vector<std::string>{"left"});
    EXPECT_EQ(editor->record.getString("dialogue_pos"), "left");
    EXPECT_DOUBLE_EQ(editor->character->x, -60);
    EXPECT_TRUE(editor->box->flipX);
    // The boxes behave like radio buttons: a click on the checked one must not leave the portrait
    // without a side.
    clickOn(*editor->leftCheckbox->box);
    EXPECT_EQ(checkedBoxes(editor), std::vector<std::string>{"left"}) << "a second click keeps it";
    // This click goes to the label instead of the square, as both parts of a check box take the
    // mouse.
    clickOn(*editor->centerCheckbox->getLabel());
    EXPECT_EQ(checkedBoxes(editor), std::vector<std::string>{"center"});
    EXPECT_EQ(editor->box->animation->curAnim->name, "center");
    EXPECT_DOUBLE_EQ(editor->character->x, (1280 - BF_WIDTH) / 2);
}

TEST_F(PortraitEditorTest, SteppersMoveAndScaleThePortraitWithinTheirLimits) {
    // The values start one step or less from their limits, so two clicks test the step and the
    // stop together. The key "extra" is unknown to the editor and is there to show that edits
    // leave it alone.
    writePortrait("bf", "left", R"(, "position": [1990, -1990], "scale": 9.95, "extra": {"kept": true})");
    auto editor = open();
    ASSERT_TRUE(editor);
    const double startX = editor->character->x;
    ASSERT_DOUBLE_EQ(startX, -60 + 1990);
    ASSERT_DOUBLE_EQ(editor->scaleStepper->value(), 9.95);

    // The first click goes from 1990 to 2000 and the second has to stay there. The record and the
    // portrait are checked too, since the stepper alone could be right while they lag behind.
    for (int i = 0; i < 2; ++i) clickOn(*editor->xStepper->button_plus);
    EXPECT_DOUBLE_EQ(editor->xStepper->value(), 2000) << "10 per click, stopping at 2000";
    EXPECT_DOUBLE_EQ(editor->record.get("position").at(0).toFloat(), 2000);
    EXPECT_DOUBLE_EQ(editor->character->x, -60 + 2000);
    for (int i = 0; i < 2; ++i) clickOn(*editor->yStepper->button_minus);
    EXPECT_DOUBLE_EQ(editor->yStepper->value(), -2000);
    EXPECT_DOUBLE_EQ(editor->character->y, 60 - 2000);

    for (int i = 0; i < 2; ++i) clickOn(*editor->scaleStepper->button_plus);
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value(), 10);
    EXPECT_DOUBLE_EQ(editor->record.getFloat("scale"), 10);
    // toInt32 repeats the cut to whole pixels used for the size: 500 * 0.7 * 10 = 3500 here, and
    // 52.5 becomes 52 for scale 0.15 further down.
    EXPECT_DOUBLE_EQ(editor->character->width, toInt32(500 * 0.7 * 10));
    editor->scaleStepper->setValue(0.15);
    for (int i = 0; i < 2; ++i) clickOn(*editor->scaleStepper->button_minus);
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value(), 0.1);
    clickOn(*editor->scaleStepper->button_plus);
    // In doubles 0.1 + 0.05 is 0.15000000000000002. The field has to show the rounded value and
    // not the long tail.
    EXPECT_EQ(editor->scaleStepper->text_field->text(), "0.15");
    EXPECT_DOUBLE_EQ(editor->character->width, toInt32(500 * 0.7 * 0.15));
    EXPECT_TRUE(editor->record.get("extra").getBool("kept")) << "keys the editor does not know stay";

    // A file without position and scale: the steppers start at 0, 0 and 1
    // and the first click makes the pair whole.
    write("mods/images/dialogue/bf.json", R"({"image": "BF_Dialogue", "dialogue_pos": "left"})");
    editor = open();
    ASSERT_TRUE(editor);
    EXPECT_DOUBLE_EQ(editor->xStepper->value(), 0);
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value(), 1);
    // Just y is clicked, yet the record needs both numbers. The missing x is filled with 0, which
    // gives [0,10].
    clickOn(*editor->yStepper->button_plus);
    EXPECT_EQ(Json::stringify(editor->record.get("position")), "[0,10]");
}

TEST_F(PortraitEditorTest, TheImageFieldWritesTheRecordAndReloadImageShowsIt) {
    PresenceFolder presence;
    FakePresenceService service(presence.path());
    service.start();
    DiscordClient::initialize();
    // The presence messages arrive outside the game's frames, so this waits in real time: 250
    // tries of 20 ms, about 5 s at most. Each try keeps the last activity message (opcode 1) and
    // compares that one, so an older message with the same text doesn't count once a newer one is
    // there.
    auto lastActivityHas = [&](const std::string& text) {
        for (int tries = 0; tries < 250; ++tries) {
            std::string last;
            for (const ReceivedFrame& frame : service.frames())
                if (frame.opcode == 1) last = frame.payload;
            if (last.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };

    // The test waits for the first message before it opens the editor, so a later failure points
    // at the editor's text and not at a connection still being made.
    ASSERT_TRUE(lastActivityHas("In the Menus")) << "the presence is up";
    writeSheet("Wide", 400);
    auto editor = open();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(lastActivityHas(R"("state":"Editting: BF_Dialogue")"));
    EXPECT_TRUE(lastActivityHas(R"("details":"Dialogue Character Editor")"));

    editor->imageInputText->setText("");
    type(editor->imageInputText, "Wide");
    EXPECT_EQ(editor->record.getString("image"), "Wide");
    // Typing changes the record at once, but the sprites keep their sheet. This way half a file
    // name isn't looked up at each letter.
    EXPECT_DOUBLE_EQ(editor->character->width, BF_WIDTH) << "the old sheet until Reload Image";
    clickButton(editor, "Reload Image");
    // 400 * 0.7 * 1 = 280, since the default portrait has scale 1 and the new sheet is 400 px
    // wide.
    EXPECT_DOUBLE_EQ(editor->character->width, 280);
    EXPECT_TRUE(lastActivityHas(R"("state":"Editting: Wide")"));
    // The presence client is static, so it is shut down and its flag cleared for the tests that
    // run after this one.
    DiscordClient::shutdown();
    DiscordClient::isInitialized = false;
}

TEST_F(PortraitEditorTest, NoAntialiasingChangesThePortraitOnly) {
    auto editor = open();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->character->antialiasing);
    // The box is looked up by its label: the tab menu holds pages, each page holds widgets, and
    // the cast passes over those of other types.
    Ref<FlxUICheckBox> noSmoothing;
    for (const Ref<FlxSprite>& page : editor->UI_mainbox->members())
        if (auto widgets = refCast<FlxSpriteGroup>(page))
            for (const Ref<FlxSprite>& member : widgets->members())
                if (auto box = refCast<FlxUICheckBox>(member); box && box->getLabel()->text() == "No Antialiasing")
                    noSmoothing = box;
    ASSERT_TRUE(noSmoothing);
    EXPECT_FALSE(noSmoothing->checked());
    clickOn(*noSmoothing->box);
    EXPECT_TRUE(noSmoothing->checked());
    EXPECT_TRUE(editor->record.getBool("no_antialiasing"));
    EXPECT_FALSE(editor->character->antialiasing);
    // The setting belongs to the portrait being previewed. The ghosts are drawing aids and stay
    // smooth.
    EXPECT_TRUE(editor->ghostLoop->antialiasing);
    EXPECT_TRUE(editor->ghostIdle->antialiasing);
}

TEST_F(PortraitEditorTest, AddUpdateAppendsANewEntryOrUpdatesTheOneOfThatName) {
    writePortrait("bf", "right");
    auto editor = open();
    ASSERT_TRUE(editor);
    clickTab(editor, "Animations");
    // Selecting the second entry first matters: if the list were rebuilt with its default first
    // row, the later check for "angry" would fail.
    chooseInList(editor, 1);
    ASSERT_EQ(editor->animationDropDown->get_selectedLabel(), "angry");

    editor->animationInputText->setText("happy");
    editor->loopInputText->setText("BF talk loop");
    editor->idleInputText->setText("BF talk idle");
    clickButton(editor, "Add/Update");
    EXPECT_EQ(anims(editor->record), (std::vector<std::string>{"talk", "angry", "happy"}));
    const Value added = editor->record.get("animations").at(2);
    // A record keeps its keys in the order in which they were set, and the file is written in that
    // order, so this also fixes the layout of a new entry in the saved file.
    EXPECT_EQ(added.asRecord()->keys(),
              (std::vector<std::string>{"loop_name", "idle_offsets", "idle_name", "anim", "loop_offsets"}));
    EXPECT_EQ(Json::stringify(added.get("loop_offsets")), "[0,0]");
    EXPECT_EQ(Json::stringify(added.get("idle_offsets")), "[0,0]");
    EXPECT_EQ(listLabels(editor), (std::vector<std::string>{"talk", "angry", "happy"}));
    EXPECT_EQ(editor->animationDropDown->get_selectedLabel(), "angry") << "the selection kept";
    ASSERT_NE(editor->character->expression("happy"), nullptr);
    EXPECT_TRUE(editor->ghostLoop->animation->exists("happy"));
    // Adding an entry rebuilds the sprites' animations. The portrait must still have a running
    // animation afterwards and not stand without one.
    EXPECT_EQ(editor->character->currentAnimName(), "talk") << "the portrait goes on as it was";
    ASSERT_TRUE(editor->character->animation->curAnim);

    // An existing name typed with blanks: that entry's two names, no new entry.
    editor->animationInputText->setText("  angry ");
    editor->loopInputText->setText("BF talk loop ");
    editor->idleInputText->setText("BF talk idle");
    clickButton(editor, "Add/Update");
    EXPECT_EQ(anims(editor->record), (std::vector<std::string>{"talk", "angry", "happy"}));
    const Value angry = editor->record.get("animations").at(1);
    EXPECT_EQ(angry.getString("loop_name"), "BF talk loop ") << "as typed";
    EXPECT_EQ(angry.getString("idle_name"), "BF talk idle");
    EXPECT_EQ(Json::stringify(angry.get("loop_offsets")), "[1,2]") << "the offsets stay";
    // The selected entry plays again in its new frames (the talking prefix
    // as typed names none, so only the idle one shows).
    EXPECT_EQ(editor->ghostIdle->currentAnimName(), "angry-IDLE");
    // 3 is the x of "idle_offsets" [3,4]. The offset is applied again when the entry is replayed
    // with its new frames.
    EXPECT_DOUBLE_EQ(editor->ghostIdle->offset->x, 3);
    EXPECT_FALSE(editor->ghostLoop->animation->exists("angry"));
}

TEST_F(PortraitEditorTest, ChoosingInTheListFillsTheFieldsAndTheOffsetLines) {
    writePortrait("bf", "right");
    auto editor = open();
    ASSERT_TRUE(editor);
    clickTab(editor, "Animations");
    chooseInList(editor, 1);
    EXPECT_EQ(editor->curSelectedAnim, std::optional<std::string>("angry"));
    EXPECT_EQ(editor->animationInputText->text(), "angry");
    EXPECT_EQ(editor->loopInputText->text(), "BF angry loop");
    EXPECT_EQ(editor->idleInputText->text(), "BF angry idle");
    EXPECT_EQ(editor->offsetLoopText->text(), "Loop: [1,2]");
    EXPECT_EQ(editor->offsetIdleText->text(), "Idle: [3,4]");
    // One choice in the list sets the fields, the offset lines and both ghosts. The talking ghost
    // plays the bare name and the idle one the name with "-IDLE".
    EXPECT_EQ(editor->ghostLoop->currentAnimName(), "angry");
    EXPECT_EQ(editor->ghostIdle->currentAnimName(), "angry-IDLE");
    EXPECT_DOUBLE_EQ(editor->ghostIdle->offset->x, 3);

    // An id that reads as no integer is 0; one outside the list changes nothing.
    const std::pair<const char*, const char*> ids[] = {{"x", "talk"}, {"", "talk"}, {"7", "angry"}, {"-1", "angry"}};
    for (const auto& [id, selected] : ids) {
        // Starting each row from "angry" makes both outcomes visible: "x" and "" move to entry 0,
        // "talk", while 7 and -1 leave "angry" as it was.
        editor->curSelectedAnim = "angry";
        editor->selectAnimation(id);
        EXPECT_EQ(editor->curSelectedAnim, std::optional<std::string>(selected)) << "'" << id << "'";
    }
}

TEST_F(PortraitEditorTest, RemoveTakesTheEntryOfTheNameAndKeepsOrMovesTheSelection) {
    struct Case {
        const char* name;
        int selectedRow;
        std::vector<std::string> left;
        const char* selectedAfter;
        const char* ghostAfter;
    };
    const Case cases[] = {
        {"angry", 1, {"talk", "happy"}, "talk", "talk"},     // the selected one: the first remaining
        {" happy ", 1, {"talk", "angry"}, "angry", "angry"},  // another: the selection stays
        {"nothing", 1, {"talk", "angry", "happy"}, "angry", "angry"},
    };
    // The null entry sits at index 1, so the entries after it are shifted: "angry" is at 2 and
    // "happy" at 3. Removal has to get past it without reading a name from it.
    const std::string three = R"([
        {"anim": "talk", "loop_name": "BF talk loop", "idle_name": "BF talk idle"},
        null,
        {"anim": "angry", "loop_name": "BF angry loop", "idle_name": "BF angry idle"},
        {"anim": "happy", "loop_name": "BF talk loop", "idle_name": "BF talk idle"}])";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePortrait("bf", "right", "", three);
        auto editor = open();
        ASSERT_TRUE(editor);
        clickTab(editor, "Animations");
        chooseInList(editor, c.selectedRow + 1);  // the null entry is listed as ""
        ASSERT_EQ(editor->animationDropDown->get_selectedLabel(), "angry");
        editor->animationInputText->setText(c.name);
        clickButton(editor, "Remove");
        // The null entry survives and counts as one more name, an empty one. Removing "angry"
        // leaves "talk", "" and "happy", which is 2 + 1.
        EXPECT_EQ(anims(editor->record).size(), c.left.size() + 1);
        std::vector<std::string> named;
        for (const std::string& name : anims(editor->record))
            if (!name.empty()) named.push_back(name);
        EXPECT_EQ(named, c.left);
        EXPECT_EQ(editor->animationDropDown->get_selectedLabel(), c.selectedAfter);
        EXPECT_EQ(editor->ghostLoop->currentAnimName(), c.ghostAfter);
        // Two named entries left out of three means that something was removed. The name field is
        // emptied in that case alone, so a name that matched nothing stays there to be corrected.
        const bool removed = c.left.size() == 2;
        EXPECT_EQ(editor->animationInputText->text(), removed ? "" : c.name);
        // The list may now show "talk" while curSelectedAnim still names the removed "angry". Code
        // that uses curSelectedAnim must therefore expect that no entry has that name.
        EXPECT_EQ(editor->curSelectedAnim, std::optional<std::string>("angry")) << "not changed by Remove";
    }
}

TEST_F(PortraitEditorTest, ARecordWithoutEntriesShowsTheFirstFrameAndTheErrorLine) {
    writePortrait("bf", "right", "", "[]");
    auto editor = open();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->animText->text(), "ERROR! NO ANIMATIONS FOUND");
    // The list isn't left without rows: one row with an empty label takes the place of the
    // entries.
    EXPECT_EQ(listLabels(editor), std::vector<std::string>{""});
    EXPECT_FALSE(editor->curSelectedAnim);
    for (const Ref<DialogueCharacter>& sprite : {editor->character, editor->ghostLoop, editor->ghostIdle}) {
        EXPECT_EQ(sprite->animation->curAnim, nullptr);
        ASSERT_TRUE(sprite->frame);
        // With no animation to play, a sprite shows the first frame of its sheet. The frame
        // pointer is asserted before its name is read.
        EXPECT_EQ(sprite->frame->name, sprite->frames->frames[0]->name);
    }
    EXPECT_FALSE(trace.contains("Offsets not found!")) << "nothing was played";
    frames(3);

    // Removing the last entry comes to the same.
    writePortrait("bf", "right", "", R"([{"anim": "talk", "loop_name": "BF talk loop", "idle_name": "BF talk idle"}])");
    editor = open();
    ASSERT_TRUE(editor);
    clickTab(editor, "Animations");
    editor->animationInputText->setText("talk");
    clickButton(editor, "Remove");
    EXPECT_EQ(Json::stringify(editor->record.get("animations")), "[]");
    EXPECT_EQ(listLabels(editor), std::vector<std::string>{""});
    EXPECT_EQ(editor->curSelectedAnim, std::optional<std::string>("talk"));
    for (const Ref<DialogueCharacter>& sprite : {editor->character, editor->ghostLoop, editor->ghostIdle})
        EXPECT_EQ(sprite->animation->curAnim, nullptr);
    // The reload writes the animation line anew from the emptied record, which must give the same
    // error text as a file that had no entries from the start.
    editor->reloadCharacter();
    EXPECT_EQ(editor->animText->text(), "ERROR! NO ANIMATIONS FOUND");
    frames(3);
}

TEST_F(PortraitEditorTest, TheSuggestedNameIsTheImageFieldsFirstPartInLowerCase) {
    // The name is the part after the slash and before the first underscore, without blanks and in
    // lower case. " Big Guy_x " gives "BigGuy" and so "bigguy.json". An image that starts with an
    // underscore leaves nothing before it, hence ".json".
    const std::pair<const char*, const char*> cases[] = {
        {"bf_happy", "bf.json"}, {"Senpai", "senpai.json"}, {" Big Guy_x ", "bigguy.json"}, {"a/b_c", "b.json"},
        {"_x", ".json"},
    };
    auto editor = open();
    ASSERT_TRUE(editor);
    for (const auto& [image, suggested] : cases) {
        editor->imageInputText->setText(image);
        editor->saveCharacter();
        ASSERT_FALSE(platform().dialogRequests().empty());
        // Requests pile up over the loop, so the last one belongs to the current row.
        EXPECT_EQ(platform().dialogRequests().back().suggestedName, suggested) << image;
        EXPECT_EQ(platform().dialogRequests().back().kind, FileDialogRequest::Kind::Save);
    }
}

TEST_F(PortraitEditorTest, SavingWritesTheRecordAsHeldWithATypedImageName) {
    // The keys stand in an unusual order and two of them, "mystery" and "note", mean nothing to
    // the editor. That makes it visible if saving rebuilt the record from known fields instead of
    // writing the one it holds.
    write("mods/images/dialogue/bf.json", R"({"scale": 1, "mystery": [1, {"a": 2}], "image": "BF_Dialogue",
        "dialogue_pos": "right", "animations": [{"idle_name": "BF talk idle", "anim": "talk",
        "loop_name": "BF talk loop", "loop_offsets": [3, 4], "idle_offsets": [0, 0], "note": "x"}]})");
    auto editor = open();
    ASSERT_TRUE(editor);
    editor->imageInputText->setText("");
    type(editor->imageInputText, "Senpai_new");
    const fs::path target = fs::current_path() / "saved.json";
    // The answer has to be queued before the click, because the dialog takes it when it opens. The
    // frame after the click gives the editor its turn to act on the answer.
    platform().queueDialogAnswer(target.string());
    clickButton(editor, "Save Character");
    frames(1);
    EXPECT_EQ(platform().dialogRequests().back().suggestedName, "senpai.json");
    const std::string text = read(target);
    // The first 15 characters fix the layout: one tab of indentation, a blank after the colon, and
    // the number written as 1 and not as 1.0.
    EXPECT_EQ(text.substr(0, 15), "{\n\t\"scale\": 1,\n");
    Value saved = Json::parse(text).value;
    ASSERT_TRUE(saved.isRecord());
    // Typing a new image name replaced the value in place, so "image" keeps its third position.
    EXPECT_EQ(saved.asRecord()->keys(),
              (std::vector<std::string>{"scale", "mystery", "image", "dialogue_pos", "animations"}));
    EXPECT_EQ(saved.getString("image"), "Senpai_new");
    EXPECT_EQ(Json::stringify(saved.get("mystery")), R"([1,{"a":2}])");
    EXPECT_EQ(saved.get("animations").at(0).asRecord()->keys(),
              (std::vector<std::string>{"idle_name", "anim", "loop_name", "loop_offsets", "idle_offsets", "note"}));
    EXPECT_FALSE(editor->_file);

    // A save that cannot be written traces one line and forgets the dialog.
    platform().queueDialogAnswer((fs::current_path() / "no-folder" / "x.json").string());
    editor->saveCharacter();
    frames(1);
    EXPECT_TRUE(trace.contains("Problem saving file"));
    EXPECT_FALSE(editor->_file);
}

TEST_F(PortraitEditorTest, LoadingTakesAFileWithASideAndKeepsTheViewAndTheSmoothingBox) {
    writePortrait("bf", "left");
    writeSheet("Wide", 400);
    auto editor = open();
    ASSERT_TRUE(editor);
    ASSERT_EQ(checkedBoxes(editor), std::vector<std::string>{"left"});
    editor->mainGroup->x = 20;
    // The text is typed out first, so an unfinished text after the load proves that it was started
    // again.
    ASSERT_TRUE(stepUntil([&] { return editor->daText->finishedText; }, 120));
    const Ref<Alphabet> typedBefore = editor->daText;

    const fs::path chosen = fs::current_path() / "mine.json";
    write("mine.json", R"({"image": "Wide", "dialogue_pos": "right", "no_antialiasing": true,
        "position": [30, 40], "scale": 1.5, "unknown": "kept",
        "animations": [{"anim": "pose", "loop_name": "pose", "idle_name": "pose", "loop_offsets": [2, 3]}]})");
    // The file is handed over by a queued dialog answer. Its side, size, position and entries all
    // differ from the first portrait, so each check below would notice a part that wasn't
    // refreshed.
    platform().queueDialogAnswer(chosen.string());
    clickButton(editor, "Load Character");
    frames(1);
    EXPECT_TRUE(trace.contains("Successfully loaded file: mine"));
    EXPECT_FALSE(editor->_file);
    EXPECT_EQ(editor->record.getString("unknown"), "kept");
    EXPECT_EQ(checkedBoxes(editor), std::vector<std::string>{"right"});
    EXPECT_DOUBLE_EQ(editor->character->width, 420);
    // The sum is 1280 - 420 - 100 = 800, then +30 from the file's position and +20 from the view
    // moved earlier: 850.
    EXPECT_DOUBLE_EQ(editor->character->x, 1280 - 420 - 100 + 30 + 20) << "the view stays moved";
    EXPECT_DOUBLE_EQ(editor->character->y, 60 + 40);
    EXPECT_EQ(editor->box->animation->curAnim->name, "normal");
    EXPECT_FALSE(editor->box->flipX);
    EXPECT_NE(editor->daText, typedBefore);
    EXPECT_FALSE(editor->daText->finishedText) << "the sample text types again";
    EXPECT_EQ(editor->imageInputText->text(), "Wide");
    EXPECT_DOUBLE_EQ(editor->xStepper->value(), 30);
    EXPECT_DOUBLE_EQ(editor->yStepper->value(), 40);
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value(), 1.5);
    EXPECT_EQ(listLabels(editor), std::vector<std::string>{"pose"});
    EXPECT_EQ(editor->animText->text(), "Animation: pose (1 / 1) - Press W or S to scroll");
    EXPECT_EQ(editor->offsetLoopText->text(), "Loop: [2,3]");
    EXPECT_EQ(editor->UI_mainbox->selected_tab_id(), "Character");
    // The smoothing box and the portrait's smoothing stay; the value is saved as loaded.
    EXPECT_TRUE(editor->character->antialiasing);
    const fs::path target = fs::current_path() / "out.json";
    platform().queueDialogAnswer(target.string());
    editor->saveCharacter();
    frames(1);
    // The portrait is still drawn smooth, but the record holds the file's value. Saving has to
    // write the record's value, not the state of the box.
    EXPECT_TRUE(Json::parse(read(target)).value.getBool("no_antialiasing"));

    // Refused without a word: no side, a side that is no text, no JSON, no file.
    const Value kept = editor->record;
    for (const char* text : {R"({"image": "BF_Dialogue"})", R"({"image": "BF_Dialogue", "dialogue_pos": 3})",
                             R"({"dialogue_pos": null})", "{not json", ""}) {
        SCOPED_TRACE(text);
        trace.clear();
        // The empty string marks the last case: the file is removed, so the dialog returns a path
        // that can't be read.
        if (*text) write("mine.json", text);
        else fs::remove("mine.json");
        platform().queueDialogAnswer(chosen.string());
        editor->loadCharacter();
        frames(1);
        EXPECT_EQ(editor->record, kept) << "the same record";
        EXPECT_FALSE(trace.contains("Successfully loaded file"));
        EXPECT_EQ(checkedBoxes(editor), std::vector<std::string>{"right"});
        EXPECT_FALSE(editor->_file);
    }

    trace.clear();
    // An answer of nullopt is the user closing the dialog without a choice. It leaves one trace
    // line, unlike the refused files above.
    platform().queueDialogAnswer(std::nullopt);
    editor->loadCharacter();
    frames(1);
    EXPECT_TRUE(trace.contains("Cancelled file loading."));
    EXPECT_EQ(editor->record, kept);
}

TEST_F(PortraitEditorTest, AFileOfWrongTypesIsTakenAndEditedWithoutFault) {
    auto editor = open();
    ASSERT_TRUE(editor);
    // Only the side has to be of the right type for a file to be taken. Each other key here has a
    // wrong one, and each has to fall back on its own: empty name, scale 1, position 0, no
    // entries.
    write("odd.json", R"({"dialogue_pos": "left", "image": 5, "scale": "big", "position": {"x": 1},
        "animations": "none", "no_antialiasing": "yes"})");
    platform().queueDialogAnswer((fs::current_path() / "odd.json").string());
    editor->loadCharacter();
    frames(1);
    ASSERT_EQ(editor->record.get("animations").asString(), "none");
    EXPECT_EQ(editor->imageInputText->text(), "");
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value(), 1);
    EXPECT_DOUBLE_EQ(editor->character->x, -60);
    EXPECT_EQ(editor->animText->text(), "ERROR! NO ANIMATIONS FOUND");

    clickOn(*editor->xStepper->button_plus);
    // The click doesn't try to change the object {"x": 1}: it replaces the whole value with a
    // proper pair, 0 + 10 and 0.
    EXPECT_EQ(Json::stringify(editor->record.get("position")), "[10,0]");
    clickTab(editor, "Animations");
    editor->animationInputText->setText("talk");
    editor->loopInputText->setText("BF talk loop");
    editor->idleInputText->setText("BF talk idle");
    // Remove comes first, while "animations" is still the text "none", and has to do nothing.
    // Add/Update then puts an array in its place, which holds the new entry alone.
    clickButton(editor, "Remove");
    clickButton(editor, "Add/Update");
    EXPECT_EQ(anims(editor->record), std::vector<std::string>{"talk"});
    EXPECT_EQ(listLabels(editor), std::vector<std::string>{"talk"});
    frames(3);
}

// ---- The frame's keys ----

// Three entries whose talking and idle prefixes differ.
const char* THREE_ENTRIES = R"([
    {"anim": "talk", "loop_name": "BF talk loop", "loop_offsets": [0, 0], "idle_name": "BF talk idle", "idle_offsets": [0, 0]},
    {"anim": "angry", "loop_name": "BF angry loop", "loop_offsets": [0, 0], "idle_name": "BF angry idle", "idle_offsets": [0, 0]},
    {"anim": "short", "loop_name": "BF angry loop", "loop_offsets": [5], "idle_name": "BF talk idle"}])";

// These tests add held keys to the editor helpers. A key released by hold() or withShift() is
// noticed in the next frame, so a test that needs the release to have taken effect steps once
// more.
class PortraitEditorKeysTest : public PortraitEditorTest {
protected:
    void hold(int key, int frameCount) {
        driver->keyDown(key);
        frames(frameCount);
        driver->keyUp(key);
    }
    void withShift(const std::function<void()> keys) {
        driver->keyDown(FlxKey::SHIFT);
        keys();
        driver->keyUp(FlxKey::SHIFT);
    }
    // The offsets are compared as compact JSON, which shows the number of values and whether they
    // are integers. The record must have an "animations" array, since the pointer is used without
    // a check.
    std::string offsets(const Ref<Editor>& editor, const std::string& anim, const char* key) {
        for (const Value& entry : *editor->record.getArray("animations"))
            if (entry.getString("anim") == anim) return Json::stringify(entry.get(key));
        return "none";
    }
};

TEST_F(PortraitEditorKeysTest, ViewKeysPanTheViewAndRPutsItBack) {
    auto editor = open();
    ASSERT_TRUE(editor);
    const double portraitX = editor->character->x, portraitY = editor->character->y;
    struct Case {
        int key;
        double dx, dy;
    };
    const Case cases[] = {{FlxKey::J, 1, 0}, {FlxKey::I, 0, 1}, {FlxKey::L, -1, 0}, {FlxKey::K, 0, -1}};
    for (const Case& c : cases) {
        for (const bool fast : {false, true}) {
            SCOPED_TRACE(FlxKey::toString(c.key) + (fast ? " with SHIFT" : ""));
            // R puts the view back to 0, 0 before each pass, so that the distances don't add up
            // from case to case.
            tap(FlxKey::R);
            ASSERT_DOUBLE_EQ(editor->character->x, portraitX);
            if (fast) driver->keyDown(FlxKey::SHIFT);
            hold(c.key, 60);  // one second
            driver->keyUp(FlxKey::SHIFT);
            frames(1);
            // The speed is in pixels per second: 60 frames at 300 give 300 px, and SHIFT makes it
            // four times as much, 1200. J moves the content to the right, as if the camera went
            // left.
            const double speed = fast ? 1200 : 300;
            EXPECT_NEAR(editor->mainGroup->x, c.dx * speed, 1e-6);
            EXPECT_NEAR(editor->mainGroup->y, c.dy * speed, 1e-6);
            EXPECT_NEAR(editor->character->x, portraitX + c.dx * speed, 1e-6);
            EXPECT_NEAR(editor->character->y, portraitY + c.dy * speed, 1e-6);
            EXPECT_NEAR(editor->box->x, 70 + c.dx * speed, 1e-6) << "the bubble follows";
            EXPECT_NEAR(editor->daText->x, 90 + c.dx * speed, 1e-6) << "the text follows";
            EXPECT_DOUBLE_EQ(editor->ghostLoop->x, editor->character->x) << "the ghosts follow";
            EXPECT_DOUBLE_EQ(editor->ghostIdle->y, editor->character->y);
        }
    }
    // A reloaded portrait keeps its place in the moved view.
    editor->reloadCharacter();
    // The last pass was K with SHIFT, so the view stands at y -1200. The reload must add that to
    // the portrait's own place instead of starting from zero.
    EXPECT_NEAR(editor->character->y, portraitY - 1200, 1e-6);

    // The zoom stops at 0.1 and never passes 1; the texts are not zoomed.
    hold(FlxKey::Q, 600);
    EXPECT_DOUBLE_EQ(editor->camGame->zoom, 0.1);
    EXPECT_DOUBLE_EQ(editor->camOther->zoom, 1);
    hold(FlxKey::E, 60);
    EXPECT_GT(editor->camGame->zoom, 0.1);
    EXPECT_LT(editor->camGame->zoom, 1);
    hold(FlxKey::E, 600);
    EXPECT_DOUBLE_EQ(editor->camGame->zoom, 1);

    // R: zoom 1, the view back at 0, 0, the bubble shown.
    editor->camGame->zoom = 0.4;
    tap(FlxKey::H);
    ASSERT_FALSE(editor->hudGroup->visible);
    tap(FlxKey::R);
    EXPECT_DOUBLE_EQ(editor->camGame->zoom, 1);
    EXPECT_DOUBLE_EQ(editor->mainGroup->x, 0);
    EXPECT_DOUBLE_EQ(editor->mainGroup->y, 0);
    EXPECT_DOUBLE_EQ(editor->character->x, portraitX);
    EXPECT_DOUBLE_EQ(editor->character->y, portraitY);
    EXPECT_DOUBLE_EQ(editor->box->y, 370);
    EXPECT_TRUE(editor->hudGroup->visible);
    EXPECT_TRUE(editor->box->visible);
}

TEST_F(PortraitEditorKeysTest, OffsetKeysNudgeTheSelectedEntryInTheAnimationsTabOnly) {
    writePortrait("bf", "right", "", THREE_ENTRIES);
    auto editor = open();
    ASSERT_TRUE(editor);
    // In "Character" the offset keys change nothing.
    for (int key : {FlxKey::A, FlxKey::D, FlxKey::LEFT, FlxKey::UP, FlxKey::RIGHT, FlxKey::DOWN}) tap(key);
    EXPECT_EQ(offsets(editor, "talk", "loop_offsets"), "[0,0]");
    EXPECT_EQ(offsets(editor, "talk", "idle_offsets"), "[0,0]");

    clickTab(editor, "Animations");
    ASSERT_EQ(editor->curSelectedAnim, std::optional<std::string>("talk"));
    struct Case {
        int key;
        const char* loop;
        const char* idle;
    };
    // The rows build on each other, each key working on what the one before left. A and W add 1 to
    // x and y of the talking offset, D and S take it off again, and the arrows do the same for the
    // idle offset.
    const Case cases[] = {
        {FlxKey::A, "[1,0]", "[0,0]"},     {FlxKey::W, "[1,1]", "[0,0]"},  {FlxKey::D, "[0,1]", "[0,0]"},
        {FlxKey::S, "[0,0]", "[0,0]"},     {FlxKey::LEFT, "[0,0]", "[1,0]"}, {FlxKey::UP, "[0,0]", "[1,1]"},
        {FlxKey::RIGHT, "[0,0]", "[0,1]"}, {FlxKey::DOWN, "[0,0]", "[0,0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FlxKey::toString(c.key));
        tap(c.key);
        EXPECT_EQ(offsets(editor, "talk", "loop_offsets"), c.loop);
        EXPECT_EQ(offsets(editor, "talk", "idle_offsets"), c.idle);
        EXPECT_EQ(editor->offsetLoopText->text(), std::string("Loop: ") + c.loop);
        EXPECT_EQ(editor->offsetIdleText->text(), std::string("Idle: ") + c.idle);
    }

    // SHIFT+D three times: 30 px, the red ghost drawn 30 px further right at once.
    const double drawnBefore = editor->ghostLoop->x - editor->ghostLoop->offset->x;
    withShift([&] {
        // SHIFT makes a step 10 instead of 1, and three taps take x from 0 to -30.
        for (int i = 0; i < 3; ++i) tap(FlxKey::D);
    });
    EXPECT_EQ(offsets(editor, "talk", "loop_offsets"), "[-30,0]");
    EXPECT_EQ(editor->offsetLoopText->text(), "Loop: [-30,0]");
    EXPECT_DOUBLE_EQ(editor->ghostLoop->x - editor->ghostLoop->offset->x, drawnBefore + 30);
    tap(FlxKey::UP);
    EXPECT_EQ(offsets(editor, "talk", "idle_offsets"), "[0,1]");
    EXPECT_DOUBLE_EQ(editor->ghostIdle->offset->y, 1);
    // The numbers must stay integers in the record, or the saved file would change its form after
    // a mere nudge.
    EXPECT_TRUE(editor->record.get("animations").at(0).get("loop_offsets").at(0).isInt());

    // A short pair grows to two integers; a selection no entry has any more does nothing.
    chooseInList(editor, 2);
    ASSERT_EQ(editor->curSelectedAnim, std::optional<std::string>("short"));
    // "short" has just [5] for talking and no idle pair at all. The first nudge fills in what is
    // missing: 5 + 1 and 0 give [6,0], and for idle 0 and 0 + 1 give [0,1].
    tap(FlxKey::A);
    EXPECT_EQ(offsets(editor, "short", "loop_offsets"), "[6,0]");
    tap(FlxKey::UP);
    EXPECT_EQ(offsets(editor, "short", "idle_offsets"), "[0,1]");
    editor->animationInputText->setText("short");
    clickButton(editor, "Remove");
    // After the removal curSelectedAnim still says "short", so the key finds no entry and must not
    // fall back on another one: "talk" keeps [-30,0].
    tap(FlxKey::A);
    EXPECT_EQ(offsets(editor, "talk", "loop_offsets"), "[-30,0]");

    // The next save writes what the keys set.
    const fs::path target = fs::current_path() / "nudged.json";
    platform().queueDialogAnswer(target.string());
    editor->saveCharacter();
    frames(1);
    const Value saved = Json::parse(read(target)).value;
    EXPECT_EQ(Json::stringify(saved.get("animations").at(0).get("loop_offsets")), "[-30,0]");
}

TEST_F(PortraitEditorKeysTest, WAndSStepThroughTheEntriesTalkingOrIdle) {
    writePortrait("bf", "right", "", THREE_ENTRIES);
    auto editor = open();
    ASSERT_TRUE(editor);
    ASSERT_FALSE(editor->daText->finishedText);
    // W goes back one entry and wraps at the start: from 0 to 2, the last of three. S then wraps
    // the other way, from 2 to 0.
    tap(FlxKey::W);
    EXPECT_EQ(editor->curAnim, 2);
    EXPECT_EQ(editor->animText->text(), "Animation: short (3 / 3) - Press W or S to scroll");
    EXPECT_EQ(editor->character->currentAnimName(), "short") << "talking while the text types";
    tap(FlxKey::S);
    EXPECT_EQ(editor->animText->text(), "Animation: talk (1 / 3) - Press W or S to scroll");
    ASSERT_TRUE(stepUntil([&] { return editor->daText->finishedText; }, 120));
    // One more frame is needed because the portrait changes to idle when the editor next looks at
    // the finished text.
    frames(1);
    EXPECT_EQ(editor->character->currentAnimName(), "talk-IDLE") << "idle once the text has finished";
    // The choice between the two forms is made at each step: the text has finished, so the next
    // entry starts idle at once without talking first.
    tap(FlxKey::S);
    EXPECT_EQ(editor->character->currentAnimName(), "angry-IDLE");
    EXPECT_EQ(editor->animText->text(), "Animation: angry (2 / 3) - Press W or S to scroll");

    // SPACE: the entry talks again and the text types from its start.
    const Ref<Alphabet> before = editor->daText;
    tap(FlxKey::SPACE);
    EXPECT_NE(editor->daText, before);
    EXPECT_FALSE(editor->daText->finishedText);
    EXPECT_EQ(editor->character->currentAnimName(), "angry");
    // While it types, the talking animation starts again whenever it ends.
    frames(30);
    EXPECT_EQ(editor->character->currentAnimName(), "angry");
    EXPECT_FALSE(editor->character->animation->curAnim->finished);
}

TEST_F(PortraitEditorKeysTest, HCyclesTheGhostsOrShowsAndHidesTheBubble) {
    auto editor = open();
    ASSERT_TRUE(editor);
    // In "Character": the bubble and the text.
    tap(FlxKey::H);
    // The group's flag and those of its members are checked, because hiding the group has to reach
    // the bubble and the text inside it.
    EXPECT_FALSE(editor->hudGroup->visible);
    EXPECT_FALSE(editor->box->visible);
    EXPECT_FALSE(editor->daText->visible);
    tap(FlxKey::H);
    EXPECT_TRUE(editor->box->visible);
    EXPECT_TRUE(editor->daText->visible);

    clickTab(editor, "Animations");
    struct Mode {
        int mode;
        bool loopShown;
        double loopAlpha;
        bool idleShown;
        double idleAlpha;
    };
    // The cycle runs from both ghosts (0) to the idle one alone (1), the talking one alone (2) and
    // back. A ghost shown alone is opaque, while two together are at 0.6 so that both can be seen.
    // The hidden one keeps 0.6.
    const Mode cycle[] = {{1, false, 0.6, true, 1}, {2, true, 1, false, 0.6}, {0, true, 0.6, true, 0.6}};
    EXPECT_EQ(editor->currentGhosts, 0);
    EXPECT_DOUBLE_EQ(editor->ghostLoop->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(editor->ghostIdle->alpha(), 0.6);
    for (const Mode& m : cycle) {
        SCOPED_TRACE(m.mode);
        tap(FlxKey::H);
        EXPECT_EQ(editor->currentGhosts, m.mode);
        EXPECT_EQ(editor->ghostLoop->visible, m.loopShown);
        EXPECT_DOUBLE_EQ(editor->ghostLoop->alpha(), m.loopAlpha);
        EXPECT_EQ(editor->ghostIdle->visible, m.idleShown);
        EXPECT_DOUBLE_EQ(editor->ghostIdle->alpha(), m.idleAlpha);
    }
    EXPECT_TRUE(editor->hudGroup->visible) << "H in Animations leaves the bubble";

    // A ghost hidden by a mode shows again when the tab is entered again.
    tap(FlxKey::H);
    ASSERT_FALSE(editor->ghostLoop->visible);
    clickTab(editor, "Character");
    clickTab(editor, "Animations");
    EXPECT_EQ(editor->currentGhosts, 0);
    EXPECT_TRUE(editor->ghostLoop->visible);
    EXPECT_DOUBLE_EQ(editor->ghostLoop->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(editor->ghostIdle->alpha(), 0.6);
}

TEST_F(PortraitEditorKeysTest, EachTabShowsItsOwnPreviewAndCharacterRestartsTheText) {
    writePortrait("bf", "right", "", THREE_ENTRIES);
    auto editor = open();
    ASSERT_TRUE(editor);
    // W in the "Character" tab wraps to the last entry. The index 2 is then a value that a stray W
    // in the other tab would change.
    tap(FlxKey::W);
    ASSERT_EQ(editor->curAnim, 2);
    clickTab(editor, "Animations");
    EXPECT_EQ(editor->lastTab, "Animations");
    EXPECT_DOUBLE_EQ(editor->character->alpha(), 0);
    EXPECT_DOUBLE_EQ(editor->box->alpha(), 0);
    EXPECT_DOUBLE_EQ(editor->daText->alpha(), 0);
    EXPECT_DOUBLE_EQ(editor->ghostLoop->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(editor->ghostIdle->alpha(), 0.6);
    EXPECT_EQ(editor->tipText->text(), DialogueCharacterEditorState::TIP_TEXT_OFFSET);
    EXPECT_TRUE(editor->offsetLoopText->visible);
    EXPECT_TRUE(editor->offsetIdleText->visible);
    // The counter line belongs to stepping through the entries, which isn't possible in this tab,
    // so it gives way to the two offset lines.
    EXPECT_FALSE(editor->animText->visible);
    // W and S are the offset keys here.
    tap(FlxKey::W);
    EXPECT_EQ(editor->curAnim, 2);

    ASSERT_TRUE(stepUntil([&] { return editor->daText->finishedText; }, 120));
    const Ref<Alphabet> typed = editor->daText;
    editor->animationInputText->setText("short");
    clickButton(editor, "Remove");
    // Removing one of three entries leaves the indexes 0 and 1, so 2 is out of range. Going back
    // to "Character" has to correct it before it is used to play an entry.
    editor->curAnim = 2;  // now past the last entry
    clickTab(editor, "Character");
    EXPECT_EQ(editor->lastTab, "Character");
    EXPECT_DOUBLE_EQ(editor->character->alpha(), 1);
    EXPECT_DOUBLE_EQ(editor->box->alpha(), 1);
    EXPECT_DOUBLE_EQ(editor->ghostLoop->alpha(), 0);
    EXPECT_EQ(editor->tipText->text(), DialogueCharacterEditorState::TIP_TEXT_MAIN);
    EXPECT_FALSE(editor->offsetLoopText->visible);
    EXPECT_TRUE(editor->animText->visible);
    EXPECT_NE(editor->daText, typed);
    EXPECT_FALSE(editor->daText->finishedText) << "typing again from its first letter";
    // The replacement is a new object, so its alpha has to be right as well: the old text had been
    // faded to 0 for the other tab.
    EXPECT_DOUBLE_EQ(editor->daText->alpha(), 1);
    EXPECT_EQ(editor->curAnim, 0) << "brought into range";
    EXPECT_EQ(editor->animText->text(), "Animation: talk (1 / 2) - Press W or S to scroll");
}

TEST_F(PortraitEditorKeysTest, WithoutEntriesTheKeysPlayNothing) {
    writePortrait("bf", "right", "", "[]");
    auto editor = open();
    ASSERT_TRUE(editor);
    // Stepping with W and S would wrap over a count of zero and SPACE would play an entry that
    // isn't there. Each key has to notice the empty list first.
    for (int key : {FlxKey::W, FlxKey::S, FlxKey::SPACE}) tap(key);
    clickTab(editor, "Animations");
    for (int key : {FlxKey::A, FlxKey::UP, FlxKey::H}) tap(key);
    clickTab(editor, "Character");
    EXPECT_EQ(editor->curAnim, 0);
    EXPECT_EQ(editor->character->animation->curAnim, nullptr);
    EXPECT_EQ(editor->animText->text(), "ERROR! NO ANIMATIONS FOUND");
    // This trace line appears when an animation without stored offsets is played, so its absence
    // shows that no play was attempted.
    EXPECT_FALSE(trace.contains("Offsets not found!"));
}

TEST_F(PortraitEditorKeysTest, AFocusedFieldOrAnOpenListHoldsTheKeysBack) {
    auto editor = open();
    ASSERT_TRUE(editor);
    clickTab(editor, "Animations");
    clickOn(*editor->animationInputText);
    ASSERT_TRUE(editor->animationInputText->hasFocus());
    const Ref<Alphabet> sample = editor->daText;
    const std::string offsetsBefore = editor->offsetLoopText->text();
    // A real keyboard sends a key event and a text event, so both are injected. ESCAPE has no
    // text. Each of these keys would do something in the editor if the field didn't have the
    // focus.
    const std::pair<int, const char*> keys[] = {{FlxKey::W, "w"}, {FlxKey::A, "a"}, {FlxKey::S, "s"},
                                                {FlxKey::D, "d"}, {FlxKey::H, "h"}, {FlxKey::R, "r"},
                                                {FlxKey::Q, "q"}, {FlxKey::E, "e"}, {FlxKey::SPACE, " "},
                                                {FlxKey::ESCAPE, ""}};
    for (const auto& [key, typed] : keys) {
        driver->keyDown(key);
        if (*typed) driver->text(typed);
        frames(1);
        driver->keyUp(key);
        // An empty list is expected and not a null one. The volume keys are taken away for as long
        // as the field has the focus, so that typing doesn't change the sound.
        EXPECT_TRUE(FlxG::sound->muteKeys && FlxG::sound->muteKeys->empty()) << "no volume keys while typing";
    }
    hold(FlxKey::Q, 30);
    // The letters stand in the order of the table, with the blank from SPACE at the end. The long
    // hold of Q sends no text event and so adds nothing.
    EXPECT_EQ(editor->animationInputText->text(), "wasdhrqe ");
    EXPECT_FALSE(editor->transitioning);
    EXPECT_DOUBLE_EQ(editor->camGame->zoom, 1);
    EXPECT_EQ(editor->currentGhosts, 0);
    EXPECT_EQ(editor->offsetLoopText->text(), offsetsBefore);
    EXPECT_EQ(editor->daText, sample);

    // CONTROL+V appends the clipboard's text without the typed "v".
    Clipboard::setText("BF\ntalk");
    driver->keyDown(FlxKey::CONTROL);
    driver->keyDown(FlxKey::V);
    driver->text("v");
    frames(1);
    driver->keyUp(FlxKey::V);
    driver->keyUp(FlxKey::CONTROL);
    EXPECT_EQ(editor->animationInputText->text(), "wasdhrqe BFtalk");
    tap(FlxKey::ENTER);
    EXPECT_FALSE(editor->animationInputText->hasFocus());
    frames(1);
    EXPECT_EQ(FlxG::sound->muteKeys, TitleState::muteKeys) << "the volume keys back";

    // An open list: no key acts, the portrait still goes idle with the text.
    clickTab(editor, "Character");
    clickTab(editor, "Animations");
    clickOn(*editor->animationDropDown->header->button);
    ASSERT_TRUE(editor->animationDropDown->isOpen());
    hold(FlxKey::J, 20);
    tap(FlxKey::H);
    tap(FlxKey::A);
    EXPECT_DOUBLE_EQ(editor->mainGroup->x, 0);
    EXPECT_EQ(editor->currentGhosts, 0);
    EXPECT_EQ(editor->offsetLoopText->text(), offsetsBefore);
    // Just the key handling waits for the list. The rest of the update goes on, which the change
    // to "talk-IDLE" shows.
    ASSERT_TRUE(stepUntil([&] { return editor->daText->finishedText; }, 120));
    frames(1);
    EXPECT_EQ(editor->character->currentAnimName(), "talk-IDLE");
}

TEST_F(PortraitEditorKeysTest, EscapeLeavesForTheEditorMenuAndTheKeysStop) {
    auto editor = open();
    ASSERT_TRUE(editor);
    // open() asked for skipped transitions. Here the way out has to take its time, or the editor
    // would be gone before the keys could be tried on it.
    FlxTransitionableState::skipNextTransOut = false;
    tap(FlxKey::ESCAPE);
    EXPECT_TRUE(editor->transitioning);
    // J and H both have a visible effect in this tab, so an unmoved view and a visible bubble show
    // that the keys are shut off once transitioning is set.
    hold(FlxKey::J, 5);
    tap(FlxKey::H);
    EXPECT_DOUBLE_EQ(editor->mainGroup->x, 0) << "the keys do nothing while leaving";
    EXPECT_TRUE(editor->hudGroup->visible);
    EXPECT_TRUE(stepUntil([] { return refCast<MasterEditorMenu>(FlxG::state) != nullptr; }, 120));
}

TEST_F(PortraitEditorKeysTest, TabsTakeClicksWhereTheyAreDrawnAtAnyZoom) {
    auto editor = open();
    ASSERT_TRUE(editor);
    editor->camGame->zoom = 0.5;
    frames(1);
    // Drawn about the screen's middle at half size.
    const Ref<FlxUIButton>& tab = editor->UI_mainbox->tabButtons().at(0);
    // The camera scales about the middle of the screen, (640, 360). At zoom 0.5 a point at x 1020
    // is drawn at 640 + 380 * 0.5 = 830, and the click has to be aimed there.
    const double worldX = tab->x + tab->width / 2, worldY = tab->y + tab->height / 2;
    click(640 + (worldX - 640) * 0.5, 360 + (worldY - 360) * 0.5);
    frames(1);
    // Both values are checked: the tab menu took the click at the zoomed place, and the editor
    // noticed the change one frame later.
    EXPECT_EQ(editor->UI_mainbox->selected_tab_id(), "Animations");
    EXPECT_EQ(editor->lastTab, "Animations");
}

}  // namespace
