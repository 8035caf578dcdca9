#include "openfl/display/BitmapDataDecoder.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

class BitmapDataDecoder::Job {
public:
    explicit Job(std::vector<std::uint8_t> bytes) : encoded(std::move(bytes)) {}

    enum class State { Queued, Decoding, Done };
    // All three fields change under the pool's lock; `encoded` and `result`
    // belong to whoever moved the state to Decoding until it reaches Done.
    State state = State::Queued;
    std::vector<std::uint8_t> encoded;
    Decoded result;
};

namespace {

// stb's RGBA bytes as ARGB words. Read as little-endian words the bytes are
// already A, B, G, R from the top: only red and blue swap places, a step the
// compiler does many pixels at a time.
void argbFromRgba(const unsigned char* data, std::vector<std::uint32_t>& out) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t* words = out.data();
        const std::size_t count = out.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t abgr;
            std::memcpy(&abgr, data + i * 4, 4);
            words[i] = (abgr & 0xFF00FF00u) | ((abgr & 0xFFu) << 16) | ((abgr >> 16) & 0xFFu);
        }
    } else {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const unsigned char* p = data + i * 4;
            out[i] = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        }
    }
}

// A few threads, started with the first job and joined at exit. Jobs still
// queued then are decoded by whoever asks for their pixels.
class DecodePool {
public:
    using Job = BitmapDataDecoder::Job;

    static DecodePool& get() {
        static DecodePool pool;
        return pool;
    }

    void push(const std::shared_ptr<Job>& job) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (!started_ && !stopping_) {
                started_ = true;
                startWorkers();
            }
            if (!workers_.empty()) queue_.push_back(job);
        }
        wake_.notify_one();
    }

    BitmapDataDecoder::Decoded finish(Job& job) {
        std::unique_lock<std::mutex> guard(lock_);
        if (job.state == Job::State::Queued) {
            job.state = Job::State::Decoding;
            guard.unlock();
            run(job);
            guard.lock();
        }
        done_.wait(guard, [&job] { return job.state == Job::State::Done; });
        return std::move(job.result);
    }

    void waitIdle() {
        std::unique_lock<std::mutex> guard(lock_);
        done_.wait(guard, [this] { return (queue_.empty() || workers_.empty() || stopping_) && busy_ == 0; });
    }

    void stop() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_) worker.join();
        std::lock_guard<std::mutex> guard(lock_);
        workers_.clear();
    }

    ~DecodePool() { stop(); }

private:
    DecodePool() = default;

    void startWorkers() {
        for (int i = 0; i < workerCount(); ++i) workers_.emplace_back([this] { work(); });
    }

    // A core left to the game thread; more than four gain little on the few
    // large pictures a screen reads. ASHENMOOR_DECODE_THREADS sets another
    // count (0: every picture decodes on the thread that needs it), for
    // measuring the difference.
    static int workerCount() {
        if (const char* wanted = std::getenv("ASHENMOOR_DECODE_THREADS"); wanted && *wanted) {
            char* end = nullptr;
            const long count = std::strtol(wanted, &end, 10);
            if (end && *end == '\0') return static_cast<int>(std::clamp(count, 0L, 16L));
        }
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        return std::clamp(cores - 1, 1, 4);
    }

    // Decodes the job's bytes, then marks it done (it is in the Decoding state).
    void run(Job& job) {
        BitmapDataDecoder::Decoded decoded = BitmapDataDecoder::decode(job.encoded.data(), job.encoded.size());
        std::vector<std::uint8_t>().swap(job.encoded);
        {
            std::lock_guard<std::mutex> guard(lock_);
            job.result = std::move(decoded);
            job.state = Job::State::Done;
        }
        done_.notify_all();
    }

    void work() {
        std::unique_lock<std::mutex> guard(lock_);
        for (;;) {
            wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            std::shared_ptr<Job> job = queue_.front().lock();
            queue_.pop_front();
            if (!job || job->state != Job::State::Queued) {
                if (queue_.empty()) done_.notify_all();
                continue;
            }
            job->state = Job::State::Decoding;
            ++busy_;
            guard.unlock();
            run(*job);
            job.reset();
            guard.lock();
            --busy_;
            if (queue_.empty() && busy_ == 0) done_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::weak_ptr<Job>> queue_;
    std::vector<std::thread> workers_;
    int busy_ = 0;
    bool started_ = false;
    bool stopping_ = false;
};

}  // namespace

std::shared_ptr<BitmapDataDecoder::Job> BitmapDataDecoder::start(std::vector<std::uint8_t> encoded, bool now) {
    auto job = std::make_shared<Job>(std::move(encoded));
    if (now) DecodePool::get().push(job);
    return job;
}

BitmapDataDecoder::Decoded BitmapDataDecoder::finish(Job& job) { return DecodePool::get().finish(job); }

void BitmapDataDecoder::waitIdle() { DecodePool::get().waitIdle(); }

void BitmapDataDecoder::stopWorkers() { DecodePool::get().stop(); }

BitmapDataDecoder::Decoded BitmapDataDecoder::decode(const std::uint8_t* bytes, std::size_t size) {
    Decoded decoded;
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        decoded.failure = "no data";
        return decoded;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!data || w <= 0 || h <= 0) {
        const char* reason = stbi_failure_reason();
        decoded.failure = reason ? reason : "unknown error";
        if (data) stbi_image_free(data);
        return decoded;
    }
    decoded.argb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    argbFromRgba(data, decoded.argb);
    stbi_image_free(data);
    decoded.width = w;
    decoded.height = h;
    return decoded;
}
