// Shared widgets: the sprite font "alphabet", the check box and the
// achievement icon grid.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Atlas.h"
#include "Content.h"
#include "Pack.h"

namespace contentgen {

namespace {

struct Glyph {
    std::string prefix;  // sequence name in the sheet
    std::string text;    // what is drawn
};

// How the game moves a glyph after placing it at the right edge of the one
// before, and the frame that undoes it: inkDown lowers the drawing inside the
// frame (against a move up), left and right are the empty columns kept on
// each side of the ink.
struct GlyphFit {
    int inkDown = 0;
    int left = 0;
    int right = 0;
};

// Every frame of a glyph fits its ink with this margin on both sides.
constexpr int kBoldMargin = 2;
constexpr int kPlainMargin = 3;
// Bold glyphs hang from the top of their frame: the baseline row is fixed,
// low enough that the period (moved down 45 by the game) still fits above it.
constexpr int kBoldBaseline = 60;
constexpr int kBoldDepth = 24;

GlyphFit boldFit(const std::string& text) {
    const int m = kBoldMargin;
    // "(" moves 65 left and draws 58 right of its place, ")" moves 20 left
    // and draws 12 left; both move up 5. "-" moves down 20, "." down 45 and
    // 2 right (x + 5, offset + 3), "'" up 20.
    if (text == "(") return {5, m + 7, m + 58};
    if (text == ")") return {5, m + 32, 0};
    if (text == "-") return {-20, m, m};
    if (text == ".") return {-45, std::max(0, m - 2), std::max(0, m - 3)};
    if (text == "'") return {20, m, m};
    return {0, m, m};
}

GlyphFit plainFit(const std::string& text) {
    const int m = kPlainMargin;
    // Plain glyphs stand on the baseline; "-" then moves up 16, "'" up 20.
    if (text == "-") return {16, m, m};
    if (text == "'") return {20, m, m};
    return {0, m, m};
}

// Three frames per glyph: the letter wobbles by a pixel and its colour
// breathes. All frames of a set share one height and one baseline row; each
// is as wide as its ink plus the fit's margins.
std::vector<Canvas> glyphFrames(const std::string& text, bool bold) {
    TextStyle style;
    if (bold) {
        style.size = 50;
        style.fill = rgb(0xFFFFFF);
        style.outline = 5;
        style.outlineColor = rgb(0x101018);
    } else {
        style.size = 44;
        style.fill = rgb(0x000000);
    }
    const TextRenderer& font = bold ? boldText() : plainText();
    const GlyphFit fit = bold ? boldFit(text) : plainFit(text);
    const int renderedBaseline = font.baseline(style);
    const int probeHeight = font.render("H", style).height();
    // Row of the baseline in the frame and the frame's height.
    const int baseline = bold ? kBoldBaseline : renderedBaseline + 1;
    const int height = bold ? kBoldBaseline + kBoldDepth : probeHeight + 2;

    std::vector<Canvas> wide;
    const int dx[3] = {0, 1, 0}, dy[3] = {0, 0, 1};
    int inkLeft = std::numeric_limits<int>::max(), inkRight = -1;
    for (int i = 0; i < 3; ++i) {
        TextStyle frameStyle = style;
        if (bold && i == 1) frameStyle.fill = rgb(0xF4F0FF);
        if (bold && i == 2) frameStyle.fill = rgb(0xFFF8EC);
        Canvas glyph = font.render(text, frameStyle);
        Canvas frame(glyph.width() + 2, height);
        frame.blit(glyph, dx[i], baseline - renderedBaseline + fit.inkDown + dy[i]);
        int x, y, w, h;
        frame.opaqueBounds(x, y, w, h);
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x + w - 1);
        wide.push_back(std::move(frame));
    }
    // The same columns of every frame, so the wobble never changes the width.
    std::vector<Canvas> frames;
    for (const Canvas& frame : wide) {
        Canvas fitted(inkRight - inkLeft + 1 + fit.left + fit.right, height);
        fitted.blit(frame, fit.left - inkLeft, 0);
        frames.push_back(std::move(fitted));
    }
    return frames;
}

void writeAlphabet(Pack& pack) {
    std::vector<std::pair<Glyph, bool>> glyphs;
    // Bold letters come first: the sheet's first frame sets the menu scale.
    for (char c = 'A'; c <= 'Z'; ++c) glyphs.push_back({{std::string(1, c) + " bold", std::string(1, c)}, true});
    for (char c = '0'; c <= '9'; ++c) glyphs.push_back({{std::string("bold") + c, std::string(1, c)}, true});
    for (char c : std::string("|~#$%()*+-:;<=>@[]^,")) {
        glyphs.push_back({{std::string("bold ") + c, std::string(1, c)}, true});
    }
    glyphs.push_back({{"PERIOD bold", "."}, true});
    glyphs.push_back({{"APOSTRAPHIE bold", "'"}, true});
    glyphs.push_back({{"EXCLAMATION POINT bold", "!"}, true});
    glyphs.push_back({{"QUESTION MARK bold", "?"}, true});
    for (char c = 'a'; c <= 'z'; ++c) glyphs.push_back({{std::string(1, c) + " lowercase", std::string(1, c)}, false});
    for (char c = 'A'; c <= 'Z'; ++c) glyphs.push_back({{std::string(1, c) + " capital", std::string(1, c)}, false});
    for (char c = '0'; c <= '9'; ++c) glyphs.push_back({{std::string(1, c), std::string(1, c)}, false});
    const std::vector<std::pair<std::string, std::string>> plainSymbols = {
        {"|", "|"}, {"~", "~"}, {"hashtag", "#"}, {"$", "$"}, {"%", "%"}, {"(", "("}, {")", ")"},
        {"*", "*"}, {"+", "+"}, {"-", "-"}, {":", ":"}, {";", ";"}, {"<", "<"}, {"=", "="},
        {">", ">"}, {"@", "@"}, {"[", "["}, {"]", "]"}, {"^", "^"}, {"_", "_"}, {"period", "."},
        {"comma", ","}, {"apostraphie", "'"}, {"exclamation point", "!"}, {"question mark", "?"},
    };
    for (const auto& [prefix, text] : plainSymbols) glyphs.push_back({{prefix, text}, false});

    Atlas atlas;
    for (const auto& [glyph, bold] : glyphs) atlas.addSequence(glyph.prefix, glyphFrames(glyph.text, bold));
    atlas.writeSparrow(pack, "assets/images/alphabet");
}

// The box with a tick drawn to a given progress (0 = empty, 1 = ticked).
Canvas checkboxFrame(float tick, float squash) {
    const int size = 150;
    Canvas frame(size, size);
    float inset = 18 + squash * 8;
    frame.roundRect(inset, inset, size - 2 * inset, size - 2 * inset, 14, rgb(0xF4F4F4), 7, rgb(0x1C1C24));
    if (tick > 0) {
        // The tick is two strokes; the second grows after the first.
        Vec2 a{42, 78}, b{66, 104}, c{112, 40};
        float first = std::min(1.f, tick * 2), second = std::clamp(tick * 2 - 1, 0.f, 1.f);
        Vec2 bEnd{a.x + (b.x - a.x) * first, a.y + (b.y - a.y) * first};
        frame.capsule(a, bEnd, 9, rgb(0x2FCB4B), 3, rgb(0x13421C));
        if (second > 0) {
            Vec2 cEnd{b.x + (c.x - b.x) * second, b.y + (c.y - b.y) * second};
            frame.capsule(b, cEnd, 9, rgb(0x2FCB4B), 3, rgb(0x13421C));
        }
    }
    return frame;
}

void writeCheckbox(Pack& pack) {
    Atlas atlas;
    atlas.addSequence("checkbox", {checkboxFrame(0, 0), checkboxFrame(0, 0)});
    std::vector<Canvas> checking, unchecking;
    const int steps = 7;
    for (int i = 0; i < steps; ++i) {
        float t = static_cast<float>(i + 1) / steps;
        checking.push_back(checkboxFrame(t, std::sin(t * 3.14159f) * 0.6f));
        unchecking.push_back(checkboxFrame(1 - t, std::sin(t * 3.14159f) * 0.6f));
    }
    atlas.addSequence("checkbox anim", checking);
    atlas.addSequence("checkbox anim reverse", unchecking);
    atlas.addSequence("checkbox finish", {checkboxFrame(1, 0), checkboxFrame(1, 0)});
    atlas.writeSparrow(pack, "assets/images/checkboxanim");
}

// 16 trophies in a 4 x 4 grid of 150 x 150 cells.
void writeAchievementGrid(Pack& pack) {
    Canvas grid(600, 600);
    for (int n = 0; n < 16; ++n) {
        int cx = (n % 4) * 150, cy = (n / 4) * 150;
        Color base = rgb(0x000000);
        float hue = n / 16.f;
        base.r = static_cast<uint8_t>(128 + 110 * std::sin(6.283f * hue));
        base.g = static_cast<uint8_t>(128 + 110 * std::sin(6.283f * (hue + 0.33f)));
        base.b = static_cast<uint8_t>(128 + 110 * std::sin(6.283f * (hue + 0.66f)));
        grid.roundRect(cx + 6.f, cy + 6.f, 138, 138, 20, darker(base, 0.55f), 4, rgb(0x101010));
        // Cup, stem and foot.
        grid.polygon({{cx + 40.f, cy + 30.f}, {cx + 110.f, cy + 30.f}, {cx + 98.f, cy + 80.f}, {cx + 52.f, cy + 80.f}},
                     rgb(0xF7C948), 3, rgb(0x5A3E00));
        grid.roundRect(cx + 68.f, cy + 80, 14, 22, 3, rgb(0xE0AE2A), 3, rgb(0x5A3E00));
        grid.roundRect(cx + 48.f, cy + 102, 54, 16, 5, base, 3, rgb(0x101010));
        TextStyle style;
        style.size = 22;
        style.fill = rgb(0xFFFFFF);
        style.outline = 2;
        boldText().drawCentred(grid, cx + 75, cy + 36, std::to_string(n + 1), style);
    }
    pack.writePng("assets/images/achievementgrid.png", grid);
}

}  // namespace

void addInterfaceJobs(std::vector<Job>& jobs) {
    jobs.push_back({"alphabet", writeAlphabet});
    jobs.push_back({"checkbox", writeCheckbox});
    jobs.push_back({"achievement grid", writeAchievementGrid});
}

}  // namespace contentgen
