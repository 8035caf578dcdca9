/*
 * Replaces real time, input and dialogs with plain members that a test can set and read. Injected
 * events wait in a queue until pollEvents hands them over, and the clock moves only through
 * sleepUntil or advanceClock. Boxes, alerts, URLs and dialog requests are appended to lists. SDL
 * is used only when offscreen GL was asked for.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <SDL.h>

#include <cstdio>
#include <stdexcept>

#include "core/Trace.h"

HeadlessPlatform::HeadlessPlatform(int stageWidth, int stageHeight, bool offscreenGL)
    : width_(stageWidth), height_(stageHeight), offscreenGL_(offscreenGL) {}

HeadlessPlatform::~HeadlessPlatform() {
    // The context goes before its window, and the window before the video subsystem. Both pointers
    // stay null when openWindow made nothing.
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    if (glWindow_) SDL_DestroyWindow(glWindow_);
    if (offscreenGL_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HeadlessPlatform::openWindow(const WindowAttributes& attributes) {
    // Stored before the early return, so the attributes can be read without GL too.
    attributes_ = attributes;
    title_ = attributes.title;
    if (!offscreenGL_) return;
    // A hidden window on the offscreen driver gives a real context without
    // any display server.
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());
    // SDL applies these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    glWindow_ = SDL_CreateWindow(title_.c_str(), 0, 0, width_, height_, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!glWindow_) throw std::runtime_error(std::string("No offscreen window: ") + SDL_GetError());
    glContext_ = SDL_GL_CreateContext(glWindow_);
    if (!glContext_) throw std::runtime_error(std::string("No OpenGL 3.3 context: ") + SDL_GetError());
}

void HeadlessPlatform::pollEvents(std::vector<PlatformEvent>& out) {
    while (!queue_.empty()) {
        const PlatformEvent& e = queue_.front();
        // The size changes on delivery, not on injection: after injecting 800 by 600 into a 1280
        // by 720 window, windowWidth() stays 1280 until this poll.
        if (e.type == PlatformEvent::Type::Resize) {
            width_ = e.width;
            height_ = e.height;
        }
        // Copied before the pop, because e refers to the queue's front element.
        out.push_back(e);
        queue_.pop_front();
    }
}

void HeadlessPlatform::sleepUntil(double time) {
    // Time never runs backwards here: at clock 5, sleeping until 2 leaves 5.
    if (time > clock_) clock_ = time;
}

void HeadlessPlatform::showMessageBox(const std::string& caption, const std::string& text) {
    boxes_->emplace_back(caption, text);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

void HeadlessPlatform::showAlert(const std::string& caption, const std::string& text) {
    alerts_.emplace_back(caption, text);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

bool HeadlessPlatform::openURL(const std::string& url) {
    urls_.push_back(url);
    return true;
}

FileDialogAnswer HeadlessPlatform::runFileDialog(const FileDialogRequest& request) {
    dialogRequests_.push_back(request);
    // A default answer has the kind Cancelled; the request is recorded either way.
    if (dialogAnswers_.empty()) return {};
    FileDialogAnswer answer = std::move(dialogAnswers_.front());
    dialogAnswers_.pop_front();
    return answer;
}
