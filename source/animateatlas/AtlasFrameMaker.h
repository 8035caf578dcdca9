#pragma once
// Bakes a texture-atlas export (images/<key>/ with "Animation.json",
// "spritemap.json" and "spritemap.png") into an ordinary frame collection:
// every frame of every wanted label is drawn into a bitmap of its own, so a
// plain FlxSprite plays the export with the usual animation controller.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"

class SpriteMovieClip;

class AtlasFrameMaker : public FlxFramesCollection {
public:
    AtlasFrameMaker(Ref<FlxGraphic> parent, FlxFrameCollectionType type = FlxFrameCollectionType::IMAGE,
                    const Ref<Object>& border = nullptr)
        : FlxFramesCollection(std::move(parent), type) {
        (void)border;
    }

    // Null when the export is refused (several sheets) or cannot be read.
    // No label list means every label of the main timeline, in label order.
    // Errors of the atlas layer (a symbol inside itself, a timeline or frame
    // beyond the limits below) reach the caller.
    static Ref<FlxFramesCollection> construct(const std::string& key,
                                              const std::optional<std::vector<std::string>>& labels = std::nullopt,
                                              bool noAntialiasing = false);
    // As construct, from the parsed "Animation.json" and "spritemap.json"
    // and the sheet. Every label is measured before any is baked.
    static Ref<FlxFramesCollection> constructFrom(const Value& animation, const Value& spritemap,
                                                  const Ref<FlxGraphic>& sheet,
                                                  const std::optional<std::vector<std::string>>& labels = std::nullopt,
                                                  bool noAntialiasing = false);
    // Widest and tallest baked frame; a larger one throws std::runtime_error.
    static constexpr int MAX_FRAME_SIZE = 8192;
    // The pixels of all frames one export bakes together (1 GiB of colour);
    // more throws std::runtime_error before any of them is allocated.
    static constexpr std::int64_t MAX_BAKED_PIXELS = std::int64_t(1) << 28;

    // The frames of one label, named label + index, from the clip's timeline.
    static std::vector<Ref<FlxFrame>> getFramesArray(const Ref<SpriteMovieClip>& clip, const std::string& label);

private:
    // The size of each frame of a label, each spent from pixelsLeft; throws
    // std::runtime_error for a frame or a total too large to bake.
    static std::vector<std::pair<int, int>> frameSizes(const Ref<SpriteMovieClip>& clip, const std::string& label,
                                                       std::int64_t& pixelsLeft);
};
