// A texture-atlas export: "Animation.json" and "spritemap.json" (the input
// split at its first NUL byte) read and baked into frames, as a character
// using the export does. Refused exports throw the export's error.
#include <cstring>
#include <stdexcept>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "animateatlas/AtlasFrameMaker.h"
#include "core/Json.h"

FUZZ_TARGET(textureatlas) {
    FuzzSupport::Sandbox sandbox;
    std::string_view input = FuzzTargets::text(data, size);
    std::size_t split = input.find('\0');
    if (split == std::string_view::npos) return;
    Json::Result animation = Json::parse(input.substr(0, split));
    Json::Result spritemap = Json::parse(input.substr(split + 1));
    if (!animation.ok() || !spritemap.ok()) return;
    try {
        AtlasFrameMaker::constructFrom(animation.value, spritemap.value, FuzzSupport::sheet());
    } catch (const std::exception&) {
        // The export's own error: what a player sees as an export that cannot be baked.
    }
}
