// Every screen of the game can be rebuilt by resetState: a state class that
// could not be would reset into nothing.
#include <gtest/gtest.h>

#include "flixel/FlxG.h"

namespace {

TEST(StatesReset, EveryGameStateCanBeRebuilt) {
    EXPECT_EQ(FlxG::statesThatCannotReset(), std::vector<std::string>{});
}

}  // namespace
