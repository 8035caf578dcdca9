// Editor images and the engine's own skin: UI kit widgets, cursors and the
// sound tray. The engine's keys live below assets/engine/, each at the path
// its key names (for example "flixel/flixel-ui/img/box.png" is
// assets/engine/flixel/flixel-ui/img/box.png).
#include <cmath>

#include "Atlas.h"
#include "Audio.h"
#include "Content.h"
#include "Pack.h"

namespace contentgen {

namespace {

const std::string kUi = "assets/engine/flixel/flixel-ui/img/";

// A filled square with a one-pixel border (the kit's 9-slice boxes).
Canvas borderedSquare(int size, Color fill, Color border) {
    // The constructor fills the whole square, then the loop overwrites its outermost ring. A size
    // of 16 leaves a 14 x 14 interior and a size of 5 leaves 3 x 3.
    Canvas image(size, size, fill);
    for (int i = 0; i < size; ++i) {
        image.put(i, 0, border);
        image.put(i, size - 1, border);
        image.put(0, i, border);
        image.put(size - 1, i, border);
    }
    return image;
}

// Everything is drawn before its write call, because each picture or atlas is complete by the time
// it goes to the pack.
void writeEditorImages(Pack& pack) {
    Canvas arrow(60, 60);
    arrow.polygon({{8, 30}, {30, 8}, {30, 20}, {52, 20}, {52, 40}, {30, 40}, {30, 52}}, rgb(0xFFFFFF), 4, rgb(0x101010));
    // Drawn after the arrow so that the dot lies on top of its white fill.
    arrow.circle(30, 30, 6, rgb(0xFFD34E));
    pack.writePng("assets/images/eventArrow.png", arrow);

    // One frame per snap: 4ths, 8ths, 12ths, 16ths, 20ths ... in their colours.
    const uint32_t colours[] = {0xF9393F, 0x3A6ADF, 0xC24B99, 0x12FA05, 0xFFD34E, 0xFF8A2A, 0x00D8FF, 0xB54CFF};
    Atlas quant;
    for (int i = 0; i < 8; ++i) {
        // The loop index picks both the colour and the frame number, so reordering the colours
        // reassigns them to other snaps. The bound of 8 has to match the length of the array.
        Canvas frame(40, 40);
        frame.polygon({{20, 2}, {38, 20}, {20, 38}, {2, 20}}, rgb(colours[i]), 3, rgb(0x101010));
        quant.add(sequenceName("chart_quant", i), frame);
    }
    quant.writeSparrow(pack, "assets/images/chart_quant");
}

void writeUiKit(Pack& pack) {
    // 9-slice box: 1 px border, 16 x 16.
    pack.writePng(kUi + "box.png", borderedSquare(16, rgb(0xF0F0F0), rgb(0x404048)));
    pack.writePng(kUi + "invis.png", Canvas(5, 5));
    // The fill's alpha of 90 out of 255 is about 35 percent, so what lies beneath shows through,
    // while the border stays opaque.
    pack.writePng(kUi + "hilight.png", borderedSquare(5, rgba(0xFFFFFF, 90), rgb(0xFFFFFF)));
    Canvas mark(12, 8);
    mark.polygon({{1, 1}, {11, 1}, {6, 7}}, rgb(0x202028));
    pack.writePng(kUi + "dropdown_mark.png", mark);
    // Thin button: three 18 x 18 states (normal, over, down) stacked.
    Canvas thin(18, 54);
    // Shared by the thin button, the wide button and both steppers, so a change here recolours all
    // of them alike.
    const uint32_t states[3] = {0xE0E0E8, 0xF4F4FF, 0xB8B8C8};
    for (int s = 0; s < 3; ++s) thin.roundRect(0, s * 18.f, 18, 18, 4, rgb(states[s]), 1.5f, rgb(0x404048));
    pack.writePng(kUi + "button_thin.png", thin);
    Canvas button(80, 60);
    // Same stacking with 20-pixel rows: the states start at y 0, 20 and 40 and exactly fill the
    // height of 60.
    for (int s = 0; s < 3; ++s) button.roundRect(0, s * 20.f, 80, 20, 4, rgb(states[s]), 1.5f, rgb(0x404048));
    pack.writePng(kUi + "button.png", button);
    pack.writePng(kUi + "check_box.png", borderedSquare(16, rgb(0xFFFFFF), rgb(0x404048)));
    Canvas tick(16, 16);
    // The two strokes share the point (7, 12), which joins them into one tick.
    tick.capsule({3, 8}, {7, 12}, 1.5f, rgb(0x2FAB4B));
    tick.capsule({7, 12}, {13, 3}, 1.5f, rgb(0x2FAB4B));
    pack.writePng(kUi + "check_mark.png", tick);
    // Pass 0 makes the plus and pass 1 the minus. Both get the horizontal bar; only the plus gets
    // the vertical one.
    for (int sign = 0; sign < 2; ++sign) {
        Canvas stepper(18, 54);
        for (int s = 0; s < 3; ++s) {
            stepper.roundRect(0, s * 18.f, 18, 18, 4, rgb(states[s]), 1.5f, rgb(0x404048));
            // The bar covers the middle two rows of its 18-pixel state: for s = 1, which spans
            // rows 18 to 35, those are rows 26 and 27.
            stepper.fillRect(4, s * 18 + 8, 10, 2, rgb(0x202028));
            if (sign == 0) stepper.fillRect(8, s * 18 + 4, 2, 10, rgb(0x202028));
        }
        pack.writePng(kUi + (sign == 0 ? "button_plus.png" : "button_minus.png"), stepper);
    }
    Canvas tab(80, 40);
    // A tab has two stacked 80 x 20 states, not the three of the buttons, with the darker one on
    // top.
    tab.roundRect(0, 0, 80, 20, 4, rgb(0xD8D8E0), 1.5f, rgb(0x404048));
    tab.roundRect(0, 20, 80, 20, 4, rgb(0xF4F4FF), 1.5f, rgb(0x404048));
    pack.writePng(kUi + "tab.png", tab);
    Canvas back(16, 16, rgb(0xE8E8F0));
    pack.writePng(kUi + "tab_back.png", back);
}

void writeEngineBits(Pack& pack) {
    Canvas cross(40, 40);
    // Two-pixel bars starting at 19 cover pixels 19 and 20, the exact middle of an even 40-pixel
    // side.
    cross.fillRect(19, 0, 2, 40, rgb(0xFF3030));
    cross.fillRect(0, 19, 40, 2, rgb(0xFF3030));
    pack.writePng("assets/engine/cursor/cross.png", cross);
    Canvas cursor(24, 24);
    cursor.polygon({{2, 2}, {2, 20}, {7, 15}, {11, 22}, {14, 21}, {10, 14}, {17, 14}}, rgb(0xFFFFFF), 1.5f, rgb(0x101010));
    pack.writePng("assets/engine/cursor/arrow.png", cursor);
    Canvas tray(80, 30, rgba(0x000000, 160));
    pack.writePng("assets/engine/soundtray/back.png", tray);
    // Counting starts at 1 because i sets both the file number and the height: bar1 is 2 pixels
    // tall and bar10 is 20, which still fits the 30-pixel tray.
    for (int i = 1; i <= 10; ++i) {
        Canvas bar(4, i * 2, rgb(0xFFFFFF));
        pack.writePng("assets/engine/soundtray/bar" + std::to_string(i) + ".png", bar);
    }
    Track beep(0.15);
    Tone tone;
    // Shorter than the track's 0.15, so the tone does not fill the whole clip.
    tone.length = 0.06;
    tone.frequency = 880;
    tone.wave = Wave::Sine;
    tone.gain = 0.4f;
    addTone(beep, tone);
    pack.writeOgg("assets/engine/soundtray/beep.ogg", beep, AssetType::Sound);
}

}  // namespace

// No output path appears in two of these jobs, so none of them overwrites another's files.
void addEditorJobs(std::vector<Job>& jobs) {
    jobs.push_back({"editor images", writeEditorImages});
    jobs.push_back({"ui kit", writeUiKit});
    jobs.push_back({"engine bits", writeEngineBits});
}

}  // namespace contentgen
