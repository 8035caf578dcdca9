/*
 * Runs an editor's save and open dialogs through one file slot that the editor owns. Starting a
 * dialog takes the listeners off the previous one, puts a new FileReference in the slot and
 * registers three listeners, whose ids are kept here. The ending steps use those ids to detach the
 * listeners, then empty the slot. One set of ids is stored, so an instance tracks one dialog at a
 * time.
 */
#include "editors/EditorFileDialog.h"

#include "core/Json.h"
#include "core/Trace.h"
#include "platform/FileFilter.h"
#include "openfl/net/FileReference.h"
#include "sys/File.h"

namespace {

bool holdsType(const Value& value, EditorFileDialog::Holds holds) {
    using Holds = EditorFileDialog::Holds;
    switch (holds) {
        case Holds::Anything: return !value.isNull();
        case Holds::String: return value.isString();
        case Holds::Number: return value.isNumber();
        case Holds::Bool: return value.isBool();
        case Holds::List: return value.isArray();
        case Holds::NonEmptyList: return value.isArray() && value.size() > 0;
        case Holds::Record: return value.isRecord();
    }
    return false;
}

// The chosen file as a value; null when it cannot be read or is not JSON.
Value readChosen(const FileReference& file) {
    if (file.path.empty()) return Value();
    std::optional<std::string> text = File::getContent(file.path);
    if (!text) return Value();
    Json::Result parsed = Json::parse(*text);
    return parsed.ok() ? parsed.value : Value();
}

}  // namespace

std::string EditorFileDialog::suggestedFileName(std::string_view name) {
    // Both slash kinds count as separators: "songs/tea: time" is cut at index 5, leaving "tea:
    // time", which the loop turns into "tea- time". A name ending in a slash gives an empty
    // result.
    std::size_t cut = name.find_last_of("/\\");
    std::string plain(cut == std::string_view::npos ? name : name.substr(cut + 1));
    for (char& c : plain) {
        // Without the cast, bytes of 0x80 and above could be negative where char is signed, and
        // UTF-8 letters would pass the control character test and become dashes.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || std::string_view("<>:\"|?*").find(c) != std::string_view::npos) c = '-';
    }
    return plain;
}

bool EditorFileDialog::hasRequiredKeys(const Value& record, std::span<const RequiredKey> required) {
    if (!record.isRecord()) return false;
    // A key with an accepts function is judged by it alone, so holds is ignored there. An empty
    // list of keys takes any record.
    for (const RequiredKey& key : required)
        if (key.accepts ? !key.accepts(record.get(key.name)) : !holdsType(record.get(key.name), key.holds))
            return false;
    return true;
}

void EditorFileDialog::listen(FileReference& file, const char* doneType, Handlers handlers) {
    // Only the pointer is kept, so the event name must outlive the dialog. Non-null also means
    // that listeners are registered, which makes a repeated removal do nothing.
    doneType_ = doneType;
    doneId_ = file.addEventListener(doneType, std::move(handlers.done));
    cancelId_ = file.addEventListener(EventType::CANCEL, std::move(handlers.cancel));
    errorId_ = file.addEventListener(EventType::IO_ERROR, std::move(handlers.ioError));
}

void EditorFileDialog::removeListeners(const Ref<FileReference>& file) {
    if (!file || !doneType_) return;
    file->removeEventListener(doneType_, doneId_);
    file->removeEventListener(EventType::CANCEL, cancelId_);
    file->removeEventListener(EventType::IO_ERROR, errorId_);
    doneType_ = nullptr;
}

void EditorFileDialog::save(Ref<FileReference>& file, const Value& record, std::string_view suggestedName,
                            Handlers handlers) {
    // The text is made before the slot is touched, so an empty result leaves an earlier dialog and
    // its listeners as they were.
    const std::string text = Json::stringify(record, "\t");
    if (text.empty()) return;
    // Must run before the slot is replaced, because the stored ids belong to the old dialog and
    // listen overwrites them.
    removeListeners(file);
    file = makeRef<FileReference>();
    listen(*file, EventType::COMPLETE, std::move(handlers));
    file->save(text, suggestedFileName(suggestedName));
}

void EditorFileDialog::endSave(Ref<FileReference>& file) {
    removeListeners(file);
    file = nullptr;
}

void EditorFileDialog::failSave(Ref<FileReference>& file) {
    endSave(file);
    Log::trace("Problem saving file");
}

void EditorFileDialog::load(Ref<FileReference>& file, Handlers handlers) {
    const FileFilter jsonFilter("JSON", "json");
    removeListeners(file);
    file = makeRef<FileReference>();
    listen(*file, EventType::SELECT, std::move(handlers));
    file->browse({jsonFilter});
}

std::optional<Value> EditorFileDialog::takeLoaded(Ref<FileReference>& file, std::span<const RequiredKey> required) {
    removeListeners(file);
    std::optional<Value> loaded;
    if (file) {
        Value record = readChosen(*file);
        if (hasRequiredKeys(record, required)) {
            const std::string& name = file->name;
            // Drops the five characters of ".json": "intro.json" has ten, so "intro" is logged.
            // Names of five characters or fewer log as empty, which also keeps the unsigned
            // subtraction from wrapping.
            Log::trace("Successfully loaded file: " + name.substr(0, name.size() > 5 ? name.size() - 5 : 0));
            loaded = std::move(record);
        }
    }
    // Cleared only after the path and name have been read, since this may be the last reference to
    // the dialog.
    file = nullptr;
    return loaded;
}

void EditorFileDialog::cancelLoad(Ref<FileReference>& file) {
    removeListeners(file);
    file = nullptr;
    Log::trace("Cancelled file loading.");
}

void EditorFileDialog::failLoad(Ref<FileReference>& file) {
    removeListeners(file);
    file = nullptr;
    Log::trace("Problem loading file");
}
