#pragma once
// A save slot: named fields stored as type-tagged JSON in
// "<save root>/<path>/<name>.json". Writes are atomic (a temporary file of
// the write's own is written, flushed to disk and renamed over the slot), so
// a crash mid-save or a second writer leaves one whole content, never a
// broken file; temporaries of killed writes are removed at the next write.
// A slot file that does not parse loads as empty and is kept aside as
// "<name>.json.corrupt-<UTC time>-<n>" (the newest few are kept).
#include <functional>
#include <string>
#include <string_view>

#include "core/Object.h"
#include "core/Value.h"

class FlxSave : public Object {
public:
    REFLECTED_CLASS()
    // The slot's fields; null until bound.
    RecordRef data;

    // Binds to a slot (names and paths are sanitised) and loads it when the
    // file exists. False when no save folder is available.
    bool bind(const std::string& name, const std::string& path = "");
    bool isBound() const { return bound_; }
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // The slot's file.
    const std::string& filePath() const { return file_; }

    // Writes data to the slot; false (and one trace) when it cannot.
    bool flush(int minFileSize = 0, const std::function<void(bool)>& onComplete = nullptr);
    // Deletes the slot's file and empties data.
    bool erase();
    // Flushes and unbinds.
    void close();
    // Unbinds without writing.
    void destroy();

    // EngineConfig.saveRoot (--save-root=DIR) or the per-user data folder of
    // the application; "" when neither is available.
    static std::string saveRoot();
    // Characters outside [A-Za-z0-9 ._-] become "_".
    static std::string sanitizeName(std::string_view name);
    // As sanitizeName, keeping "/" as the separator and dropping empty, "."
    // and ".." segments.
    static std::string sanitizePath(std::string_view path);

private:
    void load();

    std::string name_;
    std::string path_;
    std::string file_;
    bool bound_ = false;
};
