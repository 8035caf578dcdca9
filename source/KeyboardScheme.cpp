#include "KeyboardScheme.h"

#include "core/EnumInfo.h"

const EnumInfo& keyboardSchemeEnumInfo() {
    static const EnumInfo& info = EnumInfo::define("KeyboardScheme", {"Solo", "None"});
    return info;
}

std::string_view keyboardSchemeName(KeyboardScheme scheme) {
    const auto& names = keyboardSchemeEnumInfo().names;
    auto index = static_cast<std::size_t>(scheme);
    return index < names.size() ? std::string_view(names[index]) : std::string_view();
}
