#pragma once
// Decodes pictures when their pixels are first needed, or ahead of that on a
// few worker threads, so the large pictures a screen is known to draw are
// decoded side by side while it builds everything else. The encoded bytes are
// handed over when the picture is read (a later change to its file does not
// reach it); a worker decodes them, or the thread that first needs the pixels
// does, when no worker has started on them yet.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BitmapDataDecoder {
public:
    // Straight ARGB words, row by row; empty pixels with a reason on failure.
    struct Decoded {
        std::vector<std::uint32_t> argb;
        int width = 0;
        int height = 0;
        std::string failure;
    };
    class Job;

    // The decoding of an encoded picture (PNG or another format the decoder
    // knows), queued for the workers when `now`, else left to the first
    // finish (a picture never drawn nor read is never decoded). A queued job
    // whose last owner lets go before it runs is skipped.
    static std::shared_ptr<Job> start(std::vector<std::uint8_t> encoded, bool now);
    // The job's pixels: waits for the worker decoding them, or decodes them
    // here when none has begun. Each job's pixels are handed out once.
    static Decoded finish(Job& job);
    // Decodes on the calling thread.
    static Decoded decode(const std::uint8_t* bytes, std::size_t size);
    // Returns once no job is queued or being decoded (benchmarks measure the
    // memory of a screen with all its pictures decoded).
    static void waitIdle();
    // Ends the worker threads once they finish what they decode (a leak
    // check that stops every thread runs with fewer); jobs still queued, and
    // later ones, are decoded by whoever asks for their pixels.
    static void stopWorkers();
};
