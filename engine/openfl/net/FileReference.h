#pragma once
// Open and save dialogs for the editors. The result arrives as an event
// ("select", "cancel", "complete", "ioError") on the main thread at the start
// of a later frame, never inside the call. One dialog is open at a time: a
// browse or save asked for meanwhile is answered "cancel".
//
// Where the dialog comes from is chosen once, at the first dialog of the run:
// the desktop's dialog program (zenity or kdialog, found on PATH) when there
// is a display, else the in-game file-name prompt; headless runs take the
// scripted answers of their platform unless the configuration names one.
// While a dialog is open the frame loop polls it and holds the game.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Object.h"
#include "openfl/Event.h"
#include "platform/FileDialogRequest.h"

class FileReference : public Object, public EventDispatcher {
public:
    // After "select" or "complete": the chosen file's name and its full path.
    std::string name;
    std::string path;

    // Shows an open dialog. True when the request was taken (its answer,
    // possibly "cancel", follows as an event); false without a platform.
    bool browse(const std::vector<FileFilter>& filters = {});
    // Shows a save dialog proposing suggestedName (see plainFileName); the
    // text is written as UTF-8 to the chosen path through a temporary file
    // in its folder, renamed over it.
    bool save(const std::string& text, const std::string& suggestedName = "");

    // True from a request until its event was dispatched.
    bool pending() const { return pending_; }

    // The last path segment with characters invalid in Windows file names
    // (and control characters) replaced by "-"; "", "." and ".." give "file".
    static std::string plainFileName(const std::string& suggested);
    // Writes text to target through a temporary file renamed over it; on
    // failure the target is left as it was and error says why.
    static bool writeReplacing(const std::string& target, const std::string& text, std::string& error);

    // The frame loop: reads a running dialog program's answer (never waits).
    static void pollDialogs();
    // True while a dialog program or the prompt is open (the game is held).
    static bool dialogOpen();
    // Ends a running dialog program and forgets the chosen backend (exit,
    // and between tests).
    static void closeDialogs();

    // The in-game prompt, installed by the game object: shows the request
    // with startPath in its field and calls done once with the answer.
    using Prompt = std::function<void(const FileDialogRequest& request, const std::string& startPath,
                                      std::function<void(const FileDialogAnswer&)> done)>;
    static void setPrompt(Prompt prompt);

private:
    void request(FileDialogRequest request, const std::string* text);
    // Dispatches eventType at the start of the next frame (setting name and
    // path first when chosen is given).
    void finish(const std::string& eventType, const std::string& chosen = "");
    void answered(const FileDialogAnswer& answer);

    bool pending_ = false;
    // The request being answered: a save's text, and the folder it started in.
    bool saving_ = false;
    std::string text_;
    std::string startedIn_;
};
