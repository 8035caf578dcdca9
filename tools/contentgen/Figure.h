// Simple cartoon figures: one look per character, one pose per frame.
#pragma once

#include "Canvas.h"

namespace contentgen {

struct Look {
    Color skin = rgb(0xFFD9B8);
    Color hair = rgb(0x3A7BD5);
    Color top = rgb(0xF2F2F2);
    Color bottom = rgb(0x2B4C9A);
    Color shoes = rgb(0xD83A3A);
    Color outline = rgb(0x14101C);
    Color accent = rgb(0xD83A3A);  // cap, dress trim, tie
    float height = 340;             // standing height in pixels
    float headRatio = 0.30f;        // head radius / (height / 2.4)
    bool cap = false;
    bool longHair = false;
    bool dress = false;
    bool microphone = true;
    bool facingLeft = false;
    bool speaker = false;           // sits on a loudspeaker
    bool tie = false;               // a tie in the accent colour
    float outlineWidth = 5;
};

struct Pose {
    float lean = 0;          // pixels the body leans sideways
    float bob = 0;           // pixels the body sinks
    float stretch = 0;       // pixels the body rises (sing up)
    float armLeft = 0.35f;   // radians from hanging down, towards the outside
    float armRight = 0.35f;
    float elbowLeft = 0.2f;
    float elbowRight = 0.2f;
    float legSpread = 0.18f;
    int mouth = 0;           // 0 closed, 1 open, 2 wide
    int eyes = 0;            // 0 open, 1 shut, 2 wide (scared), 3 angry
    float tilt = 0;          // whole-body rotation in radians
    float shake = 0;         // horizontal jitter in pixels
    Color tint{};            // blended over the figure by tintAmount
    float tintAmount = 0;
    float fade = 1;          // opacity
};

// Draws the figure standing on the bottom centre of a width x height box, in
// a frame that is margin pixels larger on every side.
Canvas drawFigure(const Look& look, const Pose& pose, int width, int height, int margin = 0);
// A face for icons and portraits: expression 0 happy, 1 losing, 2 talking, 3 angry.
void drawHead(Canvas& canvas, float cx, float cy, float radius, const Look& look, int expression);
// A gentle bob for background figures (t in 0..1).
Pose idlePoseFor(float t);
// Hard alpha edges for pixel-art sheets.
void hardenAlpha(Canvas& canvas);

}  // namespace contentgen
