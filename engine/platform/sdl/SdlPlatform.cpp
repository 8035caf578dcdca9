/*
 * Runs the window, GL context, clock, input and clipboard on top of SDL. The constructor starts
 * video and the timer, and sends the audio driver's start to a second thread; openWindow creates
 * the window and context and then joins that thread. Each frame, pollEvents drains SDL's queue
 * through translate, which appends engine events to the caller's list, and present swaps the
 * picture. Controllers start late, after the first swap or at a poll without a GL context, and are
 * kept in a map by instance id that gates their input. The destructor takes everything down in
 * reverse, with SDL_Quit last.
 */
#include "platform/sdl/SdlPlatform.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <thread>

#include "core/Trace.h"
#include "platform/Runtime.h"
#include "platform/sdl/SdlKeyMap.h"
// Quit requests by signal.
#include "platform/sdl/QuitSignals.h"

// Throws when video or the timer can't start; a failed audio start is only noted and logged later.
SdlPlatform::SdlPlatform() {
    // Video starts while the process has one thread: its start reads the
    // input method's compose table through stdio, which locks every read
    // once a second thread exists (the timer subsystem starts one).
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
    // Must follow the video start: install saves the handlers it finds and passes the first signal
    // on to them, so SDL's have to be in place already.
    QuitSignals::install();
    // The zero point of now(); times given to sleepUntil count from here.
    start_ = SDL_GetPerformanceCounter();
    // The audio driver's start (loading its library, reaching a sound server,
    // listing devices) runs beside the window's opening; nothing asks SDL for
    // audio before openWindow has joined it, and the main thread starts no
    // other subsystem meanwhile. Audio may be missing on some machines.
    audioStart_ = SDL_CreateThread(
        [](void* self) {
            // Runs on the audio thread. SDL keeps its error text per thread, so it has to be
            // copied here; the main thread couldn't read it afterwards. The main thread leaves
            // audioError_ alone until it has joined this one, so no lock is needed.
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return 0;
            static_cast<SdlPlatform*>(self)->audioError_ = SDL_GetError();
            return 1;
        },
        "audio start", this);
    // With no thread the audio start isn't tried at all; the reason waits in audioError_ for
    // finishAudioStart to log.
    if (!audioStart_) audioError_ = std::string("no thread to start it on: ") + SDL_GetError();
    Runtime::markStartup("SDL started");
}

// Called at the end of openWindow and again by the destructor, which covers a window that was
// never opened or failed to open. SDL_WaitThread frees the thread handle, so it is set to null to
// keep the second call from waiting on it again. Clearing the text keeps the failure from being
// logged twice.
void SdlPlatform::finishAudioStart() {
    if (audioStart_) SDL_WaitThread(audioStart_, nullptr);
    audioStart_ = nullptr;
    if (!audioError_.empty()) Log::engine("SDL started without audio: " + audioError_);
    audioError_.clear();
}

// The flag is set before the attempt, so a failed start is logged once and not tried again on
// every frame.
void SdlPlatform::startGameControllers() {
    if (controllersStarted_) return;
    controllersStarted_ = true;
    // Controllers may be missing on some machines.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::engine(std::string("SDL started without controllers: ") + SDL_GetError());
}

// SDL gives null when no video driver is running, and a std::string must not be built from null.
std::string SdlPlatform::videoDriver() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

// Compares whole names without regard to case, so "X11" matches "x11" while "x1" doesn't. The
// casts to unsigned char are needed because std::tolower is undefined for negative char values.
bool SdlPlatform::showsWindows(std::string_view driver) {
    static constexpr std::string_view kOnScreen[] = {
        "x11",   "wayland", "kmsdrm", "KMSDRM_LEGACY", "windows", "winrt", "cocoa",  "uikit", "android",
        "rpi",   "vivante", "directfb", "emscripten",  "haiku",   "os2",   "riscos", "n3ds",  "vita"};
    for (std::string_view name : kOnScreen)
        if (driver.size() == name.size() &&
            std::equal(driver.begin(), driver.end(), name.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                   std::tolower(static_cast<unsigned char>(b)); }))
            return true;
    // A driver that isn't listed, or an empty name, counts as showing nothing.
    return false;
}

// The order matters: the audio thread must be done before SDL_Quit, controllers need their
// subsystem to be closed, and the context goes before the window it was made for.
SdlPlatform::~SdlPlatform() {
    finishAudioStart();
    for (auto& [instance, controller] : controllers_) SDL_GameControllerClose(controller);
    controllers_.clear();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// Throws when the window, or a requested GL context, can't be made. What was created by then stays
// in the members, and the destructor frees it.
void SdlPlatform::openWindow(const WindowAttributes& a) {
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (a.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (a.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (a.hidden) flags |= SDL_WINDOW_HIDDEN;
    // The desktop kind of fullscreen keeps the screen's current mode and doesn't switch it to
    // width × height.
    if (a.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // These have to be set before SDL_CreateWindow, since the window's pixel format is chosen from
    // them; later changes wouldn't reach this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    window_ = SDL_CreateWindow(a.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, a.width,
                               a.height, flags);
    if (!window_) throw std::runtime_error(std::string("The window could not be opened: ") + SDL_GetError());
    // Records the state asked for at creation, so that setFullscreen can tell a real change from a
    // repeated request.
    fullscreen_ = a.fullscreen;
    Runtime::markStartup("window open");
    if (a.openGL) {
        context_ = SDL_GL_CreateContext(window_);
        if (!context_)
            throw std::runtime_error(std::string("No OpenGL 3.3 context: ") + SDL_GetError());
        // Acts on the current context, which SDL_GL_CreateContext has just made current. The
        // result isn't checked: a driver may refuse, and the game then runs with the driver's own
        // timing.
        SDL_GL_SetSwapInterval(a.vsync ? 1 : 0);
        // Fills the back buffer with black; nothing is shown until present swaps it.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Runtime::markStartup("GL context made");
    }
    // Text input starts with the focus of a text field, not with the window.
    SDL_StopTextInput();
    // From here on audio may be asked for, as its start has ended one way or the other.
    finishAudioStart();
}

void SdlPlatform::startTextInput() { SDL_StartTextInput(); }

void SdlPlatform::stopTextInput() { SDL_StopTextInput(); }

// Seconds since the constructor. The counters are subtracted as integers before the conversion, so
// a large counter value costs no precision: 1,500,000 ticks at 1,000,000 per second give 1.5.
double SdlPlatform::now() {
    return double(SDL_GetPerformanceCounter() - start_) / double(SDL_GetPerformanceFrequency());
}

// The time is on now()'s clock, in seconds; one already past returns at once.
void SdlPlatform::sleepUntil(double time) {
    // Sleep most of the wait, then spin the last millisecond for accuracy.
    for (;;) {
        // Measured anew on each pass, because SDL_Delay may oversleep. With 16 ms left it sleeps
        // 15 ms, and the remaining millisecond is spent yielding. The 2 ms limit keeps the delay,
        // cut to whole milliseconds, from becoming 0.
        double left = time - now();
        if (left <= 0) return;
        if (left > 0.002)
            SDL_Delay(Uint32((left - 0.001) * 1000));
        else
            std::this_thread::yield();
    }
}

// Does nothing without a GL context; pollEvents then starts the controllers instead.
void SdlPlatform::present() {
    if (!window_ || !context_) return;
    SDL_GL_SwapWindow(window_);
    Runtime::markFirstFrameSwapped();
    // Called on every frame, but only the first call does any work.
    startGameControllers();
}

// Gives 0 while there is no window.
int SdlPlatform::windowWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int SdlPlatform::windowHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h;
}

// The stored state changes only when SDL reports success, so fullscreen() stays true to the window
// and a refused switch can be asked for again.
void SdlPlatform::setFullscreen(bool fullscreen) {
    if (!window_ || fullscreen == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = fullscreen;
}

void SdlPlatform::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

// Shows the error icon and blocks until dismissed. It also works before a window exists, as SDL
// accepts a null parent.
void SdlPlatform::showMessageBox(const std::string& caption, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), window_);
}

// Appends to the list without clearing it; emptying it between polls is up to the caller.
void SdlPlatform::pollEvents(std::vector<PlatformEvent>& out) {
    // Comes before the loop so that controllers already plugged in are reported in this same poll.
    if (!context_) startGameControllers();
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event, out);
}

// Each case fills in only the fields its event type uses and then pushes p; leaving a case without
// a push drops the event.
void SdlPlatform::translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    PlatformEvent p;
    switch (e.type) {
        case SDL_QUIT:
            p.type = PlatformEvent::Type::Quit;
            out.push_back(p);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                    // Whole-program tests wait for this line before they look for the window.
                    Log::engine("window shown");
                    break;
                // SDL sends this for size changes by the user and by the program alike. Its
                // RESIZED event comes in addition for some of them, so handling that too would
                // report one change twice.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    p.type = PlatformEvent::Type::Resize;
                    p.width = e.window.data1;
                    p.height = e.window.data2;
                    out.push_back(p);
                    break;
                // Restoring a window can bring both events, so FocusGained may arrive twice in a
                // row, and FocusLost likewise when minimizing. Receivers must cope with repeats.
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    p.type = PlatformEvent::Type::FocusGained;
                    out.push_back(p);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    p.type = PlatformEvent::Type::FocusLost;
                    out.push_back(p);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            p.key = SdlKeyMap::toKeyCode(e.key.keysym.sym, e.key.keysym.scancode);
            if (p.key < 0) break;  // keys without an engine code send nothing
            p.type = e.type == SDL_KEYDOWN ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
            // 0 for keys without a character; the key event is still sent.
            p.charCode = SdlKeyMap::charCode(e.key.keysym.sym, e.key.keysym.mod);
            // Repeats of a held key are passed on, marked, so that the receiver can choose to
            // ignore them.
            p.repeat = e.key.repeat != 0;
            p.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            p.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            p.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            out.push_back(p);
            break;
        }
        case SDL_TEXTINPUT:
            p.type = PlatformEvent::Type::TextInput;
            // UTF-8, and possibly more than one character, for example when an input method
            // commits a word.
            p.text = e.text.text;
            out.push_back(p);
            break;
        case SDL_MOUSEMOTION:
            p.type = PlatformEvent::Type::MouseMove;
            p.x = e.motion.x;
            p.y = e.motion.y;
            out.push_back(p);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Left 0, middle 1, right 2; the side buttons have no engine meaning.
            if (e.button.button == SDL_BUTTON_LEFT) p.button = 0;
            else if (e.button.button == SDL_BUTTON_MIDDLE) p.button = 1;
            else if (e.button.button == SDL_BUTTON_RIGHT) p.button = 2;
            else break;
            p.type = PlatformEvent::Type::MouseButton;
            p.x = e.button.x;
            p.y = e.button.y;
            p.down = e.type == SDL_MOUSEBUTTONDOWN;
            out.push_back(p);
            break;
        case SDL_MOUSEWHEEL:
            p.type = PlatformEvent::Type::MouseWheel;
            // Positive = away from the user, whatever the system's scroll direction.
            p.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            // A purely sideways scroll has y = 0 and sends nothing.
            if (p.wheel != 0) out.push_back(p);
            break;
        // Here which is a device index, while in the removal, button and axis events it is an
        // instance id. The two numbers must not be mixed.
        case SDL_CONTROLLERDEVICEADDED:
            openController(e.cdevice.which, out);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(e.cdevice.which, out);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            p.button = SdlKeyMap::toGamepadInput(e.cbutton.button);
            // Input from a controller that isn't open is dropped, so the engine gets none before
            // GamepadAdded or after GamepadRemoved.
            if (p.button < 0 || !controllers_.count(e.cbutton.which)) break;
            p.type = PlatformEvent::Type::GamepadButton;
            p.gamepadId = e.cbutton.which;
            p.down = e.type == SDL_CONTROLLERBUTTONDOWN;
            out.push_back(p);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's axis order is the engine's (left x/y, right x/y, triggers).
            if (e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX || !controllers_.count(e.caxis.which)) break;
            p.type = PlatformEvent::Type::GamepadAxis;
            p.gamepadId = e.caxis.which;
            p.axis = e.caxis.axis;
            // SDL's range is -32768 to 32767, so the lowest value would come out just below -1
            // without the clamp.
            p.axisValue = std::clamp(e.caxis.value / 32767.0, -1.0, 1.0);
            out.push_back(p);
            break;
        default:
            break;
    }
}

// A controller that fails to open is logged and never enters the map, so its later input is
// ignored.
void SdlPlatform::openController(int deviceIndex, std::vector<PlatformEvent>& out) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::engine(std::string("A game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // The index can shift as devices come and go, but the instance id stays the same while the
    // device is connected, so it serves as the key.
    SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts the opens of one device, so the close here only undoes the open above and the
    // stored handle stays valid.
    if (controllers_.count(instance)) {
        // Already open (SDL reports controllers present at start twice): drop the extra handle.
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_[instance] = controller;
    PlatformEvent p;
    p.type = PlatformEvent::Type::GamepadAdded;
    p.gamepadId = instance;
    out.push_back(p);
}

// An id that isn't in the map sends no event, so each GamepadRemoved matches an earlier
// GamepadAdded.
void SdlPlatform::closeController(SDL_JoystickID instance, std::vector<PlatformEvent>& out) {
    auto it = controllers_.find(instance);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    PlatformEvent p;
    p.type = PlatformEvent::Type::GamepadRemoved;
    p.gamepadId = instance;
    out.push_back(p);
}

void SdlPlatform::setCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

// Differs from showMessageBox only in its icon: information, not error.
void SdlPlatform::showAlert(const std::string& caption, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), window_);
}

// An empty clipboard, one without text and a failed read all give nothing, so a returned string is
// never empty.
std::optional<std::string> SdlPlatform::clipboardText() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    // Copied before the release: SDL allocates the text, and it must go back through SDL_free.
    std::string out = text;
    SDL_free(text);
    if (out.empty()) return std::nullopt;
    return out;
}

void SdlPlatform::setClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

// True means that the handler was started, not that the page opened.
bool SdlPlatform::openURL(const std::string& url) {
    // SDL starts the desktop's URL handler directly, the address as its one argument.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::engine(std::string("The address could not be opened: ") + SDL_GetError());
    return false;
}

