// Job list, shared text renderers and small drawing helpers.
#include <algorithm>
#include <filesystem>

#include "Content.h"
#include "Json.h"
#include "Pack.h"

namespace contentgen {

// Collects the generator's jobs into one list and provides what several of them share. The text
// renderers are each built on first use and then handed out by reference for the rest of the run.
// Panels are painted from a shape's distance values with an optional label on top. Fonts are
// copied from the system by a table that names a target and its possible sources; fontSource picks
// the first that exists, and the font job copies it and writes the aliases.
std::vector<Job> allJobs() {
    std::vector<Job> jobs;
    // Songs first: they are the longest jobs, so the pool stays busy.
    addSongJobs(jobs);
    addFontJobs(jobs);
    addInterfaceJobs(jobs);
    addMenuJobs(jobs);
    addNoteJobs(jobs);
    addHudJobs(jobs);
    addCharacterJobs(jobs);
    addStageJobs(jobs);
    addSoundJobs(jobs);
    addDialogueJobs(jobs);
    addEditorJobs(jobs);
    addModJobs(jobs);
    addVideoJobs(jobs);
    addTextureAtlasJobs(jobs);
    return jobs;
}

const TextRenderer& boldText() {
    // C++ lets one thread build a local static while others wait, so jobs may ask for it at the
    // same time. The font file is not needed until the first call.
    static const TextRenderer renderer(boldFontFile());
    return renderer;
}

const TextRenderer& plainText() {
    static const TextRenderer renderer(plainFontFile());
    return renderer;
}

const TextRenderer& monoText() {
    static const TextRenderer renderer(monoFontFile());
    return renderer;
}

TextStyle outlinedStyle(int size, Color fill, Color outline, float outlineWidth) {
    TextStyle style;
    style.size = size;
    style.fill = fill;
    // In TextStyle, outline is the width and outlineColor the colour, whereas the parameter called
    // outline is the colour.
    style.outline = outlineWidth;
    style.outlineColor = outline;
    return style;
}

Canvas labelledPanel(int width, int height, Color top, Color bottom, const std::string& label, int textSize,
                     Color textColor) {
    Canvas image(width, height);
    Canvas fillLayer(width, height);
    fillLayer.gradient(0, 0, width, height, top, bottom);
    // Round the corners by masking the gradient with a rounded rectangle.
    float radius = std::min(width, height) * 0.12f;
    Shape body = roundRectShape(2, 2, width - 4.f, height - 4.f, radius);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Measured at the pixel's centre; negative inside the shape and positive outside.
            float d = body.distance(x + 0.5f, y + 0.5f);
            // The rim reaches 3 pixels beyond the shape, with a soft last pixel: full up to d =
            // 2.5, gone at 3.5. The shape is inset by 2, so the straight sides of the rim are cut
            // by the canvas.
            float edge = std::clamp(0.5f - (d - 3), 0.f, 1.f);
            float inside = std::clamp(0.5f - d, 0.f, 1.f);
            if (edge > 0) image.blend(x, y, darker(bottom, 0.6f), edge);
            // Painted after the rim, so the gradient covers it inside the shape. At d = 0 it is
            // blended in by half, which smooths the border between the two.
            if (inside > 0) image.blend(x, y, fillLayer.at(x, y), inside);
        }
    if (!label.empty()) {
        TextStyle style;
        style.size = textSize;
        style.fill = textColor;
        // A twelfth of the text size but at least 2: size 48 gives 4, and sizes below 24 give 2.
        style.outline = std::max(2.f, textSize / 12.f);
        style.outlineColor = darker(bottom, 0.7f);
        Canvas text = boldText().render(label, style);
        // Shrinks a label that is too wide, keeping 4 pixels free on each side. In a 208 wide
        // panel, a 400 x 60 text becomes 200 x 30.
        if (text.width() > width - 8) text = text.scaledSmooth(width - 8, text.height() * (width - 8) / text.width());
        image.blit(text, (width - text.width()) / 2, (height - text.height()) / 2);
    }
    return image;
}

const std::vector<std::string>& creditIconKeys() {
    static const std::vector<std::string> keys = {
        "brindle", "cobbet", "dunmore",                 // the team
        "elwick",                                        // former member
        "fennick", "gorsley", "harrow", "ivel", "jessop", // contributors
        "kettering", "lorn", "mossel", "norrow",         // special thanks
    };
    return keys;
}

namespace {
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
// Both folders end in a slash because file names are appended directly. writeFonts also compares
// against this one to see whether a 3270 font was used.
const std::string kIbm = "/usr/share/fonts/truetype/3270/";

// Each shipped font file and the system fonts it is copied from, first found first.
const std::vector<std::pair<std::string, std::vector<std::string>>>& fontCopies() {
    static const std::vector<std::pair<std::string, std::vector<std::string>>> copies = {
        {"assets/fonts/vcr.ttf", {kIbm + "3270-Regular.ttf", kDejaVu + "DejaVuSansMono.ttf"}},
        {"assets/fonts/pixel.otf", {kDejaVu + "DejaVuSansMono-Bold.ttf"}},
        {"assets/fonts/smw.ttf", {kDejaVu + "DejaVuSans-Bold.ttf"}},
        {"assets/fonts/nes.otf", {kIbm + "3270SemiCondensed-Regular.ttf", kDejaVu + "DejaVuSansMono.ttf"}},
        {"assets/fonts/arcade.ttf", {kIbm + "3270Condensed-Regular.ttf", kDejaVu + "DejaVuSansMono.ttf"}},
        // The HUD asks for this spelling; a case-sensitive file system needs both.
        {"assets/fonts/arcade.TTF", {kIbm + "3270Condensed-Regular.ttf", kDejaVu + "DejaVuSansMono.ttf"}},
        {"assets/engine/fonts/sans.ttf", {kDejaVu + "DejaVuSans.ttf"}},
        {"assets/engine/fonts/mono.ttf", {kDejaVu + "DejaVuSansMono.ttf"}},
    };
    return copies;
}
}  // namespace

// Returns an empty string both for a target that is not in the table and for one whose sources are
// all absent, so callers have to check before copying.
std::string fontSource(const std::string& target) {
    for (const auto& [file, sources] : fontCopies())
        if (file == target)
            for (const auto& source : sources)
                if (std::filesystem::exists(source)) return source;
    return {};
}

namespace {
void writeFonts(Pack& pack) {
    bool used3270 = false;
    for (const auto& [target, sources] : fontCopies()) {
        std::string source = fontSource(target);
        // A font with no source on this system is left out, and the job goes on with the others.
        if (source.empty()) continue;
        pack.copyFile(target, source, AssetType::Font);
        // True when the path starts with the 3270 folder. The licence is copied only if at least
        // one of its fonts really was.
        if (source.rfind(kIbm, 0) == 0) used3270 = true;
    }
    pack.copyFile("assets/fonts/LICENSE-DejaVu.txt", "/usr/share/doc/fonts-dejavu-core/copyright", AssetType::Text);
    if (used3270) pack.copyFile("assets/fonts/LICENSE-3270.txt", "/usr/share/doc/fonts-3270/copyright", AssetType::Text);
    pack.writeText("assets/fonts/fonts_go_here.txt", "");
    // Family names the game uses for fonts it names by family rather than by file.
    Json aliases = Json::object()
                       .set("VCR OSD Mono", "assets/fonts/vcr.ttf")
                       .set("Pixel Arial 11 Bold", "assets/fonts/pixel.otf")
                       .set("Pixel Arial 11", "assets/fonts/pixel.otf")
                       .set("_sans", "assets/engine/fonts/sans.ttf")
                       .set("_typewriter", "assets/engine/fonts/mono.ttf");
    pack.writeJson("assets/fonts/aliases.json", aliases);
}
}  // namespace

void addFontJobs(std::vector<Job>& jobs) { jobs.push_back({"fonts", writeFonts}); }

}  // namespace contentgen
