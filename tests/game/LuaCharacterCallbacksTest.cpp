// The characters, the camera and the positions of objects as scripts reach
// them on a running song: the character name tables, animations only with
// their offsets, the camera target, shake, flash and fade on named cameras,
// midpoints and screen positions by name, and every callback of these kinds
// with the play state's objects emptied by a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Boyfriend.h"
#include "Character.h"
#include "ScriptedSongFixture.h"
#include "core/Std.h"
#include "core/ValueMap.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"

namespace {

// Calls the character, camera and position callbacks through a script on a running song and
// compares the results with the play state's own objects. The fixture loads a watcher script that
// counts camera moves, starts the song with a probe script, and makes sure that the three
// characters and their groups exist. The tests then use call() for the script side and read state
// directly for the effect, with frames() to let time pass for animated effects. The last test
// empties the objects through the script and repeats the callbacks without them.
const char* const kWatcher = R"(
moves = 0
function onMoveCamera() moves = moves + 1 end
)";

// Gives an empty string for a null character or one with no current animation, so a test fails on
// the comparison instead of crashing.
std::string animOf(const Ref<Character>& character) {
    return character && character->animation->curAnim ? character->animation->curAnim->name : "";
}

// Some characters idle with one animation and others alternate between a left and a right one, so
// all three names count as dancing.
bool isDance(const std::string& anim) { return anim == "idle" || anim == "danceLeft" || anim == "danceRight"; }

// An animation of the character that has offsets and is no dance.
std::string poseOf(const Character& character) {
    // The offsets decide, not the animation list, because characterPlayAnim refuses a name without
    // an offset entry. The first match in map order is returned, so repeated calls agree as long
    // as the map is unchanged.
    for (const auto& [name, offsets] : character.animOffsets)
        if (!isDance(name)) return name;
    return "";
}

class LuaCharacterCallbacksTest : public ScriptedSongFixture {
protected:
    void SetUp() override {
        ScriptedSongFixture::SetUp();
        script("watcher", kWatcher);
        playWithProbe();
        // A failed assertion in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them again.
        ASSERT_TRUE(state->gf && state->dad && state->boyfriend);
        ASSERT_TRUE(state->gfGroup && state->dadGroup && state->boyfriendGroup);
    }
    // The order is a contract: the index in the animation test's cases counts gf as 0, dad as 1
    // and boyfriend as 2.
    std::vector<Ref<Character>> characters() const { return {state->gf, state->dad, state->boyfriend}; }
};

TEST_F(LuaCharacterCallbacksTest, PositionNamesSelectTheCharacterGroups) {
    struct Case {
        Value name;
        // A pointer to a member, so each row reads its group from the play state at the moment it
        // runs.
        Ref<FlxSpriteGroup> PlayState::*group;
        Ref<Character> character;
    };
    const Ref<Character> bf = state->boyfriend;
    // Names outside the gf and opponent spellings, the empty text and nil among them, fall through
    // to the boyfriend group.
    const Case cases[] = {
        {Value("gf"), &PlayState::gfGroup, state->gf},
        {Value("girlfriend"), &PlayState::gfGroup, state->gf},
        {Value("GirlFriend"), &PlayState::gfGroup, state->gf},
        {Value("dad"), &PlayState::dadGroup, state->dad},
        {Value("Dad"), &PlayState::dadGroup, state->dad},
        {Value("opponent"), &PlayState::dadGroup, state->dad},
        {Value("Opponent"), &PlayState::dadGroup, state->dad},
        {Value("bf"), &PlayState::boyfriendGroup, bf},
        {Value("boyfriend"), &PlayState::boyfriendGroup, bf},
        {Value("somebody"), &PlayState::boyfriendGroup, bf},
        {Value(""), &PlayState::boyfriendGroup, bf},
        {Value(), &PlayState::boyfriendGroup, bf},
    };
    double place = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(Std::string(c.name));
        const Ref<FlxSpriteGroup> group = (*state).*(c.group);
        // Taken before the move: the character's distance from its group must come out unchanged
        // afterwards.
        const double fromGroupX = c.character->x - group->x, fromGroupY = c.character->y - group->y;
        // Each row uses a new place (27, 44, 61 and so on), so a call that did nothing cannot pass
        // on the value of the row before. The negated y also exposes a mix-up of the two axes.
        place += 17;
        call("setCharacterX", {c.name, Value(place)});
        call("setCharacterY", {c.name, Value(-place)});
        EXPECT_DOUBLE_EQ(group->x, place);
        EXPECT_DOUBLE_EQ(group->y, -place);
        // The character moved with its group.
        EXPECT_DOUBLE_EQ(c.character->x - group->x, fromGroupX);
        EXPECT_DOUBLE_EQ(c.character->y - group->y, fromGroupY);
        EXPECT_DOUBLE_EQ(call("getCharacterX", {c.name}).toFloat(), place);
        EXPECT_DOUBLE_EQ(call("getCharacterY", {c.name}).toFloat(), -place);
    }
}

TEST_F(LuaCharacterCallbacksTest, AnimationNamesSelectTheCharactersAndOpponentMeansThePlayer) {
    struct Case {
        Value name;
        int index;  // gf, dad, boyfriend
    };
    // The table differs from the one for positions: here "opponent" selects the boyfriend, index
    // 2, while setCharacterX takes it as dad's group.
    const Case cases[] = {
        {Value("gf"), 0},       {Value("GIRLFRIEND"), 0}, {Value("dad"), 1},  {Value("DAD"), 1},
        {Value("opponent"), 2}, {Value("Opponent"), 2},   {Value("bf"), 2},   {Value(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Std::string(c.name));
        // Everybody in a pose; only the named one dances.
        for (const auto& character : characters()) character->playAnim(poseOf(*character), true);
        call("characterDance", {c.name});
        for (int i = 0; i < 3; ++i) {
            const std::string anim = animOf(characters()[i]);
            // Comparing two booleans checks both directions at once: the named character must
            // dance and the other two must still hold their poses.
            EXPECT_EQ(isDance(anim), i == c.index) << i << " " << anim;
        }
        // And back into its pose by name.
        const Ref<Character> target = characters()[c.index];
        // No force argument is needed, since the character is dancing and the pose is a different
        // animation.
        call("characterPlayAnim", {c.name, Value(poseOf(*target))});
        EXPECT_EQ(animOf(target), poseOf(*target));
    }
}

TEST_F(LuaCharacterCallbacksTest, AnAnimationPlaysOnlyWithItsOffsetsAndRestartsOnlyWhenForced) {
    const Ref<Character> bf = state->boyfriend;
    // Must be read before the offset entry is erased further down, because poseOf would then pick
    // another animation.
    const std::string pose = poseOf(*bf);
    call("characterPlayAnim", {Value("bf"), Value(pose)});
    ASSERT_EQ(animOf(bf), pose);
    // Frame 2 serves as a marker: a restart would put the animation back to frame 0.
    bf->animation->curAnim->setCurFrame(2);
    call("characterPlayAnim", {Value("bf"), Value(pose)});
    EXPECT_EQ(bf->animation->curAnim->curFrame(), 2);  // already playing, not forced
    call("characterPlayAnim", {Value("bf"), Value(pose), Value(1)});
    EXPECT_EQ(bf->animation->curAnim->curFrame(), 0);  // forced: from the start

    // Without an offset entry nothing plays, even when the animation exists.
    for (const Value& anim : {Value("nope"), Value(), Value("")}) {
        // Forced on purpose, so that the refusal can come from the missing offsets alone and not
        // from an animation that is already playing.
        call("characterPlayAnim", {Value("bf"), anim, Value(true)});
        EXPECT_EQ(animOf(bf), pose) << Std::string(anim);
    }
    // Removes just the offset entry and leaves the animation in place. The dance that follows
    // takes the character out of the pose, so a pose played by mistake would be noticed.
    bf->animOffsets.erase(pose);
    bf->dance();
    call("characterPlayAnim", {Value("bf"), Value(pose), Value(true)});
    EXPECT_TRUE(isDance(animOf(bf)));
}

TEST_F(LuaCharacterCallbacksTest, TheCameraTargetIsTheOpponentOnlyForExactlyDad) {
    // Holds the point itself, so the values read through it later follow each camera move.
    const Ref<FlxPoint> follow = state->camFollow;
    // Moves the camera directly to each side first, to get the two positions the script calls are
    // measured against.
    state->moveCamera(true);
    const double dadX = follow->x, dadY = follow->y;
    state->moveCamera(false);
    const double bfX = follow->x, bfY = follow->y;
    // If both targets shared one x, the rows below could not tell which side was chosen.
    ASSERT_NE(dadX, bfX);
    // Read after the two direct moves, so the count covers just the script calls that follow.
    const int moves = global(host("watcher"), "moves").toInt();
    struct Case {
        Value target;
        bool opponent;
    };
    // Case and trailing spaces matter, so "Dad" and "dad " go to the boyfriend. The closing "dad"
    // row starts from the boyfriend's position and so proves that the target can change back.
    const Case cases[] = {{Value("dad"), true},  {Value("Dad"), false}, {Value("boyfriend"), false},
                          {Value("dad "), false}, {Value(), false},      {Value("dad"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Std::string(c.target));
        call("cameraSetTarget", {c.target});
        EXPECT_DOUBLE_EQ(follow->x, c.opponent ? dadX : bfX);
        EXPECT_DOUBLE_EQ(follow->y, c.opponent ? dadY : bfY);
    }
    EXPECT_EQ(global(host("watcher"), "moves").toInt(), moves);  // no "onMoveCamera"
}

TEST_F(LuaCharacterCallbacksTest, CameraNamesAndTheFlashColourRule) {
    struct Case {
        Value camera;
        Ref<FlxCamera> expected;
    };
    // Upper and lower case are treated alike, but spaces are not trimmed: " hud" matches no name
    // and ends at the game camera, as nil does.
    const Case cases[] = {
        {Value("hud"), state->camHUD},        {Value("camHUD"), state->camHUD},   {Value("HUD"), state->camHUD},
        {Value("other"), state->camOther},    {Value("camOther"), state->camOther},
        {Value("game"), state->camGame},      {Value(" hud"), state->camGame},    {Value(), state->camGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Std::string(c.camera));
        // An unforced flash is ignored while another is running, so the flash of the previous row
        // has to be cleared first.
        for (const auto& camera : {state->camGame, state->camHUD, state->camOther}) camera->stopFX();
        call("cameraFlash", {c.camera, Value("FFFFFF"), Value(0.5)});
        for (const auto& camera : {state->camGame, state->camHUD, state->camOther})
            EXPECT_DOUBLE_EQ(camera->flashAlpha(), camera == c.expected ? 1.0 : 0.0);
    }
    // Opaque white for half a second; with the prefix the colour has alpha 0.
    const Ref<FlxCamera> hud = state->camHUD;
    hud->stopFX();
    call("cameraFlash", {Value("hud"), Value("FFFFFF"), Value(0.5)});
    // 15 frames at 60 a second are 0.25 seconds, half of the flash, so about half of its alpha is
    // left. The 16 frames after that take it one frame past its end.
    frames(15);
    EXPECT_NEAR(hud->flashAlpha(), 0.5, 0.02);
    frames(16);
    EXPECT_DOUBLE_EQ(hud->flashAlpha(), 0);
    // Six digits after the prefix fill just the colour channels, and the alpha byte above them
    // stays 0, so the flash cannot be seen.
    call("cameraFlash", {Value("hud"), Value("0xFFFFFF"), Value(0.5)});
    EXPECT_DOUBLE_EQ(hud->flashAlpha(), 0);
}

TEST_F(LuaCharacterCallbacksTest, ARunningEffectIsReplacedOnlyWhenForced) {
    const Ref<FlxCamera> hud = state->camHUD;
    hud->stopFX();
    call("cameraFlash", {Value("hud"), Value("FFFFFF"), Value(1)});
    frames(30);
    // No frame passes between this reading and the next call, so the two values can be compared
    // exactly.
    const double halfway = hud->flashAlpha();
    call("cameraFlash", {Value("hud"), Value("FFFFFF"), Value(1)});  // not forced: the running one goes on
    EXPECT_DOUBLE_EQ(hud->flashAlpha(), halfway);
    call("cameraFlash", {Value("hud"), Value("FFFFFF"), Value(1), Value(true)});
    EXPECT_DOUBLE_EQ(hud->flashAlpha(), 1);

    // A fade always goes out to its colour and stays there.
    call("cameraFade", {Value("hud"), Value("000000"), Value(0.5)});
    EXPECT_DOUBLE_EQ(hud->fadeAlpha(), 0);
    // 15 of the 30 frames that half a second takes, so the fade is halfway.
    frames(15);
    EXPECT_NEAR(hud->fadeAlpha(), 0.5, 0.02);
    // Had the 5 second fade taken over, it would have reached about 20 / 300 after the next 20
    // frames. The first fade ends within them (15 + 20 is more than 30), which gives exactly 1.
    call("cameraFade", {Value("hud"), Value("000000"), Value(5)});  // not forced: ignored
    frames(20);
    EXPECT_DOUBLE_EQ(hud->fadeAlpha(), 1);
    frames(20);
    EXPECT_DOUBLE_EQ(hud->fadeAlpha(), 1);
    // Forced, a new fade replaces the running one.
    hud->stopFX();
    call("cameraFade", {Value("hud"), Value("000000"), Value(1)});
    frames(30);
    EXPECT_NEAR(hud->fadeAlpha(), 0.5, 0.02);
    call("cameraFade", {Value("hud"), Value("000000"), Value(1), Value(1)});
    // Back to 0 from about a half: the forced fade starts again from the beginning.
    EXPECT_DOUBLE_EQ(hud->fadeAlpha(), 0);
}

TEST_F(LuaCharacterCallbacksTest, AShakeMovesTheNamedCameraForItsDuration) {
    const Ref<FlxCamera> hud = state->camHUD;
    hud->stopFX();
    call("cameraShake", {Value("hud"), Value(0.05), Value(0.5)});
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        // The offset is random on each frame and may be 0 on one axis, so one nonzero value on
        // either axis within ten frames is enough.
        moved = moved || hud->shakeOffsetX() != 0 || hud->shakeOffsetY() != 0;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(state->camOther->shakeOffsetX(), 0);
    // 10 + 30 frames are more than the 30 that half a second lasts, so the shake must have ended
    // and both offsets be back at exactly 0.
    frames(30);
    EXPECT_EQ(hud->shakeOffsetX(), 0);
    EXPECT_EQ(hud->shakeOffsetY(), 0);
}

TEST_F(LuaCharacterCallbacksTest, PositionsOfObjectsByNameAndZeroForTheWrongKind) {
    call("makeLuaSprite", {Value("box"), Value(""), Value(100), Value(50)});
    call("makeGraphic", {Value("box"), Value(40), Value(20), Value("FF0000")});
    call("makeLuaText", {Value("label"), Value("hi"), Value(200), Value(300), Value(400)});
    const Ref<Character> bf = state->boyfriend;
    struct Case {
        const char* callback;
        Value name;
        double expected;
    };
    // The box lies at (100, 50) and measures 40 by 20, so its middle is at 100 + 20 and 50 + 10.
    // The other expected positions are read from the objects while the table is built; no frame
    // may be stepped between that and the calls, or moving objects would no longer match.
    const Case cases[] = {
        {"getMidpointX", Value("box"), 120},
        {"getMidpointY", Value("box"), 60},
        {"getGraphicMidpointX", Value("box"), 120},
        {"getGraphicMidpointY", Value("box"), 60},
        {"getMidpointX", Value("boyfriend"), bf->getMidpoint()->x},
        {"getMidpointY", Value("boyfriend"), bf->getMidpoint()->y},
        {"getGraphicMidpointX", Value("boyfriend"), bf->getGraphicMidpoint()->x},
        {"getScreenPositionX", Value("boyfriend"), bf->getScreenPosition()->x},
        {"getScreenPositionY", Value("boyfriend"), bf->getScreenPosition()->y},
        {"getMidpointX", Value("label"), state->modchartTexts->get(Value("label")).asObject<FlxText>()->getMidpoint()->x},
        {"getMidpointX", Value("camFollowPos"), state->camFollowPos->getMidpoint()->x},
        {"getScreenPositionX", Value("camFollowPos"), state->camFollowPos->getScreenPosition()->x},
        // Not found, or of the wrong kind: 0.
        {"getGraphicMidpointX", Value("camFollowPos"), 0},  // an object, not a sprite
        {"getMidpointX", Value("health"), 0},
        {"getMidpointY", Value("camHUD"), 0},
        {"getScreenPositionX", Value("nobody"), 0},
        {"getGraphicMidpointY", Value(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.callback) + " " + Std::string(c.name));
        EXPECT_DOUBLE_EQ(call(c.callback, {c.name}).toFloat(), c.expected);
    }
}

TEST_F(LuaCharacterCallbacksTest, EmptiedObjectFieldsMakeEveryCallbackDoNothing) {
    // A script writes nil into the characters, their groups, the cameras and
    // the camera target; every callback of these kinds then does nothing.
    for (const char* field : {"gf", "dad", "boyfriend", "gfGroup", "dadGroup", "boyfriendGroup", "camGame", "camHUD",
                              "camOther", "camFollow", "camFollowPos"})
        call("setProperty", {Value(field), Value()});
    // Confirms that writing nil through setProperty really empties a field. Otherwise the calls
    // below would run with the objects still there and prove nothing.
    ASSERT_EQ(state->gf, nullptr);
    ASSERT_EQ(state->boyfriendGroup, nullptr);
    ASSERT_EQ(state->camHUD, nullptr);
    // In each row the first value is the callback's name and the rest are its arguments.
    const std::vector<std::vector<Value>> calls = {
        {Value("getCharacterX"), Value("gf")},     {Value("getCharacterY"), Value("opponent")},
        {Value("setCharacterX"), Value("bf"), Value(3)}, {Value("setCharacterY"), Value("dad"), Value(3)},
        {Value("characterPlayAnim"), Value("gf"), Value("singUP"), Value(true)},
        {Value("characterPlayAnim"), Value("dad"), Value("singUP")},
        {Value("characterDance"), Value("gf")},    {Value("characterDance"), Value("bf")},
        {Value("cameraSetTarget"), Value("dad")},  {Value("cameraSetTarget"), Value("bf")},
        {Value("cameraShake"), Value("hud"), Value(1), Value(1)},
        {Value("cameraFlash"), Value("other"), Value("FFFFFF"), Value(1)},
        {Value("cameraFade"), Value("game"), Value("FFFFFF"), Value(1)},
        {Value("getMouseX"), Value("hud")},        {Value("getMouseY"), Value("game")},
        {Value("getMidpointX"), Value("boyfriend")}, {Value("getGraphicMidpointY"), Value("dad")},
        {Value("getScreenPositionX"), Value("gf")},
    };
    for (const auto& args : calls) {
        SCOPED_TRACE(args[0].toString());
        const std::vector<Value> rest(args.begin() + 1, args.end());
        Value result = call(args[0].toString(), rest);
        // Doing nothing may show as nil or as 0. The mouse callbacks are exempt from the check
        // because their value need not be 0; for them it is enough that the call returns.
        EXPECT_TRUE(result.isNull() || result == Value(0) || args[0].toString().starts_with("getMouse"))
            << Std::string(result);
    }
    // Reading the score through the same probe shows that none of the calls stopped the script.
    EXPECT_TRUE(probe->call("get", {Value("score")}).isNumber());  // the script carries on
}

}  // namespace
