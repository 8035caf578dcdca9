#pragma once
// The entries of an Array: a contiguous list of values with the usual vector
// calls. Unlike a std::vector it can start out in storage it does not own:
// an Array made at a known size keeps its entries in the same heap block as
// itself (one allocation per list, which is what makes reading large JSON
// documents cheap). Growing past that storage moves the entries to a block
// of their own, as a vector grows.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Value.h"

class ValueList {
public:
    using value_type = Value;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = Value&;
    using const_reference = const Value&;
    using pointer = Value*;
    using const_pointer = const Value*;
    using iterator = Value*;
    using const_iterator = const Value*;

    ValueList() noexcept = default;
    ValueList(std::initializer_list<Value> values) { append(values.begin(), values.end()); }
    template <std::input_iterator It>
    ValueList(It first, It last) {
        append(first, last);
    }
    ValueList(const ValueList& other) { append(other.begin(), other.end()); }
    // Moving a list whose entries live in storage it was given moves the
    // entries one by one (the storage stays where it is).
    ValueList(ValueList&& other) { take(other); }
    ValueList& operator=(const ValueList& other) {
        if (this != &other) {
            clear();
            append(other.begin(), other.end());
        }
        return *this;
    }
    ValueList& operator=(ValueList&& other) {
        if (this != &other) {
            clear();
            take(other);
        }
        return *this;
    }
    ValueList& operator=(std::initializer_list<Value> values) {
        ValueList copy(values);
        clear();
        take(copy);
        return *this;
    }
    ~ValueList() {
        clear();
        release();
    }

    // A plain vector copy of the entries, for code that keeps one.
    operator std::vector<Value>() const { return std::vector<Value>(begin(), end()); }

    size_type size() const noexcept { return size_; }
    size_type capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }

    Value* data() noexcept { return data_; }
    const Value* data() const noexcept { return data_; }
    iterator begin() noexcept { return data_; }
    iterator end() noexcept { return data_ + size_; }
    const_iterator begin() const noexcept { return data_; }
    const_iterator end() const noexcept { return data_ + size_; }
    const_iterator cbegin() const noexcept { return data_; }
    const_iterator cend() const noexcept { return data_ + size_; }
    auto rbegin() noexcept { return std::reverse_iterator<iterator>(end()); }
    auto rend() noexcept { return std::reverse_iterator<iterator>(begin()); }
    auto rbegin() const noexcept { return std::reverse_iterator<const_iterator>(end()); }
    auto rend() const noexcept { return std::reverse_iterator<const_iterator>(begin()); }

    Value& operator[](size_type index) noexcept { return data_[index]; }
    const Value& operator[](size_type index) const noexcept { return data_[index]; }
    Value& front() noexcept { return data_[0]; }
    const Value& front() const noexcept { return data_[0]; }
    Value& back() noexcept { return data_[size_ - 1]; }
    const Value& back() const noexcept { return data_[size_ - 1]; }

    void reserve(size_type count) {
        if (count > capacity_) moveTo(count);
    }
    void shrink_to_fit() {}

    template <class... Args>
    Value& emplace_back(Args&&... args) {
        if (size_ == capacity_) [[unlikely]]
            return emplaceGrowing(std::forward<Args>(args)...);
        return *new (data_ + size_++) Value(std::forward<Args>(args)...);
    }
    void push_back(const Value& value) { emplace_back(value); }
    void push_back(Value&& value) { emplace_back(std::move(value)); }
    void pop_back() noexcept { data_[--size_].~Value(); }

    iterator insert(const_iterator position, Value value) {
        const auto index = static_cast<size_type>(position - data_);
        emplace_back(std::move(value));
        std::rotate(data_ + index, data_ + size_ - 1, data_ + size_);
        return data_ + index;
    }
    template <std::input_iterator It>
    iterator insert(const_iterator position, It first, It last) {
        const auto index = static_cast<size_type>(position - data_);
        const size_type before = size_;
        ValueList added(first, last);  // the range may be part of this list
        makeRoomFor(size_ + added.size());
        for (Value& value : added) emplace_back(std::move(value));
        std::rotate(data_ + index, data_ + before, data_ + size_);
        return data_ + index;
    }
    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        Value* from = data_ + (first - data_);
        Value* to = data_ + (last - data_);
        if (from != to) {
            Value* kept = std::move(to, end(), from);
            destroyFrom(kept);
        }
        return from;
    }

    void resize(size_type count) {
        if (count < size_) {
            destroyFrom(data_ + count);
            return;
        }
        makeRoomFor(count);
        while (size_ < count) new (data_ + size_++) Value();
    }
    void clear() noexcept { destroyFrom(data_); }

    template <std::input_iterator It>
    void assign(It first, It last) {
        ValueList copy(first, last);
        clear();
        take(copy);
    }

    void swap(ValueList& other) {
        ValueList held(std::move(other));
        other = std::move(*this);
        *this = std::move(held);
    }

private:
    friend class ValueArray;

    // Starts the (empty, storage-less) list in storage it does not own,
    // room for capacity values, which must outlive the list.
    void adopt(void* storage, size_type capacity) {
        capacity_ = checkedCount(capacity);
        data_ = static_cast<Value*>(storage);
        owned_ = false;
    }

    // A list still in the storage it was given keeps only the room its
    // entries fill; gives the end of the room it had.
    const void* fitBorrowedRoom() noexcept {
        const void* roomEnd = data_ + capacity_;
        if (!owned_) capacity_ = size_;
        return roomEnd;
    }
    bool ownsStorage() const noexcept { return owned_; }

    // Kept out of line, so the usual append (room left) stays a few
    // instructions where it is called.
    template <class... Args>
    [[gnu::noinline]] Value& emplaceGrowing(Args&&... args) {
        // The value may be made from an entry of this very list.
        Value made(std::forward<Args>(args)...);
        moveTo(grownCapacity(size_ + 1));
        return *new (data_ + size_++) Value(std::move(made));
    }

    // Doubling, as a vector grows.
    static size_type grownCapacity(size_type needed) { return std::max<size_type>(4, 2 * needed - 1); }
    // Growth by a few entries at a time (resize, insert) doubles the room as
    // a vector's does, so growing one entry at a time stays linear.
    void makeRoomFor(size_type needed) {
        if (needed > capacity_) moveTo(std::max<size_type>(needed, 2 * size_type{capacity_}));
    }

    template <class It>
    void append(It first, It last) {
        if constexpr (std::forward_iterator<It>)
            makeRoomFor(size_ + static_cast<size_type>(std::distance(first, last)));
        for (; first != last; ++first) emplace_back(*first);
    }

    // Moves the entries to a block of their own with room for capacity.
    void moveTo(size_type capacity) {
        const Count checked = checkedCount(capacity);
        auto* block = static_cast<Value*>(::operator new(capacity * sizeof(Value)));
        std::uninitialized_move(data_, data_ + size_, block);
        std::destroy(data_, data_ + size_);
        release();
        data_ = block;
        capacity_ = checked;
        owned_ = true;
    }

    void destroyFrom(Value* from) noexcept {
        // Numbers and the like hold nothing to free: their destructor is
        // skipped (most entries of a large document are numbers).
        for (Value* value = from; value != data_ + size_; ++value)
            if (!value->holdsNothing()) value->~Value();
        size_ = static_cast<Count>(from - data_);
    }

    void release() noexcept {
        if (owned_) ::operator delete(data_);
        data_ = nullptr;
        capacity_ = 0;
        owned_ = false;
    }

    // Takes other's entries; other is left empty. Entries in storage other
    // does not own are moved one by one (that storage stays with other).
    void take(ValueList& other) {
        if (other.owned_) {
            release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
            owned_ = std::exchange(other.owned_, false);
            return;
        }
        if (other.size_ > capacity_) moveTo(other.size_);
        std::uninitialized_move(other.data_, other.data_ + other.size_, data_ + size_);
        size_ += other.size_;
        other.clear();
    }

    Value* data_ = nullptr;
    // Counts are held in 32 bits (a list of more entries would take 96 GB),
    // which keeps the list, and every Array read from a document, smaller.
    using Count = std::uint32_t;
    static Count checkedCount(size_type count) {
        if (count > std::numeric_limits<Count>::max()) throw std::length_error("ValueList: too many entries");
        return static_cast<Count>(count);
    }

    Count size_ = 0;
    Count capacity_ = 0;
    // False while the entries live in storage the list was given.
    bool owned_ = false;
};
