// The text-entry guard on a small editor screen of the test's own: a focused
// field empties the sound tray's key lists (the title screen's lists stay as
// they are) and holds the editor's keys back, ENTER drops the focus without
// the editor's ENTER acting, the first frame without focus gives the tray
// the title screen's lists themselves back; CONTROL+V pastes for editors
// that paste; a stepper's field and an open drop-down hold the keys too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FlxUIDropDownMenuCustom.h"
#include "MusicBeatState.h"
#include "TitleState.h"
#include "core/Trace.h"
#include "editors/TextEntryGuard.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

namespace {

// An editor with one guarded field, one stepper and one drop-down; its own
// ENTER command counts.
class GuardedEditor : public MusicBeatState {
public:
    // Passed to the guard on each update, so a test can switch pasting on or off between frames.
    bool pastes = false;
    int enterCommands = 0;
    // Ids of the events sent by the field alone, so a paste can be checked for how often it
    // reports a change.
    std::vector<std::string> events;
    std::vector<Ref<FlxUIInputText>> blockPressWhileTypingOn;
    std::vector<Ref<FlxUINumericStepper>> blockPressWhileTypingOnStepper;
    std::vector<Ref<FlxUIDropDownMenuCustom>> blockPressWhileScrolling;
    Ref<FlxUIInputText> field;
    Ref<FlxUINumericStepper> stepper;
    Ref<FlxUIDropDownMenuCustom> dropDown;

    void create() override {
        // Each widget goes both onto the screen and into the list the guard watches. One that was
        // only added would still take typing, but the editor's keys would act at the same time.
        field = makeRef<FlxUIInputText>(10, 10, 150, "Name");
        add(field);
        blockPressWhileTypingOn.push_back(field);
        stepper = makeRef<FlxUINumericStepper>(10, 60);
        add(stepper);
        blockPressWhileTypingOnStepper.push_back(stepper);
        dropDown = makeRef<FlxUIDropDownMenuCustom>(300, 10, FlxUIDropDownMenuCustom::makeStrIdLabelArray({"a", "b"}));
        add(dropDown);
        blockPressWhileScrolling.push_back(dropDown);
        MusicBeatState::create();
    }
    void update(double elapsed) override {
        // The guard is asked once per frame, before any key command and before the base update. On
        // ENTER it drops the focus and still reports the keys as blocked for that frame; checking
        // focus separately afterwards would let the same key press reach the editor.
        const bool blocked = TextEntryGuard::blocksKeys(
            *this, {blockPressWhileTypingOn, blockPressWhileTypingOnStepper, blockPressWhileScrolling, pastes});
        if (!blocked && FlxG::keys->justPressed(FlxKey::ENTER)) ++enterCommands;
        MusicBeatState::update(elapsed);
    }
    void getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                  const std::vector<Value>& params) override {
        (void)data;
        (void)params;
        // Events of the stepper and the drop-down are ignored, which keeps the counts in the paste
        // test exact.
        if (sender == field) events.push_back(id);
    }
};

class TextEntryGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        TitleState::resetForTests();
        // The driver gets its first screen from this function, so the test and the running game
        // share one editor object.
        driver = std::make_unique<TestDriver>([this] { return editor; });
        driver->step();
        FlxTransitionableState::skipNextTransIn = false;
        // The tray on the title screen's lists, as after the title screen.
        restoreTitleLists();
        driver->step(60);  // past the fade-in
    }
    void TearDown() override {
        // The game goes first, while the title screen's statics it may still use are in place;
        // only then are they reset.
        driver.reset();
        TitleState::resetForTests();
        Log::setEcho(true);
    }
    // Copies the handles and not the keys, so the tray and the title screen then refer to the same
    // three lists.
    static void restoreTitleLists() {
        FlxG::sound->muteKeys = TitleState::muteKeys;
        FlxG::sound->volumeDownKeys = TitleState::volumeDownKeys;
        FlxG::sound->volumeUpKeys = TitleState::volumeUpKeys;
    }
    // Compares handles, so lists with equal keys that are separate objects do not count. This is
    // what shows that the originals were given back and not copies.
    static bool trayOnTitleLists() {
        return FlxG::sound->muteKeys == TitleState::muteKeys && FlxG::sound->volumeDownKeys == TitleState::volumeDownKeys &&
               FlxG::sound->volumeUpKeys == TitleState::volumeUpKeys;
    }
    // Looks at the contents only. Together with trayOnTitleLists() being false, it shows that the
    // tray was given other, empty lists.
    static bool trayListsEmpty() {
        return FlxG::sound->muteKeys->empty() && FlxG::sound->volumeDownKeys->empty() &&
               FlxG::sound->volumeUpKeys->empty();
    }
    // All keys go down before a single frame, so CONTROL and V are seen together as a chord. The
    // second frame runs with the keys released, so the next tap of the same key counts as a new
    // press. One tap is therefore two frames.
    void tap(std::initializer_list<int> keys) {
        for (int key : keys) driver->keyDown(key);
        driver->step();
        for (int key : keys) driver->keyUp(key);
        driver->step();
    }

    Ref<GuardedEditor> editor = makeRef<GuardedEditor>();
    std::unique_ptr<TestDriver> driver;
};

TEST_F(TextEntryGuardTest, AFocusedFieldSilencesTheVolumeKeysAndEnterDropsTheFocus) {
    // A copy of the keys, because a second handle would be emptied along with the list and the
    // comparison below would prove nothing.
    const std::vector<int> titleUp = *TitleState::volumeUpKeys;
    editor->field->setHasFocus(true);
    const double volume = FlxG::sound->volume();
    tap({FlxKey::PLUS});
    EXPECT_TRUE(trayListsEmpty());
    EXPECT_FALSE(trayOnTitleLists());
    EXPECT_EQ(*TitleState::volumeUpKeys, titleUp) << "the title screen's lists are not emptied";
    EXPECT_DOUBLE_EQ(FlxG::sound->volume(), volume) << "typing + does not change the volume";

    // Done by hand instead of with tap(), because the focus and the command count must be read
    // after the press and before the release frame.
    driver->keyDown(FlxKey::ENTER);
    driver->step();
    EXPECT_FALSE(editor->field->hasFocus());
    EXPECT_EQ(editor->enterCommands, 0) << "the ENTER that ends typing is not the editor's";
    driver->keyUp(FlxKey::ENTER);
    driver->step();
    EXPECT_TRUE(trayOnTitleLists()) << "the first frame without focus gives the same lists back";

    // The same key now counts, which shows that the block ended with the focus.
    tap({FlxKey::ENTER});
    EXPECT_EQ(editor->enterCommands, 1);
    tap({FlxKey::PLUS});
    EXPECT_GT(FlxG::sound->volume(), volume - 1e-9);
}

TEST_F(TextEntryGuardTest, ControlVPastesAtTheEndForEditorsThatPaste) {
    // One paste: whether the editor allows it, what the clipboard holds, the text expected in the
    // field and the number of change events.
    struct Case {
        const char* name;
        bool pastes;
        std::optional<std::string> clipboard;
        std::string text;
        int events;
    };
    // The row without clipboard text has to come first, since the clipboard is not cleared between
    // cases and a later row would find the text of an earlier one.
    const Case cases[] = {
        {"no clipboard text", true, std::nullopt, "Name", 0},
        {"line breaks dropped", true, "a\nb", "Nameab", 1},
        // The field itself takes no control characters.
        {"carriage returns", true, "x\r\ny", "Namexy", 1},
        {"an editor without paste", false, "a\nb", "Name", 0},
    };
    for (const Case& c : cases) {
        editor->pastes = c.pastes;
        editor->events.clear();
        editor->field->setText("Name");
        // The caret stands after the "N", so pasting at the caret would give "Nabame" and not the
        // expected "Nameab".
        editor->field->setCaretIndex(1);
        editor->field->setHasFocus(true);
        if (c.clipboard) driver->platform().setClipboardText(*c.clipboard);
        tap({FlxKey::CONTROL, FlxKey::V});
        EXPECT_EQ(editor->field->text(), c.text) << c.name;
        if (c.events) EXPECT_EQ(editor->field->caretIndex(), editor->field->length()) << c.name;
        EXPECT_EQ(static_cast<int>(editor->events.size()), c.events) << c.name;
        if (c.events) EXPECT_EQ(editor->events[0], "change_input_text");
        // A frame without focus ends the guard's hold on the tray before the next case begins.
        editor->field->setHasFocus(false);
        driver->step();
    }
    // Nothing is taken off the end (a CONTROL chord types no "v"); only
    // line breaks are dropped.
    driver->platform().setClipboardText("a\r\nb");
    // Only the line feed goes: "a\r\nb" becomes "a\rb" behind the given text. The carriage return
    // is still there at this point and is lost only when the field takes the text, as in the
    // "Namexy" case.
    EXPECT_EQ(TextEntryGuard::ClipboardAdd("Namev"), "Nameva\rb");
    EXPECT_EQ(TextEntryGuard::ClipboardAdd(), "a\rb");
}

TEST_F(TextEntryGuardTest, AStepperFieldAndAnOpenListHoldTheEditorKeysBack) {
    // The focus belongs to the text field inside the stepper, so the guard has to look there and
    // not at the stepper itself.
    editor->stepper->text_field->setHasFocus(true);
    tap({FlxKey::ENTER});
    EXPECT_EQ(editor->enterCommands, 0);
    EXPECT_TRUE(trayListsEmpty());
    EXPECT_TRUE(editor->stepper->text_field->hasFocus()) << "ENTER leaves a stepper its focus";
    editor->stepper->text_field->setHasFocus(false);
    // Gives the tray its lists back before the drop-down opens, so the check below concerns the
    // open list alone.
    driver->step();

    editor->dropDown->showList(true);
    tap({FlxKey::ENTER});
    EXPECT_EQ(editor->enterCommands, 0);
    EXPECT_TRUE(trayOnTitleLists()) << "an open list leaves the volume keys working";
    editor->dropDown->showList(false);
    // With the list closed and no field focused, nothing blocks any more, and the count moves from
    // 0 to 1.
    tap({FlxKey::ENTER});
    EXPECT_EQ(editor->enterCommands, 1);
}

}  // namespace
