#pragma once
// Stage files as the loaders and menus see them.
#include <optional>
#include <string>

class StageData {
public:
    // The asset directory the stage file of the last loaded chart asks for
    // (empty when its stage has no file); null until a chart is loaded and
    // again once LoadingState has taken it.
    static std::optional<std::string> forceNextDirectory;
};
