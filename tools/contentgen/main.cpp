// Writes the default content pack into a game folder:
//   make_content <game folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {
bool writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_content <game folder>\n");
        return 2;
    }
    fs::path root = argv[1];
    bool ok = true;
    for (const char* library : {"videos", "songs", "shared", "default"}) {
        std::string manifest = std::string("{\"name\":\"") + library + "\",\"assets\":[]}\n";
        ok &= writeText(root / "manifest" / (std::string(library) + ".json"), manifest);
    }
    fs::create_directories(root / "assets");
    ok &= writeText(root / "mods" / "modsList.txt", "");
    if (!ok) {
        std::fprintf(stderr, "make_content: could not write below %s\n", root.string().c_str());
        return 1;
    }
    return 0;
}
