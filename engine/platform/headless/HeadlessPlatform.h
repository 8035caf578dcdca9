#pragma once
// A platform with no window: a virtual clock, injected input and recording
// test doubles. With offscreenGL it opens a hidden window on SDL's offscreen
// video driver so rendering can run against a real GL context.
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

struct SDL_Window;

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(int stageWidth = 1280, int stageHeight = 720, bool offscreenGL = false);
    ~HeadlessPlatform() override;

    void openWindow(const WindowAttributes& attributes) override;
    // The attributes the window was opened with (tests).
    const WindowAttributes& windowAttributes() const { return attributes_; }
    bool hasWindow() const override { return false; }
    bool hasGL() const override { return glContext_ != nullptr; }
    void pollEvents(std::vector<PlatformEvent>& out) override;
    double now() override { return clock_; }
    void sleepUntil(double time) override;
    void present() override {}
    int windowWidth() const override { return width_; }
    int windowHeight() const override { return height_; }
    void setFullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
    bool fullscreen() const override { return fullscreen_; }
    void setTitle(const std::string& title) override { title_ = title; }
    void showMessageBox(const std::string& caption, const std::string& text) override;
    bool headless() const override { return true; }
    void setCursorVisible(bool visible) override { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }
    void startTextInput() override { textInput_ = true; }
    void stopTextInput() override { textInput_ = false; }
    bool textInputOn() const { return textInput_; }
    // Recorded instead of shown or opened; the clipboard lives in memory.
    void showAlert(const std::string& caption, const std::string& text) override;
    std::optional<std::string> clipboardText() override { return clipboard_; }
    void setClipboardText(const std::string& text) override { clipboard_ = text; }
    bool openURL(const std::string& url) override;
    const std::vector<std::pair<std::string, std::string>>& alerts() const { return alerts_; }
    const std::vector<std::string>& openedURLs() const { return urls_; }
    // File dialogs take the queued answers in order (nothing = dismissed);
    // with none queued a dialog is dismissed.
    FileDialogAnswer runFileDialog(const FileDialogRequest& request) override;
    void queueDialogAnswer(std::optional<std::string> path) {
        FileDialogAnswer answer;
        if (path) {
            answer.kind = FileDialogAnswer::Kind::Chosen;
            answer.path = std::move(*path);
        }
        dialogAnswers_.push_back(std::move(answer));
    }
    // The next dialog fails (its owner gets "ioError").
    void queueDialogError(std::string problem = "the scripted dialog failed") {
        dialogAnswers_.push_back({FileDialogAnswer::Kind::Failed, "", std::move(problem)});
    }
    const std::vector<FileDialogRequest>& dialogRequests() const { return dialogRequests_; }

    // Test controls.
    void advanceClock(double seconds) { clock_ += seconds; }
    void inject(const PlatformEvent& event) { queue_.push_back(event); }
    void setWindowSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    const std::string& title() const { return title_; }
    using BoxLog = std::vector<std::pair<std::string, std::string>>;
    const BoxLog& messageBoxes() const { return *boxes_; }
    // The recorded boxes, readable after the platform is gone.
    std::shared_ptr<const BoxLog> boxLog() const { return boxes_; }

private:
    WindowAttributes attributes_;
    std::deque<PlatformEvent> queue_;
    std::shared_ptr<BoxLog> boxes_ = std::make_shared<BoxLog>();
    std::string title_;
    std::vector<std::pair<std::string, std::string>> alerts_;
    std::vector<std::string> urls_;
    std::optional<std::string> clipboard_;
    std::deque<FileDialogAnswer> dialogAnswers_;
    std::vector<FileDialogRequest> dialogRequests_;
    double clock_ = 0;
    bool textInput_ = false;
    int width_;
    int height_;
    bool fullscreen_ = false;
    bool cursorVisible_ = true;
    bool offscreenGL_;
    SDL_Window* glWindow_ = nullptr;
    void* glContext_ = nullptr;
};
