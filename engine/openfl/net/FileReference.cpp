#include "openfl/net/FileReference.h"

#include <fstream>

#include "core/Trace.h"
#include "platform/FileDialogRequest.h"
#include "platform/Platform.h"
#include "platform/Runtime.h"
#include "sys/Path.h"

std::string FileReference::plainFileName(const std::string& suggested) {
    std::string name = Path::withoutDirectory(suggested);
    for (char& c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) c = '_';
    }
    if (name.empty() || name == "." || name == "..") name = "file";
    return name;
}

void FileReference::finish(const std::string& eventType) {
    // Dispatched at the start of a later frame, and only while the object lives.
    Runtime::postToMainThread([weak = weakSelf<FileReference>(), eventType] {
        Ref<FileReference> self = weak.lock();
        if (!self) return;
        self->pending_ = false;
        self->dispatchEvent(Event(eventType));
    });
}

bool FileReference::browse(const std::vector<FileFilter>& filters) {
    if (pending_ || !Runtime::hasPlatform()) return false;
    pending_ = true;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.filters = filters;
    std::optional<std::string> chosen = Runtime::platform().runFileDialog(request);
    if (!chosen || chosen->empty()) {
        finish(EventType::CANCEL);
        return true;
    }
    path = *chosen;
    name = Path::withoutDirectory(*chosen);
    finish(EventType::SELECT);
    return true;
}

bool FileReference::save(const std::string& text, const std::string& suggestedName) {
    if (pending_ || !Runtime::hasPlatform()) return false;
    pending_ = true;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.suggestedName = plainFileName(suggestedName);
    std::optional<std::string> chosen = Runtime::platform().runFileDialog(request);
    if (!chosen || chosen->empty()) {
        finish(EventType::CANCEL);
        return true;
    }
    std::ofstream out(*chosen, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        Log::engine("The file could not be written: " + *chosen);
        finish(EventType::IO_ERROR);
        return true;
    }
    path = *chosen;
    name = Path::withoutDirectory(*chosen);
    finish(EventType::COMPLETE);
    return true;
}
