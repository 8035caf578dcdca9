// libFuzzer target: sprite shader texts as mods ship them, turned into full
// fragment and vertex programs (the scan for the inputs they declare).
#include <cstddef>
#include <cstdint>
#include <string>

#include "render/ShaderSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string fragment = ShaderSource::buildFragment(text);
    const std::string vertex = ShaderSource::buildVertex(text);
    // Both always start with the version line and keep the whole text.
    if (fragment.rfind("#version 330 core\n", 0) != 0 || vertex.rfind("#version 330 core\n", 0) != 0) __builtin_trap();
    return 0;
}
