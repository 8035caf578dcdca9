#include "openfl/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>

#include "core/Trace.h"
#include "render/GlyphCache.h"
#include "sys/DataFiles.h"

std::string Font::defaultFamily;

namespace {

// The device alias every game may register its default font under.
const std::string SANS = "_sans";

struct Registry {
    std::map<std::string, std::string> families;
    std::set<std::string> traced;
    std::map<std::string, bool> loads;  // file → opens as a font face
};

Registry& registry() {
    static Registry instance;
    return instance;
}

bool isFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool opensAsFont(const std::string& file) {
    auto [it, added] = registry().loads.try_emplace(file, false);
    if (!added) return it->second;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return it->second = true;  // the renderer reports it
    FT_Face face = nullptr;
    it->second = FT_New_Face(library, file.c_str(), 0, &face) == 0;
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return it->second;
}

void traceOnce(const std::string& name, const std::string& line) {
    if (registry().traced.insert(name).second) Log::engine(line);
}

// The file behind a name that is not a family: "" when there is none.
std::string fileNamed(const std::string& nameOrPath) {
    std::optional<std::string> file = DataFiles::check(nameOrPath);
    if (!file) registry().traced.insert(nameOrPath);  // refused: the rule wrote the trace
    return file.value_or("");
}

}  // namespace

void Font::registerFont(const std::string& familyName, const std::string& filePath) {
    Registry& r = registry();
    r.families[familyName] = filePath;
    // A name looked up before it was registered now finds its font.
    r.traced.erase(familyName);
}

void Font::registerFontData(const std::string& familyName, std::span<const unsigned char> bytes) {
    // One name per distinct font in memory, which the glyph cache opens.
    std::string key = "embedded:" + std::to_string(reinterpret_cast<std::uintptr_t>(bytes.data())) + ":" +
                      std::to_string(bytes.size());
    GlyphCache::addMemoryFont(key, bytes);
    Registry& r = registry();
    r.families[familyName] = key;
    r.traced.erase(familyName);
}

const std::string& Font::defaultFontFile() {
    // The engine's own open font, from the system's font packages.
    static const std::string file = [] {
        for (const char* candidate : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"})
            if (isFile(candidate)) return std::string(candidate);
        return std::string();
    }();
    return file;
}

std::string Font::resolve(const std::string& nameOrPath) {
    Registry& r = registry();
    // The game's own fonts first ("_sans" as its alias table names it), the
    // system's font last.
    auto fallback = [&r]() -> std::string {
        const std::string* aliases[] = {&SANS, &defaultFamily};
        for (const std::string* alias : aliases) {
            if (alias->empty()) continue;
            auto it = r.families.find(*alias);
            if (it == r.families.end()) continue;
            if (GlyphCache::hasMemoryFont(it->second)) return it->second;
            if (isFile(it->second) && opensAsFont(it->second)) return it->second;
        }
        return defaultFontFile();
    };
    if (nameOrPath.empty() || nameOrPath == SANS || (!defaultFamily.empty() && nameOrPath == defaultFamily))
        return fallback();
    if (r.traced.count(nameOrPath)) return fallback();
    std::string file;
    auto it = r.families.find(nameOrPath);
    // A font held in memory (embedded in the program) answers for itself.
    if (it != r.families.end() && GlyphCache::hasMemoryFont(it->second)) return it->second;
    if (it != r.families.end() && isFile(it->second)) file = it->second;
    else file = fileNamed(nameOrPath);
    if (file.empty()) {
        traceOnce(nameOrPath, "font not found, using the default font: " + nameOrPath);
        return fallback();
    }
    if (!opensAsFont(file)) {
        traceOnce(nameOrPath, "font could not be loaded, using the default font: " + file);
        return fallback();
    }
    return file;
}

void Font::reset() {
    Registry& r = registry();
    r.families.clear();
    r.traced.clear();
    r.loads.clear();
}
