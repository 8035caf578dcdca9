#pragma once
// The text of a save slot: JSON whose numbers keep their type (a Float is
// always written with "." or an exponent, so 1.0 reads back as a Float) and
// whose Maps are tagged {"$map": [[key, value], ...]}. Objects, functions,
// classes and enum values cannot be stored: they are left out of Records and
// Maps and written as null inside Arrays.
#include <string>

#include "core/Value.h"

namespace SaveCodec {

struct Encoded {
    std::string text;
    // Values that could not be stored.
    int dropped = 0;
};

Encoded encode(const Value& value);
// Turns parsed JSON back into save values ("$map" records become Maps).
Value decode(const Value& parsed);

}  // namespace SaveCodec
