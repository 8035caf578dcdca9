#include "lua/LuaRandomCallbacks.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/Std.h"
#include "core/StringTools.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxMath.h"
#include "flixel/math/FlxRandom.h"
#include "lua/LuaArgs.h"

namespace {

// The values an exclusion text lists. Whole numbers: each trimmed piece read
// as an integer, a piece that is none counting as 0 (so the empty text
// leaves out 0). Numbers: a piece that is none leaves out nothing.
std::vector<int> excludedInts(const std::string& text) {
    std::vector<int> values;
    for (const std::string& piece : StringTools::split(text, ","))
        values.push_back(Std::parseInt(StringTools::trim(piece)).value_or(0));
    return values;
}

std::vector<double> excludedFloats(const std::string& text) {
    std::vector<double> values;
    for (const std::string& piece : StringTools::split(text, ",")) {
        double value = Std::parseFloat(StringTools::trim(piece));
        if (!std::isnan(value)) values.push_back(value);
    }
    return values;
}

}  // namespace

Value LuaRandomCallbacks::getRandomInt(TambleLua&, const LuaArgs& args) {
    int min = args.integer(0);
    int max = args.integer(1, FlxMath::MAX_VALUE_INT);
    if (!FlxG::random) return Value(min);
    return Value(FlxG::random->int_(min, max, excludedInts(args.text(2, ""))));
}

Value LuaRandomCallbacks::getRandomFloat(TambleLua&, const LuaArgs& args) {
    double min = args.number(0);
    double max = args.number(1, 1);
    if (!FlxG::random) return Value(min);
    return Value(FlxG::random->float_(min, max, excludedFloats(args.text(2, ""))));
}

Value LuaRandomCallbacks::getRandomBool(TambleLua&, const LuaArgs& args) {
    return Value(FlxG::random && FlxG::random->bool_(args.number(0, 50)));
}
