#include "GameplayOption.h"

#include "ClientPrefs.h"
#include "core/ClassBuilder.h"
#include "core/ValueMap.h"

REFLECT_CLASS(GameplayOption, "GameplayOption", OptionRow) { c.noFactory(); }

GameplayOption::GameplayOption(std::string rowName, std::string key, const Value& rowType, const Value& rowDefault,
                               std::vector<std::string> choices)
    : OptionRow(std::move(rowName), std::move(key), rowType, rowDefault, std::move(choices)) {
    settle();
}

Value GameplayOption::getValue() const {
    if (!ClientPrefs::gameplaySettings || !variable) return Value();
    return ClientPrefs::gameplaySettings->get(Value(*variable));
}

void GameplayOption::setValue(const Value& value) {
    if (!variable) return;
    if (!ClientPrefs::gameplaySettings) ClientPrefs::gameplaySettings = ValueMap::make();
    ClientPrefs::gameplaySettings->set(Value(*variable), value);
}

bool GameplayOption::valueIsUnset(const Value& value) const {
    if (value.isNull()) return true;
    // A script or an old save may have left a value of another kind: the
    // arithmetic and the check boxes only ever see the row's own kind.
    const std::string rowKind = kind();
    if (rowKind == "bool") return !value.isBool();
    if (rowKind == "string") return !value.isString();
    return !value.isNumber();
}
