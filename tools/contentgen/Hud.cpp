// Gameplay HUD: health and time bars, countdown, ratings, combo digits and
// the stage overlays.
#include <cmath>

#include "Content.h"
#include "Pack.h"

namespace contentgen {

namespace {


// Text drawn small and blown up with hard edges: the pixel UI look.
Canvas pixelText(const std::string& text, Color fill, int size) {
    // The text is rendered at its final low resolution with a thin 1.5 outline. The size passed in
    // is therefore the size in real pixels, and any enlargement happens after the file is written.
    Canvas small = boldText().render(text, outlinedStyle(size, fill, rgb(0x1A1020), 1.5f));
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            Color c = small.at(x, y);
            // Alpha becomes all or nothing: 121 and up turns opaque, 120 and below turns clear,
            // while the colour channels stay as they were. Without this cut the half-covered edge
            // pixels would show as a blurry fringe once the image is enlarged.
            c.a = c.a > 120 ? 255 : 0;
            small.put(x, y, c);
        }
    return small;
}

void writeBars(Pack& pack) {
    Canvas health(601, 19);
    health.roundRect(0, 0, 601, 19, 6, rgb(0x000000), 3, rgb(0xFFFFFF));
    pack.writePng("assets/shared/images/healthBar.png", health);
    Canvas time(408, 20);
    time.roundRect(0, 0, 408, 20, 6, rgb(0xFFFFFF), 3, rgb(0x000000));
    pack.writePng("assets/shared/images/timeBar.png", time);
}

void writeCountdown(Pack& pack) {
    const std::pair<const char*, uint32_t> words[] = {{"ready", 0x5FD8FF}, {"set", 0xFFD34E}, {"go", 0xFF5FA2}};
    for (const auto& [word, colour] : words) {
        std::string label = word;
        for (auto& c : label) c = static_cast<char>(::toupper(c));
        // Only the drawn label gains the exclamation mark. The file name below still comes from
        // the lower-case word, so the image is saved as go.png.
        if (label == "GO") label = "GO!";
        Canvas image = boldText().render(label, outlinedStyle(170, rgb(colour), rgb(0x14102A), 12));
        pack.writePng(std::string("assets/shared/images/") + word + ".png", image);
    }
    const std::pair<const char*, const char*> pixel[] = {{"ready-pixel", "READY?"}, {"set-pixel", "SET"}, {"date-pixel", "GO!"}};
    for (const auto& [key, label] : pixel)
        pack.writePng(std::string("assets/shared/images/pixelUI/") + key + ".png", pixelText(label, rgb(0xFFD34E), 18));
}

void writeRatings(Pack& pack) {
    const std::pair<const char*, uint32_t> ratings[] = {
        {"sick", 0x5FFFE0}, {"good", 0x7CFF5F}, {"bad", 0xFFB35F}, {"shit", 0x9A7A5A}, {"combo", 0xFFFFFF}};
    for (const auto& [name, colour] : ratings) {
        std::string label = name;
        for (auto& c : label) c = static_cast<char>(::toupper(c));
        // The four verdicts are shouted, as in "SICK!", while the combo caption stays plain.
        if (label != "COMBO") label += "!";
        Canvas image = boldText().render(label, outlinedStyle(110, rgb(colour), rgb(0x14102A), 9));
        pack.writePng(std::string("assets/shared/images/") + name + ".png", image);
        pack.writePng(std::string("assets/shared/images/pixelUI/") + name + "-pixel.png", pixelText(label, rgb(colour), 14));
    }
    for (int digit = 0; digit <= 9; ++digit) {
        std::string d = std::to_string(digit);
        // Each digit gets the same 90 x 120 canvas and is centred on x = 45, so a narrow 1 takes
        // as much room as a wide 8 and digits can be set side by side at a fixed step.
        Canvas image(90, 120);
        boldText().drawCentred(image, 45, 0, d, outlinedStyle(96, rgb(0xFFFFFF), rgb(0x14102A), 7));
        pack.writePng("assets/shared/images/num" + d + ".png", image);
        Canvas small(10, 12);
        Canvas glyph = pixelText(d, rgb(0xFFFFFF), 10);
        // The pixel digit is centred by hand in a 10 x 12 cell: a glyph 6 wide starts at column 2,
        // and one 14 wide starts at column -2.
        small.blit(glyph, (10 - glyph.width()) / 2, 0);
        pack.writePng("assets/shared/images/pixelUI/num" + d + "-pixel.png", small);
    }
}

void writeOverlays(Pack& pack) {
    const int w = 1882, h = 1059;
    Canvas lines(w, h);
    for (int y = 0; y < h; y += 6) lines.fillRect(0, y, w, 2, rgba(0x000000, 70));
    pack.writePng("assets/shared/images/ashenmoor-hole/lines.png", lines);

    Canvas tv(w, h);
    Shape screen = roundRectShape(110, 90, w - 220.f, h - 180.f, 90);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The distance is measured from the pixel's centre, hence the half-pixel offsets.
            float d = screen.distance(x + 0.5f, y + 0.5f);
            // Pixels deeper than one pixel inside the screen shape are left untouched, which keeps
            // the middle see-through. The first 24 pixels outside get the lighter bezel colour and
            // the rest the dark casing.
            if (d > -1) tv.put(x, y, d > 24 ? rgb(0x1B1B22) : rgb(0x34343F));
        }
    pack.writePng("assets/shared/images/ashenmoor-hole/tv_border.png", tv);

    Canvas line(w, 40);
    // Two gradients meet at row 20 with the same alpha of 90, giving a band that is brightest in
    // the middle and fades out at its top and bottom.
    line.gradient(0, 0, w, 20, rgba(0xFFFFFF, 0), rgba(0xFFFFFF, 90));
    line.gradient(0, 20, w, 20, rgba(0xFFFFFF, 90), rgba(0xFFFFFF, 0));
    pack.writePng("assets/shared/images/ashenmoor-hole/line.png", line);

    Canvas border(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance in pixels to the nearest side, 0 on the outermost ring.
            int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            // Alpha falls by 3 a pixel, from 255 at the rim to 48 at distance 69. The limit of 70
            // also keeps the value positive; from 86 on it would go below zero and wrap in the
            // cast.
            if (edge < 70) border.put(x, y, rgba(0x120A1E, static_cast<uint8_t>(255 - edge * 3)));
        }
    pack.writePng("assets/shared/images/danciniswhattodo/border.png", border);

    pack.writePng("assets/shared/images/jumperr/balck.png", Canvas(1280, 720, rgb(0x000000)));
    pack.writePng("assets/shared/images/jumperr/white.png", Canvas(1280, 720, rgb(0xFFFFFF)));

    Canvas poison(200, 200);
    poison.circle(100, 100, 80, rgba(0x6BD12E, 200), 8, rgb(0x1A3008));
    poison.circle(70, 80, 18, rgb(0x1A3008));
    poison.circle(130, 80, 18, rgb(0x1A3008));
    poison.capsule({60, 140}, {140, 140}, 8, rgb(0x1A3008));
    pack.writePng("assets/shared/images/poisonnote.png", poison);
}

}  // namespace

void addHudJobs(std::vector<Job>& jobs) {
    jobs.push_back({"bars", writeBars});
    jobs.push_back({"countdown", writeCountdown});
    jobs.push_back({"ratings", writeRatings});
    jobs.push_back({"overlays", writeOverlays});
}

}  // namespace contentgen
