#include "audio/OggStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// The decoder and, for streams in memory, the read cursor its callbacks move.
struct OggStream::File {
    OggVorbis_File vf{};
    bool opened = false;
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    std::size_t at = 0;
    ~File() {
        if (opened) ov_clear(&vf);
    }
};

namespace {

// ov_read hands out at most this many bytes a call (one packet or less).
constexpr std::size_t SCRATCH_BYTES = 16384;

size_t readMemory(void* into, size_t size, size_t count, void* source) {
    auto* file = static_cast<OggStream::File*>(source);
    if (size == 0 || !file->bytes) return 0;
    const std::size_t left = file->bytes->size() - file->at;
    const std::size_t items = std::min(count, left / size);
    if (items == 0) return 0;
    std::memcpy(into, file->bytes->data() + file->at, items * size);
    file->at += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<OggStream::File*>(source);
    const auto size = static_cast<ogg_int64_t>(file->bytes->size());
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file->at) : size;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    // Offsets from a damaged stream can be anything: refuse those outside it.
    if (offset > size || offset < -size) return -1;
    ogg_int64_t target = base + offset;
    if (target < 0 || target > size) return -1;
    file->at = static_cast<std::size_t>(target);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<OggStream::File*>(source)->at); }

}  // namespace

OggStream::OggStream() : file_(std::make_unique<File>()), scratch_(SCRATCH_BYTES) {
    // Room for one packet in the output layout, so reads never grow it.
    pending_.reserve(SCRATCH_BYTES / sizeof(std::int16_t) * 2);
}

OggStream::~OggStream() = default;

std::unique_ptr<OggStream> OggStream::open(const OggSource& source) {
    std::unique_ptr<OggStream> stream(new OggStream());
    File& file = *stream->file_;
    if (source.bytes) {
        file.bytes = source.bytes;
        ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
        if (ov_open_callbacks(&file, &file.vf, nullptr, 0, callbacks) != 0) return nullptr;
    } else {
        if (source.path.empty() || ov_fopen(source.path.c_str(), &file.vf) != 0) return nullptr;
    }
    file.opened = true;
    const vorbis_info* info = ov_info(&file.vf, -1);
    if (!info || info->channels < 1 || info->rate < 1 || info->rate > 1000000) return nullptr;
    ogg_int64_t total = ov_pcm_total(&file.vf, -1);
    if (total < 0) return nullptr;
    stream->channels_ = info->channels >= 2 ? 2 : 1;
    stream->sampleRate_ = static_cast<int>(info->rate);
    stream->frames_ = static_cast<std::size_t>(total);
    return stream;
}

bool OggStream::seek(std::size_t frame) {
    frame = std::min(frame, frames_);
    pending_.clear();
    pendingAt_ = 0;
    ended_ = false;
    if (frame == frames_) {
        position_ = frame;
        ended_ = true;
        return true;
    }
    if (ov_pcm_seek(&file_->vf, static_cast<ogg_int64_t>(frame)) != 0) {
        ended_ = true;
        return false;
    }
    position_ = frame;
    return true;
}

bool OggStream::decodePacket() {
    pending_.clear();
    pendingAt_ = 0;
    while (!ended_) {
        int section = 0;
        long bytes = ov_read(&file_->vf, scratch_.data(), static_cast<int>(scratch_.size()), 0, 2, 1, &section);
        if (bytes == OV_HOLE) continue;  // a gap in the stream: go on with what follows
        if (bytes <= 0) {
            ended_ = true;  // the end, or damage: keep what was read
            return false;
        }
        // A chained stream may change its channel count; the first layout holds.
        const vorbis_info* now = ov_info(&file_->vf, section);
        const std::size_t linkChannels = now && now->channels > 0 ? static_cast<std::size_t>(now->channels) : 1;
        const auto* pcm = reinterpret_cast<const std::int16_t*>(scratch_.data());
        const std::size_t samples = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
        for (std::size_t i = 0; i + linkChannels <= samples; i += linkChannels) {
            pending_.push_back(pcm[i]);
            if (channels_ == 2) pending_.push_back(linkChannels >= 2 ? pcm[i + 1] : pcm[i]);
        }
        if (!pending_.empty()) return true;
    }
    return false;
}

std::size_t OggStream::read(std::int16_t* out, std::size_t count) {
    const auto width = static_cast<std::size_t>(channels_);
    // Never more than the stream claims, whatever its packets decode to.
    count = std::min(count, frames_ - std::min(frames_, position_));
    std::size_t done = 0;
    while (done < count) {
        if (pendingAt_ >= pending_.size() && !decodePacket()) break;
        const std::size_t available = (pending_.size() - pendingAt_) / width;
        const std::size_t take = std::min(available, count - done);
        std::memcpy(out + done * width, pending_.data() + pendingAt_, take * width * sizeof(std::int16_t));
        pendingAt_ += take * width;
        done += take;
    }
    position_ += done;
    return done;
}
