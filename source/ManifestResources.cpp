#include "ManifestResources.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <span>

#include "EmbeddedFonts.h"
#include "core/ClassBuilder.h"
#include "core/Json.h"
#include "core/ScriptError.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"
#include "openfl/text/Font.h"
#include "openfl/utils/Assets.h"
#include "sys/File.h"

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

std::string readFile(const std::string& path) { return File::readAll(path).value_or(""); }

// The family and style names stored inside a font.
struct FaceNames {
    std::string family;
    std::string style;
};

std::optional<FaceNames> faceNames(std::span<const unsigned char> bytes) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    std::optional<FaceNames> names;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) == 0) {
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
    // The content pack's extra names ("_sans" and the like) first, so that the
    // embedded fonts' own names below never depend on them.
    registerAliases(rootPath);
    for (const EmbeddedFont& font : EmbeddedFonts::all()) {
        const std::string file = font.file;
        // By file: serves when no file of that name is on disk.
        Font::registerFontData("assets/fonts/" + file, font.bytes);
        if (auto names = faceNames(font.bytes); names && !names->family.empty()) {
            Font::registerFontData(names->family, font.bytes);
            if (!names->style.empty()) Font::registerFontData(names->family + " " + names->style, font.bytes);
        } else {
            Log::engine("embedded font does not load: " + file);
        }
        // The family names the game's texts use for these two.
        if (file == "vcr.ttf") Font::registerFontData("VCR OSD Mono", font.bytes);
        if (file == "pixel.otf") {
            Font::registerFontData("Pixel Arial 11 Bold", font.bytes);
            Font::registerFontData("Pixel Arial 11", font.bytes);
        }
    }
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
