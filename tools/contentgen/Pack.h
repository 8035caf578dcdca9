// The output folder and its manifests. Every file the generator writes goes
// through here, so the manifests list exactly what is on disk.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace contentgen {

class Canvas;
class Json;
struct Track;

enum class AssetType { Image, Sound, Music, Text, Font, Binary, Video };
const char* assetTypeName(AssetType type);

struct PackedFile {
    std::string path;  // relative to the game folder, "/" separated
    AssetType type;
};

class Pack {
public:
    explicit Pack(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // Removes what an earlier run wrote (assets/, manifest/, mods/, modsList.txt).
    void clearPrevious();

    void write(const std::string& path, const std::string& bytes, AssetType type);
    void writeText(const std::string& path, const std::string& text);
    void writeJson(const std::string& path, const Json& json);
    void writePng(const std::string& path, const Canvas& image);
    void writeOgg(const std::string& path, const Track& track, AssetType type);
    void copyFile(const std::string& path, const std::filesystem::path& source, AssetType type);

    // Writes manifest/<library>.json for videos, songs, shared and default.
    void writeManifests();

    bool ok() const;
    std::vector<PackedFile> files() const;

private:
    void fail(const std::string& what);

    std::filesystem::path root_;
    mutable std::mutex lock_;
    std::vector<PackedFile> files_;
    bool ok_ = true;
};

// The library an "assets/..." path belongs to ("videos", "songs", "shared" or
// "default"); empty for files outside assets/.
std::string libraryOf(const std::string& path);
// The asset id of a path: "L:assets/L/file" for libraries, "assets/file" for default.
std::string assetIdOf(const std::string& path);

}  // namespace contentgen
