// Characters: sprite sheets, character files, health icons and the story
// menu's characters.
#include <cmath>
#include <functional>

#include "Atlas.h"
#include "Content.h"
#include "Figure.h"
#include "Json.h"
#include "Pack.h"

namespace contentgen {

namespace {

// Turns short descriptions of characters into sprite sheets and JSON files. A pose function maps a
// time from 0 to 1 to a Pose; an AnimSpec pairs one with its names and frame count, and a
// CharacterSpec gathers these with a Look and the placement values. writeCharacter samples the
// poses, has renderFrame draw them, fills an Atlas and then writes the sheet and the character
// file, which must agree on frame names. Icons and menu characters reuse the same Look builders
// but have writers of their own. The jobs added at the end keep what they need by value, so they
// share no state here.
constexpr float kPi = 3.14159265f;

// Pose families. t runs 0..1 across an animation's frames.
Pose idlePose(float t) {
    Pose pose;
    // Half a sine wave: 0 at the start, 1 in the middle and about 0 again at the end, so the last
    // frame meets the first when the idle is played again.
    float beat = std::sin(t * kPi);
    pose.bob = 10 * beat;
    pose.armLeft = 0.35f + 0.08f * beat;
    pose.armRight = 0.35f + 0.08f * beat;
    return pose;
}

// Sing poses start big and settle (4 frames).
Pose singPose(int lane, float t) {
    Pose pose;
    // k falls from 1 to 0.65 over the animation, so a left note leans by 28 on its first frame and
    // by 18.2 on its last.
    float k = 1 - 0.35f * t;
    // Four frames sample t at 0, 0.33, 0.67 and 1, so the mouth stays at 2 for three frames and
    // drops to 1 on the last.
    pose.mouth = t < 0.7f ? 2 : 1;
    switch (lane) {
        case 0:  // left
            pose.lean = -28 * k;
            pose.armLeft = 1.6f * k;
            pose.elbowLeft = 0.1f;
            break;
        case 1:  // down
            pose.bob = 34 * k;
            pose.armLeft = 0.7f * k;
            pose.armRight = 0.7f * k;
            pose.legSpread = 0.32f;
            break;
        case 2:  // up
            pose.stretch = 22 * k;
            pose.armLeft = 2.7f * k;
            pose.armRight = 0.9f;
            pose.elbowLeft = 0.2f;
            break;
        // Lane 3 and any number outside 0 to 2 end up here. The lane order left, down, up, right
        // is the one singAnims and missAnims use for their names.
        default:  // right
            pose.lean = 28 * k;
            pose.armRight = 1.6f * k;
            pose.elbowRight = 0.1f;
            break;
    }
    return pose;
}

// A miss is the settled part of the sing pose for the same lane, with its own face and a tint on
// top. Changes to singPose therefore show up here too.
Pose missPose(int lane, float t) {
    // Maps t to 0.6..1, so k starts at 0.79 instead of 1 and the movement is weaker than that of a
    // hit note. The mouth singPose picks is overwritten below.
    Pose pose = singPose(lane, 0.6f + 0.4f * t);
    pose.eyes = 1;
    pose.mouth = 1;
    pose.tint = rgb(0x5A3C9A);
    pose.tintAmount = 0.45f;
    return pose;
}

Pose heyPose(float t) {
    Pose pose;
    pose.armLeft = 2.6f;
    pose.armRight = 2.6f;
    pose.elbowLeft = pose.elbowRight = -0.3f;
    // The stretch runs out to 0 by the last frame while the arms stay up, so the pose ends held
    // rather than at rest.
    pose.stretch = 10 * (1 - t);
    pose.mouth = 2;
    return pose;
}

Pose scaredPose(float t) {
    Pose pose;
    // The sign follows the parity of t in eighths. With four frames, t * 8 truncates to 0, 2, 5
    // and 8, which gives -5, -5, 5, -5; another frame count gives another pattern.
    pose.shake = (static_cast<int>(t * 8) % 2 ? 5.f : -5.f);
    pose.eyes = 2;
    pose.mouth = 2;
    pose.armLeft = pose.armRight = 1.1f;
    pose.elbowLeft = pose.elbowRight = 1.4f;
    pose.bob = 8;
    return pose;
}

Pose hurtPose(float t) {
    Pose pose;
    // Lean and tint both reach 0 at t = 1, so the blow fades out within the animation; eyes, mouth
    // and arms hold until the end.
    pose.lean = 18 * (1 - t);
    pose.eyes = 1;
    pose.mouth = 2;
    pose.armLeft = pose.armRight = 0.8f;
    pose.tint = rgb(0xFF3030);
    pose.tintAmount = 0.35f * (1 - t);
    return pose;
}

// Everything but the eyes grows with t from the neutral value or close to it. The values at t = 1
// are the starting point of deathLoopPose and deathConfirmPose, so a change here moves those two
// as well.
Pose deathPose(float t) {
    Pose pose;
    pose.bob = 60 * t;
    pose.tilt = -0.5f * t;
    pose.eyes = 1;
    pose.armLeft = pose.armRight = 0.3f + 0.6f * t;
    pose.tint = rgb(0x6A8AFF);
    pose.tintAmount = 0.7f * t;
    return pose;
}

Pose deathLoopPose(float t) {
    Pose pose = deathPose(1);
    // A full sine wave around 60, the bob deathPose ends on. The loop therefore starts and ends at
    // that height and joins both the fall before it and its own next round without a jump.
    pose.bob = 60 + 4 * std::sin(t * 2 * kPi);
    return pose;
}

Pose deathConfirmPose(float t) {
    Pose pose = deathPose(1);
    pose.tint = rgb(0xFFFFFF);
    // Starts at 0.7, the tint strength deathPose ends with, and rises to full white while the
    // figure fades to 0.7.
    pose.tintAmount = 0.7f + 0.3f * t;
    pose.fade = 1 - 0.3f * t;
    return pose;
}

// One animation of a character. The constructor lets the lists below leave out the trailing
// values: no loop, 24 frames per second and no indices.
struct AnimSpec {
    AnimSpec(std::string animName, std::string sheetPrefix, int frameCount, std::function<Pose(float)> posing,
             bool looping = false, int rate = 24, std::vector<int> frameIndices = {})
        : anim(std::move(animName)), prefix(std::move(sheetPrefix)), frames(frameCount), pose(std::move(posing)),
          loop(looping), fps(rate), indices(std::move(frameIndices)) {}

    std::string anim;    // game name
    // Sheet frames are named after the prefix, and animations with an equal prefix use one set of
    // frames. Where frames are shared, the first animation in the list decides the pose and how
    // many are drawn.
    std::string prefix;  // sheet prefix
    int frames;
    // Called with t from 0 to 1 inclusive, once for each drawn frame.
    std::function<Pose(float)> pose;
    bool loop = false;
    int fps = 24;
    // Frame numbers within the prefix, in playing order. Left empty by all but the two dance
    // animations; packed characters get computed numbers instead.
    std::vector<int> indices;  // written into the character file
};

struct CharacterSpec {
    std::string id;
    std::string image;  // below images/
    Look look;
    // Size of the drawing box in sheet pixels, before scale and without the margin.
    int width = 420, height = 400;
    std::vector<AnimSpec> anims;
    bool flipX = false;
    bool pixel = false;
    // Chooses the packed sheet format, in which frames carry the character's id and a running
    // number instead of an animation prefix.
    bool packer = false;
    // Only written to the character file; the sheet itself stays at its small size. It also
    // converts the margin into position units in writeCharacter.
    int scale = 1;
    // Where the frame's top left stands from the character's place; the
    // written position moves it back by the margin so the figure stays put.
    struct {
        int x = 0, y = 0;
    } position;
    // Empty pixels around the width x height box, for poses that reach out.
    int margin = 0;
    Json camera = Json::pair(0, 0);
    // Name of the health icon, which has to be one that writeIcons writes.
    std::string icon;
    Color bar = rgb(0x31B0D1);
    double singDuration = 4;
};

// Builds the four sing animations in lane order. The prefix is simply joined to each name, so it
// must bring its own trailing blank.
std::vector<AnimSpec> singAnims(const std::string& prefixFormat, const char* names[4], int frames = 4) {
    std::vector<AnimSpec> anims;
    const char* dirs[4] = {"LEFT", "DOWN", "UP", "RIGHT"};
    for (int lane = 0; lane < 4; ++lane) {
        // The lane is captured by value because the pose function is called long after this loop
        // variable is gone.
        anims.push_back({std::string("sing") + dirs[lane], prefixFormat + names[lane], frames,
                         [lane](float t) { return singPose(lane, t); }});
    }
    return anims;
}

// Same lanes and game names as singAnims plus "miss", so each sing animation has its counterpart.
// The sheet names must differ from the sing ones, or the miss frames would not be drawn.
std::vector<AnimSpec> missAnims(const std::string& prefix, const char* names[4]) {
    std::vector<AnimSpec> anims;
    const char* dirs[4] = {"LEFT", "DOWN", "UP", "RIGHT"};
    for (int lane = 0; lane < 4; ++lane) {
        anims.push_back({std::string("sing") + dirs[lane] + "miss", prefix + names[lane], 4,
                         [lane](float t) { return missPose(lane, t); }});
    }
    return anims;
}

Look boyLook() {
    Look look;
    look.cap = true;
    look.facingLeft = true;
    look.height = 330;
    return look;
}

Look tallLook() {
    Look look;
    look.skin = rgb(0xE8C8F0);
    look.hair = rgb(0x2A1838);
    look.top = rgb(0x8A2BE2);
    look.bottom = rgb(0x3A1860);
    look.shoes = rgb(0x1A1020);
    look.accent = rgb(0xE03A8C);
    look.height = 640;
    look.headRatio = 0.24f;
    look.microphone = true;
    look.tie = true;
    return look;
}

Look girlLook(Color dress, Color hair) {
    Look look;
    look.skin = rgb(0xFFE0C8);
    look.hair = hair;
    look.top = dress;
    // The legs take the skin colour, as the dress covers the body above them.
    look.bottom = rgb(0xFFE0C8);
    look.shoes = rgb(0x2A1A20);
    look.accent = rgb(0xFFFFFF);
    look.longHair = true;
    look.dress = true;
    look.microphone = false;
    look.speaker = true;
    look.height = 300;
    return look;
}

// Makes a look small enough to be drawn directly at pixel size, with an outline of 1.2 that
// becomes 7.2 at scale 6. The look is taken by value, so the caller's own stays as it was and can
// be reused.
Look pixelise(Look look, float height) {
    look.height = height;
    look.outlineWidth = 1.2f;
    return look;
}

std::vector<AnimSpec> bfAnims(const std::string& p) {
    const char* sing[4] = {"NOTE LEFT", "NOTE DOWN", "NOTE UP", "NOTE RIGHT"};
    const char* miss[4] = {"MISS LEFT", "MISS DOWN", "MISS UP", "MISS RIGHT"};
    std::vector<AnimSpec> anims;
    anims.push_back({"idle", p + "idle dance", 12, idlePose});
    for (auto& a : singAnims(p, sing)) anims.push_back(a);
    for (auto& a : missAnims(p, miss)) anims.push_back(a);
    return anims;
}

std::vector<AnimSpec> gfAnims(const std::string& p, bool hair) {
    std::vector<AnimSpec> anims;
    // The left dance plays frame 30 and then 0 to 14, the right dance 15 to 29. Frame 30 is the
    // upright end of the right sway, so the left one begins where the right one stops.
    std::vector<int> left = {30}, right;
    for (int i = 0; i <= 14; ++i) left.push_back(i);
    for (int i = 15; i <= 29; ++i) right.push_back(i);
    auto sway = [](float t) {
        // Two sways per 31 frames: one each half.
        Pose pose;
        // Each half of t is stretched to a full 0..1. With 31 frames t is i / 30: frame 14 gives
        // 0.93 on the left side, and frame 15 gives exactly 0.5, so the right side starts from 0.
        // The index lists depend on this split.
        float half = t < 0.5f ? t * 2 : t * 2 - 1;
        float side = t < 0.5f ? -1.f : 1.f;
        pose.lean = side * 12 * std::sin(half * kPi);
        pose.bob = 8 * std::sin(half * kPi);
        pose.armLeft = pose.armRight = 0.5f;
        pose.elbowLeft = pose.elbowRight = 1.2f;
        return pose;
    };
    AnimSpec beat{"danceLeft", p + "Dancing Beat", 31, sway, false, 24, left};
    anims.push_back(beat);
    // The copy keeps the prefix, so writeCharacter draws the 31 frames only once and the two
    // dances differ just in name and indices.
    AnimSpec second = beat;
    second.anim = "danceRight";
    second.indices = right;
    anims.push_back(second);
    const char* sing[4] = {"left note", "Down Note", "Up Note", "Right Note"};
    for (auto& a : singAnims(p, sing)) anims.push_back(a);
    anims.push_back({"cheer", p + "Cheer", 4, heyPose});
    anims.push_back({"sad", p + "sad", 6, [](float t) {
                         Pose pose = idlePose(t);
                         pose.eyes = 1;
                         // Replaces the moving bob with a constant one; only the arms still follow
                         // the idle.
                         pose.bob = 14;
                         return pose;
                     }});
    anims.push_back({"scared", p + "FEAR", 4, scaredPose, true});
    if (hair) {
        anims.push_back({"hairBlow", p + "Hair Blowing", 4, [sway](float t) {
                             // Half of t keeps to the left sway, from which only bob and arms
                             // remain, since the lean is set below.
                             Pose pose = sway(t * 0.5f);
                             pose.lean = -16;
                             return pose;
                         }, true});
        anims.push_back({"hairFall", p + "Hair Landing", 6, [sway](float t) {
                             Pose pose = sway(t * 0.5f);
                             // Starts at the -16 that hairBlow holds and returns to upright, so
                             // the landing follows on from the blowing.
                             pose.lean = -16 * (1 - t);
                             return pose;
                         }});
    }
    return anims;
}

// Builds the whole list anew on each call and returns it by value. The order is that of the
// character jobs and of characterList.txt.
std::vector<CharacterSpec> characterSpecs() {
    std::vector<CharacterSpec> specs;

    CharacterSpec bf;
    bf.id = "bf";
    bf.image = "characters/BOYFRIEND";
    bf.look = boyLook();
    bf.anims = bfAnims("BF ");
    bf.anims.push_back({"hey", "BF HEY", 4, heyPose});
    bf.anims.push_back({"scared", "BF scared", 4, scaredPose, true});
    bf.anims.push_back({"hurt", "BF hurt", 4, hurtPose});
    bf.anims.push_back({"firstDeath", "BF dies", 14, deathPose});
    bf.anims.push_back({"deathLoop", "BF Dead Loop", 6, deathLoopPose, true});
    bf.anims.push_back({"deathConfirm", "BF Dead confirm", 10, deathConfirmPose});
    bf.flipX = true;
    bf.position = {0, 320};
    bf.margin = 70;  // the death throws the cap and the feet out
    bf.camera = Json::pair(0, 0);
    bf.icon = "bf";
    specs.push_back(bf);

    CharacterSpec dad;
    dad.id = "dad";
    dad.image = "characters/DADDY_DEAREST";
    dad.look = tallLook();
    dad.width = 560;
    dad.height = 700;
    dad.anims.push_back({"idle", "Dad idle dance", 12, idlePose});
    const char* dadSing[4] = {"LEFT", "DOWN", "UP", "RIGHT"};
    for (auto& a : singAnims("Dad Sing Note ", dadSing)) dad.anims.push_back(a);
    // The alt notes use the same lane poses but their own sheet prefix; under the plain prefix
    // they would share those frames and lose the changed eyes.
    for (auto& a : singAnims("Dad alt ", dadSing)) {
        a.anim += "-alt";
        // The old function is copied out first, because the new one calls it and is stored in its
        // place.
        auto base = a.pose;
        a.pose = [base](float t) {
            Pose pose = base(t);
            pose.eyes = 3;
            return pose;
        };
        dad.anims.push_back(a);
    }
    dad.anims.push_back({"idle-alt", "Dad idle alt", 12, [](float t) {
                             Pose pose = idlePose(t);
                             pose.eyes = 3;
                             return pose;
                         }});
    dad.anims.push_back({"hey", "Dad HEY", 4, heyPose});
    dad.position = {0, 20};
    dad.margin = 140;  // arms flung out to the sides
    dad.camera = Json::pair(0, 0);
    dad.icon = "dad";
    dad.bar = rgb(0xAF66CE);
    dad.singDuration = 6.1;
    specs.push_back(dad);

    // The three variants differ only in id, image, colours and whether they get the hair
    // animations; size, place, icon and bar are common.
    auto girl = [](std::string id, std::string image, Color dress, Color hair, bool hairAnims) {
        CharacterSpec gf;
        gf.id = id;
        gf.image = image;
        gf.look = girlLook(dress, hair);
        gf.width = 520;
        gf.height = 560;
        gf.anims = gfAnims("GF ", hairAnims);
        gf.position = {0, 90};
        gf.icon = "gf";
        gf.bar = rgb(0xA5004D);
        return gf;
    };
    specs.push_back(girl("gf", "characters/GF_assets", rgb(0xD8334A), rgb(0x7A1F2B), true));
    specs.push_back(girl("gf-car", "characters/gfCar", rgb(0xE86B9A), rgb(0x7A1F2B), true));
    specs.push_back(girl("gf-christmas", "characters/gfChristmas", rgb(0x2E9E4A), rgb(0x7A1F2B), false));

    CharacterSpec gfPixel;
    gfPixel.id = "gf-pixel";
    gfPixel.image = "characters/gfPixel";
    gfPixel.look = pixelise(girlLook(rgb(0xD8334A), rgb(0x7A1F2B)), 50);
    gfPixel.width = 90;
    gfPixel.height = 95;
    // Keeps just the two dances, so this character has no sing, cheer or sad animations.
    for (auto& a : gfAnims("GF IDLE", false)) {
        if (a.anim == "danceLeft" || a.anim == "danceRight") gfPixel.anims.push_back(a);
    }
    gfPixel.pixel = true;
    gfPixel.scale = 6;
    gfPixel.position = {-50, 190};
    gfPixel.icon = "gf";
    gfPixel.bar = rgb(0xA5004D);
    specs.push_back(gfPixel);

    CharacterSpec bfPixel;
    bfPixel.id = "bf-pixel";
    bfPixel.image = "characters/bfPixel";
    bfPixel.look = pixelise(boyLook(), 54);
    bfPixel.width = 64;
    bfPixel.height = 68;
    const char* pixelSing[4] = {"LEFT NOTE", "DOWN NOTE", "UP NOTE", "RIGHT NOTE"};
    const char* pixelMiss[4] = {"LEFT MISS", "DOWN MISS", "UP MISS", "RIGHT MISS"};
    bfPixel.anims.push_back({"idle", "BF IDLE", 12, idlePose});
    for (auto& a : singAnims("BF ", pixelSing)) bfPixel.anims.push_back(a);
    for (auto& a : missAnims("BF ", pixelMiss)) bfPixel.anims.push_back(a);
    bfPixel.flipX = true;
    bfPixel.pixel = true;
    bfPixel.scale = 6;
    bfPixel.position = {40, 300};
    bfPixel.margin = 12;
    bfPixel.icon = "bf-pixel";
    bfPixel.bar = rgb(0x7BD6F6);
    specs.push_back(bfPixel);

    // Copies size, look, scale, margin, icon and flip from bfPixel, so it must come after those
    // are set. Only id, image and animations are replaced.
    CharacterSpec bfDead = bfPixel;
    bfDead.id = "bf-pixel-dead";
    bfDead.image = "characters/bfPixelsDEAD";
    bfDead.anims = {{"firstDeath", "BF Dies pixel", 14, deathPose},
                    {"deathLoop", "Retry Loop", 6, deathLoopPose, true},
                    {"deathConfirm", "RETRY CONFIRM", 10, deathConfirmPose}};
    specs.push_back(bfDead);

    CharacterSpec senpai;
    senpai.id = "senpai";
    senpai.image = "characters/senpai";
    Look senpaiLook = tallLook();
    senpaiLook.hair = rgb(0xF2C14E);
    senpaiLook.top = rgb(0x3A6ADF);
    senpaiLook.bottom = rgb(0x2A2A3A);
    senpai.look = pixelise(senpaiLook, 76);
    senpai.width = 70;
    senpai.height = 86;
    senpai.anims.push_back({"idle", "Senpai Idle", 12, idlePose});
    const char* senpaiSing[4] = {"LEFT NOTE", "DOWN NOTE", "UP NOTE", "RIGHT NOTE"};
    for (auto& a : singAnims("SENPAI ", senpaiSing)) senpai.anims.push_back(a);
    senpai.pixel = true;
    senpai.scale = 6;
    senpai.position = {150, 360};
    senpai.margin = 20;
    senpai.icon = "senpai";
    senpai.bar = rgb(0xFFAA6F);
    specs.push_back(senpai);

    // Takes over senpai's animations, size and margin. Their prefixes still matter for telling the
    // animations apart, but the file names the frames after the id because packer is set.
    CharacterSpec spirit = senpai;
    spirit.id = "spirit";
    spirit.image = "characters/spirit";
    Look spiritLook = senpaiLook;
    spiritLook.skin = rgb(0xFF6A8A);
    spiritLook.hair = rgb(0x2A0A14);
    spiritLook.top = rgb(0x5A0A1A);
    spirit.look = pixelise(spiritLook, 76);
    spirit.packer = true;
    spirit.icon = "spirit";
    spirit.bar = rgb(0xFF3C6E);
    spirit.position = {-150, 360};
    specs.push_back(spirit);
    return specs;
}

Canvas renderFrame(const CharacterSpec& spec, const Pose& pose) {
    Canvas frame = drawFigure(spec.look, pose, spec.width, spec.height, spec.margin);
    if (spec.pixel) hardenAlpha(frame);
    return frame;
}

// Draws the frames, writes the sheet and then the character file that refers to it.
void writeCharacter(Pack& pack, const CharacterSpec& spec) {
    Atlas atlas(!spec.packer);
    Json animations = Json::array();
    // Number of the first frame of the current animation in a packed sheet. For spirit, idle takes
    // 0 to 11, the left note 12 to 15 and the down note 16 to 19.
    int packerIndex = 0;
    for (const auto& anim : spec.anims) {
        // Animations sharing a prefix (danceLeft/danceRight) share its frames.
        bool seen = false;
        for (const auto& other : spec.anims) {
            // Only animations earlier in the list count, so the first one with a prefix draws its
            // frames.
            if (&other == &anim) break;
            if (other.prefix == anim.prefix) seen = true;
        }
        Json indices = Json::array();
        if (!seen) {
            for (int i = 0; i < anim.frames; ++i) {
                // Runs from 0 to exactly 1: with 12 frames the last is 11 / 11. A single frame
                // gets 0, which avoids dividing by zero.
                float t = anim.frames > 1 ? static_cast<float>(i) / (anim.frames - 1) : 0.f;
                Canvas frame = renderFrame(spec, anim.pose(t));
                if (spec.packer) {
                    atlas.add(sequenceName(spec.id, packerIndex + i), frame);
                } else {
                    atlas.add(sequenceName(anim.prefix, i), frame);
                }
            }
        }
        if (spec.packer) {
            // All packed animations have the same name in the file, so each must list its frames
            // by number.
            for (int i = 0; i < anim.frames; ++i) indices.push(packerIndex + i);
            packerIndex += anim.frames;
        } else {
            for (int index : anim.indices) indices.push(index);
        }
        animations.push(Json::object()
                            .set("offsets", Json::pair(0, 0))
                            .set("indices", indices)
                            .set("fps", anim.fps)
                            .set("anim", anim.anim)
                            .set("loop", anim.loop)
                            .set("name", spec.packer ? spec.id : anim.prefix));
    }
    if (spec.packer) {
        atlas.writePacker(pack, "assets/shared/images/" + spec.image);
    } else {
        atlas.writeSparrow(pack, "assets/shared/images/" + spec.image);
    }
    Json file = Json::object()
                    .set("animations", animations)
                    .set("no_antialiasing", spec.pixel)
                    .set("image", spec.image)
                    .set("position", Json::pair(spec.position.x - spec.margin * spec.scale,
                                                spec.position.y - spec.margin * spec.scale))
                    .set("healthicon", spec.icon)
                    .set("flip_x", spec.flipX)
                    .set("healthbar_colors", Json::rgb(spec.bar.r, spec.bar.g, spec.bar.b))
                    .set("camera_position", spec.camera)
                    .set("sing_duration", spec.singDuration)
                    .set("scale", spec.scale);
    pack.writeJson("assets/characters/" + spec.id + ".json", file);
}

// Health icons: a 300 x 150 sheet, normal face then losing face.
void writeIcon(Pack& pack, const std::string& name, const Look& look, bool pixel) {
    Canvas sheet(300, 150);
    for (int face = 0; face < 2; ++face) {
        Canvas cell(150, 150);
        Look head = look;
        head.outlineWidth = 6;
        if (pixel) {
            // Pixel icons are drawn at 25 x 25 and enlarged six times to fill the 150 cell with
            // hard blocks, which is why they need the thinner outline.
            Canvas small(25, 25);
            Look tiny = look;
            tiny.outlineWidth = 1.2f;
            drawHead(small, look.cap && look.facingLeft ? 14.f : 12.5f, 12, 7.5f, tiny, face);  // a brim reaches left
            hardenAlpha(small);
            cell.blit(small.scaledNearest(6), 0, 0);
        } else {
            // Room on every side for a cap's brim and long hair.
            drawHead(cell, 75, 68, 42, head, face);
        }
        sheet.blit(cell, face * 150, 0);
    }
    pack.writePng("assets/images/icons/icon-" + name + ".png", sheet);
}

// The names written here are the ones characterSpecs puts into the icon fields. A new icon name
// there needs an entry here.
void writeIcons(Pack& pack) {
    writeIcon(pack, "bf", boyLook(), false);
    writeIcon(pack, "dad", tallLook(), false);
    writeIcon(pack, "gf", girlLook(rgb(0xD8334A), rgb(0x7A1F2B)), false);
    Look face;
    face.hair = rgb(0x9A9A9A);
    face.skin = rgb(0xD8D8D8);
    writeIcon(pack, "face", face, false);
    Look old = boyLook();
    old.hair = rgb(0x8A6A3A);
    old.cap = false;
    writeIcon(pack, "bf-old", old, false);
    writeIcon(pack, "bf-pixel", boyLook(), true);
    Look senpai = tallLook();
    senpai.hair = rgb(0xF2C14E);
    writeIcon(pack, "senpai", senpai, true);
    Look spirit = senpai;
    spirit.skin = rgb(0xFF6A8A);
    spirit.hair = rgb(0x2A0A14);
    writeIcon(pack, "spirit", spirit, true);
}

// Story-menu characters: a sheet, a bobbing idle and (for bf) a confirm pose.
// The frames keep a margin round the width x height box so no pose is cut;
// the offset written (the position) moves the drawing back by it.
void writeMenuCharacter(Pack& pack, const std::string& name, const std::string& sheet, const Look& look,
                        const std::string& idlePrefix, const std::string& confirmPrefix, int width, int height,
                        int positionX, int positionY, bool flip) {
    // Must go into both the drawing and the written position, or the figure would shift.
    const int margin = 40;
    Atlas atlas(true);
    for (int i = 0; i < 10; ++i)
        atlas.add(sequenceName(idlePrefix, i), drawFigure(look, idlePose(i / 9.f), width, height, margin));
    if (!confirmPrefix.empty())
        for (int i = 0; i < 6; ++i)
            atlas.add(sequenceName(confirmPrefix, i), drawFigure(look, heyPose(i / 5.f), width, height, margin));
    // Added here but subtracted in writeCharacter, because this value is an offset and moves the
    // drawing the other way. For bf, 15 and -40 become 55 and 0.
    const Json position = Json::pair(positionX + margin, positionY + margin);
    atlas.writeSparrow(pack, "assets/images/menucharacters/" + sheet);
    Json file = Json::object()
                    .set("idle_anim", idlePrefix)
                    .set("image", sheet)
                    .set("position", position)
                    .set("flipX", flip)
                    .set("scale", 1)
                    .set("confirm_anim", confirmPrefix.empty() ? Json(idlePrefix) : Json(confirmPrefix));
    pack.writeJson("assets/images/menucharacters/" + name + ".json", file);
}

void writeMenuCharacters(Pack& pack) {
    Look bf = boyLook();
    // The look's height is replaced so that the figure fits the smaller menu box; the same is done
    // for the others below.
    bf.height = 300;
    writeMenuCharacter(pack, "bf", "Menu_BF", bf, "M BF Idle", "M bf HEY", 330, 360, 15, -40, false);
    Look gf = girlLook(rgb(0xD8334A), rgb(0x7A1F2B));
    gf.height = 260;
    writeMenuCharacter(pack, "gf", "Menu_GF", gf, "M GF Idle", "", 460, 420, 0, 0, false);
    Look dad = tallLook();
    dad.height = 380;
    writeMenuCharacter(pack, "dad", "Menu_Dad", dad, "M Dad Idle", "", 300, 420, 0, 0, false);
    Look senpai = tallLook();
    senpai.hair = rgb(0xF2C14E);
    senpai.top = rgb(0x3A6ADF);
    senpai.height = 380;
    writeMenuCharacter(pack, "senpai", "Menu_Senpai", senpai, "M Senpai Idle", "", 300, 420, 0, 0, false);
}

}  // namespace

void addCharacterJobs(std::vector<Job>& jobs) {
    for (const auto& spec : characterSpecs()) {
        // The spec is captured by value: the list is a temporary that ends with this loop, while
        // the job runs later.
        jobs.push_back({"character " + spec.id, [spec](Pack& pack) { writeCharacter(pack, spec); }});
    }
    jobs.push_back({"icons", writeIcons});
    jobs.push_back({"menu characters", writeMenuCharacters});
    jobs.push_back({"character lists", [](Pack& pack) {
                        std::string list;
                        for (const auto& spec : characterSpecs()) list += spec.id + "\n";
                        // Has no entry in characterSpecs, so it is added to the list by hand.
                        list += "atlas-dancer\n";
                        pack.writeText("assets/data/characterList.txt", list);
                    }});
}

}  // namespace contentgen
