/*
 * Draws cartoon people from simple shapes, back to front, so whatever is drawn later covers what
 * came before. A look supplies proportions and colours, and a pose supplies displacements and
 * joint angles. The full figure is built upwards from the ground line: feet, hips, shoulders, arms
 * and then the head, which uses the same routine that portraits call directly. Tilt, tint and fade
 * are applied afterwards to the finished pixels. A separate pass can then remove soft edges for
 * pixel-art pictures.
 */
#include "Figure.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {
// Angle 0 points straight down, since y grows downwards, and positive angles swing towards larger
// x. An angle of about 1.57 therefore moves the point right by the full length.
Vec2 offsetBy(Vec2 p, float angle, float length) { return {p.x + std::sin(angle) * length, p.y + std::cos(angle) * length}; }
}  // namespace

// Sizes and offsets are fractions of r, so a head keeps its proportions at any size. Expression 1
// gives slanted strokes for eyes and a flat dark mouth, 2 gives taller eyes and an open mouth, 3
// adds brows to the open mouth, and any other value gives the plain smile.
void drawHead(Canvas& canvas, float cx, float cy, float r, const Look& look, int expression) {
    // The floor keeps small heads outlined: a width of 1.2 at radius 20 works out at 0.4 and is
    // raised to 1.5.
    float line = std::max(1.5f, look.outlineWidth * r / 60.f);
    // Long hair must come before the face circle, or it would cover the face.
    if (look.longHair) canvas.ellipse(cx, cy + r * 0.35f, r * 1.25f, r * 1.25f, look.hair, line, look.outline);
    canvas.circle(cx, cy, r, look.skin, line, look.outline);
    // Hair cap on top, a fringe towards the facing side.
    float side = look.facingLeft ? -1.f : 1.f;
    canvas.ellipse(cx - side * r * 0.1f, cy - r * 0.55f, r * 1.02f, r * 0.55f, look.hair, line, look.outline);
    // The fringe has no outline, so it merges with the hair ellipse beneath it.
    canvas.polygon({{cx - side * r * 0.9f, cy - r * 0.6f}, {cx + side * r * 0.7f, cy - r * 0.9f}, {cx + side * r * 0.2f, cy - r * 0.2f}},
                   look.hair);
    if (look.cap) {
        // The crown covers the hair already drawn; the flat second ellipse is the brim and sticks
        // out on the facing side.
        canvas.ellipse(cx, cy - r * 0.62f, r * 0.95f, r * 0.5f, look.accent, line, look.outline);
        canvas.ellipse(cx + side * r * 0.8f, cy - r * 0.45f, r * 0.6f, r * 0.16f, look.accent, line, look.outline);
    }
    // Shifting both eyes towards the facing side turns the head. With r = 100 and facing left, the
    // eyes sit at cx - 52 and cx + 16.
    float eyeY = cy - r * 0.02f, eyeGap = r * 0.34f, eyeX = cx + side * r * 0.18f;
    for (int e = -1; e <= 1; e += 2) {
        float ex = eyeX + e * eyeGap;
        if (expression == 1) {
            canvas.capsule({ex - r * 0.12f, eyeY - r * 0.06f}, {ex + r * 0.12f, eyeY + r * 0.02f}, line * 0.6f, look.outline);
        } else {
            float ry = expression == 2 ? r * 0.2f : r * 0.16f;
            canvas.ellipse(ex, eyeY, r * 0.12f, ry, rgb(0xFFFFFF), line * 0.6f, look.outline);
            canvas.circle(ex + side * r * 0.03f, eyeY + r * 0.02f, r * 0.06f, look.outline);
        }
        if (expression == 3) {
            canvas.capsule({ex - r * 0.16f, eyeY - r * 0.32f - e * r * 0.06f}, {ex + r * 0.16f, eyeY - r * 0.22f + e * r * 0.06f},
                           line * 0.6f, look.outline);
        }
    }
    float mouthY = cy + r * 0.45f, mouthX = cx + side * r * 0.15f;
    if (expression == 1) {
        canvas.ellipse(mouthX, mouthY + r * 0.05f, r * 0.22f, r * 0.08f, look.outline);
    } else if (expression == 2 || expression == 3) {
        canvas.ellipse(mouthX, mouthY, r * 0.22f, r * 0.17f, rgb(0x6A1020), line * 0.6f, look.outline);
    } else {
        // A level stroke with two short ones rising from its ends, which together make the smile.
        canvas.capsule({mouthX - r * 0.2f, mouthY - r * 0.04f}, {mouthX + r * 0.2f, mouthY - r * 0.04f}, line * 0.55f, look.outline);
        canvas.capsule({mouthX - r * 0.2f, mouthY - r * 0.04f}, {mouthX - r * 0.27f, mouthY - r * 0.14f}, line * 0.55f, look.outline);
        canvas.capsule({mouthX + r * 0.2f, mouthY - r * 0.04f}, {mouthX + r * 0.27f, mouthY - r * 0.14f}, line * 0.55f, look.outline);
    }
}

// The result is larger than width x height whenever margin is positive, so callers have to allow
// for that when placing it. The pose is taken by const reference and scaled in a copy.
Canvas drawFigure(const Look& look, const Pose& posed, int width, int height, int margin) {
    // The figure stands on the bottom centre of the inner width x height box;
    // the margin around it holds what a pose reaches beyond that box.
    const int m = std::max(margin, 0);
    // A 200 x 300 box with a margin of 20 gives a 240 x 340 canvas. A negative margin counts as 0.
    const int outWidth = width + 2 * m, outHeight = height + 2 * m;
    Canvas body(outWidth, outHeight);
    // Pose distances are written for a 330 px figure; scale them with the look.
    const float k = look.height / 330.f;
    Pose pose = posed;
    // Only the distances in pixels are scaled. Angles need no scaling, and legSpread is already
    // multiplied by unit. At a look height of 165, k is 0.5 and a lean of 20 becomes 10.
    pose.lean *= k;
    pose.bob *= k;
    pose.stretch *= k;
    pose.shake *= k;
    // The body's common measure: 137.5 pixels for a height of 330. The outline width does not
    // follow it.
    float unit = look.height / 2.4f;
    float line = look.outlineWidth;
    // Keeps the outline and two more pixels above the lower edge of the inner box.
    float groundY = m + height - line - 2;
    float cx = m + width / 2.f + pose.shake;
    if (look.speaker) {
        float w = unit * 2.4f, h = unit * 1.0f;
        body.roundRect(cx - w / 2, groundY - h, w, h, 12, rgb(0x3A3A48), line, look.outline);
        for (int s = -1; s <= 1; s += 2) {
            body.circle(cx + s * w * 0.25f, groundY - h / 2, h * 0.36f, rgb(0x1C1C24), line, look.outline);
            body.circle(cx + s * w * 0.25f, groundY - h / 2, h * 0.14f, rgb(0x55556A));
        }
        // Raising the ground by 0.9 of the cabinet's height, not all of it, makes the feet overlap
        // its top. All the body parts below are placed from this new ground line.
        groundY -= h * 0.9f;
    }
    // Positive bob lowers the hips and stretch raises them, while the feet depend only on the
    // ground line and stay planted. Lean grows with height: a lean of 10 moves the hips by 3, the
    // shoulders by 10 and the head by 13.
    float hipY = groundY - unit * 0.95f + pose.bob - pose.stretch;
    float hipX = cx + pose.lean * 0.3f;
    float shoulderY = hipY - unit * 0.8f;
    float shoulderX = cx + pose.lean;
    // Legs.
    for (int s = -1; s <= 1; s += 2) {
        Vec2 hip{hipX + s * unit * 0.18f, hipY};
        Vec2 foot{cx + s * unit * (0.18f + pose.legSpread), groundY - unit * 0.08f};
        // The knee lies midway between hip and foot and moves outwards as the body sinks: a bob of
        // 10 parts each knee by 3 pixels.
        Vec2 knee{(hip.x + foot.x) / 2 + s * pose.bob * 0.3f, (hip.y + foot.y) / 2};
        body.capsule(hip, knee, unit * 0.13f, look.bottom, line, look.outline);
        body.capsule(knee, foot, unit * 0.12f, look.bottom, line, look.outline);
        body.ellipse(foot.x + s * unit * 0.05f, foot.y + unit * 0.02f, unit * 0.2f, unit * 0.1f, look.shoes, line, look.outline);
    }
    // Torso (a dress flares out below the waist).
    if (look.dress) {
        body.polygon({{shoulderX - unit * 0.3f, shoulderY}, {shoulderX + unit * 0.3f, shoulderY}, {hipX + unit * 0.55f, hipY + unit * 0.2f},
                      {hipX - unit * 0.55f, hipY + unit * 0.2f}},
                     look.top, line, look.outline);
        body.capsule({hipX - unit * 0.5f, hipY + unit * 0.16f}, {hipX + unit * 0.5f, hipY + unit * 0.16f}, unit * 0.05f, look.accent);
    } else {
        // The width grows by the horizontal distance between shoulders and hips, so a leaning
        // torso still covers both.
        body.roundRect(std::min(shoulderX, hipX) - unit * 0.36f, shoulderY - unit * 0.05f, unit * 0.72f + std::fabs(shoulderX - hipX),
                       hipY - shoulderY + unit * 0.15f, unit * 0.2f, look.top, line, look.outline);
    }
    if (look.tie && !look.dress) {
        float tx = (shoulderX + hipX) / 2, top = shoulderY + unit * 0.02f, len = (hipY - shoulderY) * 0.75f;
        body.polygon({{tx - unit * 0.06f, top}, {tx + unit * 0.06f, top}, {tx + unit * 0.1f, top + len * 0.85f}, {tx, top + len},
                      {tx - unit * 0.1f, top + len * 0.85f}},
                     look.accent, line * 0.6f, look.outline);
    }
    // Arms: upper arm from the shoulder, forearm bent at the elbow.
    for (int s = -1; s <= 1; s += 2) {
        // The left side is negated so that the same positive angle lifts either arm away from the
        // body.
        float angle = (s < 0 ? -pose.armLeft : pose.armRight);
        float elbowBend = (s < 0 ? -pose.elbowLeft : pose.elbowRight);
        Vec2 shoulder{shoulderX + s * unit * 0.36f, shoulderY + unit * 0.1f};
        Vec2 elbow = offsetBy(shoulder, angle, unit * 0.42f);
        // The elbow bend adds to the upper arm's angle, so swinging the arm carries the forearm
        // with it.
        Vec2 hand = offsetBy(elbow, angle + elbowBend, unit * 0.38f);
        body.capsule(shoulder, elbow, unit * 0.1f, look.top, line, look.outline);
        body.capsule(elbow, hand, unit * 0.09f, look.skin, line, look.outline);
        body.circle(hand.x, hand.y, unit * 0.11f, look.skin, line, look.outline);
        // The microphone goes in the hand opposite the facing side: the one on the left of the
        // picture when facing right.
        bool holdsMic = look.microphone && ((look.facingLeft && s > 0) || (!look.facingLeft && s < 0));
        if (holdsMic) {
            // Adding half a turn points the microphone back along the forearm, so it stands
            // upright when the forearm hangs down.
            Vec2 top = offsetBy(hand, angle + elbowBend + 3.14159f, unit * 0.22f);
            body.capsule(hand, top, unit * 0.05f, rgb(0x2A2A34), line * 0.6f, look.outline);
            body.circle(top.x, top.y, unit * 0.09f, rgb(0x8A8A9A), line * 0.6f, look.outline);
        }
    }
    // Head.
    float headR = unit * look.headRatio * 1.6f;
    // Eyes set to 1, 2 or 3 decide the expression; otherwise an open mouth selects 2, and a closed
    // one the smile.
    int expression = pose.eyes == 1 ? 1 : pose.eyes == 2 ? 2 : pose.eyes == 3 ? 3 : (pose.mouth > 0 ? 2 : 0);
    // The centre is slightly less than one radius above the shoulders, so the chin overlaps the
    // torso and no neck is needed.
    drawHead(body, shoulderX + pose.lean * 0.3f, shoulderY - headR * 0.95f, headR, look, expression);

    Canvas out = body;
    if (pose.tilt != 0) {
        // Tilting needs a second canvas, because writing into the one being read would sample
        // pixels that had already been rotated.
        out = Canvas(outWidth, outHeight);
        Vec2 pivot{m + width / 2.f, static_cast<float>(m + height)};
        for (int y = 0; y < outHeight; ++y)
            for (int x = 0; x < outWidth; ++x) {
                // Works backwards from each target pixel to its source, which leaves no holes in
                // the rotated picture. The half-pixel offset samples at pixel centres.
                Vec2 src = rotate({x + 0.5f, y + 0.5f}, pivot, -pose.tilt);
                out.put(x, y, body.at(static_cast<int>(src.x), static_cast<int>(src.y)));
            }
    }
    if (pose.tintAmount > 0 || pose.fade < 1) {
        for (int y = 0; y < outHeight; ++y)
            for (int x = 0; x < outWidth; ++x) {
                Color c = out.at(x, y);
                // Skipping empty pixels keeps the tint off the background.
                if (!c.a) continue;
                Color t = mix(c, withAlpha(pose.tint, c.a), pose.tintAmount);
                // Alpha comes from the untinted pixel, so tinting cannot change the silhouette. A
                // fade of 0.5 turns an alpha of 200 into 100.
                t.a = static_cast<uint8_t>(c.a * pose.fade);
                out.put(x, y, t);
            }
    }
    return out;
}

// Call this after the last drawing step, since later shapes could bring soft edges back. Alpha 110
// becomes 0 and 111 becomes 255, while the colour channels are kept.
void hardenAlpha(Canvas& canvas) {
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            Color c = canvas.at(x, y);
            c.a = c.a > 110 ? 255 : 0;
            canvas.put(x, y, c);
        }
}

}  // namespace contentgen
