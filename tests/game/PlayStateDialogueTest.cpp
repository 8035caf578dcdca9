// Dialogue on a running play state, started the way the script callback
// starts it: the box on the HUD camera, the scripts hearing of each line and
// skip, and the song going on when it closes; then the built-in story intros.
#include <gtest/gtest.h>

#include "DialogueBox.h"
#include "DialogueBoxVexel.h"
#include "DialoguePlayFixture.h"
#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"

namespace {

// Keeps the two-line chart and the camera test that its cases share. Each case opens a box through
// startDialogue, then drives it from the keyboard side with accept() or waits for the state to let
// go of it.
class PlayStateDialogueTest : public DialoguePlayFixture {
protected:
    static std::string twoLines() {
        return R"({"dialogue": [
            {"portrait": "dad", "expression": "talk", "text": "Sing with me", "speed": 0.05},
            {"portrait": "bf", "expression": "talk", "text": "Beep", "speed": 0.05}]})";
    }
    // True only when the object has a camera list of its own holding exactly this one camera. An
    // object without its own list gives false, so a box left on the default cameras fails the
    // check.
    bool onCamera(const Ref<FlxBasic>& object, const Ref<FlxCamera>& camera) const {
        const auto* own = object->ownCameras();
        return own && own->size() == 1 && own->front() == camera;
    }
};

TEST_F(PlayStateDialogueTest, ABoxOnTheHudThatStartsTheCountdownWhenItCloses) {
    play("tutorial", false, true);
    ASSERT_FALSE(state->startedCountdown);  // the mod's script holds it back
    Value file = parsed(twoLines());
    state->startDialogue(file);
    Ref<DialogueBoxVexel> box = state->vexelDialogue;
    ASSERT_TRUE(box);
    EXPECT_TRUE(state->inCutscene);
    EXPECT_TRUE(onCamera(box, state->camHUD));
    EXPECT_TRUE(state->members.snapshot().back() == box);
    EXPECT_DOUBLE_EQ(box->scrollFactor->x, 0);

    // Another file while it is open changes nothing.
    state->startDialogue(parsed(R"({"dialogue": [{"portrait": "gf", "text": "me too"}]})"));
    EXPECT_EQ(state->vexelDialogue, box);
    EXPECT_EQ(box->arrayCharacters.size(), 2u);

    frames(1);
    accept();  // skip the first line
    EXPECT_EQ(calls("onSkipDialogue"), 1);
    // Both callbacks carry a zero-based line index. Skipping the first line's typing reports 0,
    // moving on reports 1, the line now shown, and dialogueCount holds that same 1.
    EXPECT_TRUE(lastArgument("onSkipDialogue") == Value(0));
    accept();  // the second line
    EXPECT_EQ(calls("onNextDialogue"), 1);
    EXPECT_TRUE(lastArgument("onNextDialogue") == Value(1));
    EXPECT_EQ(state->dialogueCount, 1);
    accept();  // skip it
    EXPECT_TRUE(lastArgument("onSkipDialogue") == Value(1));
    // Read just before the last accept, so the one call counted after it must come from the close
    // and not from finishing the text.
    EXPECT_EQ(calls("onStartCountdown"), 0);
    accept();  // close
    // The state drops its reference some frames after the key press, hence the wait. The local box
    // reference keeps the object readable for the exists check below.
    ASSERT_TRUE(stepUntil([&] { return !state->vexelDialogue; }));
    EXPECT_EQ(calls("onStartCountdown"), 1);
    EXPECT_TRUE(state->startedCountdown);
    EXPECT_FALSE(box->exists);
}

TEST_F(PlayStateDialogueTest, AtTheSongsEndTheCloseGoesOnWithTheEnd) {
    play("tutorial", false, true);
    // Set before the box opens: the same close then takes the ending branch, which leaves the
    // countdown callback at zero calls.
    state->endingSong = true;
    state->startDialogue(parsed(R"({"dialogue": [{"portrait": "bf", "text": "Bye", "speed": 0}]})"));
    ASSERT_TRUE(state->vexelDialogue);
    frames(1);
    accept();
    ASSERT_TRUE(stepUntil([&] { return !state->vexelDialogue; }));
    EXPECT_EQ(calls("onStartCountdown"), 0);
    EXPECT_FALSE(state->canPause) << "the song's end ran";
}

TEST_F(PlayStateDialogueTest, AFileWithoutLinesGoesOnAtOnce) {
    play("tutorial", false, true);
    // An empty list, a value that is no list and a missing field must all count as no lines. One
    // state takes all three in turn, so the calls after the countdown has started must be harmless
    // too.
    for (const char* json : {R"({"dialogue": []})", R"({"dialogue": "none"})", R"({})"}) {
        SCOPED_TRACE(json);
        state->startDialogue(parsed(json));
        EXPECT_FALSE(state->vexelDialogue);
        EXPECT_FALSE(state->inCutscene);
    }
    EXPECT_TRUE(state->startedCountdown);
}

TEST_F(PlayStateDialogueTest, ScriptsStartItByNameWithMusic) {
    play("tutorial", false);
    const Value args[] = {parsed(twoLines()), Value("breakfast")};
    Reflect::callMethod(Value(state), "startDialogue", args);
    ASSERT_TRUE(state->vexelDialogue);
    ASSERT_TRUE(FlxG::sound->music);
    // No frame has run since the call, so this reads the volume the music starts with.
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume(), 0);
    EXPECT_TRUE(Reflect::getProperty(Value(state), "vexelDialogue").asObject<DialogueBoxVexel>() == state->vexelDialogue);
}

}  // namespace
