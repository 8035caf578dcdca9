// The JSON reader: any text parses or is refused with a position, what it
// reads writes back as text it reads again, and blanks after the text change
// nothing (numbers near the end are read by the full route, the same numbers
// with text after them by a quicker one: both must give the same values).
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/Json.h"

FUZZ_TARGET(json) {
    FuzzSupport::Sandbox sandbox;
    const std::string_view text = FuzzTargets::text(data, size);
    Json::Result parsed = Json::parse(text);
    Json::Result padded = Json::parse(std::string(text) + std::string(80, ' '));
    if (parsed.ok() != padded.ok()) std::abort();
    if (!parsed.ok()) {
        if (parsed.error->line < 1 || parsed.error->column < 1) std::abort();
        return;
    }
    if (Json::stringify(parsed.value) != Json::stringify(padded.value)) std::abort();
    for (const char* indent : {"", "\t"})
        if (!Json::parse(Json::stringify(parsed.value, indent)).ok()) std::abort();
}
