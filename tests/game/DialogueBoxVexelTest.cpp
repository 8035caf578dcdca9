// The speech-bubble dialogue driven as a player drives it: ENTER presses in
// the headless game over small dialogue and portrait files, from the first
// typed line to the close and its one finish call.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "DialogueBoxVexel.h"
#include "DialogueCharacter.h"
#include "DialogueFixture.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"

namespace {

// Three small portraits, one for each side, serve all the tests. Of these, "lefty" alone carries a
// position, [10, 20], which is why the expected places of that portrait contain +10 and +20.
class DialogueBoxVexelTest : public DialogueFixture {
protected:
    void SetUp() override {
        DialogueFixture::SetUp();
        writePortrait("lefty", "left", R"(, "position": [10, 20])");
        writePortrait("righty", "right");
        writePortrait("middle", "center");
    }
    // The text position is static and one test moves it to (200, 300). Without the reset, later
    // tests that expect (90, 430) would depend on the order of running.
    void TearDown() override {
        DialogueBoxVexel::DEFAULT_TEXT_X = 90;
        DialogueBoxVexel::DEFAULT_TEXT_Y = 430;
        DialogueFixture::TearDown();
    }

    // The arguments are pasted into the JSON without escaping, so they must not contain quotes or
    // backslashes. Speed goes through std::to_string, which writes six decimals: 0.05 becomes
    // 0.050000.
    static std::string line(const std::string& portrait, const std::string& text, double speed = 0.05,
                            const std::string& boxState = "normal") {
        return R"({"portrait": ")" + portrait + R"(", "expression": "talk", "text": ")" + text + R"(", "speed": )" +
               std::to_string(speed) + R"(, "boxState": ")" + boxState + R"(", "sound": ""})";
    }
    // The parsed value stays in the member "file", so a test can look at the defaults that the box
    // writes back into the same lines. The constructor already starts the first line, before the
    // callbacks are set, so nexts counts from the second line on.
    Ref<DialogueBoxVexel> open(const std::string& linesJson, const std::optional<std::string>& music = std::nullopt) {
        file = parsed(R"({"dialogue": [)" + linesJson + "]}");
        auto made = makeRef<DialogueBoxVexel>(file, music);
        made->finishThing = [this] { ++finished; };
        made->nextDialogueThing = [this] { ++nexts; };
        made->skipDialogueThing = [this] { ++skips; };
        state->add(made);
        return made;
    }
    static std::string bubble(const Ref<DialogueBoxVexel>& b) { return b->box->animation->curAnim->name; }
    static Ref<DialogueCharacter> portrait(const Ref<DialogueBoxVexel>& b, const std::string& name) {
        for (const Ref<DialogueCharacter>& p : b->arrayCharacters)
            if (p->curCharacter == name) return p;
        return nullptr;
    }

    Value file;
    int finished = 0, nexts = 0, skips = 0;
};

TEST_F(DialogueBoxVexelTest, AOneLineSceneSkipsClosesAndFinishesOnceWhenTheFadeIsGone) {
    auto b = open(line("lefty", "Hello there"));
    frames(1);  // the first frame only updates the members
    EXPECT_TRUE(b->box->visible);
    EXPECT_EQ(bubble(b), "normalOpen");
    EXPECT_TRUE(b->box->flipX);  // a left speaker
    EXPECT_FALSE(b->daText->finishedText);

    accept();  // completes the line
    EXPECT_TRUE(b->daText->finishedText);
    EXPECT_EQ(skips, 1);
    EXPECT_FALSE(b->dialogueEnded);

    frames(60);
    EXPECT_EQ(bubble(b), "normal");  // opened, then its rest loop
    EXPECT_DOUBLE_EQ(b->bgFade->alpha(), 0.5);
    auto speaker = portrait(b, "lefty");
    EXPECT_DOUBLE_EQ(speaker->x, DialogueBoxVexel::LEFT_CHAR_X + 10);
    EXPECT_DOUBLE_EQ(speaker->alpha(), 1);

    accept();  // the last line: close
    EXPECT_TRUE(b->dialogueEnded);
    EXPECT_FALSE(b->daText);
    // The close plays the opening animation backwards under the same name, so the reversed flag is
    // what tells the two apart.
    EXPECT_EQ(bubble(b), "normalOpen");
    EXPECT_TRUE(b->box->animation->curAnim->reversed);
    EXPECT_EQ(finished, 0);

    // The bubble runs back to its first frame long before the fade is out;
    // finishThing runs in the very frame the fade reaches 0.
    double fadeBefore = 1;
    bool bubbleGoneBefore = false;
    // Both values are sampled before each step, so after the loop they describe the frame just
    // before finishThing ran. The limit of 200 frames keeps a box that doesn't close from hanging
    // the test.
    for (int i = 0; i < 200 && finished == 0; ++i) {
        ASSERT_TRUE(b->bgFade);
        fadeBefore = b->bgFade->alpha();
        bubbleGoneBefore = !b->box;
        frames(1);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(bubbleGoneBefore);
    // The fade loses 0.5 per second, so one frame takes off at most 0.5 * FRAME. A larger value
    // here would mean an early finish, and a value of 0 a late one.
    EXPECT_LE(fadeBefore, 0.5 * FRAME + 1e-9);
    EXPECT_GT(fadeBefore, 0);
    EXPECT_FALSE(b->exists);
    EXPECT_TRUE(b->arrayCharacters.empty());
    accept();
    frames(30);
    EXPECT_EQ(finished, 1);
}

TEST_F(DialogueBoxVexelTest, PortraitRateFollowsTheLineSpeed) {
    // speed -> frames per second of the speaker's animation
    const std::pair<double, double> table[] = {{0, 28.8}, {0.05, 24}, {0.1, 19.2}, {0.175, 12}, {1, 12}, {-0.2, 48}};
    std::string lines;
    for (const auto& [speed, rate] : table) lines += (lines.empty() ? "" : ",") + line("righty", "ab", speed);
    auto b = open(lines);
    for (const auto& [speed, rate] : table) {
        SCOPED_TRACE(speed);
        if (speed != table[0].first) b->startNextDialog();
        auto p = portrait(b, "righty");
        ASSERT_TRUE(p->animation->curAnim);
        // The rate is 24 - 96 * (speed - 0.05), not below 12. For 0.1 this gives 24 - 4.8 = 19.2,
        // for 0.175 exactly 12, and speed 1 is held at 12. For -0.2 it gives 24 + 24 = 48.
        EXPECT_NEAR(p->animation->curAnim->frameRate(), rate, 1e-9);
        // A line that stands complete at once starts in its idle form.
        EXPECT_EQ(p->currentAnimName(), speed <= 0 ? "talk-IDLE" : "talk");
        EXPECT_EQ(b->daText->finishedText, speed <= 0);
    }
}

TEST_F(DialogueBoxVexelTest, TheBubbleOpensTowardEachNewSpeakerAndChangesTypeInPlace) {
    auto b = open(line("righty", "a", 0) + "," + line("righty", "b", 0, "angry") + "," + line("middle", "c", 0) + "," +
                  line("middle", "d", 0, "angry") + "," + line("lefty", "e", 0) + "," + line("lefty", "f", 0, "angry"));
    // animation, flipped, drawing offset after each line starts
    struct Expected {
        const char* animation;
        bool flipped;
        double ox, oy;
    };
    const Expected expected[] = {
        {"normalOpen", false, 10, 10},     {"angry", false, 50, 75},        {"center-normalOpen", false, 10, 10},
        {"center-angry", false, 50, 40}, {"normalOpen", true, 10, 10},  // offsets taken before the flip
        {"angry", true, 50, 65},
    };
    // A change of speaker plays the "Open" form, while the same speaker with another type goes
    // straight to the rest loop. Speed 0 makes each line complete at once, so no frames are needed
    // between the steps.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) b->startNextDialog();
        EXPECT_EQ(bubble(b), expected[i].animation);
        EXPECT_EQ(b->box->flipX, expected[i].flipped);
        EXPECT_DOUBLE_EQ(b->box->offset->x, expected[i].ox);
        // An unflipped bubble sits 10 further in y than a flipped one: "angry" has 75 unflipped
        // and 65 flipped. The fifth row still shows 10, as its offset was taken while the bubble
        // faced the other way.
        EXPECT_DOUBLE_EQ(b->box->offset->y, expected[i].oy);
    }
}

TEST_F(DialogueBoxVexelTest, PortraitsStartOffTheirSideAndTheSpeakerSlidesIn) {
    writePortrait("odd", "Left");  // not one of the three sides
    auto b = open(line("lefty", "a") + "," + line("righty", "b") + "," + line("middle", "c") + "," + line("odd", "d"));
    auto lefty = portrait(b, "lefty"), righty = portrait(b, "righty"), middle = portrait(b, "middle"),
         odd = portrait(b, "odd");
    // A missing portrait stops the test here, before the pointers are used below.
    ASSERT_TRUE(lefty && righty && middle && odd);
    // Sized to 0.7 of the sheet (scale 1 in the files).
    EXPECT_DOUBLE_EQ(lefty->width, 350);
    EXPECT_DOUBLE_EQ(lefty->x, -60 + 10 - 600);
    EXPECT_DOUBLE_EQ(lefty->y, 60 + 20);
    EXPECT_DOUBLE_EQ(righty->startingPos, 1280 - 350 - 100);
    EXPECT_DOUBLE_EQ(righty->x, righty->startingPos + 600);
    EXPECT_DOUBLE_EQ(middle->startingPos, 60);
    // A center portrait travels in y instead of x: it waits 50 px below the 720 px screen and
    // rises to its startingPos of 60.
    EXPECT_DOUBLE_EQ(middle->y, 720 + 50);
    EXPECT_DOUBLE_EQ(middle->x, 640 - 175);
    EXPECT_DOUBLE_EQ(odd->x, -60 - 600);
    for (const auto& p : {lefty, righty, middle, odd}) EXPECT_DOUBLE_EQ(p->alpha(), 0.00001);

    // One frame more than a second, because the first frame doesn't advance the scene. The later
    // waits start from a running scene and need just 60.
    frames(61);
    EXPECT_DOUBLE_EQ(lefty->x, lefty->startingPos);
    EXPECT_DOUBLE_EQ(lefty->alpha(), 1);
    b->startNextDialog();  // the right portrait speaks
    frames(60);
    EXPECT_DOUBLE_EQ(righty->x, righty->startingPos);
    EXPECT_DOUBLE_EQ(lefty->x, lefty->startingPos - 600);
    EXPECT_DOUBLE_EQ(lefty->alpha(), 0.00001);
    b->startNextDialog();  // the middle one rises
    frames(60);
    EXPECT_DOUBLE_EQ(middle->y, 60);
    EXPECT_DOUBLE_EQ(righty->x, righty->startingPos + 600);
    b->startNextDialog();  // the odd one only fades in where it stands
    EXPECT_FALSE(b->box->flipX);
    frames(60);
    EXPECT_DOUBLE_EQ(odd->x, -660);
    EXPECT_DOUBLE_EQ(odd->alpha(), 1);
    // The way out is 720 px from startingPos, which ends at 780 and not at the 770 where the
    // portrait began.
    EXPECT_DOUBLE_EQ(middle->y, 60 + 720);
}

TEST_F(DialogueBoxVexelTest, OnlyAcceptAfterTheFirstFrameMovesTheScene) {
    auto b = open(line("lefty", "a long line to type") + "," + line("lefty", "second"));
    accept();  // in the first frame: ignored
    EXPECT_FALSE(b->daText->finishedText);
    EXPECT_EQ(skips, 0);
    for (int key : {FlxKey::ESCAPE, FlxKey::BACKSPACE, FlxKey::A, FlxKey::LEFT}) tap(key);
    EXPECT_EQ(skips, 0);
    EXPECT_EQ(b->currentText, 1);

    accept();  // skip
    accept();  // next line
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(b->textToType, "second");
    // "second" is still typing, so this press completes it. The unchanged nexts shows that one
    // press doesn't both complete a line and move on.
    accept();
    EXPECT_EQ(skips, 2);  // once per press
    EXPECT_EQ(nexts, 1);
}

TEST_F(DialogueBoxVexelTest, TextPositionIsReadAtEachLine) {
    auto b = open(line("lefty", "a", 0) + "," + line("lefty", "b", 0));
    EXPECT_DOUBLE_EQ(b->daText->x, 90);
    EXPECT_DOUBLE_EQ(b->daText->y, 430);
    // One coordinate is set by name through reflection and the other directly, which shows that
    // scripts and C++ reach the same statics. The text already on the bubble isn't what is tested:
    // the next line picks up the new place.
    Reflect::setStatic(Type::resolveClass("DialogueBoxVexel"), "DEFAULT_TEXT_X", Value(200));
    DialogueBoxVexel::DEFAULT_TEXT_Y = 300;
    frames(2);
    accept();
    EXPECT_DOUBLE_EQ(b->daText->x, 200);
    EXPECT_DOUBLE_EQ(b->daText->y, 300);
    EXPECT_EQ(nexts, 1);
}

TEST_F(DialogueBoxVexelTest, MusicFadesInOverTwoSecondsAndOutAtTheClose) {
    auto b = open(line("lefty", "a", 0), std::string("Lunchbox"));
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume(), 0);
    frames(60);
    // One second of two gives half the volume. The tolerance of 0.02 leaves room for about two
    // frames, each worth 1/120.
    EXPECT_NEAR(FlxG::sound->music->volume(), 0.5, 0.02);
    frames(61);
    EXPECT_NEAR(FlxG::sound->music->volume(), 1, 1e-9);
    accept();  // the line stood complete at once: this closes
    EXPECT_TRUE(b->dialogueEnded);
    // The way out takes one second, half as long as the way in, so 30 frames already bring the
    // volume down to 0.5.
    frames(30);
    EXPECT_NEAR(FlxG::sound->music->volume(), 0.5, 0.03);
    frames(31);
    EXPECT_NEAR(FlxG::sound->music->volume(), 0, 1e-9);
}

TEST_F(DialogueBoxVexelTest, ASceneWithoutMusicClosesWithoutIt) {
    // Clearing the music makes the close run with nothing to fade, and the finish call must come
    // all the same.
    FlxG::sound->music = nullptr;
    auto b = open(line("lefty", "a", 0));
    frames(1);
    accept();
    EXPECT_TRUE(stepUntil([&] { return finished == 1; }));
}

TEST_F(DialogueBoxVexelTest, LinesMissingTheirFieldsTakeTheDefaults) {
    // A null entry, a line with nothing, an unknown bubble, a speaker-less
    // line and trailing entries that are no lines.
    auto b = open(R"(null, {"portrait": "righty"}, {"portrait": "righty", "boxState": "shout", "text": "", "speed": "x"},
                    {"text": "narrator", "speed": 0}, 4, null)");
    EXPECT_EQ(b->currentText, 2);  // the null entry was passed over
    // The defaults are written into the caller's own record, so they can be read back from "file".
    // Index 1 is the first real line, since the null entry keeps its place in the list.
    Value first = file.get("dialogue").at(1);
    EXPECT_EQ(first.getString("text"), " ");
    EXPECT_EQ(first.getString("boxState"), "normal");
    EXPECT_DOUBLE_EQ(first.getFloat("speed"), 0.05);
    EXPECT_EQ(b->textToType, " ");
    EXPECT_EQ(Alphabet::soundDialog, Paths::sound("dialogue"));

    b->startNextDialog();
    // The unknown "shout" is drawn as "normal" and that is what lastBoxType remembers, while the
    // record keeps its own word.
    EXPECT_EQ(b->lastBoxType, "normal");
    EXPECT_EQ(bubble(b), "normalOpen");  // the same speaker and type: the bubble goes on as it was
    Value third = file.get("dialogue").at(2);
    EXPECT_EQ(third.getString("boxState"), "shout");  // kept: only a missing state is written
    EXPECT_DOUBLE_EQ(third.getFloat("speed"), 0.05);

    b->startNextDialog();  // no portrait: no speaker, the bubble opens unflipped
    EXPECT_EQ(b->lastCharacter, -1);
    EXPECT_EQ(bubble(b), "normalOpen");
    EXPECT_FALSE(b->box->flipX);
    frames(60);
    EXPECT_DOUBLE_EQ(portrait(b, "righty")->alpha(), 0.00001);  // every portrait leaves

    // The entries 4 and null are passed over in the search for a next line, so the press finds the
    // end of the list.
    accept();  // only entries that are no lines remain: this closes
    EXPECT_TRUE(b->dialogueEnded);
    EXPECT_TRUE(stepUntil([&] { return finished == 1; }));
}

TEST_F(DialogueBoxVexelTest, AFileOfNoLinesStillShowsAndCloses) {
    auto b = open("null");
    ASSERT_TRUE(b->daText);
    EXPECT_TRUE(b->arrayCharacters.empty());
    frames(2);
    accept();
    if (!b->dialogueEnded) accept();
    EXPECT_TRUE(stepUntil([&] { return finished == 1; }));
}

TEST_F(DialogueBoxVexelTest, ParseDialogueReadsObjectsAndRefusesTheRest) {
    write("mods/data/song/good.json", R"({"dialogue": [{"portrait": "lefty", "text": "hi"}]})");
    write("mods/data/song/broken.json", R"({"dialogue": [)");
    write("mods/data/song/list.json", R"([1, 2])");
    Value good = DialogueBoxVexel::parseDialogue("mods/data/song/good.json");
    EXPECT_EQ(good.get("dialogue").size(), 1u);
    EXPECT_TRUE(DialogueBoxVexel::parseDialogue("mods/data/song/broken.json").isNull());
    // list.json is valid JSON, but its top level is an array. The caller needs an object with a
    // "dialogue" key, so it gets null just as for a broken or absent file.
    EXPECT_TRUE(DialogueBoxVexel::parseDialogue("mods/data/song/list.json").isNull());
    EXPECT_TRUE(DialogueBoxVexel::parseDialogue("mods/data/song/none.json").isNull());
    EXPECT_TRUE(DialogueBoxVexel::parseDialogue("mods/../../outside.json").isNull());
    EXPECT_TRUE(trace.contains("Rejected path: mods/../../outside.json"));
}

TEST_F(DialogueBoxVexelTest, ScriptsSetTheCallbacksAndReadTheFields) {
    auto b = open(line("lefty", "a", 0) + "," + line("lefty", "b", 0));
    int scripted = 0;
    // The script function replaces the C++ callback set by open(). It captures the local counter
    // by reference, so it must not be called after this test returns.
    Reflect::setProperty(Value(b), "nextDialogueThing", Value::function([&](std::span<const Value>) {
                             ++scripted;
                             return Value();
                         }));
    Reflect::callMethod(Value(b), "startNextDialog");
    EXPECT_EQ(scripted, 1);
    EXPECT_EQ(Reflect::getProperty(Value(b), "currentText").toInt(), 2);
    // Both lines name "lefty", and one portrait is made for each name, not for each line.
    EXPECT_EQ(Reflect::getProperty(Value(b), "arrayCharacters").size(), 1u);
    // A value that can't be called is refused with an exception, while null is accepted and clears
    // the callback.
    EXPECT_ANY_THROW(Reflect::setProperty(Value(b), "finishThing", Value(3)));
    Reflect::setProperty(Value(b), "finishThing", Value());
    EXPECT_FALSE(b->finishThing);
}

}  // namespace
