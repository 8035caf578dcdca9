/*
 * Starts a clip in a video bitmap and cleans up after it. create makes the object and calls start,
 * which hooks up the callbacks and the frame listener before playing. From then on the frame
 * listener calls fixVolume, which also notices a destroyed owner. Completion, error and a lost
 * owner all end in finish, which does its work once.
 */
#include "FlxVideo.h"

#include <filesystem>

#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "openfl/Stage.h"

REFLECT_CLASS(FlxVideo, "FlxVideo", FlxBasic) {
    c.noFactory();
    c.staticReadOnly("vlcBitmap", &FlxVideo::vlcBitmap);
    c.staticMethod("onFocus", &FlxVideo::onFocus);
    c.staticMethod("onFocusLost", &FlxVideo::onFocusLost);
}

Ref<VlcBitmap> FlxVideo::vlcBitmap;

namespace {

// RFC 3986 unreserved characters and the path separator stay; every other
// byte becomes %XX.
std::string percentEncodePath(const std::string& path) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (unsigned char c : path) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The two hex digits of the byte: a space, 0x20, becomes "%20". The loop variable is
            // unsigned so that bytes from 0x80 up still give indexes of 0 to 15.
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

double stageHeight() { return Lib::stage ? Lib::stage->stageHeight : FlxG::height; }

}  // namespace

Ref<FlxVideo> FlxVideo::create(const std::string& fileName) {
    auto video = makeRef<FlxVideo>();
    video->start(fileName);
    return video;
}

FlxVideo::~FlxVideo() {
    if (volumeListener_ && Lib::stage) Lib::stage->removeEventListener(EventType::ENTER_FRAME, volumeListener_);
}

void FlxVideo::start(const std::string& fileName) {
    bitmap_ = makeRef<VlcBitmap>();
    vlcBitmap = bitmap_;
    bitmap_->setHeight(stageHeight());
    // Width follows height at 16:9, so a stage 720 high gives 1280.
    bitmap_->setWidth(stageHeight() * 16.0 / 9.0);

    // The bitmap is owned by this object, so its callbacks hold weak handles; strong ones would
    // form a cycle.
    WeakRef<FlxVideo> weak = weakSelf<FlxVideo>();
    bitmap_->onComplete = [weak] {
        if (Ref<FlxVideo> video = weak.lock()) video->onVLCComplete();
    };
    bitmap_->onError = [weak] {
        if (Ref<FlxVideo> video = weak.lock()) video->onVLCError();
    };
    // This listener is what keeps the video alive until it is over.
    if (Lib::stage) {
        Ref<FlxVideo> strong = self<FlxVideo>();
        volumeListener_ =
            Lib::stage->addEventListener(EventType::ENTER_FRAME, [strong](const Event&) { strong->fixVolume(); });
    }

    bitmap_->repeat = 0;
    bitmap_->inWindow = false;
    bitmap_->fullscreen = false;
    fixVolume();
    if (FlxG::game) FlxG::game->addChildBelowMouse(bitmap_);

    std::string location = checkFile(fileName);
    if (location.empty()) {
        bitmap_->play();  // nothing to open: fails as the library would
    } else {
        bitmap_->play(location);
    }
}

std::string FlxVideo::checkFile(const std::string& fileName) {
    std::optional<std::string> confined = Paths::confine(fileName);
    if (!confined) return "";
    std::error_code error;
    // The overload with an error code reports a missing working folder without throwing, and the
    // result is then "".
    std::filesystem::path absolute = std::filesystem::current_path(error) / *confined;
    if (error) return "";
    return "file://" + percentEncodePath(absolute.lexically_normal().string());
}

void FlxVideo::endWith(const Ref<FlxBasic>& owner) {
    owner_ = owner;
    // An owner that was freed and one that was never set both leave owner_ empty; this flag tells
    // them apart for ownerGone.
    hasOwner_ = owner != nullptr;
}

bool FlxVideo::ownerGone() const {
    if (!hasOwner_) return false;
    Ref<FlxBasic> owner = owner_.lock();
    return !owner || owner->destroyed();
}

void FlxVideo::fixVolume() {
    if (!bitmap_) return;
    if (ownerGone()) {
        finish(false);
        return;
    }
    // A master volume of 0.5 plays the clip at 0.75, so any audible setting gives more than half
    // volume.
    double volume = 0;
    if (FlxG::sound && !FlxG::sound->muted && FlxG::sound->volume() > 0.01) volume = FlxG::sound->volume() * 0.5 + 0.5;
    bitmap_->set_volume(volume);
}

void FlxVideo::onVLCComplete() { finish(true); }

void FlxVideo::onVLCError() {
    Log::trace("An error has occured while trying to load the video.\nPlease, check if the file you're loading exists.");
    finish(true);
}

void FlxVideo::finish(bool callBack) {
    // Stopping the bitmap or running the callback may lead back here; the flag, set first, makes
    // later calls do nothing.
    if (finished_) return;
    finished_ = true;
    // This object may lose its last owner below (the volume listener).
    Ref<FlxVideo> keepAlive = self<FlxVideo>();
    if (bitmap_) {
        bitmap_->stop();
        bitmap_->dispose();
        if (Ref<DisplayObjectContainer> parent = bitmap_->parent()) parent->removeChild(bitmap_);
        // A newer video may have taken the shared slot, which must then stay as it is.
        if (vlcBitmap == bitmap_) vlcBitmap = nullptr;
    }
    if (volumeListener_ && Lib::stage) Lib::stage->removeEventListener(EventType::ENTER_FRAME, volumeListener_);
    volumeListener_ = 0;
    // Moved out before the call, so the object no longer holds the function while it runs.
    std::function<void()> callback = std::move(finishCallback);
    finishCallback = nullptr;
    if (callBack && callback) callback();
}

void FlxVideo::onFocusLost() {
    if (vlcBitmap) vlcBitmap->pause();
}

void FlxVideo::onFocus() {
    if (vlcBitmap) vlcBitmap->resume();
}
