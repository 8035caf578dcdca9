/*
 * Path handling as pure text work: nothing here touches the disk, and each result is a new string.
 * isInside rests on normalize, which reduces both of its arguments to one spelling so that a
 * prefix comparison is enough, and extension rests on withoutDirectory. Joining and normalizing
 * split on "/" alone, while isAbsolute and withoutDirectory accept "\" too.
 */
#include "sys/Path.h"

#include <cctype>
#include <vector>

namespace Path {

std::string join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string out(a);
    if (out.back() != '/') out += '/';
    while (!b.empty() && b.front() == '/') b.remove_prefix(1);
    out += b;
    return out;
}

std::string normalize(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The bound includes path.size(), so an empty path or a trailing "/" yields one last empty
    // part, which is skipped.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == ".") {
            // skipped
        } else if (part == "..") {
            // "a/../../b" drops "a", keeps the second ".." and gives "../b"; "/../b" gives "/b",
            // as nothing lies above the root.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);  // a relative path climbing out stays visible
        } else {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    if (out.empty()) out = absolute ? "/" : ".";
    return out;
}

bool isInside(std::string_view root, std::string_view path) {
    std::string r = normalize(root);
    std::string p = normalize(path);
    if (p == ".." || p.rfind("../", 0) == 0) return false;
    if (r == ".") return !isAbsolute(p);
    if (p == r) return true;
    // The general test below would look for "/" at p[1] and miss "/etc".
    if (r == "/") return isAbsolute(p);
    // The character after the prefix must be "/": root "mods" takes "mods/a" but not "mods2/a".
    return p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/';
}

bool isAbsolute(std::string_view path) {
    if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return true;
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           (path[2] == '/' || path[2] == '\\');
}

std::string extension(std::string_view path) {
    std::string name = withoutDirectory(path);
    std::size_t dot = name.rfind('.');
    // A leading dot starts a name, so ".config" has no extension.
    if (dot == std::string::npos || dot == 0) return "";
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string withoutDirectory(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string withValidFileNameCharacters(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // Comparing the unsigned value keeps UTF-8 bytes above 0x7F from counting as control
        // characters.
        if (u < 0x20 || u == 0x7F || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) c = '-';
    }
    return out;
}

}  // namespace Path
