#include "audio/StreamReader.h"

#include <algorithm>
#include <cmath>

#include "audio/OggStream.h"
#include "core/Trace.h"
#include "audio/SoundData.h"

namespace {
std::int64_t wholeFrame(double frame) {
    if (!std::isfinite(frame) || frame <= 0) return 0;
    return frame >= 9.0e18 ? std::int64_t{9000000000000000000} : static_cast<std::int64_t>(frame);
}
}  // namespace

Ref<StreamReader> StreamReader::open(const Ref<SoundData>& sound) {
    if (!sound || !sound->streamed() || sound->empty()) return nullptr;
    std::unique_ptr<OggStream> stream = OggStream::open(*sound->source());
    if (!stream || stream->channels() != sound->channels()) {
        // The file changed or went away since the sound was opened: it plays as nothing.
        Log::engine("Sound could not be reopened to stream: " + sound->source()->path);
        return nullptr;
    }
    return Ref<StreamReader>(new StreamReader(*sound, std::move(stream)));
}

StreamReader::StreamReader(const SoundData& sound, std::unique_ptr<OggStream> stream)
    : sound_(&sound),
      frames_(sound.frames()),
      channels_(sound.channels()),
      stream_(std::move(stream)),
      storage_(static_cast<std::size_t>(SLOTS) * BLOCK_FRAMES * static_cast<std::size_t>(sound.channels())) {
    endFrame_ = static_cast<std::int64_t>(std::min<std::size_t>(frames_, INT64_MAX));
}

StreamReader::~StreamReader() = default;

void StreamReader::setLoop(double endFrame, bool looped, double loopFrame) {
    endFrame_.store(wholeFrame(std::ceil(endFrame)), std::memory_order_relaxed);
    loopFrame_.store(wholeFrame(loopFrame), std::memory_order_relaxed);
    looped_.store(looped, std::memory_order_relaxed);
}

void StreamReader::setPlayhead(double frame) { playhead_.store(wholeFrame(frame), std::memory_order_relaxed); }

int StreamReader::plannedBlocks(std::array<std::int64_t, LOOKAHEAD>& into) const {
    const auto total = static_cast<std::int64_t>(std::min<std::size_t>(frames_, INT64_MAX));
    const std::int64_t end = std::min(endFrame_.load(std::memory_order_relaxed), total);
    if (end <= 0) return 0;
    const auto block = static_cast<std::int64_t>(BLOCK_FRAMES);
    // The mix reads one frame past its position (interpolation), so the
    // block holding the end frame itself is needed too.
    const std::int64_t lastBlock = std::min(end, total - 1) / block;
    const std::int64_t loopFrame = loopFrame_.load(std::memory_order_relaxed);
    const std::int64_t loopBlock = looped_.load(std::memory_order_relaxed) && loopFrame < end ? loopFrame / block : -1;
    std::int64_t frame = playhead_.load(std::memory_order_relaxed);
    if (frame >= end && loopBlock >= 0) frame = loopFrame;
    std::int64_t current = std::min(frame, end - 1) / block;
    int count = 0;
    while (count < LOOKAHEAD) {
        // A block met again means the loop is listed whole.
        if (std::find(into.begin(), into.begin() + count, current) != into.begin() + count) break;
        into[static_cast<std::size_t>(count++)] = current;
        if (current < lastBlock) {
            ++current;
        } else if (loopBlock >= 0) {
            current = loopBlock;
        } else {
            break;
        }
    }
    return count;
}

bool StreamReader::holds(std::int64_t block) const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [block](const Slot& slot) { return slot.block.load(std::memory_order_acquire) == block; });
}

bool StreamReader::filled() const {
    std::array<std::int64_t, LOOKAHEAD> planned{};
    int count = plannedBlocks(planned);
    return std::all_of(planned.begin(), planned.begin() + count, [this](std::int64_t b) { return holds(b); });
}

void StreamReader::prime(double frame) {
    setPlayhead(frame);
    std::lock_guard<std::mutex> lock(decodeMutex_);
    // The block under the playhead and the one after cover the first mix.
    while (decodeMissing(2)) {
    }
}

void StreamReader::refill() {
    // A block per turn of the lock, so a prime of the game thread never waits
    // for more than one block.
    for (int i = 0; i < LOOKAHEAD; ++i) {
        std::lock_guard<std::mutex> lock(decodeMutex_);
        if (!decodeMissing(LOOKAHEAD)) return;
    }
}

bool StreamReader::decodeMissing(int upTo) {
    std::array<std::int64_t, LOOKAHEAD> planned{};
    const int count = plannedBlocks(planned);
    for (int i = 0; i < std::min(count, upTo); ++i) {
        const std::int64_t block = planned[static_cast<std::size_t>(i)];
        if (holds(block)) continue;
        return decodeBlock(block, planned, count);  // false: every slot is planned or being read
    }
    return false;
}

bool StreamReader::decodeBlock(std::int64_t block, const std::array<std::int64_t, LOOKAHEAD>& keep, int kept) {
    auto isKept = [&](std::int64_t b) { return std::find(keep.begin(), keep.begin() + kept, b) != keep.begin() + kept; };
    // Empty slots first, then the ones holding blocks the voice no longer needs.
    for (int pass = 0; pass < 2; ++pass) {
        for (int s = 0; s < SLOTS; ++s) {
            Slot& slot = slots_[static_cast<std::size_t>(s)];
            const std::int64_t held = slot.block.load(std::memory_order_relaxed);
            if (held == WRITING || (pass == 0) != (held == NO_BLOCK) || (held != NO_BLOCK && isKept(held))) continue;
            // Claim it, then make sure no mix pinned it meanwhile (the mixer
            // pins first and checks the block after, so one of us sees the other).
            std::int64_t old = slot.block.exchange(WRITING, std::memory_order_seq_cst);
            if (slot.readers.load(std::memory_order_seq_cst) != 0) {
                slot.block.store(old, std::memory_order_seq_cst);
                continue;
            }
            const auto start = static_cast<std::size_t>(block) * BLOCK_FRAMES;
            const std::size_t count = std::min(BLOCK_FRAMES, frames_ - std::min(frames_, start));
            std::int16_t* data = slotData(s);
            std::size_t got = 0;
            if (stream_->position() == start || stream_->seek(start)) got = stream_->read(data, count);
            // What a damaged stream cannot give plays as silence.
            const auto width = static_cast<std::size_t>(channels_);
            std::fill(data + got * width, data + count * width, std::int16_t{0});
            slot.frames = count;
            slot.block.store(block, std::memory_order_release);
            return true;
        }
    }
    return false;
}

StreamReader::Cursor::~Cursor() {
    for (Pin& pin : pins_)
        if (pin.slot >= 0) reader_.slots_[static_cast<std::size_t>(pin.slot)].readers.fetch_sub(1, std::memory_order_release);
}

const std::int16_t* StreamReader::Cursor::frame(std::size_t index) {
    const auto block = static_cast<std::int64_t>(index / BLOCK_FRAMES);
    const std::size_t offset = index % BLOCK_FRAMES;
    const auto width = static_cast<std::size_t>(reader_.channels_);
    for (int k = 0; k < 2; ++k) {
        Pin& pin = pins_[static_cast<std::size_t>(k)];
        if (pin.block != block) continue;
        lastUsed_ = k;
        if (offset < pin.frames) return pin.data + offset * width;
        ++missed_;
        return nullptr;
    }
    // Pin the block in place of the one not used last.
    const int k = 1 - lastUsed_;
    Pin& pin = pins_[static_cast<std::size_t>(k)];
    if (pin.slot >= 0) reader_.slots_[static_cast<std::size_t>(pin.slot)].readers.fetch_sub(1, std::memory_order_release);
    pin = Pin{};
    for (int s = 0; s < SLOTS; ++s) {
        Slot& slot = reader_.slots_[static_cast<std::size_t>(s)];
        if (slot.block.load(std::memory_order_acquire) != block) continue;
        slot.readers.fetch_add(1, std::memory_order_seq_cst);
        if (slot.block.load(std::memory_order_seq_cst) != block) {
            slot.readers.fetch_sub(1, std::memory_order_release);
            continue;
        }
        pin = Pin{s, block, slot.frames, reader_.slotData(s)};
        lastUsed_ = k;
        if (offset < pin.frames) return pin.data + offset * width;
        break;
    }
    ++missed_;
    return nullptr;
}
