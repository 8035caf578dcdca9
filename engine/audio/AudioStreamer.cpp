/*
 * Runs one background thread that repeatedly tops up the read-ahead of registered readers. Callers
 * change the shared list and flags under the mutex and then notify; the thread copies the list
 * under that mutex and decodes without it, so add and wake never wait for a refill.
 */
#include "audio/AudioStreamer.h"

#include <algorithm>
#include <chrono>

#include "audio/StreamReader.h"

namespace {
// A block is about 93 ms at 44.1 kHz: a few checks per block keep well ahead.
constexpr auto POLL = std::chrono::milliseconds(10);
}  // namespace

AudioStreamer::AudioStreamer() : thread_([this] { run(); }) {}

AudioStreamer::~AudioStreamer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wakeUp_.notify_all();
    // A refill pass already under way finishes before the join returns.
    thread_.join();
}

void AudioStreamer::add(const Ref<StreamReader>& reader) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        readers_.push_back(reader);
        woken_ = true;
    }
    wakeUp_.notify_all();
}

void AudioStreamer::wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    wakeUp_.notify_all();
}

void AudioStreamer::run() {
    std::vector<WeakRef<StreamReader>> readers;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wakeUp_.wait_for(lock, POLL, [this] { return stopping_ || woken_; });
            if (stopping_) return;
            // Cleared before the refills, so a wake that arrives during them starts another pass
            // at once.
            woken_ = false;
            readers_.erase(std::remove_if(readers_.begin(), readers_.end(),
                                          [](const WeakRef<StreamReader>& r) { return r.expired(); }),
                           readers_.end());
            readers = readers_;
        }
        // The strong reference keeps a reader alive through its refill, even if its other holders
        // let go meanwhile.
        for (const auto& weak : readers)
            if (Ref<StreamReader> reader = weak.lock()) reader->refill();
        readers.clear();
    }
}
