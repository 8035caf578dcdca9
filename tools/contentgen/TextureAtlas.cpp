// A texture-atlas export (Animation.json + spritemap.json + spritemap.png) for
// one character, and a multi-sheet export that the game must refuse.
#include <cmath>

#include "Content.h"
#include "Figure.h"
#include "Json.h"
#include "Pack.h"

namespace contentgen {

namespace {

// Edge of one square cell in pixels. The figure canvas, the grid step and the sprite sizes in the
// JSON all use it, so they stay in agreement.
constexpr int kCell = 300;

// One animation: its name, its frame count and the pose group it uses. Without at least one frame
// its name would never reach the timeline.
struct Label {
    const char* name;
    int frames;
    int lane;  // -1 for the idle
};

// 24 frames in all, laid out in this order. The names go into both the timeline and the character
// file, so a change here reaches both.
const Label kLabels[] = {{"idle", 8, -1}, {"singLEFT", 4, 0}, {"singDOWN", 4, 1}, {"singUP", 4, 2}, {"singRIGHT", 4, 3}};

Json matrixIdentity() {
    Json m = Json::object();
    const char* keys[16] = {"m00", "m01", "m02", "m03", "m10", "m11", "m12", "m13",
                            "m20", "m21", "m22", "m23", "m30", "m31", "m32", "m33"};
    // In a 4 by 4 matrix stored row by row the diagonal sits at 0, 5, 10 and 15, the multiples of
    // 5.
    for (int i = 0; i < 16; ++i) m.set(keys[i], i % 5 == 0 ? 1 : 0);
    return m;
}

// Gives the pose at t, which runs from 0 on the first frame of a label to 1 on its last.
Pose labelPose(const Label& label, float t) {
    Pose pose;
    if (label.lane < 0) {
        // Half a sine wave: the bob starts at 0, nears 8 in the middle and returns to about 0, so
        // a repeat joins without a jump.
        pose.bob = 8 * std::sin(t * 3.14159f);
        return pose;
    }
    // Singing poses are strongest on their first frame and relax to 65 per cent: over four frames
    // k is 1, 0.88, 0.77 and 0.65, so a lean of 24 ends at 15.6.
    float k = 1 - 0.35f * t;
    pose.mouth = 2;
    // The comma joins both assignments into one statement, so the if governs the arm as well as
    // the lean. Splitting them with a semicolon would move the arm in every lane.
    if (label.lane == 0) pose.lean = -24 * k, pose.armLeft = 1.6f * k;
    if (label.lane == 1) pose.bob = 26 * k;
    if (label.lane == 2) pose.stretch = 18 * k, pose.armLeft = 2.7f * k;
    if (label.lane == 3) pose.lean = 24 * k, pose.armRight = 1.6f * k;
    return pose;
}

// Draws each frame into a grid and records it twice, as a sprite with its place on the sheet and
// as a keyframe that refers to that sprite by name. Both kinds of export get the same pictures and
// timeline; multiSheet only adds one more file.
void writeExport(Pack& pack, const std::string& folder, bool multiSheet) {
    Look look;
    look.top = rgb(0x2FB89A);
    look.hair = rgb(0xF2F2F2);
    look.bottom = rgb(0x1A3A4A);
    look.height = 250;
    look.microphone = true;

    // The frames are counted before anything is drawn because the sheet's height depends on them.
    int total = 0;
    for (const auto& label : kLabels) total += label.frames;
    const int columns = 6;
    // Rounds the row count up: 24 frames in 6 columns give 29 / 6 = 4 rows, a sheet of 1800 by
    // 1200, and a 25th frame would add a fifth row.
    Canvas sheet(columns * kCell, ((total + columns - 1) / columns) * kCell);
    Json sprites = Json::array();
    Json keyframes = Json::array();
    int index = 0;
    for (const auto& label : kLabels) {
        // i starts again for each label while index runs on through all of them, so sprite names
        // and timeline positions stay unique.
        for (int i = 0; i < label.frames; ++i, ++index) {
            // A label with a single frame would divide by zero, so it takes t = 0.
            float t = label.frames > 1 ? static_cast<float>(i) / (label.frames - 1) : 0.f;
            Canvas frame = drawFigure(look, labelPose(label, t), kCell, kCell);
            // Fills the grid from left to right, then down: index 8, the first frame of singLEFT,
            // lands in column 2 of row 1, at x = 600, y = 300.
            int x = (index % columns) * kCell, y = (index / columns) * kCell;
            sheet.blit(frame, x, y);
            // This text is the only link between a sprite and its keyframe, so both must use the
            // same name.
            std::string name = std::to_string(index);
            sprites.push(Json::object().set("SPRITE", Json::object()
                                                          .set("name", name)
                                                          .set("x", x)
                                                          .set("y", y)
                                                          .set("w", kCell)
                                                          .set("h", kCell)
                                                          .set("rotated", false)));
            Json keyframe = Json::object().set("index", index).set("duration", 1);
            // Only the first frame of an animation carries its name, at indices 0, 8, 12, 16 and
            // 20. The frames that follow are unnamed and run up to the next name.
            if (i == 0) keyframe.set("name", label.name);
            keyframe.set("elements", Json::array({Json::object().set(
                                         "ATLAS_SPRITE_instance",
                                         Json::object().set("name", name).set("Position", Json::object().set("x", 0).set("y", 0)))}));
            keyframes.push(keyframe);
        }
    }
    Json symbol = Json::object()
                      .set("SYMBOL_name", folder)
                      .set("TIMELINE", Json::object().set("LAYERS", Json::array({Json::object()
                                                                                     .set("Layer_name", "body")
                                                                                     .set("Frames", keyframes)})));
    // A nested symbol the main timeline never places: the dictionary is read
    // even when nothing refers to it.
    Json unused = Json::object()
                      .set("SYMBOL_name", folder + " spare")
                      .set("TIMELINE", Json::object().set("LAYERS", Json::array({Json::object()
                                                                                     .set("Layer_name", "spare")
                                                                                     .set("Frames", Json::array({Json::object()
                                                                                                                     .set("index", 0)
                                                                                                                     .set("duration", 1)
                                                                                                                     .set("elements", Json::array({Json::object().set(
                                                                                                                         "SYMBOL_Instance",
                                                                                                                         Json::object()
                                                                                                                             .set("SYMBOL_name", "none")
                                                                                                                             .set("Matrix3D", matrixIdentity())
                                                                                                                             .set("symbolType", "graphic")
                                                                                                                             .set("firstFrame", 0)
                                                                                                                             .set("loop", "loop"))}))}))})));
    // The frame rate of 24 equals the fps given to each animation in the character file, so the
    // whole timeline lasts one second.
    Json animation = Json::object()
                         .set("ANIMATION", symbol)
                         .set("SYMBOL_DICTIONARY", Json::object().set("Symbols", Json::array({unused})))
                         .set("metadata", Json::object().set("framerate", 24));
    std::string base = "assets/shared/images/characters/" + folder + "/";
    pack.writeJson(base + "Animation.json", animation);
    // Exporters write a byte-order mark before the sprite map.
    pack.write(base + "spritemap.json", "\xEF\xBB\xBF" + Json::object().set("ATLAS", Json::object().set("SPRITES", sprites)).dump(),
               AssetType::Text);
    // The sprite list is empty, so it is the presence of this second map, not its content, that
    // sets the export apart. No second picture is written.
    if (multiSheet) pack.write(base + "spritemap1.json", Json::object().set("ATLAS", Json::object().set("SPRITES", Json::array())).dump(), AssetType::Text);
    pack.writePng(base + "spritemap.png", sheet);
}

// Writes both exports but a character file for the first only; nothing written here refers to
// atlasmulti.
void writeAtlasCharacter(Pack& pack) {
    writeExport(pack, "atlasdancer", false);
    writeExport(pack, "atlasmulti", true);
    Json animations = Json::array();
    for (const auto& label : kLabels) {
        // anim and name both hold the label's name, and name has to match the one set on the
        // keyframe for the animation to be found.
        animations.push(Json::object()
                            .set("offsets", Json::pair(0, 0))
                            .set("indices", Json::array())
                            .set("fps", 24)
                            .set("anim", label.name)
                            .set("loop", false)
                            .set("name", label.name));
    }
    // The image path must match the folder that writeExport fills. The health bar colour 47, 184,
    // 154 is the figure's top colour 0x2FB89A written in decimal.
    Json file = Json::object()
                    .set("animations", animations)
                    .set("no_antialiasing", false)
                    .set("image", "characters/atlasdancer")
                    .set("position", Json::pair(0, 100))
                    .set("healthicon", "face")
                    .set("flip_x", false)
                    .set("healthbar_colors", Json::rgb(47, 184, 154))
                    .set("camera_position", Json::pair(0, 0))
                    .set("sing_duration", 4)
                    .set("scale", 1);
    pack.writeJson("assets/characters/atlas-dancer.json", file);
}

}  // namespace

// One job writes the exports and the character file, so the character and the images it names are
// made together.
void addTextureAtlasJobs(std::vector<Job>& jobs) { jobs.push_back({"texture atlas", writeAtlasCharacter}); }

}  // namespace contentgen
