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
#include <type_traits>
#include <vector>

template <class T = FlxBasic>
class FlxTypedGroup : public FlxGroupBase {
public:
    std::vector<Ref<T>> members;

    explicit FlxTypedGroup(int maxSize = 0) { this->maxSize = maxSize; }

    // Members that are not holes.
    int length() const {
        int count = 0;
        for (auto& m : members)
            if (m) ++count;
        return count;
    }
    int size() const { return static_cast<int>(members.size()); }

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
        if (maxSize > 0 && size() >= maxSize) return nullptr;
        members.push_back(object);
        return object;
    }

    virtual Ref<T> insert(int position, const Ref<T>& object) {
        if (!object) return nullptr;
        if (indexOf(object) >= 0) return object;
        if (position >= 0 && position < size() && !members[position]) {
            members[position] = object;
            return object;
        }
        if (maxSize > 0 && size() >= maxSize) return nullptr;
        position = std::clamp(position, 0, size());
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

    // With recurse, members that are groups are walked too (their members
    // are reached only when they are of type T).
    void forEach(const std::function<void(const Ref<T>&)>& fn, bool recurse = false) const {
        for (std::size_t i = 0; i < members.size(); ++i) {
            Ref<T> member = members[i];
            if (!member) continue;
            if (recurse) {
                if (auto inner = std::dynamic_pointer_cast<FlxTypedGroup<T>>(member)) {
                    inner->forEach(fn, true);
                    continue;
                }
            }
            fn(member);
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

    Ref<T> getFirstExisting() const {
        for (auto& m : members)
            if (m && m->exists) return m;
        return nullptr;
    }

    // Index of the first hole, -1 when there is none.
    int getFirstNull() const {
        for (std::size_t i = 0; i < members.size(); ++i)
            if (!members[i]) return static_cast<int>(i);
        return -1;
    }

    // Members that are not alive; -1 for a group without members.
    int countDead() const {
        int count = -1;
        for (auto& m : members) {
            if (!m) continue;
            if (count < 0) count = 0;
            if (!m->alive) ++count;
        }
        return count;
    }

    // The first member that does not exist, revived; else a new one from
    // factory, added. A full group (maxSize) reuses a non-existing member,
    // or with force (or none free) the members in turn.
    Ref<T> recycle(const std::function<Ref<T>()>& factory = nullptr, bool force = false, bool revive = true) {
        if (maxSize > 0 && size() >= maxSize) {
            Ref<T> reused = force ? nullptr : getFirstAvailable();
            if (!reused && !members.empty()) {
                recycleMarker_ %= members.size();
                reused = members[recycleMarker_++];
            }
            if (reused && revive) reused->revive();
            return reused;
        }
        if (Ref<T> available = getFirstAvailable()) {
            if (revive) available->revive();
            return available;
        }
        Ref<T> fresh = factory ? factory() : makeDefault();
        return fresh ? add(fresh) : nullptr;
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
    // inconsistent comparator. Holes go last.
    void sort(const std::function<int(const Ref<T>&, const Ref<T>&)>& cmp) {
        stableMergeSort(members, [&](const Ref<T>& a, const Ref<T>& b) {
            if (!a || !b) return a && !b;
            return cmp(a, b) < 0;
        });
    }
    // The comparator form of FlxSort (byY(order, a, b)); order -1 ascending.
    void sort(const std::function<int(int, const Ref<T>&, const Ref<T>&)>& cmp, int order = -1) {
        sort([&](const Ref<T>& a, const Ref<T>& b) { return cmp(order, a, b); });
    }

    void kill() override {
        for (std::size_t i = 0; i < members.size(); ++i) {
            Ref<T> member = members[i];
            if (member && member->exists) member->kill();
        }
        FlxGroupBase::kill();
    }

    void revive() override {
        for (std::size_t i = 0; i < members.size(); ++i) {
            Ref<T> member = members[i];
            if (member && !member->exists) member->revive();
        }
        FlxGroupBase::revive();
    }

private:
    static Ref<T> makeDefault() {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            return makeRef<T>();
        else
            return nullptr;
    }
    std::size_t recycleMarker_ = 0;

public:
};

using FlxGroup = FlxTypedGroup<FlxBasic>;
