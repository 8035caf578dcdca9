#pragma once
// Frames described by an atlas file: Sparrow XML, sprite-sheet packer text,
// a grid of equal cells, or the whole image as one frame.
#include <string>

#include "flixel/graphics/frames/FlxFramesCollection.h"

class FlxAtlasFrames : public FlxFramesCollection {
public:
    explicit FlxAtlasFrames(Ref<FlxGraphic> parent) : FlxFramesCollection(std::move(parent), FlxFrameCollectionType::ATLAS) {}

    // xmlTextOrPath: XML text when it starts with "<", else a file to read.
    // Null for a null graphic, a missing file or invalid XML (one trace).
    static Ref<FlxAtlasFrames> fromSparrow(const Ref<FlxGraphic>& graphic, const std::string& xmlTextOrPath);
    // One frame per "name = x y width height" line.
    static Ref<FlxAtlasFrames> fromSpriteSheetPacker(const Ref<FlxGraphic>& graphic,
                                                     const std::string& textOrPath);
    // Cells of frameWidth × frameHeight, row by row from the top-left.
    static Ref<FlxFramesCollection> fromGrid(const Ref<FlxGraphic>& graphic, int frameWidth, int frameHeight);
    // The whole graphic as one frame.
    static Ref<FlxFramesCollection> fromImage(const Ref<FlxGraphic>& graphic);

    // Reads the text of an atlas description by asset id or path (the one
    // place where description ids are resolved); false when missing.
    static bool readDescription(const std::string& id, std::string& text);
};
