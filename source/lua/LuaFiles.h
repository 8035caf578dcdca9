#pragma once
// The files scripts name. Every name goes through the path check of Paths
// (reads below "assets/" or "mods/", writes below "mods/" alone), and then
// through the real location: the symbolic links of the part of the path
// that exists are followed, and the result must still lie below the real
// folder of an allowed root (strictly below "mods/" for writes). Named
// pipes, sockets and devices are refused too, since opening them can block.
// A refused name behaves as a missing file and leaves one trace line
// "Rejected path: " + the name.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct lua_State;

class LuaFiles {
public:
    enum class Access { Read, Write };

    // A script file larger than this is not read.
    static constexpr std::size_t MAX_SCRIPT_BYTES = 64u << 20;

    // The checked, normalised path, or nothing when refused.
    static std::optional<std::string> confine(std::string_view path, Access access);
    // The whole content of a regular file (path already checked); nothing
    // when it is missing, not a regular file, too large or unreadable.
    static std::optional<std::string> read(const std::string& path);

    // Lua side, for the host and its library functions. Neither raises a
    // Lua error; each needs a few free stack slots.
    //
    // Replaces the string at (positive) index by its checked path: 1. Leaves the stack
    // as it was and answers 0 when the name is refused, or -1 with an error
    // value pushed when the state ran out of memory.
    static int confineArgument(lua_State* L, int index, Access access);
    // Compiles the text file path as a chunk named "@" + the checked path and
    // pushes it: 1. A missing or refused file pushes "cannot open " + path
    // and answers 0; a compile error pushes its message and answers -1.
    static int pushChunk(lua_State* L, std::string_view path);
};
