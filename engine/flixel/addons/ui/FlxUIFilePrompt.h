#pragma once
// The in-game file-name prompt, for desktops without a dialog program: a
// title, one field holding a path, "OK" and "Cancel", drawn above everything.
// ENTER is OK, ESCAPE Cancel. While it is open it has the keyboard, the text
// input and the mouse to itself (the game object hands it every such event).
// A relative path is taken from the start folder; saving over a file asks
// once more; a folder or an empty name keeps it open with a message; opening
// needs an existing file.
#include <functional>
#include <string>

#include "core/Object.h"
#include "platform/FileDialogRequest.h"

class FlxCamera;
class FlxKeyboard;
class FlxMouse;
class FlxSprite;
class FlxText;
class FlxUIButton;
class FlxUIInputText;
struct PlatformEvent;
template <class T>
class FlxTypedGroup;
class FlxBasic;

class FlxUIFilePrompt : public Object {
public:
    using Done = std::function<void(const FileDialogAnswer&)>;

    FlxUIFilePrompt();
    ~FlxUIFilePrompt() override;

    void open(const FileDialogRequest& request, const std::string& startPath, Done done);
    bool isOpen() const { return open_; }
    // Closes it as cancelled (the game ends).
    void dismiss();

    // Input while open, with the pointer in game pixels.
    void handleKey(int key, bool down, bool repeat, bool ctrl, bool shift);
    void handleText(const std::string& text);
    void handleMouseMove(double gameX, double gameY);
    void handleMouseButton(int button, bool down);

    // One frame of the prompt's own widgets.
    void update(double elapsed);
    // Draws into its own camera, which the frame composes last.
    void draw();
    const Ref<FlxCamera>& camera() const { return camera_; }

    // The field (tests).
    const Ref<FlxUIInputText>& field() const { return field_; }
    // The one-line message ("" when none).
    std::string message() const;

private:
    void build();
    void confirm();
    void close(const FileDialogAnswer& answer);
    void showMessage(const std::string& text);

    Ref<FlxKeyboard> keys_;
    Ref<FlxMouse> mouse_;
    Ref<FlxCamera> camera_;
    Ref<FlxTypedGroup<FlxBasic>> members_;
    Ref<FlxSprite> back_;
    Ref<FlxText> title_;
    Ref<FlxText> message_;
    Ref<FlxUIInputText> field_;
    Ref<FlxUIButton> ok_;
    Ref<FlxUIButton> cancel_;
    FileDialogRequest request_;
    std::string startFolder_;
    Done done_;
    bool open_ = false;
    // Waiting for the second OK of "Replace <name>?".
    std::string replacing_;
    bool okClicked_ = false;
    bool cancelClicked_ = false;
};
