// Scenery of the built-in stages and the scripted stages' backdrops.
#include <cmath>

#include "Atlas.h"
#include "Content.h"
#include "Figure.h"
#include "Pack.h"

namespace contentgen {

namespace {

// Paints the scenery of the built-in stages from plain shapes and writes it to the output pack,
// along with a small Lua script for each scripted stage. The writer functions draw on a Canvas,
// collect animation frames in an Atlas where a piece moves, and hand the result to the Pack under
// this image folder. addStageSceneryJobs wraps the writers as named jobs. They share nothing but
// constants and helpers, so no job depends on another having run first. Random details come from
// fixed seeds, which keeps the same people or petals in place from one frame of an animation to
// the next.
const std::string kImages = "assets/shared/images/";

Canvas gradientImage(int w, int h, Color top, Color bottom) {
    Canvas image(w, h);
    image.gradient(0, 0, w, h, top, bottom);
    return image;
}

// A row of buildings with windows; lit picks which windows glow. The
// buildings stand on row h and go on foot rows further down, without
// windows, so that no sky shows below them when the camera looks up.
Canvas skyline(int w, int h, Color body, Color window, uint32_t seed, int litOnly = -1, int foot = 0) {
    // The foot rows are part of the canvas even when windows alone are drawn, so pictures made
    // with the same h and foot have the same size.
    Canvas image(w, h + foot);
    Random random(seed);
    int x = 0, index = 0;
    while (x < w) {
        // Heights run from a third of h to 40 rows short of it, so the tallest roof still has sky
        // above it. For h = 650 that is 216 to 610. A much smaller h (below 60) would turn the
        // range upside down.
        int bw = random.range(90, 190), bh = random.range(h / 3, h - 40);
        // A negative litOnly paints the buildings themselves. With 0 to 4 the bodies are left out
        // and just one group of glowing windows is drawn, to be laid over a city picture.
        if (litOnly < 0) image.fillRect(x, h - bh, bw, bh + foot, mix(body, rgb(0x000000), random.unit() * 0.3f));
        // Windows start 20 rows under the roof and stop so that the last one, 18 high, ends above
        // row h. The foot rows therefore stay free of windows.
        for (int wy = h - bh + 20; wy < h - 20; wy += 34)
            for (int wx = x + 14; wx < x + bw - 24; wx += 30) {
                // The hash of the window's position sorts windows into five groups, 0 to 4,
                // without drawing from the random generator. A window is lit when its group equals
                // litOnly.
                bool lit = (hash32(static_cast<uint32_t>(wx * 31 + wy)) % 5) == static_cast<uint32_t>(litOnly < 0 ? 0 : litOnly);
                if (litOnly < 0) image.fillRect(wx, wy, 14, 18, darker(window, 0.6f));
                else if (lit) image.fillRect(wx, wy, 14, 18, window);
            }
        // A gap of 4 to 20 pixels follows the building. The loop ends once x passes w, so the last
        // building may run over the right edge.
        x += bw + random.range(4, 20);
        ++index;
    }
    // Below row h the street level closes the gaps between the buildings.
    if (litOnly < 0 && foot > 0) image.fillRect(0, h, w, foot, darker(body, 0.5f));
    return image;
}

// The generator restarts from the seed on each call, so frames made with the same seed show the
// same people in the same clothes and just t changes their pose. One unit of t is a full bob. The
// number of people must not be zero, as the width is divided by it.
Canvas crowdFrame(int w, int h, int people, Color shirt, float t, uint32_t seed, float scale = 1) {
    Canvas frame(w, h);
    Random random(seed);
    for (int i = 0; i < people; ++i) {
        Look look;
        look.top = mix(shirt, rgb(random.next() & 0xFFFFFF), 0.4f);
        look.hair = rgb(random.next() & 0x7F7F7F);
        look.microphone = false;
        look.height = (h * 0.8f) * scale;
        look.outlineWidth = 3 * scale;
        Pose pose;
        // Neighbours are one radian apart in the cycle, so the crowd moves as a wave instead of
        // jumping together.
        float phase = t * 6.2832f + i;
        pose.bob = 6 * scale * std::sin(phase);
        // The arms rise during the upper half of the bob alone: the clamp holds them at 0.5 while
        // the sine is negative, and they reach 1.1 at its peak.
        pose.armLeft = pose.armRight = 0.5f + 0.6f * std::max(0.f, std::sin(phase));
        // Figures are drawn wider than their share of the row so that they overlap. With w = 1400
        // and 8 people the share is 175 pixels and the figure canvas 227.
        Canvas person = drawFigure(look, pose, static_cast<int>(w / people * 1.3f), h);
        // Moves the figure left by 15 percent of its share, half of the extra width, to centre it
        // on its place. The first person therefore starts at a negative x, -26 in the example of
        // 175 pixels.
        frame.blit(person, i * w / people - static_cast<int>(w / people * 0.15f), 0);
    }
    return frame;
}

// The lambda draws the whole picture for one flash strength, from 0 for the night colours to 1 for
// full lightning. Both animations and the low quality still come from it, so the house sits at the
// same pixels in each of them.
void writeSpooky(Pack& pack) {
    auto house = [](float flash) {
        // The house stays where it was; the sky reaches past the camera's view.
        Canvas image(2000, 1150);
        image.gradient(0, 0, 2000, 1150, mix(rgb(0x1A1030), rgb(0xE8E8FF), flash), mix(rgb(0x3A2050), rgb(0xFFFFFF), flash * 0.6f));
        image.polygon({{300, 980}, {300, 420}, {800, 140}, {1300, 420}, {1300, 980}}, mix(rgb(0x2A1A2A), rgb(0x8A8AAA), flash), 10, rgb(0x0A0610));
        for (int i = 0; i < 3; ++i)
            image.roundRect(420 + i * 300.f, 520, 160, 220, 30, mix(rgb(0xF2A84E), rgb(0xFFFFFF), flash), 8, rgb(0x0A0610));
        image.roundRect(720, 780, 160, 200, 20, rgb(0x1A0A10), 8, rgb(0x0A0610));
        return image;
    };
    Atlas atlas;
    atlas.addSequence("halloweem bg", {house(0), house(0)});
    // The light jumps up, dips, jumps again and fades. The last frame is the same picture as the
    // idle one, so going back to idle shows no step.
    atlas.addSequence("halloweem bg lightning strike", {house(1), house(0.6f), house(1), house(0.3f), house(0)});
    atlas.writeSparrow(pack, kImages + "halloween_bg");
    pack.writePng(kImages + "halloween_bg_low.png", house(0));
}

void writePhilly(Pack& pack) {
    pack.writePng(kImages + "philly/sky.png", gradientImage(1600, 900, rgb(0x1A2A5A), rgb(0x8A5A9A)));
    // Rows added below the 650 of the skyline. The window pictures get the same foot as the city,
    // which makes them all 1300 x 950, though nothing is drawn in those rows for the windows.
    const int foot = 300;
    pack.writePng(kImages + "philly/city.png", skyline(1300, 650, rgb(0x2A2A40), rgb(0xFFE08A), 41, -1, foot));
    // One colour per window group. The index serves as the group passed to skyline and as the
    // number in the file name, win0 to win4, so the array length has to stay at the five groups of
    // the hash there.
    const uint32_t lights[5] = {0x31A2FD, 0x31FD8C, 0xFB33F5, 0xFD4531, 0xFBA633};
    for (int i = 0; i < 5; ++i)
        pack.writePng(kImages + "philly/win" + std::to_string(i) + ".png",
                      skyline(1300, 650, rgb(0), rgb(lights[i]), 41, i, foot));
    // The platform wall behind the tracks, below the skyline.
    Canvas behind(2200, 650);
    behind.fillRect(0, 420, 2200, 230, rgb(0x4A4A5A));
    // The posts start 60 rows above the top of the wall and end 60 rows inside it, so they must be
    // painted after the wall.
    for (int x = 0; x < 2200; x += 80) behind.fillRect(x, 360, 16, 120, rgb(0x2A2A34));
    pack.writePng(kImages + "philly/behindTrain.png", behind);
    Canvas train(2400, 300);
    // Four cars at a pitch of 600 fill the 2400 pixels. Each is 580 wide, which leaves 20 pixels
    // between two cars. The fifth window ends at 540 within its car, short of the side wall at
    // 590.
    for (int car = 0; car < 4; ++car) {
        train.roundRect(car * 600 + 10.f, 20, 580, 240, 20, rgb(0x7A8A9A), 8, rgb(0x1A1A24));
        for (int w = 0; w < 5; ++w) train.roundRect(car * 600 + 40.f + w * 105, 60, 80, 70, 8, rgb(0xFFE08A));
    }
    pack.writePng(kImages + "philly/train.png", train);
    // The platform the characters stand on, in front of the train.
    Canvas street(2200, 1000);
    // The upper 560 rows are left unpainted, so the wall and the train behind can be seen over the
    // platform.
    street.gradient(0, 560, 2200, 440, rgb(0x5A5A66), rgb(0x2A2A30));
    street.fillRect(0, 560, 2200, 14, rgb(0xE8C84A));
    for (int x = 0; x < 2200; x += 200) street.fillRect(x, 800, 100, 14, rgb(0xE8E8E8));
    pack.writePng(kImages + "philly/street.png", street);
}

void writeLimo(Pack& pack) {
    Canvas sunset(2200, 1100);
    sunset.gradient(0, 0, 2200, 1100, rgb(0xFF7A9A), rgb(0xFFD27A));
    sunset.circle(1100, 800, 260, rgb(0xFFF2A0));
    pack.writePng(kImages + "limo/limoSunset.png", sunset);
    Canvas pole(80, 1000);
    pole.roundRect(20, 0, 40, 1000, 10, rgb(0x9A9AAA), 5, rgb(0x2A2A34));
    pack.writePng(kImages + "gore/metalPole.png", pole);

    // Just the lower body moves with t. The cabin and the wheels stay put, which reads as a car
    // rocking on its springs. For t = 0, 0.25, 0.5 and 0.75 the body sits at about 80, 83, 80 and
    // 77, and the next step would be the first frame again, so the loop closes.
    auto limo = [](float t, Color body) {
        Canvas frame(1400, 300);
        frame.roundRect(40, 80 + 3 * std::sin(t * 6.28f), 1320, 160, 60, body, 8, rgb(0x1A0A14));
        frame.roundRect(300, 40, 600, 90, 30, rgb(0x2A1A3A), 6, rgb(0x1A0A14));
        frame.circle(260, 250, 45, rgb(0x1A1A1A));
        frame.circle(1140, 250, 45, rgb(0x1A1A1A));
        return frame;
    };
    Atlas bgLimo(true);
    for (int i = 0; i < 4; ++i) bgLimo.add(sequenceName("background limo pink", i), limo(i / 4.f, rgb(0xE86B9A)));
    bgLimo.writeSparrow(pack, kImages + "limo/bgLimo");
    Atlas drive(true);
    for (int i = 0; i < 4; ++i) drive.add(sequenceName("Limo stage", i), limo(i / 4.f, rgb(0xF2F2F2)));
    drive.writeSparrow(pack, kImages + "limo/limoDrive");

    Atlas dancer(true);
    Look look;
    look.top = rgb(0xE86B9A);
    look.hair = rgb(0xFFE08A);
    look.dress = true;
    look.microphone = false;
    look.height = 260;
    for (int i = 0; i < 30; ++i) {
        // The dance is two halves of 15 frames, and half goes from 0 to 1 within each. Dividing by
        // 14 makes frame 14 and frame 29 reach exactly 1, where the sine is back near zero, so
        // both halves begin and end upright.
        float half = i < 15 ? i / 14.f : (i - 15) / 14.f;
        Pose pose;
        // The first half leans to the negative side and the second to the positive, up to 14 in
        // the middle (frames 7 and 22).
        pose.lean = (i < 15 ? -1 : 1) * 14 * std::sin(half * 3.14159f);
        pose.armLeft = pose.armRight = 1.2f + std::sin(half * 3.14159f);
        // Room for the raised arms and the hair.
        dancer.add(sequenceName("bg dancer sketch PINK", i), drawFigure(look, pose, 320, 340));
    }
    dancer.writeSparrow(pack, kImages + "limo/limoDancer");

    Atlas gore(true);
    Look hench;
    hench.top = rgb(0x2A2A2A);
    hench.hair = rgb(0x1A1A1A);
    hench.microphone = false;
    hench.height = 260;
    // Dividing by 3 lets the last frame reach t = 1, so the bob runs about 0, 5.2, 5.2, 0 and the
    // henchman ends at rest.
    for (int i = 0; i < 4; ++i) gore.add(sequenceName("Henchmen on rail", i), drawFigure(hench, idlePoseFor(i / 3.f), 240, 300));
    for (int i = 0; i < 4; ++i) {
        Pose pose;
        // The fall goes on in equal steps: -0.4, -0.8, -1.2, -1.6.
        pose.tilt = -0.4f * (i + 1);
        pose.eyes = 1;
        gore.add(sequenceName("henchmen death", i), drawFigure(hench, pose, 240, 300));
    }
    // The order matters: the loop below takes p % 3 as leg, arm or head, and entries 3 to 5 repeat
    // that order for the second set.
    const char* parts[6] = {"hench leg spin PINK", "hench arm spin PINK", "hench head spin PINK",
                            "hench leg spin 2 PINK", "hench arm spin 2 PINK", "hench head spin 2 PINK"};
    for (int p = 0; p < 6; ++p) {
        for (int i = 0; i < 6; ++i) {
            Canvas frame(200, 200);
            Vec2 c{100, 100};
            // 1.05 radians is about 60 degrees, so six frames make one full turn. Adding p gives
            // the parts different starting angles.
            float a = i * 1.05f + p;
            if (p % 3 == 2) {
                // A disc looks the same at any angle, so the head ignores a and its six frames are
                // alike.
                frame.circle(100, 100, 40, hench.skin, 5, hench.outline);
            } else {
                // Both ends of an 80 pixel limb are turned about the centre of the frame, so it
                // spins in place. Legs take the trouser colour and arms the colour of the top, to
                // match the henchman drawn above.
                frame.capsule(rotate({60, 100}, c, a), rotate({140, 100}, c, a), 16, p % 3 == 0 ? hench.bottom : hench.top, 5, hench.outline);
            }
            gore.add(sequenceName(parts[p], i), frame);
        }
    }
    gore.writeSparrow(pack, kImages + "gore/noooooo");
    Canvas killer(300, 200);
    killer.roundRect(10, 40, 280, 120, 30, rgb(0xD83A3A), 6, rgb(0x1A0A0A));
    pack.writePng(kImages + "gore/coldHeartKiller.png", killer);
    Atlas blood(true);
    for (int i = 0; i < 6; ++i) {
        Canvas frame(300, 300);
        for (int k = 0; k < 8; ++k) {
            float a = k * 0.785f;
            float r = 20 + i * 20.f;
            // Eight drops, 45 degrees apart, fly outwards while they shrink and fade. From frame 0
            // to 5 the radius goes from 20 to 120, the drop size from 18 to 8 and the alpha from
            // 255 to 80. With more than eight frames the alpha would go below zero and wrap in the
            // cast to a byte.
            frame.circle(150 + std::cos(a) * r, 150 + std::sin(a) * r, 18 - i * 2.f, rgba(0xB0101A, static_cast<uint8_t>(255 - i * 35)));
        }
        blood.add(sequenceName("blood", i), frame);
    }
    blood.writeSparrow(pack, kImages + "gore/stupidBlood");
    Canvas car(600, 220);
    car.roundRect(20, 60, 560, 110, 40, rgb(0xF2D21E), 6, rgb(0x1A1A0A));
    car.circle(130, 175, 38, rgb(0x1A1A1A));
    car.circle(470, 175, 38, rgb(0x1A1A1A));
    pack.writePng(kImages + "limo/fastCarLol.png", car);
}

void writeMall(Pack& pack) {
    Canvas walls(3400, 1900);
    walls.gradient(0, 0, 3400, 1900, rgb(0xE8F2FF), rgb(0x9AB8D8));
    for (int x = 0; x < 3400; x += 250) walls.fillRect(x, 0, 40, 1900, rgb(0xC8D8E8));
    pack.writePng(kImages + "christmas/bgWalls.png", walls);
    Canvas escalator(1800, 900);
    escalator.polygon({{200, 900}, {700, 200}, {900, 200}, {400, 900}}, rgb(0x8A8A9A), 8, rgb(0x2A2A34));
    escalator.polygon({{1100, 900}, {1400, 200}, {1600, 200}, {1300, 900}}, rgb(0x8A8A9A), 8, rgb(0x2A2A34));
    pack.writePng(kImages + "christmas/bgEscalator.png", escalator);
    auto tree = [](Color leaves, Color star) {
        Canvas image(700, 1100);
        for (int i = 0; i < 4; ++i) {
            // The tiers get wider downwards and overlap: each point lies 60 rows above the foot of
            // the tier before. The last tier spans 20 to 680 of the 700 columns and ends at row
            // 960, where the trunk begins.
            float y = 160 + i * 200.f, half = 120 + i * 70.f;
            image.polygon({{350, y - 60}, {350 + half, y + 200}, {350 - half, y + 200}}, leaves, 8, rgb(0x0A2A10));
        }
        image.roundRect(300, 960, 100, 140, 10, rgb(0x6A3A1A), 6, rgb(0x2A1A0A));
        image.circle(350, 100, 40, star, 6, rgb(0x4A3A00));
        return image;
    };
    pack.writePng(kImages + "christmas/christmasTree.png", tree(rgb(0x2E9E4A), rgb(0xFFE04E)));
    Canvas snow(2700, 500);
    snow.gradient(0, 100, 2700, 400, rgb(0xFFFFFF), rgb(0xD8E8F8));
    // The mounds break up the straight upper edge of the snow at row 100.
    for (int i = 0; i < 13; ++i) snow.ellipse(i * 220.f, 120, 180, 60, rgb(0xFFFFFF));
    pack.writePng(kImages + "christmas/fgSnow.png", snow);

    Atlas upper(true);
    // Five frames at t = 0 to 0.8. A frame at t = 1 would repeat the first one, so it is left out
    // and the loop runs evenly.
    for (int i = 0; i < 5; ++i) upper.add(sequenceName("Upper Crowd Bob", i), crowdFrame(1400, 300, 8, rgb(0x3A6ADF), i / 5.f, 51));
    upper.writeSparrow(pack, kImages + "christmas/upperBop");
    Atlas bottom(true);
    for (int i = 0; i < 5; ++i)
        bottom.add(sequenceName("Bottom Level Boppers Idle", i), crowdFrame(1600, 420, 6, rgb(0xD83A3A), i / 5.f, 52));
    // The cheer uses the seed of the idle frames, so the same people appear, but with another
    // shirt colour mixed in. Holding t at 0.25 puts the first person at the top of the bob with
    // arms fully up, and the five frames are the same picture.
    for (int i = 0; i < 5; ++i)
        bottom.add(sequenceName("Bottom Level Boppers HEY", i), crowdFrame(1600, 420, 6, rgb(0xFFE04E), 0.25f, 52));
    bottom.writeSparrow(pack, kImages + "christmas/bottomBop");
    Atlas santa(true);
    Look look;
    look.top = rgb(0xD8202A);
    look.bottom = rgb(0xD8202A);
    look.hair = rgb(0xFFFFFF);
    look.microphone = false;
    look.height = 440;
    for (int i = 0; i < 6; ++i) {
        Pose pose;
        // Switching sides on each frame makes him tremble. The even number of frames keeps the
        // switching going over the loop point.
        pose.shake = i % 2 ? 4.f : -4.f;
        pose.eyes = 2;
        santa.add(sequenceName("santa idle in fear", i), drawFigure(look, pose, 420, 520));
    }
    santa.writeSparrow(pack, kImages + "christmas/santa");

    Canvas evil(2600, 1750);
    evil.gradient(0, 0, 2600, 1750, rgb(0x1A0A14), rgb(0x5A0A1A));
    for (int x = 0; x < 2600; x += 250) evil.fillRect(x, 0, 40, 1750, rgb(0x2A0A14));
    pack.writePng(kImages + "christmas/evilBG.png", evil);
    pack.writePng(kImages + "christmas/evilTree.png", tree(rgb(0x3A0A1A), rgb(0xD83A3A)));
    Canvas evilSnow(2400, 500);
    evilSnow.gradient(0, 100, 2400, 400, rgb(0xE8D8E8), rgb(0x9A7A9A));
    pack.writePng(kImages + "christmas/evilSnow.png", evilSnow);
}

// School scenery is pixel art: drawn small, scaled up by the stage.
Canvas pixelPanel(int w, int h, Color top, Color bottom) {
    Canvas image(w, h);
    image.gradient(0, 0, w, h, top, bottom);
    return image;
}

void writeSchool(Pack& pack) {
    // Every piece is 400 pixels wide: the stage sizes them all from the sky
    // (six times its width), and at that width the scenery reaches past the
    // song camera's view on both sides, whichever singer it follows.
    const int wide = 400;
    pack.writePng(kImages + "weeb/weebSky.png", pixelPanel(wide, 160, rgb(0x8AD8FF), rgb(0xFFD8F2)));
    Canvas school(wide, 160);
    // The school, the gym and the fence posts all end at row 120. The street picture starts at row
    // 118, so the two overlap by two rows and leave no gap.
    school.fillRect(40, 40, 176, 80, rgb(0xE8C8A8));
    school.fillRect(40, 34, 176, 8, rgb(0x9A5A4A));
    for (int i = 0; i < 6; ++i) school.fillRect(52 + i * 27, 56, 14, 14, rgb(0x6AB8E8));
    // The gym beside the school, and a fence on to the edge.
    school.fillRect(236, 62, 110, 58, rgb(0xD8B898));
    school.fillRect(232, 56, 118, 8, rgb(0x8A4A3A));
    for (int i = 0; i < 3; ++i) school.fillRect(250 + i * 32, 76, 18, 12, rgb(0x6AB8E8));
    for (int x = 0; x < wide; x += 10) {
        // Leaves out the posts where the school and the gym stand. What remains is x = 0 to 30 and
        // 350 to 390, matching the two rails drawn below.
        if (x >= 36 && x < 350) continue;
        school.fillRect(x, 100, 3, 20, rgb(0x7A7A8A));
    }
    school.fillRect(0, 104, 40, 2, rgb(0x7A7A8A));
    school.fillRect(350, 104, wide - 350, 2, rgb(0x7A7A8A));
    pack.writePng(kImages + "weeb/weebSchool.png", school);
    // The street runs on below the view when the camera looks at the girl.
    Canvas street(wide, 260);
    street.fillRect(0, 118, wide, 142, rgb(0xB8B0A8));
    street.fillRect(0, 118, wide, 3, rgb(0x8A807A));
    for (int x = 12; x < wide; x += 48) street.fillRect(x, 150, 20, 2, rgb(0xD8D0C8));
    pack.writePng(kImages + "weeb/weebStreet.png", street);
    Canvas treesBack(wide, 160);
    for (int i = 0; i < 14; ++i) treesBack.fillRect(i * 30, 90, 24, 30, rgb(0xE88AB8));
    // Done after the last shape and before the picture is written, as it works on the finished
    // pixels.
    hardenAlpha(treesBack);
    pack.writePng(kImages + "weeb/weebTreesBack.png", treesBack);

    // The tree frames keep their scale (1.4 times the stage's width over
    // the frame's width) with the wider pieces: 128 * 400 / 256 columns.
    Atlas trees(false);
    for (int i = 0; i < 19; ++i) {
        Canvas frame(200, 128);
        // Nineteen steps make one full sine, so the frame after the last would be the first again.
        // The crowns move up to 3 pixels while the trunks stand still, and the second tree leans
        // against the first.
        float sway = std::sin(i / 19.f * 6.2832f) * 3;
        frame.fillRect(60, 70, 8, 58, rgb(0x6A3A2A));
        frame.circle(64 + sway, 50, 34, rgb(0xF29AC8));
        frame.circle(50 + sway, 60, 20, rgb(0xE88AB8));
        frame.fillRect(150, 80, 7, 48, rgb(0x6A3A2A));
        frame.circle(153 - sway, 62, 26, rgb(0xF29AC8));
        hardenAlpha(frame);
        // These names carry the plain frame number, trees_0 to trees_18, and the atlas goes out
        // through writePacker, unlike the Sparrow atlases around it.
        trees.add("trees_" + std::to_string(i), frame);
    }
    trees.writePacker(pack, kImages + "weeb/weebTrees");

    Atlas petals(true);
    for (int i = 0; i < 8; ++i) {
        Canvas frame(wide, 160);
        // Made anew for each frame with the same seed, so the 36 petals start from the same
        // places. The frame number then moves them 3 pixels right and 2 down per frame. A
        // generator kept across frames would scatter them afresh each time.
        Random random(61);
        for (int k = 0; k < 36; ++k) {
            float x = static_cast<float>(random.range(0, wide - 1)), y = static_cast<float>(random.range(0, 159));
            // Petals that leave one edge come back at the other: x = 390 in frame 5 gives 405,
            // which wraps to 5.
            frame.fillRect(static_cast<int>(x + i * 3) % wide, static_cast<int>(y + i * 2) % 160, 2, 2, rgb(0xFFB8D8));
        }
        petals.add(sequenceName("PETALS ALL", i), frame);
    }
    petals.writeSparrow(pack, kImages + "weeb/petals");

    Atlas freaks(true);
    for (int group = 0; group < 2; ++group) {
        const char* prefix = group == 0 ? "BG girls group" : "BG fangirls dissuaded";
        for (int i = 0; i < 30; ++i) {
            Canvas frame(200, 60);
            for (int g = 0; g < 4; ++g) {
                // The 30 frames hold two bobs of 15, each going down and back up. The dissuaded
                // group has a bob of 0 and so stands still.
                float half = (i % 15) / 14.f;
                float bob = (group == 0 ? 2 : 0) * std::sin(half * 3.14159f);
                int x = 20 + g * 45;
                // Body, face and hair get the same bob, cut to whole pixels, so the parts stay
                // joined and the pixel look is kept.
                frame.fillRect(x, static_cast<int>(26 + bob), 16, 24, group == 0 ? rgb(0x3A6ADF) : rgb(0x6A6A8A));
                frame.fillRect(x + 2, static_cast<int>(12 + bob), 12, 14, rgb(0xFFE0C8));
                frame.fillRect(x, static_cast<int>(8 + bob), 16, 6, rgb(0x9A5A2A));
            }
            freaks.add(sequenceName(prefix, i), frame);
        }
    }
    freaks.writeSparrow(pack, kImages + "weeb/bgFreaks");

    // Six times its size about its centre it fills the song camera's view,
    // whichever singer it follows (the school stands where it stood in a
    // 400 x 260 frame).
    auto evilSchool = [](int i) {
        Canvas frame(600, 400);
        frame.gradient(0, 0, 600, 400, rgb(0x1A0A1A), rgb(0x5A0A2A));
        // The building shakes by one pixel on odd frames, while its windows keep their place.
        frame.fillRect(123, 98 + (i % 2), 176, 80, rgb(0x3A1A2A));
        // Two of the six windows are dark, and the pattern moves one window to the left per frame:
        // 0 and 3, then 2 and 5, then 1 and 4. It repeats after three frames and the shake after
        // two, so six frames close the loop for both.
        for (int k = 0; k < 6; ++k) frame.fillRect(135 + k * 27, 114, 14, 14, (k + i) % 3 ? rgb(0xD83A5A) : rgb(0x2A0A14));
        return frame;
    };
    Atlas animated(true);
    for (int i = 0; i < 6; ++i) animated.add(sequenceName("background 2", i), evilSchool(i));
    animated.writeSparrow(pack, kImages + "weeb/animatedEvilSchool");
    pack.writePng(kImages + "weeb/animatedEvilSchool_low.png", evilSchool(0));
    Atlas ghouls(true);
    for (int i = 0; i < 10; ++i) {
        Canvas frame(200, 60);
        for (int g = 0; g < 4; ++g) {
            // Shakes the ghouls sideways by -1, 0 and 1 pixels in turn.
            int x = 20 + g * 45 + (i % 3) - 1;
            // The bodies fade from alpha 255 to 75 over the ten frames, while the eyes stay solid.
            // Beyond 13 frames the value would go below zero and wrap.
            frame.fillRect(x, 20, 16, 30, rgba(0x8A0A2A, static_cast<uint8_t>(255 - i * 20)));
            frame.fillRect(x + 3, 26, 4, 4, rgb(0xFFFFFF));
            frame.fillRect(x + 9, 26, 4, 4, rgb(0xFFFFFF));
        }
        ghouls.add(sequenceName("BG freaks glitch instance", i), frame);
    }
    ghouls.writeSparrow(pack, kImages + "weeb/bgGhouls");
}

// Backdrops of the stages whose scenery comes from a stage script.
void writeScriptedStages(Pack& pack) {
    // The name is used for the image folder, the script file, the sprite tag in the script and the
    // random seed, so renaming an entry changes its backdrop pattern too.
    const std::pair<const char*, uint32_t> stages[] = {{"dancingguy", 0x3A2A5A}, {"jumperr", 0x1A1A2A}, {"ashenmoor", 0x5A4A3A},
                                                       {"heartbass", 0x5A1A3A}, {"copyright", 0x1A3A5A}, {"inferno", 0x6A1A0A},
                                                       {"victim", 0x2A2A2A}};
    // Wide and tall enough for the song camera at the stage's zoom (0.9)
    // following either character, with room for mods' taller characters.
    const int width = 2800, height = 1600, left = -700, top = -450, floor = 930;
    for (const auto& [id, colour] : stages) {
        Canvas back(width, height);
        back.gradient(0, 0, width, height, lighter(rgb(colour), 0.15f), darker(rgb(colour), 0.4f));
        // Seeded from the name, which gives each stage a pattern of its own.
        Random random(hashString(id));
        for (int i = 0; i < 22; ++i)
            back.circle(static_cast<float>(random.range(0, width)), static_cast<float>(random.range(0, floor - 80)),
                        static_cast<float>(random.range(30, 120)), withAlpha(lighter(rgb(colour), 0.4f), 50));
        // Must come after the circles. Their centres go down to row 850 and their radius up to
        // 120, so some reach below the floor line at 930 and are covered here.
        back.fillRect(0, floor, width, height - floor, darker(rgb(colour), 0.6f));
        back.fillRect(0, floor, width, 10, lighter(rgb(colour), 0.3f));
        // The script names this picture as stages/<id>/back, without the image folder and the
        // extension, so both places have to change together.
        pack.writePng(kImages + "stages/" + id + "/back.png", back);
        std::string script =
            std::string("-- Scenery of the ") + id + " stage.\n"
            "function onCreate()\n"
            "\tmakeLuaSprite('" + id + "Back', 'stages/" + id + "/back', " + std::to_string(left) + ", " +
            std::to_string(top) + ")\n"
            "\tsetScrollFactor('" + id + "Back', 0.9, 0.9)\n"
            "\taddLuaSprite('" + id + "Back', false)\n"
            "end\n";
        // The script goes straight under assets/stages, not into the shared image folder.
        pack.writeText(std::string("assets/stages/") + id + ".lua", script);
    }
}

}  // namespace

// One bob from rest to rest as t goes from 0 to 1, highest at 0.5. It lies outside the unnamed
// namespace so that other sources can link to it.
Pose idlePoseFor(float t) {
    Pose pose;
    pose.bob = 6 * std::sin(t * 3.14159f);
    return pose;
}

void addStageSceneryJobs(std::vector<Job>& jobs) {
    jobs.push_back({"spooky scenery", writeSpooky});
    jobs.push_back({"philly scenery", writePhilly});
    jobs.push_back({"limo scenery", writeLimo});
    jobs.push_back({"mall scenery", writeMall});
    jobs.push_back({"school scenery", writeSchool});
    jobs.push_back({"scripted stages", writeScriptedStages});
}

}  // namespace contentgen
