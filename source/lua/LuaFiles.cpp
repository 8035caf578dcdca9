/*
 * Decides which files a script may touch, reads them whole and compiles them. A name passes
 * confine first, which checks its text, then its real location, then its file type; read relies on
 * that having happened. pushChunk chains confine, read and a protected compile, while
 * confineArgument only swaps a checked path into the Lua stack. Both catch C++ exceptions, which
 * must not travel through Lua's frames.
 */
#include "lua/LuaFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <span>
#include <vector>

#include <lua.hpp>

#include "Paths.h"
#include "core/Trace.h"
#include "lua/LuaProtect.h"

namespace fs = std::filesystem;

namespace {

// Where path (relative, normalised) really leads: the longest part that
// exists with its links followed, then the rest as written. Nothing for a
// dangling link or a loop of links.
std::optional<fs::path> realLocation(const std::string& path) {
    std::error_code ec;
    fs::path base = fs::current_path(ec);
    if (ec) return std::nullopt;
    std::vector<fs::path> parts;
    for (const auto& part : fs::path(path)) parts.push_back(part);
    std::size_t existing = parts.size();
    // Drops parts from the end until the prefix exists. For "mods/a/new.txt" with only "mods/a" on
    // disk, existing goes from 3 to 2.
    for (; existing > 0; --existing) {
        fs::path prefix = base;
        for (std::size_t i = 0; i < existing; ++i) prefix /= parts[i];
        // Looks at the link itself, not its target, so a dangling link counts as existing and
        // makes canonical fail below instead of being passed over as a new name.
        auto status = fs::symlink_status(prefix, ec);
        if (!ec && status.type() != fs::file_type::not_found) break;
    }
    fs::path prefix = base;
    for (std::size_t i = 0; i < existing; ++i) prefix /= parts[i];
    fs::path real = fs::canonical(prefix, ec);
    if (ec) return std::nullopt;
    for (std::size_t i = existing; i < parts.size(); ++i) real /= parts[i];
    return real;
}

bool isBelow(const fs::path& real, const fs::path& root, bool strictly) {
    // Compares whole path parts: from root /g/mods, /g/mods/a gives "a", /g/mods2 gives "../mods2"
    // and the root itself gives ".".
    fs::path relative = real.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return false;
    return !(strictly && relative == ".");
}

bool insideRealRoots(const std::string& path, LuaFiles::Access access) {
    auto real = realLocation(path);
    if (!real) return false;
    std::span<const std::string_view> roots =
        access == LuaFiles::Access::Write ? std::span<const std::string_view>(Paths::SCRIPT_WRITE_ROOTS)
                                          : std::span<const std::string_view>(Paths::CONTENT_ROOTS);
    for (std::string_view root : roots) {
        std::error_code ec;
        // The root is resolved too, so a root that is itself a link still matches. A root that
        // does not exist is skipped.
        fs::path realRoot = fs::canonical(fs::path(root), ec);
        if (!ec && isBelow(*real, realRoot, access == LuaFiles::Access::Write)) return true;
    }
    return false;
}

// Files whose opening could block or reach a device.
bool isSpecialFile(const std::string& path) {
    struct stat info {};
    // A file that does not exist yet is not special, so a write can create it.
    if (::stat(path.c_str(), &info) != 0) return false;
    return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// Borrows its pointers: the text and name must outlive the protected run.
struct Chunk {
    const char* data;
    std::size_t size;
    const char* name;
};

int loadChunkJob(lua_State* L, void* data) {
    const auto* chunk = static_cast<const Chunk*>(data);
    // Mode "t" accepts source text only and refuses precompiled chunks. On failure the message is
    // already on the stack for lua_error, so this must run under LuaProtect.
    if (luaL_loadbufferx(L, chunk->data, chunk->size, chunk->name, "t") != 0) return lua_error(L);
    return 1;
}

}  // namespace

std::optional<std::string> LuaFiles::confine(std::string_view path, Access access) {
    auto checked = access == Access::Write ? Paths::confine(path, Paths::SCRIPT_WRITE_ROOTS) : Paths::confine(path);
    if (!checked) return std::nullopt;
    if (!insideRealRoots(*checked, access) || isSpecialFile(*checked)) {
        Log::trace("Rejected path: " + std::string(path));
        return std::nullopt;
    }
    return checked;
}

std::optional<std::string> LuaFiles::read(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting if a pipe now stands at this path; fstat then judges
    // the file really opened.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> content;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::size_t>(info.st_size) <= MAX_SCRIPT_BYTES) {
        std::string text;
        char buffer[16384];
        bool failed = false;
        for (;;) {
            ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got == 0) break;
            if (got < 0) {
                failed = true;
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
            // Checked again while reading, as the file can grow after fstat.
            if (text.size() > MAX_SCRIPT_BYTES) {
                failed = true;
                break;
            }
        }
        if (!failed) content = std::move(text);
    }
    ::close(fd);
    return content;
}

int LuaFiles::confineArgument(lua_State* L, int index, Access access) {
    try {
        std::size_t size = 0;
        const char* name = lua_tolstring(L, index, &size);
        auto checked = confine(std::string_view(name ? name : "", size), access);
        if (!checked) return 0;
        if (!LuaProtect::pushText(L, *checked)) return -1;
        // Pops the pushed copy into index. A negative index would by now point at another slot.
        lua_replace(L, index);
        return 1;
    } catch (const std::exception&) {
        LuaProtect::pushText(L, "not enough memory");
        return -1;
    }
}

int LuaFiles::pushChunk(lua_State* L, std::string_view path) {
    try {
        auto checked = confine(path, Access::Read);
        auto code = checked ? read(*checked) : std::nullopt;
        if (!code) {
            LuaProtect::pushText(L, "cannot open " + std::string(path));
            return 0;
        }
        // The leading "@" tells Lua the chunk name is a file name, which its error messages then
        // show.
        std::string name = "@" + *checked;
        Chunk chunk{code->data(), code->size(), name.c_str()};
        return LuaProtect::run(L, loadChunkJob, &chunk, 0, 1) == 0 ? 1 : -1;
    } catch (const std::exception&) {
        LuaProtect::pushText(L, "not enough memory");
        return -1;
    }
}
