/*
 * Ties an option row to the ClientPrefs field it names, reading and writing that field directly so
 * the row holds no copy of the value.
 */
#include "options/Option.h"

#include "ClientPrefs.h"
#include "core/ClassBuilder.h"

REFLECT_CLASS(Option, "options.Option", OptionRow) {
    c.noFactory();
    c.field("description", &Option::description);
}

Option::Option(std::string rowName, std::string rowDescription, std::string field, const Value& rowType,
               const Value& rowDefault, std::vector<std::string> choices)
    : OptionRow(std::move(rowName), std::move(field), rowType, rowDefault, std::move(choices)),
      description(std::move(rowDescription)) {
    // Called here because virtual calls made inside OptionRow's constructor would not reach this
    // class's getValue and setValue.
    settle();
}

Value Option::getValue() const { return variable ? ClientPrefs::getProperty(*variable) : Value(); }

void Option::setValue(const Value& value) {
    if (variable) ClientPrefs::setProperty(*variable, value);
}
