/*
 * Keeps a sheet's frames in a list for index access and in a map by name, and remembers prefix
 * searches and animation sets so they need not be worked out again. Remembered results hold only
 * for the frame count they were learnt at: lookups ignore them once it differs, and the next
 * remember call clears them.
 */
#include "flixel/graphics/frames/FlxFramesCollection.h"

#include "flixel/animation/FlxAnimationSet.h"

Ref<FlxFrame> FlxFramesCollection::getByName(const std::string& name) const {
    auto it = framesByName.find(name);
    return it == framesByName.end() ? nullptr : it->second;
}

Ref<FlxFrame> FlxFramesCollection::getByIndex(int index) const {
    if (index < 0 || index >= numFrames()) return nullptr;
    return frames[static_cast<std::size_t>(index)];
}

int FlxFramesCollection::getIndexByName(const std::string& name) const {
    // Scans in list order, so the first match wins; an empty name finds the first unnamed frame.
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i]->name == name) return static_cast<int>(i);
    return -1;
}

Ref<FlxFrame> FlxFramesCollection::pushFrame(const Ref<FlxFrame>& frame) {
    if (!frame) return nullptr;
    if (!frame->name.empty()) {
        // The first frame under a name stays, and the caller gets that one back instead of its
        // own.
        if (framesByName.count(frame->name)) return framesByName[frame->name];
        framesByName[frame->name] = frame;
    }
    frames.push_back(frame);
    return frame;
}

Ref<FlxFrame> FlxFramesCollection::addAtlasFrame(const Rectangle& rect, const Point& sourceSize,
                                                 const Point& offset, const std::string& name, int angle) {
    // Checked before building, so a repeated name costs no new frame.
    if (!name.empty() && framesByName.count(name)) return framesByName[name];
    auto frame = makeRef<FlxFrame>(parent);
    frame->name = name;
    frame->frame = rect;
    frame->sourceSize = sourceSize;
    frame->offset = offset;
    frame->angle = angle;
    return pushFrame(frame);
}

void FlxFramesCollection::forgetIfFramesChanged() const {
    // pushFrame() only appends, so a changed count shows that frames were added.
    if (learntFrames_ == frames.size()) return;
    prefixIndices_.clear();
    animationSets_.clear();
    learntFrames_ = frames.size();
}

const std::vector<int>* FlxFramesCollection::knownPrefix(const std::string& prefix) const {
    if (learntFrames_ != frames.size()) return nullptr;
    auto it = prefixIndices_.find(prefix);
    // Null means never searched; a remembered search without matches gives a pointer to an empty
    // list. The pointer goes stale once the cache is cleared.
    return it == prefixIndices_.end() ? nullptr : &it->second;
}

void FlxFramesCollection::rememberPrefix(const std::string& prefix, const std::vector<int>& indices) const {
    forgetIfFramesChanged();
    prefixIndices_[prefix] = indices;
}

std::shared_ptr<const FlxAnimationSet> FlxFramesCollection::knownAnimations(const std::string& key) const {
    if (learntFrames_ != frames.size()) return nullptr;
    auto it = animationSets_.find(key);
    return it == animationSets_.end() ? nullptr : it->second;
}

void FlxFramesCollection::rememberAnimations(const std::string& key,
                                             std::shared_ptr<const FlxAnimationSet> set) const {
    // Must come before the store, or the new entry would be cleared along with the old ones.
    forgetIfFramesChanged();
    animationSets_[key] = std::move(set);
}
