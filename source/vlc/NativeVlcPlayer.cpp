#include "vlc/NativeVlcPlayer.h"

#include <vlc/vlc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/Trace.h"

namespace {

// The player events the bitmap listens to, in attachment order ("playing"
// twice: each playing event writes its slot twice). Detaching walks the same
// list: the library refuses to detach a listener it does not hold.
constexpr std::array<libvlc_event_e, 12> ATTACHED_EVENTS{
    libvlc_MediaPlayerPlaying,        libvlc_MediaPlayerSnapshotTaken,   libvlc_MediaPlayerTimeChanged,
    libvlc_MediaPlayerPlaying,        libvlc_MediaPlayerPaused,          libvlc_MediaPlayerStopped,
    libvlc_MediaPlayerEndReached,     libvlc_MediaPlayerPositionChanged, libvlc_MediaPlayerLengthChanged,
    libvlc_MediaPlayerEncounteredError, libvlc_MediaPlayerPausableChanged, libvlc_MediaPlayerSeekableChanged};

// Options of every cutscene's media: hardware decoding where the machine has
// some, then the repeat count.
constexpr std::array<const char*, 7> MEDIA_OPTIONS{":hwdec=vaapi",       ":ffmpeg-hw",        ":avcodec-hw=dxva2.lo",
                                                   ":avcodec-hw=any",    ":avcodec-hw=dxva2", "--avcodec-hw=dxva2",
                                                   ":avcodec-hw=vaapi"};

// The library's own Lua plugins (playlist parsers, meta readers) stay off:
// the game's Lua (LuaJIT) provides the same symbol names, which those
// plugins would pick up and crash on.
constexpr std::array<const char*, 1> INSTANCE_ARGUMENTS{"--no-lua"};

// How long the library may look at a local file's header before playing.
constexpr int PARSE_TIMEOUT_MS = 2000;

int toSlotValue(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// C entry points of the library's callbacks; the context is the record.
unsigned formatCallback(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                        unsigned* lines) {
    return static_cast<NativeVlcPlayer*>(*opaque)->onFormat(chroma, width, height, pitches, lines);
}

void* lockCallback(void* opaque, void** planes) { return static_cast<NativeVlcPlayer*>(opaque)->onLock(planes); }

void unlockCallback(void* opaque, void* picture, void* const* planes) {
    (void)picture;
    (void)planes;
    static_cast<NativeVlcPlayer*>(opaque)->onUnlock();
}

void displayCallback(void* opaque, void* picture) {
    (void)opaque;
    (void)picture;
}

void eventCallback(const libvlc_event_t* event, void* opaque) {
    if (event) static_cast<NativeVlcPlayer*>(opaque)->onEvent(*event);
}

}  // namespace

void NativeVlcPlayer::InstanceRelease::operator()(libvlc_instance_t* instance) const { libvlc_release(instance); }
void NativeVlcPlayer::MediaRelease::operator()(libvlc_media_t* media) const { libvlc_media_release(media); }
void NativeVlcPlayer::PlayerRelease::operator()(libvlc_media_player_t* player) const {
    libvlc_media_player_release(player);
}

NativeVlcPlayer::NativeVlcPlayer()
    : instance_(libvlc_new(static_cast<int>(INSTANCE_ARGUMENTS.size()), INSTANCE_ARGUMENTS.data())) {
    slots_[UNUSED].store(-1);
    if (!instance_) Log::trace("The video library could not start");
}

NativeVlcPlayer::~NativeVlcPlayer() { release(); }

bool NativeVlcPlayer::takeFlag(Slot slot) {
    int expected = 1;
    return slots_[slot].compare_exchange_strong(expected, -1);
}

// ---- playback ---------------------------------------------------------------

void NativeVlcPlayer::setupMedia(const std::string& location) {
    Log::println("settin' path: " + location);
    if (!instance_) return;
    // A second play replaces the first player; its callbacks end first.
    releasePlayback();
    media_.reset(libvlc_media_new_location(instance_.get(), location.c_str()));
    if (!media_) return;
    player_.reset(libvlc_media_player_new_from_media(media_.get()));
    // Reads the header on the library's own thread, with a time limit: the
    // main thread never waits for it.
    libvlc_media_parse_with_options(media_.get(), libvlc_media_parse_local, PARSE_TIMEOUT_MS);
    for (const char* option : MEDIA_OPTIONS) libvlc_media_add_option(media_.get(), option);
    libvlc_media_add_option(media_.get(), ("input-repeat=" + std::to_string(repeat)).c_str());
}

void NativeVlcPlayer::attachVideoCallbacks() {
    if (!player_) return;
    libvlc_video_set_format_callbacks(player_.get(), formatCallback, nullptr);
    libvlc_video_set_callbacks(player_.get(), lockCallback, unlockCallback, displayCallback, this);
}

void NativeVlcPlayer::attachEvents() {
    if (!player_ || eventsAttached_) return;
    events_ = libvlc_media_player_event_manager(player_.get());
    if (!events_) return;
    for (libvlc_event_e type : ATTACHED_EVENTS) libvlc_event_attach(events_, type, eventCallback, this);
    eventsAttached_ = true;
}

void NativeVlcPlayer::detachEvents() {
    if (!eventsAttached_) return;
    // Detaching waits for a callback that is running to return.
    for (libvlc_event_e type : ATTACHED_EVENTS) libvlc_event_detach(events_, type, eventCallback, this);
    eventsAttached_ = false;
    events_ = nullptr;
}

void NativeVlcPlayer::play() {
    if (!player_) {
        // Nothing was opened (no library, or a location it refused at once).
        raise(ERROR);
        return;
    }
    if (libvlc_media_player_play(player_.get()) != 0) raise(ERROR);
}

void NativeVlcPlayer::setPause(bool paused) {
    if (player_) libvlc_media_player_set_pause(player_.get(), paused ? 1 : 0);
}

void NativeVlcPlayer::stop() {
    if (player_) libvlc_media_player_stop(player_.get());
}

void NativeVlcPlayer::setPosition(double position) {
    if (!player_ || !std::isfinite(position)) return;
    libvlc_media_player_set_position(player_.get(), static_cast<float>(std::clamp(position, 0.0, 1.0)));
}

void NativeVlcPlayer::setFullscreen(bool fullscreen) {
    if (player_) libvlc_set_fullscreen(player_.get(), fullscreen ? 1 : 0);
}

// ---- queries ----------------------------------------------------------------

std::int64_t NativeVlcPlayer::time() const { return player_ ? libvlc_media_player_get_time(player_.get()) : 0; }
double NativeVlcPlayer::fps() const {
    if (!media_) return 0;
    // The frame rate of the media's first video track.
    libvlc_media_track_t** tracks = nullptr;
    const unsigned count = libvlc_media_tracks_get(media_.get(), &tracks);
    double rate = 0;
    for (unsigned i = 0; i < count && rate == 0; ++i) {
        const libvlc_media_track_t* track = tracks[i];
        if (track && track->i_type == libvlc_track_video && track->video && track->video->i_frame_rate_den > 0)
            rate = static_cast<double>(track->video->i_frame_rate_num) / track->video->i_frame_rate_den;
    }
    if (tracks) libvlc_media_tracks_release(tracks, count);
    return rate;
}
std::int64_t NativeVlcPlayer::length() const {
    return player_ ? libvlc_media_player_get_length(player_.get()) : 0;
}
std::int64_t NativeVlcPlayer::mediaDuration() const { return media_ ? libvlc_media_get_duration(media_.get()) : 0; }
std::string NativeVlcPlayer::location() const {
    if (!media_) return "";
    std::unique_ptr<char, void (*)(void*)> mrl(libvlc_media_get_mrl(media_.get()), libvlc_free);
    return mrl ? std::string(mrl.get()) : "";
}

std::pair<unsigned, unsigned> NativeVlcPlayer::videoSize() const {
    unsigned width = 0, height = 0;
    if (!player_ || libvlc_video_get_size(player_.get(), 0, &width, &height) != 0) return {0, 0};
    return {width, height};
}
bool NativeVlcPlayer::playingNow() const {
    return player_ && libvlc_media_player_get_state(player_.get()) == libvlc_Playing;
}

int NativeVlcPlayer::volume() const { return player_ ? libvlc_audio_get_volume(player_.get()) : 0; }

int NativeVlcPlayer::playerVolume(double v) {
    if (!(v > 0)) return 0;
    return static_cast<int>(std::min(v, 100.0));
}

void NativeVlcPlayer::setVolume(double v) {
    const int volume = playerVolume(v);
    // The game sets the volume every frame: the player hears of changes only.
    if (volume == requestedVolume_ && !volumeFailing_) return;
    requestedVolume_ = volume;
    if (!player_) return;
    const int code = libvlc_audio_set_volume(player_.get(), volume);
    if (code == 0) {
        volumeFailing_ = false;
    } else if (!volumeFailing_) {
        // A clip without sound has no audio output to take it: said once, not every frame.
        volumeFailing_ = true;
        Log::println("there was an error with volume: " + std::to_string(code));
    }
}

// ---- frames -----------------------------------------------------------------

NativeVlcPlayer::Frame NativeVlcPlayer::latestFrame() {
    Frame frame;
    frame.lock_ = std::unique_lock<std::mutex>(frameLock_, std::try_to_lock);
    if (!frame.lock_.owns_lock() || !hasFrame_) return frame;
    // The buffer last handed to a decoder, which it has given back.
    const std::vector<std::uint8_t>& buffer = buffers_[flip_ ? 1 : 0];
    if (buffer.empty()) return frame;
    frame.pixels = buffer.data();
    frame.byteCount = buffer.size();
    frame.width = frameWidth_;
    frame.height = frameHeight_;
    return frame;
}

int NativeVlcPlayer::frameWidth() {
    std::lock_guard<std::mutex> lock(frameLock_);
    return frameWidth_;
}

int NativeVlcPlayer::frameHeight() {
    std::lock_guard<std::mutex> lock(frameLock_);
    return frameHeight_;
}

unsigned NativeVlcPlayer::onFormat(char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                                   unsigned* lines) {
    std::memcpy(chroma, "RV32", 4);
    const unsigned w = *width, h = *height;
    pitches[0] = w * BYTES_PER_PIXEL;
    lines[0] = h;
    std::lock_guard<std::mutex> lock(frameLock_);
    releaseFrames();
    // A frame size no bitmap could show gets no buffers: the library then
    // plays without a picture.
    if (w == 0 || h == 0 || w > MAX_FRAME_SIDE || h > MAX_FRAME_SIDE ||
        static_cast<std::int64_t>(w) * h > MAX_FRAME_PIXELS)
        return 0;
    const std::size_t bytes = static_cast<std::size_t>(w) * h * BYTES_PER_PIXEL;
    for (auto& buffer : buffers_) buffer.assign(bytes, 0);
    frameWidth_ = static_cast<int>(w);
    frameHeight_ = static_cast<int>(h);
    return 1;
}

void* NativeVlcPlayer::onLock(void** planes) {
    frameLock_.lock();
    planes[0] = buffers_[flip_ ? 0 : 1].data();
    flip_ = !flip_;
    return nullptr;
}

void NativeVlcPlayer::onUnlock() {
    hasFrame_ = true;
    frameLock_.unlock();
}

void NativeVlcPlayer::releaseFrames() {
    for (auto& buffer : buffers_) std::vector<std::uint8_t>().swap(buffer);
    frameWidth_ = 0;
    frameHeight_ = 0;
    flip_ = false;
    hasFrame_ = false;
}

// ---- events -----------------------------------------------------------------

void NativeVlcPlayer::onEvent(const libvlc_event_t& event) {
    switch (event.type) {
        case libvlc_MediaPlayerOpening: slots_[OPENING].store(1); break;
        case libvlc_MediaPlayerBuffering: slots_[BUFFERING].store(1); break;
        case libvlc_MediaPlayerPlaying:
            // The volume follows on the main thread (VlcBitmap::checkFlags): a
            // volume call from here waits for the audio output's lock, which a
            // volume call of the main thread holds while it waits for this
            // event's listeners.
            slots_[PLAYING].store(1);
            break;
        case libvlc_MediaPlayerPaused: slots_[PAUSED].store(1); break;
        case libvlc_MediaPlayerStopped: slots_[STOPPED].store(1); break;
        case libvlc_MediaPlayerForward: slots_[FORWARD].store(1); break;
        case libvlc_MediaPlayerBackward: slots_[BACKWARD].store(1); break;
        case libvlc_MediaPlayerEndReached: slots_[ENDED].store(1); break;
        case libvlc_MediaPlayerEncounteredError: slots_[ERROR].store(1); break;
        case libvlc_MediaPlayerTimeChanged:
            slots_[TIME].store(toSlotValue(event.u.media_player_time_changed.new_time));
            break;
        case libvlc_MediaPlayerPositionChanged: {
            const float position = event.u.media_player_position_changed.new_position;
            slots_[POSITION].store(std::isfinite(position) ? static_cast<int>(position) : 0);
            break;
        }
        case libvlc_MediaPlayerSeekableChanged: slots_[SEEKABLE].store(1); break;
        case libvlc_MediaPlayerLengthChanged:
            slots_[LENGTH].store(toSlotValue(event.u.media_player_length_changed.new_length));
            break;
        default: break;
    }
}

// ---- release ----------------------------------------------------------------

void NativeVlcPlayer::releasePlayback() {
    if (player_) libvlc_media_player_stop(player_.get());
    detachEvents();
    player_.reset();
    if (media_) libvlc_media_parse_stop(media_.get());
    media_.reset();
    requestedVolume_ = -1;
    volumeFailing_ = false;
    std::lock_guard<std::mutex> lock(frameLock_);
    releaseFrames();
}

void NativeVlcPlayer::release() {
    releasePlayback();
    instance_.reset();
}
