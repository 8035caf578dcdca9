/*
 * Keeps decoded sounds and bitmaps in two independent maps, so one id can have an entry in both;
 * storing under a present id replaces its entry, and looking up an unknown id gives null.
 */
#pragma once
// Assets::cache: decoded assets by id.
#include <map>
#include <string>
#include <string_view>

#include "core/Ref.h"

class BitmapData;
class Sound;

class AssetCache {
public:
    Ref<Sound> getSound(const std::string& id) const;
    void setSound(const std::string& id, const Ref<Sound>& sound);
    // Tells whether an entry exists, not whether it can be played: Assets::getSound also stores an
    // empty Sound.
    bool hasSound(const std::string& id) const { return sounds_.count(id) != 0; }
    void removeSound(const std::string& id) { sounds_.erase(id); }
    Ref<BitmapData> getBitmapData(const std::string& id) const;
    void setBitmapData(const std::string& id, const Ref<BitmapData>& bitmap);
    bool hasBitmapData(const std::string& id) const { return bitmaps_.count(id) != 0; }
    void removeBitmapData(const std::string& id) { bitmaps_.erase(id); }
    // Drops every entry whose id starts with prefix (all when empty).
    void clear(std::string_view prefix = "");
    std::size_t soundCount() const { return sounds_.size(); }

private:
    std::map<std::string, Ref<Sound>> sounds_;
    std::map<std::string, Ref<BitmapData>> bitmaps_;
};
