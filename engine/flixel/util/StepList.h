#pragma once
// The entries a manager (tweens, timers) advances once per step, in the order
// they were added. Each entry keeps its own slot number, so adding and
// removing take constant time; a step walks the slots by index up to the
// length it had when it began, without copying the list:
// - an entry added during the walk waits for the next step;
// - an entry removed during the walk leaves an empty slot that is skipped
//   (so one cancelled earlier in the same step never runs), and the slots are
//   closed up once the walk ends.
// Nothing is freed during a walk: the entry being advanced is held.
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "core/Ref.h"

// Slot is a pointer to the entry's member that holds its slot number.
template <class T, std::size_t T::*Slot>
class StepList {
public:
    static constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

    // Adding an entry that is already in the list does nothing.
    void add(const Ref<T>& entry) {
        if (!entry || contains(*entry)) return;
        (*entry).*Slot = items_.size();
        items_.push_back(entry);
    }
    void remove(T& entry) {
        if (!contains(entry)) return;
        // Dropped after the slot is cleared: the caller may be the entry.
        Ref<T> keep = std::move(items_[entry.*Slot]);
        entry.*Slot = none;
        ++holes_;
        if (walking_ == 0 && holes_ * 2 > items_.size()) closeUp();
    }
    bool contains(const T& entry) const {
        std::size_t slot = entry.*Slot;
        return slot < items_.size() && items_[slot].get() == &entry;
    }

    // Calls fn(entry) for each entry present when the walk began and still
    // present when its turn comes.
    template <class Fn>
    void walk(Fn&& fn) {
        ++walking_;
        const std::size_t end = items_.size();
        for (std::size_t i = 0; i < end && i < items_.size(); ++i) {
            if (!items_[i]) continue;
            Ref<T> entry = items_[i];
            fn(entry);
        }
        if (--walking_ == 0 && holes_ > 0) closeUp();
    }

    // Takes every entry out (their slots cleared) and hands them over.
    std::vector<Ref<T>> takeAll() {
        std::vector<Ref<T>> taken;
        taken.reserve(items_.size() - holes_);
        for (Ref<T>& entry : items_) {
            if (!entry) continue;
            (*entry).*Slot = none;
            taken.push_back(std::move(entry));
        }
        items_.clear();
        holes_ = 0;
        return taken;
    }

    std::size_t size() const { return items_.size() - holes_; }
    // The entries in order, empty slots as nulls.
    const std::vector<Ref<T>>& slots() const { return items_; }

private:
    void closeUp() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            if (kept != i) items_[kept] = std::move(items_[i]);
            (*items_[kept]).*Slot = kept;
            ++kept;
        }
        items_.resize(kept);
        holes_ = 0;
    }

    std::vector<Ref<T>> items_;
    std::size_t holes_ = 0;
    int walking_ = 0;
};
