#pragma once
// A CPU image in straight (not premultiplied) 32-bit ARGB. The GPU copy is
// made lazily when the image is first drawn; after pixel writes only the rows
// they touched are sent again. An image read from a file and never written
// lets go of its CPU pixels once the GPU holds them, and decodes the file
// again when they are next read or written (the pixels are not kept twice).
// Its pixels are first decoded when needed (a picture never drawn nor read
// is never decoded), or ahead on a worker thread when it was read ahead.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"
#include "openfl/display/BitmapDataDecoder.h"
#include "openfl/display/BlendMode.h"
#include "openfl/geom/ColorTransform.h"
#include "openfl/geom/Matrix.h"
#include "openfl/geom/Point.h"
#include "openfl/geom/Rectangle.h"
#include "render/CoverageMask.h"
#include "render/DrawTexture.h"

class DisplayObject;

class BitmapData : public DrawTexture {
public:
    // Sizes below 1 become 1; a non-transparent bitmap keeps every alpha at FF.
    // A size sizeAllowed refuses makes a disposed 0×0 bitmap, with a trace.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fill = 0xFFFFFFFF);

    // At most this many pixels in one bitmap (an 8192² sheet still fits):
    // the bound on sizes that data or scripts pick.
    static constexpr double MAX_PIXELS = 64.0 * 1024 * 1024;
    // The longest side of one texture: the renderer's largest (16384 when
    // there is no renderer). A bitmap with a longer side is drawn as tiles
    // of at most this size; it keeps its full size everywhere else.
    static int maxSide();
    // False for more than MAX_PIXELS, or a negative or NaN size.
    static bool sizeAllowed(double width, double height);
    ~BitmapData() override;

    // PNG (or another format the decoder knows); null when it cannot be read.
    // The size is known at once, the pixels are decoded when first needed; a
    // file whose pixels fail to decode gives a transparent picture of its
    // size, with a trace line.
    static Ref<BitmapData> fromFile(const std::string& path);
    // Starts decoding a picture file a screen about to open will read: its
    // fromFile then takes the decoding over, unless the file changed since.
    // A file that cannot be read is left to fromFile to report.
    static void prefetch(const std::string& path);
    // Lets go of pictures read ahead and never loaded.
    static void dropPrefetched();
    // Decodes an encoded image held in memory; null on failure.
    static Ref<BitmapData> fromBytes(const std::vector<std::uint8_t>& bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    Rectangle rect() const { return {0, 0, static_cast<double>(width_), static_cast<double>(height_)}; }
    bool transparent() const { return transparent_; }

    // ARGB; 0 outside the image.
    std::uint32_t getPixel32(int x, int y) const;
    // RGB only (alpha bits 0).
    std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0x00FFFFFF; }
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const Rectangle& area, std::uint32_t argb);
    // Copies srcRect of source to destPoint. With alphaSource the copied
    // alpha is multiplied by alphaSource's alpha at alphaPoint + offset; with
    // mergeAlpha the copy is blended over the destination instead of replacing it.
    void copyPixels(const BitmapData& source, const Rectangle& srcRect, const Point& destPoint,
                    const BitmapData* alphaSource = nullptr, const Point* alphaPoint = nullptr,
                    bool mergeAlpha = false);
    // Rows of 32-bit BGRA (the video decoder's layout) into area.
    void setPixels(const Rectangle& area, const std::uint8_t* bgra, std::size_t byteCount);
    // Renders a display-object tree into this bitmap (needs a GL context;
    // without one only bitmaps are drawn, on the CPU).
    void draw(const Ref<DisplayObject>& source, const Matrix* matrix = nullptr,
              const ColorTransform* colorTransform = nullptr, BlendMode blend = BlendMode::NORMAL,
              const Rectangle* clipRect = nullptr, bool smoothing = false);

    Ref<BitmapData> clone() const;
    // Frees the pixels; the bitmap becomes 0×0 and draws nothing.
    void dispose();
    bool disposed() const { return disposed_; }

    std::vector<std::uint8_t> encodePNG() const;
    bool savePNG(const std::string& path) const;

    // Straight ARGB pixels, row by row (valid until the bitmap is next drawn).
    const std::vector<std::uint32_t>& pixels() const {
        ensurePixels();
        return pixels_;
    }
    std::vector<std::uint32_t>& mutablePixels() {
        touch();
        return pixels_;
    }
    // Marks the CPU pixels changed (the GPU copy is re-made before the next draw).
    void touch() { touchRows(0, height_); }
    // Marks rows [top, bottom) changed.
    void touchRows(int top, int bottom);
    // Increases with every pixel write.
    std::uint64_t version() const { return version_; }

    // The GPU texture (uploaded now when the pixels changed); 0 without GL.
    unsigned texture() const;
    void releaseTexture() const;
    // The texture and its size for the renderer (no texture when disposed,
    // nor for a bitmap drawn as tiles).
    Binding textureBinding() const override;
    // A bitmap with a side above maxSide(): one texture per tile.
    std::span<const Tile> textureTiles() const override;
    const CoverageMask* coverage() const override { return &coverage_; }
    // Rows sent to the GPU by the last upload (tests).
    int lastUploadRows() const { return lastUploadRows_; }
    // True while the CPU pixels are let go of, the GPU copy standing for them.
    // (Not while the first decoding is under way.)
    bool pixelsReleased() const { return pixels_.empty() && !disposed_ && width_ > 0 && !decoding_; }

private:
    // Brings back pixels let go of after an upload: the file decoded again,
    // else the GPU copy read back, else transparent.
    void ensurePixels() const;
    static Ref<BitmapData> fromDecoding(const std::string& path, int width, int height,
                                        std::shared_ptr<BitmapDataDecoder::Job> decoding);
    // Waits for (or does) the first decoding of a picture read from a file.
    void takeDecodedPixels() const;
    bool readBackTexture() const;
    // Sends rows [top, bottom) to the GPU in bands of a bounded size.
    void uploadRows(int top, int bottom, bool wholeTexture) const;

    mutable std::vector<std::uint32_t> pixels_;
    // The first decoding of a file's pixels, while under way.
    mutable std::shared_ptr<BitmapDataDecoder::Job> decoding_;
    // The file the pixels were decoded from while they are unchanged since
    // (empty once written, or for images made in memory).
    mutable std::string sourcePath_;
    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    bool disposed_ = false;
    std::uint64_t version_ = 1;
    // Rows written since the last upload ([top, bottom); empty when top ≥ bottom).
    mutable int dirtyTop_ = 0;
    mutable int dirtyBottom_ = 0;
    mutable unsigned texture_ = 0;
    mutable int textureWidth_ = 0;
    mutable int textureHeight_ = 0;
    mutable int lastUploadRows_ = 0;
    mutable std::uint64_t uploadedVersion_ = 0;
    mutable std::uint64_t textureContext_ = 0;
    // The blank cells of what the texture holds, kept with every upload.
    mutable CoverageMask coverage_;
    // The tiles of a bitmap larger than one texture, laid out for tileSide_.
    mutable std::vector<Tile> tiles_;
    mutable int tileSide_ = 0;
    mutable std::uint64_t tilesVersion_ = 0;
    mutable std::uint64_t tilesContext_ = 0;

    // Premultiplied RGBA of an area of the pixels into out (as every sprite
    // shader expects).
    void premultiplied(int x, int y, int width, int height, std::vector<std::uint8_t>& out) const;
    void releaseTiles() const;
};
