/*
 * Runs open and save dialogs through one of three backends and reports the outcome as an event.
 * request() settles the backend; then the scripted answer, the polled dialog program or the
 * prompt's callback leads to answered(), which writes a save's text and has finish() post the
 * event. The shared Dialogs state holds the one open dialog with a weak reference to its owner, so
 * an object dropped meanwhile gets no answer. A program's answer arrives only through
 * pollDialogs(), which has to be called repeatedly.
 */
#include "openfl/net/FileReference.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/Runtime.h"
#include "core/Trace.h"
#include "platform/FileDialogProgram.h"
#include "platform/Platform.h"
#include "sys/Path.h"

namespace {

enum class Backend { Scripted, Program, Prompt };

// The run's one open dialog and what it was asked for.
struct Dialogs {
    // Set once the backend is settled; closeDialogs() clears it, so the next request chooses
    // again.
    bool chosen = false;
    Backend backend = Backend::Scripted;
    FileDialogProgram::Tool tool = FileDialogProgram::Tool::Zenity;
    // Empty when the tool was not found, which request() answers with an I/O error.
    std::string programPath;
    // The folder of the last file chosen in this run.
    std::string lastFolder;

    bool open = false;
    WeakRef<FileReference> owner;
    std::unique_ptr<FileDialogProgram> program;
    // Each answer belongs to one request: a late prompt answer for an
    // earlier one is ignored.
    unsigned serial = 0;
};

Dialogs& dialogs() {
    static Dialogs d;
    return d;
}

FileReference::Prompt& promptHook() {
    static FileReference::Prompt prompt;
    return prompt;
}

std::string environment(const char* name) {
    // An unset variable reads as empty, since building a string from a null pointer is undefined.
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool namesKde(std::string desktop) {
    std::transform(desktop.begin(), desktop.end(), desktop.begin(), [](unsigned char c) { return std::toupper(c); });
    // XDG_CURRENT_DESKTOP can list several names separated by colons, so the text is searched:
    // "ubuntu:kde" matches.
    return desktop.find("KDE") != std::string::npos;
}

void chooseBackend() {
    Dialogs& d = dialogs();
    if (d.chosen) return;
    d.chosen = true;
    using Tool = FileDialogProgram::Tool;
    const std::string searchPath = environment("PATH");
    // Selects the tool even when it isn't on PATH, so a configured tool that is absent gives an
    // error instead of being swapped for another.
    auto useProgram = [&](Tool tool) {
        d.backend = Backend::Program;
        d.tool = tool;
        d.programPath = FileDialogProgram::findOnPath(FileDialogProgram::toolName(tool), searchPath);
    };
    switch (Runtime::config().fileDialog) {
        case EngineConfig::FileDialog::Zenity:
            useProgram(Tool::Zenity);
            return;
        case EngineConfig::FileDialog::Kdialog:
            useProgram(Tool::Kdialog);
            return;
        case EngineConfig::FileDialog::Prompt:
            d.backend = Backend::Prompt;
            return;
        case EngineConfig::FileDialog::Auto:
            break;
    }
    if (Runtime::platform().headless()) {
        d.backend = Backend::Scripted;
        return;
    }
    const bool display = !environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty();
    if (display) {
        const bool kde = namesKde(environment("XDG_CURRENT_DESKTOP"));
        // The desktop's own tool is tried first, and the other one serves when it is absent.
        for (Tool tool : kde ? std::vector<Tool>{Tool::Kdialog, Tool::Zenity} : std::vector<Tool>{Tool::Zenity, Tool::Kdialog}) {
            std::string found = FileDialogProgram::findOnPath(FileDialogProgram::toolName(tool), searchPath);
            if (found.empty()) continue;
            d.backend = Backend::Program;
            d.tool = tool;
            d.programPath = found;
            return;
        }
    }
    d.backend = Backend::Prompt;
}

std::string startFolder() {
    const Dialogs& d = dialogs();
    if (!d.lastFolder.empty()) return d.lastFolder;
    std::error_code error;
    // The error_code form doesn't throw when the working directory can't be read; the empty result
    // then becomes the root.
    std::string here = std::filesystem::current_path(error).string();
    return here.empty() ? "/" : here;
}

// The chosen path made absolute (a relative one is taken from the start folder).
std::string absoluteFrom(const std::string& chosen, const std::string& folder) {
    if (!chosen.empty() && chosen.front() == '/') return Path::normalize(chosen);
    // For example, "a.txt" with the folder "/home/maps" becomes "/home/maps/a.txt".
    return Path::normalize(Path::join(folder, chosen));
}

}  // namespace

std::string FileReference::plainFileName(const std::string& suggested) {
    std::string name = Path::withValidFileNameCharacters(Path::withoutDirectory(suggested));
    if (name.empty() || name == "." || name == "..") name = "file";
    return name;
}

bool FileReference::writeReplacing(const std::string& target, const std::string& text, std::string& error) {
    const std::filesystem::path file(target);
    const std::string folder = file.parent_path().empty() ? std::string(".") : file.parent_path().string();
    // Placed beside the target because rename can't cross file systems. For /maps/a.txt the
    // pattern is /maps/.a.txt.XXXXXX, and mkstemp fills in the Xs.
    std::string temporary = folder + "/." + file.filename().string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The new file keeps the mode of the one it replaces, else the usual one.
    struct stat old {};
    // mkstemp opens the file to its owner only, so the mode has to be set explicitly.
    if (::stat(target.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        // The mask can only be read by setting it, so it is cleared and put back at once. A mask
        // of 022 gives mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        // write may take only part of the text, so the loop goes on from done and repeats a call
        // that a signal interrupted.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            ok = false;
    }
    // Flushed before the rename, so the data is handed to the disk before the target's name points
    // to it.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (!ok) error = std::strerror(errno);
    // close can report a late write error. It runs after a failure too, but then the first error
    // is the one kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

void FileReference::setPrompt(Prompt prompt) { promptHook() = std::move(prompt); }

bool FileReference::dialogOpen() { return dialogs().open; }

void FileReference::closeDialogs() {
    Dialogs& d = dialogs();
    d.program.reset();  // terminates and reaps a running program
    d.open = false;
    d.owner.reset();
    d.chosen = false;
    d.lastFolder.clear();
    // A prompt that is still showing now holds an old serial, so its answer is dropped.
    ++d.serial;
}

void FileReference::pollDialogs() {
    Dialogs& d = dialogs();
    // A prompt has no program to poll; it answers through its callback.
    if (!d.open || !d.program) return;
    FileDialogProgram::Result result = d.program->poll();
    using Kind = FileDialogProgram::Result::Kind;
    if (result.kind == Kind::Running) return;
    FileDialogAnswer answer;
    if (result.kind == Kind::Chosen) {
        answer.kind = FileDialogAnswer::Kind::Chosen;
        answer.path = result.text;
    } else if (result.kind == Kind::Cancelled) {
        answer.kind = FileDialogAnswer::Kind::Cancelled;
    } else {
        answer.kind = FileDialogAnswer::Kind::Failed;
        answer.problem = result.text;
    }
    d.program.reset();
    d.open = false;
    // The locked reference keeps the owner alive through answered(), and the slot is already free
    // by then.
    Ref<FileReference> owner = d.owner.lock();
    d.owner.reset();
    if (owner) owner->answered(answer);
}

void FileReference::finish(const std::string& eventType, const std::string& chosen) {
    // Dispatched at the start of a later frame, and only while the object lives.
    Runtime::postToMainThread([weak = weakSelf<FileReference>(), eventType, chosen] {
        Ref<FileReference> self = weak.lock();
        if (!self) return;
        // Cleared before the dispatch, so a listener can start another request on the same object.
        self->pending_ = false;
        // Cancel and error events pass no path and leave the earlier name and path in place.
        if (!chosen.empty()) {
            self->path = chosen;
            self->name = Path::withoutDirectory(chosen);
        }
        self->dispatchEvent(Event(eventType));
    });
}

bool FileReference::browse(const std::vector<FileFilter>& filters) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.filters = filters;
    request.title = "Open file";
    if (!Runtime::hasPlatform()) return false;
    this->request(std::move(request), nullptr);
    return true;
}

bool FileReference::save(const std::string& text, const std::string& suggestedName) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.suggestedName = plainFileName(suggestedName);
    request.title = "Save file";
    if (!Runtime::hasPlatform()) return false;
    this->request(std::move(request), &text);
    return true;
}

void FileReference::request(FileDialogRequest request, const std::string* text) {
    Dialogs& d = dialogs();
    // The object's own request counts too, because its event may still be waiting after the dialog
    // has closed.
    if (d.open || pending_) {
        Log::engine("A file dialog is already open: this one is answered \"cancel\"");
        pending_ = true;
        finish(EventType::CANCEL);
        return;
    }
    pending_ = true;
    // The pointer marks a save, not the text's length, so an empty text is still written as an
    // empty file.
    saving_ = text != nullptr;
    text_ = text ? *text : std::string();
    chooseBackend();
    request.startFolder = startFolder();
    // Kept because a relative answer is resolved against this folder later.
    startedIn_ = request.startFolder;
    if (d.backend == Backend::Scripted) {
        // The platform's answer is returned by this call, so the dialog is never marked open; the
        // event is still posted for later.
        answered(Runtime::platform().runFileDialog(request));
        return;
    }
    if (d.backend == Backend::Program) {
        const char* tool = FileDialogProgram::toolName(d.tool);
        auto program = std::make_unique<FileDialogProgram>();
        if (d.programPath.empty()) {
            Log::engine(std::string("The file dialog ") + tool + " was not found on PATH");
            finish(EventType::IO_ERROR);
            return;
        }
        if (!program->start(d.programPath, FileDialogProgram::arguments(d.tool, request, request.startFolder))) {
            finish(EventType::IO_ERROR);
            return;
        }
        // Stored only after a successful start, so pollDialogs() never sees a program that failed
        // to start.
        d.program = std::move(program);
        d.open = true;
        d.owner = weakSelf<FileReference>();
        return;
    }
    if (!promptHook()) {
        Log::engine("No file prompt is available");
        finish(EventType::IO_ERROR);
        return;
    }
    // The state is set before the prompt is called, so an answer given before that call returns is
    // accepted as well.
    d.open = true;
    d.owner = weakSelf<FileReference>();
    const unsigned serial = ++d.serial;
    const std::string startPath = Path::join(request.startFolder, request.suggestedName);
    // With the folder /maps and the name a.txt, a save starts from /maps/a.txt and an open from
    // /maps/ alone.
    promptHook()(request, request.kind == FileDialogRequest::Kind::Save ? startPath : request.startFolder + "/",
                 [serial](const FileDialogAnswer& answer) {
                     Dialogs& dd = dialogs();
                     // The open test also drops a repeated answer, which would carry the same
                     // serial.
                     if (serial != dd.serial || !dd.open) return;
                     dd.open = false;
                     Ref<FileReference> owner = dd.owner.lock();
                     dd.owner.reset();
                     if (owner) owner->answered(answer);
                 });
}

void FileReference::answered(const FileDialogAnswer& answer) {
    switch (answer.kind) {
        case FileDialogAnswer::Kind::Cancelled:
            finish(EventType::CANCEL);
            return;
        case FileDialogAnswer::Kind::Failed:
            Log::engine("The file dialog failed: " + answer.problem);
            finish(EventType::IO_ERROR);
            return;
        case FileDialogAnswer::Kind::Chosen:
            break;
    }
    if (answer.path.empty()) {
        Log::engine("The file dialog named no file");
        finish(EventType::IO_ERROR);
        return;
    }
    const std::string chosen = absoluteFrom(answer.path, startedIn_);
    // Remembered before the write, so even a failed save moves the next dialog's start folder.
    dialogs().lastFolder = std::filesystem::path(chosen).parent_path().string();
    if (!saving_) {
        finish(EventType::SELECT, chosen);
        return;
    }
    std::string error;
    // The file is written here, before the event is posted, so it is in place when "complete"
    // reaches the listeners.
    if (!writeReplacing(chosen, text_, error)) {
        Log::engine("The file could not be written: " + chosen + " (" + error + ")");
        text_.clear();
        finish(EventType::IO_ERROR);
        return;
    }
    text_.clear();
    finish(EventType::COMPLETE, chosen);
}
