// Dialogue portraits: where their files are found, the talking and idle
// forms of each expression with their offsets, and the fallbacks for names
// and expressions a file does not have.
#include <gtest/gtest.h>

#include <set>

#include "DialogueCharacter.h"
#include "DialogueFixture.h"
#include "core/Reflect.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"

namespace {

class DialogueCharacterTest : public DialogueFixture {
protected:
    Ref<DialogueCharacter> portrait(const std::string& name) {
        auto made = makeRef<DialogueCharacter>(0, 0, name);
        state->add(made);
        return made;
    }
    static double offsetX(const Ref<DialogueCharacter>& p) { return p->offset->x; }
    static double offsetY(const Ref<DialogueCharacter>& p) { return p->offset->y; }
};

TEST_F(DialogueCharacterTest, FilesComeFromTheModsThenTheBaseThenTheDefault) {
    writePortrait("lefty", "left");
    auto fromMods = portrait("lefty");
    EXPECT_EQ(fromMods->jsonFile.dialogue_pos, "left");
    EXPECT_EQ(fromMods->curCharacter, "lefty");
    EXPECT_TRUE(fromMods->frames);

    // The base copy of "bf" says "right"; a broken mod copy counts as missing.
    write("mods/images/dialogue/bf.json", "{ not json");
    auto base = portrait("bf");
    EXPECT_EQ(base->jsonFile.dialogue_pos, "right");

    // No file anywhere: the default file under the requested name.
    auto stranger = portrait("nobody");
    EXPECT_EQ(stranger->curCharacter, "nobody");
    EXPECT_EQ(stranger->jsonFile.image, "BF_Dialogue");
    EXPECT_TRUE(stranger->animation->exists("talk-IDLE"));

    // A name that leaves the content folders is refused like a missing file.
    auto climber = portrait("../../../etc/passwd");
    EXPECT_EQ(climber->jsonFile.image, "BF_Dialogue");
    EXPECT_TRUE(trace.contains("Rejected path: "));

    auto unnamed = makeRef<DialogueCharacter>();
    EXPECT_EQ(unnamed->curCharacter, "bf");
    EXPECT_FALSE(unnamed->animationIsLoop());
    EXPECT_FALSE(unnamed->animation->curAnim);  // nothing plays before playAnim
}

TEST_F(DialogueCharacterTest, TalkingAndIdleFormsWithTheirOffsets) {
    writePortrait("p", "left");
    auto p = portrait("p");
    EXPECT_FALSE(p->animationIsLoop());

    p->playAnim("talk");
    EXPECT_EQ(p->currentAnimName(), "talk");
    EXPECT_TRUE(p->animationIsLoop());
    EXPECT_EQ(std::make_pair(offsetX(p), offsetY(p)), std::make_pair(5.0, 6.0));
    EXPECT_DOUBLE_EQ(p->animation->curAnim->frameRate(), 24);
    EXPECT_FALSE(p->animation->curAnim->looped);  // the box restarts it while typing

    p->playAnim("talk", true);
    EXPECT_EQ(p->currentAnimName(), "talk-IDLE");
    EXPECT_FALSE(p->animationIsLoop());
    EXPECT_EQ(std::make_pair(offsetX(p), offsetY(p)), std::make_pair(7.0, 8.0));
    EXPECT_TRUE(p->animation->curAnim->looped);

    // Editors' ghosts loop the talking form.
    p->isGhost = true;
    p->reloadAnimations();
    EXPECT_TRUE(p->animation->getByName("talk")->looped);
    EXPECT_FALSE(trace.contains("Offsets not found"));
}

TEST_F(DialogueCharacterTest, AnExpressionWithOnlyAnIdleFormAndRepeatedRecords) {
    // "still" has the same loop and idle names; "dup" is defined twice and
    // the later record (no talking form, offsets [9]) wins.
    writePortrait("p", "left", "", R"([
        {"anim": "still", "loop_name": "BF talk idle", "loop_offsets": [1, 1],
         "idle_name": "BF talk idle", "idle_offsets": [2, 3]},
        {"anim": "dup", "loop_name": "BF angry loop", "loop_offsets": [4, 4],
         "idle_name": "BF angry idle", "idle_offsets": [4, 4]},
        {"anim": "dup", "loop_name": "", "idle_name": "BF angry idle", "idle_offsets": [9]}])");
    auto p = portrait("p");
    ASSERT_EQ(p->dialogueAnimations.size(), 2u);
    // Both still have a talking animation by name.
    EXPECT_TRUE(p->animation->exists("still"));
    EXPECT_TRUE(p->animation->exists("dup"));

    p->playAnim("still", false);
    EXPECT_EQ(p->currentAnimName(), "still-IDLE");
    EXPECT_EQ(std::make_pair(offsetX(p), offsetY(p)), std::make_pair(2.0, 3.0));

    p->playAnim("dup", false);
    EXPECT_EQ(p->currentAnimName(), "dup-IDLE");
    EXPECT_EQ(std::make_pair(offsetX(p), offsetY(p)), std::make_pair(9.0, 0.0));  // a missing number reads 0
    EXPECT_FALSE(trace.contains("Offsets not found"));
}

TEST_F(DialogueCharacterTest, UnknownExpressionsPlayARandomOneAndFilesWithoutAnyTrace) {
    writePortrait("p", "left");
    auto p = portrait("p");
    std::set<std::string> played;
    for (int i = 0; i < 40; ++i) {
        p->playAnim(i % 2 ? std::optional<std::string>("shouting") : std::nullopt);
        played.insert(p->currentAnimName());
    }
    EXPECT_EQ(played, (std::set<std::string>{"talk", "angry"}));
    EXPECT_FALSE(trace.contains("Offsets not found"));

    writePortrait("bare", "left", "", "[]");
    auto bare = portrait("bare");
    bare->offset->set(3, 3);
    bare->playAnim("talk", true);
    EXPECT_FALSE(bare->animation->curAnim);
    EXPECT_EQ(std::make_pair(offsetX(bare), offsetY(bare)), std::make_pair(0.0, 0.0));
    EXPECT_TRUE(trace.contains("Offsets not found! Dialogue character is badly formatted, anim: talk, idle anim"));
}

TEST_F(DialogueCharacterTest, MistypedFieldsReadTheirDefaults) {
    write("mods/images/dialogue/odd.json",
          R"({"image": "BF_Dialogue", "dialogue_pos": 3, "position": ["x", 4], "scale": "big",
              "no_antialiasing": "yes", "animations": [7, {"anim": "talk", "loop_offsets": 2}]})");
    auto odd = portrait("odd");
    EXPECT_EQ(odd->jsonFile.dialogue_pos, "");
    EXPECT_EQ(odd->jsonFile.position, (std::array<double, 2>{0, 4}));
    EXPECT_DOUBLE_EQ(odd->jsonFile.scale, 0);
    EXPECT_TRUE(odd->antialiasing);  // only the value true turns smoothing off
    EXPECT_EQ(odd->jsonFile.animations.size(), 2u);
    odd->playAnim("talk");  // no names: an idle form of nothing, without offsets

    write("mods/images/dialogue/crisp.json", R"({"image": "BF_Dialogue", "no_antialiasing": true})");
    EXPECT_FALSE(portrait("crisp")->antialiasing);
}

TEST_F(DialogueCharacterTest, ScriptsReachTheFieldsByName) {
    writePortrait("p", "center");
    auto p = portrait("p");
    Value record = Reflect::getProperty(Value(p), "jsonFile");
    EXPECT_EQ(record.getString("dialogue_pos"), "center");
    Value anims = Reflect::getProperty(Value(p), "dialogueAnimations");
    EXPECT_EQ(anims.size(), 2u);
    const Value args[] = {Value("angry"), Value(true)};
    Reflect::callMethod(Value(p), "playAnim", args);
    EXPECT_EQ(p->currentAnimName(), "angry-IDLE");
    EXPECT_FALSE(Reflect::callMethod(Value(p), "animationIsLoop").toBool());
}

}  // namespace
