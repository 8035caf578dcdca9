#include "openfl/text/Font.h"

#include <filesystem>
#include <map>
#include <set>

#include "core/Trace.h"
#include "flixel/system/FlxAssets.h"

namespace {

struct Registry {
    std::map<std::string, std::string> families;
    std::set<std::string> traced;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

bool isFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

void Font::registerFont(const std::string& familyName, const std::string& filePath) {
    registry().families[familyName] = filePath;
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
    if (nameOrPath.empty() || nameOrPath == "_sans" || nameOrPath == FlxAssets::FONT_DEFAULT)
        return defaultFontFile();
    if (isFile(nameOrPath)) return nameOrPath;
    Registry& r = registry();
    auto it = r.families.find(nameOrPath);
    if (it != r.families.end() && isFile(it->second)) return it->second;
    if (r.traced.insert(nameOrPath).second) Log::engine("font not found, using the default font: " + nameOrPath);
    return defaultFontFile();
}

void Font::reset() {
    registry().families.clear();
    registry().traced.clear();
}
