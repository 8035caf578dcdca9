#pragma once
// A cached picture: a BitmapData with a key in FlxG.bitmap, a use count and
// a persist flag that decide when the cache may drop it.
#include <string>

#include "core/Object.h"

class BitmapData;

class FlxGraphic : public Object {
public:
    REFLECTED_CLASS()
    // Default of `persist` for new graphics.
    static bool defaultPersist;

    std::string key;
    Ref<BitmapData> bitmap;
    bool persist = defaultPersist;
    // True for graphics made to be written to by one owner.
    bool unique = false;

    FlxGraphic(std::string key, Ref<BitmapData> bitmap, bool persist = defaultPersist);

    int width() const;
    int height() const;

    // Sprites (and other holders) currently showing this graphic.
    int useCount() const { return useCount_; }
    void incrementUseCount() { ++useCount_; }
    void decrementUseCount() {
        if (useCount_ > 0) --useCount_;
    }

    // Removes the graphic from the cache and marks it destroyed; holders
    // keep drawing it until they let go. Idempotent.
    void destroy();
    bool destroyed() const { return destroyed_; }

    // A graphic for bmp: with cache, a graphic already cached for that same
    // bitmap (or under key) is returned, unless unique; a new one is cached
    // under key (or a generated one).
    static Ref<FlxGraphic> fromBitmapData(const Ref<BitmapData>& bmp, bool unique = false,
                                          const std::string& key = "", bool cache = true);
    // A new graphic filled with one ARGB colour.
    static Ref<FlxGraphic> fromRectangle(int width, int height, unsigned int color, bool unique = false,
                                         const std::string& key = "");

private:
    int useCount_ = 0;
    bool destroyed_ = false;
};
