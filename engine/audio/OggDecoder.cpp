#include "audio/OggDecoder.h"

#include <vorbis/vorbisfile.h>

namespace OggDecoder {

std::optional<DecodedAudio> decodeFile(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return std::nullopt;
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        ov_clear(&file);
        return std::nullopt;
    }
    DecodedAudio audio;
    const int sourceChannels = info->channels;
    audio.channels = sourceChannels >= 2 ? 2 : 1;
    audio.sampleRate = static_cast<int>(info->rate);
    ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total > 0) audio.samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(audio.channels));

    std::vector<char> buffer(16384);
    int section = 0;
    for (;;) {
        long bytes = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section);
        if (bytes == 0) break;
        if (bytes < 0) {
            if (bytes == OV_HOLE) continue;  // a gap in the stream: keep what follows
            break;                           // damaged data: keep what was decoded
        }
        // A chained stream may change its channel count; keep the first layout.
        const vorbis_info* now = ov_info(&file, section);
        int channels = now && now->channels > 0 ? now->channels : sourceChannels;
        const auto* pcm = reinterpret_cast<const std::int16_t*>(buffer.data());
        std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
        for (std::size_t i = 0; i + static_cast<std::size_t>(channels) <= count; i += static_cast<std::size_t>(channels)) {
            audio.samples.push_back(pcm[i]);
            if (audio.channels == 2) audio.samples.push_back(channels >= 2 ? pcm[i + 1] : pcm[i]);
        }
    }
    ov_clear(&file);
    return audio;
}

}  // namespace OggDecoder
