#include "openfl/DisplayObject.h"

#include <algorithm>

Ref<DisplayObject> DisplayObjectContainer::addChild(const Ref<DisplayObject>& child) {
    return addChildAt(child, numChildren());
}

Ref<DisplayObject> DisplayObjectContainer::addChildAt(const Ref<DisplayObject>& child, int index) {
    if (!child || child.get() == this) return child;
    if (auto old = child->parent()) old->removeChild(child);
    index = std::clamp(index, 0, numChildren());
    children.insert(children.begin() + index, child);
    child->parent_ = weakSelf<DisplayObjectContainer>();
    child->dispatchEvent(Event(EventType::ADDED_TO_STAGE));
    return child;
}

Ref<DisplayObject> DisplayObjectContainer::removeChild(const Ref<DisplayObject>& child) {
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end()) return nullptr;
    children.erase(it);
    child->parent_.reset();
    return child;
}

bool DisplayObjectContainer::contains(const Ref<DisplayObject>& child) const {
    if (!child) return false;
    if (child.get() == this) return true;
    for (auto& c : children) {
        if (c == child) return true;
        if (auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(c))
            if (container->contains(child)) return true;
    }
    return false;
}

void DisplayObjectContainer::__enterFrame(int deltaTime) {
    auto snapshot = children;
    for (auto& child : snapshot) child->__enterFrame(deltaTime);
}

void DisplayObjectContainer::render() {
    if (!visible) return;
    auto snapshot = children;
    for (auto& child : snapshot)
        if (child->visible) child->render();
}
