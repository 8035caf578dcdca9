/*
 * Turns image names, bitmaps and ready graphics into entries of one cache, looked up by key. New
 * entries go through store(), which also indexes shared graphics by bitmap so that findByBitmap()
 * needs no scan. Removal runs the other way: the methods here destroy the graphic, and its
 * destroy() calls forget(), which takes it out of both maps. The index holds plain pointers and is
 * checked against cache_ at each lookup, so cache_ has the last word on what is valid.
 */
#include "flixel/system/FlxBitmapFrontEnd.h"

#include "core/Trace.h"
#include "flixel/graphics/FlxGraphic.h"
#include "openfl/display/BitmapData.h"
#include "openfl/utils/Assets.h"
#include "sys/DataFiles.h"

Ref<BitmapData> FlxBitmapFrontEnd::loadBitmap(const std::string& id) {
    if (id.empty()) return nullptr;
    // An asset id a library lists, else a file path, which is read only
    // where the game's path check allows (a script names it).
    std::string path = Assets::getPath(id);
    // The engine's own images ("flixel/..." ids: widget faces) ship below
    // assets/engine/, beside its fonts.
    const bool engineImage = path.empty() && id.starts_with("flixel/");
    if (path.empty()) {
        // An engine id such as flixel/images/a.png is looked for at
        // assets/engine/flixel/images/a.png.
        std::optional<std::string> file = DataFiles::check(engineImage ? "assets/engine/" + id : id);
        if (!file) return nullptr;  // refused: the rule wrote the trace
        if (file->empty()) {
            Log::engine("image not found: " + id);
            return nullptr;
        }
        path = std::move(*file);
    }
    return BitmapData::fromFile(path);
}

Ref<FlxGraphic> FlxBitmapFrontEnd::add(const std::string& source, bool unique, const std::string& key) {
    const std::string cacheKey = key.empty() ? source : key;
    if (!unique)
        if (Ref<FlxGraphic> cached = get(cacheKey)) return cached;
    Ref<BitmapData> bitmap = loadBitmap(source);
    // A failed load is not cached, so the next call for it tries again.
    if (!bitmap) return nullptr;
    // A unique graphic gets its own key, such as hero.png#1, so it does not replace the shared
    // entry under hero.png.
    std::string finalKey = unique ? generateKey(cacheKey) : cacheKey;
    auto graphic = makeRef<FlxGraphic>(finalKey, bitmap);
    graphic->unique = unique;
    store(graphic);
    return graphic;
}

Ref<FlxGraphic> FlxBitmapFrontEnd::add(const Ref<BitmapData>& source, bool unique, const std::string& key) {
    if (!source) return nullptr;
    if (!unique) {
        if (!key.empty()) {
            if (Ref<FlxGraphic> cached = get(key)) return cached;
        } else if (Ref<FlxGraphic> cached = findByBitmap(*source)) {
            return cached;
        }
    }
    std::string finalKey = key.empty() ? generateKey("bitmap") : (unique ? generateKey(key) : key);
    // A unique graphic works on a clone, so drawing into it leaves the caller's bitmap as it was;
    // a shared one shows the caller's own bitmap.
    auto graphic = makeRef<FlxGraphic>(finalKey, unique ? source->clone() : source);
    graphic->unique = unique;
    store(graphic);
    return graphic;
}

Ref<FlxGraphic> FlxBitmapFrontEnd::add(const Ref<FlxGraphic>& graphic) {
    if (!graphic || graphic->destroyed()) return graphic;
    if (graphic->key.empty()) graphic->key = generateKey("graphic");
    if (!cache_.count(graphic->key)) store(graphic);
    return graphic;
}

void FlxBitmapFrontEnd::store(const Ref<FlxGraphic>& graphic) {
    // Written first, so that findByBitmap() checks an older index entry against the cache as it
    // now stands.
    cache_[graphic->key] = graphic;
    // The first shared graphic of a bitmap is the one found for it later.
    if (graphic->bitmap && !graphic->unique && !findByBitmap(*graphic->bitmap))
        byBitmap_[graphic->bitmap.get()] = Indexed{graphic.get(), graphic->key};
}

Ref<FlxGraphic> FlxBitmapFrontEnd::findByBitmap(const BitmapData& bitmap) {
    // A freed bitmap's address can be given to a new one, so a hit alone proves nothing.
    auto it = byBitmap_.find(&bitmap);
    if (it == byBitmap_.end()) return nullptr;
    // The entry holds only while that graphic is cached under its key and
    // still shows this bitmap (the pointer is compared, never followed first).
    auto cached = cache_.find(it->second.key);
    if (cached == cache_.end() || cached->second.get() != it->second.graphic ||
        cached->second->bitmap.get() != &bitmap || cached->second->unique) {
        byBitmap_.erase(it);
        return nullptr;
    }
    return cached->second;
}

Ref<FlxGraphic> FlxBitmapFrontEnd::get(const std::string& key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second;
}

bool FlxBitmapFrontEnd::checkCache(const std::string& key) const { return cache_.count(key) != 0; }

std::vector<std::string> FlxBitmapFrontEnd::keys() const {
    std::vector<std::string> out;
    out.reserve(cache_.size());
    for (auto& entry : cache_) out.push_back(entry.first);
    return out;
}

void FlxBitmapFrontEnd::removeByKey(const std::string& key) {
    if (Ref<FlxGraphic> graphic = get(key)) graphic->destroy();
}

void FlxBitmapFrontEnd::remove(const Ref<FlxGraphic>& graphic) {
    if (graphic) graphic->destroy();
}

void FlxBitmapFrontEnd::clearUnused() {
    // Walks a copy of the keys because destroy() erases from cache_ through forget(); get() is
    // asked again since a key may have gone meanwhile.
    for (const std::string& key : keys()) {
        Ref<FlxGraphic> graphic = get(key);
        if (graphic && graphic->useCount() <= 0 && !graphic->persist) graphic->destroy();
    }
}

void FlxBitmapFrontEnd::clearCache() {
    for (const std::string& key : keys())
        if (Ref<FlxGraphic> graphic = get(key)) graphic->destroy();
    cache_.clear();
    byBitmap_.clear();
}

std::string FlxBitmapFrontEnd::generateKey(const std::string& base) {
    std::string key;
    do {
        // The counter is shared by all bases and not reset, so after bitmap#4 comes hero#5; the
        // loop steps over keys a caller chose in that form.
        key = base + "#" + std::to_string(++keyCounter_);
    } while (cache_.count(key));
    return key;
}

void FlxBitmapFrontEnd::forget(const FlxGraphic& graphic) {
    auto it = cache_.find(graphic.key);
    // Compared by identity: a graphic that is not the cached one for its key must not evict the
    // one that is.
    if (it != cache_.end() && it->second.get() == &graphic) cache_.erase(it);
    if (graphic.bitmap) {
        auto indexed = byBitmap_.find(graphic.bitmap.get());
        if (indexed != byBitmap_.end() && indexed->second.graphic == &graphic) byBitmap_.erase(indexed);
    }
}
