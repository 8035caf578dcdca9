#pragma once
// A list of members updated and drawn in order. Walks go by index and re-read
// the size at every step, so members added or removed during a walk never
// break it: spliced-out members shift later ones down, removed ones leave a
// null hole, null/destroyed/non-existing members are skipped.
#include "core/StableSort.h"
#include "flixel/FlxCamera.h"
#include "flixel/group/FlxGroupBase.h"

#include <algorithm>
#include <functional>
#include <vector>

template <class T = FlxBasic>
class FlxTypedGroup : public FlxGroupBase {
public:
    std::vector<Ref<T>> members;
    // 0 means no limit.
    int maxSize = 0;

    explicit FlxTypedGroup(int maxSize = 0) : maxSize(maxSize) {}

    int length() const { return static_cast<int>(members.size()); }

    std::size_t memberCount() const override { return members.size(); }
    Ref<FlxBasic> memberAt(std::size_t index) const override {
        return index < members.size() ? std::static_pointer_cast<FlxBasic>(members[index]) : nullptr;
    }

    // Adds to the first hole, else at the end; an object already present is
    // not added twice. Returns the object (null when the group is full).
    virtual Ref<T> add(const Ref<T>& object) {
        if (!object) return nullptr;
        if (indexOf(object) >= 0) return object;
        for (auto& slot : members) {
            if (!slot) {
                slot = object;
                return object;
            }
        }
        if (maxSize > 0 && length() >= maxSize) return nullptr;
        members.push_back(object);
        return object;
    }

    virtual Ref<T> insert(int position, const Ref<T>& object) {
        if (!object) return nullptr;
        if (indexOf(object) >= 0) return object;
        if (position >= 0 && position < length() && !members[position]) {
            members[position] = object;
            return object;
        }
        if (maxSize > 0 && length() >= maxSize) return nullptr;
        position = std::clamp(position, 0, length());
        members.insert(members.begin() + position, object);
        return object;
    }

    // Never destroys the object. Without splice the slot becomes a hole.
    virtual Ref<T> remove(const Ref<T>& object, bool splice = false) {
        int index = indexOf(object);
        if (index < 0) return nullptr;
        if (splice)
            members.erase(members.begin() + index);
        else
            members[index] = nullptr;
        return object;
    }

    Ref<T> replace(const Ref<T>& oldObject, const Ref<T>& newObject) {
        int index = indexOf(oldObject);
        if (index < 0 || !newObject) return nullptr;
        members[index] = newObject;
        return newObject;
    }

    int indexOf(const Ref<T>& object) const {
        if (!object) return -1;
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i] == object) return static_cast<int>(i);
        return -1;
    }

    bool contains(const Ref<T>& object) const { return indexOf(object) >= 0; }

    // Removes every member without destroying it.
    virtual void clear() { members.clear(); }

    void update(double elapsed) override {
        for (std::size_t i = 0; i < members.size(); ++i) {
            Ref<T> member = members[i];
            if (member && member->exists && member->active && !member->destroyed()) member->update(elapsed);
        }
    }

    void draw() override {
        // Members without their own cameras draw into the group's.
        FlxCamera::InheritScope inherit(ownCameras());
        for (std::size_t i = 0; i < members.size(); ++i) {
            Ref<T> member = members[i];
            if (member && member->exists && member->visible && !member->destroyed()) member->draw();
        }
    }

    // Destroys every member, then the group itself.
    void destroy() override {
        if (destroyed()) return;
        std::vector<Ref<T>> old;
        old.swap(members);
        for (auto& member : old)
            if (member) member->destroy();
        FlxGroupBase::destroy();
    }

    void forEach(const std::function<void(const Ref<T>&)>& fn) const {
        for (std::size_t i = 0; i < members.size(); ++i) {
            Ref<T> member = members[i];
            if (member) fn(member);
        }
    }

    void forEachAlive(const std::function<void(const Ref<T>&)>& fn) const {
        for (std::size_t i = 0; i < members.size(); ++i) {
            Ref<T> member = members[i];
            if (member && member->exists && member->alive) fn(member);
        }
    }

    void forEachExists(const std::function<void(const Ref<T>&)>& fn) const {
        for (std::size_t i = 0; i < members.size(); ++i) {
            Ref<T> member = members[i];
            if (member && member->exists) fn(member);
        }
    }

    Ref<T> getFirstAlive() const {
        for (auto& m : members)
            if (m && m->exists && m->alive) return m;
        return nullptr;
    }

    Ref<T> getFirstDead() const {
        for (auto& m : members)
            if (m && !m->alive) return m;
        return nullptr;
    }

    Ref<T> getFirstAvailable() const {
        for (auto& m : members)
            if (m && !m->exists) return m;
        return nullptr;
    }

    int countLiving() const {
        int count = -1;
        for (auto& m : members) {
            if (!m) continue;
            if (count < 0) count = 0;
            if (m->exists && m->alive) ++count;
        }
        return count;
    }

    // Stable merge sort; cmp(a, b) < 0 means a comes first. Safe with an
    // inconsistent comparator.
    void sort(const std::function<int(const Ref<T>&, const Ref<T>&)>& cmp) {
        stableMergeSort(members, [&](const Ref<T>& a, const Ref<T>& b) { return cmp(a, b) < 0; });
    }
};

using FlxGroup = FlxTypedGroup<FlxBasic>;
