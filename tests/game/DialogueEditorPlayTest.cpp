// What the dialogue editor saves is what the game plays: two lines made in
// the editor and saved as the mod copy of Daybreak's dialogue are shown by
// the song's own script in story mode, each in its bubble, and the
// countdown starts after the last one.
#include <gtest/gtest.h>

#include <filesystem>

#include "DialogueBoxVexel.h"
#include "DialoguePlayFixture.h"
#include "editors/DialogueEditorState.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;

class DialogueEditorPlayTest : public DialoguePlayFixture {
protected:
    // Runs the editor on its own until done, then ends it.
    void edit(const std::function<void(DialogueEditorState&, TestDriver&)>& work) {
        auto editor = makeRef<DialogueEditorState>();
        TestDriver editing([editor] { return editor; });
        editing.step(1, FRAME);
        work(*editor, editing);
    }
    static void typeInto(TestDriver& editing, const Ref<FlxUIInputText>& field, const std::string& text) {
        field->setText("");
        field->setHasFocus(true);
        editing.text(text);
        editing.step(1, FRAME);
        field->setHasFocus(false);
        editing.step(1, FRAME);
    }
    static void tap(TestDriver& editing, int key) {
        editing.keyDown(key);
        editing.step(1, FRAME);
        editing.keyUp(key);
        editing.step(1, FRAME);
    }
    static std::string bubble(const Ref<DialogueBoxVexel>& box) {
        return box->box && box->box->animation->curAnim ? box->box->animation->curAnim->name : "";
    }
};

TEST_F(DialogueEditorPlayTest, TwoEditedLinesPlayBeforeTheCountdown) {
    edit([](DialogueEditorState& editor, TestDriver& editing) {
        typeInto(editing, editor.lineInputText, "Hello there");
        tap(editing, FlxKey::P);
        typeInto(editing, editor.lineInputText, "Second line");
        editor.angryCheckbox->setChecked(true);
        editor.angryCheckbox->callback();
        fs::create_directories("mods/data/daybreak");
        editing.platform().queueDialogAnswer(fs::absolute("mods/data/daybreak/dialogue.json").string());
        editor.saveDialogue();
        editing.step(1, FRAME);
    });
    ASSERT_TRUE(fs::exists("mods/data/daybreak/dialogue.json"));

    play("daybreak", true);
    Ref<DialogueBoxVexel> box = state->vexelDialogue;
    ASSERT_TRUE(box);
    EXPECT_EQ(box->textToType, "Hello there");
    frames(10);
    EXPECT_EQ(bubble(box).rfind("normal", 0), 0u) << bubble(box);
    accept();  // the typing ends
    accept();  // the second line
    EXPECT_EQ(box->textToType, "Second line");
    frames(30);
    EXPECT_EQ(bubble(box).rfind("angry", 0), 0u) << bubble(box);
    EXPECT_FALSE(state->startedCountdown);
    accept();
    accept();  // closes the scene
    ASSERT_TRUE(stepUntil([&] { return !state->vexelDialogue; }));
    EXPECT_TRUE(state->startedCountdown);
}

}  // namespace
