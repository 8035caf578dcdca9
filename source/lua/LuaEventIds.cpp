#include "lua/LuaEventIds.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// A name as its length and two words: its first and its last eight bytes
// (zero-padded when shorter). Names of at most 16 bytes, nearly every event
// name, are told apart by these alone.
struct Key {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::uint64_t size = 0;

    constexpr Key() = default;
    // Word loads straight from the text (a copy through a wider store would
    // stall the loads that read the words back).
    explicit Key(std::string_view name) : size(name.size()) {
        const char* text = name.data();
        if (size >= 8) {
            std::memcpy(&first, text, 8);
            std::memcpy(&last, text + size - 8, 8);
        } else {
            for (std::size_t i = 0; i < size; ++i) first |= std::uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
        }
    }
    bool operator==(const Key& other) const {
        return ((first ^ other.first) | (last ^ other.last) | (size ^ other.size)) == 0;
    }
    std::uint64_t hash() const {
        std::uint64_t h = (first + size) * 0x9E3779B97F4A7C15ull + last;
        return (h * 0xC2B2AE3D27D4EB4Full) >> 55;
    }
};

struct Slot {
    Key key;
    LuaEventIds::Id id = LuaEventIds::NONE;
};

// Open addressing at most half full, so a probe ends soon at an empty slot.
constexpr std::size_t kSlots = 2 * LuaEventIds::CAPACITY;
// The hash is the top 9 bits of a product.
static_assert(kSlots == 512);

struct Table {
    Slot slots[kSlots];
    // The names longer than 16 bytes, by id (empty for the others).
    std::vector<std::string> longNames;
    LuaEventIds::Id count = 0;
};

// Constant-initialised: no guard on each lookup.
constinit Table events;

Table& table() { return events; }

bool sameName(const Table& t, const Slot& slot, const Key& key, std::string_view name) {
    if (!(slot.key == key)) return false;
    return name.size() <= 16 || t.longNames[slot.id] == name;
}

// The slot holding name, or the empty slot where it belongs.
inline Slot& probe(Table& t, const Key& key, std::string_view name) {
    std::size_t at = key.hash();
    while (true) {
        Slot& slot = t.slots[at];
        if (slot.id == LuaEventIds::NONE || sameName(t, slot, key, name)) return slot;
        at = (at + 1) & (kSlots - 1);
    }
}

// The name asked for last: a dispatch asks every host for the same event
// in turn. Only names of at most 16 bytes, which their key tells apart.
struct Recent {
    Key key;
    LuaEventIds::Id id = LuaEventIds::NONE;
};
constinit Recent recent;

bool isRecent(const Key& key, std::string_view name) {
    return recent.id != LuaEventIds::NONE && name.size() <= 16 && key == recent.key;
}

void remember(const Key& key, LuaEventIds::Id id) {
    if (id != LuaEventIds::NONE) recent = {key, id};
}

}  // namespace

LuaEventIds::Id LuaEventIds::find(std::string_view name) {
    Key key(name);
    if (isRecent(key, name)) return recent.id;
    Id id = probe(table(), key, name).id;
    remember(key, id);
    return id;
}

LuaEventIds::Id LuaEventIds::intern(std::string_view name) {
    Key key(name);
    if (isRecent(key, name)) return recent.id;
    Table& t = table();
    Slot& slot = probe(t, key, name);
    if (slot.id == NONE && t.count < CAPACITY && name.size() <= MAX_NAME) {
        if (name.size() > 16) {
            t.longNames.resize(t.count + 1);
            t.longNames[t.count] = std::string(name);
        }
        slot.key = key;
        slot.id = t.count++;
    }
    remember(key, slot.id);
    return slot.id;
}
