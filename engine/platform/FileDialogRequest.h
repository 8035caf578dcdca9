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
};
