#pragma once
#include <SDL.h>

#include <map>
#include <string>

#include "platform/Platform.h"

class SdlPlatform : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;

    void openWindow(const WindowAttributes& attributes) override;
    bool hasWindow() const override { return window_ != nullptr; }
    bool hasGL() const override { return context_ != nullptr; }
    void pollEvents(std::vector<PlatformEvent>& out) override;
    double now() override;
    void sleepUntil(double time) override;
    void present() override;
    int windowWidth() const override;
    int windowHeight() const override;
    void setFullscreen(bool fullscreen) override;
    bool fullscreen() const override { return fullscreen_; }
    void setTitle(const std::string& title) override;
    void showMessageBox(const std::string& caption, const std::string& text) override;
    bool headless() const override { return false; }
    // The name of the video driver SDL chose ("" when none).
    static std::string videoDriver();
    // Whether a video driver shows windows on a screen (x11, wayland, kmsdrm
    // and the like); offscreen and dummy drivers do not.
    static bool showsWindows(std::string_view driver);
    void setCursorVisible(bool visible) override;
    void startTextInput() override;
    void stopTextInput() override;
    void showAlert(const std::string& caption, const std::string& text) override;
    std::optional<std::string> clipboardText() override;
    void setClipboardText(const std::string& text) override;
    bool openURL(const std::string& url) override;

    SDL_Window* window() const { return window_; }

    // Starts SDL's game controller support once; controllers present then
    // arrive as added events with the next poll. The first swapped frame
    // starts it (a window without GL: the first poll), so looking for
    // controllers does not hold up the first picture.
    void startGameControllers();

    // Translates one SDL event to the engine's events (none for keys and
    // buttons the engine has no code for). Opens and closes controllers.
    void translate(const SDL_Event& event, std::vector<PlatformEvent>& out);

private:
    // Waits for the audio driver's start and traces a failure (once).
    void finishAudioStart();
    void openController(int deviceIndex, std::vector<PlatformEvent>& out);
    void closeController(SDL_JoystickID instance, std::vector<PlatformEvent>& out);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    Uint64 start_ = 0;
    bool fullscreen_ = false;
    // The audio driver starts on this thread while the window opens (an SDL
    // thread: SDL frees what it keeps per thread when the thread ends).
    SDL_Thread* audioStart_ = nullptr;
    std::string audioError_;
    bool controllersStarted_ = false;
    // Open controllers by joystick instance id (the engine's device number).
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};
