#pragma once
// The video library's side of the video bitmap: one libVLC instance, media and
// player, the two frame buffers the decoder paints into and the event slots
// the library's event callback writes.
//
// Threads: the main thread owns the handles and calls every method below.
// The library's decoder threads call the format, lock and unlock callbacks;
// its event thread calls the event callback, which only stores a number in
// an atomic slot and calls nothing of the library. The frame lock guards
// the buffers, their recorded size and the flip flag.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct libvlc_instance_t;
struct libvlc_media_t;
struct libvlc_media_player_t;
struct libvlc_event_manager_t;
struct libvlc_event_t;

class NativeVlcPlayer {
public:
    // The event slots, by the event they record.
    enum Slot : int {
        UNUSED,  // starts at -1, never read
        OPENING,
        BUFFERING,
        PLAYING,
        PAUSED,
        STOPPED,
        FORWARD,
        BACKWARD,
        ENDED,
        ERROR,
        TIME,
        POSITION,
        SEEKABLE,
        LENGTH,
        PAUSABLE,  // attached and ignored: never written
        SLOT_COUNT
    };

    // Bytes per pixel of the "RV32" frames (B, G, R, padding).
    static constexpr int BYTES_PER_PIXEL = 4;
    // The largest frame the buffers take (the bitmap's own limit).
    static constexpr std::int64_t MAX_FRAME_PIXELS = 64LL * 1024 * 1024;
    static constexpr unsigned MAX_FRAME_SIDE = 16384;

    // Creates the library instance (its Lua plugins off); without
    // one, every call below does nothing and play reports an error.
    NativeVlcPlayer();
    // Releases everything in the order release() uses.
    ~NativeVlcPlayer();
    NativeVlcPlayer(const NativeVlcPlayer&) = delete;
    NativeVlcPlayer& operator=(const NativeVlcPlayer&) = delete;

    bool hasInstance() const { return instance_ != nullptr; }
    bool hasPlayer() const { return player_ != nullptr; }

    // ---- event slots ----
    int flag(Slot slot) const { return slots_[slot].load(); }
    // Resets a slot that holds 1 to -1; true when it held 1.
    bool takeFlag(Slot slot);
    // Writes a slot on the main thread: a play request that never reaches the
    // library reports its failure through the error slot, as the library would.
    void raise(Slot slot) { slots_[slot].store(1); }

    // ---- playback ----
    int repeat = 0;
    // Opens location as the media of a new player, with the options of a
    // cutscene (hardware decoding where there is any, "input-repeat=").
    // Prints "settin' path: " and the location.
    void setupMedia(const std::string& location);
    // Frames go to the two buffers; the events to the slots.
    void attachVideoCallbacks();
    void attachEvents();
    void play();
    void setPause(bool paused);
    void stop();
    void setPosition(double position);
    void setFullscreen(bool fullscreen);

    // ---- queries (0 without a player) ----
    std::int64_t time() const;
    double fps() const;
    std::int64_t length() const;
    std::int64_t mediaDuration() const;
    // The location of the media ("" without one).
    std::string location() const;
    // The picture's width and height (0, 0 while the library knows none).
    std::pair<unsigned, unsigned> videoSize() const;
    int volume() const;
    // The player's own state is "playing" now.
    bool playingNow() const;

    // The whole-number player volume for v (0..100): above 100 is 100,
    // below 0 or not a number is 0.
    static int playerVolume(double v);
    // Sets the player volume (0..100, see playerVolume) when it changed. A
    // failure prints "there was an error with volume: " and the code, once
    // per run of failures. Main thread only.
    void setVolume(double v);
    // The last volume handed to the player (-1 before the first).
    int requestedVolume() const { return requestedVolume_; }

    // ---- frames ----
    // The newest complete frame, read under the frame lock. Holds the lock
    // while it lives; empty (no pixels) when a decoder holds the lock (the
    // main thread never waits for it: the next game frame tries again) or
    // there is no frame yet.
    class Frame {
    public:
        const std::uint8_t* pixels = nullptr;
        std::size_t byteCount = 0;
        int width = 0;
        int height = 0;
        explicit operator bool() const { return pixels != nullptr; }

    private:
        friend class NativeVlcPlayer;
        std::unique_lock<std::mutex> lock_;
    };
    Frame latestFrame();
    // The size the format callback recorded (0 × 0 before it ran).
    int frameWidth();
    int frameHeight();

    // Stops the player, detaches the events, releases player, media and
    // instance, then frees the buffers. After it no callback of the library
    // runs; idempotent.
    void release();

    // The library's callbacks (public for the C trampolines).
    unsigned onFormat(char* chroma, unsigned* width, unsigned* height, unsigned* pitches, unsigned* lines);
    void* onLock(void** planes);
    void onUnlock();
    void onEvent(const libvlc_event_t& event);

private:
    struct InstanceRelease {
        void operator()(libvlc_instance_t* instance) const;
    };
    struct MediaRelease {
        void operator()(libvlc_media_t* media) const;
    };
    struct PlayerRelease {
        void operator()(libvlc_media_player_t* player) const;
    };

    void detachEvents();
    // release() without the instance: a new media may follow.
    void releasePlayback();
    void releaseFrames();

    std::array<std::atomic<int>, SLOT_COUNT> slots_{};

    // Guarded by frameLock_.
    std::mutex frameLock_;
    std::array<std::vector<std::uint8_t>, 2> buffers_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    bool flip_ = false;
    // True once a decoder has handed back a picture since the last format.
    bool hasFrame_ = false;

    std::unique_ptr<libvlc_instance_t, InstanceRelease> instance_;
    std::unique_ptr<libvlc_media_t, MediaRelease> media_;
    std::unique_ptr<libvlc_media_player_t, PlayerRelease> player_;
    libvlc_event_manager_t* events_ = nullptr;
    bool eventsAttached_ = false;

    int requestedVolume_ = -1;
    bool volumeFailing_ = false;
};
