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
#include <unordered_map>
#include <vector>

#include "core/SharedList.h"

template <class T = FlxBasic>
class FlxTypedGroup : public FlxGroupBase {
public:
    // The members in order, holes as nulls. Scripts read this very list by
    // name and may change it; write entries with members.set(i, m).
    SharedList<Ref<T>> members;

    explicit FlxTypedGroup(int maxSize = 0) { this->maxSize = maxSize; }

    // Members that are not holes.
    int length() const {
        int count = 0;
        for (const Value& m : members.values())
            if (!m.isNull()) ++count;
        return count;
    }
    int size() const { return static_cast<int>(members.size()); }

    std::size_t memberCount() const override { return members.size(); }
    Ref<FlxBasic> memberAt(std::size_t index) const override {
        return index < members.size() ? std::static_pointer_cast<FlxBasic>(members[index]) : nullptr;
    }
    const ArrayRef& memberList() const override { return members.array(); }
    int memberLength() const override { return length(); }
    Ref<FlxBasic> addMember(const Ref<FlxBasic>& object) override {
        Ref<T> typed = std::dynamic_pointer_cast<T>(object);
        return typed ? add(typed) : nullptr;
    }
    Ref<FlxBasic> insertMember(int position, const Ref<FlxBasic>& object) override {
        Ref<T> typed = std::dynamic_pointer_cast<T>(object);
        return typed ? insert(position, typed) : nullptr;
    }
    Ref<FlxBasic> removeMember(const Ref<FlxBasic>& object, bool splice) override {
        Ref<T> typed = std::dynamic_pointer_cast<T>(object);
        return typed ? remove(typed, splice) : nullptr;
    }
    void clearMembers() override { clear(); }

    // Adds to the first hole, else at the end; an object already present is
    // not added twice. Returns the object (null when the group is full).
    virtual Ref<T> add(const Ref<T>& object) {
        if (!object) return nullptr;
        if (indexOf(object) >= 0) return object;
        if (int hole = firstHole(); hole >= 0) {
            place(static_cast<std::size_t>(hole), object);
            return object;
        }
        if (maxSize > 0 && size() >= maxSize) return nullptr;
        members.push_back(object);
        noteAdded(object, members.size() - 1);
        return object;
    }

    virtual Ref<T> insert(int position, const Ref<T>& object) {
        if (!object) return nullptr;
        if (indexOf(object) >= 0) return object;
        if (position >= 0 && position < size() && members.values()[position].isNull()) {
            place(static_cast<std::size_t>(position), object);
            return object;
        }
        if (maxSize > 0 && size() >= maxSize) return nullptr;
        position = std::clamp(position, 0, size());
        members.insert(static_cast<std::size_t>(position), object);
        // Members before the new one are where they were; the index finds
        // the later ones one slot up.
        if (static_cast<std::size_t>(position) <= holeFrom_) ++holeFrom_;
        noteAdded(object, static_cast<std::size_t>(position));
        return object;
    }

    // Never destroys the object. Without splice the slot becomes a hole.
    virtual Ref<T> remove(const Ref<T>& object, bool splice = false) {
        int index = indexOf(object);
        if (index < 0) return nullptr;
        std::size_t at = static_cast<std::size_t>(index);
        if (splice) {
            members.erase(at);
            if (at < holeFrom_) --holeFrom_;
        } else {
            members.values()[at] = Value();
            holeFrom_ = std::min(holeFrom_, at);
        }
        dropSlot(identity(object));
        indexedSize_ = members.size();
        releaseFrom(*object);
        return object;
    }

    Ref<T> replace(const Ref<T>& oldObject, const Ref<T>& newObject) {
        int index = indexOf(oldObject);
        if (index < 0 || !newObject) return nullptr;
        dropSlot(identity(oldObject));
        releaseFrom(*oldObject);
        place(static_cast<std::size_t>(index), newObject);
        return newObject;
    }

    int indexOf(const Ref<T>& object) const { return object ? locate(identity(object)) : -1; }

    bool contains(const Ref<T>& object) const { return indexOf(object) >= 0; }

    // Removes every member without destroying it.
    virtual void clear() {
        for (const Value& m : members.values())
            if (auto* basic = dynamic_cast<FlxBasic*>(m.objectHandle().get())) releaseFrom(*basic);
        members.clear();
        forgetIndex();
    }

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
        std::vector<Ref<T>> old = members.snapshot();
        members.clear();
        forgetIndex();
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
        // Kept between sorts (groups sorted every beat); a sort started from
        // within a sort makes its own.
        std::vector<Ref<T>> sorted = std::move(sortItems_), buffer = std::move(sortBuffer_);
        sorted.assign(members.begin(), members.end());
        stableMergeSort(
            sorted,
            [&](const Ref<T>& a, const Ref<T>& b) {
                if (!a || !b) return a && !b;
                return cmp(a, b) < 0;
            },
            buffer);
        for (std::size_t i = 0; i < sorted.size(); ++i) members.set(i, sorted[i]);
        reindex();
        sorted.clear();
        buffer.clear();
        sortItems_ = std::move(sorted);
        sortBuffer_ = std::move(buffer);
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
    using Slots = std::unordered_map<const Object*, std::size_t>;
    static constexpr std::size_t kMaxSpareSlots = 1024;

    // The working room of sort().
    std::vector<Ref<T>> sortItems_;
    std::vector<Ref<T>> sortBuffer_;

    static Ref<T> makeDefault() {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            return makeRef<T>();
        else
            return nullptr;
    }
    static const Object* identity(const Ref<T>& object) { return static_cast<const Object*>(object.get()); }
    static const Object* storedIdentity(const Value& v) { return v.objectHandle().get(); }

    // Where each member was last put: a hint that is checked before use, so a
    // member moved by a splice, an insert or a script is found by a short
    // search around it. A list whose length changed behind the group's back
    // (a script's push or splice) is indexed again.
    int locate(const Object* object) const {
        const auto& items = members.values();
        if (indexedSize_ != items.size()) reindex();
        auto it = slots_.find(object);
        if (it == slots_.end()) return -1;
        const std::size_t n = items.size(), hint = std::min(it->second, n ? n - 1 : 0);
        for (std::size_t d = 0; d < n; ++d) {
            bool inside = false;
            if (hint + d < n) {
                inside = true;
                if (storedIdentity(items[hint + d]) == object) return found(it, hint + d);
            }
            if (d > 0 && d <= hint) {
                inside = true;
                if (storedIdentity(items[hint - d]) == object) return found(it, hint - d);
            }
            if (!inside) break;
        }
        dropSlot(it);
        return -1;
    }
    int found(typename Slots::iterator it, std::size_t at) const {
        it->second = at;
        return static_cast<int>(at);
    }
    void reindex() const {
        while (!slots_.empty()) dropSlot(slots_.begin());
        const auto& items = members.values();
        for (std::size_t i = items.size(); i-- > 0;)
            if (const Object* object = storedIdentity(items[i])) setSlot(object, i);
        indexedSize_ = items.size();
        holeFrom_ = 0;
    }
    // Index entries are recycled: a group whose members come and go every
    // frame (a song's notes) or that is sorted every beat reuses the entries
    // it had instead of allocating new ones.
    void setSlot(const Object* object, std::size_t index) const {
        if (auto it = slots_.find(object); it != slots_.end()) {
            it->second = index;
            return;
        }
        if (spareSlots_.empty()) {
            slots_.emplace(object, index);
            return;
        }
        auto entry = std::move(spareSlots_.back());
        spareSlots_.pop_back();
        entry.key() = object;
        entry.mapped() = index;
        slots_.insert(std::move(entry));
    }
    void dropSlot(typename Slots::const_iterator it) const {
        // Past the limit (a group that was once very large) entries are freed.
        if (spareSlots_.size() < kMaxSpareSlots) spareSlots_.push_back(slots_.extract(it));
        else slots_.erase(it);
    }
    void dropSlot(const Object* object) const {
        if (auto it = slots_.find(object); it != slots_.end()) dropSlot(it);
    }
    void forgetIndex() {
        slots_.clear();
        spareSlots_.clear();
        indexedSize_ = static_cast<std::size_t>(-1);
        holeFrom_ = 0;
    }
    // The first hole at or after the point below which every slot is known
    // to be filled, or -1.
    int firstHole() {
        const auto& items = members.values();
        if (indexedSize_ != items.size()) reindex();
        for (std::size_t i = holeFrom_; i < items.size(); ++i) {
            if (items[i].isNull()) {
                holeFrom_ = i;
                return static_cast<int>(i);
            }
        }
        holeFrom_ = items.size();
        return -1;
    }
    void place(std::size_t index, const Ref<T>& object) {
        members.set(index, object);
        if (index == holeFrom_) ++holeFrom_;
        noteAdded(object, index);
    }
    void noteAdded(const Ref<T>& object, std::size_t index) {
        setSlot(identity(object), index);
        indexedSize_ = members.size();
        object->setContainer(weak_from_this());
    }
    void releaseFrom(FlxBasic& object) const {
        if (object.containerIs(this)) object.setContainer({});
    }

    mutable Slots slots_;
    mutable std::vector<typename Slots::node_type> spareSlots_;
    mutable std::size_t indexedSize_ = 0;
    mutable std::size_t holeFrom_ = 0;
    std::size_t recycleMarker_ = 0;

public:
};

using FlxGroup = FlxTypedGroup<FlxBasic>;
