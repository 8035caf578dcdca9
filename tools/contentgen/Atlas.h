// Sprite sheets: frames packed into one PNG with a Sparrow XML or packer TXT
// description. Sequences are named prefix + 4-digit index from 0000.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace contentgen {

class Pack;

class Atlas {
public:
    // trim: frames are stored without their transparent border (frameX/frameY
    // record the cut). The first frame is never trimmed, since readers take
    // the sheet's scale from it.
    explicit Atlas(bool trim = false) : trim_(trim) {}

    void add(const std::string& name, const Canvas& frame);
    void addSequence(const std::string& prefix, const std::vector<Canvas>& frames);
    size_t frameCount() const { return frames_.size(); }

    // Writes <base>.png and <base>.xml.
    void writeSparrow(Pack& pack, const std::string& base);
    // Writes <base>.png and <base>.txt ("name = x y w h" per line, in order).
    void writePacker(Pack& pack, const std::string& base);

private:
    struct Frame {
        std::string name;
        int x = 0, y = 0, w = 0, h = 0;              // rectangle in the sheet
        int offsetX = 0, offsetY = 0;                 // cut from the left/top
        int fullW = 0, fullH = 0;                     // untrimmed size
        bool trimmed = false;
        int imageIndex = 0;                           // into images_
    };
    Canvas pack();

    bool trim_;
    std::vector<Frame> frames_;
    std::vector<Canvas> images_;  // unique frame images
    std::vector<uint32_t> imageHashes_;
};

std::string sequenceName(const std::string& prefix, int index);
std::string xmlEscape(const std::string& text);

}  // namespace contentgen
