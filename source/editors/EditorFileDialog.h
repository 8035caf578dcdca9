#pragma once
// The one way every editor goes through the save and open dialogs. Each
// editor keeps its own `_file` and its own handlers (onSaveComplete,
// onLoadComplete and the rest) and calls these steps from them, so the
// listeners, the log lines and the checks of a chosen file are the same
// everywhere.
//
// Saving writes tab-indented JSON and reports nothing but a trace line when
// the write fails. Loading logs "Successfully loaded file: <name>",
// "Cancelled file loading." or "Problem loading file"; a chosen file that
// cannot be read, is not JSON, has no object at its root or lacks a
// required key (or holds it with another type) changes nothing and logs
// nothing of its own.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Ref.h"
#include "core/Value.h"
#include "openfl/Event.h"

class FileReference;

class EditorFileDialog {
public:
    using Handler = std::function<void(const Event&)>;

    // The three handlers of one dialog: "complete" (save) or "select"
    // (open), then "cancel", then "ioError".
    struct Handlers {
        Handler done;
        Handler cancel;
        Handler ioError;
    };

    // What a required key must hold (besides not being null).
    enum class Holds { Anything, String, Number, Bool, List, NonEmptyList, Record };
    struct RequiredKey {
        std::string_view name;
        Holds holds = Holds::Anything;
        // When given, decides in place of holds (a reader's own notion of
        // a field, such as a text that may be written as a number).
        bool (*accepts)(const Value&) = nullptr;
    };

    // A handler that calls owner's method while owner lives.
    template <class T>
    static Handler bind(T& owner, void (T::*method)(const Event&)) {
        WeakRef<T> weak = owner.template weakSelf<T>();
        return [weak, method](const Event& event) {
            if (Ref<T> self = weak.lock()) ((*self).*method)(event);
        };
    }

    // Saves record as tab-indented JSON: nothing happens for an empty text;
    // otherwise file becomes a new dialog proposing suggestedName.
    void save(Ref<FileReference>& file, const Value& record, std::string_view suggestedName, Handlers handlers);
    // Every save handler: all three listeners off, the dialog forgotten.
    void endSave(Ref<FileReference>& file);
    // The "ioError" save handler: endSave and a trace line.
    void failSave(Ref<FileReference>& file);

    // Opens the open dialog filtered on JSON files.
    void load(Ref<FileReference>& file, Handlers handlers);
    // The "select" handler: the chosen file's record when it passes the
    // required keys (after the success line); the dialog is forgotten in
    // every case.
    std::optional<Value> takeLoaded(Ref<FileReference>& file, std::span<const RequiredKey> required);
    // The "cancel" and "ioError" load handlers.
    void cancelLoad(Ref<FileReference>& file);
    void failLoad(Ref<FileReference>& file);

    // The name proposed to the save dialog: the last path segment, with
    // characters that file names may not hold turned into "-".
    static std::string suggestedFileName(std::string_view name);
    // Whether record holds every required key, not null and of its type.
    static bool hasRequiredKeys(const Value& record, std::span<const RequiredKey> required);

private:
    void listen(FileReference& file, const char* doneType, Handlers handlers);
    void removeListeners(const Ref<FileReference>& file);

    const char* doneType_ = nullptr;
    ListenerId doneId_ = 0;
    ListenerId cancelId_ = 0;
    ListenerId errorId_ = 0;
};
