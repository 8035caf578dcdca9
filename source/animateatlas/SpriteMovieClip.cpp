/*
 * Plays one top symbol by elapsed time and passes the other requests on to it. update collects
 * milliseconds and turns each full frame duration into one step of the symbol, which then
 * recomposes itself and its nested clips.
 */
#include "animateatlas/SpriteMovieClip.h"

#include "animateatlas/SpriteAnimationLibrary.h"
#include "animateatlas/SpriteSymbol.h"

SpriteMovieClip::SpriteMovieClip(Ref<SpriteSymbol> topSymbol, Ref<SpriteAnimationLibrary> library)
    : symbol(std::move(topSymbol)), library_(std::move(library)) {}

Ref<SpriteMovieClip> SpriteMovieClip::create(Ref<SpriteSymbol> symbol, Ref<SpriteAnimationLibrary> library) {
    // The child is added after makeRef because no Ref to the clip exists while its constructor
    // runs.
    auto clip = makeRef<SpriteMovieClip>(std::move(symbol), std::move(library));
    if (clip->symbol) clip->addChild(clip->symbol);
    return clip;
}

void SpriteMovieClip::update(int elapsedMs) {
    frameElapsed += elapsedMs;
    const double rate = framerate();
    // A rate of 0 or less never steps (the frame would last forever).
    if (!(rate > 0) || !symbol) return;
    const double duration = 1000.0 / rate;
    // Time left over is kept for the next call. At 24 frames a second a frame lasts about 41.67
    // ms, so 100 ms gives two steps and leaves about 16.67. Negative time runs the loop below
    // instead.
    while (frameElapsed > duration) {
        frameElapsed -= duration;
        symbol->nextFrame();
    }
    while (frameElapsed < -duration) {
        frameElapsed += duration;
        symbol->prevFrame();
    }
}

// The forwarding methods from here on need a symbol to be set.
std::vector<std::string> SpriteMovieClip::getFrameLabels() const { return symbol->getFrameLabels(); }
int SpriteMovieClip::getFrame(const std::string& label) const { return symbol->getFrame(label); }
std::optional<std::string> SpriteMovieClip::currentLabel() const { return symbol->currentLabel(); }

std::string SpriteMovieClip::setCurrentLabel(const std::string& label) {
    symbol->setCurrentFrame(symbol->getFrame(label));
    return label;
}

int SpriteMovieClip::currentFrame() const { return symbol->currentFrame(); }

int SpriteMovieClip::setCurrentFrame(int value) {
    // The symbol wraps or clamps the number, while the caller gets back the one it passed: 12 on a
    // looping ten-frame symbol returns 12 and shows frame 2.
    symbol->setCurrentFrame(value);
    return value;
}

const std::string& SpriteMovieClip::type() const { return symbol->type(); }
void SpriteMovieClip::setType(const std::string& value) { symbol->setTypeChecked(value); }
const std::string& SpriteMovieClip::loopMode() const { return symbol->loopMode(); }
void SpriteMovieClip::setLoopMode(const std::string& value) { symbol->setLoopModeChecked(value); }
const std::string& SpriteMovieClip::symbolName() const { return symbol->symbolName(); }
int SpriteMovieClip::numLayers() const { return symbol->numLayers(); }
int SpriteMovieClip::numFrames() const { return symbol->numFrames(); }

std::vector<Ref<Sprite>> SpriteMovieClip::layers() const {
    std::vector<Ref<Sprite>> result;
    // Goes through getLayer because a symbol with fewer than two layers is its own layer.
    for (int i = 0; i < static_cast<int>(symbol->_layers.size()); ++i) result.push_back(symbol->getLayer(i));
    return result;
}

double SpriteMovieClip::framerate() const {
    // A rate set on the clip wins over the library's, even a rate of 0, which stops playback.
    if (_framerate) return *_framerate;
    return library_ ? library_->frameRate : 24;
}
