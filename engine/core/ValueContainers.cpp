// Shared bodies of the three container kinds (Array, Record, Map).
#include "core/ValueArray.h"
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

const Value& ValueArray::at(std::size_t index) const { return index < items.size() ? items[index] : nullValue(); }

void ValueArray::set(std::size_t index, Value value) {
    if (index >= items.size()) items.resize(index + 1);
    items[index] = std::move(value);
}

int ValueArray::indexOf(const Value& value) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == value) return static_cast<int>(i);
    return -1;
}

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

Value* ValueRecord::find(std::string_view key) {
    int index = indexOf(key);
    return index < 0 ? nullptr : &entries_[static_cast<std::size_t>(index)].second;
}

void ValueRecord::set(std::string_view key, Value value) { put(std::string(key), std::move(value)); }

void ValueRecord::put(std::string&& key, Value value) {
    if (Value* slot = find(key)) {
        *slot = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    if (indexed_) index_.emplace(entries_.back().first, entries_.size() - 1);
}

RecordRef ValueRecord::fromEntries(std::vector<Entry>& entries) {
    RecordRef record = make();
    record->entries_.reserve(entries.size());
    for (auto& [key, value] : entries) record->put(std::move(key), std::move(value));
    return record;
}

bool ValueRecord::remove(std::string_view key) {
    int index = indexOf(key);
    if (index < 0) return false;
    entries_.erase(entries_.begin() + index);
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
    return Value(key.toString());
}

std::string ValueMap::slotKey(const Value& key) {
    Value normal = normalKey(key);
    if (normal.isInt()) return "i" + std::to_string(normal.asInt());
    return "s" + normal.asString();
}

const Value& ValueMap::get(const Value& key) const {
    auto it = index_.find(slotKey(key));
    return it == index_.end() ? nullValue() : entries_[it->second].second;
}

void ValueMap::set(const Value& key, Value value) {
    std::string slot = slotKey(key);
    auto it = index_.find(slot);
    if (it != index_.end()) {
        entries_[it->second].second = std::move(value);
        return;
    }
    index_.emplace(std::move(slot), entries_.size());
    entries_.emplace_back(normalKey(key), std::move(value));
}

bool ValueMap::remove(const Value& key) {
    auto it = index_.find(slotKey(key));
    if (it == index_.end()) return false;
    std::size_t removed = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(removed));
    for (auto& [slot, position] : index_)
        if (position > removed) --position;
    return true;
}

void ValueMap::clear() {
    entries_.clear();
    index_.clear();
}

std::vector<Value> ValueMap::keys() const {
    std::vector<Value> result;
    result.reserve(entries_.size());
    for (const auto& entry : entries_) result.push_back(entry.first);
    return result;
}
