/*
 * Collects named frames, keeps each distinct image once, and writes them as one PNG sheet with an
 * XML or text description. Adding only records frames and images; rectangles get their sheet
 * positions in pack(), which both writers call before they read any frame. Frames refer to images
 * by index, so several names can share one rectangle.
 */
#include "Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Pack.h"

namespace contentgen {

std::string sequenceName(const std::string& prefix, int index) {
    // Index 7 gives "0007"; from 10000 on the number simply grows wider, and 16 characters hold
    // any int.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", index);
    return prefix + digits;
}

std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

namespace {
uint32_t hashCanvas(const Canvas& image) {
    // FNV-1a over the pixel bytes, seeded with the size. Sizes can collide, since 1 x 32 and 2 x 1
    // both give 63, so add() still compares size and pixels.
    uint32_t h = 2166136261u ^ static_cast<uint32_t>(image.width() * 31 + image.height());
    for (uint8_t byte : image.pixels()) {
        h ^= byte;
        h *= 16777619u;
    }
    return h;
}
}  // namespace

void Atlas::add(const std::string& name, const Canvas& frame) {
    Frame entry;
    entry.name = name;
    entry.fullW = frame.width();
    entry.fullH = frame.height();
    Canvas stored = frame;
    if (trim_ && !frames_.empty()) {
        int x, y, w, h;
        frame.opaqueBounds(x, y, w, h);
        // A 100 x 80 frame with opaque bounds of 60 x 70 at (10, 5) is stored as 60 x 70 with
        // offsets 10 and 5, while fullW and fullH stay 100 and 80.
        if (w != frame.width() || h != frame.height()) {
            stored = frame.cropped(x, y, w, h);
            entry.offsetX = x;
            entry.offsetY = y;
        }
    }
    // Follows the atlas setting, not whether this frame was cut: uncut frames of a trimming atlas
    // carry zero offsets.
    entry.trimmed = trim_;
    entry.w = stored.width();
    entry.h = stored.height();
    // Identical frames share one rectangle.
    uint32_t h = hashCanvas(stored);
    for (size_t i = 0; i < images_.size(); ++i) {
        if (imageHashes_[i] == h && images_[i].width() == stored.width() && images_[i].height() == stored.height() &&
            images_[i].pixels() == stored.pixels()) {
            entry.imageIndex = static_cast<int>(i);
            frames_.push_back(entry);
            return;
        }
    }
    // The index must be taken before the push; images_ and imageHashes_ grow together and share
    // it.
    entry.imageIndex = static_cast<int>(images_.size());
    images_.push_back(std::move(stored));
    imageHashes_.push_back(h);
    frames_.push_back(entry);
}

void Atlas::addSequence(const std::string& prefix, const std::vector<Canvas>& frames) {
    for (size_t i = 0; i < frames.size(); ++i) add(sequenceName(prefix, static_cast<int>(i)), frames[i]);
}

Canvas Atlas::pack() {
    const int gap = 2;
    long long area = 0;
    int widest = 1;
    for (const auto& image : images_) {
        area += static_cast<long long>(image.width() + gap) * (image.height() + gap);
        widest = std::max(widest, image.width() + gap);
    }
    // Roughly square plus 15 percent, at most 4096 unless one image is wider. Three 98 x 98 images
    // give an area of 30000, a root of 173.2 and a width of 199.
    int sheetWidth = std::max(widest, std::min(4096, static_cast<int>(std::sqrt(static_cast<double>(area)) * 1.15)));
    // Shelves in insertion order: simple, stable and good enough for these sizes.
    std::vector<std::pair<int, int>> places(images_.size());
    int x = 0, y = 0, shelf = 0;
    for (size_t i = 0; i < images_.size(); ++i) {
        const Canvas& image = images_[i];
        // With that width of 199 the second image ends at 198 and fits; the third would end at
        // 298, so it opens a shelf at y = 100.
        if (x + image.width() > sheetWidth) {
            x = 0;
            y += shelf + gap;
            shelf = 0;
        }
        places[i] = {x, y};
        x += image.width() + gap;
        shelf = std::max(shelf, image.height());
    }
    // An atlas without images still yields a 1 x 1 sheet.
    int sheetHeight = std::max(1, y + shelf);
    int usedWidth = 1;
    for (size_t i = 0; i < images_.size(); ++i) usedWidth = std::max(usedWidth, places[i].first + images_[i].width());
    Canvas sheet(usedWidth, sheetHeight);
    for (size_t i = 0; i < images_.size(); ++i) {
        // Copy rather than blend: frames keep their exact pixels.
        const Canvas& image = images_[i];
        const size_t rowBytes = static_cast<size_t>(image.width()) * 4;
        for (int yy = 0; yy < image.height(); ++yy) {
            const uint8_t* from = &image.pixels()[static_cast<size_t>(yy) * rowBytes];
            uint8_t* to = &sheet.pixels()[(static_cast<size_t>(places[i].second + yy) * sheet.width() + places[i].first) * 4];
            std::copy(from, from + rowBytes, to);
        }
    }
    for (auto& frame : frames_) {
        frame.x = places[static_cast<size_t>(frame.imageIndex)].first;
        frame.y = places[static_cast<size_t>(frame.imageIndex)].second;
    }
    return sheet;
}

void Atlas::writeSparrow(Pack& pack, const std::string& base) {
    Canvas sheet = this->pack();
    // Without a slash, npos + 1 wraps to 0 and the whole base is kept.
    std::string file = base.substr(base.find_last_of('/') + 1);
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" + xmlEscape(file) +
                      ".png\">\n";
    char buffer[256];
    for (const auto& frame : frames_) {
        xml += "\t<SubTexture name=\"" + xmlEscape(frame.name) + "\"";
        std::snprintf(buffer, sizeof buffer, " x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"", frame.x, frame.y,
                      frame.w, frame.h);
        xml += buffer;
        if (frame.trimmed) {
            // Offsets are negated: 10 pixels cut from the left become frameX="-10".
            std::snprintf(buffer, sizeof buffer, " frameX=\"%d\" frameY=\"%d\" frameWidth=\"%d\" frameHeight=\"%d\"",
                          -frame.offsetX, -frame.offsetY, frame.fullW, frame.fullH);
            xml += buffer;
        }
        xml += "/>\n";
    }
    xml += "</TextureAtlas>\n";
    pack.writePng(base + ".png", sheet);
    pack.writeText(base + ".xml", xml);
}

void Atlas::writePacker(Pack& pack, const std::string& base) {
    // The packer format has no trim fields: build these sheets untrimmed.
    Canvas sheet = this->pack();
    std::string text;
    char buffer[256];
    for (const auto& frame : frames_) {
        std::snprintf(buffer, sizeof buffer, " = %d %d %d %d\n", frame.x, frame.y, frame.w, frame.h);
        text += frame.name + buffer;
    }
    pack.writePng(base + ".png", sheet);
    pack.writeText(base + ".txt", text);
}

}  // namespace contentgen
