#pragma once
// A typed C++ list that scripts see as a live Array: the entries are stored as
// Values in a ValueArray, so a by-name read hands out that very array (no
// copy) and a script's writes through it are what C++ reads next.
//
//     class PlayState : public MusicBeatState {
//         SharedList<Ref<Note>> unspawnNotes;       // reads like a vector
//     };
//     REFLECT_CLASS(PlayState, "PlayState", MusicBeatState) {
//         c.field("unspawnNotes", &PlayState::unspawnNotes);   // live by name
//     }
//
// Entries are converted on each read like a write to a typed slot: an entry a
// script set to something that is not a T (a string in a list of notes, a
// hole) reads as T{} (null for handles). Copies share the list, as Array
// values do; snapshot() gives a private copy for a walk that must not see
// changes. Assigning an Array by name makes the field that Array; anything
// else makes it a new empty list.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/ValueTraits.h"

namespace shared_list_detail {

// The element conversion; handles of object classes skip the general path.
template <class T>
struct Element {
    static T read(const Value& v) {
        T out{};
        ValueTraits<T>::read(v, out);
        return out;
    }
    static Value write(const T& item) { return ValueTraits<T>::toValue(item); }
};

template <class U>
    requires std::derived_from<U, Object>
struct Element<Ref<U>> {
    static Ref<U> read(const Value& v) {
        const Ref<Object>& object = v.objectHandle();
        if (!object) return nullptr;
        Object* raw = object.get();
        // An entry of exactly the element class needs no search of the hierarchy.
        if (typeid(*raw) == typeid(U)) return Ref<U>(object, static_cast<U*>(raw));
        U* typed = dynamic_cast<U*>(raw);
        return typed ? Ref<U>(object, typed) : nullptr;
    }
    static Value write(const Ref<U>& item) { return Value(item); }
};

}  // namespace shared_list_detail

template <class T>
class SharedList {
    using Convert = shared_list_detail::Element<T>;

public:
    using value_type = T;
    using size_type = std::size_t;

    // Reads entries one at a time; the entry read is held by the iterator, so
    // `for (const auto& item : list)` works like a vector walk.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const ValueList* items, std::size_t index) : items_(items), index_(index) {}
        const T& operator*() const {
            current_ = Convert::read((*items_)[index_]);
            return current_;
        }
        const T* operator->() const { return &**this; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }

    private:
        const ValueList* items_ = nullptr;
        std::size_t index_ = 0;
        mutable T current_{};
    };
    using iterator = const_iterator;

    SharedList() : array_(ValueArray::make()) {}
    // Shares an existing Array (null gives a new empty list).
    explicit SharedList(ArrayRef array) : array_(array ? std::move(array) : ValueArray::make()) {}
    SharedList(std::initializer_list<T> items) : SharedList() {
        for (const T& item : items) push_back(item);
    }
    SharedList(const SharedList&) = default;
    SharedList& operator=(const SharedList&) = default;
    // A moved-from list is empty and usable (never without an array).
    SharedList(SharedList&& other) : array_(std::exchange(other.array_, ValueArray::make())) {}
    SharedList& operator=(SharedList&& other) {
        if (this != &other) array_ = std::exchange(other.array_, ValueArray::make());
        return *this;
    }

    // The Array scripts see (never null).
    const ArrayRef& array() const { return array_; }
    // The stored values, for code that moves entries without converting them.
    ValueList& values() { return array_->items; }
    const ValueList& values() const { return array_->items; }

    std::size_t size() const { return array_->items.size(); }
    bool empty() const { return array_->items.empty(); }
    // Returned by value: write an entry with set().
    const T operator[](std::size_t index) const { return Convert::read(array_->items[index]); }
    // T{} past the end.
    T at(std::size_t index) const { return index < size() ? (*this)[index] : T{}; }
    T front() const { return at(0); }
    T back() const { return empty() ? T{} : (*this)[size() - 1]; }

    const_iterator begin() const { return const_iterator(&array_->items, 0); }
    const_iterator end() const { return const_iterator(&array_->items, size()); }

    void set(std::size_t index, const T& item) { array_->set(index, Convert::write(item)); }
    void push_back(const T& item) { array_->items.push_back(Convert::write(item)); }
    // Clamped to the list.
    void insert(std::size_t index, const T& item) {
        auto& items = array_->items;
        index = std::min(index, items.size());
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), Convert::write(item));
    }
    void erase(std::size_t index) {
        auto& items = array_->items;
        if (index < items.size()) items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void pop_back() {
        if (!empty()) array_->items.pop_back();
    }
    void clear() { array_->items.clear(); }
    void reserve(std::size_t count) { array_->items.reserve(count); }

    // Index of the first entry equal to item (objects by identity), or -1.
    int indexOf(const T& item) const { return array_->indexOf(Convert::write(item)); }
    bool contains(const T& item) const { return indexOf(item) >= 0; }
    // Removes the first such entry; false when there is none.
    bool remove(const T& item) { return array_->remove(Convert::write(item)); }

    // A private copy of the entries as they are now.
    std::vector<T> snapshot() const { return std::vector<T>(begin(), end()); }

private:
    ArrayRef array_;
};

// By-name reads give the list's own Array; a write shares the Array written
// (anything else: a new empty list).
template <class T>
struct ValueTraits<SharedList<T>> {
    static constexpr FieldType type = FieldType::Array;
    static Value toValue(const SharedList<T>& list) { return Value(list.array()); }
    static bool read(const Value& v, SharedList<T>& out) {
        out = SharedList<T>(v.asArray());
        return true;
    }
};
