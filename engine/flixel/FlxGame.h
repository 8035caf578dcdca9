#pragma once
// The game object: owns the frame loop, the state switch and the letterboxed
// game view inside the window.
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "openfl/DisplayObject.h"
#include "openfl/display/OverlayRenderer.h"

class BitmapData;
class FlxUIFilePrompt;
class FlxState;
class Platform;
class RenderTarget;
class Renderer;
struct PlatformEvent;

class FlxGame : public Sprite {
public:
    using StateFactory = std::function<Ref<FlxState>()>;

    FlxGame(int gameWidth, int gameHeight, StateFactory initialState, double zoom = -1,
            int updateFramerate = 60, int drawFramerate = 60, bool skipSplash = false,
            bool startFullscreen = false);
    ~FlxGame() override;

    // Real milliseconds since the game started; monotonic.
    int ticks = 0;
    // Draw rate while the window is unfocused.
    int focusLostFramerate = 60;

    // Display objects drawn above the game view and below Lib.current's children.
    Ref<DisplayObject> addChildBelowMouse(const Ref<DisplayObject>& child);
    Ref<DisplayObject> removeChildBelowMouse(const Ref<DisplayObject>& child);
    const Ref<Sprite>& belowMouse() const { return belowMouse_; }

    // One loop iteration without pacing: posted work, events, the update
    // steps this frame time pays for, enter-frame listeners, draw.
    void frame(double realFrameSeconds);
    // Seconds the next frame should start after the previous one.
    double frameInterval() const;

    // The state to switch to at the start of the next step (last request wins).
    void requestSwitch(const Ref<FlxState>& next);
    const Ref<FlxState>& requestedState() const { return requested_; }

    bool focused() const { return focused_; }
    bool fullscreen() const;
    void setFullscreen(bool fullscreen);

    // Where the game view sits in the window: scale and top-left corner.
    double viewScale() const { return viewScale_; }
    double viewX() const { return viewX_; }
    double viewY() const { return viewY_; }
    void updateLetterbox();

    // Update steps run by the last frame (tests and the frame-rate overlay).
    int stepsLastFrame() const { return stepsLastFrame_; }
    // Update steps run so far; input actions cache their answer per step.
    std::uint64_t stepCount() const { return stepCount_; }

    // Text typed this frame goes to these listeners (text fields).
    std::vector<std::function<void(const std::string&)>> textInputListeners;
    // Turns the operating system's text input on or off (a text field's focus).
    void setTextInput(bool on);

    // The in-game file prompt (open and save dialogs without a dialog program).
    const Ref<FlxUIFilePrompt>& filePrompt() const { return prompt_; }
    // True while an open or save dialog holds the game (no update steps, the
    // mixer paused; the window is still drawn and its events handled).
    bool heldForDialog() const { return dialogHold_; }

    void onAddedToStage();

    // The composed game view of the last frame (game size), or the whole
    // window; null without a GL context.
    Ref<BitmapData> captureFrame() const;
    Ref<BitmapData> captureWindow() const;
    // The last frame's recorded lists drawn again into the window's buffer,
    // as the frame drew them (benchmarks of the drawing alone).
    void redrawFrame() const;

private:
    void handleEvent(const PlatformEvent& event);
    // The prompt takes every key, text and pointer event while it is open
    // (and the releases of keys pressed meanwhile); true when it took this one.
    bool promptTakes(const PlatformEvent& event);
    // Starts or ends the hold of an open dialog.
    void holdForDialog();
    void handleFocus(bool gained);
    void step(double elapsed);
    void applySwitch();
    void runSteps(double realFrameSeconds);
    // The game view (cameras) and the overlay display list; FlxGameDraw.cpp.
    void drawFrame();
    // True when the game view covers the window exactly, unscaled.
    bool viewFillsWindow() const;
    void drawWindow(Renderer& renderer, RenderTarget* target, int windowW, int windowH) const;

    StateFactory initialState_;
    Ref<FlxState> requested_;
    Ref<Sprite> belowMouse_;
    // Reused by every frame's overlay walk (captures draw from const calls).
    mutable OverlayRenderer overlay_;
    double startTime_ = 0;
    double accumulator_ = 0;
    double viewScale_ = 1;
    double viewX_ = 0;
    double viewY_ = 0;
    int stepsLastFrame_ = 0;
    std::uint64_t stepCount_ = 0;
    bool focused_ = true;
    Ref<FlxUIFilePrompt> prompt_;
    bool dialogHold_ = false;
    // Focus changes that came while a dialog held the game (applied after it).
    bool focusWhileHeld_ = true;
    std::bitset<512> promptKeys_;
    bool freshTimeBase_ = false;
    bool started_ = false;
};
