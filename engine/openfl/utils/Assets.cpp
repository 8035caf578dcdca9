#include "openfl/utils/Assets.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Engine.h"
#include "core/Trace.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "sys/Path.h"

AssetCache Assets::cache;

namespace {

const std::array<AssetLibrary, 5>& libraries() {
    static const std::array<AssetLibrary, 5> table = {{
        {"videos", "assets/videos/"},
        {"songs", "assets/songs/"},
        {"shared", "assets/shared/"},
        {"default", "assets/"},
        {"preload", "assets/"},
    }};
    return table;
}

struct ParsedId {
    const AssetLibrary* library = nullptr;
    std::string path;  // relative to the working folder
};

// Splits "L:path"; a colon after a "/" belongs to the path, not a library.
ParsedId parse(const std::string& id) {
    ParsedId out;
    std::size_t colon = id.find(':');
    std::size_t slash = id.find('/');
    std::string name = "default";
    out.path = id;
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
        name = id.substr(0, colon);
        out.path = id.substr(colon + 1);
    }
    out.library = Assets::getLibrary(name);
    // Ids never leave the working folder.
    if (out.path.empty() || Path::isAbsolute(out.path) || !Path::isInside(".", out.path)) out.library = nullptr;
    return out;
}

std::string onDisk(const std::string& relative) {
    const std::string& base = Engine::config().workingFolder;
    return base.empty() ? relative : Path::join(base, relative);
}

bool typeMatches(const std::string& path, AssetType type) {
    std::string ext = Path::extension(path);
    switch (type) {
        case AssetType::NONE:
        case AssetType::TEXT:
        case AssetType::BINARY: return true;
        case AssetType::IMAGE: return ext == "png";
        case AssetType::SOUND:
        case AssetType::MUSIC: return ext == "ogg";
        case AssetType::FONT: return ext == "ttf" || ext == "otf";
    }
    return false;
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

Ref<Sound> AssetCache::getSound(const std::string& id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : it->second;
}

void AssetCache::setSound(const std::string& id, const Ref<Sound>& sound) { sounds_[id] = sound; }

Ref<BitmapData> AssetCache::getBitmapData(const std::string& id) const {
    auto it = bitmaps_.find(id);
    return it == bitmaps_.end() ? nullptr : it->second;
}

void AssetCache::setBitmapData(const std::string& id, const Ref<BitmapData>& bitmap) { bitmaps_[id] = bitmap; }

namespace {
template <class Map>
void eraseByPrefix(Map& map, std::string_view prefix) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->first.compare(0, prefix.size(), prefix) == 0)
            it = map.erase(it);
        else
            ++it;
    }
}
}  // namespace

void AssetCache::clear(std::string_view prefix) {
    eraseByPrefix(sounds_, prefix);
    eraseByPrefix(bitmaps_, prefix);
}

std::vector<std::string> Assets::libraryPaths() { return {"videos", "songs", "shared", "default"}; }

const AssetLibrary* Assets::getLibrary(const std::string& name) {
    for (const auto& library : libraries())
        if (library.name == name) return &library;
    return nullptr;
}

std::string Assets::getPath(const std::string& id) {
    ParsedId parsed = parse(id);
    return parsed.library ? onDisk(parsed.path) : std::string();
}

bool Assets::exists(const std::string& id, AssetType type) {
    ParsedId parsed = parse(id);
    return parsed.library && typeMatches(parsed.path, type) && isRegularFile(onDisk(parsed.path));
}

std::optional<std::string> Assets::getText(const std::string& id) {
    if (!exists(id)) return std::nullopt;
    std::ifstream in(getPath(id), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Ref<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    if (useCache)
        if (Ref<BitmapData> cached = cache.getBitmapData(id); cached && !cached->disposed()) return cached;
    if (!exists(id, AssetType::IMAGE)) {
        Log::engine("Image asset not found: " + id);
        return nullptr;
    }
    Ref<BitmapData> bitmap = BitmapData::fromFile(getPath(id));
    if (!bitmap) Log::engine("Image could not be decoded: " + id);
    if (bitmap && useCache) cache.setBitmapData(id, bitmap);
    return bitmap;
}

Ref<Sound> Assets::getSound(const std::string& id, bool useCache) {
    if (useCache)
        if (Ref<Sound> cached = cache.getSound(id)) return cached;
    Ref<Sound> sound;
    if (exists(id, AssetType::SOUND)) {
        sound = Sound::fromFile(getPath(id));
    } else {
        Log::engine("Sound asset not found: " + id);
        sound = makeRef<Sound>();
    }
    if (useCache && !sound->empty()) cache.setSound(id, sound);
    return sound;
}
