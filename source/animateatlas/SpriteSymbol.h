#pragma once
// Shows one symbol of a texture-atlas export at one frame of its timeline as
// a tree of display objects: one container per layer (the symbol itself when
// it has fewer than two layers), one child symbol per element of the keyframe
// covering the current frame, and a sheet piece for the bitmap pseudo-symbol.
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "openfl/DisplayObject.h"
#include "openfl/geom/Point.h"
#include "openfl/geom/Rectangle.h"

class Bitmap;
class BitmapData;
class SpriteAnimationLibrary;

struct FrameLabel {
    std::string name;
    int frame = 0;
};

class SpriteSymbol : public Sprite {
public:
    // One scratch matrix shared by every symbol.
    static Matrix sMatrix;

    Value _data;
    WeakRef<SpriteAnimationLibrary> _library;
    std::string _symbolName;
    std::string _type = "graphic";
    std::string _loopMode = "loop";
    int _currentFrame = 0;
    int _composedFrame = -1;
    Ref<Bitmap> _bitmap;
    int _numFrames = 1;
    int _numLayers = 0;
    std::vector<FrameLabel> _frameLabels;
    // Layer containers, bottom first; empty until createLayers. For fewer than
    // two layers the one entry is this symbol (held weakly: it is ourselves).
    std::vector<WeakRef<Sprite>> _layers;
    Ref<BitmapData> _texture;
    Rectangle _tempRect;
    Point _zeroPoint;
    bool smoothing = true;

    // Use create: building the layer containers needs the object owned by a Ref.
    SpriteSymbol(const Value& data, const Ref<SpriteAnimationLibrary>& library, Ref<BitmapData> texture);
    static Ref<SpriteSymbol> create(const Value& data, const Ref<SpriteAnimationLibrary>& library,
                                    Ref<BitmapData> texture);

    // A keyframe reaching past this frame makes the timeline unreadable
    // (about 45 minutes at 24 frames per second): buildFrameMaps throws
    // std::runtime_error rather than allocating without bound.
    static constexpr int MAX_TIMELINE_FRAMES = 65536;
    // Adds a keyframe's duration to the export's total; throws
    // std::runtime_error past SpriteAnimationLibrary::MAX_EXPORT_FRAMES.
    void countExportFrames(std::int64_t duration);

    void reset();
    void nextFrame();
    void prevFrame();
    void moveMovieclip_MovieClips(int direction = 1);
    void update();
    // Throws std::runtime_error "Symbol contains itself: <name>" for a symbol
    // shown inside itself.
    void updateLayer(int layerIndex);
    // Builds the layer containers; throws std::logic_error on a second call.
    void createLayers();
    void setBitmap(const Value& spriteInstance);
    void setFilterData(const Value& filters) { (void)filters; }
    void setTransformationMatrix(const Value& matrix);
    void setColor(const Value& color);
    void setLoop(const Value& loop) { _loopMode = loop.isString() ? loop.asString() : "loop"; }
    void setType(const Value& type) {
        if (type.isString()) _type = type.asString();
    }

    int getNumFrames() const;
    std::vector<FrameLabel> _getFrameLabels() const;
    std::vector<std::string> getFrameLabels() const;
    static int sortLabels(const FrameLabel& a, const FrameLabel& b) {
        return a.frame < b.frame ? -1 : (a.frame > b.frame ? 1 : 0);
    }
    Ref<Sprite> getLayer(int index) const;
    Ref<BitmapData> getTexture() const { return _texture; }
    std::optional<std::string> getNextLabel(const std::optional<std::string>& label = std::nullopt) const;
    std::optional<std::string> currentLabel() const;
    int getFrame(const std::string& label) const;

    int currentFrame() const { return _currentFrame; }
    int setCurrentFrame(int value);
    const std::string& type() const { return _type; }
    // Throws std::invalid_argument "Invalid symbol type: <value>".
    void setTypeChecked(const std::string& value);
    const std::string& loopMode() const { return _loopMode; }
    // Throws std::invalid_argument "Invalid loop mode: <value>".
    void setLoopModeChecked(const std::string& value);
    const std::string& symbolName() const { return _symbolName; }
    int numLayers() const { return _numLayers; }
    int numFrames() const { return _numFrames; }

    Value getLayerData(int layerIndex) const;
    Value getFrameData(int layerIndex, int frame) const;

private:
    void buildFrameMaps();
    // Whether this symbol or one it is shown in is the symbol of that name.
    bool showsItselfInside(const std::string& name) const;
};
