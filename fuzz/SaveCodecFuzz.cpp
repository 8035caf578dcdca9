// A save slot's text: parsed and decoded into save values, which encode
// again into text that decodes.
#include <cstdlib>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/Json.h"
#include "flixel/util/SaveCodec.h"

FUZZ_TARGET(savecodec) {
    FuzzSupport::Sandbox sandbox;
    Json::Result parsed = Json::parse(FuzzTargets::text(data, size));
    if (!parsed.ok()) return;
    Value decoded = SaveCodec::decode(parsed.value);
    SaveCodec::Encoded encoded = SaveCodec::encode(decoded);
    if (!Json::parse(encoded.text).ok()) std::abort();
}
