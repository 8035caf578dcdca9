// The JSON reader: any text parses or is refused with a position, and what
// it reads writes back as text it reads again.
#include <cstdlib>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/Json.h"

FUZZ_TARGET(json) {
    FuzzSupport::Sandbox sandbox;
    Json::Result parsed = Json::parse(FuzzTargets::text(data, size));
    if (!parsed.ok()) {
        if (parsed.error->line < 1 || parsed.error->column < 1) std::abort();
        return;
    }
    for (const char* indent : {"", "\t"})
        if (!Json::parse(Json::stringify(parsed.value, indent)).ok()) std::abort();
}
