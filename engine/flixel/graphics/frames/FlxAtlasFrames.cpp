/*
 * Turns atlas descriptions, or plain cell sizes, into frame collections over one graphic. The two
 * text readers accept either the description itself or a name that readDescription() resolves,
 * then check each entry with frameFits() before addAtlasFrame() stores it. A bad entry is skipped
 * and tallied instead of failing the sheet, so a returned collection may hold fewer frames than
 * the file lists, or none. The grid and whole-image builders need no description and make unnamed
 * frames, reachable by index.
 */
#include "flixel/graphics/frames/FlxAtlasFrames.h"

#include <pugixml.hpp>

#include <cmath>
#include <optional>
#include <sstream>

#include "core/Trace.h"
#include "flixel/graphics/FlxGraphic.h"
#include "openfl/utils/Assets.h"
#include "sys/DataFiles.h"
#include "sys/File.h"

namespace {

bool looksLikeXml(const std::string& text) {
    std::size_t i = 0;
    // Skips a UTF-8 byte order mark, which isspace() would not pass over; text shorter than three
    // bytes simply does not match.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i < text.size() && text[i] == '<';
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The largest frame box (source size) or offset a sheet may give, so every
// size stays a sane integer and a frame's pixels a sane allocation (the
// largest frame the texture-atlas baker makes, too).
constexpr double maxFrameExtent = 8192;

bool finiteWithin(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

// A frame's numbers from a file: its piece must lie inside the sheet, its
// box and offset be finite and of sane size.
bool frameFits(const Rectangle& rect, const Point& sourceSize, const Point& offset, const FlxGraphic& sheet) {
    const double sheetW = sheet.width(), sheetH = sheet.height();
    // x and y are checked before the size, so the room left is never negative when it is used. On
    // a sheet 512 wide, a piece at x 500 may be up to 12 wide; 20 fails. The rect is compared as
    // stored, also for turned pieces.
    return finiteWithin(rect.x, 0, sheetW) && finiteWithin(rect.y, 0, sheetH) &&
           finiteWithin(rect.width, 0, sheetW - rect.x) && finiteWithin(rect.height, 0, sheetH - rect.y) &&
           finiteWithin(sourceSize.x, 0, maxFrameExtent) && finiteWithin(sourceSize.y, 0, maxFrameExtent) &&
           finiteWithin(offset.x, -maxFrameExtent, maxFrameExtent) &&
           finiteWithin(offset.y, -maxFrameExtent, maxFrameExtent);
}

// Counts the frames a reader skipped and traces them once per sheet.
struct SkippedFrames {
    int count = 0;
    std::string first;
    void add(const std::string& name) {
        // Only the first name is kept, so a sheet with many bad frames still gives one short line.
        if (count++ == 0) first = name;
    }
    void trace(const std::string& description) const {
        if (count == 0) return;
        Log::engine("atlas " + description + ": " + std::to_string(count) + " frame(s) outside the sheet, negative " +
                    "or not finite were skipped (first: \"" + first + "\")");
    }
};

// Keeps a whole description passed as text out of the log.
std::string describe(const std::string& textOrPath, bool isText) { return isText ? std::string("(text)") : textOrPath; }

}  // namespace

bool FlxAtlasFrames::readDescription(const std::string& id, std::string& text) {
    // `text` is written only on success, so on false the caller's string is unchanged.
    if (id.empty()) return false;
    std::string path = id;
    if (DataFiles::hasRule()) {
        // The name came from data: only what the game's path check allows is
        // read, an asset id by its file.
        std::size_t colon = id.find(':'), slash = id.find('/');
        // A colon before the first slash ends a library prefix: "shared:images/a.xml" becomes
        // "images/a.xml", while "images/a:b.xml" stays whole.
        if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) path = id.substr(colon + 1);
        std::optional<std::string> file = DataFiles::check(path);
        if (!file || file->empty()) return false;
        // The path returned by the check is the one opened, not the one that was asked for.
        path = *file;
    } else if (std::optional<std::string> asset = Assets::getText(id)) {
        // An asset id of a library, else a file path as given.
        text = std::move(*asset);
        return true;
    }
    std::optional<std::string> file = File::readAll(path);
    if (!file) return false;
    text = std::move(*file);
    return true;
}

Ref<FlxAtlasFrames> FlxAtlasFrames::fromSparrow(const Ref<FlxGraphic>& graphic, const std::string& xmlTextOrPath) {
    if (!graphic) return nullptr;
    std::string xml = xmlTextOrPath;
    // `xml` starts as the argument itself and is overwritten only when the argument has to be read
    // as a name.
    if (!looksLikeXml(xml) && !readDescription(xmlTextOrPath, xml)) {
        Log::engine("atlas description not found: " + xmlTextOrPath);
        return nullptr;
    }
    pugi::xml_document document;
    pugi::xml_node root;
    // The root is looked up only after a successful parse; a document with another root element is
    // refused here too.
    if (!document.load_string(xml.c_str()) || !(root = document.child("TextureAtlas"))) {
        Log::engine("atlas description is not a valid texture atlas: " +
                    describe(xmlTextOrPath, looksLikeXml(xmlTextOrPath)));
        return nullptr;
    }
    auto frames = makeRef<FlxAtlasFrames>(graphic);
    SkippedFrames skipped;
    for (pugi::xml_node sub = root.child("SubTexture"); sub; sub = sub.next_sibling("SubTexture")) {
        // Missing attributes read as 0, so an entry without a size becomes an empty frame rather
        // than an error.
        Rectangle rect(sub.attribute("x").as_double(), sub.attribute("y").as_double(),
                       sub.attribute("width").as_double(), sub.attribute("height").as_double());
        bool rotated = sub.attribute("rotated").as_bool(false);
        // The presence of frameX counts, not its value: frameX="0" still makes the frame box
        // attributes apply.
        bool trimmed = static_cast<bool>(sub.attribute("frameX"));
        // A turned piece is stored with width and height swapped.
        double imageW = rotated ? rect.height : rect.width;
        double imageH = rotated ? rect.width : rect.height;
        Point offset(0, 0);
        Point sourceSize(imageW, imageH);
        if (trimmed) {
            // The file gives the box's corner relative to the piece, the frame wants the reverse:
            // frameX -5 becomes offset 5. A missing frameWidth or frameHeight falls back to the
            // image's own size.
            offset = Point(-sub.attribute("frameX").as_double(), -sub.attribute("frameY").as_double());
            sourceSize = Point(sub.attribute("frameWidth").as_double(imageW),
                               sub.attribute("frameHeight").as_double(imageH));
        }
        if (!frameFits(rect, sourceSize, offset, *graphic)) {
            skipped.add(sub.attribute("name").as_string());
            continue;
        }
        // A repeated name adds nothing: the first frame under it stays.
        frames->addAtlasFrame(rect, sourceSize, offset, sub.attribute("name").as_string(), rotated ? -90 : 0);
    }
    skipped.trace(describe(xmlTextOrPath, looksLikeXml(xmlTextOrPath)));
    return frames;
}

Ref<FlxAtlasFrames> FlxAtlasFrames::fromSpriteSheetPacker(const Ref<FlxGraphic>& graphic,
                                                          const std::string& textOrPath) {
    if (!graphic) return nullptr;
    std::string text = textOrPath;
    // Any '=' marks the argument as the description itself; without one it is a name to read.
    if (textOrPath.find('=') == std::string::npos && !readDescription(textOrPath, text)) {
        Log::engine("atlas description not found: " + textOrPath);
        return nullptr;
    }
    auto frames = makeRef<FlxAtlasFrames>(graphic);
    SkippedFrames skipped;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t eq = line.find('=');
        if (trim(line).empty() || eq == std::string::npos) continue;
        std::string name = trim(line.substr(0, eq));
        std::istringstream numbers(line.substr(eq + 1));
        double x = 0, y = 0, w = 0, h = 0;
        // Lines with fewer than four leading numbers are passed over without being counted as
        // skipped. "idle_0 = 0 0 64 64" gives a 64 by 64 frame at the top-left.
        if (!(numbers >> x >> y >> w >> h)) continue;
        if (!frameFits(Rectangle(x, y, w, h), Point(w, h), Point(0, 0), *graphic)) {
            skipped.add(name);
            continue;
        }
        frames->addAtlasFrame(Rectangle(x, y, w, h), Point(w, h), Point(0, 0), name);
    }
    skipped.trace(describe(textOrPath, textOrPath.find('=') != std::string::npos));
    return frames;
}

Ref<FlxFramesCollection> FlxAtlasFrames::fromGrid(const Ref<FlxGraphic>& graphic, int frameWidth, int frameHeight) {
    if (!graphic || frameWidth <= 0 || frameHeight <= 0) return nullptr;
    auto frames = makeRef<FlxFramesCollection>(graphic, FlxFrameCollectionType::TILES);
    // Integer division drops partial cells: width 100 with cells of 32 gives 3 columns and leaves
    // 4 pixels unused. Cells larger than the sheet give an empty collection, not null.
    int columns = graphic->width() / frameWidth;
    int rows = graphic->height() / frameHeight;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            auto frame = makeRef<FlxFrame>(graphic);
            frame->frame = Rectangle(column * frameWidth, row * frameHeight, frameWidth, frameHeight);
            frame->sourceSize = Point(frameWidth, frameHeight);
            // Unnamed frames are not checked for duplicates, so a cell's index is row * columns +
            // column.
            frames->pushFrame(frame);
        }
    return frames;
}

Ref<FlxFramesCollection> FlxAtlasFrames::fromImage(const Ref<FlxGraphic>& graphic) {
    if (!graphic) return nullptr;
    auto frames = makeRef<FlxFramesCollection>(graphic, FlxFrameCollectionType::IMAGE);
    auto frame = makeRef<FlxFrame>(graphic);
    // The size is taken from the bitmap now; a graphic without one gives a 0 by 0 frame.
    frame->frame = Rectangle(0, 0, graphic->width(), graphic->height());
    frame->sourceSize = Point(graphic->width(), graphic->height());
    frames->pushFrame(frame);
    return frames;
}
