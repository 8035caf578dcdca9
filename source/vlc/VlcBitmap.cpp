/*
 * Joins a NativeVlcPlayer to a display-list bitmap. Joining the stage creates the player and hooks
 * ENTER_FRAME, which calls vLoop: checkFlags turns the player's recorded flags into callbacks,
 * then render copies the newest picture into bitmapData. The first PLAYING flag leads through
 * onPlayingFlag to videoInitComplete, which creates the pixels; pause, resume and the getters wait
 * for the initComplete set on that path. Callbacks run through fire and may dispose the bitmap, so
 * checkFlags tests isDisposed and libvlc again before it touches the next flag.
 */
#include "vlc/VlcBitmap.h"

#include <cmath>

#include "core/ClassBuilder.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "openfl/Stage.h"
#include "openfl/display/BitmapData.h"

// Scripts may read the playback state and pause, resume, stop or seek; what
// opens a file or a location stays out of reach.
REFLECT_CLASS(VlcBitmap, "vlc.VlcBitmap", Object) {
    c.noFactory();
    c.readOnly("videoWidth", &VlcBitmap::videoWidth);
    c.readOnly("videoHeight", &VlcBitmap::videoHeight);
    c.readOnly("repeat", &VlcBitmap::repeat);
    c.readOnly("duration", &VlcBitmap::duration);
    c.readOnly("length", &VlcBitmap::length);
    c.readOnly("inWindow", &VlcBitmap::inWindow);
    c.readOnly("initComplete", &VlcBitmap::initComplete);
    c.readOnly("fullscreen", &VlcBitmap::fullscreen);
    // Written through set_volume, so a script's change also reaches a player that has started and
    // not just the field.
    c.property("volume", &VlcBitmap::volume, [](VlcBitmap& b, double v) { b.set_volume(v); });
    c.readOnly("isDisposed", &VlcBitmap::isDisposed);
    c.readOnly("isPlaying", &VlcBitmap::isPlaying);
    c.field("disposeOnStop", &VlcBitmap::disposeOnStop);
    c.readOnly("time", &VlcBitmap::time);
    c.readOnly("frameSize", &VlcBitmap::frameSize);
    // Written through setWidth, so the size is remembered and survives the start of the video.
    c.property("width", &VlcBitmap::width, [](VlcBitmap& b, double v) { b.setWidth(v); });
    c.property("height", &VlcBitmap::height, [](VlcBitmap& b, double v) { b.setHeight(v); });
    c.method("pause", &VlcBitmap::pause);
    c.method("resume", &VlcBitmap::resume);
    c.method("stop", &VlcBitmap::stop);
    c.method("seek", &VlcBitmap::seek);
    c.method("getTime", &VlcBitmap::getTime);
    c.method("getFPS", &VlcBitmap::getFPS);
    c.method("getVolume", &VlcBitmap::getVolume);
    c.method("set_volume", &VlcBitmap::set_volume);
    c.method("get_volume", &VlcBitmap::get_volume);
}

VlcBitmap::VlcBitmap() : Bitmap(nullptr, PixelSnapping::AUTO, true) { init(); }

VlcBitmap::~VlcBitmap() { removeStageListeners(); }

void VlcBitmap::init() {
    // The listener lives in this bitmap's own list: it cannot outlive it.
    addedListener_ = addEventListener(EventType::ADDED_TO_STAGE, [this](const Event&) { onAddedToStage(); });
}

void VlcBitmap::onAddedToStage() {
    // Removes itself first: joining the stage a second time neither replaces the player nor adds a
    // second pair of stage listeners.
    removeEventListener(EventType::ADDED_TO_STAGE, addedListener_);
    if (isDisposed) return;
    libvlc = std::make_unique<NativeVlcPlayer>();
    Ref<Stage> stage = Lib::stage;
    if (!stage) return;
    // Kept so that removeStageListeners takes the listeners off the same stage they were added to.
    stage_ = stage;
    // The stage's listeners hold a weak reference: they don't keep the bitmap alive, and after its
    // destruction the lock fails and they do nothing. During a call the locked Ref keeps the
    // bitmap alive, even if a callback drops the owner's last reference.
    WeakRef<VlcBitmap> weak = weakSelf<VlcBitmap>();
    resizeListener_ = stage->addEventListener(EventType::RESIZE, [weak](const Event&) {
        if (Ref<VlcBitmap> bitmap = weak.lock()) bitmap->onResize();
    });
    enterFrameListener_ = stage->addEventListener(EventType::ENTER_FRAME, [weak](const Event&) {
        if (Ref<VlcBitmap> bitmap = weak.lock()) bitmap->vLoop();
    });
}

void VlcBitmap::onResize() {
    Ref<Stage> stage = Lib::stage;
    if (!stage) return;
    // The width follows from the height alone: a stage height of 720 gives 1280 × 720. Both count
    // as requested sizes, so they also win over the video's own size in videoInitComplete.
    setHeight(stage->stageHeight);
    setWidth(stage->stageHeight * 16.0 / 9.0);
}

void VlcBitmap::removeStageListeners() {
    Ref<Stage> stage = stage_.lock();
    if (!stage) return;
    // An id of 0 means not registered. Zeroing the ids below makes a second call harmless, as when
    // the destructor runs after dispose.
    if (resizeListener_) stage->removeEventListener(EventType::RESIZE, resizeListener_);
    if (enterFrameListener_) stage->removeEventListener(EventType::ENTER_FRAME, enterFrameListener_);
    resizeListener_ = 0;
    enterFrameListener_ = 0;
}

// ---- playback ---------------------------------------------------------------

void VlcBitmap::play(const std::optional<std::string>& location) {
    if (isDisposed) return;
    if (!libvlc) {
        // The library starts when the bitmap joins the display list.
        Log::trace("VlcBitmap: play before the bitmap is on the display list");
        return;
    }
    // Copied at each play; a later change of the field reaches the player with the next one.
    libvlc->repeat = repeat;
    if (location) {
        libvlc->setupMedia(*location);
        // Pictures are fetched into buffers just for the bitmap mode; in window mode the library
        // draws them itself.
        if (!inWindow) libvlc->attachVideoCallbacks();
        libvlc->attachEvents();
        libvlc->play();
        if (inWindow) {
            libvlc->setFullscreen(fullscreen);
        } else {
            // Silent until the first "playing" event sets the volume.
            libvlc->setVolume(0);
        }
    } else {
        // Replays with what the last opening set up: media, callbacks and volume are left alone.
        libvlc->play();
    }
    // Fires as soon as play was requested, before the library has reported PLAYING; onVideoReady
    // is the callback that tells of the start.
    fire(&VlcBitmap::onPlay);
}

void VlcBitmap::pause() {
    if (!initComplete || isDisposed || !libvlc) return;
    // Changed at once, so render stops copying without waiting for the library to report the
    // pause.
    isPlaying = false;
    libvlc->setPause(true);
    fire(&VlcBitmap::onPause);
}

void VlcBitmap::resume() {
    if (!initComplete || isDisposed || !libvlc) return;
    isPlaying = true;
    libvlc->setPause(false);
    fire(&VlcBitmap::onResume);
}

void VlcBitmap::stop() {
    isPlaying = false;
    if (libvlc) libvlc->stop();
    fire(&VlcBitmap::onStop);
}

void VlcBitmap::seek(double position) {
    if (isDisposed || !libvlc) return;
    libvlc->setPosition(position);
    fire(&VlcBitmap::onSeek);
}

int VlcBitmap::getTime() const {
    return libvlc && initComplete ? toInt32(libvlc->time()) : 0;
}

double VlcBitmap::getFPS() const { return libvlc && initComplete ? libvlc->fps() : 0; }

double VlcBitmap::getVolume() const { return libvlc && initComplete ? libvlc->volume() : 0; }

void VlcBitmap::set_volume(double value) {
    // Kept even before playback starts; the first PLAYING flag then hands it on. A value of 0.5
    // reaches the player as 50, and nothing is clamped here.
    volume = value;
    if (libvlc && initComplete) libvlc->setVolume(value * 100);
}

void VlcBitmap::setWidth(double value) {
    // Remembered apart from the bitmap's scale, so videoInitComplete can apply it again when
    // bitmapData gets the video's size.
    requestedWidth_ = value;
    Bitmap::setWidth(value);
}

void VlcBitmap::setHeight(double value) {
    requestedHeight_ = value;
    Bitmap::setHeight(value);
}

// ---- the frame --------------------------------------------------------------

void VlcBitmap::vLoop() {
    // Flags come first: the first PLAYING flag creates the bitmapData that render needs, and
    // render then sees a dispose made by a callback in the same frame.
    checkFlags();
    render();
}

void VlcBitmap::fire(Callback VlcBitmap::*slot) {
    // The callback may dispose this bitmap, which clears every callback: it
    // runs from a local copy, which goes back unless it was replaced.
    Callback callback = std::move(this->*slot);
    // A moved-from std::function has an unspecified state; the explicit null makes the slot test
    // after the call reliable.
    this->*slot = nullptr;
    if (!callback) return;
    // The slot is empty meanwhile, so a nested fire of the same slot, such as pause called from
    // onPause, does not recurse.
    callback();
    if (!isDisposed && !(this->*slot)) this->*slot = std::move(callback);
}

void VlcBitmap::onPlayingFlag() {
    // Every "playing" event means frames flow again: a pause that the library
    // reports after a resume must not leave the picture frozen.
    isPlaying = true;
    // Later PLAYING flags just restore the volume, which play may have set to 0; pixels and sizes
    // stay as they are.
    if (initComplete) {
        libvlc->setVolume(volume * 100);
        return;
    }
    // Set before the call, because videoInitComplete sets the player's volume only when this is
    // true.
    initComplete = true;
    videoInitComplete();
}

void VlcBitmap::checkFlags() {
    using Slot = NativeVlcPlayer::Slot;
    // Tests the state anew for each slot: once a callback has disposed the bitmap, the remaining
    // slots are skipped.
    auto taken = [this](Slot slot) { return !isDisposed && libvlc && libvlc->takeFlag(slot); };
    if (isDisposed || !libvlc) return;
    if (taken(Slot::PLAYING)) onPlayingFlag();
    if (taken(Slot::PAUSED)) {
        // A pause the library reports after a resume was already undone.
        isPlaying = libvlc->playingNow();
        fire(&VlcBitmap::onPause);
    }
    if (taken(Slot::STOPPED)) {
        isPlaying = false;
        fire(&VlcBitmap::onStop);
    }
    if (taken(Slot::ENDED)) {
        isPlaying = false;
        fire(&VlcBitmap::onComplete);
    }
    // A value of -1 means no time yet; from then on onProgress fires every frame, also for time 0.
    // This slot is read without taken, so the dispose test is repeated here.
    if (!isDisposed && libvlc && libvlc->flag(Slot::TIME) != -1) {
        // Never reset: every frame reports the last time.
        time = libvlc->flag(Slot::TIME);
        fire(&VlcBitmap::onProgress);
    }
    if (taken(Slot::ERROR)) {
        Log::trace("VLC ERROR - File not found?");
        fire(&VlcBitmap::onError);
    }
    if (taken(Slot::SEEKABLE)) fire(&VlcBitmap::onSeek);
    if (taken(Slot::OPENING)) fire(&VlcBitmap::onOpening);
    if (taken(Slot::BUFFERING)) {
        Log::trace("buffering");
        fire(&VlcBitmap::onBuffer);
    }
    // These two have no callback and are just taken.
    taken(Slot::FORWARD);
    taken(Slot::BACKWARD);
}

void VlcBitmap::render() {
    const int now = Lib::getTimer();
    // The timer counts whole milliseconds, so a gap of 8 is skipped and a gap of 9 passes.
    if (!(now - oldTime > FRAME_INTERVAL_MS)) return;
    // Moves on even when a return below leaves the pixels unchanged, as during a pause.
    oldTime = now;
    if (!isPlaying || isDisposed || !libvlc || !bitmapData) return;
    NativeVlcPlayer::Frame frame = libvlc->latestFrame();
    if (!frame) return;
    // The decoder's frame may be taller than the picture (rows of padding):
    // the bitmap keeps the picture's size and takes the rows it has.
    bitmapData->setPixels(Rectangle(0, 0, frame.width, frame.height), frame.pixels, frame.byteCount);
}

void VlcBitmap::videoInitComplete() {
    const auto [width, height] = libvlc->videoSize();
    videoWidth = toInt32(static_cast<std::int64_t>(width));
    videoHeight = toInt32(static_cast<std::int64_t>(height));
    if (videoWidth <= 0 || videoHeight <= 0) {
        // No picture size known yet: the one the decoder announced.
        videoWidth = libvlc->frameWidth();
        videoHeight = libvlc->frameHeight();
    }
    duration = static_cast<double>(libvlc->mediaDuration());
    length = static_cast<double>(libvlc->length());

    if (bitmapData) bitmapData->dispose();
    // Transparent with fill 0: nothing shows until render copies the first picture.
    bitmapData = makeRef<BitmapData>(videoWidth, videoHeight, true, 0);
    frameRect = Rectangle(0, 0, videoWidth, videoHeight);
    smoothing = true;
    // Without a request the video's size is used, and setWidth stores it, so width() reports it
    // from now on.
    setWidth(requestedWidth_.value_or(videoWidth));
    setHeight(requestedHeight_.value_or(videoHeight));
    // Multiplied as double, so the product cannot overflow int on the way: 1920 × 1080 × 4 gives
    // 8294400.
    frameSize = toInt32(static_cast<double>(videoWidth) * videoHeight * NativeVlcPlayer::BYTES_PER_PIXEL);
    if (libvlc && initComplete) libvlc->setVolume(volume * 100);
    initComplete = true;
    // Last, since the callback may dispose the bitmap; by now sizes, pixels and volume are ready
    // for it.
    fire(&VlcBitmap::onVideoReady);
}

void VlcBitmap::dispose() {
    if (isDisposed) return;
    // Set before the teardown: a nested dispose returns at once, and a fire still running puts no
    // callback back.
    isDisposed = true;
    isPlaying = false;
    // Stops, detaches and releases the library's side before the buffers go.
    if (libvlc) libvlc->release();
    // Ends the calls of vLoop and onResize. The player object itself stays until the bitmap is
    // destroyed, which is why checkFlags and render test isDisposed as well as libvlc.
    removeStageListeners();
    if (bitmapData) bitmapData->dispose();
    bitmapData = nullptr;
    // Frees whatever the callbacks captured. One that is running right now lives on in fire's
    // local copy.
    for (Callback VlcBitmap::*slot :
         {&VlcBitmap::onVideoReady, &VlcBitmap::onPlay, &VlcBitmap::onStop, &VlcBitmap::onPause,
          &VlcBitmap::onResume, &VlcBitmap::onSeek, &VlcBitmap::onBuffer, &VlcBitmap::onProgress,
          &VlcBitmap::onOpening, &VlcBitmap::onComplete, &VlcBitmap::onError})
        this->*slot = nullptr;
}
