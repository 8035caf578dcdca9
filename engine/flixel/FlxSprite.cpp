/*
 * Holds a sprite's picture, look and placement, and turns them into textured quads. The
 * loadGraphic overloads and makeGraphic all end in setFrames, which swaps the counted graphic,
 * shows frame 0 and resets hitbox and origin to the frame size. After that, size changes work on
 * scale alone until updateHitbox brings the hitbox in line. Drawing runs from draw through
 * drawInto to makeDrawItem, once per camera, and isOnScreen tests the same quad, so both agree on
 * where the picture lies.
 */
#include "flixel/FlxSprite.h"
#include "core/ClassBuilder.h"
#include "flixel/math/PointField.h"
#include "core/Reflect.h"
#include "core/Std.h"
#include "flixel/graphics/tile/FlxGraphicsShader.h"

#include <algorithm>
#include <cmath>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "render/DrawItem.h"

REFLECT_CLASS(FlxSprite, EngineClass::Sprite, FlxObject) {
    c.property("alpha", &FlxSprite::alpha, &FlxSprite::setAlpha);
    // Colours cross reflection as signed 32-bit values, so opaque white 0xFFFFFFFF reads as -1.
    c.property("color", [](FlxSprite& s) { return static_cast<std::int32_t>(s.color()); },
               [](FlxSprite& s, std::int32_t v) { s.setColor(static_cast<unsigned int>(v)); });
    registerPointField(c, "scale", &FlxSprite::scale);
    registerPointField(c, "offset", &FlxSprite::offset);
    registerPointField(c, "origin", &FlxSprite::origin);
    c.field("antialiasing", &FlxSprite::antialiasing);
    c.field("flipX", &FlxSprite::flipX);
    c.field("flipY", &FlxSprite::flipY);
    // Reads give the numeric code, while writes take either a name or a code.
    c.property("blend", [](FlxSprite& s) { return static_cast<std::int32_t>(s.blend); },
               [](FlxSprite& s, const Value& v) {
                   s.blend = v.isString() ? BlendModes::fromName(v.asString()) : BlendModes::fromCode(v.toInt());
               });
    c.field("shader", &FlxSprite::shader);
    c.field("clipRect", &FlxSprite::clipRect);
    c.readOnly("animation", &FlxSprite::animation);
    c.readOnly("frameWidth", &FlxSprite::frameWidth);
    c.readOnly("frameHeight", &FlxSprite::frameHeight);
    c.property("numFrames", &FlxSprite::numFrames);
    c.readOnly("graphic", &FlxSprite::graphic);
    // The write goes through setFrames, because assigning the field alone would leave graphic,
    // frame, size and origin on the old collection.
    c.property("frames", [](FlxSprite& s) { return s.frames; },
               [](FlxSprite& s, const Ref<FlxFramesCollection>& frames) { s.setFrames(frames); });
    c.property("pixels", &FlxSprite::pixels, &FlxSprite::setPixels);
    c.property("framePixels", &FlxSprite::framePixels);
    c.method("loadGraphic",
             [](FlxSprite& s, const std::string& key, bool animated, int w, int h) {
                 s.loadGraphic(key, animated, w, h);
                 return s.self<FlxSprite>();
             },
             {false, 0, 0});
    c.method("makeGraphic",
             [](FlxSprite& s, int w, int h, std::int32_t color) {
                 s.makeGraphic(w, h, static_cast<unsigned int>(color));
                 return s.self<FlxSprite>();
             },
             {static_cast<std::int32_t>(0xFFFFFFFF)});
    c.method("setGraphicSize", &FlxSprite::setGraphicSize, {0, 0});
    c.method("updateHitbox", &FlxSprite::updateHitbox);
    c.method("centerOffsets", &FlxSprite::centerOffsets, {false});
    c.method("centerOrigin", &FlxSprite::centerOrigin);
    c.method("getGraphicMidpoint", &FlxSprite::getGraphicMidpoint);
    c.method("setColorTransform", &FlxSprite::setColorTransform, {1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0});
}

bool FlxSprite::defaultAntialiasing = false;

// Every sprite has these four points and most keep them all its life: one
// allocation holds them, and each handle shares it.
struct FlxSprite::LivePoints {
    FlxPoint scrollFactor{1, 1};
    FlxPoint scale{1, 1};
    FlxPoint offset;
    FlxPoint origin;
};

// The block is made before delegating, because the FlxObject base already needs its scrollFactor
// handle, and bases are built before this class's own members.
FlxSprite::FlxSprite(double x, double y) : FlxSprite(x, y, std::make_shared<LivePoints>()) {}

FlxSprite::FlxSprite(double x, double y, const std::shared_ptr<LivePoints>& points)
    : FlxObject(x, y, Ref<FlxPoint>(points, &points->scrollFactor)),
      scale(points, &points->scale),
      offset(points, &points->offset),
      origin(points, &points->origin),
      animation(makeRef<FlxAnimationController>(this)) {}

// An empty key leaves the sprite without a frame. setFrames is virtual, but a call from this
// constructor runs FlxSprite's own version, even while a subclass is being built.
FlxSprite::FlxSprite(double x, double y, const std::string& graphicKey) : FlxSprite(x, y) {
    if (!graphicKey.empty()) loadGraphic(graphicKey);
}

FlxSprite::FlxSprite(double x, double y, const Ref<FlxGraphic>& graphic) : FlxSprite(x, y) {
    if (graphic) loadGraphic(graphic);
}

// The controller was given a bare pointer to this sprite and may live longer through another
// handle, so it is detached first. After destroy() graphic is null, so its use count is not
// lowered twice.
FlxSprite::~FlxSprite() {
    if (animation) animation->detach();
    if (graphic) graphic->decrementUseCount();
}

// Changes of graphic must pass through here to keep use counts balanced: one up for the new
// graphic, one down for the old. Setting the same graphic again leaves the count alone.
void FlxSprite::setGraphic(const Ref<FlxGraphic>& newGraphic) {
    if (newGraphic == graphic) return;
    if (newGraphic) newGraphic->incrementUseCount();
    if (graphic) graphic->decrementUseCount();
    graphic = newGraphic;
}

void FlxSprite::setFrames(const Ref<FlxFramesCollection>& collection) {
    if (animation) animation->destroyAnimations();
    // The graphic follows the collection's parent, so a null collection also gives up the use of
    // the old graphic.
    setGraphic(collection ? collection->parent : nullptr);
    frames = collection;
    frame = nullptr;
    frameIndex_ = -1;
    frameWidth = frameHeight = 0;
    // An empty collection is kept but shows nothing: frame stays null, the index -1 and the sizes
    // 0. showFrame reads frames, so frames has to be assigned before this point.
    if (frames && frames->numFrames() > 0) {
        showFrame(0);
        frameWidth = toInt32(frame->sourceSize.x);
        frameHeight = toInt32(frame->sourceSize.y);
    }
    // The hitbox takes the unscaled frame size: a 100×50 frame at scale 2 gets 100×50 until
    // updateHitbox runs. offset keeps its old value.
    width = frameWidth;
    height = frameHeight;
    centerOrigin();
}

FlxSprite& FlxSprite::loadGraphic(const Ref<FlxGraphic>& source, bool animated, int fw, int fh, bool unique,
                                  const std::string& key) {
    Ref<FlxGraphic> chosen = source;
    // With unique set, the bitmap is added to the cache again as a graphic of its own, under the
    // given key or else the source's key.
    if (source && unique && source->bitmap && FlxG::bitmap)
        chosen = FlxG::bitmap->add(source->bitmap, true, key.empty() ? source->key : key);
    if (!chosen) {
        setFrames(nullptr);
        return *this;
    }
    if (!animated) {
        setFrames(FlxAtlasFrames::fromImage(chosen));
        return *this;
    }
    // A 128×32 strip with both sizes 0 is cut into 32×32 cells. With fw 16 and fh 0 the cells are
    // 16×16, as the missing height copies the width and not the graphic's height.
    if (fw <= 0) fw = chosen->height();
    if (fh <= 0) fh = fw;
    setFrames(FlxAtlasFrames::fromGrid(chosen, fw, fh));
    return *this;
}

FlxSprite& FlxSprite::loadGraphic(const std::string& graphicKey, bool animated, int fw, int fh, bool unique,
                                  const std::string& key) {
    Ref<FlxGraphic> loaded = FlxG::bitmap ? FlxG::bitmap->add(graphicKey, unique, key) : nullptr;
    // unique and key were already used by add, so false is passed on to keep from making a second
    // copy.
    return loadGraphic(loaded, animated, fw, fh, false, "");
}

FlxSprite& FlxSprite::loadGraphic(const Ref<BitmapData>& bitmap, bool animated, int fw, int fh, bool unique,
                                  const std::string& key) {
    Ref<FlxGraphic> loaded = FlxGraphic::fromBitmapData(bitmap, unique, key);
    return loadGraphic(loaded, animated, fw, fh, false, "");
}

FlxSprite& FlxSprite::makeGraphic(int w, int h, unsigned int fill, bool unique, const std::string& key) {
    return loadGraphic(FlxGraphic::fromRectangle(w, h, fill, unique, key));
}

void FlxSprite::setAlpha(double value) {
    // NaN is tested first because its comparisons are all false, so clamp would hand it back
    // unchanged.
    alpha_ = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

// Multipliers become the byte tint and alpha, so values above 1 count as 1 and cannot brighten.
// For example 0.5 * 255 = 127.5 rounds to 128, or 0x80.
void FlxSprite::setColorTransform(double rm, double gm, double bm, double am, double ro, double go, double bo,
                                  double ao) {
    auto byte = [](double v) {
        return static_cast<unsigned int>(std::lround(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0) * 255));
    };
    setColor((byte(rm) << 16) | (byte(gm) << 8) | byte(bm));
    setAlpha(am);
    // Zero offsets need no storage as long as none was made. Once it exists, zeros must still be
    // written, or the old offsets would stay in force.
    if (!colourOffsets_ && ro == 0 && go == 0 && bo == 0 && ao == 0) return;
    if (!colourOffsets_) colourOffsets_ = std::make_unique<ColourOffsets>();
    *colourOffsets_ = {ro, go, bo, ao};
}

int FlxSprite::numFrames() const { return frames ? frames->numFrames() : 0; }

// Changes the frame and its index, nothing else. frameWidth, frameHeight, hitbox and origin stay
// as setFrames left them, even when the new frame has another size.
void FlxSprite::showFrame(int index) {
    if (!frames || index < 0 || index >= frames->numFrames()) return;
    frameIndex_ = index;
    frame = frames->frames[static_cast<std::size_t>(index)];
}

// A side of 0 or less follows the other side's factor: a 100×50 frame with width 200 and height 0
// gets scale 2, 2 and is drawn 200×100. The hitbox does not change here.
void FlxSprite::setGraphicSize(int newWidth, int newHeight) {
    if ((newWidth <= 0 && newHeight <= 0) || frameWidth <= 0 || frameHeight <= 0) return;
    double sx = static_cast<double>(newWidth) / frameWidth;
    double sy = static_cast<double>(newHeight) / frameHeight;
    if (newWidth <= 0)
        scale->set(sy, sy);
    else if (newHeight <= 0)
        scale->set(sx, sx);
    else
        scale->set(sx, sy);
}

// Fits the hitbox to the scaled picture and sets offset so that the unturned picture's top left
// lands on x, y. A 100 px frame at scale 2 gets width 200, offset -50 and origin 50: its left edge
// is (0 - 50) * 2 + 50 + 50 = 0 from x. A negative scale gives the same box, and any earlier
// offset is overwritten.
void FlxSprite::updateHitbox() {
    width = std::abs(scale->x) * frameWidth;
    height = std::abs(scale->y) * frameHeight;
    offset->set(-0.5 * (width - frameWidth), -0.5 * (height - frameHeight));
    centerOrigin();
}

// Centres the unscaled frame on the hitbox: frame width 100 and hitbox width 60 give offset 20, so
// the picture starts 20 px left of x. adjustPosition then moves x by 20, which puts the picture
// where it would be with no offset.
void FlxSprite::centerOffsets(bool adjustPosition) {
    offset->set((frameWidth - width) / 2, (frameHeight - height) / 2);
    if (adjustPosition) {
        setX(x + offset->x);
        setY(y + offset->y);
    }
}

void FlxSprite::centerOrigin() { origin->set(frameWidth / 2.0, frameHeight / 2.0); }

Ref<BitmapData> FlxSprite::pixels() const { return graphic ? graphic->bitmap : nullptr; }

// Loads the bitmap as a single frame, so animations are removed and the hitbox is reset.
void FlxSprite::setPixels(const Ref<BitmapData>& bitmap) { loadGraphic(bitmap); }

// The frame pointer and sheet version tell which state of the sheet the copy was made from. The
// pointer is compared, not followed.
struct FlxSprite::FramePixelsCopy {
    Ref<BitmapData> bitmap;
    const FlxFrame* frame = nullptr;
    std::uint64_t version = 0;
};

Ref<BitmapData> FlxSprite::framePixels() {
    if (!frame || !frame->parent || !frame->parent->bitmap) return nullptr;
    const BitmapData& sheet = *frame->parent->bitmap;
    // While frame and version match, callers get the same bitmap object, so what one caller writes
    // into it is seen by the next.
    if (framePixels_ && framePixels_->frame == frame.get() && framePixels_->version == sheet.version())
        return framePixels_->bitmap;
    int w = std::max(1, toInt32(frame->sourceSize.x));
    int h = std::max(1, toInt32(frame->sourceSize.y));
    // Starts fully transparent, so the margins trimmed off in the atlas stay empty around the
    // image.
    auto out = makeRef<BitmapData>(w, h, true, 0);
    const int iw = toInt32(frame->imageWidth()), ih = toInt32(frame->imageHeight());
    const int fx = toInt32(frame->frame.x), fy = toInt32(frame->frame.y);
    const int sheetW = toInt32(frame->frame.width);
    // The loops run over the upright image. A 10×30 image stored turned as 30×10 at (100, 200)
    // takes its pixel (0, 0) from sheet (129, 200) and its pixel (9, 29) from (100, 209).
    for (int b = 0; b < ih; ++b)
        for (int a = 0; a < iw; ++a) {
            // Image pixel (a, b) in the sheet, turned back for rotated pieces.
            std::uint32_t pixel = frame->angle != 0 ? sheet.getPixel32(fx + sheetW - 1 - b, fy + a)
                                                    : sheet.getPixel32(fx + a, fy + b);
            out->setPixel32(toInt32(frame->offset.x) + a, toInt32(frame->offset.y) + b, pixel);
        }
    if (!framePixels_) framePixels_ = std::make_unique<FramePixelsCopy>();
    *framePixels_ = {out, frame.get(), sheet.version()};
    return out;
}

// Works from position and unscaled frame size; offset and scale do not enter.
Ref<FlxPoint> FlxSprite::getGraphicMidpoint() const {
    return makeRef<FlxPoint>(x + frameWidth / 2.0, y + frameHeight / 2.0);
}

Ref<FlxPoint> FlxSprite::getScreenPosition(const Ref<FlxCamera>& camera) const {
    Ref<FlxPoint> p = FlxObject::getScreenPosition(camera);
    p->subtract(offset->x, offset->y);
    return p;
}

// Tests the bounding box of the transformed quad, so a turned sprite may count as on screen when
// just an empty corner of its box overlaps. A box that merely touches an edge, such as one ending
// at x = 0, is off screen. visible, exists and alpha are not looked at.
bool FlxSprite::isOnScreen(const Ref<FlxCamera>& camera) const {
    Ref<FlxCamera> cam = camera ? camera : FlxG::camera;
    if (!cam) return false;
    DrawItem item;
    if (!makeDrawItem(*cam, item)) return false;
    float minX = item.quad[0].x, maxX = minX, minY = item.quad[0].y, maxY = minY;
    for (auto& v : item.quad) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return maxX > 0 && minX < cam->width && maxY > 0 && minY < cam->height;
}

void FlxSprite::update(double elapsed) {
    FlxObject::update(elapsed);
    if (animation) animation->update(elapsed);
}

// A scale of 0 would flatten the quad to nothing. Negative scales pass and mirror the picture
// about origin.
bool FlxSprite::drawable() const {
    return visible && exists && alpha_ > 0 && frame && scale->x != 0 && scale->y != 0;
}

void FlxSprite::draw() {
    if (!drawable()) return;
    for (const Ref<FlxCamera>& camera : cameraList())
        if (camera && camera->canDraw()) drawInto(*camera);
}

void FlxSprite::drawInto(FlxCamera& camera) const {
    DrawItem item;
    if (makeDrawItem(camera, item)) camera.record(std::move(item));
}

// Works in source-box pixels first (trim, clip, mirror), then scales and turns about origin, then
// places the quad in the camera's view. item may be partly filled when the result is false, so it
// should be used only on true.
bool FlxSprite::makeDrawItem(const FlxCamera& camera, DrawItem& item) const {
    if (!frame) return false;
    const FlxFrame& f = *frame;
    // The trimmed image inside the source box, cut by the clip rectangle.
    double x0 = f.offset.x, y0 = f.offset.y;
    double x1 = x0 + f.imageWidth(), y1 = y0 + f.imageHeight();
    // The clip applies before mirroring, so it flips along with the picture. An image spanning
    // 10..50 with a clip at x 40, width 100, keeps 40..50.
    if (clipRect) {
        x0 = std::max(x0, clipRect->x);
        y0 = std::max(y0, clipRect->y);
        x1 = std::min(x1, clipRect->x + clipRect->width);
        y1 = std::min(y1, clipRect->y + clipRect->height);
        if (!(x1 > x0) || !(y1 > y0)) return false;
    }
    const BitmapData* sheet = f.parent ? f.parent->bitmap.get() : nullptr;
    // The size falls back to 1 so that the divisions below never divide by zero.
    const double texW = sheet && sheet->width() > 0 ? sheet->width() : 1;
    const double texH = sheet && sheet->height() > 0 ? sheet->height() : 1;
    bool animFlipX = animation && animation->curAnim && animation->curAnim->flipX;
    bool animFlipY = animation && animation->curAnim && animation->curAnim->flipY;
    // Sprite, animation and frame flips combine as exclusive or, so two of them cancel out and
    // three mirror again.
    const bool mirrorX = (flipX != animFlipX) != f.flipX;
    const bool mirrorY = (flipY != animFlipY) != f.flipY;
    const double boxW = f.sourceSize.x, boxH = f.sourceSize.y;

    const double radians = angle * M_PI / 180.0;
    const double cs = angle == 0 ? 1.0 : std::cos(radians), sn = angle == 0 ? 0.0 : std::sin(radians);
    // A scroll factor of 0 pins the sprite to the view; at 0.5 a camera scroll of 100 shifts it by
    // 50.
    const double baseX = x - offset->x - camera.scroll->x * scrollFactor->x;
    const double baseY = y - offset->y - camera.scroll->y * scrollFactor->y;

    const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
        double qx = corners[i][0], qy = corners[i][1];
        // Texture coordinate of this corner of the image.
        double a = qx - f.offset.x, b = qy - f.offset.y;
        // In a turned piece the image's top edge lies along the right side of its sheet area. With
        // a 30×10 area at (100, 200), image corner (0, 0) maps to (130, 200) and (10, 30) to (100,
        // 210). These are edges, not pixel centres, so there is no -1 as in framePixels.
        double sheetX = f.angle != 0 ? f.frame.x + f.frame.width - b : f.frame.x + a;
        double sheetY = f.angle != 0 ? f.frame.y + a : f.frame.y + b;
        // Mirroring comes after the texture coordinates are taken, so each corner carries its
        // texel to the other side. It turns about the whole source box, which keeps trimmed frames
        // aligned: in a 100 px box, 10..50 lands on 50..90.
        if (mirrorX) qx = boxW - qx;
        if (mirrorY) qy = boxH - qy;
        double dx = (qx - origin->x) * scale->x, dy = (qy - origin->y) * scale->y;
        double px = dx * cs - dy * sn + origin->x + baseX;
        double py = dx * sn + dy * cs + origin->y + baseY;
        item.quad[static_cast<std::size_t>(i)] = {static_cast<float>(camera.viewX(px)),
                                                  static_cast<float>(camera.viewY(py)),
                                                  static_cast<float>(sheetX / texW), static_cast<float>(sheetY / texH)};
    }
    item.object = this;
    item.bitmap = f.parent ? f.parent->bitmap : nullptr;
    if (!item.bitmap) return false;
    item.red = static_cast<float>((color_ >> 16) & 0xFF) / 255.0f;
    item.green = static_cast<float>((color_ >> 8) & 0xFF) / 255.0f;
    item.blue = static_cast<float>(color_ & 0xFF) / 255.0f;
    item.alpha = static_cast<float>(alpha_);
    // Offsets go out on their 255-based scale, while the multipliers above were brought to 0..1.
    const ColourOffsets offsets = colourOffsets_ ? *colourOffsets_ : ColourOffsets{};
    item.redOffset = static_cast<float>(offsets.red);
    item.greenOffset = static_cast<float>(offsets.green);
    item.blueOffset = static_cast<float>(offsets.blue);
    item.alphaOffset = static_cast<float>(offsets.alpha);
    item.blend = blend;
    item.shader = shader;
    item.smoothing = antialiasing;
    // The quad is already cut; the rectangle is passed along as well, still in source-box pixels.
    if (clipRect) {
        item.hasClip = true;
        item.clip = {clipRect->x, clipRect->y, clipRect->width, clipRect->height};
    }
    return true;
}

void FlxSprite::destroy() {
    if (destroyed()) return;
    if (animation) animation->destroyAnimations();
    // Gives back the use count while the graphic is still held, and leaves null behind for the
    // destructor to skip.
    setGraphic(nullptr);
    frames = nullptr;
    frame = nullptr;
    framePixels_.reset();
    shader = nullptr;
    clipRect = nullptr;
    FlxObject::destroy();
}
