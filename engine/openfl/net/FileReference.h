#pragma once
// Open and save dialogs for the editors. The dialog may block while it is
// open; its result arrives as an event ("select", "cancel", "complete",
// "ioError") on the main thread at the start of a later frame, never inside
// the call. One dialog at a time per object.
#include <string>
#include <vector>

#include "core/Object.h"
#include "openfl/Event.h"
#include "platform/FileFilter.h"

class FileReference : public Object, public EventDispatcher {
public:
    // After "select": the chosen file's name and its full path.
    std::string name;
    std::string path;

    // Shows an open dialog; false when one of this object's dialogs is
    // still pending.
    bool browse(const std::vector<FileFilter>& filters = {});
    // Shows a save dialog proposing suggestedName (reduced to a plain file
    // name); the text is written as UTF-8 to the chosen path.
    bool save(const std::string& text, const std::string& suggestedName = "");

    bool pending() const { return pending_; }

    // A name safe to propose: no folders, no characters file systems refuse.
    static std::string plainFileName(const std::string& suggested);

private:
    void finish(const std::string& eventType);

    bool pending_ = false;
};
