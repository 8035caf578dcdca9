#include "flixel/util/FlxSave.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Application.h"
#include "app/Engine.h"
#include "core/ClassBuilder.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"
#include "flixel/util/SaveCodec.h"
#include "sys/Path.h"

namespace fs = std::filesystem;

REFLECT_CLASS(FlxSave, "flixel.util.FlxSave", Object) {
    c.readOnly("data", &FlxSave::data);
    c.property("isBound", &FlxSave::isBound);
    c.property("name", [](FlxSave& s) { return s.name(); });
    c.property("path", [](FlxSave& s) { return s.path(); });
    // Binding and writing reach files: scripts use their own save functions.
}

namespace {

bool allowedChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' ||
           c == '_' || c == '-';
}

std::string folderName(std::string text, const char* fallback) {
    text = FlxSave::sanitizeName(text);
    return text.empty() || text == "." || text == ".." ? fallback : text;
}

std::string perUserFolder() {
    std::string company = folderName(Application::meta.get("company"), "engine");
    std::string file = folderName(Application::meta.get("file"), "game");
    if (char* pref = SDL_GetPrefPath(company.c_str(), file.c_str())) {
        std::string folder = pref;
        SDL_free(pref);
        return folder;
    }
    // SDL could not make the folder: the same place by hand.
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && Path::isAbsolute(xdg))
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = Path::join(home, ".local/share");
    return base.empty() ? std::string() : Path::join(Path::join(base, company), file);
}

std::string errnoText() { return std::strerror(errno); }

// Writes text to file through a temporary sibling: write, fsync, rename.
bool writeAtomically(const std::string& file, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    std::string temporary = file + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errnoText();
        return false;
    }
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, at, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errnoText();
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = errnoText();
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = errnoText();
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    int dir = ::open(fs::path(file).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

std::string FlxSave::sanitizeName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (!allowedChar(c)) c = '_';
    return out;
}

std::string FlxSave::sanitizePath(std::string_view path) {
    std::string out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string segment = sanitizeName(path.substr(start, end - start));
        if (!segment.empty() && segment != "." && segment != "..") {
            if (!out.empty()) out += '/';
            out += segment;
        }
        start = end + 1;
    }
    return out;
}

std::string FlxSave::saveRoot() {
    const std::string& configured = Engine::config().saveRoot;
    return configured.empty() ? perUserFolder() : configured;
}

bool FlxSave::bind(const std::string& name, const std::string& path) {
    destroy();
    std::string cleanName = sanitizeName(name);
    if (cleanName.empty()) {
        Log::engine("A save slot needs a name");
        return false;
    }
    std::string root = saveRoot();
    if (root.empty()) {
        Log::engine("No folder for save slots");
        return false;
    }
    name_ = cleanName;
    path_ = sanitizePath(path);
    file_ = Path::join(Path::join(root, path_), name_ + ".json");
    data = ValueRecord::make();
    bound_ = true;
    load();
    return true;
}

void FlxSave::load() {
    std::error_code ec;
    if (!fs::is_regular_file(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        Log::engine("Save slot could not be read: " + file_);
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Json::Result parsed = Json::parse(text.str());
    if (parsed.ok() && parsed.value.isRecord()) {
        data = SaveCodec::decode(parsed.value).asRecord();
        if (!data) data = ValueRecord::make();
        return;
    }
    // Damaged: start empty and keep the file for the player (or a bug report).
    std::string aside = file_ + ".corrupt";
    fs::rename(file_, aside, ec);
    Log::engine("Save slot " + file_ + " is damaged (" +
                (parsed.error ? parsed.error->describe() : std::string("not an object")) + "); kept as " + aside);
}

bool FlxSave::flush(int minFileSize, const std::function<void(bool)>& onComplete) {
    (void)minFileSize;
    bool ok = false;
    if (!bound_ || !data) {
        Log::engine("Save slot flushed before it was bound");
    } else {
        SaveCodec::Encoded encoded = SaveCodec::encode(Value(data));
        if (encoded.dropped > 0)
            Log::engine("Save slot " + name_ + ": " + std::to_string(encoded.dropped) +
                        " value(s) cannot be saved and were left out");
        std::string error;
        ok = writeAtomically(file_, encoded.text, error);
        if (!ok) Log::engine("Save slot " + file_ + " could not be written: " + error);
    }
    if (onComplete) onComplete(ok);
    return ok;
}

bool FlxSave::erase() {
    if (!bound_) return false;
    std::error_code ec;
    fs::remove(file_, ec);
    data = ValueRecord::make();
    return !ec;
}

void FlxSave::close() {
    if (bound_) flush();
    destroy();
}

void FlxSave::destroy() {
    bound_ = false;
    data = nullptr;
    name_.clear();
    path_.clear();
    file_.clear();
}
