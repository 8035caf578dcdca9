// Notes, receptors, hold pieces and splashes, in normal, hurt, poison and
// pixel skins.
#include <cmath>

#include "Atlas.h"
#include "Content.h"
#include "Pack.h"

namespace contentgen {

namespace {

constexpr float kPi = 3.14159265f;
// The lane tables share one index order, so lane 0 is purple, LEFT and left everywhere. Reordering
// one alone would pair a name with the wrong arrow or colour.
const char* kColourNames[4] = {"purple", "blue", "green", "red"};
const char* kDirections[4] = {"LEFT", "DOWN", "UP", "RIGHT"};
const char* kLowerDirections[4] = {"left", "down", "up", "right"};
// Rotation that turns the left-pointing arrow into each lane's direction.
const float kLaneAngle[4] = {0, -kPi / 2, kPi / 2, kPi};

// Colours for one set of art. The two flags only add a mark in noteFrame; receptors, holds,
// splashes and pixel notes use the colours alone.
struct Skin {
    Color lane[4];
    Color outline;
    bool hurt = false;
    bool poison = false;
};

Skin normalSkin() {
    return {{rgb(0xC24B99), rgb(0x00D8FF), rgb(0x12FA05), rgb(0xF9393F)}, rgb(0x101018)};
}
Skin hurtSkin() {
    // One colour for all four lanes, so only the arrow's direction tells them apart.
    Skin skin{{rgb(0x5A1020), rgb(0x5A1020), rgb(0x5A1020), rgb(0x5A1020)}, rgb(0x000000)};
    skin.hurt = true;
    return skin;
}
Skin poisonSkin() {
    Skin skin{{rgb(0x6BD12E), rgb(0x6BD12E), rgb(0x6BD12E), rgb(0x6BD12E)}, rgb(0x1A3008)};
    skin.poison = true;
    return skin;
}

// An arrow pointing in the lane's direction, centred in a size x size frame.
std::vector<Vec2> arrowPoints(int lane, float size, float scale) {
    // The outline below is drawn on a 160-unit grid centred on (80, 80), and s maps it to the
    // frame. For size 17 and scale 0.9, s is about 0.096, so the tip at x = 14 lands about 6.3
    // left of the centre at 8.5, before rotation.
    float c = size / 2, s = scale * size / 160.f;
    std::vector<Vec2> base = {{14, 80}, {78, 16}, {98, 36}, {66, 64}, {146, 64}, {146, 96}, {66, 96}, {98, 124}, {78, 144}};
    std::vector<Vec2> points;
    for (auto p : base) {
        Vec2 q{c + (p.x - 80) * s, c + (p.y - 80) * s};
        points.push_back(rotate(q, {c, c}, kLaneAngle[lane]));
    }
    return points;
}

// Paints in layers: outlined arrow, highlight, then the skin's mark, which has to come last to
// stay visible. The marks have fixed pixel sizes and do not follow size or scale.
Canvas noteFrame(int lane, const Skin& skin, float size = 160, float scale = 1) {
    Canvas frame(static_cast<int>(size), static_cast<int>(size));
    Color fill = skin.lane[lane];
    frame.polygon(arrowPoints(lane, size, scale), fill, 9 * scale, skin.outline);
    // Inner highlight: a smaller, lighter arrow.
    frame.polygon(arrowPoints(lane, size, scale * 0.55f), lighter(fill, 0.45f));
    if (skin.hurt) {
        frame.capsule({size / 2 - 16, size / 2 - 16}, {size / 2 + 16, size / 2 + 16}, 6, rgb(0xFFFFFF));
        frame.capsule({size / 2 + 16, size / 2 - 16}, {size / 2 - 16, size / 2 + 16}, 6, rgb(0xFFFFFF));
    }
    if (skin.poison) frame.circle(size / 2, size / 2, 14, rgb(0x2A0A40), 4, rgb(0xD8FF9A));
    return frame;
}

Canvas receptorFrame(int lane, float scale, Color fill, float glow) {
    // The frame grows with glow to make room for the halo: glow 1 gives a 240 frame and a halo
    // radius of 100. Because arrowPoints scales with the frame, the arrow grows too, by 1.5 at
    // glow 1. Glow 0 gives the plain 160 frame without a halo.
    const float size = 160 + 80 * glow;
    Canvas frame(static_cast<int>(size), static_cast<int>(size));
    if (glow > 0) frame.circle(size / 2, size / 2, 70 + 30 * glow, withAlpha(lighter(fill, 0.5f), 110));
    frame.polygon(arrowPoints(lane, size, scale), fill, 9 * scale, rgb(0x101018));
    return frame;
}

// The bands run the full height with no edge at top or bottom, so copies stacked end to end show
// no seam.
Canvas holdPiece(Color fill, Color outline) {
    Canvas frame(50, 61);
    frame.fillRect(6, 0, 38, 61, outline);
    frame.fillRect(12, 0, 26, 61, fill);
    frame.fillRect(18, 0, 6, 61, lighter(fill, 0.4f));
    return frame;
}

Canvas holdEnd(Color fill, Color outline) {
    Canvas frame(50, 64);
    // Starting at y = -20 puts the rounded top corners (radius 19) above the frame, leaving
    // straight sides that meet the hold piece. The x positions and widths must match holdPiece.
    // The bottoms at 60 and 54 leave a 6-pixel outline under the fill.
    frame.roundRect(6, -20, 38, 80, 19, outline);
    frame.roundRect(12, -20, 26, 74, 13, fill);
    frame.fillRect(18, 0, 6, 40, lighter(fill, 0.4f));
    return frame;
}

void writeNoteSheet(Pack& pack, const std::string& base, const Skin& skin) {
    Atlas atlas;
    // Scroll notes first: the sheet's first frame (160 wide) sets the note scale.
    for (int lane = 0; lane < 4; ++lane) atlas.addSequence(kColourNames[lane], {noteFrame(lane, skin)});
    const char* holdNames[4] = {"purple hold piece", "blue hold piece", "green hold piece", "red hold piece"};
    const char* endNames[4] = {"pruple end hold", "blue hold end", "green hold end", "red hold end"};
    for (int lane = 0; lane < 4; ++lane) {
        atlas.addSequence(holdNames[lane], {holdPiece(skin.lane[lane], skin.outline)});
        atlas.addSequence(endNames[lane], {holdEnd(skin.lane[lane], skin.outline)});
    }
    for (int lane = 0; lane < 4; ++lane) {
        atlas.addSequence(std::string("arrow") + kDirections[lane], {receptorFrame(lane, 1, rgb(0x87A3AD), 0)});
        std::vector<Canvas> press, confirm;
        for (int i = 0; i < 4; ++i) {
            // t runs 0, 1/3, 2/3, 1. Press frames grow from 0.88 to 0.92 while the darkened lane
            // colour fades halfway to grey. Confirm frames start large and bright and settle: glow
            // falls from 1 to 0.4, so the frame shrinks from 240 to 192 and the frames of that
            // sequence differ in size.
            float t = i / 3.f;
            press.push_back(receptorFrame(lane, 0.88f + 0.04f * t, mix(darker(skin.lane[lane], 0.3f), rgb(0x87A3AD), t * 0.5f), 0));
            confirm.push_back(receptorFrame(lane, 1.05f - 0.05f * t, lighter(skin.lane[lane], 0.35f * (1 - t)), 1 - t * 0.6f));
        }
        atlas.addSequence(std::string(kLowerDirections[lane]) + " press", press);
        atlas.addSequence(std::string(kLowerDirections[lane]) + " confirm", confirm);
    }
    atlas.writeSparrow(pack, base);
}

// A burst of petals growing and fading, about 345 x 356.
Canvas splashFrame(Color colour, int variant, float t) {
    Canvas frame(345, 356);
    float cx = 172, cy = 178;
    int petals = variant == 1 ? 6 : 8;
    float spin = variant == 1 ? 0 : 0.4f;
    // Stays above zero at the end: t = 1 leaves 255 * 0.15, cut to 38.
    uint8_t alpha = static_cast<uint8_t>(255 * (1 - t * 0.85f));
    // At t = 1 the petals reach 160 from the centre with a thickness value of 6.4, which still
    // fits the 172 available to the left edge.
    float reach = 50 + 110 * t;
    for (int i = 0; i < petals; ++i) {
        float a = spin + i * 2 * kPi / petals + t * 0.5f;
        Vec2 tip{cx + std::cos(a) * reach, cy + std::sin(a) * reach};
        Vec2 root{cx + std::cos(a) * reach * 0.35f, cy + std::sin(a) * reach * 0.35f};
        frame.capsule(root, tip, 16 * (1 - t * 0.6f), withAlpha(lighter(colour, 0.2f), alpha));
    }
    frame.circle(cx, cy, 40 * (1 - t), withAlpha(rgb(0xFFFFFF), alpha));
    return frame;
}

void writeSplashes(Pack& pack, const std::string& base, const Skin& skin) {
    Atlas atlas(true);
    for (int lane = 0; lane < 4; ++lane) {
        // The variant number goes into the sequence name and also picks the shape: 1 has six
        // petals, 2 has eight turned by 0.4 radians. Dividing i by 4 makes the fifth frame land
        // exactly on t = 1.
        for (int variant = 1; variant <= 2; ++variant) {
            std::vector<Canvas> frames;
            for (int i = 0; i < 5; ++i) frames.push_back(splashFrame(skin.lane[lane], variant, i / 4.f));
            atlas.addSequence(std::string("note splash ") + kColourNames[lane] + " " + std::to_string(variant), frames);
        }
    }
    atlas.writeSparrow(pack, base);
}

// Pixel arrows, 17 x 17 per cell, drawn small and kept crisp.
Canvas pixelArrow(int lane, Color fill, float scale) {
    Canvas cell(17, 17);
    cell.polygon(arrowPoints(lane, 17, scale), fill, 1.2f, rgb(0x101018));
    // Threshold alpha so the art stays hard-edged when scaled up.
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x) {
            Color c = cell.at(x, y);
            // Alpha 111 and up becomes opaque and the rest vanishes, so no half-transparent edge
            // pixels remain.
            c.a = c.a > 110 ? 255 : 0;
            cell.put(x, y, c);
        }
    return cell;
}

void writePixelNotes(Pack& pack, const std::string& base, const Skin& skin) {
    // Four lanes across and five rows down, in 17-pixel cells. No names are written with this
    // image, so position alone identifies a cell: lane 2 in the second row sits at (34, 17).
    Canvas grid(68, 85);
    for (int lane = 0; lane < 4; ++lane) {
        grid.blit(pixelArrow(lane, rgb(0x87A3AD), 0.9f), lane * 17, 0);
        grid.blit(pixelArrow(lane, skin.lane[lane], 0.9f), lane * 17, 17);
        grid.blit(pixelArrow(lane, darker(skin.lane[lane], 0.35f), 0.8f), lane * 17, 34);
        grid.blit(pixelArrow(lane, lighter(skin.lane[lane], 0.4f), 1.0f), lane * 17, 51);
        grid.blit(pixelArrow(lane, lighter(skin.lane[lane], 0.15f), 0.95f), lane * 17, 68);
    }
    pack.writePng(base + ".png", grid);
    // Cells here are 7 by 6: hold pieces on top, ends below. The piece fills its cell's height so
    // it can repeat, while the end's fill is one pixel shorter than its outline, which closes the
    // bottom.
    Canvas ends(28, 12);
    for (int lane = 0; lane < 4; ++lane) {
        ends.fillRect(lane * 7 + 1, 0, 5, 6, skin.outline);
        ends.fillRect(lane * 7 + 2, 0, 3, 6, skin.lane[lane]);
        ends.fillRect(lane * 7 + 1, 6, 5, 4, skin.outline);
        ends.fillRect(lane * 7 + 2, 6, 3, 3, skin.lane[lane]);
    }
    pack.writePng(base + "ENDS.png", ends);
}

void writeNotes(Pack& pack) { writeNoteSheet(pack, "assets/shared/images/NOTE_assets", normalSkin()); }
void writeHurtNotes(Pack& pack) { writeNoteSheet(pack, "assets/shared/images/HURTNOTE_assets", hurtSkin()); }
void writePoisonNotes(Pack& pack) { writeNoteSheet(pack, "assets/shared/images/POISONNOTE_assets", poisonSkin()); }

}  // namespace

void addNoteJobs(std::vector<Job>& jobs) {
    jobs.push_back({"notes", writeNotes});
    jobs.push_back({"hurt notes", writeHurtNotes});
    jobs.push_back({"poison notes", writePoisonNotes});
    jobs.push_back({"splashes", [](Pack& pack) {
                        writeSplashes(pack, "assets/shared/images/noteSplashes", normalSkin());
                        Skin hurt = hurtSkin();
                        // Recolours a local copy, so the hurt splashes are brighter than the hurt
                        // notes, whose skin is built afresh in their own job.
                        for (auto& c : hurt.lane) c = rgb(0xB01030);
                        writeSplashes(pack, "assets/shared/images/HURTnoteSplashes", hurt);
                    }});
    jobs.push_back({"pixel notes", [](Pack& pack) {
                        writePixelNotes(pack, "assets/shared/images/pixelUI/NOTE_assets", normalSkin());
                        writePixelNotes(pack, "assets/shared/images/pixelUI/HURTNOTE_assets", hurtSkin());
                    }});
}

}  // namespace contentgen
