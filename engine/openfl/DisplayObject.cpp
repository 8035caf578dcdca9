/*
 * Places objects in the display tree and walks that tree for frames, drawing and events. An
 * object's matrix comes from its public fields; collect joins it to the parent's matrix and
 * colour, and collectChildren hands the result down until bitmaps append themselves as
 * DisplayNodes. getBounds runs the same walk and measures the nodes. A container's list owns its
 * children while the link back to the parent is weak, so addChildAt and removeChild change both
 * together.
 */
#include "openfl/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "openfl/display/BitmapData.h"

namespace {
constexpr double DEGREES = M_PI / 180.0;

// The object hears the event before its children. The copied list lets listeners change the
// container during the walk; a child removed meanwhile still gets the event.
void dispatchTree(DisplayObject& object, const char* type) {
    object.dispatchEvent(Event(type));
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        auto snapshot = container->children;
        for (auto& child : snapshot)
            if (child) dispatchTree(*child, type);
    }
}
}  // namespace

Matrix DisplayObject::getMatrix() const {
    // The kept matrix counts only while all three fields equal what setMatrix derived, so changing
    // one of them drops any skew. Position always comes from x and y, so moving the object keeps
    // the skew.
    if (hasMatrix_ && rotation == setRotation_ && scaleX == setScaleX_ && scaleY == setScaleY_) {
        Matrix m = matrix_;
        m.tx = x;
        m.ty = y;
        return m;
    }
    Matrix m;
    m.scale(scaleX, scaleY);
    if (rotation != 0) m.rotate(rotation * DEGREES);
    m.translate(x, y);
    return m;
}

void DisplayObject::setMatrix(const Matrix& matrix) {
    matrix_ = matrix;
    hasMatrix_ = true;
    x = matrix.tx;
    y = matrix.ty;
    double det = matrix.a * matrix.d - matrix.b * matrix.c;
    scaleX = std::hypot(matrix.a, matrix.b);
    // A negative determinant means mirroring, which is put on scaleY: a = 2, d = -3 and b = c = 0
    // give scaleX 2, scaleY -3 and rotation 0.
    scaleY = (det < 0 ? -1 : 1) * std::hypot(matrix.c, matrix.d);
    rotation = std::atan2(matrix.b, matrix.a) / DEGREES;
    setRotation_ = rotation;
    setScaleX_ = scaleX;
    setScaleY_ = scaleY;
}

Matrix DisplayObject::worldMatrix() const {
    Matrix m = getMatrix();
    for (auto p = parent(); p; p = p->parent()) m.concat(p->getMatrix());
    return m;
}

void DisplayObject::collect(const Matrix& parentWorld, const ColorTransform& parentColor,
                            std::vector<DisplayNode>& out) const {
    // Hiding an object hides its whole subtree, since the walk stops here.
    if (!visible) return;
    Matrix world = getMatrix();
    world.concat(parentWorld);
    ColorTransform color = colorTransform_;
    color.alphaMultiplier *= alpha;
    color.concat(parentColor);
    collectChildren(world, color, out);
}

Rectangle DisplayObject::getBounds(const Ref<DisplayObject>& targetSpace) const {
    // Nodes come out in this object's parent space.
    std::vector<DisplayNode> nodes;
    // Starting from identity, the nodes carry this object's own transform but not its parent's. An
    // invisible object yields no nodes and so empty bounds.
    DisplayObject::collect(Matrix(), ColorTransform(), nodes);
    if (nodes.empty()) return {};
    // From the parent's space up to the root, then down into the target through its inverted world
    // matrix.
    Matrix toTarget = parent() ? parent()->worldMatrix() : Matrix();
    if (targetSpace) {
        Matrix inverse = targetSpace->worldMatrix();
        inverse.invert();
        toTarget.concat(inverse);
    }
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    for (const DisplayNode& node : nodes) {
        Matrix m = node.world;
        if (targetSpace) m.concat(toTarget);
        double w = node.source.isEmpty() ? node.bitmap->width() : node.source.width;
        double h = node.source.isEmpty() ? node.bitmap->height() : node.source.height;
        // Rotation can make any corner the outermost: a 100x50 bitmap turned 90 degrees about its
        // origin spans x -50 to 0 and y 0 to 100.
        for (Point corner : {Point(0, 0), Point(w, 0), Point(w, h), Point(0, h)}) {
            Point p = m.transformPoint(corner);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Ref<DisplayObject> DisplayObjectContainer::addChild(const Ref<DisplayObject>& child) {
    return addChildAt(child, numChildren());
}

Ref<DisplayObject> DisplayObjectContainer::addChildAt(const Ref<DisplayObject>& child, int index) {
    if (!child || child.get() == this) return child;
    // Leaving the old parent comes before the clamp, because that parent may be this one: with A,
    // B, C, addChild(A) passes index 3, the list shrinks to two, and A lands at 2 after B and C.
    if (auto old = child->parent()) old->removeChild(child);
    index = std::clamp(index, 0, numChildren());
    children.insert(children.begin() + index, child);
    child->parent_ = weakSelf<DisplayObjectContainer>();
    dispatchTree(*child, EventType::ADDED_TO_STAGE);
    return child;
}

Ref<DisplayObject> DisplayObjectContainer::removeChild(const Ref<DisplayObject>& child) {
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end()) return nullptr;
    children.erase(it);
    // Unlinked before the event, so listeners already find no parent.
    child->parent_.reset();
    dispatchTree(*child, EventType::REMOVED_FROM_STAGE);
    return child;
}

Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    // This reference keeps the child alive after the list lets go of it.
    Ref<DisplayObject> child = getChildAt(index);
    return child ? removeChild(child) : nullptr;
}

Ref<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children[static_cast<std::size_t>(index)];
}

bool DisplayObjectContainer::contains(const Ref<DisplayObject>& child) const {
    if (!child) return false;
    // A container counts as containing itself.
    if (child.get() == this) return true;
    for (auto& c : children) {
        if (c == child) return true;
        if (auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(c))
            if (container->contains(child)) return true;
    }
    return false;
}

void DisplayObjectContainer::__enterFrame(int deltaTime) {
    // A copy, so children added or removed meanwhile do not disturb the walk;
    // the outermost walk reuses the kept one (a nested walk makes its own).
    std::vector<Ref<DisplayObject>> nested;
    const bool outer = !walking_;
    std::vector<Ref<DisplayObject>>& copy = outer ? walkCopy_ : nested;
    copy.assign(children.begin(), children.end());
    walking_ = true;
    for (std::size_t i = 0; i < copy.size(); ++i)
        if (Ref<DisplayObject> child = copy[i]) child->__enterFrame(deltaTime);
    if (outer) {
        walking_ = false;
        // Clearing drops the references to the children but keeps the vector's memory for the next
        // frame.
        walkCopy_.clear();
    }
}

void DisplayObjectContainer::render() {
    if (!visible) return;
    // Drawing changes no list: an index walk (holding the child) needs no copy.
    for (std::size_t i = 0; i < children.size(); ++i) {
        Ref<DisplayObject> child = children[i];
        if (child && child->visible) child->render();
    }
}

void DisplayObjectContainer::collect(const Matrix& parentWorld, const ColorTransform& parentColor,
                                     std::vector<DisplayNode>& out) const {
    DisplayObject::collect(parentWorld, parentColor, out);
}

void DisplayObjectContainer::collectChildren(const Matrix& world, const ColorTransform& color,
                                             std::vector<DisplayNode>& out) const {
    for (const auto& child : children)
        if (child) child->collect(world, color, out);
}
