#include "ManifestResources.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <sstream>

#include "core/ClassBuilder.h"
#include "core/Json.h"
#include "core/ScriptError.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"
#include "openfl/text/Font.h"
#include "openfl/utils/Assets.h"

std::string ManifestResources::rootPath = "./";
std::vector<std::string> ManifestResources::preloadLibraries;
std::vector<std::string> ManifestResources::preloadLibraryNames;
std::vector<std::pair<std::string, std::string>> ManifestResources::libraryPaths;

Value ManifestResources::startUpStep(const std::string& qualifiedName) {
    return Value::function([qualifiedName](std::span<const Value>) -> Value {
        throw ScriptError(qualifiedName + " cannot be called from a script");
    });
}

// Read-only by name: a script that moved the manifest root or the library
// lists would redirect what the game loads.
REFLECT_STATICS(ManifestResources, "ManifestResources") {
    c.staticReadOnly("rootPath", &ManifestResources::rootPath);
    c.staticReadOnly("preloadLibraries", &ManifestResources::preloadLibraries);
    c.staticReadOnly("preloadLibraryNames", &ManifestResources::preloadLibraryNames);
    c.staticProperty("init", [] { return ManifestResources::startUpStep("ManifestResources.init"); });
}

namespace {

const char* const LIBRARIES[] = {"videos", "songs", "shared", "default"};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The family and style names stored inside a font file.
struct FaceNames {
    std::string family;
    std::string style;
};

std::optional<FaceNames> faceNames(const std::string& path) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    std::optional<FaceNames> names;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) == 0) {
        names = FaceNames{face->family_name ? face->family_name : "", face->style_name ? face->style_name : ""};
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return names;
}

void registerAliases(const std::string& root) {
    std::string text = readFile(root + "assets/fonts/aliases.json");
    if (text.empty()) return;
    RecordRef aliases = Json::parseOrNull(text, "assets/fonts/aliases.json").asRecord();
    if (!aliases) return;
    for (const auto& [name, file] : aliases->entries())
        if (file.isString()) Font::registerFont(name, root + file.asString());
}

}  // namespace

const std::vector<std::string>& ManifestResources::fontFiles() {
    static const std::vector<std::string> files{"arcade.ttf", "nes.otf", "pixel.otf", "smw.ttf", "vcr.ttf"};
    return files;
}

void ManifestResources::registerFonts() {
    for (const std::string& file : fontFiles()) {
        std::string path = rootPath + "assets/fonts/" + file;
        auto names = faceNames(path);
        if (!names) {
            Log::engine("font not found: " + path);
            continue;
        }
        Font::registerFont("assets/fonts/" + file, path);
        if (!names->family.empty()) {
            Font::registerFont(names->family, path);
            if (!names->style.empty()) Font::registerFont(names->family + " " + names->style, path);
        }
    }
    registerAliases(rootPath);
}

void ManifestResources::init() {
    preloadLibraries.clear();
    preloadLibraryNames.clear();
    libraryPaths.clear();
    rootPath = "./";
    registerFonts();
    for (const char* library : LIBRARIES) libraryPaths.emplace_back(library, rootPath + "manifest/" + library + ".json");
    Assets::setLibraryPaths(libraryPaths);
    // The engine registers its libraries as preloading starts, so at this
    // point every one of them is still asked for by name.
    for (const char* library : LIBRARIES) preloadLibraryNames.emplace_back(library);
}
