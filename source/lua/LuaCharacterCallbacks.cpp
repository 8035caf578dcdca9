/*
 * Turns the name in a script's first argument into a group or character of the running play state,
 * then reads, moves or animates it. The position callbacks go through groupNamed and the animation
 * ones through characterNamed. Both look the target up afresh on each call, so nothing is kept
 * between calls and a replaced character is picked up at once.
 */
#include "lua/LuaCharacterCallbacks.h"

#include <string>

#include "Boyfriend.h"
#include "Character.h"
#include "PlayState.h"
#include "core/StringTools.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "lua/LuaArgs.h"

namespace {

// Lower-casing makes "Dad" and "DAD" the same name. A missing argument reads as "null", which
// matches no branch and so selects the player.
std::string lowerName(const LuaArgs& args) { return StringTools::toLowerCase(args.text(0, "null")); }

bool isGirlfriend(const std::string& name) { return name == "gf" || name == "girlfriend"; }

// The group a position callback moves.
Ref<FlxSpriteGroup> groupNamed(const LuaArgs& args) {
    auto state = PlayState::instance.lock();
    if (!state) return nullptr;
    std::string name = lowerName(args);
    if (isGirlfriend(name)) return state->gfGroup;
    if (name == "dad" || name == "opponent") return state->dadGroup;
    return state->boyfriendGroup;
}

// The character an animation callback addresses ("opponent" is the player here).
Ref<Character> characterNamed(const LuaArgs& args) {
    auto state = PlayState::instance.lock();
    if (!state) return nullptr;
    std::string name = lowerName(args);
    if (isGirlfriend(name)) return state->gf;
    if (name == "dad") return state->dad;
    return state->boyfriend;
}

}  // namespace

Value LuaCharacterCallbacks::getCharacterX(TambleLua&, const LuaArgs& args) {
    auto group = groupNamed(args);
    return Value(group ? group->x : 0.0);
}

Value LuaCharacterCallbacks::setCharacterX(TambleLua&, const LuaArgs& args) {
    if (auto group = groupNamed(args)) group->setX(args.number(1));
    return Value();
}

Value LuaCharacterCallbacks::getCharacterY(TambleLua&, const LuaArgs& args) {
    auto group = groupNamed(args);
    return Value(group ? group->y : 0.0);
}

Value LuaCharacterCallbacks::setCharacterY(TambleLua&, const LuaArgs& args) {
    if (auto group = groupNamed(args)) group->setY(args.number(1));
    return Value();
}

// Only an animation the character has offsets for is played.
Value LuaCharacterCallbacks::characterPlayAnim(TambleLua&, const LuaArgs& args) {
    auto character = characterNamed(args);
    std::string animation = args.text(1, "null");
    // Arguments count from 0, so the flag is the script's third one. An animation without offsets
    // is dropped before playAnim, leaving the current one alone.
    if (character && character->animOffsets.contains(animation)) character->playAnim(animation, args.flag(2));
    return Value();
}

Value LuaCharacterCallbacks::characterDance(TambleLua&, const LuaArgs& args) {
    if (auto character = characterNamed(args)) character->dance();
    return Value();
}
