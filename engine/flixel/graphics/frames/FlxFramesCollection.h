#pragma once
// An ordered set of frames of one graphic, also reachable by name.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Object.h"
#include "flixel/graphics/frames/FlxFrame.h"

class FlxGraphic;
struct FlxAnimationSet;

enum class FlxFrameCollectionType { IMAGE, TILES, ATLAS, USER };

class FlxFramesCollection : public Object {
public:
    Ref<FlxGraphic> parent;
    FlxFrameCollectionType type;
    std::vector<Ref<FlxFrame>> frames;
    std::unordered_map<std::string, Ref<FlxFrame>> framesByName;

    explicit FlxFramesCollection(Ref<FlxGraphic> parent,
                                 FlxFrameCollectionType type = FlxFrameCollectionType::IMAGE)
        : parent(std::move(parent)), type(type) {}

    int numFrames() const { return static_cast<int>(frames.size()); }
    Ref<FlxFrame> getByName(const std::string& name) const;
    Ref<FlxFrame> getByIndex(int index) const;
    // Index of the frame in `frames`, -1 when absent.
    int getIndexByName(const std::string& name) const;
    // A frame whose name is already present is dropped; unnamed frames are
    // always added.
    Ref<FlxFrame> pushFrame(const Ref<FlxFrame>& frame);
    Ref<FlxFrame> addAtlasFrame(const Rectangle& rect, const Point& sourceSize, const Point& offset,
                                const std::string& name = "", int angle = 0);

    // The frame indices an animation found for a name prefix: every sprite
    // of a shared sheet (thousands of notes) asks the same prefixes again.
    // Forgotten when the frame count changes; null when not known.
    const std::vector<int>* knownPrefix(const std::string& prefix) const;
    void rememberPrefix(const std::string& prefix, const std::vector<int>& indices) const;

    // Animation definitions that the sprites of this sheet share, by the
    // key their builder chose. Forgotten when the frame count changes; null
    // when not known.
    std::shared_ptr<const FlxAnimationSet> knownAnimations(const std::string& key) const;
    void rememberAnimations(const std::string& key, std::shared_ptr<const FlxAnimationSet> set) const;

private:
    // Drops what was learnt about an earlier frame count.
    void forgetIfFramesChanged() const;

    mutable std::unordered_map<std::string, std::vector<int>> prefixIndices_;
    mutable std::unordered_map<std::string, std::shared_ptr<const FlxAnimationSet>> animationSets_;
    mutable std::size_t learntFrames_ = 0;
};
