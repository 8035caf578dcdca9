#pragma once
// The read-ahead of one voice playing a streamed Sound: a few blocks of
// decoded frames around the voice's playhead, in the order the voice will
// play them (wrapping to the loop point). The streaming thread fills blocks
// ahead of the playhead; the mixer reads them without locking or waiting.
//
// Blocks live in fixed slots. The mixer pins a slot before reading it and the
// filler never rewrites a pinned slot, so a block is never changed under a read.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/Ref.h"

class OggStream;
class SoundData;

class StreamReader {
public:
    static constexpr std::size_t BLOCK_FRAMES = 4096;
    static constexpr int SLOTS = 16;
    // Blocks kept decoded from the playhead on (about a second at 44.1 kHz).
    static constexpr int LOOKAHEAD = 12;

    // A reader of its own on sound's source; null when the sound is not
    // streamed or its source cannot be opened.
    static Ref<StreamReader> open(const Ref<SoundData>& sound);
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    // The sound it reads (for identity only).
    const SoundData* sound() const { return sound_; }
    int channels() const { return channels_; }

    // Where the voice stops (or wraps to loopFrame when looped), in source frames.
    void setLoop(double endFrame, bool looped, double loopFrame);
    // Where the voice now plays; the read-ahead follows it.
    void setPlayhead(double frame);
    // Decodes at once the blocks the voice needs first from frame on (after a
    // start or a seek), so the next mix finds them. Also sets the playhead.
    void prime(double frame);
    // Decodes every missing block of the read-ahead (the streaming thread).
    void refill();
    // True when every block of the read-ahead is decoded.
    bool filled() const;

    // The mixer's view: reads frames of pinned blocks. One cursor at a time,
    // on the mixing thread; it unpins when it goes.
    class Cursor {
    public:
        explicit Cursor(StreamReader& reader) : reader_(reader) {}
        ~Cursor();
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;
        // The frame's samples (channels() of them), or null when its block is
        // not decoded (it plays as silence and counts as missed).
        const std::int16_t* frame(std::size_t index);
        std::uint64_t missed() const { return missed_; }

    private:
        struct Pin {
            int slot = -1;
            std::int64_t block = -1;
            std::size_t frames = 0;
            const std::int16_t* data = nullptr;
        };
        StreamReader& reader_;
        std::array<Pin, 2> pins_{};
        int lastUsed_ = 0;
        std::uint64_t missed_ = 0;
    };

private:
    struct Slot {
        // The block held, NO_BLOCK, or WRITING while the filler rewrites it.
        std::atomic<std::int64_t> block{NO_BLOCK};
        std::atomic<int> readers{0};
        // Frames the block holds (written before block is published).
        std::size_t frames = 0;
    };
    static constexpr std::int64_t NO_BLOCK = -1;
    static constexpr std::int64_t WRITING = -2;

    StreamReader(const SoundData& sound, std::unique_ptr<OggStream> stream);
    // The blocks the voice plays next from the playhead, in order; returns how many.
    int plannedBlocks(std::array<std::int64_t, LOOKAHEAD>& into) const;
    bool holds(std::int64_t block) const;
    // Decodes the first missing block among the first `upTo` planned ones;
    // false when none is missing or no slot is free. Holds decodeMutex_.
    bool decodeMissing(int upTo);
    bool decodeBlock(std::int64_t block, const std::array<std::int64_t, LOOKAHEAD>& keep, int kept);
    std::int16_t* slotData(int slot) { return storage_.data() + static_cast<std::size_t>(slot) * BLOCK_FRAMES * channels_; }

    const SoundData* sound_;
    const std::size_t frames_;
    const int channels_;
    std::unique_ptr<OggStream> stream_;
    std::vector<std::int16_t> storage_;
    std::array<Slot, SLOTS> slots_;
    // Only one filler at a time: the streaming thread or a prime.
    std::mutex decodeMutex_;
    std::atomic<std::int64_t> playhead_{0};
    std::atomic<std::int64_t> endFrame_{0};
    std::atomic<std::int64_t> loopFrame_{0};
    std::atomic<bool> looped_{false};
};
