/*
 * Turns a texture atlas animation into ordinary frames by stepping a movie clip and drawing each
 * frame into its own bitmap. construct loads the two JSON texts and the sheet; constructFrom
 * builds the clip, measures the wanted labels with frameSizes and then bakes them with
 * getFramesArray. Measuring and baking both move the playhead of the same clip, so each sets it
 * before use. A missing or unparsable file gives null, while an export over a limit throws.
 */
#include "animateatlas/AtlasFrameMaker.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Paths.h"
#include "animateatlas/SpriteAnimationLibrary.h"
#include "animateatlas/SpriteMovieClip.h"
#include "core/ClassBuilder.h"
#include "core/Json.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "flixel/graphics/FlxGraphic.h"
#include "openfl/display/BitmapData.h"

namespace {

std::string withoutByteOrderMarks(std::string text) {
    static const std::string mark = "\xEF\xBB\xBF";
    // The search resumes at the same position because erase moves the following text there, so two
    // marks in a row both go.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, 3);
    return text;
}

std::string describeLabels(const std::vector<std::string>& labels) {
    std::string text = "[";
    // The labels "idle" and "run" give "[idle,run]", no labels give "[]".
    for (std::size_t i = 0; i < labels.size(); ++i) text += (i ? "," : "") + labels[i];
    return text + "]";
}

}  // namespace

Ref<FlxFramesCollection> AtlasFrameMaker::construct(const std::string& key,
                                                    const std::optional<std::vector<std::string>>& labels,
                                                    bool noAntialiasing) {
    const std::string folder = "images/" + key;
    // The numbered sheet name marks an export this code does not read, so it is turned away before
    // any text is loaded.
    if (Paths::fileExists(folder + "/spritemap1.json", AssetType::TEXT)) {
        // No gameplay debug overlay exists to show it on: the trace carries it.
        Log::trace("Only Spritemaps made with Adobe Animate 2018 are supported");
        return nullptr;
    }
    const std::optional<std::string> animationText = Paths::getTextFromFile(folder + "/Animation.json");
    const std::optional<std::string> spritemapText = Paths::getTextFromFile(folder + "/spritemap.json");
    if (!animationText || !spritemapText) {
        Log::trace("Texture atlas not found: " + folder);
        return nullptr;
    }
    const Json::Result animation = Json::parse(*animationText);
    const Json::Result spritemap = Json::parse(withoutByteOrderMarks(*spritemapText));
    if (!animation.ok() || !spritemap.ok()) {
        Log::trace("Texture atlas could not be parsed: " + folder);
        return nullptr;
    }
    // Loaded after both texts have parsed, so a broken export costs no image. constructFrom tests
    // for a missing sheet.
    Ref<FlxGraphic> sheet = Paths::image(key + "/spritemap");
    return constructFrom(animation.value, spritemap.value, sheet, labels, noAntialiasing);
}

Ref<FlxFramesCollection> AtlasFrameMaker::constructFrom(const Value& animation, const Value& spritemap,
                                                        const Ref<FlxGraphic>& sheet,
                                                        const std::optional<std::vector<std::string>>& labels,
                                                        bool noAntialiasing) {
    if (!sheet || !sheet->bitmap) return nullptr;
    auto library = makeRef<SpriteAnimationLibrary>(animation, spritemap, sheet->bitmap);
    Ref<SpriteMovieClip> clip = library->createAnimation(noAntialiasing);
    // Without a list, the clip's own labels are all baked. An empty list is taken as it stands and
    // gives a collection with no frames.
    const std::vector<std::string> wanted = labels ? *labels : clip->getFrameLabels();
    Log::trace("Creating: " + describeLabels(wanted));

    // An export too large together is refused before its pixels are allocated.
    std::int64_t pixelsLeft = MAX_BAKED_PIXELS;
    std::size_t frameCount = 0;
    for (const std::string& label : wanted) {
        frameCount += frameSizes(clip, label, pixelsLeft).size();
        // Labels of one name are baked once each time they are listed.
        if (frameCount > static_cast<std::size_t>(SpriteAnimationLibrary::MAX_EXPORT_FRAMES))
            throw std::runtime_error("Export too long to bake (over " +
                                     std::to_string(SpriteAnimationLibrary::MAX_EXPORT_FRAMES) +
                                     " frames in all its labels)");
    }
    auto result = makeRef<FlxFramesCollection>(sheet, FlxFrameCollectionType::IMAGE);
    std::vector<std::vector<Ref<FlxFrame>>> baked;
    // Frames end up in the order of wanted, and within a label in playing order.
    for (const std::string& label : wanted) baked.push_back(getFramesArray(clip, label));
    for (const auto& frames : baked)
        for (const auto& frame : frames) result->pushFrame(frame);
    return result;
}

std::vector<std::pair<int, int>> AtlasFrameMaker::frameSizes(const Ref<SpriteMovieClip>& clip,
                                                             const std::string& label, std::int64_t& pixelsLeft) {
    clip->setCurrentLabel(label);
    std::vector<std::pair<int, int>> sizes;
    // A label runs until the current label changes or the clip ends. With "idle" at 0 and "run" at
    // 4 in a clip of 10 frames, "idle" covers 0 to 3 and "run" 4 to 9.
    for (int i = clip->getFrame(label); i < clip->numFrames(); ++i) {
        clip->setCurrentFrame(i);
        if (clip->currentLabel() != std::optional<std::string>(label)) break;
        // The bounds belong to the frame just set. The picture starts at the clip's origin, so its
        // size is the right and bottom edge of the bounds: x 20 with width 100 gives 120, x -30
        // gives 70.
        const Rectangle bounds = clip->getBounds(clip);
        // At least 1 × 1: an empty or off-origin frame still gets a picture.
        const int width = std::max(1, toInt32(bounds.x + bounds.width));
        const int height = std::max(1, toInt32(bounds.y + bounds.height));
        if (width > MAX_FRAME_SIZE || height > MAX_FRAME_SIZE)
            throw std::runtime_error("Frame too large to bake (" + std::to_string(width) + " x " +
                                     std::to_string(height) + ") in label: " + label);
        // The cast comes before the multiplication, so the product is formed in 64 bits. A budget
        // of exactly 0 afterwards is still accepted.
        pixelsLeft -= static_cast<std::int64_t>(width) * height;
        if (pixelsLeft < 0)
            throw std::runtime_error("Export too large to bake (over " + std::to_string(MAX_BAKED_PIXELS) +
                                     " pixels in all its frames) in label: " + label);
        sizes.emplace_back(width, height);
    }
    return sizes;
}

std::vector<Ref<FlxFrame>> AtlasFrameMaker::getFramesArray(const Ref<SpriteMovieClip>& clip,
                                                           const std::string& label) {
    // A fresh budget for this label alone, because scripts can call this method directly, with no
    // measuring before it.
    std::int64_t pixelsLeft = MAX_BAKED_PIXELS;
    const std::vector<std::pair<int, int>> sizes = frameSizes(clip, label, pixelsLeft);
    const int start = clip->getFrame(label);
    std::vector<Ref<BitmapData>> bitmaps;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        // frameSizes has moved the playhead through the run, so it is set again here; k counts
        // from the label's first frame.
        clip->setCurrentFrame(start + static_cast<int>(k));
        auto bitmap = makeRef<BitmapData>(sizes[k].first, sizes[k].second, true, 0);
        // With no matrix the clip's origin falls on the bitmap's top left corner, which is what
        // the sizes were measured for.
        bitmap->draw(clip, nullptr, nullptr, BlendMode::NORMAL, nullptr, true);
        bitmaps.push_back(bitmap);
    }
    // The first frame's size serves the whole label as sourceSize, while each frame's rectangle
    // keeps its own bitmap's size. If the frames are 100 x 80 and 120 x 80, both report a source
    // of 100 x 80.
    const Point frameSize = sizes.empty() ? Point() : Point(sizes[0].first, sizes[0].second);
    std::vector<Ref<FlxFrame>> frames;
    for (std::size_t j = 0; j < bitmaps.size(); ++j) {
        Ref<FlxGraphic> graphic = FlxGraphic::fromBitmapData(bitmaps[j]);
        auto frame = makeRef<FlxFrame>(graphic);
        frame->parent = graphic;
        // Numbers start at 0 without padding: "run" gives "run0", "run1" and later "run10".
        frame->name = label + std::to_string(j);
        frame->sourceSize = frameSize;
        frame->frame = Rectangle(0, 0, bitmaps[j]->width(), bitmaps[j]->height());
        frames.push_back(frame);
    }
    return frames;
}

// ---- Reflection: the two statics by name ----

REFLECT_STATICS(AtlasFrameMaker, "animateatlas.AtlasFrameMaker") {
    // A refused or broken export gives null, with the error traced.
    c.staticMethod(
        "construct",
        [](const std::string& key, const Value& labels, bool noAntialiasing) -> Ref<FlxFramesCollection> {
            // Stays unset when the script passes no array, which is how construct is told to bake
            // all labels.
            std::optional<std::vector<std::string>> wanted;
            if (ArrayRef list = labels.asArray()) {
                wanted.emplace();
                for (const Value& label : list->items) wanted->push_back(Std::string(label));
            }
            try {
                return AtlasFrameMaker::construct(key, wanted, noAntialiasing);
            } catch (const std::exception& error) {
                Log::trace("Could not bake texture atlas " + key + ": " + error.what());
                return nullptr;
            }
        },
        {Value(), false});
    // Nothing is caught here, so a label over a limit throws through to the caller.
    c.staticMethod("getFramesArray", [](const Ref<SpriteMovieClip>& clip, const std::string& label) {
        return AtlasFrameMaker::getFramesArray(clip, label);
    });
}
