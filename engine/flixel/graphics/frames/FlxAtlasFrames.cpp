#include "flixel/graphics/frames/FlxAtlasFrames.h"

#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/Trace.h"
#include "flixel/graphics/FlxGraphic.h"
#include "openfl/utils/Assets.h"

namespace {

bool looksLikeXml(const std::string& text) {
    std::size_t i = 0;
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

}  // namespace

bool FlxAtlasFrames::readDescription(const std::string& id, std::string& text) {
    if (id.empty()) return false;
    // An asset id of a library, else a file path as given.
    if (std::optional<std::string> asset = Assets::getText(id)) {
        text = std::move(*asset);
        return true;
    }
    std::ifstream file(id, std::ios::binary);
    if (!file) return false;
    std::ostringstream buffer;
    buffer << file.rdbuf();
    text = buffer.str();
    return true;
}

Ref<FlxAtlasFrames> FlxAtlasFrames::fromSparrow(const Ref<FlxGraphic>& graphic, const std::string& xmlTextOrPath) {
    if (!graphic) return nullptr;
    std::string xml = xmlTextOrPath;
    if (!looksLikeXml(xml) && !readDescription(xmlTextOrPath, xml)) {
        Log::engine("atlas description not found: " + xmlTextOrPath);
        return nullptr;
    }
    pugi::xml_document document;
    pugi::xml_node root;
    if (!document.load_string(xml.c_str()) || !(root = document.child("TextureAtlas"))) {
        Log::engine("atlas description is not a valid texture atlas: " +
                    (looksLikeXml(xmlTextOrPath) ? std::string("(text)") : xmlTextOrPath));
        return nullptr;
    }
    auto frames = makeRef<FlxAtlasFrames>(graphic);
    for (pugi::xml_node sub = root.child("SubTexture"); sub; sub = sub.next_sibling("SubTexture")) {
        Rectangle rect(sub.attribute("x").as_double(), sub.attribute("y").as_double(),
                       sub.attribute("width").as_double(), sub.attribute("height").as_double());
        bool rotated = sub.attribute("rotated").as_bool(false);
        bool trimmed = static_cast<bool>(sub.attribute("frameX"));
        // A turned piece is stored with width and height swapped.
        double imageW = rotated ? rect.height : rect.width;
        double imageH = rotated ? rect.width : rect.height;
        Point offset(0, 0);
        Point sourceSize(imageW, imageH);
        if (trimmed) {
            offset = Point(-sub.attribute("frameX").as_double(), -sub.attribute("frameY").as_double());
            sourceSize = Point(sub.attribute("frameWidth").as_double(imageW),
                               sub.attribute("frameHeight").as_double(imageH));
        }
        frames->addAtlasFrame(rect, sourceSize, offset, sub.attribute("name").as_string(), rotated ? -90 : 0);
    }
    return frames;
}

Ref<FlxAtlasFrames> FlxAtlasFrames::fromSpriteSheetPacker(const Ref<FlxGraphic>& graphic,
                                                          const std::string& textOrPath) {
    if (!graphic) return nullptr;
    std::string text = textOrPath;
    if (textOrPath.find('=') == std::string::npos && !readDescription(textOrPath, text)) {
        Log::engine("atlas description not found: " + textOrPath);
        return nullptr;
    }
    auto frames = makeRef<FlxAtlasFrames>(graphic);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t eq = line.find('=');
        if (trim(line).empty() || eq == std::string::npos) continue;
        std::string name = trim(line.substr(0, eq));
        std::istringstream numbers(line.substr(eq + 1));
        double x = 0, y = 0, w = 0, h = 0;
        if (!(numbers >> x >> y >> w >> h)) continue;
        frames->addAtlasFrame(Rectangle(x, y, w, h), Point(w, h), Point(0, 0), name);
    }
    return frames;
}

Ref<FlxFramesCollection> FlxAtlasFrames::fromGrid(const Ref<FlxGraphic>& graphic, int frameWidth, int frameHeight) {
    if (!graphic || frameWidth <= 0 || frameHeight <= 0) return nullptr;
    auto frames = makeRef<FlxFramesCollection>(graphic, FlxFrameCollectionType::TILES);
    int columns = graphic->width() / frameWidth;
    int rows = graphic->height() / frameHeight;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            auto frame = makeRef<FlxFrame>(graphic);
            frame->frame = Rectangle(column * frameWidth, row * frameHeight, frameWidth, frameHeight);
            frame->sourceSize = Point(frameWidth, frameHeight);
            frames->pushFrame(frame);
        }
    return frames;
}

Ref<FlxFramesCollection> FlxAtlasFrames::fromImage(const Ref<FlxGraphic>& graphic) {
    if (!graphic) return nullptr;
    auto frames = makeRef<FlxFramesCollection>(graphic, FlxFrameCollectionType::IMAGE);
    auto frame = makeRef<FlxFrame>(graphic);
    frame->frame = Rectangle(0, 0, graphic->width(), graphic->height());
    frame->sourceSize = Point(graphic->width(), graphic->height());
    frames->pushFrame(frame);
    return frames;
}
