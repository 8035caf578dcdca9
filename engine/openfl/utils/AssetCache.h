#pragma once
// Assets::cache: decoded assets by id.
#include <map>
#include <string>
#include <string_view>

#include "core/Ref.h"

class Sound;

class AssetCache {
public:
    Ref<Sound> getSound(const std::string& id) const;
    void setSound(const std::string& id, const Ref<Sound>& sound);
    bool hasSound(const std::string& id) const { return sounds_.count(id) != 0; }
    void removeSound(const std::string& id) { sounds_.erase(id); }
    // Images live in FlxG.bitmap; nothing is held here for them.
    void removeBitmapData(const std::string& id) { (void)id; }
    // Drops every entry whose id starts with prefix (all when empty).
    void clear(std::string_view prefix = "");
    std::size_t soundCount() const { return sounds_.size(); }

private:
    std::map<std::string, Ref<Sound>> sounds_;
};
