#pragma once
// The window, clock and operating-system services the engine runs on. Two
// backends: SDL (a real window) and headless (virtual clock, injected input).
#include <optional>
#include <string>
#include <vector>

#include "platform/FileDialogRequest.h"
#include "platform/PlatformEvent.h"

struct WindowAttributes {
    std::string title;
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool borderless = false;
    bool fullscreen = false;
    bool hidden = false;
    bool vsync = false;
    // True when the window needs a GL context (rendering).
    bool openGL = true;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Opens the one window (and its GL context); throws when it cannot.
    virtual void openWindow(const WindowAttributes& attributes) = 0;
    virtual bool hasWindow() const = 0;
    // True when a GL 3.3 context is current.
    virtual bool hasGL() const = 0;

    virtual void pollEvents(std::vector<PlatformEvent>& out) = 0;

    // Monotonic seconds since the platform started.
    virtual double now() = 0;
    virtual void sleepUntil(double time) = 0;

    virtual void present() = 0;

    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    virtual void setFullscreen(bool fullscreen) = 0;
    virtual bool fullscreen() const = 0;
    virtual void setTitle(const std::string& title) = 0;

    // A modal box with one OK button.
    virtual void showMessageBox(const std::string& caption, const std::string& text) = 0;

    virtual bool headless() const = 0;

    // Shows or hides the system mouse cursor over the window.
    virtual void setCursorVisible(bool visible) { (void)visible; }
    // The operating system's text input (typed characters, input methods):
    // on only while a text field has the focus.
    virtual void startTextInput() {}
    virtual void stopTextInput() {}

    // A modal information box (Application.window.alert).
    virtual void showAlert(const std::string& caption, const std::string& text) { showMessageBox(caption, text); }
    // Clipboard text; nothing when the clipboard is empty or holds no text.
    virtual std::optional<std::string> clipboardText() { return std::nullopt; }
    virtual void setClipboardText(const std::string& text) { (void)text; }
    // Hands an already checked web address to the system's URL handler.
    virtual bool openURL(const std::string& url) {
        (void)url;
        return false;
    }
    // A dialog answered at once without a person (headless runs answer
    // from a script); the desktop's own dialogs run as FileDialogProgram.
    virtual FileDialogAnswer runFileDialog(const FileDialogRequest& request) {
        (void)request;
        return {};
    }
};
