#include "Control.h"

#include "core/EnumInfo.h"

const EnumInfo& controlEnumInfo() {
    static const EnumInfo& info = EnumInfo::define(
        "Control", {"UI_UP", "UI_LEFT", "UI_RIGHT", "UI_DOWN", "NOTE_UP", "NOTE_LEFT", "NOTE_RIGHT", "NOTE_DOWN",
                    "RESET", "ACCEPT", "BACK", "PAUSE"});
    return info;
}

std::string_view controlName(Control control) {
    const auto& names = controlEnumInfo().names;
    auto index = static_cast<std::size_t>(control);
    return index < names.size() ? std::string_view(names[index]) : std::string_view();
}
