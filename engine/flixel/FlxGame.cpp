/*
 * Drives the game frame by frame. A frame takes posted work, dialog answers and platform events
 * first, then runSteps turns the real time into update steps, and finally the stage is told of the
 * frame and the picture is drawn. Each step applies a requested state switch before updating and
 * advances the input devices at its end. Lost focus under autoPause and an open file dialog both
 * hold the steps, and freshTimeBase_ makes the first run afterwards start without a backlog. The
 * file prompt sees input events before the game does.
 */
#include "flixel/FlxGame.h"

#include <algorithm>
#include <cmath>

#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/addons/ui/FlxUIFilePrompt.h"
#include "flixel/effects/FlxFlickerManager.h"
#include "flixel/input/FlxGamepadManager.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/system/ui/FlxSoundTray.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/util/FlxTimerManager.h"
#include "openfl/Stage.h"
#include "openfl/net/FileReference.h"
#include "platform/Platform.h"
#include "platform/Runtime.h"

namespace {
// Fixed steps never pay for more than this much real time in one frame.
constexpr double MAX_ACCUMULATED = 0.1;
// Lets update rate == draw rate run exactly one step per frame despite jitter.
constexpr double STEP_TOLERANCE = 0.001;
// Keeps a measured step above zero even when two frames report the same time.
constexpr double MIN_MEASURED_STEP = 1e-6;
}  // namespace

FlxGame::FlxGame(int gameWidth, int gameHeight, StateFactory initialState, double zoom, int updateFramerate,
                 int drawFramerate, bool skipSplash, bool startFullscreen)
    : initialState_(std::move(initialState)), belowMouse_(makeRef<Sprite>()) {
    (void)zoom;
    (void)skipSplash;
    // The size comes before the services and cameras->reset, because a camera made without a size
    // takes it from FlxG.
    FlxG::width = std::max(1, gameWidth);
    FlxG::height = std::max(1, gameHeight);
    FlxG::setUpdateFramerate(updateFramerate);
    FlxG::setDrawFramerate(drawFramerate);
    FlxG::initServices();
    FlxG::cameras->reset();
    // Ticks count from the game's construction, not from the platform's own start.
    if (Runtime::hasPlatform()) startTime_ = Runtime::platform().now();
    addEventListener(EventType::ADDED_TO_STAGE, [this](const Event&) { onAddedToStage(); });
    prompt_ = makeRef<FlxUIFilePrompt>();
    // The handler can outlive the game, so it holds the prompt weakly. Once the prompt is gone, a
    // request gets an empty answer at once and its caller is not left waiting.
    FileReference::setPrompt([weak = WeakRef<FlxUIFilePrompt>(prompt_)](const FileDialogRequest& request,
                                                                       const std::string& startPath,
                                                                       std::function<void(const FileDialogAnswer&)> done) {
        if (Ref<FlxUIFilePrompt> prompt = weak.lock())
            prompt->open(request, startPath, std::move(done));
        else if (done)
            done(FileDialogAnswer{});
    });
    if (startFullscreen && Runtime::hasPlatform()) Runtime::platform().setFullscreen(true);
}

FlxGame::~FlxGame() {
    if (prompt_) prompt_->dismiss();
}

void FlxGame::onAddedToStage() {
    // The constructor does not register the game; this does, or the first frame if no global game
    // is set by then.
    if (FlxG::game.get() != this) FlxG::game = self<FlxGame>();
    updateLetterbox();
    // The volume tray draws above the game view.
    if (FlxG::sound && FlxG::sound->soundTray && !contains(FlxG::sound->soundTray)) addChild(FlxG::sound->soundTray);
}

Ref<DisplayObject> FlxGame::addChildBelowMouse(const Ref<DisplayObject>& child) {
    return belowMouse_->addChild(child);
}

Ref<DisplayObject> FlxGame::removeChildBelowMouse(const Ref<DisplayObject>& child) {
    return belowMouse_->removeChild(child);
}

void FlxGame::setTextInput(bool on) {
    if (!Runtime::hasPlatform()) return;
    if (on)
        Runtime::platform().startTextInput();
    else
        Runtime::platform().stopTextInput();
}

bool FlxGame::fullscreen() const { return Runtime::hasPlatform() && Runtime::platform().fullscreen(); }

void FlxGame::setFullscreen(bool fullscreen) {
    // Compares with the platform's present mode, so asking for the mode already in use changes
    // nothing.
    if (!Runtime::hasPlatform() || Runtime::platform().fullscreen() == fullscreen) return;
    Runtime::platform().setFullscreen(fullscreen);
}

void FlxGame::updateLetterbox() {
    int stageW = FlxG::stage ? FlxG::stage->stageWidth : FlxG::width;
    int stageH = FlxG::stage ? FlxG::stage->stageHeight : FlxG::height;
    // The smaller ratio keeps the whole game view visible, and the space left over is split
    // evenly. A 1280x720 game on a 1920x1200 stage has ratios 1.5 and 1.67: the scale is 1.5,
    // viewX_ is 0 and viewY_ is (1200 - 1080) / 2 = 60.
    viewScale_ = std::min(static_cast<double>(stageW) / FlxG::width, static_cast<double>(stageH) / FlxG::height);
    // Mouse positions are divided by this scale, so it must not be zero.
    if (!(viewScale_ > 0)) viewScale_ = 1;
    viewX_ = (stageW - FlxG::width * viewScale_) / 2;
    viewY_ = (stageH - FlxG::height * viewScale_) / 2;
}

double FlxGame::frameInterval() const {
    // The floor of 1 keeps the division below valid for a focusLostFramerate of 0 or less.
    int rate = focused_ ? FlxG::drawFramerate() : std::max(1, focusLostFramerate);
    return 1.0 / rate;
}

// Only stores the request. applySwitch acts on it between updates, so a state that asks for a
// switch is not destroyed in the middle of its own update.
void FlxGame::requestSwitch(const Ref<FlxState>& next) {
    if (next) requested_ = next;
}

void FlxGame::frame(double realFrameSeconds) {
    if (!FlxG::game) FlxG::game = self<FlxGame>();
    if (Runtime::hasPlatform()) {
        double sinceStart = Runtime::platform().now() - startTime_;
        // Ticks never run backwards, even if the platform clock does.
        ticks = std::max(ticks, static_cast<int>(std::floor(sinceStart * 1000)));
    }
    Runtime::runPosted();
    // A dialog program's answer is dispatched at the start of the next frame.
    FileReference::pollDialogs();
    // Settled before the events, because handleEvent treats a focus change differently while a
    // dialog is open.
    holdForDialog();

    std::vector<PlatformEvent> events;
    if (Runtime::hasPlatform()) Runtime::platform().pollEvents(events);
    for (const PlatformEvent& event : events) handleEvent(event);
    // After a quit request the frame ends here, with no further step or draw.
    if (Runtime::quitRequested()) return;

    // An event handler may just have opened a dialog; checking again holds this very frame's
    // steps.
    holdForDialog();
    runSteps(realFrameSeconds);
    // The prompt is updated outside runSteps, which does nothing while a dialog holds the game.
    if (prompt_ && prompt_->isOpen()) prompt_->update(std::clamp(realFrameSeconds, 0.0, MAX_ACCUMULATED));

    // Whole milliseconds, rounded: 1/60 s gives 17. Negative times count as 0.
    int frameMs = static_cast<int>(std::lround(std::max(0.0, realFrameSeconds) * 1000));
    if (Lib::stage) {
        Lib::stage->dispatchEvent(Event(EventType::ENTER_FRAME));
        Lib::stage->__enterFrame(frameMs);
    }
    drawFrame();
}

void FlxGame::holdForDialog() {
    const bool open = FileReference::dialogOpen();
    if (open == dialogHold_) return;
    dialogHold_ = open;
    // The mixer may already be paused for lost focus. It is then left alone, so closing the dialog
    // does not start the sound of an unfocused game.
    const bool pausedByFocus = !focused_ && FlxG::autoPause;
    if (open) {
        // Starts from the present focus, so a dialog that brings no focus events changes nothing
        // on return.
        focusWhileHeld_ = focused_;
        if (!pausedByFocus) FlxG::sound->setMixerPaused(true);
        return;
    }
    // The time spent in the dialog is not caught up.
    freshTimeBase_ = true;
    if (!pausedByFocus) FlxG::sound->setMixerPaused(false);
    // Reports only the final result: focus lost and regained during the dialog gives no callback
    // at all, while focus still lost is handled now, including the mixer pause.
    handleFocus(focusWhileHeld_);
}

void FlxGame::runSteps(double realFrameSeconds) {
    stepsLastFrame_ = 0;
    if ((!focused_ && FlxG::autoPause) || dialogHold_) return;
    if (freshTimeBase_) {
        // Back from a pause: no catch-up for the time spent away.
        freshTimeBase_ = false;
        accumulator_ = 0;
        // Grants the time of one step, so the game moves on at once after the pause.
        realFrameSeconds = 1.0 / FlxG::updateFramerate();
    }
    // Written this way round so that NaN becomes 0 along with negative times.
    if (!(realFrameSeconds >= 0)) realFrameSeconds = 0;
    if (FlxG::fixedTimestep) {
        // Time beyond the cap is dropped and the game slows down instead of falling ever further
        // behind: at 60 steps per second a 0.5 s hitch runs 6 steps, not 30.
        accumulator_ = std::min(accumulator_ + realFrameSeconds, MAX_ACCUMULATED);
        double stepLength = 1.0 / FlxG::updateFramerate();
        // At 60 steps per second a 0.016 s frame still gets its step. The accumulator then goes
        // slightly below zero, and later frames pay the difference back.
        while (accumulator_ >= stepLength - STEP_TOLERANCE) {
            step(stepLength);
            accumulator_ -= stepLength;
            ++stepsLastFrame_;
            if (Runtime::quitRequested()) return;
            // Read again because the step just run may have changed the update rate.
            stepLength = 1.0 / FlxG::updateFramerate();
        }
    } else {
        // Leftover time is discarded, so a return to fixed steps does not begin with an old
        // remainder.
        accumulator_ = 0;
        step(std::max(MIN_MEASURED_STEP, std::min(realFrameSeconds, FlxG::maxElapsed)));
        ++stepsLastFrame_;
    }
}

void FlxGame::step(double elapsed) {
    ++stepCount_;
    // First in the step, so a new state is created before its first update, and that update
    // follows in the same step.
    applySwitch();
    // Set before the updates because some code, such as the camera's follow, reads the global and
    // not its parameter.
    FlxG::elapsed = elapsed;
    FlxG::sound->update(elapsed);
    // The local Ref keeps the state alive through its update even if FlxG::state is changed
    // meanwhile.
    if (Ref<FlxState> state = FlxG::state) state->tryUpdate(elapsed);
    // After the state's update, so cameras follow the positions objects have reached in this step.
    FlxG::cameras->update(elapsed);
    FlxTweenManager::global().update(elapsed);
    FlxTimerManager::global().update(elapsed);
    FlxFlickerManager::global().update(elapsed);
    // Input advances last, once everything updated in this step has been able to read it.
    FlxG::keys->advance();
    FlxG::mouse->advance();
    FlxG::gamepads->advance();
}

void FlxGame::applySwitch() {
    if (!started_) {
        started_ = true;
        // The initial state is built at the first step, and only if no other state was requested
        // by then.
        if (!requested_ && initialState_) requested_ = initialState_();
        if (Ref<FlxState> first = std::move(requested_)) {
            // Cleared before ensureCreated, so a switch requested while the state is being created
            // is kept for the next step.
            requested_ = nullptr;
            FlxG::state = first;
            first->ensureCreated();
        }
        return;
    }
    if (!requested_) return;
    Ref<FlxState> next = std::move(requested_);
    requested_ = nullptr;
    if (Ref<FlxState> old = FlxG::state; old && old != next) {
        // The old state goes first, then the tweens, timers and sounds it may have left running.
        // Cameras are reset before the next state is created, so its create code meets the fresh
        // ones, and unused bitmaps are looked for once the old state has let go of its own.
        old->destroy();
        FlxTweenManager::global().clear();
        FlxTimerManager::global().clear();
        FlxFlickerManager::global().clear();
        FlxG::sound->destroyNonPersistent();
        FlxG::cameras->reset();
        FlxG::bitmap->clearUnused();
    } else if (old == next) {
        // A request for the state already running is ignored; cleaning up here would destroy the
        // very object that is to continue.
        return;
    }
    FlxG::state = next;
    next->ensureCreated();
}

void FlxGame::handleFocus(bool gained) {
    // Repeated reports of the same focus stop here, so onFocus and onFocusLost alternate.
    if (gained == focused_) return;
    focused_ = gained;
    if (gained) {
        freshTimeBase_ = true;
        if (FlxG::autoPause) FlxG::sound->setMixerPaused(false);
        if (FlxG::state) FlxG::state->onFocus();
        if (Lib::stage) Lib::stage->dispatchEvent(Event(EventType::ACTIVATE));
    } else {
        if (FlxG::autoPause) FlxG::sound->setMixerPaused(true);
        // A key let go while another window has the focus may never be reported, and would
        // otherwise stay held down.
        FlxG::keys->releaseAll();
        FlxG::mouse->releaseAll();
        FlxG::gamepads->releaseAll();
        if (FlxG::state) FlxG::state->onFocusLost();
        if (Lib::stage) Lib::stage->dispatchEvent(Event(EventType::DEACTIVATE));
    }
}

// Returns true when the event is used up and must not reach the game.
bool FlxGame::promptTakes(const PlatformEvent& event) {
    using Type = PlatformEvent::Type;
    const bool open = prompt_ && prompt_->isOpen();
    // Guards the index into promptKeys_ against negative and too large key codes.
    const bool keyInRange = event.key >= 0 && event.key < static_cast<int>(promptKeys_.size());
    if (!open) {
        // A key pressed for the prompt is released to it, not to the game.
        if (event.type == Type::KeyUp && keyInRange && promptKeys_.test(static_cast<std::size_t>(event.key))) {
            // If a key press closes the prompt, its release arrives when the prompt is no longer
            // open. It is swallowed once and the mark removed, so the next press and release go to
            // the game.
            promptKeys_.reset(static_cast<std::size_t>(event.key));
            return true;
        }
        return false;
    }
    switch (event.type) {
        case Type::KeyDown:
        case Type::KeyUp:
            if (keyInRange) promptKeys_.set(static_cast<std::size_t>(event.key), event.type == Type::KeyDown);
            prompt_->handleKey(event.key, event.type == Type::KeyDown, event.repeat, event.ctrl, event.shift);
            return true;
        case Type::TextInput:
            prompt_->handleText(event.text);
            return true;
        case Type::MouseMove:
            // From stage to game view coordinates: with scale 1.5 and viewY_ 60, a y of 600
            // becomes 360.
            prompt_->handleMouseMove((event.x - viewX_) / viewScale_, (event.y - viewY_) / viewScale_);
            return true;
        case Type::MouseButton:
            prompt_->handleMouseButton(event.button, event.down);
            return true;
        case Type::MouseWheel:
            // Swallowed without effect, so the game behind the prompt does not scroll.
            return true;
        // Quit, resize, focus and gamepad events go on to the game even while the prompt is open.
        default:
            return false;
    }
}

void FlxGame::handleEvent(const PlatformEvent& event) {
    using Type = PlatformEvent::Type;
    if (promptTakes(event)) return;
    switch (event.type) {
        case Type::Quit:
            Runtime::requestExit(0);
            break;
        case Type::Resize:
            if (Lib::stage) {
                // A size of 0, as a minimised window may report, becomes 1.
                Lib::stage->stageWidth = std::max(1, event.width);
                Lib::stage->stageHeight = std::max(1, event.height);
            }
            updateLetterbox();
            if (Lib::stage) Lib::stage->dispatchEvent(Event(EventType::RESIZE));
            break;
        case Type::FocusGained:
        case Type::FocusLost:
            // A dialog's own window takes the focus: the game hears of it afterwards.
            if (dialogHold_)
                focusWhileHeld_ = event.type == Type::FocusGained;
            else
                handleFocus(event.type == Type::FocusGained);
            break;
        case Type::KeyDown:
        case Type::KeyUp: {
            bool down = event.type == Type::KeyDown;
            FlxG::keys->handleKey(event.key, down, event.repeat);
            // Keys with a negative code reach FlxG::keys but raise no stage event.
            if (event.key < 0 || !Lib::stage) break;
            KeyboardEvent keyEvent(down ? EventType::KEY_DOWN : EventType::KEY_UP, event.key, event.charCode);
            keyEvent.ctrlKey = event.ctrl;
            keyEvent.shiftKey = event.shift;
            keyEvent.altKey = event.alt;
            Lib::stage->dispatchEvent(keyEvent);
            break;
        }
        case Type::TextInput: {
            // Loops over a copy, so a listener may add or remove listeners while it runs.
            auto listeners = textInputListeners;
            for (auto& listener : listeners)
                if (listener) listener(event.text);
            break;
        }
        case Type::MouseMove:
            FlxG::mouse->handleMove((event.x - viewX_) / viewScale_, (event.y - viewY_) / viewScale_);
            break;
        case Type::MouseButton:
            FlxG::mouse->handleButton(event.button, event.down);
            break;
        case Type::MouseWheel:
            FlxG::mouse->handleWheel(event.wheel);
            break;
        case Type::GamepadAdded:
        case Type::GamepadRemoved:
        case Type::GamepadButton:
        case Type::GamepadAxis:
            FlxG::gamepads->handleEvent(event);
            break;
    }
}
