/*
 * Runs a small modal window with its own keyboard, mouse and camera, and hands one
 * FileDialogAnswer to the function given to open(). The handle methods feed the private devices
 * and queue typed input for the field. update() lends those devices to FlxG while the widgets run,
 * puts the game's back, then acts on ENTER, ESCAPE or the flags set by the buttons. confirm()
 * checks the path and either leaves a message or ends in close(), as dismiss() does.
 */
#include "flixel/addons/ui/FlxUIFilePrompt.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/text/FlxText.h"
#include "sys/Path.h"

namespace {

constexpr double WIDTH = 460;
constexpr double HEIGHT = 120;

enum class Kind { Missing, File, Folder, Other };

// Anything stat cannot read counts as Missing, whatever the reason. stat follows symbolic links,
// so a link to a folder is a Folder.
Kind kindOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Kind::Missing;
    if (S_ISREG(info.st_mode)) return Kind::File;
    if (S_ISDIR(info.st_mode)) return Kind::Folder;
    return Kind::Other;
}

}  // namespace

FlxUIFilePrompt::FlxUIFilePrompt() = default;

FlxUIFilePrompt::~FlxUIFilePrompt() {
    if (members_) members_->destroy();
}

// Runs at the first open() and the widgets are then reused. Positions come from the game size at
// that time: 1280 x 720 puts the panel at 410, 300.
void FlxUIFilePrompt::build() {
    keys_ = makeRef<FlxKeyboard>();
    mouse_ = makeRef<FlxMouse>();
    camera_ = makeRef<FlxCamera>(0, 0, FlxG::width, FlxG::height, 1);
    camera_->bgColor = 0x00000000;
    members_ = makeRef<FlxTypedGroup<FlxBasic>>();
    const double left = std::round((FlxG::width - WIDTH) / 2), top = std::round((FlxG::height - HEIGHT) / 2);
    auto shade = makeRef<FlxSprite>();
    shade->makeGraphic(FlxG::width, FlxG::height, 0x99000000);
    back_ = makeRef<FlxSprite>(left, top);
    back_->makeGraphic(static_cast<int>(WIDTH), static_cast<int>(HEIGHT), 0xFFE8E8F0);
    title_ = makeRef<FlxText>(left + 10, top + 8, WIDTH - 20, "", 12);
    title_->setColor(0xFF000000);
    field_ = makeRef<FlxUIInputText>(left + 10, top + 36, WIDTH - 20, "", 8);
    field_->broadcastToFlxUI = false;
    message_ = makeRef<FlxText>(left + 10, top + 58, WIDTH - 20, "", 8);
    message_->setColor(0xFFB00000);
    // The buttons just set flags; update() acts on them after the group has finished, so the
    // prompt never closes in the middle of its widgets' update.
    ok_ = makeRef<FlxUIButton>(left + WIDTH - 180, top + HEIGHT - 30, "OK", [this] { okClicked_ = true; });
    cancel_ = makeRef<FlxUIButton>(left + WIDTH - 90, top + HEIGHT - 30, "Cancel", [this] { cancelClicked_ = true; });
    ok_->broadcastToFlxUI = cancel_->broadcastToFlxUI = false;
    // The list is also the drawing order: the shade goes first so that it dims the game and not
    // the panel. A scroll factor of 0 pins the parts to the screen.
    for (const Ref<FlxBasic>& part : std::vector<Ref<FlxBasic>>{shade, back_, title_, field_, message_, ok_, cancel_}) {
        part->setCameras({camera_});
        if (auto object = std::dynamic_pointer_cast<FlxObject>(part)) object->scrollFactor->set(0, 0);
        members_->add(part);
    }
}

void FlxUIFilePrompt::open(const FileDialogRequest& request, const std::string& startPath, Done done) {
    if (!members_) build();
    request_ = request;
    startFolder_ = request.startFolder;
    done_ = std::move(done);
    open_ = true;
    replacing_.clear();
    okClicked_ = cancelClicked_ = false;
    title_->setText(request.kind == FileDialogRequest::Kind::Save ? "Save file" : "Open file");
    showMessage("");
    field_->setText(startPath);
    // setText() keeps the old caret index, so the caret is moved to the end of the start path
    // here.
    field_->setCaretIndex(field_->length());
    // Keys still marked as held from the last time the prompt was open are forgotten.
    keys_->reset();
    // Starts the private mouse where the game's pointer is, so a click made before any movement
    // lands in the right place.
    if (FlxG::mouse) mouse_->handleMove(FlxG::mouse->screenX, FlxG::mouse->screenY);
    field_->setHasFocus(true);
}

void FlxUIFilePrompt::dismiss() {
    if (open_) close(FileDialogAnswer{FileDialogAnswer::Kind::Cancelled, "", ""});
}

std::string FlxUIFilePrompt::message() const { return message_ ? message_->text() : std::string(); }

void FlxUIFilePrompt::showMessage(const std::string& text) {
    if (message_) message_->setText(text);
}

void FlxUIFilePrompt::handleKey(int key, bool down, bool repeat, bool ctrl, bool shift) {
    if (!open_) return;
    keys_->handleKey(key, down, repeat);
    // Releases update the key state above but are not typed input. Repeated key-downs are queued,
    // so holding BACKSPACE goes on deleting.
    if (!down || key < 0) return;
    FlxUITypedInput input;
    input.key = key;
    input.ctrl = ctrl;
    input.shift = shift;
    FlxUI::queueTypedInput(std::move(input));
}

void FlxUIFilePrompt::handleText(const std::string& text) {
    if (!open_) return;
    FlxUITypedInput input;
    input.isText = true;
    input.text = text;
    // Text arrives without modifier state, so CONTROL is looked up in the prompt's own keyboard;
    // the field drops text marked with it.
    input.ctrl = keys_->checkStatus(FlxKey::CONTROL, FlxInputState::PRESSED);
    FlxUI::queueTypedInput(std::move(input));
}

void FlxUIFilePrompt::handleMouseMove(double gameX, double gameY) {
    if (open_) mouse_->handleMove(gameX, gameY);
}

void FlxUIFilePrompt::handleMouseButton(int button, bool down) {
    if (open_) mouse_->handleButton(button, down);
}

void FlxUIFilePrompt::update(double elapsed) {
    if (!open_) return;
    // The prompt's widgets read its own keyboard and mouse.
    Ref<FlxKeyboard> gameKeys = FlxG::keys;
    Ref<FlxMouse> gameMouse = FlxG::mouse;
    // From here to the restore below there must be no early return, or the game would be left with
    // the prompt's devices.
    FlxG::keys = keys_;
    FlxG::mouse = mouse_;
    mouse_->visible = gameMouse ? gameMouse->visible : true;
    // The field reads queued input only while it has the focus.
    if (!field_->hasFocus()) field_->setHasFocus(true);
    // A press elsewhere must not end the field's focus: it is the prompt's only field.
    members_->update(elapsed);
    if (!field_->hasFocus()) field_->setHasFocus(true);
    // Both keys are read before advance(), which moves the keyboard on to its next step.
    const bool enter = keys_->checkStatus(FlxKey::ENTER, FlxInputState::JUST_PRESSED);
    const bool escape = keys_->checkStatus(FlxKey::ESCAPE, FlxInputState::JUST_PRESSED);
    keys_->advance();
    mouse_->advance();
    // Restored before close() can run done, so that the receiver sees the game's own devices.
    FlxG::keys = gameKeys;
    FlxG::mouse = gameMouse;
    if (escape || cancelClicked_) {
        cancelClicked_ = false;
        // Cancel on "Replace <name>?" goes back to the name.
        if (!replacing_.empty()) {
            replacing_.clear();
            showMessage("");
            return;
        }
        dismiss();
        return;
    }
    if (enter || okClicked_) {
        okClicked_ = false;
        confirm();
    }
}

// Each refusal leaves the prompt open with a message. With the start folder "/songs", "a.txt"
// becomes "/songs/a.txt", while "/tmp/a.txt" is used as typed.
void FlxUIFilePrompt::confirm() {
    std::string typed = field_->text();
    if (typed.empty() || typed.back() == '/') {
        showMessage("Type a file name");
        replacing_.clear();
        return;
    }
    const std::string chosen = !typed.empty() && typed.front() == '/' ? Path::normalize(typed)
                                                                       : Path::normalize(Path::join(startFolder_, typed));
    const Kind kind = kindOf(chosen);
    if (kind == Kind::Folder) {
        showMessage("That is a folder: type a file name");
        replacing_.clear();
        return;
    }
    if (request_.kind == FileDialogRequest::Kind::Open) {
        if (kind != Kind::File) {
            showMessage("No such file");
            return;
        }
    } else if (kind != Kind::Missing && replacing_ != chosen) {
        // Remembers which path was asked about. A second OK on the same path passes the test
        // above; if the name was changed to another existing file, the question is asked again for
        // that one.
        replacing_ = chosen;
        showMessage("Replace " + Path::withoutDirectory(chosen) + "? OK replaces it, Cancel keeps it");
        return;
    }
    close(FileDialogAnswer{FileDialogAnswer::Kind::Chosen, chosen, ""});
}

void FlxUIFilePrompt::close(const FileDialogAnswer& answer) {
    open_ = false;
    replacing_.clear();
    field_->setHasFocus(false);
    // done is moved out and the state cleared before the call, so the receiver may call open()
    // again without its new function being wiped afterwards.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(answer);
}

void FlxUIFilePrompt::draw() {
    if (!open_ || !members_) return;
    members_->draw();
}
