/*
 * Composes the display tree of one symbol for its current frame. create prepares the layer
 * containers and a map from frame number to keyframe, which is stored in the shared records. After
 * that setCurrentFrame normalises a frame number and calls update when that frame is not the one
 * composed. Each layer then matches its children to the keyframe's elements, trading symbols with
 * the library's pools, and sets the frame of graphic children, which compose themselves the same
 * way. Movie clips keep a frame of their own, moved only by nextFrame and prevFrame.
 */
#include "animateatlas/SpriteSymbol.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "animateatlas/AtlasFrameMaker.h"
#include "animateatlas/LoopMode.h"
#include "animateatlas/SpriteAnimationLibrary.h"
#include "animateatlas/SymbolType.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "openfl/display/Bitmap.h"
#include "openfl/display/BitmapData.h"

// One scratch matrix shared by all symbols, so its contents hold only until the next symbol writes
// it.
Matrix SpriteSymbol::sMatrix;

namespace {

ArrayRef layersOf(const Value& symbol) { return symbol.get("TIMELINE").getArray("LAYERS"); }

// Modulo that stays non-negative for a positive divisor.
int wrap(int value, int count) {
    // A count of 0 or less gives 0 instead of a division by zero. With a count of 10, -1 gives 9
    // and 12 gives 2.
    if (count <= 0) return 0;
    int result = value % count;
    return result < 0 ? result + count : result;
}

}  // namespace

// The library is held weakly: its pools own symbols, and a strong reference back would keep both
// alive for good.
SpriteSymbol::SpriteSymbol(const Value& data, const Ref<SpriteAnimationLibrary>& library, Ref<BitmapData> texture)
    : _data(data), _library(library), _texture(std::move(texture)) {
    ArrayRef layers = layersOf(_data);
    _numLayers = layers ? static_cast<int>(layers->items.size()) : 0;
    _numFrames = getNumFrames();
    _frameLabels = _getFrameLabels();
    _symbolName = _data.getString("SYMBOL_name");
}

Ref<SpriteSymbol> SpriteSymbol::create(const Value& data, const Ref<SpriteAnimationLibrary>& library,
                                       Ref<BitmapData> texture) {
    // Neither step below composes a frame. Both must be done before the first update, which reads
    // the containers and the frame maps.
    auto symbol = makeRef<SpriteSymbol>(data, library, std::move(texture));
    symbol->createLayers();
    symbol->buildFrameMaps();
    return symbol;
}

void SpriteSymbol::countExportFrames(std::int64_t duration) {
    Ref<SpriteAnimationLibrary> library = _library.lock();
    if (!library) return;
    // The sum covers the whole export, because each layer's map is built once however many symbols
    // share the record. Exactly MAX_EXPORT_FRAMES is still accepted.
    library->timelineFrames += duration;
    if (library->timelineFrames > SpriteAnimationLibrary::MAX_EXPORT_FRAMES)
        throw std::runtime_error("Export too long (over " + std::to_string(SpriteAnimationLibrary::MAX_EXPORT_FRAMES) +
                                 " frames in all its timelines) in symbol: " + _symbolName);
}

void SpriteSymbol::buildFrameMaps() {
    // The frame count runs from the first keyframe's index, which a keyframe
    // without a duration can push out alone.
    if (_numFrames > MAX_TIMELINE_FRAMES)
        throw std::runtime_error("Timeline too long (over " + std::to_string(MAX_TIMELINE_FRAMES) +
                                 " frames) in symbol: " + _symbolName);
    ArrayRef layers = layersOf(_data);
    if (!layers) return;
    for (const Value& layer : layers->items) {
        RecordRef record = layer.asRecord();
        if (!record || record->has("FrameMap")) return;  // built by an earlier instance
        auto frameMap = makeRef<ValueArray>();
        if (ArrayRef frames = layer.getArray("Frames")) {
            for (const Value& keyframe : frames->items) {
                // Held in 64 bits so that index + duration cannot overflow. Both limits are
                // checked before any slot is allocated.
                const std::int64_t index = keyframe.getInt("index");
                const std::int64_t duration = keyframe.getInt("duration");
                if (duration > 0 && index + duration > MAX_TIMELINE_FRAMES)
                    throw std::runtime_error("Timeline too long (over " + std::to_string(MAX_TIMELINE_FRAMES) +
                                             " frames) in symbol: " + _symbolName);
                if (duration > 0) countExportFrames(duration);
                // A keyframe at index 3 with duration 2 fills slots 3 and 4, and slots no keyframe
                // covers stay null. An index of -2 with duration 5 fills slots 0 to 2. Where
                // keyframes overlap the later one wins.
                for (std::int64_t frame = std::max<std::int64_t>(index, 0); frame < index + duration; ++frame) {
                    const auto slot = static_cast<std::size_t>(frame);
                    if (slot >= frameMap->items.size()) frameMap->items.resize(slot + 1);
                    frameMap->items[slot] = keyframe;
                }
            }
        }
        // Stored only when complete, so an exception above leaves no half-filled map on this
        // layer.
        record->set("FrameMap", Value(frameMap));
    }
}

void SpriteSymbol::reset() {
    sMatrix.identity();
    setMatrix(sMatrix);
    alpha = 1;
    _currentFrame = 0;
    // No frame has the number -1, so the next setCurrentFrame always composes. Bitmap, colour,
    // loop mode and type are left as they are, since updateLayer sets them again on each use.
    _composedFrame = -1;
}

void SpriteSymbol::nextFrame() {
    // The symbol's own step comes first because it may swap children; the clips nested in the new
    // frame move after it. A single-frame symbol stays put while its nested clips still run.
    if (_loopMode != LoopMode::SINGLE_FRAME) setCurrentFrame(_currentFrame + 1);
    moveMovieclip_MovieClips(1);
}

void SpriteSymbol::prevFrame() {
    if (_loopMode != LoopMode::SINGLE_FRAME) setCurrentFrame(_currentFrame - 1);
    moveMovieclip_MovieClips(-1);
}

void SpriteSymbol::moveMovieclip_MovieClips(int direction) {
    // Graphic symbols are not stepped here, as their parent sets their frame, but they are still
    // walked because a movie clip may sit inside them.
    if (_type == SymbolType::MOVIE_CLIP) setCurrentFrame(_currentFrame + direction);
    for (int l = 0; l < _numLayers; ++l) {
        Ref<Sprite> layer = getLayer(l);
        if (!layer) continue;
        // Stepping a child may recompose nothing here, but walk a snapshot anyway.
        const std::vector<Ref<DisplayObject>> children = layer->children;
        for (const auto& child : children)
            if (auto symbol = refCast<SpriteSymbol>(child)) symbol->moveMovieclip_MovieClips(direction);
    }
}

void SpriteSymbol::update() {
    for (int l = 0; l < _numLayers; ++l) updateLayer(l);
    // Recorded after all layers are done, so a frame that threw halfway counts as not composed and
    // is tried again.
    _composedFrame = _currentFrame;
}

void SpriteSymbol::updateLayer(int layerIndex) {
    Ref<Sprite> layer = getLayer(layerIndex);
    Ref<SpriteAnimationLibrary> library = _library.lock();
    if (!layer || !library) return;
    // A frame that no keyframe covers has no elements, so the count is 0 and the trimming loop at
    // the end empties the layer.
    const Value keyframe = getFrameData(layerIndex, _currentFrame);
    ArrayRef elements = keyframe.getArray("elements");
    const int count = elements ? static_cast<int>(elements->items.size()) : 0;

    for (int i = 0; i < count; ++i) {
        const Value instance = elements->items[static_cast<std::size_t>(i)].get("SYMBOL_Instance");
        if (instance.isNull()) continue;
        std::string wanted = instance.getString("SYMBOL_name");
        // A name the library does not know falls back to the pseudo-symbol, which shows nothing
        // unless the instance carries a bitmap.
        if (!library->hasSymbol(wanted)) wanted = SpriteAnimationLibrary::BITMAP_SYMBOL_NAME;

        // Child i shows element i. It is kept when it already is the wanted symbol, so consecutive
        // frames with the same symbols only change properties.
        Ref<SpriteSymbol> child =
            i < layer->numChildren() ? refCast<SpriteSymbol>(layer->getChildAt(i)) : nullptr;
        if (!child || child->symbolName() != wanted) {
            // Checked before anything is swapped, so a throw leaves the layer as it was. A kept
            // child passed this test when it was added.
            if (showsItselfInside(wanted)) throw std::runtime_error("Symbol contains itself: " + wanted);
            if (child) {
                // Detached before it is pooled, because putSymbol recomposes it and
                // showsItselfInside would otherwise still walk this tree's ancestors.
                layer->removeChild(child);
                library->putSymbol(child);
            }
            child = library->getSymbol(wanted);
            layer->addChildAt(child, i);
        }

        // All properties are set for kept and pooled children alike, since either may carry values
        // from another element. Loop mode and type must come before the frame is chosen below,
        // which depends on both.
        child->setTransformationMatrix(instance.get("Matrix3D"));
        child->setBitmap(instance.get("bitmap"));
        child->setFilterData(instance.get("filters"));
        child->setColor(instance.get("color"));
        child->setLoop(instance.get("loop"));
        child->setType(instance.get("symbolType"));

        // A graphic child's frame follows from this symbol's. With firstFrame 2, a keyframe at
        // index 10 and current frame 15, the age is 5 and the sum 7. A six-frame child then shows
        // frame 1 when looping, 5 when playing once (clamped in setCurrentFrame) and 2 as a single
        // frame.
        if (child->type() == SymbolType::GRAPHIC) {
            const int first = instance.getInt("firstFrame");
            const int age = _currentFrame - keyframe.getInt("index");
            int frame = first;
            if (child->loopMode() != LoopMode::SINGLE_FRAME) {
                frame = first + age;
                if (child->loopMode() == LoopMode::LOOP) frame = wrap(frame, child->numFrames());
            }
            child->setCurrentFrame(frame);
        }
    }

    // Removing at the same index each time works because the later children move down by one.
    while (layer->numChildren() > count) {
        Ref<DisplayObject> removed = layer->removeChildAt(count);
        if (auto symbol = refCast<SpriteSymbol>(removed)) library->putSymbol(symbol);
    }
}

bool SpriteSymbol::showsItselfInside(const std::string& name) const {
    // The authoring tool never nests a symbol in itself; an edited file that
    // does would compose without end.
    for (Ref<const DisplayObject> node = std::dynamic_pointer_cast<const DisplayObject>(shared_from_this()); node;
         node = node->parent()) {
        // Layer containers on the way up fail the cast and are passed over. Names are compared,
        // not objects, because each nested use of a symbol is a separate object.
        auto symbol = std::dynamic_pointer_cast<const SpriteSymbol>(node);
        if (symbol && symbol->_symbolName == name) return true;
    }
    return false;
}

void SpriteSymbol::createLayers() {
    // Both paths below leave at least one entry in _layers for a prepared symbol, so a non-empty
    // list means the layers exist.
    if (!_layers.empty()) throw std::logic_error("You must not call this twice");
    if (_numLayers < 2) {
        // The one entry is this symbol, resolved by getLayer (no self cycle).
        _layers.emplace_back();
        return;
    }
    ArrayRef layers = layersOf(_data);
    for (const Value& layer : layers->items) {
        auto container = makeRef<Sprite>();
        container->name = layer.getString("Layer_name");
        addChild(container);
        // The list holds weak references; the display list owns the containers.
        _layers.push_back(container);
    }
}

void SpriteSymbol::setBitmap(const Value& spriteInstance) {
    // Without a sprite the bitmap is only taken off the display list; the object and its pixels
    // stay for the next use.
    if (spriteInstance.isNull()) {
        if (_bitmap) {
            if (auto owner = _bitmap->parent()) owner->removeChild(_bitmap);
        }
        return;
    }
    Ref<SpriteAnimationLibrary> library = _library.lock();
    const Value& nameValue = spriteInstance.get("name");
    const std::string spriteName = nameValue.isString() ? nameValue.asString() : nameValue.toString();
    const Value sprite = library ? library->getSpriteData(spriteName) : Value();

    if (!_bitmap) {
        _bitmap = makeRef<Bitmap>(makeRef<BitmapData>(1, 1, true, 0), PixelSnapping::AUTO, smoothing);
        addChild(_bitmap);
    }
    const Rectangle rect(sprite.getFloat("x"), sprite.getFloat("y"), sprite.getFloat("w"), sprite.getFloat("h"));
    // Pixels are copied from the sheet only when the rectangle differs from the last one, so a
    // piece that merely moves costs no copy.
    if (rect.x != _tempRect.x || rect.y != _tempRect.y || rect.width != _tempRect.width ||
        rect.height != _tempRect.height) {
        // No piece is larger than the largest frame that can be baked, whatever the file says.
        const int most = AtlasFrameMaker::MAX_FRAME_SIZE;
        auto pixels = makeRef<BitmapData>(std::clamp(sprite.getInt("w"), 1, most), std::clamp(sprite.getInt("h"), 1, most),
                                          true, 0);
        _tempRect = rect;
        if (_texture) pixels->copyPixels(*_texture, _tempRect, _zeroPoint);
        _bitmap->bitmapData = pixels;
        _bitmap->smoothing = smoothing;
    }
    const Value& position = spriteInstance.get("Position");
    // A rotated piece lies turned in the sheet and is turned back by -90 degrees about its top
    // left corner, which moves it up by its width. Adding w corrects that: with w 30, h 50 and
    // Position y 100 the bitmap sits at y 130 and covers 100 to 130, 50 wide.
    if (sprite.getBool("rotated")) {
        _bitmap->rotation = -90;
        _bitmap->x = position.getFloat("x");
        _bitmap->y = position.getFloat("y") + sprite.getFloat("w");
    } else {
        _bitmap->rotation = 0;
        _bitmap->x = position.getFloat("x");
        _bitmap->y = position.getFloat("y");
    }
    // Put back at index 0 so that it is drawn behind any other child.
    if (auto owner = _bitmap->parent()) owner->removeChild(_bitmap);
    addChildAt(_bitmap, 0);
}

void SpriteSymbol::setTransformationMatrix(const Value& matrix) {
    // Only the 2D part of the 4x4 matrix is used: m00 to m11 for scale and skew, m30 and m31 for
    // the offset.
    sMatrix = Matrix(matrix.getFloat("m00"), matrix.getFloat("m01"), matrix.getFloat("m10"), matrix.getFloat("m11"),
                     matrix.getFloat("m30"), matrix.getFloat("m31"));
    const Matrix current = getMatrix();
    if (current.a == sMatrix.a && current.b == sMatrix.b && current.c == sMatrix.c && current.d == sMatrix.d &&
        current.tx == sMatrix.tx && current.ty == sMatrix.ty)
        return;
    setMatrix(sMatrix);
}

void SpriteSymbol::setColor(const Value& color) {
    // An element without colour still sets the default transform, or a reused child would keep its
    // last tint.
    ColorTransform transform;
    if (!color.isNull()) {
        transform.redMultiplier = color.getFloat("RedMultiplier", 1);
        transform.greenMultiplier = color.getFloat("greenMultiplier", 1);
        transform.blueMultiplier = color.getFloat("blueMultiplier", 1);
        transform.alphaMultiplier = color.getFloat("alphaMultiplier", 1);
        transform.redOffset = color.getFloat("redOffset");
        transform.greenOffset = color.getFloat("greenOffset");
        transform.blueOffset = color.getFloat("blueOffset");
        transform.alphaOffset = color.getFloat("AlphaOffset");
    }
    setColorTransform(transform);
}

int SpriteSymbol::getNumFrames() const {
    int most = 0;
    if (ArrayRef layers = layersOf(_data)) {
        for (const Value& layer : layers->items) {
            ArrayRef frames = layer.getArray("Frames");
            if (!frames || frames->items.empty()) continue;
            // A layer's length is its first index plus all durations: index 2 with durations 3 and
            // 4 gives 9. The sum is wide and clamped to the int range, because the timeline limit
            // is checked only later, in buildFrameMaps.
            long long count = frames->items.front().getInt("index");
            for (const Value& keyframe : frames->items) count += keyframe.getInt("duration");
            most = std::max(most, static_cast<int>(std::clamp<long long>(count, 0, INT32_MAX)));
        }
    }
    // At least 1, so that the range 0 to _numFrames - 1 in setCurrentFrame is never empty.
    return most == 0 ? 1 : most;
}

std::vector<FrameLabel> SpriteSymbol::_getFrameLabels() const {
    std::vector<FrameLabel> labels;
    if (ArrayRef layers = layersOf(_data)) {
        for (const Value& layer : layers->items) {
            ArrayRef frames = layer.getArray("Frames");
            if (!frames) continue;
            for (const Value& keyframe : frames->items) {
                const Value& name = keyframe.get("name");
                if (!name.isNull()) labels.push_back({name.toString(), keyframe.getInt("index")});
            }
        }
    }
    // currentLabel and getNextLabel rely on the list being in frame order. The stable sort keeps
    // layer order among labels that compare equal.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const FrameLabel& a, const FrameLabel& b) { return sortLabels(a, b) < 0; });
    return labels;
}

std::vector<std::string> SpriteSymbol::getFrameLabels() const {
    std::vector<std::string> names;
    for (const auto& label : _frameLabels) names.push_back(label.name);
    return names;
}

Ref<Sprite> SpriteSymbol::getLayer(int index) const {
    if (index < 0 || index >= static_cast<int>(_layers.size())) return nullptr;
    // With fewer than two layers the symbol is its own layer, so its children hang directly from
    // it. The const cast is needed because callers change the layer they get.
    if (_numLayers < 2) return std::const_pointer_cast<SpriteSymbol>(
                             std::dynamic_pointer_cast<const SpriteSymbol>(shared_from_this()));
    return _layers[static_cast<std::size_t>(index)].lock();
}

std::optional<std::string> SpriteSymbol::getNextLabel(const std::optional<std::string>& label) const {
    if (_frameLabels.empty()) return std::nullopt;
    const std::optional<std::string> from = label ? label : currentLabel();
    // With labels at 0, 10 and 20, the one at 10 leads to the one at 20, and the last leads back
    // to the first. An unknown label counts as frame -1, so it gives the first label.
    const int frame = from ? getFrame(*from) : -1;
    for (const auto& candidate : _frameLabels)
        if (candidate.frame > frame) return candidate.name;
    return _frameLabels.front().name;
}

std::optional<std::string> SpriteSymbol::currentLabel() const {
    if (_frameLabels.empty()) return std::nullopt;
    // Before the first label its name is returned all the same: with labels at 5 and 12, frames 3
    // and 8 both give the one at 5.
    std::string current = _frameLabels.front().name;
    for (const auto& label : _frameLabels)
        if (label.frame <= _currentFrame) current = label.name;
    return current;
}

// For a name used twice the first in sorted order counts; an unknown name gives -1.
int SpriteSymbol::getFrame(const std::string& label) const {
    for (const auto& candidate : _frameLabels)
        if (candidate.name == label) return candidate.frame;
    return -1;
}

int SpriteSymbol::setCurrentFrame(int value) {
    int frame = value;
    // Negative numbers wrap even when playing once, so with ten frames -1 means frame 9 in every
    // mode, while 12 becomes 9 when playing once and 2 otherwise.
    if (frame < 0) frame = wrap(frame, _numFrames);
    if (_loopMode == LoopMode::PLAY_ONCE)
        frame = std::clamp(frame, 0, _numFrames - 1);
    else
        frame = wrap(frame, _numFrames);
    _currentFrame = frame;
    // Compared with the composed frame, not the previous one, so a reset symbol is composed again
    // even on the same number.
    if (_currentFrame != _composedFrame) update();
    return value < 0 ? wrap(value, _numFrames) : value;
}

void SpriteSymbol::setTypeChecked(const std::string& value) {
    // Checked before the assignment, so a refused value leaves the old type in place.
    if (!SymbolType::isValid(value)) throw std::invalid_argument("Invalid symbol type: " + value);
    _type = value;
}

void SpriteSymbol::setLoopModeChecked(const std::string& value) {
    if (!LoopMode::isValid(value)) throw std::invalid_argument("Invalid loop mode: " + value);
    _loopMode = value;
}

Value SpriteSymbol::getLayerData(int layerIndex) const {
    ArrayRef layers = layersOf(_data);
    if (!layers || layerIndex < 0 || layerIndex >= static_cast<int>(layers->items.size())) return Value();
    return layers->items[static_cast<std::size_t>(layerIndex)];
}

Value SpriteSymbol::getFrameData(int layerIndex, int frame) const {
    const Value layer = getLayerData(layerIndex);
    // A negative frame must be turned away before the cast, which would make it a huge index. The
    // map exists only after buildFrameMaps has run.
    if (layer.isNull() || frame < 0) return Value();
    return layer.get("FrameMap").at(static_cast<std::size_t>(frame));
}
