#pragma once
// What a native open or save dialog is asked to show.
#include <string>
#include <vector>

#include "platform/FileFilter.h"

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::vector<FileFilter> filters;
    // Save dialogs: the proposed plain file name.
    std::string suggestedName;
    // "Save file" or "Open file" unless set.
    std::string title;
    // Absolute: the folder the dialog starts in.
    std::string startFolder;
};

// How a dialog ended.
struct FileDialogAnswer {
    enum class Kind { Chosen, Cancelled, Failed };
    Kind kind = Kind::Cancelled;
    // Chosen: the path.
    std::string path;
    // Failed: what went wrong (for the trace).
    std::string problem;
};
