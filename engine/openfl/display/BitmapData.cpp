/*
 * Holds an image as straight-alpha ARGB words and moves it between file, memory and GPU. Pixels
 * may be absent at any time: a loaded file is decoded on first need, and its pixels are let go
 * again once uploaded, so code that touches pixels_ calls ensurePixels first. Writers end with
 * touchRows, which raises the version and widens the range of dirty rows. texture() and
 * textureTiles() compare that version with the uploaded one and send premultiplied rows; the first
 * serves images that fit one texture, the second larger ones.
 */
#include "openfl/display/BitmapData.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "core/Trace.h"
#include "openfl/display/BitmapDataDecoder.h"
#include "render/Renderer.h"

namespace {

// Limits an area to the image; returns false when nothing is left.
bool clipArea(const Rectangle& area, int width, int height, int& x0, int& y0, int& x1, int& y1) {
    // NaN becomes 0. The limit of 1e9 keeps position plus size at 2e9 or less, which still fits an
    // int.
    auto toInt = [](double v) {
        if (!(v == v)) return 0;
        return static_cast<int>(std::clamp(std::floor(v), -1e9, 1e9));
    };
    x0 = std::max(0, toInt(area.x));
    y0 = std::max(0, toInt(area.y));
    // The end is measured from the unclipped start: x = -5 with width 10 covers columns 0 to 4,
    // not 0 to 9.
    x1 = std::min(width, toInt(area.x) + std::max(0, toInt(area.width)));
    y1 = std::min(height, toInt(area.y) + std::max(0, toInt(area.height)));
    return x0 < x1 && y0 < y1;
}

std::uint32_t channel(std::uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

// The most bytes one upload converts at a time: the renderer's staging
// buffer stays this small however large the image.
constexpr std::size_t kUploadBandBytes = std::size_t(1) << 20;

// Straight-alpha "src over dst".
std::uint32_t blendOver(std::uint32_t src, std::uint32_t dst) {
    // Alphas are weighted at 255 times their size, so the only rounding is in the final divisions.
    // Half-covering red (alpha 128) over opaque black: outA255 is 128 * 255 + 255 * 127 = 65025,
    // giving alpha 255 and red 128.
    std::uint32_t sa = channel(src, 24);
    if (sa == 255) return src;
    if (sa == 0) return dst;
    std::uint32_t da = channel(dst, 24);
    std::uint32_t outA255 = sa * 255 + da * (255 - sa);  // alpha × 255
    if (outA255 == 0) return 0;
    std::uint32_t result = ((outA255 + 127) / 255) << 24;
    for (int shift : {16, 8, 0}) {
        std::uint32_t c = (channel(src, shift) * sa * 255 + channel(dst, shift) * da * (255 - sa) + outA255 / 2) /
                          outA255;
        result |= std::min(255u, c) << shift;
    }
    return result;
}

// The whole file, or nothing when it cannot be read.
std::vector<std::uint8_t> readFileBytes(const std::string& path) {
    // Opened at its end, so the position is the file's size. An empty file counts as unreadable,
    // and the upper limit is there because the image reader takes its length as an int.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return {};
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > static_cast<std::streamoff>(INT_MAX)) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

// A file's size and last change, to tell whether it is still the one read.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed{};
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::string& path) {
    std::error_code error;
    FileStamp stamp;
    // The error_code forms report a missing file instead of throwing.
    stamp.size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    stamp.changed = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return stamp;
}

// Pictures read ahead of the screen that loads them: their decoding starts
// at once and fromFile takes it over while the file is unchanged.
struct Prefetched {
    std::string path;
    FileStamp stamp;
    int width = 0;
    int height = 0;
    std::shared_ptr<BitmapDataDecoder::Job> decoding;
};
// A handful: one song's sheets.
constexpr std::size_t kMostPrefetched = 24;
// Created on first use. The list is only to be touched while prefetchedLock is held.
std::vector<Prefetched>& prefetched() {
    static std::vector<Prefetched> list;
    return list;
}
std::mutex& prefetchedLock() {
    static std::mutex lock;
    return lock;
}

// The picture read ahead for path, taken out of the list.
std::optional<Prefetched> takePrefetched(const std::string& path) {
    std::lock_guard<std::mutex> guard(prefetchedLock());
    std::vector<Prefetched>& list = prefetched();
    auto found = std::find_if(list.begin(), list.end(), [&path](const Prefetched& p) { return p.path == path; });
    if (found == list.end()) return std::nullopt;
    // Moved out before the erase, which destroys the slot. As the entry is gone afterwards, one
    // read-ahead serves one load.
    Prefetched taken = std::move(*found);
    list.erase(found);
    return taken;
}

}  // namespace

void BitmapData::prefetch(const std::string& path) {
    {
        // The lock covers only this look at the list; the file is read without it, so a slow disk
        // does not hold up other threads' loads.
        std::lock_guard<std::mutex> guard(prefetchedLock());
        const std::vector<Prefetched>& list = prefetched();
        if (std::any_of(list.begin(), list.end(), [&path](const Prefetched& p) { return p.path == path; })) return;
    }
    // Stamped before reading: if the file changes during or after the read, the stamp no longer
    // matches and fromFile reads the file again.
    const std::optional<FileStamp> stamp = stampOf(path);
    std::vector<std::uint8_t> bytes = stamp ? readFileBytes(path) : std::vector<std::uint8_t>();
    int w = 0, h = 0, channels = 0;
    if (bytes.empty() || !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) ||
        w <= 0 || h <= 0 || !sizeAllowed(w, h))
        return;  // fromFile says why, if the picture is loaded after all
    std::lock_guard<std::mutex> guard(prefetchedLock());
    std::vector<Prefetched>& list = prefetched();
    // New entries go to the back, so the first is the oldest one.
    if (list.size() >= kMostPrefetched) list.erase(list.begin());
    list.push_back({path, *stamp, w, h, BitmapDataDecoder::start(std::move(bytes), true)});
}

void BitmapData::dropPrefetched() {
    // Declared before the guard and so destroyed after it: the dropped jobs end once the lock is
    // free again.
    std::vector<Prefetched> dropped;
    std::lock_guard<std::mutex> guard(prefetchedLock());
    dropped.swap(prefetched());
}

// Sides below 1 are raised to 1, so a 0x5 request gives 1x5. An image over the limit becomes a
// disposed 0x0 one, which the pixel methods ignore.
BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), transparent_(transparent) {
    if (!sizeAllowed(width_, height_)) {
        Log::engine("bitmap too large (" + std::to_string(width_) + "x" + std::to_string(height_) +
                    "), made empty instead");
        width_ = height_ = 0;
        disposed_ = true;
        return;
    }
    if (!transparent_) fill |= 0xFF000000;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
    // All rows count as dirty, since none has been uploaded.
    dirtyBottom_ = height_;
}

int BitmapData::maxSide() {
    Renderer* renderer = Renderer::get();
    // Without a renderer there is no GPU limit to ask for, so a fixed one is used.
    return renderer ? renderer->maxTextureSize() : 16384;
}

bool BitmapData::sizeAllowed(double width, double height) {
    // Written as negations so that NaN is refused as well. The product is taken in double, where
    // large sides cannot overflow as they would in int.
    if (!(width >= 0) || !(height >= 0)) return false;
    return width * height <= MAX_PIXELS;
}

// Marks rows top up to, but not including, bottom as changed. The pixels have to be fetched before
// the path is cleared, because ensurePixels may need that path to decode them.
void BitmapData::touchRows(int top, int bottom) {
    // Written pixels no longer match the file: they are kept from now on.
    ensurePixels();
    sourcePath_.clear();
    // Raised even when no row is left after limiting, so the next texture request takes another
    // look.
    ++version_;
    top = std::max(0, top);
    bottom = std::min(height_, bottom);
    if (top >= bottom) return;
    // An empty range is replaced, not widened: after an upload it is 0 to 0, and a minimum with
    // that would always start at row 0. Otherwise one range spans both writes, so rows 10 to 20
    // and 50 to 60 become 10 to 60.
    if (dirtyTop_ >= dirtyBottom_) {
        dirtyTop_ = top;
        dirtyBottom_ = bottom;
    } else {
        dirtyTop_ = std::min(dirtyTop_, top);
        dirtyBottom_ = std::max(dirtyBottom_, bottom);
    }
}

BitmapData::~BitmapData() {
    releaseTexture();
    releaseTiles();
}

// A read-ahead entry is taken out of the list even when its stamp no longer fits, so an outdated
// one is not met twice. A file that has vanished gives no stamp, never matches, and fails in the
// normal read below, which logs it.
Ref<BitmapData> BitmapData::fromFile(const std::string& path) {
    // Only the size is read now; the pixels are decoded when first needed
    // (mostly the first draw), unless the picture was read ahead.
    if (std::optional<Prefetched> ahead = takePrefetched(path); ahead && stampOf(path) == ahead->stamp)
        return fromDecoding(path, ahead->width, ahead->height, std::move(ahead->decoding));
    std::vector<std::uint8_t> bytes = readFileBytes(path);
    int w = 0, h = 0, channels = 0;
    if (bytes.empty() || !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) ||
        w <= 0 || h <= 0) {
        const char* reason = bytes.empty() ? "cannot be read" : stbi_failure_reason();
        Log::engine("image could not be loaded: " + path + " (" + (reason ? reason : "unknown error") + ")");
        return nullptr;
    }
    if (!sizeAllowed(w, h)) {
        Log::engine("bitmap too large (" + std::to_string(w) + "x" + std::to_string(h) + "), not loaded: " + path);
        return nullptr;
    }
    return fromDecoding(path, w, h, BitmapDataDecoder::start(std::move(bytes), false));
}

Ref<BitmapData> BitmapData::fromDecoding(const std::string& path, int width, int height,
                                         std::shared_ptr<BitmapDataDecoder::Job> decoding) {
    // Made as 1x1 and then given its real size, so that no full-size pixel block is allocated
    // before decoding. Callers have already checked the size, as the constructor's check sees only
    // 1x1.
    auto bitmap = makeRef<BitmapData>(1, 1, true, 0);
    bitmap->width_ = width;
    bitmap->height_ = height;
    bitmap->dirtyBottom_ = height;
    // Swapping with an empty vector frees the memory, which clear() would keep.
    std::vector<std::uint32_t>().swap(bitmap->pixels_);
    bitmap->sourcePath_ = path;
    bitmap->decoding_ = std::move(decoding);
    return bitmap;
}

void BitmapData::takeDecodedPixels() const {
    // Taken out of the member first, so that ensurePixels sees no pending decoding from here on.
    const std::shared_ptr<BitmapDataDecoder::Job> job = std::move(decoding_);
    decoding_.reset();
    BitmapDataDecoder::Decoded decoded = BitmapDataDecoder::finish(*job);
    // The size must match the one from the header, because width_ and height_ are already in use
    // and index into pixels_.
    if (decoded.width == width_ && decoded.height == height_ && !decoded.argb.empty()) {
        pixels_ = std::move(decoded.argb);
        return;
    }
    // The header read but the picture did not: it stays its size, transparent.
    Log::engine("image could not be decoded: " + sourcePath_ + " (" +
                (decoded.failure.empty() ? std::string("size changed") : decoded.failure) + ")");
    // These blank pixels are not the file's. With the path kept, texture() would let them go and
    // the next read would decode the broken file again.
    sourcePath_.clear();
    pixels_.assign(static_cast<std::size_t>(width_) * height_, transparent_ ? 0u : 0xFF000000u);
}

// Tries the sources in order: the pending decoding, pixels already present, the file, the GPU copy
// and finally a blank image. Afterwards pixels_ can be indexed by y * width_ + x.
void BitmapData::ensurePixels() const {
    if (decoding_) {
        takeDecodedPixels();
        return;
    }
    if (!pixelsReleased()) return;
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    if (!sourcePath_.empty()) {
        const std::vector<std::uint8_t> bytes = readFileBytes(sourcePath_);
        BitmapDataDecoder::Decoded decoded = BitmapDataDecoder::decode(bytes.data(), bytes.size());
        if (decoded.width == width_ && decoded.height == height_ && !decoded.argb.empty()) {
            pixels_ = std::move(decoded.argb);
            return;
        }
        Log::engine("image changed or gone since it was read, its pixels come from the GPU copy: " + sourcePath_);
    }
    if (!readBackTexture()) pixels_.assign(count, transparent_ ? 0u : 0xFF000000u);
}

bool BitmapData::readBackTexture() const {
    Renderer* renderer = Renderer::get();
    // The texture is usable only if it belongs to the current context and was filled at this size;
    // a texture just created has size 0 and is refused.
    if (!renderer || !texture_ || textureContext_ != Renderer::contextId() || textureWidth_ != width_ ||
        textureHeight_ != height_)
        return false;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
    renderer->flush();
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The bind above went past the renderer, so its own record of the bound texture no longer
    // holds.
    renderer->forgetTextureBinding();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The GPU copy is premultiplied: straight colours are recovered as
    // closely as its 8 bits allow.
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        const std::uint32_t a = transparent_ ? p[3] : 255;
        // Undoes the premultiplication with rounding. Colour 200 at alpha 128 was stored as 100
        // and comes back as 199; at alpha 0 the colour is lost and the division is skipped.
        auto straight = [a](std::uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
        pixels_[i] = (a << 24) | (straight(p[0]) << 16) | (straight(p[1]) << 8) | straight(p[2]);
    }
    return true;
}

Ref<BitmapData> BitmapData::fromBytes(const std::vector<std::uint8_t>& bytes) {
    BitmapDataDecoder::Decoded decoded = BitmapDataDecoder::decode(bytes.data(), bytes.size());
    if (decoded.argb.empty()) return nullptr;
    auto bitmap = makeRef<BitmapData>(decoded.width, decoded.height, true, 0);
    // The constructor refuses an image over the limit by disposing it, which is reported here as
    // null.
    if (bitmap->disposed()) return nullptr;
    bitmap->pixels_ = std::move(decoded.argb);
    return bitmap;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    // Outside the image the answer is transparent black; copyPixels relies on this for masks
    // smaller than the copied area.
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    ensurePixels();
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000;
    // Needed before the write: the pixels may have been let go after an upload, and the write
    // would then index an empty vector.
    ensurePixels();
    pixels_[static_cast<std::size_t>(y) * width_ + x] = argb;
    touchRows(y, y + 1);
}

void BitmapData::fillRect(const Rectangle& area, std::uint32_t argb) {
    int x0, y0, x1, y1;
    if (disposed_ || !clipArea(area, width_, height_, x0, y0, x1, y1)) return;
    if (!transparent_) argb |= 0xFF000000;
    ensurePixels();
    // Replaces the pixels without blending, whatever the alpha of the colour.
    for (int y = y0; y < y1; ++y)
        std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x1, argb);
    touchRows(y0, y1);
}

// Copies a rectangle, optionally weakened by another image's alpha and blended over what is here.
// Coordinates are rounded down to whole pixels.
void BitmapData::copyPixels(const BitmapData& source, const Rectangle& srcRect, const Point& destPoint,
                            const BitmapData* alphaSource, const Point* alphaPoint, bool mergeAlpha) {
    if (disposed_ || source.disposed_) return;
    int sx0, sy0, sx1, sy1;
    if (!clipArea(srcRect, source.width_, source.height_, sx0, sy0, sx1, sy1)) return;
    // What was clipped off the source's left or top moves the target by as much: srcRect.x = -3
    // and destPoint.x = 10 start at source column 0 and target column 13.
    const int dx = static_cast<int>(std::floor(destPoint.x)) + (sx0 - static_cast<int>(std::floor(srcRect.x)));
    const int dy = static_cast<int>(std::floor(destPoint.y)) + (sy0 - static_cast<int>(std::floor(srcRect.y)));
    const int ax = alphaPoint ? static_cast<int>(std::floor(alphaPoint->x)) : 0;
    const int ay = alphaPoint ? static_cast<int>(std::floor(alphaPoint->y)) : 0;
    // Only the source rectangle is read; a copy within one bitmap goes through
    // a snapshot of that rectangle alone.
    const int rectW = sx1 - sx0;
    // Both come before src is taken, since fetching pixels replaces the storage that src points
    // into.
    source.ensurePixels();
    ensurePixels();
    std::vector<std::uint32_t> snapshot;
    const std::uint32_t* src = &source.pixels_[static_cast<std::size_t>(sy0) * source.width_ + sx0];
    std::ptrdiff_t srcStride = source.width_;
    // Without the snapshot, overlapping areas would read pixels this same copy has already
    // written.
    if (&source == this) {
        snapshot.resize(static_cast<std::size_t>(rectW) * (sy1 - sy0));
        for (int y = sy0; y < sy1; ++y)
            std::copy_n(&pixels_[static_cast<std::size_t>(y) * width_ + sx0], rectW,
                        &snapshot[static_cast<std::size_t>(y - sy0) * rectW]);
        src = snapshot.data();
        srcStride = rectW;
    }
    // Source columns whose target lies inside this image. With sx0 = 0, sx1 = 50, dx = -10 and a
    // width of 30, columns 10 to 39 land on 0 to 29.
    const int firstX = std::max(sx0, sx0 - dx), lastX = std::min(sx1, sx0 + (width_ - dx));
    // An empty range that grows with each row written; if all rows miss the image, nothing is
    // marked as changed.
    int top = height_, bottom = 0;
    for (int y = sy0; y < sy1; ++y) {
        const int ty = dy + (y - sy0);
        if (ty < 0 || ty >= height_) continue;
        top = std::min(top, ty);
        bottom = std::max(bottom, ty + 1);
        const std::uint32_t* row = src + (y - sy0) * srcStride;
        for (int x = firstX; x < lastX; ++x) {
            const int tx = dx + (x - sx0);
            std::uint32_t pixel = row[x - sx0];
            if (!source.transparent_) pixel |= 0xFF000000;
            if (alphaSource) {
                std::uint32_t mask = channel(alphaSource->getPixel32(ax + (x - sx0), ay + (y - sy0)), 24);
                // Scales the alpha with rounding: 200 under a mask of 128 becomes 100.
                std::uint32_t a = (channel(pixel, 24) * mask + 127) / 255;
                pixel = (pixel & 0x00FFFFFF) | (a << 24);
            }
            std::uint32_t& out = pixels_[static_cast<std::size_t>(ty) * width_ + tx];
            // Without mergeAlpha the pixel replaces the old one, so transparent source pixels
            // clear the target.
            out = mergeAlpha ? blendOver(pixel, out) : pixel;
            if (!transparent_) out |= 0xFF000000;
        }
    }
    if (top < bottom) touchRows(top, bottom);
}

// Takes straight-alpha BGRA bytes, packed row by row. When the buffer is too short, the pixels it
// does not reach keep their old values.
void BitmapData::setPixels(const Rectangle& area, const std::uint8_t* bgra, std::size_t byteCount) {
    int x0, y0, x1, y1;
    if (disposed_ || !bgra || !clipArea(area, width_, height_, x0, y0, x1, y1)) return;
    ensurePixels();
    // Rows are as wide as the requested area, even where it was clipped.
    const int areaX = static_cast<int>(std::floor(area.x));
    const int areaY = static_cast<int>(std::floor(area.y));
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(0.0, std::floor(area.width))) * 4;
    for (int y = y0; y < y1; ++y) {
        // Skips the bytes of clipped rows and columns: an area at x = -2 starts 8 bytes into each
        // row.
        const std::size_t rowStart =
            static_cast<std::size_t>(y - areaY) * rowBytes + static_cast<std::size_t>(x0 - areaX) * 4;
        const std::size_t rowLength = static_cast<std::size_t>(x1 - x0) * 4;
        if constexpr (std::endian::native == std::endian::little) {
            // BGRA bytes are ARGB words on this machine: whole rows copy at once
            // (a video frame a game frame).
            if (rowStart + rowLength <= byteCount) {
                // Only rows wholly inside the buffer go this way; a row cut short falls through to
                // the loop below, which stops at the last complete pixel.
                std::uint32_t* out = &pixels_[static_cast<std::size_t>(y) * width_ + x0];
                std::memcpy(out, bgra + rowStart, rowLength);
                if (!transparent_)
                    for (int x = x0; x < x1; ++x) out[x - x0] |= 0xFF000000;
                continue;
            }
        }
        for (int x = x0; x < x1; ++x) {
            std::size_t at = static_cast<std::size_t>(y - areaY) * rowBytes + static_cast<std::size_t>(x - areaX) * 4;
            if (at + 4 > byteCount) break;
            const std::uint8_t* p = bgra + at;
            std::uint32_t argb =
                (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            if (!transparent_) argb |= 0xFF000000;
            pixels_[static_cast<std::size_t>(y) * width_ + x] = argb;
        }
    }
    touchRows(y0, y1);
}

Ref<BitmapData> BitmapData::clone() const {
    auto copy = makeRef<BitmapData>(width_, height_, transparent_, 0);
    copy->pixels_ = pixels();
    // The constructor makes a usable 1x1 image from a 0x0 size, so the disposed state has to be
    // carried over.
    copy->disposed_ = disposed_;
    // Marking the rows as changed drops the path, as touchRows shows, so the path is set only
    // after this.
    copy->touch();
    // Still the file's pixels: the copy may let go of them as this one does.
    copy->sourcePath_ = sourcePath_;
    return copy;
}

void BitmapData::dispose() {
    releaseTexture();
    releaseTiles();
    // A decoding not yet used is given up instead of being waited for.
    decoding_.reset();
    pixels_.clear();
    pixels_.shrink_to_fit();
    sourcePath_.clear();
    width_ = height_ = 0;
    disposed_ = true;
    touch();
}

std::vector<std::uint8_t> BitmapData::encodePNG() const {
    std::vector<std::uint8_t> out;
    if (disposed_) return out;
    ensurePixels();
    if (pixels_.empty()) return out;
    // PNG wants bytes in RGBA order with straight alpha, so the word 0x80FF0000 becomes FF 00 00
    // 80.
    std::vector<std::uint8_t> rgba(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        std::uint32_t p = pixels_[i];
        rgba[i * 4] = static_cast<std::uint8_t>(channel(p, 16));
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(channel(p, 8));
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(channel(p, 0));
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(transparent_ ? channel(p, 24) : 255);
    }
    // The encoder hands over its output through the callback, which appends it to out; if encoding
    // fails, out stays empty.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            auto* begin = static_cast<std::uint8_t*>(data);
            bytes->insert(bytes->end(), begin, begin + size);
        },
        &out, width_, height_, 4, rgba.data(), width_ * 4);
    return out;
}

bool BitmapData::savePNG(const std::string& path) const {
    // Encoded before the file is opened, so an image that cannot be encoded leaves an existing
    // file untouched.
    std::vector<std::uint8_t> bytes = encodePNG();
    if (bytes.empty()) return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

DrawTexture::Binding BitmapData::textureBinding() const {
    if (disposed_) return {};
    // The texture is 0 when there is no renderer or the image needs tiles.
    return {texture(), width_, height_};
}

// Fills out with tightly packed RGBA for one area. The area must lie inside the image and the
// pixels must be present, as neither is checked here. The word 0x80FF0000 gives 128, 0, 0, 128.
void BitmapData::premultiplied(int x, int y, int width, int height, std::vector<std::uint8_t>& out) const {
    out.resize(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* to = out.data();
    for (int row = y; row < y + height; ++row) {
        const std::uint32_t* from = pixels_.data() + static_cast<std::size_t>(row) * width_ + x;
        for (int i = 0; i < width; ++i, to += 4) {
            std::uint32_t p = from[i];
            std::uint32_t a = transparent_ ? channel(p, 24) : 255;
            to[0] = static_cast<std::uint8_t>((channel(p, 16) * a + 127) / 255);
            to[1] = static_cast<std::uint8_t>((channel(p, 8) * a + 127) / 255);
            to[2] = static_cast<std::uint8_t>((channel(p, 0) * a + 127) / 255);
            to[3] = static_cast<std::uint8_t>(a);
        }
    }
}

std::span<const DrawTexture::Tile> BitmapData::textureTiles() const {
    Renderer* renderer = disposed_ ? nullptr : Renderer::get();
    if (!renderer) return {};
    const int side = std::max(1, renderer->maxTextureSize());
    // An image that fits one texture has no tiles; texture() serves it.
    if (width_ <= side && height_ <= side) return {};
    if (tilesContext_ != Renderer::contextId() || tileSide_ != side) {
        releaseTiles();
        // With a limit of 4096, a 5000x3000 image gets one tile 4096 wide at x = 0 and one 904
        // wide at x = 4096, both 3000 high.
        for (int y = 0; y < height_; y += side)
            for (int x = 0; x < width_; x += side)
                tiles_.push_back({0, x, y, std::min(side, width_ - x), std::min(side, height_ - y)});
        for (Tile& tile : tiles_) glGenTextures(1, &tile.texture);
        tileSide_ = side;
        tilesContext_ = Renderer::contextId();
        // Zero stands for nothing uploaded yet, so every tile is filled below.
        tilesVersion_ = 0;
    }
    if (tilesVersion_ != version_) {
        // After the first upload only the tiles that hold written rows go again.
        const bool all = tilesVersion_ == 0;
        ensurePixels();
        std::vector<std::uint8_t>& rgba = renderer->uploadBuffer();
        renderer->flush();
        renderer->forgetTextureBinding();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (const Tile& tile : tiles_) {
            // Both ranges exclude their end, so a tile that only touches the dirty rows is
            // skipped.
            if (!all && (tile.y + tile.height <= dirtyTop_ || tile.y >= dirtyBottom_)) continue;
            glBindTexture(GL_TEXTURE_2D, tile.texture);
            // This gives the tile new, undefined storage, so all its rows are sent again, not just
            // the dirty ones.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tile.width, tile.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // In bands, as single textures go up.
            const std::size_t rowBytes = static_cast<std::size_t>(tile.width) * 4;
            // A 4096 pixel wide tile has 16384 bytes a row, so a band holds 64 rows. A row larger
            // than a band still goes up by itself.
            const int bandRows = static_cast<int>(std::max<std::size_t>(1, kUploadBandBytes / rowBytes));
            for (int bandTop = tile.y; bandTop < tile.y + tile.height; bandTop += bandRows) {
                const int rows = std::min(bandRows, tile.y + tile.height - bandTop);
                premultiplied(tile.x, bandTop, tile.width, rows, rgba);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, bandTop - tile.y, tile.width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                                rgba.data());
            }
        }
        // Unlike texture(), this keeps the pixels in memory: readBackTexture could not restore
        // them from tiles.
        tilesVersion_ = version_;
        dirtyTop_ = dirtyBottom_ = 0;
    }
    return tiles_;
}

void BitmapData::releaseTiles() const {
    // Names from another context are forgotten, not deleted, as the same numbers may belong to
    // other textures in the current one.
    if (tilesContext_ == Renderer::contextId() && tilesContext_ != 0)
        for (const Tile& tile : tiles_)
            if (tile.texture) glDeleteTextures(1, &tile.texture);
    tiles_.clear();
    tileSide_ = 0;
    tilesVersion_ = 0;
    tilesContext_ = 0;
}

// Gives the GL texture, creating it or bringing it up to date first. It returns 0 for a disposed
// image, without a renderer, or when the image is too large for one texture.
unsigned BitmapData::texture() const {
    Renderer* renderer = disposed_ ? nullptr : Renderer::get();
    if (!renderer) return 0;
    // Larger than one texture: drawn through its tiles.
    if (width_ > renderer->maxTextureSize() || height_ > renderer->maxTextureSize()) return 0;
    // The old name means nothing in a new context, so it is dropped and the whole image goes up
    // again.
    if (textureContext_ != Renderer::contextId()) {
        texture_ = 0;
        uploadedVersion_ = 0;
    }
    if (!texture_) {
        glGenTextures(1, &texture_);
        textureContext_ = Renderer::contextId();
        // Size 0 forces the full upload below and keeps readBackTexture from reading the still
        // empty texture.
        textureWidth_ = textureHeight_ = 0;
    }
    if (uploadedVersion_ != version_) {
        const bool sameSize = textureWidth_ == width_ && textureHeight_ == height_;
        // A texture of this size already holds every row but the written ones.
        const int top = sameSize ? std::min(dirtyTop_, height_) : 0;
        // The maximum keeps the range from turning negative. With rows 10 to 14 dirty, four rows
        // are sent; an empty range sends none.
        const int bottom = sameSize ? std::max(top, std::min(dirtyBottom_, height_)) : height_;
        uploadRows(top, bottom, !sameSize);
        lastUploadRows_ = bottom - top;
        uploadedVersion_ = version_;
        dirtyTop_ = dirtyBottom_ = 0;
        // The file's pixels now live on the GPU; they are decoded again when read.
        if (!sourcePath_.empty()) std::vector<std::uint32_t>().swap(pixels_);
    }
    return texture_;
}

void BitmapData::uploadRows(int top, int bottom, bool wholeTexture) const {
    // Comes before the bind, because fetching pixels may itself bind a texture to read it back.
    ensurePixels();
    Renderer* renderer = Renderer::get();
    renderer->flush();
    glBindTexture(GL_TEXTURE_2D, texture_);
    renderer->forgetTextureBinding();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Allocates storage without data, so the caller has to pass the full height along with
    // wholeTexture.
    if (wholeTexture) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        textureWidth_ = width_;
        textureHeight_ = height_;
    }
    if (transparent_)
        coverage_.update(pixels_.data(), width_, height_, top, bottom);
    else
        coverage_.clear();
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    // A 1024 pixel wide image has 4096 bytes a row and goes up 256 rows at a time.
    const int bandRows = static_cast<int>(std::max<std::size_t>(1, kUploadBandBytes / rowBytes));
    // Premultiplied RGBA, as every sprite shader expects.
    std::vector<std::uint8_t>& rgba = renderer->uploadBuffer();
    for (int bandTop = top; bandTop < bottom; bandTop += bandRows) {
        const int rows = std::min(bandRows, bottom - bandTop);
        rgba.resize(rowBytes * rows);
        const std::uint32_t* from = pixels_.data() + static_cast<std::size_t>(bandTop) * width_;
        for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * rows; i < n; ++i) {
            std::uint32_t p = from[i];
            std::uint32_t a = transparent_ ? channel(p, 24) : 255;
            // The same rounding as in premultiplied(); the two have to agree, or an image in tiles
            // would differ from one in a single texture.
            rgba[i * 4] = static_cast<std::uint8_t>((channel(p, 16) * a + 127) / 255);
            rgba[i * 4 + 1] = static_cast<std::uint8_t>((channel(p, 8) * a + 127) / 255);
            rgba[i * 4 + 2] = static_cast<std::uint8_t>((channel(p, 0) * a + 127) / 255);
            rgba[i * 4 + 3] = static_cast<std::uint8_t>(a);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, bandTop, width_, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
}

void BitmapData::releaseTexture() const {
    // Deleted only in the context that made it; elsewhere the number could name another texture.
    // The fields are reset in either case, so texture() starts afresh.
    if (texture_ && textureContext_ == Renderer::contextId() && textureContext_ != 0) glDeleteTextures(1, &texture_);
    texture_ = 0;
    uploadedVersion_ = 0;
    textureContext_ = 0;
    textureWidth_ = textureHeight_ = 0;
}
