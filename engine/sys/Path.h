#pragma once
// Path text helpers ("/" separators).
#include <string>
#include <string_view>

namespace Path {
// a + "/" + b without doubled separators; an empty part is left out.
std::string join(std::string_view a, std::string_view b);
// Collapses "//" and "." segments and resolves ".." against earlier
// segments (".." that climbs above a relative start is kept).
std::string normalize(std::string_view path);
// True when path, normalized, is root itself or lies below it.
bool isInside(std::string_view root, std::string_view path);
// True for "/x" (and drive letters "C:/x" or "C:\x").
bool isAbsolute(std::string_view path);
// The extension without the dot, lower case ("" when none).
std::string extension(std::string_view path);
// The last segment ("a/b.txt" -> "b.txt").
std::string withoutDirectory(std::string_view path);
// Characters Windows refuses in a file name (<>:"/\|?* and control
// characters) replaced by "-"; everything else kept.
std::string withValidFileNameCharacters(std::string_view name);
}  // namespace Path
