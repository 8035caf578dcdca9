#pragma once
// A sprite that is a group of sprites: members sit relative to the group,
// and moving, turning, fading, tinting or flipping the group does the same to
// every member. Writes to the group's plain fields (x, alpha, scale...) reach
// the members at the next update or draw, or at once through the setters.
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "flixel/group/FlxSpriteGroupBase.h"
#include "flixel/group/FlxTypedGroup.h"

template <class T = FlxSprite>
class FlxTypedSpriteGroup : public FlxSpriteGroupBase {
public:
    Ref<FlxTypedGroup<T>> group;

    explicit FlxTypedSpriteGroup(double x = 0, double y = 0, int maxSize = 0)
        : FlxSpriteGroupBase(x, y), group(makeRef<FlxTypedGroup<T>>(maxSize)) {
        remember();
    }

    // The live list of the members (the one scripts read as `members`).
    SharedList<Ref<T>>& members() {
        sync();
        return group->members;
    }

    FlxGroupBase& memberGroup() const override { return *group; }
    Ref<FlxBasic> addSprite(const Ref<FlxBasic>& object) override {
        Ref<T> typed = std::dynamic_pointer_cast<T>(object);
        return typed ? add(typed) : nullptr;
    }
    Ref<FlxBasic> insertSprite(int position, const Ref<FlxBasic>& object) override {
        Ref<T> typed = std::dynamic_pointer_cast<T>(object);
        return typed ? insert(position, typed) : nullptr;
    }
    int length() const { return group->length(); }
    int maxSize() const { return group->maxSize; }
    void setMaxSize(int value) { group->maxSize = value; }

    // The member moves by the group's position, takes its scroll factor and
    // cameras, and its alpha is multiplied by the group's.
    Ref<T> add(const Ref<T>& sprite) {
        if (!sprite || group->contains(sprite)) return sprite;
        holdGroup();
        sync();
        adopt(*sprite);
        return group->add(sprite);
    }
    Ref<T> insert(int position, const Ref<T>& sprite) {
        if (!sprite || group->contains(sprite)) return sprite;
        holdGroup();
        sync();
        adopt(*sprite);
        return group->insert(position, sprite);
    }
    // The member keeps its position.
    Ref<T> remove(const Ref<T>& sprite, bool splice = false) { return group->remove(sprite, splice); }
    void clear() { group->clear(); }

    void forEach(const std::function<void(const Ref<T>&)>& fn, bool recurse = false) {
        sync();
        group->forEach(fn, recurse);
    }
    void forEachAlive(const std::function<void(const Ref<T>&)>& fn) {
        sync();
        group->forEachAlive(fn);
    }
    void forEachExists(const std::function<void(const Ref<T>&)>& fn) {
        sync();
        group->forEachExists(fn);
    }
    Ref<T> recycle(const std::function<Ref<T>()>& factory = nullptr, bool force = false, bool revive = true) {
        holdGroup();
        sync();
        int before = group->size();
        Ref<T> result = group->recycle(factory, force, revive);
        // A member made by the factory joins like an added one.
        if (result && group->size() > before) adopt(*result);
        return result;
    }
    void sort(const std::function<int(int, const Ref<T>&, const Ref<T>&)>& cmp, int order = -1) {
        group->sort(cmp, order);
    }
    int countLiving() const { return group->countLiving(); }
    int countDead() const { return group->countDead(); }
    Ref<T> getFirstAlive() const { return group->getFirstAlive(); }
    Ref<T> getFirstDead() const { return group->getFirstDead(); }
    Ref<T> getFirstAvailable() const { return group->getFirstAvailable(); }

    void setX(double value) override {
        sync();
        double delta = value - x;
        x = value;
        lastX_ = x;
        eachMember([&](T& m) { m.setX(m.x + delta); });
    }
    void setY(double value) override {
        sync();
        double delta = value - y;
        y = value;
        lastY_ = y;
        eachMember([&](T& m) { m.setY(m.y + delta); });
    }
    void setAngle(double value) override {
        sync();
        double delta = value - angle;
        angle = value;
        lastAngle_ = angle;
        eachMember([&](T& m) { m.setAngle(m.angle + delta); });
    }
    void setAlpha(double value) override {
        FlxSprite::setAlpha(value);
        lastAlpha_ = alpha();
        double a = alpha();
        eachMember([&](T& m) { m.setAlpha(a); });
    }
    void setColor(unsigned int argb) override {
        FlxSprite::setColor(argb);
        lastColor_ = color();
        eachMember([&](T& m) { m.setColor(argb); });
    }
    void setCameras(const std::vector<Ref<FlxCamera>>& cameras) override {
        FlxSprite::setCameras(cameras);
        eachMember([&](T& m) { m.setCameras(cameras); });
    }
    void clearCameras() override {
        FlxSprite::clearCameras();
        eachMember([&](T& m) { m.clearCameras(); });
    }

    // The box around the existing members.
    double getWidth() const override { return extent(true); }
    double getHeight() const override { return extent(false); }

    bool overlapsBox(double bx, double by, double bw, double bh) const override {
        for (auto& m : group->members)
            if (m && m->exists && m->overlapsBox(bx, by, bw, bh)) return true;
        return false;
    }

    void update(double elapsed) override {
        holdGroup();
        sync();
        FlxSprite::update(elapsed);
        group->update(elapsed);
    }
    // The group's drawing offset moves what its members draw (as each
    // sprite's own offset does), not where they stand.
    void draw() override {
        holdGroup();
        sync();
        if (!visible || !exists) return;
        FlxCamera::InheritScope inherit(ownCameras());
        const double dx = offset ? offset->x : 0, dy = offset ? offset->y : 0;
        if (dx == 0 && dy == 0) {
            group->draw();
            return;
        }
        heldOffsets_.clear();
        eachMember([&](T& m) {
            if (!m.offset) return;
            heldOffsets_.emplace_back(m.offset->x, m.offset->y);
            m.offset->x += dx;
            m.offset->y += dy;
        });
        group->draw();
        std::size_t next = 0;
        eachMember([&](T& m) {
            if (!m.offset || next >= heldOffsets_.size()) return;
            m.offset->x = heldOffsets_[next].first;
            m.offset->y = heldOffsets_[next].second;
            ++next;
        });
    }
    void kill() override {
        FlxSprite::kill();
        group->kill();
    }
    void revive() override {
        FlxSprite::revive();
        group->revive();
    }
    void destroy() override {
        if (destroyed()) return;
        group->destroy();
        FlxSprite::destroy();
    }

    // Hands changed group fields on to the members.
    void sync() {
        if (x != lastX_) {
            double delta = x - lastX_;
            eachMember([&](T& m) { m.setX(m.x + delta); });
        }
        if (y != lastY_) {
            double delta = y - lastY_;
            eachMember([&](T& m) { m.setY(m.y + delta); });
        }
        if (angle != lastAngle_) {
            double delta = angle - lastAngle_;
            eachMember([&](T& m) { m.setAngle(m.angle + delta); });
        }
        if (alpha() != lastAlpha_) eachMember([&](T& m) { m.setAlpha(alpha()); });
        if (color() != lastColor_) eachMember([&](T& m) { m.setColor(color()); });
        if (visible != lastVisible_) eachMember([&](T& m) { m.visible = visible; });
        if (active != lastActive_) eachMember([&](T& m) { m.active = active; });
        if (flipX != lastFlipX_) eachMember([&](T& m) { m.flipX = flipX; });
        if (flipY != lastFlipY_) eachMember([&](T& m) { m.flipY = flipY; });
        if (antialiasing != lastAntialiasing_) eachMember([&](T& m) { m.antialiasing = antialiasing; });
        if (scrollFactor->x != lastScrollX_ || scrollFactor->y != lastScrollY_)
            eachMember([&](T& m) { m.scrollFactor->set(scrollFactor->x, scrollFactor->y); });
        if (scale->x != lastScaleX_ || scale->y != lastScaleY_)
            eachMember([&](T& m) { m.scale->set(scale->x, scale->y); });
        remember();
    }

private:
    // Members without cameras of their own follow the sprite group's list,
    // and a member's holders lead up through it. Members added while the
    // group was being constructed (no handle owned it yet) are linked at its
    // first update or draw.
    void holdGroup() {
        if (!group->containerIs(this)) group->setContainer(weak_from_this());
    }

    template <class Fn>
    void eachMember(Fn fn) {
        for (std::size_t i = 0; i < group->members.size(); ++i) {
            Ref<T> m = group->members[i];
            if (m) fn(*m);
        }
    }
    void adopt(T& sprite) {
        sprite.setX(sprite.x + x);
        sprite.setY(sprite.y + y);
        sprite.setAlpha(sprite.alpha() * alpha());
        sprite.scrollFactor->set(scrollFactor->x, scrollFactor->y);
        if (const auto* own = ownCameras()) sprite.setCameras(*own);
    }
    double extent(bool horizontal) const {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (auto& m : group->members) {
            if (!m || !m->exists) continue;
            double start = horizontal ? m->x : m->y;
            double size = horizontal ? m->getWidth() : m->getHeight();
            lo = std::min(lo, start);
            hi = std::max(hi, start + size);
        }
        return hi > lo ? hi - lo : 0;
    }
    void remember() {
        lastX_ = x;
        lastY_ = y;
        lastAngle_ = angle;
        lastAlpha_ = alpha();
        lastColor_ = color();
        lastVisible_ = visible;
        lastActive_ = active;
        lastFlipX_ = flipX;
        lastFlipY_ = flipY;
        lastAntialiasing_ = antialiasing;
        lastScrollX_ = scrollFactor->x;
        lastScrollY_ = scrollFactor->y;
        lastScaleX_ = scale->x;
        lastScaleY_ = scale->y;
    }

    // The members' own offsets while the group's is added for a draw (kept
    // between frames, so a steady frame allocates nothing).
    std::vector<std::pair<double, double>> heldOffsets_;
    double lastX_ = 0, lastY_ = 0, lastAngle_ = 0, lastAlpha_ = 1;
    unsigned int lastColor_ = 0xFFFFFFFF;
    bool lastVisible_ = true, lastActive_ = true, lastFlipX_ = false, lastFlipY_ = false;
    bool lastAntialiasing_ = false;
    double lastScrollX_ = 1, lastScrollY_ = 1, lastScaleX_ = 1, lastScaleY_ = 1;
};

using FlxSpriteGroup = FlxTypedSpriteGroup<FlxSprite>;
