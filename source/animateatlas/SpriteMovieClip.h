#pragma once
// The playable object made from an atlas library: a container whose only
// child is the top-level symbol, stepped forwards or backwards by time.
#include <optional>
#include <string>
#include <vector>

#include "openfl/DisplayObject.h"

class SpriteAnimationLibrary;
class SpriteSymbol;

class SpriteMovieClip : public Sprite {
public:
    Ref<SpriteSymbol> symbol;
    std::optional<double> _framerate;
    // Milliseconds since the last step; negative while playing backwards.
    double frameElapsed = 0;

    // The library is kept alive for as long as the clip: its pools hold the
    // symbols the clip's tree swaps in and out.
    SpriteMovieClip(Ref<SpriteSymbol> symbol, Ref<SpriteAnimationLibrary> library);
    // The clip with its symbol added as the only child.
    static Ref<SpriteMovieClip> create(Ref<SpriteSymbol> symbol, Ref<SpriteAnimationLibrary> library);

    void update(int elapsedMs);
    std::vector<std::string> getFrameLabels() const;
    int getFrame(const std::string& label) const;

    std::optional<std::string> currentLabel() const;
    std::string setCurrentLabel(const std::string& label);
    int currentFrame() const;
    int setCurrentFrame(int value);
    const std::string& type() const;
    void setType(const std::string& value);
    const std::string& loopMode() const;
    void setLoopMode(const std::string& value);
    const std::string& symbolName() const;
    int numLayers() const;
    int numFrames() const;
    std::vector<Ref<Sprite>> layers() const;

    double framerate() const;
    double setFramerate(double value) { return *(_framerate = value); }

private:
    Ref<SpriteAnimationLibrary> library_;
};
