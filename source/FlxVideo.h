#pragma once
// A cutscene video played full-height over the game window. It puts a video
// bitmap on the display list below the mouse layer, keeps the video's volume
// tied to the game's, and calls finishCallback once when the clip ends or
// fails (after which the bitmap is off the display list and released).
//
// It is never added to a state: the stage's "enterFrame" listener that keeps
// its volume in step holds it until the clip is over. Every screen pauses and
// resumes the newest video with the window's focus (onFocusLost, onFocus).
#include <functional>
#include <string>

#include "flixel/FlxBasic.h"
#include "openfl/Event.h"
#include "vlc/VlcBitmap.h"

class FlxVideo : public FlxBasic {
public:
    REFLECTED_CLASS()

    // The bitmap of the newest video; cleared when that video ends.
    static Ref<VlcBitmap> vlcBitmap;

    // Called once, on the main thread, when the clip ends or fails.
    std::function<void()> finishCallback;

    // Plays fileName (a path below the working folder, such as
    // "assets/videos/intro.mp4"). A path the path check refuses fails like a
    // missing file: the error is logged and finishCallback runs.
    static Ref<FlxVideo> create(const std::string& fileName);

    // The library location of fileName: a file URI of its absolute path,
    // percent-encoded; "" when the path check refuses fileName.
    static std::string checkFile(const std::string& fileName);

    // The bitmap's volume: 0 when the game is muted or its master volume is
    // 0.01 or less, else master × 0.5 + 0.5.
    void fixVolume();
    // The bitmap's completion and error callbacks.
    void onVLCComplete();
    void onVLCError();

    // Pause and resume the newest video, when there is one.
    static void onFocusLost();
    static void onFocus();

    const Ref<VlcBitmap>& bitmap() const { return bitmap_; }

    // Ties the video to the screen that shows it: once owner is destroyed the
    // video stops and leaves the display list without its finish call.
    void endWith(const Ref<FlxBasic>& owner);

    // Use create(): the video needs a handle to itself to start.
    FlxVideo() = default;
    ~FlxVideo() override;

private:
    void start(const std::string& fileName);
    // Stops and releases the bitmap, takes it off the display list, drops
    // the volume listener, then calls finishCallback (once) when asked to.
    void finish(bool callBack);
    bool ownerGone() const;

    Ref<VlcBitmap> bitmap_;
    WeakRef<FlxBasic> owner_;
    bool hasOwner_ = false;
    ListenerId volumeListener_ = 0;
    bool finished_ = false;
};
