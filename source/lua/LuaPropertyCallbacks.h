#pragma once
// The callbacks that read and write the game by name: fields along dotted
// paths of the current instance (the play state, or the game-over overlay
// while the player is dead), statics of registered classes, members of
// groups and lists, and places in the draw order.
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaPropertyCallbacks {
public:
    // "getProperty" (path) / "setProperty" (path, value): one piece is a
    // field of the current instance; with more, the first piece may be a
    // script sprite or text tag.
    static Value getProperty(TambleLua& host, const LuaArgs& args);
    static Value setProperty(TambleLua& host, const LuaArgs& args);
    // "getPropertyFromClass" (class, path) / "setPropertyFromClass" (class,
    // path, value): statics of a listed class and what they hold.
    static Value getPropertyFromClass(TambleLua& host, const LuaArgs& args);
    static Value setPropertyFromClass(TambleLua& host, const LuaArgs& args);
    // "getPropertyFromGroup" (field, index, property) / "setPropertyFromGroup"
    // (field, index, property, value): one member of an engine group or one
    // entry of a list held by a field of the current instance.
    static Value getPropertyFromGroup(TambleLua& host, const LuaArgs& args);
    static Value setPropertyFromGroup(TambleLua& host, const LuaArgs& args);
    // "removeFromGroup" (field, index, keep alive).
    static Value removeFromGroup(TambleLua& host, const LuaArgs& args);
    // "getObjectOrder" (name) / "setObjectOrder" (name, position): places in
    // the current instance's member list.
    static Value getObjectOrder(TambleLua& host, const LuaArgs& args);
    static Value setObjectOrder(TambleLua& host, const LuaArgs& args);
};
