// Shared bodies of the three container kinds (Array, Record, Map).
#include "core/ValueArray.h"

#include <cstring>
#include <memory>

#include "core/ValueArena.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"

namespace {

const Value& nullValue() {
    static const Value none;
    return none;
}

// Small records are scanned; larger ones get a hash index.
constexpr std::size_t kIndexThreshold = 8;

}  // namespace

// ---- ValueArray -----------------------------------------------------------

namespace {

// Hands allocate_shared one block with room for extra bytes after the
// shared object (an Array's entries); the address of that room is written to
// the request. The block comes from the arena when there is one, else from
// the heap (the allocator's type says which). The allocator itself is empty,
// so the copy kept in every control block takes no room: the request it
// serves is this thread's current one.
struct BlockRequest {
    ValueArena* arena = nullptr;
    std::size_t extraBytes = 0;
    void* extra = nullptr;
};

// Points at a local variable of the function that asks for the block, so it is valid only during
// that request. makeInBlock sets it right before allocate_shared, and allocate() is its one
// reader.
constinit thread_local BlockRequest* currentRequest = nullptr;

template <class T, bool FromArena>
struct BlockAllocator {
    using value_type = T;
    // allocate_shared rebinds the allocator to its own type, which holds the control block and the
    // object together. The rebind is spelled out because the default one of allocator_traits
    // handles only type parameters, and FromArena is a bool.
    template <class U>
    struct rebind {
        using other = BlockAllocator<U, FromArena>;
    };

    BlockAllocator() noexcept = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U, FromArena>&) noexcept {}

    // Rounds the shared part up so that the entries behind it start aligned for Value: with an
    // alignment of 8, 60 bytes become 64.
    static constexpr std::size_t headBytes(std::size_t n) {
        return (n * sizeof(T) + alignof(Value) - 1) / alignof(Value) * alignof(Value);
    }
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= ValueArena::kPieceAlignment);
        BlockRequest& request = *currentRequest;
        const std::size_t bytes = headBytes(n) + request.extraBytes;
        void* block = FromArena ? request.arena->allocate(bytes) : ::operator new(bytes);
        // The room starts right behind the rounded head. This is how the address gets back to
        // withCapacity, as allocate_shared returns only the handle.
        request.extra = static_cast<char*>(block) + headBytes(n);
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept {
        // The type decides how to free, because the request that chose the arena or the heap is
        // gone by now.
        if constexpr (FromArena)
            ValueArena::release(block);
        else
            ::operator delete(block);
    }

    template <class U>
    bool operator==(const BlockAllocator<U, FromArena>&) const noexcept {
        return true;
    }
};

// A shared T in one block with the room the request asks for.
template <class T>
Ref<T> makeInBlock(BlockRequest& request) {
    currentRequest = &request;
    if (request.arena) return std::allocate_shared<T>(BlockAllocator<T, true>());
    return std::allocate_shared<T>(BlockAllocator<T, false>());
}

}  // namespace

ValueArray::~ValueArray() {
    // The batch ends with this body, before the members are destroyed. Without the explicit
    // clear() the entries would be freed after it, each piece with its own atomic step.
    ValueArena::ReleaseBatch batch;
    items.clear();
}

ArrayRef ValueArray::withCapacity(std::size_t capacity, ValueArena* arena) {
    if (capacity == 0 && !arena) return make();
    // Room for 10 entries of 24 bytes asks for 240 extra bytes behind the Array.
    BlockRequest request{arena, capacity * sizeof(Value)};
    ArrayRef array = makeInBlock<ValueArray>(request);
    if (capacity > 0) array->items.adopt(request.extra, capacity);
    return array;
}

// The handle must not be null. The list's storage tells the cases apart: storage of its own means
// it outgrew the room it was given, otherwise the entries still sit in the Array's block.
ArrayRef ValueArray::fitted(ArrayRef array, ValueArena* arena) {
    ValueList& items = array->items;
    if (items.ownsStorage()) {
        if (items.capacity() == items.size()) return array;
        return moving(std::span<Value>(items.data(), items.size()), arena);
    }
    const void* roomEnd = items.fitBorrowedRoom();
    // With 7 of 10 entries of 24 bytes filled, up to 72 bytes go back to the arena; trimLast does
    // nothing when a later piece was cut.
    if (arena) arena->trimLast(roomEnd, items.data() + items.size());
    return array;
}

ArrayRef ValueArray::make(std::initializer_list<Value> values) {
    ArrayRef array = withCapacity(values.size());
    for (const Value& value : values) array->items.push_back(value);
    return array;
}

ArrayRef ValueArray::make(std::vector<Value> values) { return moving(values); }

ArrayRef ValueArray::make(const ValueList& values) {
    ArrayRef array = withCapacity(values.size());
    for (const Value& value : values) array->items.push_back(value);
    return array;
}

ArrayRef ValueArray::moving(std::span<Value> values, ValueArena* arena) {
    ArrayRef array = withCapacity(values.size(), arena);
    for (Value& value : values) array->items.push_back(std::move(value));
    return array;
}

const Value& ValueArray::at(std::size_t index) const { return index < items.size() ? items[index] : nullValue(); }

void ValueArray::set(std::size_t index, Value value) {
    // Setting index 5 in a list of 2 grows it to 6: entries 2 to 4 stay null and 5 takes the
    // value.
    if (index >= items.size()) items.resize(index + 1);
    items[index] = std::move(value);
}

int ValueArray::indexOf(const Value& value) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == value) return static_cast<int>(i);
    return -1;
}

// Removing 2 from [1, 2, 2] leaves [1, 2]. Later entries move down by one.
bool ValueArray::remove(const Value& value) {
    int index = indexOf(value);
    if (index < 0) return false;
    items.erase(items.begin() + index);
    return true;
}

// ---- ValueRecord ----------------------------------------------------------

ValueRecord::ValueRecord(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) set(key, value);
}

ValueRecord::~ValueRecord() {
    ValueArena::ReleaseBatch batch;
    entries_.clear();
    index_.clear();
}

// Below 8 entries the keys are compared one by one. From 8 on the hash index answers, and it is
// built by the first lookup that needs it, so this const method may write index_.
int ValueRecord::indexOf(std::string_view key) const {
    if (entries_.size() >= kIndexThreshold) {
        if (!indexed_) rebuildIndex();
        auto it = index_.find(key);
        return it == index_.end() ? -1 : static_cast<int>(it->second);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == key) return static_cast<int>(i);
    return -1;
}

void ValueRecord::rebuildIndex() const {
    index_.clear();
    index_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
    indexed_ = true;
}

const Value& ValueRecord::get(std::string_view key) const {
    int index = indexOf(key);
    return index < 0 ? nullValue() : entries_[static_cast<std::size_t>(index)].second;
}

// The pointer goes straight into entries_, so it holds only until an entry is added or removed.
Value* ValueRecord::find(std::string_view key) {
    int index = indexOf(key);
    return index < 0 ? nullptr : &entries_[static_cast<std::size_t>(index)].second;
}

void ValueRecord::set(std::string_view key, Value value) { put(std::string(key), std::move(value)); }

// A key already present keeps its position and only its value changes; a new key goes to the end.
void ValueRecord::put(std::string&& key, Value value) {
    if (Value* slot = find(key)) {
        *slot = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    // The key is read back from entries_ because the parameter was moved from. An index not yet
    // built is left to the next indexOf().
    if (indexed_) index_.emplace(entries_.back().first, entries_.size() - 1);
}

RecordRef ValueRecord::emptyRecord(ValueArena* arena) {
    if (!arena) return make();
    // extraBytes stays 0: only the record object and its control block come from the arena, while
    // the vector of entries has its own memory.
    BlockRequest request{arena};
    return makeInBlock<ValueRecord>(request);
}

bool ValueRecord::keysDistinct(const std::vector<Entry>& entries) {
    // For 8 or more entries false means "not checked": the caller then goes through put(), which
    // uses the index. Below that, the pairwise test takes at most 21 comparisons.
    if (entries.size() >= kIndexThreshold) return false;
    for (std::size_t i = 1; i < entries.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (entries[i].first == entries[j].first) return false;
    return true;
}

// Adds the entries through put(), so for a=1, b=2, a=3 the record is a=3, b=2. Keys and values are
// moved out, but the vector itself stays with the caller.
RecordRef ValueRecord::fromEntries(std::vector<Entry>& entries, ValueArena* arena) {
    RecordRef record = emptyRecord(arena);
    record->entries_.reserve(entries.size());
    for (auto& [key, value] : entries) record->put(std::move(key), std::move(value));
    return record;
}

// The named parameter is an lvalue, so the fallback call inside picks the overload above and does
// not recurse.
RecordRef ValueRecord::fromEntries(std::vector<Entry>&& entries, ValueArena* arena) {
    // Distinct keys (the usual case): the list is the record's as it is.
    if (!keysDistinct(entries)) return fromEntries(entries, arena);
    RecordRef record = emptyRecord(arena);
    record->entries_ = std::move(entries);
    return record;
}

bool ValueRecord::remove(std::string_view key) {
    int index = indexOf(key);
    if (index < 0) return false;
    entries_.erase(entries_.begin() + index);
    // Erasing shifts the positions behind the entry, so the whole index is dropped and rebuilt
    // when a lookup next needs it.
    indexed_ = false;
    index_.clear();
    return true;
}

void ValueRecord::clear() {
    entries_.clear();
    index_.clear();
    indexed_ = false;
}

std::vector<std::string> ValueRecord::keys() const {
    std::vector<std::string> result;
    result.reserve(entries_.size());
    for (const auto& entry : entries_) result.push_back(entry.first);
    return result;
}

// ---- ValueMap -------------------------------------------------------------

Value ValueMap::normalKey(const Value& key) {
    if (key.isInt() || key.isString()) return key;
    // A whole float key is the same Int key (1.0 and 1 name one entry).
    if (key.isFloat() && key.asFloat() == static_cast<double>(key.toInt())) return Value(key.toInt());
    // Other kinds, and floats that are not whole, share an entry with the String key of the same
    // text. 3e9 also ends here, since its saturated toInt() is 2147483647 and no longer equal.
    return Value(key.toString());
}

// The prefix keeps the kinds apart in one index: Int 5 becomes "i5" and the String "5" becomes
// "s5".
std::string ValueMap::slotKey(const Value& key) {
    Value normal = normalKey(key);
    if (normal.isInt()) return "i" + std::to_string(normal.asInt());
    return "s" + normal.asString();
}

const Value& ValueMap::get(const Value& key) const {
    auto it = index_.find(slotKey(key));
    return it == index_.end() ? nullValue() : entries_[it->second].second;
}

const Value* ValueMap::findText(std::string_view key) const {
    if (entries_.empty()) return nullptr;
    // The slot key "s" + text, on the stack for the short keys tags are.
    char shortSlot[64];
    // Declared outside the branch because slot only points into it and is still read by the lookup
    // below.
    std::string longSlot;
    std::string_view slot;
    // Keys of up to 63 bytes fit behind the prefix. No terminator is needed, as the view carries
    // the length.
    if (key.size() < sizeof shortSlot) {
        shortSlot[0] = 's';
        if (!key.empty()) std::memcpy(shortSlot + 1, key.data(), key.size());
        slot = std::string_view(shortSlot, key.size() + 1);
    } else {
        longSlot = "s";
        longSlot += key;
        slot = longSlot;
    }
    auto it = index_.find(slot);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void ValueMap::set(const Value& key, Value value) {
    std::string slot = slotKey(key);
    auto it = index_.find(slot);
    if (it != index_.end()) {
        entries_[it->second].second = std::move(value);
        return;
    }
    // The index entry comes first, while entries_.size() is still the position the new entry will
    // get.
    index_.emplace(std::move(slot), entries_.size());
    entries_.emplace_back(normalKey(key), std::move(value));
}

bool ValueMap::remove(const Value& key) {
    auto it = index_.find(slotKey(key));
    if (it == index_.end()) return false;
    // Copied before the erase, which invalidates the iterator.
    std::size_t removed = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(removed));
    // Entries behind the gap moved down by one, so their positions follow: after removing position
    // 1 of 4, positions 2 and 3 become 1 and 2. This visits the whole index, so a removal costs
    // time in proportion to the map's size.
    for (auto& [slot, position] : index_)
        if (position > removed) --position;
    return true;
}

void ValueMap::clear() {
    entries_.clear();
    index_.clear();
}

// Keys come in entry order and in normal form: one set as 1.0 is returned as Int 1.
std::vector<Value> ValueMap::keys() const {
    std::vector<Value> result;
    result.reserve(entries_.size());
    for (const auto& entry : entries_) result.push_back(entry.first);
    return result;
}
