// Characters from their files: fallbacks, dancing, timers, the player mirror.
#include <gtest/gtest.h>

#include "Boyfriend.h"
#include "Character.h"
#include "CharacterFixture.h"
#include "Conductor.h"
#include "core/Reflect.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"

namespace {

// Builds characters from the fixture's mod tree and checks the public state they show after
// construction, playAnim, dance and update. Nothing is drawn: time advances only by the seconds a
// test hands to update, and an animation's end is forced by setting its finished flag. Characters
// have to be made inside a test body, once SetUp has started the graphics services. The default
// character name and the beat rate are static, so they outlive the character a test builds.
class CharacterTest : public StageSpriteTest {
protected:
    // Gives "" when no animation is playing, so a comparison fails or passes cleanly instead of
    // dereferencing null. The tests for exports without frames rely on this.
    static std::string current(const Character& ch) { return ch.animation->curAnim ? ch.animation->curAnim->name : ""; }
    // Runs the animation to its end.
    static void finish(Character& ch) { ch.animation->curAnim->finished = true; }
};

TEST_F(CharacterTest, FileFieldsAreRead) {
    Ref<Character> bf = makeRef<Character>(10, 20, "bf");
    EXPECT_EQ(bf->imageFile, "chars/sheet");
    EXPECT_EQ(bf->jsonScale, 1);
    EXPECT_EQ(bf->healthIcon, "bf");
    EXPECT_EQ(bf->positionArray, (std::array<double, 2>{5, 6}));
    EXPECT_EQ(bf->cameraPosition, (std::array<double, 2>{7, 8}));
    EXPECT_EQ(bf->healthColorArray, (std::vector<int>{49, 176, 209}));
    EXPECT_TRUE(bf->hasMissAnimations);
    EXPECT_EQ(current(*bf), "idle");
    // Construction has already played idle, so its offset from the file is in force before any
    // call to dance or update.
    EXPECT_EQ(bf->offset->x, -5);
    EXPECT_EQ(bf->danceEveryNumBeats, 2);
    EXPECT_FALSE(bf->settingCharacterUp);
}

// A name without a file, and a file that is not JSON, both give the default
// character's look under the requested name.
TEST_F(CharacterTest, MissingOrBrokenFileGivesDefaultLook) {
    for (const char* name : {"nobody", "broken"}) {
        Ref<Character> ch = makeRef<Character>(0, 0, name);
        // Only the look is borrowed: curCharacter keeps the name that was asked for, not the
        // default's.
        EXPECT_EQ(ch->curCharacter, name);
        EXPECT_EQ(ch->imageFile, "chars/sheet");
        EXPECT_TRUE(ch->animation->exists("singLEFT")) << name;
    }
}

TEST_F(CharacterTest, MissingDefaultFileGivesPlaceholderRecord) {
    // With both the requested and the default file absent, loading can't fall back a second time.
    // The name is static, so it is put back right after construction, before the checks.
    Character::DEFAULT_CHARACTER = "also-missing";
    Ref<Character> ch = makeRef<Character>(0, 0, "nobody");
    Character::DEFAULT_CHARACTER = "bf";
    EXPECT_EQ(ch->imageFile, Character::PLACEHOLDER_IMAGE);
    EXPECT_TRUE(ch->animOffsets.empty());
    EXPECT_EQ(ch->positionArray, (std::array<double, 2>{0, 0}));
}

TEST_F(CharacterTest, EmptyAnimationListGivesIdleOnly) {
    Ref<Character> ch = makeRef<Character>(0, 0, "empty");
    EXPECT_EQ(ch->animation->getNameList(), (std::vector<std::string>{"idle"}));
    EXPECT_EQ(ch->animation->getByName("idle")->numFrames(), 2);  // "BF idle dance" frames
    EXPECT_EQ(current(*ch), "idle");
    // No "scale", "position" or colours in the file.
    EXPECT_EQ(ch->jsonScale, 0);
    // Red is the colour used when the file gives none. The bad-export tests use {1, 2, 3}, which
    // can't be mistaken for it.
    EXPECT_EQ(ch->healthColorArray, (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(ch->positionArray, (std::array<double, 2>{0, 0}));
}

// The export's labels become frames idle0, idle1, sing0; the file's
// animations pick them by prefix. A packer file "atlaschar.txt" lies next to
// the export folder: the export wins.
TEST_F(CharacterTest, TextureAtlasExportGivesFramesNamedByLabel) {
    Ref<Character> ch = makeRef<Character>(0, 0, "atlaschar");
    ASSERT_TRUE(ch->frames);
    EXPECT_TRUE(ch->frames->getByName("idle1"));
    EXPECT_FALSE(ch->frames->getByName("packed"));
    EXPECT_EQ(ch->animation->getByName("idle")->numFrames(), 2);
    EXPECT_EQ(current(*ch), "idle");

    ch->playAnim("singLEFT");
    EXPECT_EQ(current(*ch), "singLEFT");
    ASSERT_TRUE(ch->frame);
    // playAnim selects the first frame at once; no update is needed between the two.
    EXPECT_EQ(ch->frame->name, "sing0");
    EXPECT_EQ(ch->frame->frame.width, 10);  // the blue piece drawn at x 6
    EXPECT_EQ(ch->offset->x, 3);
}

// One case: the character to build and the text that must turn up in the trace while it is built.
struct BadExport {
    const char* character;
    const char* traceLine;
};

class CharacterBadExportTest : public CharacterTest, public ::testing::WithParamInterface<BadExport> {};

// An export the atlas layer fails on, and one it refuses, leave the character
// without frames; the rest of its file still applies.
TEST_P(CharacterBadExportTest, ConstructsWithoutFrames) {
    Ref<Character> ch;
    // The reference is declared outside the macro because the checks below still need the
    // character.
    ASSERT_NO_THROW(ch = makeRef<Character>(0, 0, GetParam().character));
    EXPECT_FALSE(ch->frames);
    EXPECT_TRUE(trace.contains(GetParam().traceLine));
    EXPECT_EQ(ch->healthColorArray, (std::vector<int>{1, 2, 3}));
    // Playing, dancing and updating must all tolerate a character that has neither frames nor a
    // current animation.
    ch->playAnim("singLEFT");
    ch->dance();
    ch->update(0.1);
    EXPECT_EQ(current(*ch), "");
}

INSTANTIATE_TEST_SUITE_P(Exports, CharacterBadExportTest,
                         ::testing::Values(BadExport{"atlasloop", "Symbol contains itself: nest"},
                                           BadExport{"atlasmulti",
                                                     "Only Spritemaps made with Adobe Animate 2018 are supported"},
                                           BadExport{"atlaslong", "Timeline too long (over 65536 frames) in symbol: main"},
                                           BadExport{"atlashuge", "Frame too large to bake"}));

TEST_F(CharacterTest, DancePairAlternatesAndDancesEveryBeat) {
    Ref<Character> gf = makeRef<Character>(0, 0, "gf-test");
    EXPECT_TRUE(gf->danceIdle);
    EXPECT_EQ(gf->danceEveryNumBeats, 1);
    // dance flips this flag and then picks the side: true plays danceRight, false plays danceLeft.
    // Construction ends on true, so the next dance goes left.
    EXPECT_TRUE(gf->danced);
    EXPECT_EQ(current(*gf), "danceRight");
    EXPECT_FALSE(gf->hasMissAnimations);  // a miss animation without offsets
    gf->dance();
    EXPECT_EQ(current(*gf), "danceLeft");
    EXPECT_EQ(gf->offset->x, 3);
    EXPECT_EQ(gf->animation->getByName("danceLeft")->frames().size(), 2u);
}

TEST_F(CharacterTest, RecalculateDanceIdleScalesTheBeatPeriod) {
    Ref<Character> gf = makeRef<Character>(0, 0, "gf-test");
    // Losing the pair doubles the beat period from 1 to 2, and regaining it halves the period back
    // to 1.
    gf->idleSuffix = "-alt";  // no dance pair with this suffix
    gf->recalculateDanceIdle();
    EXPECT_FALSE(gf->danceIdle);
    EXPECT_EQ(gf->danceEveryNumBeats, 2);
    gf->dance();
    EXPECT_EQ(current(*gf), "idle-alt");
    gf->idleSuffix = "";
    gf->recalculateDanceIdle();
    EXPECT_EQ(gf->danceEveryNumBeats, 1);
    gf->idleSuffix = "-alt";
    gf->recalculateDanceIdle();
    // An odd period set by hand makes the rounding visible: 3 halved is 1.5, which becomes 2.
    gf->danceEveryNumBeats = 3;
    gf->idleSuffix = "";
    gf->recalculateDanceIdle();
    EXPECT_EQ(gf->danceEveryNumBeats, 2);  // 1.5 rounds half up
}

TEST_F(CharacterTest, GirlfriendSingsSetTheDanceSide) {
    Ref<Character> gf = makeRef<Character>(0, 0, "gf-test");
    const bool before = gf->danced;
    // Each singUP flips the side, so two in a row leave it where it started.
    gf->playAnim("singUP");
    gf->playAnim("singUP");
    EXPECT_EQ(gf->danced, before);
    // Left sets the flag to true outright, and the following dance flips it to false, hence
    // danceLeft.
    gf->playAnim("singLEFT");
    EXPECT_TRUE(gf->danced);
    gf->dance();
    EXPECT_EQ(current(*gf), "danceLeft");
    // Right sets the other side, whatever it was.
    for (bool side : {true, false}) {
        gf->danced = side;
        gf->playAnim("singRIGHT");
        EXPECT_FALSE(gf->danced);
        gf->dance();
        EXPECT_EQ(current(*gf), "danceRight");
    }
    // The loop's last dance left the flag true, so a single flip gives false.
    gf->playAnim("singDOWN");
    EXPECT_FALSE(gf->danced) << "down turns the side, like up";
}

TEST_F(CharacterTest, ZeroSingDurationReturnsToDanceEachFrame) {
    Conductor::changeBPM(100);
    Ref<Character> gf = makeRef<Character>(0, 0, "gf-test");
    gf->playAnim("singLEFT");
    // With a sing duration of zero, one millisecond of holding is already enough to end the pose.
    // Either dance side is accepted, so only the name's prefix is compared.
    gf->update(0.001);
    EXPECT_EQ(current(*gf).rfind("dance", 0), 0u);
}

TEST_F(CharacterTest, HeyTimerEndsCheerAlwaysAndHeyOnlyWhenSpecial) {
    struct Case { const char* anim; bool special; bool endsDance; };
    for (Case c : {Case{"cheer", false, true}, Case{"hey", false, false}, Case{"hey", true, true}}) {
        Ref<Character> gf = makeRef<Character>(0, 0, "gf-test");
        // A long duration keeps the sing hold limit from being what brings the dance back.
        gf->singDuration = 100;
        gf->playAnim(c.anim, true);
        gf->specialAnim = c.special;
        gf->heyTimer = 0.5;
        gf->update(0.6);
        // The timer stops at exactly 0, not at 0.5 - 0.6 = -0.1, even in the case where the hey
        // pose stays.
        EXPECT_EQ(gf->heyTimer, 0);
        EXPECT_EQ(current(*gf).rfind("dance", 0) == 0, c.endsDance) << c.anim << " special " << c.special;
    }
}

TEST_F(CharacterTest, FinishedAnimationPassesToItsLoopCompanion) {
    Ref<Character> gf = makeRef<Character>(0, 0, "gf-test");
    // Keeps the hold limit far above the 1.02 seconds played here, so only the finished flag can
    // change the animation.
    gf->singDuration = 1000;
    gf->playAnim("singUP");
    gf->update(0.01);
    EXPECT_EQ(current(*gf), "singUP") << "the companion waits for the finish";
    finish(*gf);
    gf->update(0.01);
    EXPECT_EQ(current(*gf), "singUP-loop");
    gf->update(1.0);
    EXPECT_EQ(current(*gf), "singUP-loop");
}

TEST_F(CharacterTest, PlayerIsMirroredAndLeavesMissForIdleFrame10) {
    Ref<Boyfriend> bf = makeRef<Boyfriend>(0, 0, "bf");
    EXPECT_TRUE(bf->isPlayer);
    EXPECT_TRUE(bf->flipX);
    EXPECT_FALSE(bf->originalFlipX);
    // An idle long enough to start at frame 10.
    bf->animation->addByIndices("idle", "BF idle dance", {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, "", 24, false);
    bf->playAnim("singLEFTmiss");
    finish(*bf);
    // Zero elapsed time still runs the switch to idle but can't advance it, so the frame is
    // exactly 10.
    bf->update(0);
    EXPECT_EQ(current(*bf), "idle");
    ASSERT_GT(bf->animation->curAnim->numFrames(), 10);
    EXPECT_EQ(bf->animation->curAnim->curFrame(), 10);
    EXPECT_EQ(bf->offset->x, -5);
}

TEST_F(CharacterTest, PlayerHoldTimerAndDeathLoop) {
    Ref<Boyfriend> bf = makeRef<Boyfriend>(0, 0, "bf");
    bf->playAnim("singLEFT");
    bf->update(0.25);
    EXPECT_DOUBLE_EQ(bf->holdTimer, 0.25);
    EXPECT_EQ(current(*bf), "singLEFT");  // the player's pose is ended by the gameplay state
    bf->playAnim("idle");
    bf->update(0.1);
    EXPECT_EQ(bf->holdTimer, 0) << "any other animation resets the timer";
    bf->playAnim("firstDeath");
    finish(*bf);
    bf->update(0);
    EXPECT_EQ(current(*bf), "firstDeath");
    // A finished firstDeath holds until this flag is set. The animation is still marked finished,
    // so the next update moves on to deathLoop.
    bf->startedDeath = true;
    bf->update(0);
    EXPECT_EQ(current(*bf), "deathLoop");
}

TEST_F(CharacterTest, ScriptsReachFieldsAndMethodsByName) {
    Ref<Character> gf = makeRef<Character>(0, 0, "gf-test");
    Value ch(refCast<Object>(gf));
    EXPECT_EQ(Reflect::getProperty(ch, "danceEveryNumBeats").toInt(), 1);
    // Only the name is passed, so playAnim's remaining parameters must take their defaults when
    // called through reflection.
    std::vector<Value> args{Value("singLEFT")};
    Reflect::callMethod(ch, "playAnim", args);
    EXPECT_EQ(current(*gf), "singLEFT");
}

}  // namespace
