/*
 * Ties a bitmap to its cache entry and exposes the graphic to reflection. The two factories either
 * hand the bitmap to FlxG::bitmap, which registers it, or build a graphic that no cache knows when
 * caching is off, no cache exists or, for rectangles, the key is empty.
 */
#include "flixel/graphics/FlxGraphic.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"

#include "flixel/FlxG.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"

REFLECT_CLASS(FlxGraphic, "flixel.graphics.FlxGraphic", Object) {
    c.unlisted();
    c.noFactory();
    c.readOnly("key", &FlxGraphic::key);
    c.field("persist", &FlxGraphic::persist);
    c.readOnly("unique", &FlxGraphic::unique);
    c.property("width", &FlxGraphic::width);
    c.property("height", &FlxGraphic::height);
    c.property("useCount", &FlxGraphic::useCount);
    c.method("destroy", &FlxGraphic::destroy);
}

bool FlxGraphic::defaultPersist = false;

FlxGraphic::FlxGraphic(std::string key, Ref<BitmapData> bitmap, bool persist)
    : key(std::move(key)), bitmap(std::move(bitmap)), persist(persist) {}

int FlxGraphic::width() const { return bitmap ? bitmap->width() : 0; }
int FlxGraphic::height() const { return bitmap ? bitmap->height() : 0; }

void FlxGraphic::destroy() {
    if (destroyed_) return;
    // Set before forget(), so a nested destroy() returns at once. The bitmap and use count stay as
    // they are.
    destroyed_ = true;
    if (FlxG::bitmap) FlxG::bitmap->forget(*this);
}

Ref<FlxGraphic> FlxGraphic::fromBitmapData(const Ref<BitmapData>& bmp, bool unique, const std::string& key,
                                           bool cache) {
    if (!bmp) return nullptr;
    // Without the cache each call makes a new graphic; unique gives it a clone, so writes do not
    // reach bmp.
    if (!cache || !FlxG::bitmap) return makeRef<FlxGraphic>(key, unique ? bmp->clone() : bmp);
    return FlxG::bitmap->add(bmp, unique, key);
}

Ref<FlxGraphic> FlxGraphic::fromRectangle(int width, int height, unsigned int color, bool unique,
                                          const std::string& key) {
    // The key alone decides a hit: the cached graphic comes back whatever size and color were
    // asked for, and no bitmap is allocated.
    if (!key.empty() && !unique && FlxG::bitmap)
        if (Ref<FlxGraphic> cached = FlxG::bitmap->get(key)) return cached;
    auto bitmap = makeRef<BitmapData>(width, height, true, color);
    if (bitmap->disposed()) return nullptr;  // refused as too large (traced)
    if (key.empty() || !FlxG::bitmap) {
        auto graphic = makeRef<FlxGraphic>(key, bitmap);
        graphic->unique = unique;
        return graphic;
    }
    return FlxG::bitmap->add(bitmap, unique, key);
}
