#pragma once
// The streaming thread: keeps the read-ahead of every streamed voice full,
// waking every few milliseconds or when a voice starts or seeks.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "core/Ref.h"

class StreamReader;

class AudioStreamer {
public:
    AudioStreamer();
    // Stops and joins the thread.
    ~AudioStreamer();
    AudioStreamer(const AudioStreamer&) = delete;
    AudioStreamer& operator=(const AudioStreamer&) = delete;

    // Fills reader from now on, for as long as someone else holds it.
    void add(const Ref<StreamReader>& reader);
    void wake();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wakeUp_;
    std::vector<WeakRef<StreamReader>> readers_;
    bool woken_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
