/*
 * Writes the play state's counts, health and rating fields on behalf of scripts. The six count
 * callbacks give changeCount a pointer to the field and a flag for add or set, and it stores the
 * count and rates again; the health and rating callbacks only store. Without a play state the
 * writers do nothing. getColorFromHex is a plain conversion that needs no play state.
 */
#include "lua/LuaScoreCallbacks.h"

#include "PlayState.h"
#include "core/Std.h"
#include "lua/LuaArgs.h"
#include "lua/LuaColor.h"

namespace {

Ref<PlayState> playState() { return PlayState::instance.lock(); }

// Counts saturate at the 32-bit bounds instead of wrapping.
int added(int count, int amount) { return toInt32(static_cast<double>(count) + amount); }

using Counter = int PlayState::*;

// Changes one count of the play state, then rates again.
Value changeCount(const LuaArgs& args, Counter counter, bool add) {
    auto state = playState();
    if (!state) return Value();
    int amount = args.integer(0);
    // A reference into the play state, valid because the local state holds the object until the
    // function returns.
    int& count = (*state).*counter;
    // The sum is made as a double, so it cannot overflow before it is narrowed: 2147483000 plus
    // 1000 is 2147484000 and ends as 2147483647. A negative amount lowers the count.
    count = add ? added(count, amount) : amount;
    // Has to follow the store, or the rating would be worked out from the old count.
    state->RecalculateRating();
    return Value();
}

}  // namespace

Value LuaScoreCallbacks::addScore(TambleLua&, const LuaArgs& args) {
    return changeCount(args, &PlayState::songScore, true);
}
Value LuaScoreCallbacks::addMisses(TambleLua&, const LuaArgs& args) {
    return changeCount(args, &PlayState::songMisses, true);
}
Value LuaScoreCallbacks::addHits(TambleLua&, const LuaArgs& args) {
    return changeCount(args, &PlayState::songHits, true);
}
Value LuaScoreCallbacks::setScore(TambleLua&, const LuaArgs& args) {
    return changeCount(args, &PlayState::songScore, false);
}
Value LuaScoreCallbacks::setMisses(TambleLua&, const LuaArgs& args) {
    return changeCount(args, &PlayState::songMisses, false);
}
Value LuaScoreCallbacks::setHits(TambleLua&, const LuaArgs& args) {
    return changeCount(args, &PlayState::songHits, false);
}

Value LuaScoreCallbacks::setHealth(TambleLua&, const LuaArgs& args) {
    if (auto state = playState()) state->health = args.number(0);
    return Value();
}

Value LuaScoreCallbacks::addHealth(TambleLua&, const LuaArgs& args) {
    // No bounds are applied here: 1.0 plus -0.25 stores 0.75, and a sum below 0 is stored as it
    // is.
    if (auto state = playState()) state->health += args.number(0);
    return Value();
}

Value LuaScoreCallbacks::getHealth(TambleLua&, const LuaArgs&) {
    auto state = playState();
    // A script cannot tell a missing play state from a health of 0.
    return Value(state ? state->health : 0.0);
}

Value LuaScoreCallbacks::getColorFromHex(TambleLua&, const LuaArgs& args) {
    auto color = LuaColor::parse(args.text(0, "null"));
    return color ? Value(*color) : Value();
}

Value LuaScoreCallbacks::setRatingPercent(TambleLua&, const LuaArgs& args) {
    // Unlike the counts, this does not call RecalculateRating, so the call ends with the script's
    // own number in place.
    if (auto state = playState()) state->ratingPercent = args.number(0);
    return Value();
}

Value LuaScoreCallbacks::setRatingName(TambleLua&, const LuaArgs& args) {
    if (auto state = playState()) state->ratingName = args.text(0, "null");
    return Value();
}

Value LuaScoreCallbacks::setRatingFC(TambleLua&, const LuaArgs& args) {
    // Without an argument this passes on an absent text, where setRatingName stores the word
    // "null".
    if (auto state = playState()) state->ratingFC = args.text(0);
    return Value();
}
