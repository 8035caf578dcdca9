/*
 * Supplies widget images by id and draws replacements for those that do not load. bitmap goes
 * through the shared graphics cache when there is one and stores a replacement there under the id
 * that failed, so later requests find it. fallbackFor takes size and colours from a table, and
 * flatFace draws the stacked faces, each shaded by its place in the stack.
 */
#include "flixel/addons/ui/FlxUIAssets.h"

#include <algorithm>
#include <string_view>

#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"

namespace {

// The height is that of one face: the 80 × 20 look with 3 frames becomes an 80 × 60 bitmap.
struct FallbackLook {
    std::string_view id;
    int width, height, frames;
    std::uint32_t fill, border;
};

// The size of each built-in image, so a stand-in slices like the real one.
constexpr FallbackLook LOOKS[] = {
    {FlxUIAssets::IMG_BOX, 16, 16, 1, 0xFFF0F0F0, 0xFF404048},
    {FlxUIAssets::IMG_DROPDOWN_MARK, 12, 8, 1, 0xFF202028, 0xFF202028},
    {FlxUIAssets::IMG_BUTTON_THIN, 18, 18, 3, 0xFFE0E0E8, 0xFF404048},
    {FlxUIAssets::IMG_INVIS, 5, 5, 1, 0x00000000, 0x00000000},
    {FlxUIAssets::IMG_HILIGHT, 5, 5, 1, 0x5AFFFFFF, 0xFFFFFFFF},
    {FlxUIAssets::IMG_BUTTON, 80, 20, 3, 0xFFE0E0E8, 0xFF404048},
    {FlxUIAssets::IMG_CHECK_BOX, 16, 16, 1, 0xFFFFFFFF, 0xFF404048},
    {FlxUIAssets::IMG_CHECK_MARK, 16, 16, 1, 0x00000000, 0x00000000},
    {FlxUIAssets::IMG_BUTTON_PLUS, 18, 18, 3, 0xFFE0E0E8, 0xFF404048},
    {FlxUIAssets::IMG_BUTTON_MINUS, 18, 18, 3, 0xFFE0E0E8, 0xFF404048},
    {FlxUIAssets::IMG_TAB, 80, 20, 2, 0xFFD8D8E0, 0xFF404048},
    {FlxUIAssets::IMG_TAB_BACK, 16, 16, 1, 0xFFE8E8F0, 0xFFE8E8F0},
};

Ref<BitmapData> fallbackFor(const std::string& id) {
    for (const FallbackLook& look : LOOKS) {
        if (look.id != id) continue;
        Ref<BitmapData> face = FlxUIAssets::flatFace(look.width, look.height, look.frames, look.fill, look.border);
        // Marks without a file still show: a dark square in the middle.
        if (look.id == FlxUIAssets::IMG_CHECK_MARK)
            face->fillRect(Rectangle(4, 4, 8, 8), 0xFF2FAB4B);
        else if (look.id == FlxUIAssets::IMG_BUTTON_PLUS || look.id == FlxUIAssets::IMG_BUTTON_MINUS)
            for (int f = 0; f < look.frames; ++f) {
                // The 18 repeats the face height that the table gives both button looks, so the
                // bars land at y 8, 26 and 44. A changed height there must be changed here too.
                face->fillRect(Rectangle(4, f * 18 + 8, 10, 2), 0xFF202028);
                if (look.id == FlxUIAssets::IMG_BUTTON_PLUS) face->fillRect(Rectangle(8, f * 18 + 4, 2, 10), 0xFF202028);
            }
        return face;
    }
    // An id outside the table still gets a plain single face, which keeps the result from being
    // null.
    return FlxUIAssets::flatFace(16, 16, 1, 0xFFE0E0E8, 0xFF404048);
}

}  // namespace

namespace {

// The looks after the first: lit (highlight, selected tab), then darker (pressed).
std::uint32_t shade(std::uint32_t argb, int frame) {
    // Frame 1 adds 24 to each colour channel and later frames take 48 away: 0xE0 becomes 0xF8 or
    // 0xB0. The clamp keeps a bright channel from carrying into its neighbour, and alpha is
    // unchanged.
    if (frame == 0) return argb;
    const int delta = frame == 1 ? 0x18 : -0x30;
    std::uint32_t out = argb & 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const int channel = std::clamp(static_cast<int>((argb >> shift) & 0xFF) + delta, 0, 255);
        out |= static_cast<std::uint32_t>(channel) << shift;
    }
    return out;
}

}  // namespace

Ref<BitmapData> FlxUIAssets::flatFace(int width, int height, int frames, std::uint32_t fill, std::uint32_t border) {
    width = std::max(1, width);
    height = std::max(1, height);
    frames = std::max(1, frames);
    auto bitmap = makeRef<BitmapData>(width, height * frames, true, 0);
    for (int f = 0; f < frames; ++f) {
        // The whole face is painted in the border colour first, and the fill laid over it leaves
        // one pixel on each side. Only the fill is shaded, so the border looks the same in each
        // frame.
        bitmap->fillRect(Rectangle(0, f * height, width, height), border);
        bitmap->fillRect(Rectangle(1, f * height + 1, width - 2, height - 2), shade(fill, f));
    }
    return bitmap;
}

Ref<BitmapData> FlxUIAssets::bitmap(const std::string& id) {
    // Without the cache a replacement is not kept, so a repeated request draws it again.
    if (!FlxG::bitmap) {
        Ref<BitmapData> loaded = FlxBitmapFrontEnd::loadBitmap(id);
        return loaded ? loaded : fallbackFor(id);
    }
    Ref<FlxGraphic> graphic = FlxG::bitmap->add(id);
    if (!graphic || !graphic->bitmap) {
        // Cached under the id, so the loader's trace line comes once.
        graphic = FlxG::bitmap->add(fallbackFor(id), false, id);
        if (!graphic) return fallbackFor(id);
    }
    // In flixel, persist keeps a graphic when the cache is cleared between states.
    graphic->persist = true;
    return graphic->bitmap;
}
