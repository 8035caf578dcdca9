// The dialogue editor on the content pack's speech bubble and default
// portrait, with portrait files of the test's own: the new screen, the line
// list and its keys, the expression keys, the preview (bubble, placement,
// rate, typing), the text-entry rules, the files through the scripted dialog
// answers, and records read as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Alphabet.h"
#include "DialogueCharacter.h"
#include "DialogueFixture.h"
#include "Paths.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "editors/DialogueEditorState.h"
#include "editors/MasterEditorMenu.h"
#include "flixel/FlxCamera.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;

// Runs the editor as the fixture's state and works on it in two ways: by replacing its document
// directly (show) or by acting as the user does through keys, typed text and scripted dialog
// answers. Tests then compare three things that can differ: the record in dialogueFile, the
// widgets and labels, and the preview made of box, character and daText.
class DialogueEditorTest : public DialogueFixture {
protected:
    // The editor member's initializer runs before this body although it is declared at the end of
    // the class, so state receives the finished object and both names mean the same editor.
    DialogueEditorTest() { state = editor; }

    // Shows a file as if it had been loaded, from its first line.
    void show(const std::string& json) {
        editor->dialogueFile = parsed(json);
        // The selection may still point into the former document, which could have been longer, so
        // it returns to the first line before changeText(0) refreshes the screen.
        editor->curSelected = 0;
        editor->changeText(0);
    }
    // Looks the record up in dialogueFile on every call, so it follows edits and loads. The index
    // must be below lineCount().
    Value line(std::size_t index) const { return editor->dialogueFile.get("dialogue").at(index); }
    std::size_t lineCount() const { return editor->dialogueFile.get("dialogue").size(); }
    std::string animName() const {
        const auto& current = editor->character->animation->curAnim;
        // Gives an empty name when nothing plays, so a comparison fails with a message instead of
        // following a null animation.
        return current ? current->name : "";
    }
    // Types into a field as the user does: focus, text, focus off.
    void typeInto(const Ref<FlxUIInputText>& field, const std::string& text) {
        // The field is not cleared: typing "!" into "coolswag" gives "coolswag!". A test that
        // wants to replace the content calls setText("") first. Focus is dropped again at the end,
        // because the editor's own keys do not act while one of its text fields has it.
        field->setHasFocus(true);
        driver->text(text);
        frames(1);
        field->setHasFocus(false);
        frames(1);
    }
    HeadlessPlatform& platform() { return driver->platform(); }
    static std::string read(const fs::path& path) {
        // Binary mode keeps line breaks as they are on disk, which the exact comparison of a saved
        // file needs. A file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Saves through the dialog into path (relative to the game folder).
    void saveTo(const std::string& path) {
        // The answer has to be queued before saveDialogue opens the dialog that consumes it. The
        // frame afterwards lets the result be handled before the caller looks at the file.
        platform().queueDialogAnswer(fs::absolute(path).string());
        editor->saveDialogue();
        frames(1);
    }
    // Loads path through the dialog.
    void loadFrom(const std::string& path) {
        // Same order as in saveTo: answer first, then the dialog, then one frame. The file must
        // have been written to the game folder by the test beforehand.
        platform().queueDialogAnswer(fs::absolute(path).string());
        editor->loadDialogue();
        frames(1);
    }

    Ref<DialogueEditorState> editor = makeRef<DialogueEditorState>();
};

// Fixes the starting point that the other tests rely on: one line reading "coolswag" from "bf",
// with the first of two expressions selected.
TEST_F(DialogueEditorTest, ANewScreenShowsOneDefaultLine) {
    EXPECT_EQ(FlxG::camera->bgColor, 0xFF808080u);
    EXPECT_TRUE(editor->persistentUpdate);
    EXPECT_TRUE(editor->persistentDraw);
    EXPECT_EQ(editor->characterInputText->text(), "bf");
    EXPECT_EQ(editor->lineInputText->text(), "coolswag");
    EXPECT_EQ(editor->soundInputText->text(), "");
    EXPECT_FALSE(editor->angryCheckbox->checked());
    EXPECT_DOUBLE_EQ(editor->speedStepper->value(), 0.05);
    EXPECT_EQ(editor->selectedText->text(), "Line: (1 / 1) - Press A or D to scroll");
    // Indices are kept from 0 and shown from 1, so curAnim 0 reads "1 / 2" here and curSelected 0
    // reads "1 / 1" in the line label.
    EXPECT_EQ(editor->animText->text(), "Animation: talk (1 / 2) - Press W or S to scroll");
    EXPECT_EQ(editor->curSelected, 0);
    EXPECT_EQ(editor->curAnim, 0);

    EXPECT_EQ(editor->box->animation->curAnim->name, "normal");
    EXPECT_DOUBLE_EQ(editor->box->x, 70);
    EXPECT_DOUBLE_EQ(editor->box->y, 370);
    EXPECT_EQ(editor->box->animation->curAnim->frameRate(), 24);
    for (const char* anim : {"normal", "angry", "center", "center-angry"})
        EXPECT_TRUE(editor->box->animation->exists(anim)) << anim;

    EXPECT_DOUBLE_EQ(editor->UI_box->x, 1020);
    EXPECT_DOUBLE_EQ(editor->UI_box->y, 10);
    EXPECT_DOUBLE_EQ(editor->UI_box->alpha(), 0.8);
    EXPECT_EQ(editor->UI_box->selected_tab_id(), "Dialogue Line");
    // The comparison covers content and order, so it also states that the speed stepper's own text
    // field is not in this list.
    EXPECT_EQ(editor->blockPressWhileTypingOn,
              (std::vector<Ref<FlxUIInputText>>{editor->characterInputText, editor->soundInputText,
                                                editor->lineInputText}));
    EXPECT_DOUBLE_EQ(editor->selectedText->y, 32);
    EXPECT_EQ(editor->selectedText->size(), 24);
    EXPECT_DOUBLE_EQ(editor->animText->y, 62);

    // The typed text sits at its place and types letter by letter.
    ASSERT_TRUE(editor->daText);
    // The text starts 20 to the right of and 60 below the bubble's corner at (70, 370). A change
    // to the bubble's place has to move both.
    EXPECT_DOUBLE_EQ(editor->daText->x, 90);
    EXPECT_DOUBLE_EQ(editor->daText->y, 430);
    EXPECT_FALSE(editor->daText->finishedText);
    EXPECT_TRUE(stepUntil([&] { return editor->daText->finishedText; }));

    // The class and its statics are known by name.
    const ClassInfo* cls = Type::resolveClass("editors.DialogueEditorState");
    // An assertion and not an expectation, because the static lookups below need a class to read
    // from.
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(Reflect::getStatic(cls, "DEFAULT_TEXT").asString(), "coolswag");
    EXPECT_DOUBLE_EQ(Reflect::getStatic(cls, "DEFAULT_SPEED").asFloat(), 0.05);
    EXPECT_EQ(Reflect::getStatic(cls, "DEFAULT_BUBBLETYPE").asString(), "normal");
}

// Follows the line count and the selection together through adding, removing and scrolling, since
// each key changes what the next one starts from.
TEST_F(DialogueEditorTest, LinesAreAddedRemovedAndScrolledWithWrapping) {
    tap(FlxKey::P);
    tap(FlxKey::P);
    EXPECT_EQ(lineCount(), 3u);
    // A new line becomes the selected one: two presses on a one-line document end at index 2.
    EXPECT_EQ(editor->curSelected, 2);
    EXPECT_EQ(editor->selectedText->text(), "Line: (3 / 3) - Press A or D to scroll");
    // Both records hold the same default values and still compare unequal, so the comparison is by
    // identity. If the lines shared one record, editing one would change the other.
    EXPECT_NE(line(1), line(2)) << "every line is a record of its own";

    // Removing the third line selects the first one, not its neighbour, which is why the label
    // reads "1 / 2".
    tap(FlxKey::O);
    EXPECT_EQ(lineCount(), 2u);
    EXPECT_EQ(editor->selectedText->text(), "Line: (1 / 2) - Press A or D to scroll");
    tap(FlxKey::A);
    EXPECT_EQ(editor->curSelected, 1) << "A on the first line wraps to the last";
    tap(FlxKey::D);
    EXPECT_EQ(editor->curSelected, 0) << "D on the last line wraps to the first";

    // O and P in one frame: only O acts.
    driver->keyDown(FlxKey::O);
    // Both keys go down before a single frame, so the editor sees them together. With two lines, O
    // alone leaves 1; if P acted as well the count would be 2 - 1 + 1 = 2.
    driver->keyDown(FlxKey::P);
    frames(1);
    driver->keyUp(FlxKey::O);
    driver->keyUp(FlxKey::P);
    EXPECT_EQ(lineCount(), 1u);

    // Removing the last line leaves one new default line; the template is
    // not changed by editing a line.
    typeInto(editor->lineInputText, "!");
    tap(FlxKey::O);
    ASSERT_EQ(lineCount(), 1u);
    const Value fresh = line(0);
    EXPECT_EQ(fresh.getString("portrait"), "bf");
    EXPECT_EQ(fresh.getString("expression"), "talk");
    EXPECT_EQ(fresh.getString("text"), "coolswag");
    EXPECT_DOUBLE_EQ(fresh.getFloat("speed"), 0.05);
    EXPECT_EQ(fresh.getString("boxState"), "normal");
    EXPECT_EQ(fresh.getString("sound"), "");
    EXPECT_EQ(editor->defaultLine.getString("text"), "coolswag");
    // Two calls give two separate records, which is what keeps added lines independent of each
    // other and of defaultLine.
    EXPECT_NE(editor->copyDefaultLine(), editor->copyDefaultLine());
}

// The expected rates follow 24 - (speed - 0.05) / 5 * 480 with a floor of 12. Speed 0.1 gives 24 -
// 4.8 = 19.2, and 0.175 gives 24 - 12 = 12, just reaching the floor. At 0.5 the formula would give
// -19.2, and the floor holds it at 12.
TEST_F(DialogueEditorTest, ThePortraitRateFollowsTheSpeedField) {
    const std::pair<double, double> cases[] = {{0.05, 24}, {0, 28.8}, {0.1, 19.2}, {0.175, 12}, {0.5, 12}};
    for (const auto& [speed, rate] : cases) {
        show(R"({"dialogue": [{"portrait": "bf", "expression": "talk", "speed": )" + std::to_string(speed) + "}]}");
        ASSERT_TRUE(editor->character->animation->curAnim) << speed;
        EXPECT_NEAR(editor->character->animation->curAnim->frameRate(), rate, 1e-9) << speed;
    }
}

// A text of one or two characters gets two spaces appended, and one of three stays as it is. The
// pair of accented letters is four bytes long yet is padded, so the length is counted in
// characters and not in bytes.
TEST_F(DialogueEditorTest, PresenceStateOfTheText) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "(Empty)"}, {"a", "a  "}, {"ab", "ab  "}, {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9  "}, {"abc", "abc"}};
    for (const auto& [text, shown] : cases) EXPECT_EQ(DialogueEditorState::presenceState(text), shown) << text;
}

// Side and mood choose the drawing together. A left portrait mirrors the right one's bubble and
// its vertical offset is 10 smaller in both moods (0 against 10, 65 against 75). A centred
// portrait has animations of its own and is not mirrored.
TEST_F(DialogueEditorTest, TheBubbleFollowsThePortraitSideAndTheAngryBox) {
    writePortrait("lefty", "left");
    writePortrait("middle", "center");
    writePortrait("righty", "right");
    struct Case {
        const char* portrait;
        bool angry;
        const char* anim;
        bool flipped;
        double offsetX, offsetY;
    };
    const Case cases[] = {
        {"lefty", false, "normal", true, 10, 0},       {"lefty", true, "angry", true, 50, 65},
        {"middle", false, "center", false, 10, 10},    {"middle", true, "center-angry", false, 50, 40},
        {"righty", false, "normal", false, 10, 10},    {"righty", true, "angry", false, 50, 75},
    };
    for (const Case& c : cases) {
        show(std::string(R"({"dialogue": [{"portrait": ")") + c.portrait + R"(", "boxState": ")" +
             (c.angry ? "angry" : "normal") + R"("}]})");
        const std::string name = std::string(c.portrait) + (c.angry ? " angry" : "");
        // The box is set from the line's boxState when the line is shown, so the check mark and
        // the bubble have to agree.
        EXPECT_EQ(editor->angryCheckbox->checked(), c.angry) << name;
        EXPECT_EQ(editor->box->animation->curAnim->name, c.anim) << name;
        EXPECT_EQ(editor->box->flipX, c.flipped) << name;
        EXPECT_EQ(std::make_pair(editor->box->offset->x, editor->box->offset->y),
                  std::make_pair(c.offsetX, c.offsetY))
            << name;
    }
}

TEST_F(DialogueEditorTest, AngryBoxWritesTheLineAndRedoesTheBubble) {
    // A click on the box runs its callback: the bubble, then the line.
    driver->step(60);
    // Two pixels inside the corner, so that the pointer is over the box and not on its edge.
    const double boxX = editor->angryCheckbox->box->x + 2, boxY = editor->angryCheckbox->box->y + 2;
    // Move, press and release each get a frame of their own. Press and release within one frame
    // would leave the widget no frame in which the button is down.
    driver->mouseMove(boxX, boxY);
    frames(1);
    driver->mouseButton(0, true);
    frames(1);
    driver->mouseButton(0, false);
    frames(1);
    ASSERT_TRUE(editor->angryCheckbox->checked());
    EXPECT_EQ(line(0).getString("boxState"), "angry");
    EXPECT_EQ(editor->box->animation->curAnim->name, "angry");
    // The pointer has not moved, so this second click lands on the same box and takes the line
    // back to "normal".
    driver->mouseButton(0, true);
    frames(1);
    driver->mouseButton(0, false);
    frames(1);
    EXPECT_EQ(line(0).getString("boxState"), "normal");
    EXPECT_EQ(editor->box->animation->curAnim->name, "normal");
}

// Recomputes the placement from the sheet's frame width, so that the expected values hold for
// whatever size the picture has.
TEST_F(DialogueEditorTest, ThePortraitStandsByItsSideWithItsPositionAndScale) {
    struct Case {
        const char* side;
        double scale;
    };
    const Case cases[] = {{"left", 1}, {"center", 0.5}, {"right", 2}, {"elsewhere", 1}};
    for (const Case& c : cases) {
        write("mods/images/dialogue/placed.json",
              std::string(R"({"image": "BF_Dialogue", "dialogue_pos": ")") + c.side +
                  R"(", "position": [15, -7], "scale": )" + std::to_string(c.scale) +
                  R"(, "animations": [{"anim": "talk", "loop_name": "BF talk loop", "idle_name": "BF talk idle"}]})");
        show(R"({"dialogue": [{"portrait": "placed"}]})");
        const auto& portrait = editor->character;
        // The file's scale multiplies a base of 0.7 and the product is cut to a whole number. A
        // frame 500 wide at scale 0.5 gives 500 * 0.7 * 0.5 = 175.
        const int width = toInt32(c.scale * (portrait->frameWidth * 0.7));
        // Left and unknown sides start at -60. The others depend on the width: at 175 the centre
        // gives 640 - 87.5 = 552.5 and the right gives 1280 - 175 - 100 = 1005. The file's
        // position of 15 is added afterwards.
        double x = -60;
        if (std::string(c.side) == "center") x = 640 - width * 0.5;
        if (std::string(c.side) == "right") x = 1280 - width - 100;
        EXPECT_NEAR(portrait->width, width, 1e-6) << c.side;
        EXPECT_NEAR(portrait->x, x + 15, 1e-6) << c.side;
        EXPECT_NEAR(portrait->y, 60 - 7, 1e-6) << c.side;
    }
    // No scale in the file: the sheet's own size, whatever was shown before.
    writePortrait("unscaled", "left", "", "[]");
    write("mods/images/dialogue/unscaled.json", R"({"image": "BF_Dialogue", "dialogue_pos": "left"})");
    show(R"({"dialogue": [{"portrait": "unscaled"}]})");
    // With no scale given the 0.7 is not applied either, so the width equals the frame width. The
    // scale of the portrait shown before must not carry over.
    EXPECT_NEAR(editor->character->width, editor->character->frameWidth, 1e-6);
}

TEST_F(DialogueEditorTest, ExpressionKeysWrapAndWriteTheLine) {
    writePortrait("p", "right");
    show(R"({"dialogue": [{"portrait": "p", "expression": "nope"}]})");
    // An expression the portrait does not have selects the first entry for display, while the
    // record keeps "nope" until a key changes it.
    EXPECT_EQ(editor->curAnim, 0);
    EXPECT_EQ(editor->animText->text(), "Animation: talk (1 / 2) - Press W or S to scroll");
    EXPECT_EQ(line(0).getString("expression"), "nope") << "showing a line writes nothing";

    // With two entries, one step back from index 0 wraps to 1. Unlike showing a line, the key also
    // writes the chosen name to the record.
    tap(FlxKey::W);
    EXPECT_EQ(editor->curAnim, 1) << "W on the first goes to the last";
    EXPECT_EQ(line(0).getString("expression"), "angry");
    // Tests only that the name begins with "angry", so both the talking form and its "-IDLE" form
    // are accepted.
    EXPECT_EQ(animName().rfind("angry", 0), 0u);
    tap(FlxKey::S);
    EXPECT_EQ(editor->curAnim, 0) << "S on the last goes to the first";
    EXPECT_EQ(line(0).getString("expression"), "talk");
    EXPECT_EQ(editor->animText->text(), "Animation: talk (1 / 2) - Press W or S to scroll");

    // An entry whose animation did not load is named but neither played nor written.
    writePortrait("odd", "right", "", R"([{"anim": "talk", "loop_name": "BF talk loop", "idle_name": "BF talk idle"},
        {"anim": "", "loop_name": "", "idle_name": ""}])");
    show(R"({"dialogue": [{"portrait": "odd", "expression": "talk"}]})");
    // Takes the entry out of the loaded animations while the file's own list keeps it. The label
    // counts from that list and so still says 2 / 2, but there is nothing to play.
    editor->character->dialogueAnimations.erase("");
    tap(FlxKey::S);
    EXPECT_EQ(editor->curAnim, 1);
    EXPECT_EQ(line(0).getString("expression"), "talk");
    // The two spaces after the colon are right: the entry's name between them is empty.
    EXPECT_EQ(editor->animText->text(), "Animation:  (2 / 2) - Press W or S to scroll");

    // A portrait without expressions: the error line, and W and S do nothing.
    writePortrait("mute", "right", "", "[]");
    show(R"({"dialogue": [{"portrait": "mute", "expression": "talk"}]})");
    EXPECT_EQ(editor->animText->text(), "ERROR! NO ANIMATIONS FOUND");
    tap(FlxKey::W);
    tap(FlxKey::S);
    EXPECT_EQ(editor->animText->text(), "ERROR! NO ANIMATIONS FOUND");
    EXPECT_EQ(line(0).getString("expression"), "talk");

    // A selection past the new portrait's list: the error line, then the
    // Character field's event selects the first entry.
    writePortrait("one", "left", "", R"([{"anim": "only", "loop_name": "BF talk loop", "idle_name": "BF talk idle"}])");
    show(R"({"dialogue": [{"portrait": "p", "expression": "angry"}]})");
    ASSERT_EQ(editor->curAnim, 1);
    // Swaps the portrait's data beneath the editor without its Character field, which leaves
    // curAnim at 1 while the new list has one entry and so only index 0 is valid.
    editor->character->reloadCharacterJson("one");
    editor->reloadCharacter();
    EXPECT_EQ(editor->animText->text(), "ERROR! NO ANIMATIONS FOUND");
    // Setting the text raises no event, so the portrait is not looked up yet. Only the typed "e",
    // placed after "on" by the caret, makes the field report "one".
    editor->characterInputText->setText("on");
    editor->characterInputText->setCaretIndex(2);
    typeInto(editor->characterInputText, "e");
    EXPECT_EQ(editor->curAnim, 0);
    EXPECT_EQ(editor->animText->text(), "Animation: only (1 / 1) - Press W or S to scroll");
    EXPECT_EQ(line(0).getString("portrait"), "one");
    EXPECT_EQ(line(0).getString("expression"), "angry") << "the Character field does not write the expression";
}

TEST_F(DialogueEditorTest, EnterInTheTextFieldWritesALineBreakAndKeepsTyping) {
    editor->lineInputText->setHasFocus(true);
    // Caret 8 is the end of "coolswag", so the break is added after the whole text.
    editor->lineInputText->setCaretIndex(8);
    tap(FlxKey::ENTER);
    // The break is stored as two characters, a backslash and an n, not as a real newline. That is
    // why the caret moves from 8 to 10.
    EXPECT_EQ(editor->lineInputText->text(), "coolswag\\n");
    EXPECT_EQ(editor->lineInputText->caretIndex(), 10);
    EXPECT_TRUE(editor->lineInputText->hasFocus());
    EXPECT_EQ(line(0).getString("text"), "coolswag") << "setting the text raises no event";
    // Typing does raise the event, and it carries the whole field, so the break reaches the record
    // together with the "x".
    driver->text("x");
    frames(1);
    EXPECT_EQ(line(0).getString("text"), "coolswag\\nx");

    // ENTER in the Character field ends typing; the next W is the editor's.
    editor->characterInputText->setHasFocus(true);
    tap(FlxKey::ENTER);
    EXPECT_FALSE(editor->characterInputText->hasFocus());
    tap(FlxKey::W);
    EXPECT_EQ(editor->curAnim, 1);
}

TEST_F(DialogueEditorTest, EditorKeysGoIntoAFocusedField) {
    for (const Ref<FlxUIInputText>& field : editor->blockPressWhileTypingOn) {
        // Labels failures with the field's content at the start of its turn, before it is cleared,
        // to tell the fields apart.
        SCOPED_TRACE(field->text());
        field->setText("");
        field->setHasFocus(true);
        // These taps send key events without characters. The field must therefore hold only the
        // "ws ad" sent afterwards, and none of the keys may scroll, add, remove, retype or leave.
        for (int key : {FlxKey::W, FlxKey::S, FlxKey::A, FlxKey::D, FlxKey::O, FlxKey::P, FlxKey::SPACE,
                        FlxKey::ESCAPE})
            tap(key);
        driver->text("ws ad");
        frames(1);
        EXPECT_EQ(field->text(), "ws ad");
        EXPECT_TRUE(field->hasFocus());
        EXPECT_FALSE(editor->transitioning);
        EXPECT_EQ(lineCount(), 1u);
        EXPECT_EQ(editor->curAnim, 0);
        // Focus is given up before the next round, so that one field at a time is responsible for
        // holding the keys back.
        field->setHasFocus(false);
        frames(1);
    }
}

TEST_F(DialogueEditorTest, TextAndSoundFieldsReplaceTheTypedText) {
    // Holding references keeps the replaced texts alive, so their state can still be examined
    // after the editor has let go of them.
    std::vector<Ref<Alphabet>> olds{editor->daText};
    typeInto(editor->lineInputText, "!");
    EXPECT_EQ(line(0).getString("text"), "coolswag!");
    EXPECT_TRUE(editor->daText->finishedText) << "shown at once";
    olds.push_back(editor->daText);
    typeInto(editor->soundInputText, "../../x");
    // The record keeps the name exactly as typed. The refusal concerns only the sound that is
    // played, which stays the standard dialogue one.
    EXPECT_EQ(line(0).getString("sound"), "../../x");
    EXPECT_TRUE(trace.contains("Rejected path: ")) << "the climbing sound name is refused";
    EXPECT_EQ(Alphabet::soundDialog, Paths::sound("dialogue"));
    for (const Ref<Alphabet>& old : olds) {
        EXPECT_NE(old, editor->daText);
        EXPECT_FALSE(old->exists);
        EXPECT_FALSE(old->typeTimer) << "its timer is gone with it";
    }
    // The first text was replaced soon after it began typing. A timer left running would go on
    // adding letters to it during the next 30 frames.
    const std::size_t letters = olds[0]->members().size();
    frames(30);
    EXPECT_EQ(olds[0]->members().size(), letters) << "no letter of an old text is added later";

    // An empty text types a blank.
    editor->lineInputText->setText("x");
    editor->lineInputText->setCaretIndex(1);
    editor->lineInputText->setHasFocus(true);
    // Deletes the only letter with a key, because setText("") would raise no event. The record
    // then holds an empty text while the preview gets a single space.
    tap(FlxKey::BACKSPACE);
    EXPECT_EQ(line(0).getString("text"), "");
    EXPECT_EQ(editor->daText->text, " ");
}

// Goes through the stepper's text field and checks the stored value, the way the text appears and
// the portrait's animation for each entry.
TEST_F(DialogueEditorTest, SpeedFieldRetypesAndStoresTheInterval) {
    ASSERT_TRUE(stepUntil([&] { return editor->daText->finishedText; }));
    struct Case {
        const char* typed;
        double stored;
        bool atOnce;
    };
    // "0.0001" is stored as 0 while "0.005" is kept, so the field rounds very small entries away.
    // What is stored decides the outcome: 0 shows the text at once, anything above it types.
    const Case cases[] = {{"0", 0, true}, {"0.005", 0.005, false}, {"0.0001", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Ref<FlxAnimation> before = editor->character->animation->curAnim;
        ASSERT_TRUE(before);
        // A rate no speed gives, to see whether the change sets one.
        before->setFrameRate(99);
        // The old digits must go first, or the new ones would be added to them.
        editor->speedStepper->text_field->setText("");
        typeInto(editor->speedStepper->text_field, c.typed);
        // The fallback of -1 makes an absent key fail; a fallback of 0 would pass for the two
        // entries that store 0.
        EXPECT_NEAR(line(0).getFloat("speed", -1), c.stored, 1e-12);
        EXPECT_EQ(editor->daText->finishedText, c.atOnce);
        Ref<FlxAnimation> after = editor->character->animation->curAnim;
        if (c.atOnce) {
            // Neither the talking animation nor its rate is touched.
            EXPECT_EQ(after, before);
            EXPECT_DOUBLE_EQ(after->frameRate(), 99);
        } else {
            EXPECT_EQ(animName(), "talk") << "typing plays the talking form";
            // The rate for 0.005 by the rule tested above: 0.045 below the default of 0.05 adds
            // 0.045 / 5 * 480 = 4.32, which gives 28.32.
            EXPECT_NEAR(after->frameRate(), 24 + 0.045 / 5 * 480, 1e-9);
        }
    }
    // SPACE types the text again at the field's value.
    editor->speedStepper->setValue(0.05);
    tap(FlxKey::SPACE);
    EXPECT_FALSE(editor->daText->finishedText);
    EXPECT_DOUBLE_EQ(editor->daText->typingSpeed, 0.05);
}

TEST_F(DialogueEditorTest, EscapeLeavesForTheEditorMenuAndLaterKeysDoNothing) {
    // The music has to be in place before ESCAPE, since the editor starts it while leaving and the
    // test compares it with the loaded track.
    copyFromPack("assets/music/freakyMenu.ogg", "assets/music/freakyMenu.ogg");
    relist();
    tap(FlxKey::ESCAPE);
    EXPECT_TRUE(editor->transitioning);
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_EQ(FlxG::sound->music->sound(), Paths::music("freakyMenu"));
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume(), 1);
    // Once transitioning is set the editor ignores its keys, so P adds no line while the screen is
    // still on its way out.
    tap(FlxKey::P);
    tap(FlxKey::D);
    EXPECT_EQ(lineCount(), 1u);
    // The cast gives null as long as another state is current. The switch is not immediate, so it
    // is awaited for a limited number of frames.
    EXPECT_TRUE(stepUntil([] { return refCast<MasterEditorMenu>(FlxG::state) != nullptr; }, 120));
}

// Compares the whole output, so the order of the keys, the tab indentation and the absence of a
// final line break are all part of the format.
TEST_F(DialogueEditorTest, ANewScreenSavesItsLineInTheEditorsKeyOrder) {
    saveTo("dialogue-out.json");
    ASSERT_EQ(platform().dialogRequests().size(), 1u);
    EXPECT_EQ(platform().dialogRequests()[0].suggestedName, "dialogue.json");
    EXPECT_EQ(read("dialogue-out.json"),
              "{\n\t\"dialogue\": [\n\t\t{\n\t\t\t\"sound\": \"\",\n\t\t\t\"speed\": 0.05,\n\t\t\t\"portrait\": \"bf\",\n"
              "\t\t\t\"boxState\": \"normal\",\n\t\t\t\"expression\": \"talk\",\n\t\t\t\"text\": \"coolswag\"\n\t\t}\n"
              "\t]\n}");
    // The file object is let go after a save. The failed save below has to do the same.
    EXPECT_FALSE(editor->_file);

    // A save that cannot be written says so in the trace only.
    saveTo("no-such-folder/dialogue.json");
    EXPECT_TRUE(trace.contains("Problem saving file"));
    EXPECT_FALSE(editor->_file);
}

TEST_F(DialogueEditorTest, LoadingAdoptsAFileOfLinesOnly) {
    const std::string five = R"({"dialogue": [{"text": "1"}, {"text": "2"}, {"text": "3"}, {"text": "4"},
                                                {"text": "5", "mood": "grim"}], "music": "breezy"})";
    // "music" and "mood" are keys the editor has no widget for; they are here to see whether they
    // survive a load, an edit and a save.
    write("five.json", five);
    write("two.json", R"({"dialogue": [{"text": "one"}, {"text": "two"}]})");
    // Moves the selection to index 2, so that the loads below meet one file long enough for it and
    // one that is too short.
    tap(FlxKey::P);
    tap(FlxKey::P);
    ASSERT_EQ(editor->curSelected, 2);

    // Refused without a word: no list, an empty one, null, another type, not JSON.
    const std::pair<const char*, const char*> refused[] = {
        {"none.json", R"({"lines": []})"},        {"empty.json", R"({"dialogue": []})"},
        {"null.json", R"({"dialogue": null})"},   {"text.json", R"({"dialogue": "hello"})"},
        {"broken.json", R"({"dialogue": [)"},     {"list.json", R"([{"dialogue": [1]}])"},
    };
    // A refused file must leave the current document in place, so the same value is compared after
    // each attempt.
    const Value before = editor->dialogueFile;
    for (const auto& [name, text] : refused) {
        write(name, text);
        loadFrom(name);
        EXPECT_EQ(editor->dialogueFile, before) << name;
        // The trace is searched as a whole, so these refusals have to come before the first load
        // that succeeds.
        EXPECT_FALSE(trace.contains("Successfully loaded file")) << name;
        EXPECT_FALSE(editor->_file) << name;
    }

    loadFrom("five.json");
    EXPECT_TRUE(trace.contains("Successfully loaded file: five"));
    EXPECT_EQ(editor->curSelected, 2) << "the shown line number stays";
    EXPECT_EQ(editor->lineInputText->text(), "3");
    // Index 2 does not exist in a file of two lines, and the selection then goes to the first
    // line, not to the nearest one.
    loadFrom("two.json");
    EXPECT_EQ(editor->curSelected, 0);
    EXPECT_EQ(editor->selectedText->text(), "Line: (1 / 2) - Press A or D to scroll");

    // Unknown keys of the file and of its lines are written back.
    loadFrom("five.json");
    // The reload kept index 0, so four steps reach the last of the five lines, the one with the
    // extra key.
    for (int i = 0; i < 4; ++i) tap(FlxKey::D);
    typeInto(editor->lineInputText, "!");
    saveTo("five-out.json");
    const Value saved = parsed(read("five-out.json"));
    EXPECT_EQ(saved.getString("music"), "breezy");
    EXPECT_EQ(saved.get("dialogue").at(4).getString("mood"), "grim");
    EXPECT_EQ(saved.get("dialogue").at(4).getString("text"), "5!");
    EXPECT_FALSE(saved.get("dialogue").at(0).has("portrait")) << "a key is added only when a widget writes it";
}

// Reading is tolerant and leaves the data alone: a value of the wrong type shows as empty, and the
// record changes only through an edit.
TEST_F(DialogueEditorTest, LinesAreReadAsTheyAreAndWrittenOnlyWhereEdited) {
    show(R"({"dialogue": [42, {"portrait": 7, "text": ["x"], "boxState": "ANGRY", "expression": null}]})");
    // An entry that is no line shows as an empty one.
    EXPECT_EQ(editor->characterInputText->text(), "");
    EXPECT_EQ(editor->lineInputText->text(), "");
    // The field and the typing treat an absent speed differently. Taking the displayed 0 as the
    // speed would show the text at once.
    EXPECT_DOUBLE_EQ(editor->speedStepper->value(), 0) << "no speed shows 0";
    EXPECT_DOUBLE_EQ(editor->daText->typingSpeed, 0.05) << "and types at the default";
    EXPECT_EQ(editor->character->jsonFile.image, "BF_Dialogue") << "the default portrait";
    EXPECT_EQ(line(0), Value(42));
    typeInto(editor->soundInputText, "s");
    // The number is replaced by a record with just the edited key; the defaults of a new line are
    // not filled in.
    EXPECT_EQ(Json::stringify(line(0)), R"({"sound":"s"})") << "the first edit makes it a line";

    tap(FlxKey::D);
    EXPECT_EQ(editor->characterInputText->text(), "");
    EXPECT_EQ(editor->lineInputText->text(), "");
    EXPECT_FALSE(editor->angryCheckbox->checked()) << "only \"angry\" checks the box";
    // Shows that scrolling to the line wrote nothing back, neither corrected types nor a
    // "boxState" in lower case.
    EXPECT_EQ(Json::stringify(line(1)), R"({"portrait":7,"text":["x"],"boxState":"ANGRY","expression":null})");

    // A portrait name that climbs out of the content folders shows the default.
    show(R"({"dialogue": [{"portrait": "../../../etc/passwd"}]})");
    EXPECT_TRUE(trace.contains("Rejected path: "));
    EXPECT_EQ(editor->character->jsonFile.image, "BF_Dialogue");
    // The field shows the name as the file has it although the portrait fell back, so the author
    // of the line can see and correct it.
    EXPECT_EQ(editor->characterInputText->text(), "../../../etc/passwd");
}

TEST_F(DialogueEditorTest, TextRoundTripsThroughSaveAndLoad) {
    // Holds what escaping could damage: quotes, a lone backslash, the two-character line break
    // mark, and letters of two and three bytes in UTF-8.
    const std::string text = "Say \"hi\" \\ then\\nnext: caf\xC3\xA9 \xE6\x97\xA5";
    editor->lineInputText->setText("");
    typeInto(editor->lineInputText, text);
    EXPECT_EQ(line(0).getString("text"), text);
    saveTo("trip.json");
    // Removing the only line puts the default text back, so that what is read after the load can
    // only have come from the file.
    tap(FlxKey::O);
    EXPECT_EQ(editor->lineInputText->text(), "coolswag");
    loadFrom("trip.json");
    EXPECT_EQ(editor->lineInputText->text(), text);
    EXPECT_EQ(line(0).getString("text"), text);
}

}  // namespace
