// The one video clip: frames drawn here, encoded by Debian's ffmpeg program
// (MPEG-4 part 2 in MP4, bit-exact flags so the bytes repeat). Without
// ffmpeg the clip is left out: the game treats a missing video as optional.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Content.h"
#include "Pack.h"

namespace contentgen {

namespace {

constexpr int kWidth = 320, kHeight = 180, kFrames = 48, kRate = 24;
const char* kEncoder = "/usr/bin/ffmpeg";

Canvas clipFrame(int index) {
    float t = static_cast<float>(index) / (kFrames - 1);
    Canvas frame(kWidth, kHeight, rgb(0x000000));
    frame.gradient(0, 0, kWidth, kHeight, mix(rgb(0x1A0D2E), rgb(0x43307A), t), rgb(0x0C0818));
    for (int i = 0; i < 5; ++i) {
        float a = t * 6.2832f + i * 1.2566f;
        frame.circle(160 + std::cos(a) * 110, 90 + std::sin(a) * 50, 10, rgb(0xFFD34E));
    }
    TextStyle style;
    style.size = 28;
    style.fill = mix(rgb(0x5FD8FF), rgb(0xFF5FA2), t);
    style.outline = 3;
    style.outlineColor = rgb(0x0C0818);
    boldText().drawCentred(frame, 160, 70, "ASHENMOOR", style);
    return frame;
}

// Runs the encoder with the frames on its standard input; true on success.
bool encode(const std::filesystem::path& output) {
    // Everything the child needs is built before fork: a forked child of a
    // threaded program may only call async-signal-safe functions.
    std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    std::string rate = std::to_string(kRate);
    std::string out = output.string();
    const char* args[] = {kEncoder, "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24",
                          "-video_size", size.c_str(), "-framerate", rate.c_str(), "-i", "pipe:0", "-c:v", "mpeg4",
                          "-q:v", "4", "-pix_fmt", "yuv420p", "-threads", "1", "-fflags", "+bitexact", "-flags:v",
                          "+bitexact", "-map_metadata", "-1", "-f", "mp4", out.c_str(), nullptr};
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        dup2(pipeFds[0], STDIN_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execv(kEncoder, const_cast<char* const*>(args));
        _exit(127);
    }
    close(pipeFds[0]);
    // A dead encoder must not kill the generator through SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    bool written = true;
    std::string rgbFrame(static_cast<size_t>(kWidth) * kHeight * 3, '\0');
    for (int i = 0; i < kFrames && written; ++i) {
        Canvas frame = clipFrame(i);
        const auto& pixels = frame.pixels();
        for (size_t p = 0, q = 0; p + 3 < pixels.size(); p += 4, q += 3) {
            rgbFrame[q] = static_cast<char>(pixels[p]);
            rgbFrame[q + 1] = static_cast<char>(pixels[p + 1]);
            rgbFrame[q + 2] = static_cast<char>(pixels[p + 2]);
        }
        size_t offset = 0;
        while (offset < rgbFrame.size()) {
            ssize_t n = write(pipeFds[1], rgbFrame.data() + offset, rgbFrame.size() - offset);
            if (n <= 0) {
                written = false;
                break;
            }
            offset += static_cast<size_t>(n);
        }
    }
    close(pipeFds[1]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void writeClip(Pack& pack) {
    if (access(kEncoder, X_OK) != 0) {
        std::fprintf(stderr, "make_content: %s not found, the video clip is left out\n", kEncoder);
        return;
    }
    std::filesystem::path temporary = pack.root() / "assets/videos/.moor-intro.encoding.mp4";
    std::error_code error;
    std::filesystem::create_directories(temporary.parent_path(), error);
    bool ok = encode(temporary);
    std::ifstream in(temporary, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(temporary, error);
    if (!ok || bytes.empty()) {
        std::fprintf(stderr, "make_content: the video encoder failed, the video clip is left out\n");
        return;
    }
    pack.write("assets/videos/moor-intro.mp4", bytes, AssetType::Video);
}

}  // namespace

void addVideoJobs(std::vector<Job>& jobs) { jobs.push_back({"video clip", writeClip}); }

}  // namespace contentgen
