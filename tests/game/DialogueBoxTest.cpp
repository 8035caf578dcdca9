// The pixel dialogue box of the school songs, driven with ENTER presses in
// the headless game over the content pack's art: opening, typing, skipping,
// the portraits per speaker, the closing fade and its one finish call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogueBox.h"
#include "DialogueFixture.h"
#include "PlayState.h"
#include "core/ValueRecord.h"
#include "flixel/addons/text/FlxTypeText.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"

namespace {

// The fixture gives each test the pixel art and sounds and counts the three callbacks. open()
// writes the static PlayState::SONG, so TearDown resets PlayState to keep one test's song out of
// the next.
class DialogueBoxTest : public DialogueFixture {
protected:
    void SetUp() override {
        DialogueFixture::SetUp();
        copyPackFolder("assets/shared/images/weeb");
        copyPackFolder("assets/shared/sounds");
        relist();
    }
    void TearDown() override {
        PlayState::resetForTests();
        DialogueFixture::TearDown();
    }

    // The song is set before the box is built, because the box takes its form from it. The
    // callbacks are attached after construction, so the counters hold just the calls made from
    // then on.
    Ref<DialogueBox> open(const std::string& song, const std::vector<std::string>& lines) {
        PlayState::SONG = Value(ValueRecord::make({{"song", song}}));
        auto made = makeRef<DialogueBox>(false, lines);
        made->finishThing = [this] { ++finished; };
        made->nextDialogueThing = [this] { ++nexts; };
        made->skipDialogueThing = [this] { ++skips; };
        state->add(made);
        return made;
    }
    bool untilStarted(const Ref<DialogueBox>& b) {
        return stepUntil([&] { return b->dialogueStarted; }, 120);
    }
    bool untilTyped(const Ref<DialogueBox>& b) {
        return stepUntil([&] { return b->dialogueEnded; }, 600);
    }
    static std::string shown(const Ref<DialogueBox>& b) { return b->swagDialogue->text(); }

    int finished = 0, nexts = 0, skips = 0;
};

TEST_F(DialogueBoxTest, LinesSplitIntoTagAndText) {
    struct Case {
        const char* line;
        const char* tag;
        const char* text;
    };
    // The text starts at tag length + 2 and is then trimmed. ":bf:Hi: there" drops 2 + 2 = 4
    // characters, while "no tag here" has an empty tag, drops "no" and loses the leading blank.
    const Case cases[] = {
        {":bf:Hi: there", "bf", "Hi: there"},  // colons in the text stay
        {":dad:  spaced out \t", "dad", "spaced out"},
        {"no tag here", "", "tag here"},  // the first two characters go
        {":bf", "bf", ""},                      // shorter than its tag
        {"", "", ""},
        {"::x", "", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        DialogueBox::SplitLine split = DialogueBox::splitLine(c.line);
        EXPECT_EQ(split.tag, c.tag);
        EXPECT_EQ(split.text, c.text);
    }
    // The same split as the box uses it: cleanDialog() rewrites the front entry in place and keeps
    // the tag in curCharacter.
    auto b = open("senpai", {":bf:Hi: there"});
    b->cleanDialog();
    EXPECT_EQ(b->curCharacter, "bf");
    EXPECT_EQ(b->dialogueList[0], "Hi: there");
}

TEST_F(DialogueBoxTest, ASenpaiSceneOpensTypesSkipsAdvancesAndCloses) {
    auto b = open("senpai", {":bf:Hi: there", ":bf:Again", ":dad:Me now"});
    frames(2);
    accept();  // still opening: nothing
    EXPECT_FALSE(b->dialogueStarted);
    EXPECT_EQ(skips, 0);

    ASSERT_TRUE(untilStarted(b));
    EXPECT_EQ(b->box->animation->curAnim->name, "normal");
    EXPECT_EQ(nexts, 1);  // the first line too
    EXPECT_TRUE(b->portraitRight->visible);
    EXPECT_EQ(b->portraitRight->animation->curAnim->name, "enter");
    EXPECT_FALSE(b->portraitLeft->visible);
    EXPECT_FALSE(b->handSelect->visible);

    frames(3);
    // Three frames are 0.05 s, too short for nine letters, so the press that follows meets a line
    // still being typed.
    EXPECT_LT(shown(b).size(), std::string("Hi: there").size());
    accept();  // skip
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(shown(b), "Hi: there");
    EXPECT_TRUE(b->dialogueEnded);
    EXPECT_TRUE(b->handSelect->visible);
    frames(1);
    EXPECT_EQ(b->dropText->text(), "Hi: there");

    // The wait makes the next check mean something: a restarted "enter" animation would show
    // finished as false after the press.
    frames(30);  // the entry animation has run out
    ASSERT_TRUE(b->portraitRight->animation->curAnim->finished);
    accept();  // the second "bf" line keeps the portrait as it is
    EXPECT_EQ(nexts, 2);
    EXPECT_EQ(b->curCharacter, "bf");
    EXPECT_TRUE(b->portraitRight->animation->curAnim->finished);
    EXPECT_FALSE(b->handSelect->visible);

    ASSERT_TRUE(untilTyped(b));
    EXPECT_EQ(shown(b), "Again");
    accept();
    EXPECT_EQ(b->curCharacter, "dad");
    EXPECT_FALSE(b->portraitRight->visible);
    EXPECT_TRUE(b->portraitLeft->visible);  // senpai shows the opponent
    EXPECT_EQ(b->portraitLeft->animation->curAnim->name, "enter");

    ASSERT_TRUE(untilTyped(b));
    accept();  // the last line: the closing begins
    EXPECT_TRUE(b->isEnding);
    accept();  // ignored
    frames(1);
    accept();
    // Five fade ticks of 0.2 s, then the finish at 1.5 s.
    frames(60);
    EXPECT_NEAR(b->box->alpha(), 0, 1e-9);
    EXPECT_NEAR(b->swagDialogue->alpha(), 0, 1e-9);
    // The finish is bracketed from both sides: nothing at about 1.45 s, and four more frames
    // (0.067 s) carry the clock past 1.5 s.
    frames(24);  // 1.45 s
    EXPECT_EQ(finished, 0);
    frames(4);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(b->exists);
    // Another second shows that neither the presses made during the closing nor a repeating timer
    // brings a second finish call.
    frames(60);
    EXPECT_EQ(finished, 1);
}

TEST_F(DialogueBoxTest, RosesAndThornsKeepTheOpponentHidden) {
    for (const char* song : {"roses", "thorns"}) {
        SCOPED_TRACE(song);
        auto b = open(song, {":dad:You again", ":bf:Beep"});
        ASSERT_TRUE(untilStarted(b));
        EXPECT_FALSE(b->portraitLeft->visible);
        EXPECT_EQ(b->portraitLeft->animation->curAnim->name, "enter");  // played all the same
        frames(1);
        EXPECT_FALSE(b->portraitLeft->visible);
        if (std::string(song) == "thorns") {
            EXPECT_EQ(b->swagDialogue->color(), 0xFFFFFFFFu);
            EXPECT_EQ(b->dropText->color(), 0xFF000000u);
        } else {
            EXPECT_EQ(b->swagDialogue->color(), 0xFF3F2021u);
        }
        // Each pass takes its box out of the state, so that the first song's box doesn't run
        // beside the second one.
        state->remove(b);
        b->destroy();
    }
}

TEST_F(DialogueBoxTest, OneLineEmptyLinesAndTheBackdrop) {
    auto b = open("senpai", {":bf:one", "", ":bf:three"});
    ASSERT_TRUE(untilTyped(b));
    accept();
    // The empty line stands complete at once and still waits for a press.
    frames(1);
    EXPECT_EQ(shown(b), "");
    EXPECT_TRUE(b->dialogueEnded);
    // Spoken lines leave the front of the list and the current one stays at index 0, so "" and
    // "three" remain here.
    EXPECT_EQ(b->dialogueList.size(), 2u);
    accept();
    EXPECT_EQ(b->dialogueList[0], "three");

    // Nobody presses for 360 frames (6 s), so the backdrop has time to reach its end. The two
    // checks after the loop ask that it gets to 0.7 and doesn't overshoot it in any frame.
    double highest = 0;
    for (int i = 0; i < 360; ++i) {
        frames(1);
        highest = std::max(highest, b->bgFade->alpha());
    }
    EXPECT_NEAR(highest, 0.7, 1e-9);
    EXPECT_LE(highest, 0.7);

    // The first box is still in the state and the counters are shared, so this part looks at
    // fields of the new box alone.
    auto single = open("senpai", {":bf:only"});
    ASSERT_TRUE(untilTyped(single));
    accept();
    EXPECT_TRUE(single->isEnding);
}

TEST_F(DialogueBoxTest, OtherSongsBuildABoxThatNeverOpens) {
    auto b = open("tutorial", {":bf:hello"});
    EXPECT_FALSE(b->portraitLeft);
    frames(120);
    accept();
    frames(120);
    EXPECT_FALSE(b->dialogueOpened);
    EXPECT_FALSE(b->dialogueStarted);
    // The counters can't go below zero, so a sum of 0 means that none of the three callbacks ran.
    EXPECT_EQ(nexts + skips + finished, 0);
}

TEST_F(DialogueBoxTest, ABoxSheetWithoutFramesIsTracedAndNeverOpens) {
    // This replaces the sheet copied by SetUp and has to come before open(), since the trace is
    // expected as soon as the box is built.
    write("assets/shared/images/weeb/pixelUI/dialogueBox-pixel.xml", "<TextureAtlas></TextureAtlas>");
    relist();
    auto b = open("senpai", {":bf:hello"});
    EXPECT_TRUE(trace.contains("dialogueBox-pixel"));
    frames(120);
    EXPECT_FALSE(b->dialogueOpened);
}

TEST_F(DialogueBoxTest, AnEmptyListIsOneEmptyLine) {
    auto b = open("senpai", {});
    // The constructor turns an empty list into one holding "", so the first line can be taken as
    // usual and a single press closes the box.
    ASSERT_EQ(b->dialogueList.size(), 1u);
    ASSERT_TRUE(untilStarted(b));
    EXPECT_EQ(shown(b), "");
    accept();
    EXPECT_TRUE(b->isEnding);
}

}  // namespace
