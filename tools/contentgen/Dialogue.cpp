// Dialogue: speech bubbles, the pixel text boxes and portraits, dialogue
// characters, one JSON dialogue and the text dialogues of the pixel week.
#include <cmath>

#include "Atlas.h"
#include "Content.h"
#include "Figure.h"
#include "Json.h"
#include "Pack.h"

namespace contentgen {

namespace {

const std::string kShared = "assets/shared/images/";

// A speech bubble; open runs 0..1 as it grows, loud gives it spikes.
Canvas bubbleFrame(float open, bool loud, bool middle, int wobble) {
    Canvas frame(1200, 330);
    float scale = 0.3f + 0.7f * open;
    float w = 1100 * scale, h = 230 * scale;
    float cx = 600, cy = 150;
    if (loud) {
        std::vector<Vec2> spikes;
        for (int i = 0; i < 28; ++i) {
            float a = i * 6.2832f / 28;
            float r = i % 2 ? 1.0f : 1.18f;
            spikes.push_back({cx + std::cos(a) * w / 2 * r, cy + std::sin(a) * h / 2 * r});
        }
        frame.polygon(spikes, rgb(0xFFFFFF), 8, rgb(0x101010));
    } else {
        frame.ellipse(cx, cy + wobble, w / 2, h / 2, rgb(0xFFFFFF), 8, rgb(0x101010));
    }
    // The tail points at the speaker: right by default (the box mirrors the
    // bubble for a speaker on the left), down for the middle.
    if (open > 0.5f) {
        if (middle) frame.polygon({{cx - 40, cy + h / 2 - 10}, {cx + 40, cy + h / 2 - 10}, {cx, 325}}, rgb(0xFFFFFF), 8, rgb(0x101010));
        else frame.polygon({{cx + w / 2 - 220, cy + h / 2 - 20}, {cx + w / 2 - 120, cy + h / 2 - 30}, {1140, 322}}, rgb(0xFFFFFF), 8, rgb(0x101010));
        frame.ellipse(cx, cy + wobble, w / 2 - 8, h / 2 - 8, rgb(0xFFFFFF));
    }
    return frame;
}

void writeSpeechBubble(Pack& pack) {
    Atlas atlas(true);
    auto open = [&](const std::string& prefix, bool loud, bool middle) {
        std::vector<Canvas> frames;
        for (int i = 0; i < 5; ++i) frames.push_back(bubbleFrame((i + 1) / 5.f, loud, middle, 0));
        atlas.addSequence(prefix, frames);
    };
    auto idle = [&](const std::string& prefix, bool loud, bool middle) {
        atlas.addSequence(prefix, {bubbleFrame(1, loud, middle, 0), bubbleFrame(1, loud, middle, 2)});
    };
    idle("speech bubble normal", false, false);
    open("Speech Bubble Normal Open", false, false);
    idle("AHH speech bubble", true, false);
    open("speech bubble loud open", true, false);
    idle("speech bubble middle", false, true);
    open("Speech Bubble Middle Open", false, true);
    idle("AHH Speech Bubble middle", true, true);
    open("speech bubble Middle loud open", true, true);
    atlas.writeSparrow(pack, kShared + "speech_bubble");
}

// Pixel text boxes: a frame grows in, drawn at 1/5.4 of the shown size. The
// frame covers the screen from the box's place (y 45) down; the box fills its
// lower part, where the text (y 500) and the hand (y 590) stand.
Canvas pixelBox(float t, Color fill, Color line, bool spiky) {
    Canvas frame(220, 120);
    int w = static_cast<int>(196 * std::min(1.f, t)), h = static_cast<int>(40 * std::min(1.f, t));
    int x = 110 - w / 2, y = 96 - h / 2;
    frame.fillRect(x, y, w, h, line);
    frame.fillRect(x + 3, y + 3, w - 6, h - 6, fill);
    if (spiky && t >= 1)
        for (int i = 0; i < 10; ++i) frame.fillRect(x + i * 20 + 6, y - 4, 6, 4, line);
    return frame;
}

// The "go on" hand of the pixel boxes: a fist in a white cuff, its index
// finger pointing right, drawn pixel by pixel (the box shows it six times
// its size).
Canvas pointingHand() {
    const Color line = rgb(0x3F2021), skin = rgb(0xFFE0C8), shade = rgb(0xE8B090), cuff = rgb(0xFFFFFF);
    Canvas hand(24, 16);
    hand.fillRect(0, 3, 5, 12, line);  // cuff
    hand.fillRect(1, 4, 3, 10, cuff);
    hand.fillRect(4, 3, 11, 12, line);  // fist
    hand.fillRect(5, 4, 9, 10, skin);
    hand.fillRect(5, 12, 9, 2, shade);
    // The finger stops short of the frame's right end: the box shows the
    // frame's left part inside its border.
    hand.fillRect(13, 3, 8, 6, line);  // index finger
    hand.fillRect(14, 4, 6, 4, skin);
    hand.fillRect(14, 7, 6, 1, shade);
    hand.put(20, 3, Color{});  // a rounded fingertip
    hand.put(20, 8, Color{});
    hand.fillRect(7, 1, 6, 3, line);  // thumb over the fist
    hand.fillRect(8, 2, 4, 2, skin);
    for (int row = 9; row <= 13; row += 2) hand.fillRect(9, row, 5, 1, line);  // curled fingers
    return hand;
}

void writePixelDialogue(Pack& pack) {
    auto box = [&](const std::string& file, const std::string& prefix, int frames, Color fill, Color line, bool spiky) {
        Atlas atlas;
        for (int i = 0; i < frames; ++i) atlas.add(sequenceName(prefix, i), pixelBox((i + 1.f) / (frames - 1), fill, line, spiky));
        atlas.writeSparrow(pack, kShared + "weeb/pixelUI/" + file);
    };
    box("dialogueBox-pixel", "Text Box Appear instance 1", 6, rgb(0xFFF6E8), rgb(0x3A2A5A), false);
    box("dialogueBox-senpaiMad", "SENPAI ANGRY IMPACT SPEECH instance 1", 6, rgb(0xFFF6E8), rgb(0x8A1A2A), true);
    box("dialogueBox-evil", "Spirit Textbox spawn instance 1", 12, rgb(0x2A0A14), rgb(0xD83A5A), true);

    // Portraits are as wide as the box: the opponent's face stands left of
    // the middle, the player's right of it, both above the box.
    auto portrait = [&](const std::string& file, const std::string& prefix, Look look, float faceX, float enterFrom) {
        Atlas atlas;
        for (int i = 0; i < 4; ++i) {
            Canvas frame(220, 60);
            look.outlineWidth = 1.2f;
            drawHead(frame, faceX + (3 - i) * enterFrom, 32, 20, look, 2);
            hardenAlpha(frame);
            atlas.add(sequenceName(prefix, i), frame);
        }
        atlas.writeSparrow(pack, kShared + "weeb/" + file);
    };
    Look senpai;
    senpai.hair = rgb(0xF2C14E);
    portrait("senpaiPortrait", "Senpai Portrait Enter", senpai, 50, -3);
    Look bf;
    bf.cap = true;
    bf.facingLeft = true;
    portrait("bfPortrait", "Boyfriend portrait enter", bf, 170, 3);

    pack.writePng(kShared + "weeb/pixelUI/hand_textbox.png", pointingHand());
    // The box shows this picture at (320, 170), six times its size about its
    // middle: drawn right of and below the picture's middle, the face lands
    // in the middle of the screen (x 640), above the box's text.
    const int faceWidth = 136, faceHeight = 80;
    Canvas spirit(faceWidth, faceHeight);
    Look spiritLook;
    spiritLook.skin = rgb(0xFF6A8A);
    spiritLook.hair = rgb(0x2A0A14);
    spiritLook.outlineWidth = 1.2f;
    const float middle = faceWidth / 2.f;
    drawHead(spirit, middle + (640 - 320 - middle) / 6.f, faceHeight / 2.f + 10, 22, spiritLook, 3);
    hardenAlpha(spirit);
    pack.writePng(kShared + "weeb/spiritFaceForward.png", spirit);

    Atlas crazy;
    for (int i = 0; i < 12; ++i) {
        Canvas frame(80, 80);
        Look look = senpai;
        look.outlineWidth = 1.2f;
        look.skin = mix(rgb(0xFFD9B8), rgb(0xFF3A3A), i / 11.f);
        drawHead(frame, 40 + (i % 2), 42, 22 + i * 0.8f, look, 3);
        hardenAlpha(frame);
        crazy.add(sequenceName("Senpai Pre Explosion", i), frame);
    }
    crazy.writeSparrow(pack, kShared + "weeb/senpaiCrazy");
}

// Dialogue characters: a portrait sheet with an idle and a talking loop per
// expression, and its character file.
void writeDialogueCharacter(Pack& pack, const std::string& name, const std::string& image, const std::string& side,
                            Look look, const std::vector<std::pair<std::string, int>>& expressions, const std::string& tag) {
    Atlas atlas(true);
    Json animations = Json::array();
    for (const auto& [expression, face] : expressions) {
        std::string idle = tag + " " + expression + " idle", loop = tag + " " + expression + " loop";
        Canvas still(500, 500);
        drawHead(still, 250, 260, 180, look, face == 2 ? 0 : face);
        atlas.add(sequenceName(idle, 0), still);
        for (int i = 0; i < 4; ++i) {
            Canvas frame(500, 500);
            drawHead(frame, 250, 260 + (i % 2) * 4.f, 180, look, i % 2 ? (face == 1 ? 1 : 0) : (face == 3 ? 3 : 2));
            atlas.add(sequenceName(loop, i), frame);
        }
        animations.push(Json::object()
                            .set("anim", expression)
                            .set("loop_name", loop)
                            .set("loop_offsets", Json::pair(0, 0))
                            .set("idle_name", idle)
                            .set("idle_offsets", Json::pair(0, 0)));
    }
    atlas.writeSparrow(pack, "assets/images/dialogue/" + image);
    Json file = Json::object()
                    .set("animations", animations)
                    .set("no_antialiasing", false)
                    .set("image", image)
                    .set("position", Json::pair(0, 0))
                    .set("dialogue_pos", side)
                    .set("scale", 1);
    pack.writeJson("assets/images/dialogue/" + name + ".json", file);
}

void writeDialogueCharacters(Pack& pack) {
    Look bf;
    bf.cap = true;
    bf.facingLeft = true;
    writeDialogueCharacter(pack, "bf", "BF_Dialogue", "right", bf, {{"talk", 2}, {"angry", 3}}, "BF");
    Look dad;
    dad.skin = rgb(0xE8C8F0);
    dad.hair = rgb(0x2A1838);
    writeDialogueCharacter(pack, "dad", "DAD_Dialogue", "left", dad, {{"talk", 2}, {"angry", 3}}, "DAD");
    Look gf;
    gf.hair = rgb(0x7A1F2B);
    gf.longHair = true;
    writeDialogueCharacter(pack, "gf", "GF_Dialogue", "center", gf, {{"talk", 2}, {"happy", 0}}, "GF");
}

void writeDialogueText(Pack& pack) {
    auto line = [](const char* portrait, const char* expression, const char* text, const char* box = "normal") {
        return Json::object()
            .set("sound", "")
            .set("speed", 0.05)
            .set("portrait", portrait)
            .set("boxState", box)
            .set("expression", expression)
            .set("text", text);
    };
    Json lines = Json::array();
    // "\\n" is the typed text's line break; a line of the bubble holds
    // about 24 letters, and two lines fit.
    lines.push(line("dad", "talk", "So you sing past\\nmidnight on my moor?"));
    lines.push(line("bf", "talk", "Beep bop! Skee-dah!"));
    lines.push(line("gf", "talk", "He means yes. Go easy\\non him tonight."));
    lines.push(line("dad", "angry", "Easy? Keep up with me,\\nif you can!", "angry"));
    lines.push(line("bf", "angry", "Bep!"));
    pack.writeJson("assets/data/daybreak/dialogue.json", Json::object().set("dialogue", lines));

    pack.writeText("assets/data/senpai/senpaiDialogue.txt",
                   ":dad:Oh, a new face at the schoolyard gate.\n"
                   ":dad:You want to sing with me? Sure, why not.\n"
                   ":bf:Beep!\n");
    pack.writeText("assets/data/roses/rosesDialogue.txt",
                   ":dad:Not bad for a newcomer.\n"
                   ":dad:But I am not done with you yet!\n");
    pack.writeText("assets/data/thorns/thornsDialogue.txt",
                   ":dad:Trapped in the code, singing the same song forever.\n"
                   ":dad:Let us see how long you last in here.\n"
                   ":bf:Bop...\n");
}

}  // namespace

void addDialogueJobs(std::vector<Job>& jobs) {
    jobs.push_back({"speech bubble", writeSpeechBubble});
    jobs.push_back({"pixel dialogue", writePixelDialogue});
    jobs.push_back({"dialogue characters", writeDialogueCharacters});
    jobs.push_back({"dialogue text", writeDialogueText});
}

}  // namespace contentgen
