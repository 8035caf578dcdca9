/*
 * Writes generated files under one root folder, remembers each one written, and finally lists them
 * in a manifest per library. The asset writers all funnel into one write method, which records the
 * path and type. A mutex guards that list and the success flag, so jobs may write from several
 * threads. Errors are printed and remembered but do not stop the run. Clearing must come before
 * any writing, and the manifests after all of it.
 */
#include "Pack.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "Audio.h"
#include "Canvas.h"
#include "Json.h"

namespace contentgen {

namespace fs = std::filesystem;

const char* assetTypeName(AssetType type) {
    switch (type) {
        case AssetType::Image: return "IMAGE";
        case AssetType::Sound: return "SOUND";
        case AssetType::Music: return "MUSIC";
        case AssetType::Text: return "TEXT";
        case AssetType::Font: return "FONT";
        case AssetType::Binary: return "BINARY";
        case AssetType::Video: return "VIDEO";
    }
    // Reached only by a value outside the enumerators above.
    return "BINARY";
}

Pack::Pack(fs::path root) : root_(std::move(root)) {}

void Pack::clearPrevious() {
    std::error_code error;
    // Only these entries are deleted; anything else in the root stays. The error_code overload
    // reports through error instead of throwing.
    for (const char* entry : {"assets", "manifest", "mods", "modsList.txt"}) fs::remove_all(root_ / entry, error);
}

// Takes lock_ itself, so a caller must not already hold it: the mutex is not recursive.
void Pack::fail(const std::string& what) {
    std::lock_guard<std::mutex> guard(lock_);
    ok_ = false;
    std::fprintf(stderr, "make_content: %s\n", what.c_str());
}

void Pack::write(const std::string& path, const std::string& bytes, AssetType type) {
    fs::path target = root_ / fs::path(path);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers both opening and writing, since a stream that failed to open stays failed.
    // A folder that could not be created shows up here too. Failed files are not recorded, so they
    // stay out of the manifests.
    if (!out) {
        fail("could not write " + target.string());
        return;
    }
    std::lock_guard<std::mutex> guard(lock_);
    files_.push_back({path, type});
}

void Pack::writeText(const std::string& path, const std::string& text) { write(path, text, AssetType::Text); }

void Pack::writeJson(const std::string& path, const Json& json) { write(path, json.dump(), AssetType::Text); }

void Pack::writePng(const std::string& path, const Canvas& image) {
    write(path, image.encodePng(), AssetType::Image);
}

void Pack::writeOgg(const std::string& path, const Track& track, AssetType type) {
    // The hash depends on the path alone, not on the order in which jobs run.
    write(path, encodeOgg(track, hashString(path)), type);
}

void Pack::copyFile(const std::string& path, const fs::path& source, AssetType type) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        fail("missing source file " + source.string());
        return;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    write(path, bytes, type);
}

std::string libraryOf(const std::string& path) {
    // Paths outside assets, such as those under mods, get an empty library and so appear in no
    // manifest.
    if (path.rfind("assets/", 0) != 0) return "";
    for (const char* library : {"videos", "songs", "shared"}) {
        std::string prefix = std::string("assets/") + library + "/";
        if (path.rfind(prefix, 0) == 0) return library;
    }
    return "default";
}

std::string assetIdOf(const std::string& path) {
    std::string library = libraryOf(path);
    if (library.empty() || library == "default") return path;
    // For example, assets/songs/a.ogg becomes songs:assets/songs/a.ogg.
    return library + ":" + path;
}

void Pack::writeManifests() {
    std::vector<PackedFile> sorted = files();
    // Recording order depends on which job finishes first; sorting a copy by path gives the
    // manifests a stable order.
    std::sort(sorted.begin(), sorted.end(), [](const PackedFile& a, const PackedFile& b) { return a.path < b.path; });
    for (const char* library : {"videos", "songs", "shared", "default"}) {
        Json assets = Json::array();
        for (const auto& file : sorted) {
            if (libraryOf(file.path) != library) continue;
            assets.push(Json::object()
                            .set("id", assetIdOf(file.path))
                            .set("path", file.path)
                            .set("type", assetTypeName(file.type)));
        }
        std::string rootPath = std::string(library) == "default" ? "assets" : std::string("assets/") + library;
        Json manifest = Json::object().set("name", library).set("rootPath", rootPath).set("assets", assets);
        std::string target = std::string("manifest/") + library + ".json";
        fs::path file = root_ / target;
        std::error_code error;
        fs::create_directories(file.parent_path(), error);
        // Written directly rather than through write, so manifests do not list themselves. A
        // library without files still gets one, with an empty list.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << manifest.dump();
        if (!out) fail("could not write " + file.string());
    }
}

bool Pack::ok() const {
    std::lock_guard<std::mutex> guard(lock_);
    return ok_;
}

std::vector<PackedFile> Pack::files() const {
    std::lock_guard<std::mutex> guard(lock_);
    // Returns a copy made under the lock, so callers can loop over it while other threads keep
    // adding files.
    return files_;
}

}  // namespace contentgen
