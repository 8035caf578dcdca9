#pragma once
// Writes small OGG Vorbis files for decoding tests.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

// Encodes frames of sampleAt(frame) (in -1..1) on the first channel and its
// negation on the others; returns false when encoding failed.
inline bool writeOggSamples(const std::string& path, int channels, int rate, int frames,
                            const std::function<float(int)>& sampleAt) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) return false;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    auto writePage = [&](const ogg_page& page) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) writePage(page);

    int written = 0;
    bool done = false;
    while (!done) {
        int chunk = std::min(1024, frames - written);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, chunk);
            for (int i = 0; i < chunk; ++i) {
                const float v = sampleAt(written + i);
                for (int c = 0; c < channels; ++c) buffer[c][i] = c == 0 ? v : -v;
            }
            vorbis_analysis_wrote(&dsp, chunk);
            written += chunk;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    writePage(page);
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
        if (chunk <= 0) done = true;
    }
    while (ogg_stream_flush(&stream, &page)) writePage(page);
    std::fclose(out);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

// A sine tone of amplitude 0.5 and the given length.
inline bool writeOggTone(const std::string& path, int channels, int rate, int frames, double frequency = 440) {
    return writeOggSamples(path, channels, rate, frames, [&](int frame) {
        return static_cast<float>(0.5 * std::sin(2 * M_PI * frequency * frame / rate));
    });
}

// A square wave of the given amplitude (0..1): half of each period at
// +amplitude, half at -amplitude. Vorbis is lossy: decoded samples ring about
// each edge and stray slightly from the level in between.
inline bool writeOggSquare(const std::string& path, int channels, int rate, int frames, double amplitude,
                           double frequency = 40) {
    return writeOggSamples(path, channels, rate, frames, [&](int frame) {
        const double phase = std::fmod(frequency * frame / rate, 1.0);
        return static_cast<float>(phase < 0.5 ? amplitude : -amplitude);
    });
}
