#pragma once
// FlxG.bitmap: the graphics cache. A key maps to one graphic, so asking
// twice for the same picture gives the same object.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Object.h"

class BitmapData;
class FlxGraphic;

class FlxBitmapFrontEnd : public Object {
public:
    // The graphic of an image file or asset id (decoded once, then cached);
    // null when it cannot be read. unique makes a private copy under a new key.
    Ref<FlxGraphic> add(const std::string& source, bool unique = false, const std::string& key = "");
    // A graphic of a bitmap: the cached one for that key (or for that same
    // bitmap) unless unique; otherwise a new cached graphic.
    Ref<FlxGraphic> add(const Ref<BitmapData>& source, bool unique = false, const std::string& key = "");
    // A graphic given as is: cached under its key when it is not yet.
    Ref<FlxGraphic> add(const Ref<FlxGraphic>& graphic);

    Ref<FlxGraphic> get(const std::string& key) const;
    bool checkCache(const std::string& key) const;
    // A snapshot: callers may remove while walking it.
    std::vector<std::string> keys() const;
    // Both destroy the graphic.
    void removeByKey(const std::string& key);
    void remove(const Ref<FlxGraphic>& graphic);
    // Destroys graphics nobody uses that do not persist (state switch).
    void clearUnused();
    // Destroys every cached graphic.
    void clearCache();

    // A key not used yet, starting with base.
    std::string generateKey(const std::string& base);
    // Called by FlxGraphic::destroy.
    void forget(const FlxGraphic& graphic);

    // Decodes the image of an asset id or file path (the one place where
    // picture ids are resolved). A path goes through DataFiles::check: one
    // the game's rule refuses, or that names no file, gives null.
    static Ref<BitmapData> loadBitmap(const std::string& id);

private:
    // Caches graphic under its key (and by its bitmap when shared).
    void store(const Ref<FlxGraphic>& graphic);
    // The shared cached graphic of bitmap, found without a scan.
    Ref<FlxGraphic> findByBitmap(const BitmapData& bitmap);

    std::map<std::string, Ref<FlxGraphic>> cache_;
    // Shared graphics by their bitmap (entries of cache_, not owners).
    struct Indexed {
        const FlxGraphic* graphic;
        std::string key;
    };
    std::unordered_map<const BitmapData*, Indexed> byBitmap_;
    int keyCounter_ = 0;
};
