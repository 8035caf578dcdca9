#pragma once
// A display-list bitmap that plays a video file through libVLC. The library
// decodes on its own threads into two frame buffers (NativeVlcPlayer); once
// per frame the main thread turns the events the library recorded into this
// bitmap's callbacks and copies the newest frame into its pixels, at most
// every 8.3 ms.
//
// Order of use: construct, add to the display list (the library starts
// then), set the callbacks, size and volume, play. The first "playing" event
// sizes the bitmap to the video. dispose ends playback for good; nothing the
// library still reports afterwards reaches a callback.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Object.h"
#include "openfl/Event.h"
#include "openfl/display/Bitmap.h"
#include "openfl/geom/Rectangle.h"
#include "vlc/NativeVlcPlayer.h"

class Stage;

class VlcBitmap : public Bitmap {
public:
    REFLECTED_CLASS()
    using Callback = std::function<void()>;

    // The video's size, read when playback starts.
    int videoWidth = 0;
    int videoHeight = 0;
    // Further plays after the first ("input-repeat=").
    int repeat = 0;
    // Milliseconds: the media's duration and the player's length.
    double duration = 0;
    double length = 0;
    // Plays in the library's own window instead of this bitmap.
    bool inWindow = false;
    // Playback has started and the bitmap is set up.
    bool initComplete = false;
    // Full screen for the window mode.
    bool fullscreen = false;
    // 0 to 1; the player gets volume × 100 once playback has started.
    double volume = 1.0;
    bool isDisposed = false;
    // Playing: not paused, stopped or ended.
    bool isPlaying = false;
    // Kept for the owner; not read here.
    bool disposeOnStop = false;
    // The player's last reported time (ms).
    int time = 0;
    // The size of one video frame in bytes (videoWidth × videoHeight × 4).
    int frameSize = 0;
    // The time of the last frame copy (ms, Lib::getTimer).
    int oldTime = 0;
    Rectangle frameRect;

    Callback onVideoReady, onPlay, onStop, onPause, onResume, onSeek, onBuffer, onProgress, onOpening, onComplete,
        onError;

    // The library's side; created when the bitmap is added to the display list.
    std::unique_ptr<NativeVlcPlayer> libvlc;

    // No pixels and smoothing on until the video starts.
    VlcBitmap();
    ~VlcBitmap() override;

    // Waits for the display list ("addedToStage").
    void init();
    // Starts the library and listens to the stage's "resize" and "enterFrame".
    void onAddedToStage();
    // A 16:9 frame filling the stage's height.
    void onResize();

    // Opens and plays a location of the library ("file:///…"). Without one
    // the current media plays again; when there is none, that fails like a
    // file the library cannot open (error event).
    void play(const std::optional<std::string>& location = std::nullopt);
    // Pause and resume act only while playback is set up and not disposed.
    void pause();
    void resume();
    void stop();
    // position: 0 (start) to 1 (end).
    void seek(double position);

    // From the player once playback has started, else 0.
    int getTime() const;
    double getFPS() const;
    double getVolume() const;

    void set_volume(double value);
    double get_volume() const { return volume; }

    // The requested display size (0 until one is set); setting one scales the bitmap.
    double width() const { return requestedWidth_.value_or(0); }
    double height() const { return requestedHeight_.value_or(0); }
    void setWidth(double value);
    void setHeight(double value);

    // Once per frame: the recorded events, then the frame copy.
    void vLoop();
    // The recorded events as callbacks, in a fixed order: playing, paused,
    // stopped, ended, time, error, seekable, opening, buffering, forward,
    // backward. Does nothing once disposed.
    void checkFlags();
    // Copies the newest complete frame, exactly the size the decoder
    // announced, when 8.3 ms have passed since the last copy.
    void render();
    // Sizes the pixels to the video at the first "playing" event.
    void videoInitComplete();
    // Stops and releases the playback, its listeners, callbacks and pixels.
    void dispose();

    // No frame copy follows the last one more closely than this.
    static constexpr double FRAME_INTERVAL_MS = 8.3;

private:
    void fire(Callback VlcBitmap::*slot);
    void onPlayingFlag();
    void removeStageListeners();

    std::optional<double> requestedWidth_;
    std::optional<double> requestedHeight_;
    ListenerId addedListener_ = 0;
    ListenerId resizeListener_ = 0;
    ListenerId enterFrameListener_ = 0;
    WeakRef<Stage> stage_;
};
