/*
 * Feeds the mixer from one of two drivers. The null output turns elapsed game time into whole
 * frames and advances the mixer on the calling thread, while the SDL output lets the device's own
 * thread pull each buffer through a callback. Each passes the mixer times from the same clock its
 * now() reports, so positions asked for between buffers line up with the last one mixed.
 */
#include "audio/AudioOutput.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <string>

#include "audio/AudioMixer.h"
#include "core/Trace.h"

// From a zero carry, a step of 1/128 s is 344.53125 frames: 344 are advanced and 0.53125 is
// carried. The next equal step reaches 345.0625, so it advances 345 and carries 0.0625.
void NullAudioOutput::advance(double seconds) {
    // The negated test also rejects NaN; an infinite step would spoil clock_ for good and could
    // not be cast to a frame count.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    clock_ += seconds;
    double exact = seconds * AudioMixer::SAMPLE_RATE + carry_;
    double whole = std::floor(exact);
    carry_ = exact - whole;
    // Advance in device-sized pieces so loops report as a device would.
    auto frames = static_cast<long long>(whole);
    while (frames > 0) {
        int chunk = static_cast<int>(std::min<long long>(frames, 4096));
        mixer_->render(nullptr, chunk, clock_, false);
        frames -= chunk;
    }
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::shared_ptr<AudioMixer> mixer) {
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    output->mixer_ = std::move(mixer);
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::engine(std::string("No audio: ") + SDL_GetError());
            return nullptr;
        }
        // Set only when this call started the subsystem, so the destructor leaves alone one that
        // other code had running.
        output->ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = AudioMixer::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = BUFFER_FRAMES;
    want.callback = &SdlAudioOutput::callback;
    // SDL gets a raw pointer; the shared_ptr in mixer_ is what keeps the mixer alive while the
    // device is open.
    want.userdata = output->mixer_.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (output->device_ == 0) {
        Log::engine(std::string("The audio device could not be opened: ") + SDL_GetError());
        return nullptr;  // the destructor releases the subsystem
    }
    // SDL opens devices paused, so no callback runs before this.
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing waits for a running callback, so the mixer outlives every use.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double SdlAudioOutput::now() const { return steadySeconds(); }

void SdlAudioOutput::callback(void* userdata, unsigned char* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(userdata);
    // length is in bytes: 4096 bytes at 8 per stereo frame give 512 frames.
    int frames = length / static_cast<int>(2 * sizeof(float));
    mixer->render(reinterpret_cast<float*>(stream), frames, steadySeconds(), true);
}
