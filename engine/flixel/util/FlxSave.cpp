#include "flixel/util/FlxSave.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/ClassBuilder.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"
#include "flixel/util/SaveCodec.h"
#include "platform/ApplicationMeta.h"
#include "platform/Runtime.h"
#include "sys/File.h"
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
    std::string company = folderName(ApplicationInfo::meta.get("company"), "engine");
    std::string file = folderName(ApplicationInfo::meta.get("file"), "game");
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

// Temporary files of a slot are "<slot file>.tmp-XXXXXX": one per write, so
// two writers never share one.
std::string temporaryPrefix(const std::string& file) { return file + ".tmp-"; }

bool sameFile(int fd, const std::string& path) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Removes the temporary files of the slot that no writer holds: a writer
// keeps its own locked until it is renamed, and a killed writer's lock dies
// with it.
void removeStrayTemporaries(const std::string& file) {
    fs::path folder = fs::path(file).parent_path();
    std::string prefix = fs::path(temporaryPrefix(file)).filename().string();
    std::error_code ec;
    std::vector<std::string> strays;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
            strays.push_back(it->path().string());
    }
    for (const std::string& stray : strays) {
        int fd = ::open(stray.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, stray)) ::unlink(stray.c_str());
        ::close(fd);
    }
}

// A fresh temporary file beside file, created and locked by this writer;
// -1 when none can be made.
int createTemporary(const std::string& file, std::string& temporary, std::string& error) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = temporaryPrefix(file) + "XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            error = errnoText();
            return -1;
        }
        // Another writer's clean-up may have taken the file between its
        // creation and the lock: then it is no longer linked, and a new one is made.
        struct stat status {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &status) == 0 && status.st_nlink > 0) {
            ::fchmod(fd, 0644);
            temporary = name.data();
            return fd;
        }
        ::close(fd);
    }
    error = "no temporary file could be kept";
    return -1;
}

bool writeAll(int fd, const std::string& text) {
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, at, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes text to file through a temporary sibling of its own: write, fsync,
// rename. The slot always holds one writer's whole content.
bool writeAtomically(const std::string& file, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    removeStrayTemporaries(file);
    std::string temporary;
    int fd = createTemporary(file, temporary, error);
    if (fd < 0) return false;
    // The lock is held until the rename, so no clean-up takes the file.
    auto fail = [&] {
        error = errnoText();
        ::unlink(temporary.c_str());
        ::close(fd);
        return false;
    };
    if (!writeAll(fd, text) || ::fsync(fd) != 0) return fail();
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail();
    ::close(fd);
    // The rename itself reaches the disk with the folder's entry.
    int dir = ::open(fs::path(file).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Damaged slots kept aside: "<slot file>.corrupt-<UTC time>-<n>", the newest few.
constexpr std::size_t keptDamagedCopies = 5;

std::string corruptPrefix(const std::string& file) { return file + ".corrupt-"; }

// The counters of the kept copies whose names start with prefix.
int highestCounter(const std::string& prefix) {
    fs::path folder = fs::path(prefix).parent_path();
    std::string start = fs::path(prefix).filename().string();
    int highest = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() == start.size() + 4 && name.compare(0, start.size(), start) == 0)
            highest = std::max(highest, std::atoi(name.c_str() + start.size() + 1));
    }
    return highest;
}

// Moves file aside under a name after every earlier copy's; "" when it cannot.
std::string keepAside(const std::string& file, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string prefix = corruptPrefix(file) + stamp;
    for (int n = highestCounter(prefix) + 1; n <= 999; ++n) {
        char counter[8];
        std::snprintf(counter, sizeof counter, "-%03d", n);
        std::string aside = prefix + counter;
        // A link fails where the name exists, so no kept copy is replaced.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            ::unlink(file.c_str());
            return aside;
        }
        if (errno != EEXIST) {
            error = errnoText();
            return "";
        }
    }
    error = "too many damaged copies this second";
    return "";
}

void removeOldDamagedCopies(const std::string& file) {
    fs::path folder = fs::path(file).parent_path();
    std::string prefix = fs::path(corruptPrefix(file)).filename().string();
    std::vector<fs::path> copies;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) copies.push_back(it->path());
    }
    if (copies.size() <= keptDamagedCopies) return;
    std::sort(copies.begin(), copies.end());  // the names sort by time
    for (std::size_t i = 0; i + keptDamagedCopies < copies.size(); ++i) fs::remove(copies[i], ec);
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
    const std::string& configured = Runtime::config().saveRoot;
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
    fs::file_status status = fs::symlink_status(file_, ec);
    if (!fs::exists(status)) return;
    if (fs::is_symlink(status)) status = fs::status(file_, ec);
    if (!fs::is_regular_file(status)) {
        Log::engine("Save slot " + file_ + " is not a file; it loads empty and cannot be written");
        return;
    }
    const std::optional<std::string> text = File::readAll(file_);
    if (!text) {
        Log::engine("Save slot could not be read: " + file_);
        return;
    }
    Json::Result parsed = Json::parse(*text);
    if (parsed.ok() && parsed.value.isRecord()) {
        data = SaveCodec::decode(parsed.value).asRecord();
        if (!data) data = ValueRecord::make();
        return;
    }
    // Damaged: start empty and keep the file for the player (or a bug report).
    std::string reason = parsed.error ? parsed.error->describe() : std::string("not an object");
    std::string error;
    std::string aside = keepAside(file_, error);
    if (aside.empty()) {
        Log::engine("Save slot " + file_ + " is damaged (" + reason + "); it could not be kept aside (" + error +
                    ") and the next save replaces it");
        return;
    }
    Log::engine("Save slot " + file_ + " is damaged (" + reason + "); kept as " + aside);
    removeOldDamagedCopies(file_);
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
