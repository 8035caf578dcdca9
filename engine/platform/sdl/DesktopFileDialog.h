#pragma once
// Native open/save dialogs on desktops without one built into SDL: a dialog
// helper (zenity, else kdialog) started directly, without a shell, its
// arguments passed as separate strings. Blocks until the dialog closes.
#include <optional>
#include <string>

#include "platform/FileDialogRequest.h"

namespace DesktopFileDialog {
// The chosen path; nothing when dismissed or when no helper is installed.
std::optional<std::string> run(const FileDialogRequest& request);
}  // namespace DesktopFileDialog
