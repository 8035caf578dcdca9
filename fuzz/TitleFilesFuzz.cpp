// The title screen's two files: the layout (JSON) before the first NUL byte
// of the input and the intro text after it. The layout is read through its
// typed accessors; each intro pair is shown and cleared as the intro does.
#include <algorithm>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "TitleState.h"
#include "core/Json.h"
#include "flixel/FlxG.h"
#include "flixel/group/FlxTypedGroup.h"

FUZZ_TARGET(titlefiles) {
    FuzzSupport::Sandbox sandbox;
    if (!FlxG::bitmap) FlxG::initServices();
    const std::string_view input = FuzzTargets::text(data, size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    const std::string_view layout = input.substr(0, split);
    const std::string_view intro = split < input.size() ? input.substr(split + 1) : std::string_view();

    auto title = makeRef<TitleState>();
    title->titleJSON = Json::parseOrNull(layout, "images/gfDanceTitle.json");
    for (const char* key : {"bpm", "gfx", "gfy", "startx", "starty"}) title->layoutNumber(key);
    title->layoutBackground();

    title->credGroup = makeRef<FlxGroup>();
    title->textGroup = makeRef<FlxGroup>();
    const auto pairs = TitleState::parseIntroText(intro);
    for (std::size_t i = 0; i < pairs.size() && i < 16; ++i) {
        const std::vector<std::string>& pair = pairs[i];
        if (pair.empty()) continue;
        title->createCoolText({pair[0]});
        if (pair.size() > 1) title->addMoreText(pair[1]);
        title->deleteCoolText();
    }
    title->destroy();
}
