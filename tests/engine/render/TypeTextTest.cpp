// The typewriter text.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "flixel/addons/text/FlxTypeText.h"

namespace {

// Steps a typewriter text with hand-picked update times and compares what it shows, and how often
// its completion callback has run, after each one.
class TypeText : public RenderScene {
protected:
    void SetUp() override { start(false); }
};

TEST_F(TypeText, TypesOneCharacterPerDelayAndCompletesOnce) {
    FlxTypeText text(0, 0, 200, "", 12);
    int completed = 0;
    text.completeCallback = [&] { ++completed; };
    text.resetText("Hé y");
    text.start(0.1);
    EXPECT_EQ(text.text(), "");
    text.update(0.1);
    EXPECT_EQ(text.text(), "H");
    text.update(0.1);
    EXPECT_EQ(text.text(), "Hé");  // whole characters, not bytes
    // 0.15 is one and a half delays, so one character appears, not two. The next 0.1 finishes the
    // text whether or not the spare 0.05 is carried over.
    text.update(0.15);
    EXPECT_EQ(text.text(), "Hé ");
    EXPECT_EQ(completed, 0);
    text.update(0.1);
    EXPECT_EQ(text.text(), "Hé y");
    EXPECT_EQ(completed, 1);
    text.update(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TypeText, SkipShowsEverythingAndRestartTypesAgain) {
    FlxTypeText text(0, 0, 200, "abc", 12);
    int completed = 0;
    text.completeCallback = [&] { ++completed; };
    text.start(0.5);
    text.update(0.5);
    text.paused = true;
    // Ten delays' worth of time, so typing that ignored the pause would show here.
    text.update(5);
    EXPECT_EQ(text.text(), "a");
    text.skip();
    EXPECT_EQ(text.text(), "abc");
    EXPECT_EQ(completed, 1);
    text.start(0.5, true);
    EXPECT_EQ(text.text(), "");
}

}  // namespace
