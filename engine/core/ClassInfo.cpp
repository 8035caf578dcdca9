/*
 * Answers by-name questions about classes and keeps the shared table that holds them. Lookups go
 * through indexes from a name to a position in the matching vector, so reindex must run after a
 * vector changes and before the next lookup. Instance lookups climb the base pointers, while
 * static ones stay in the class. The mutex guards the table alone: whoever fills in a ClassInfo
 * returned by define does so outside the lock.
 */
#include "core/ClassInfo.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

// Returns a pointer, not the position, because position 0 is a valid hit. It points into the
// index, so it must not be kept across a rebuild.
template <class Index>
const typename Index::mapped_type* lookup(const Index& index, std::string_view name) {
    auto it = index.find(name);
    return it == index.end() ? nullptr : &it->second;
}

template <class Items, class Index>
void indexByName(const Items& items, Index& index) {
    // Without this, emplace would keep positions from the previous build.
    index.clear();
    // A later declaration of the same name does not hide the first.
    for (std::size_t i = 0; i < items.size(); ++i) index.emplace(items[i].name, i);
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

// The position found belongs to c, so it must be applied to c's own vector.
const FieldInfo* ClassInfo::findField(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (auto* i = lookup(c->fieldIndex_, name)) return &c->fields[*i];
    return nullptr;
}

const MethodInfo* ClassInfo::findMethod(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (auto* i = lookup(c->methodIndex_, name)) return &c->methods[*i];
    return nullptr;
}

const FieldInfo* ClassInfo::findStaticField(std::string_view name) const {
    auto* i = lookup(staticIndex_, name);
    return i ? &staticFields[*i] : nullptr;
}

const MethodInfo* ClassInfo::findStaticMethod(std::string_view name) const {
    auto* i = lookup(staticMethodIndex_, name);
    return i ? &staticMethods[*i] : nullptr;
}

// Compares addresses, not names; a class counts as its own subclass, and null gives false.
bool ClassInfo::isSubclassOf(const ClassInfo* other) const {
    if (!other) return false;
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == other) return true;
    return false;
}

const ClassInfo* ClassInfo::elementClass() const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c->elementAt) return c;
    return nullptr;
}

// With own fields x, y and base fields y, z the result is x, y, z.
std::vector<std::string> ClassInfo::instanceFieldNames() const {
    std::vector<std::string> names;
    // A class's own field hides a base field of the same name: listed once.
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& field : c->fields)
            if (c == this || std::find(names.begin(), names.end(), field.name) == names.end())
                names.push_back(field.name);
    return names;
}

std::vector<std::string> ClassInfo::staticFieldNames() const {
    std::vector<std::string> names;
    for (const auto& field : staticFields) names.push_back(field.name);
    return names;
}

void ClassInfo::reindex() {
    indexByName(fields, fieldIndex_);
    indexByName(staticFields, staticIndex_);
    indexByName(methods, methodIndex_);
    indexByName(staticMethods, staticMethodIndex_);
}

ClassInfo& ClassRegistry::define(std::string_view fullName) {
    auto& r = registry();
    // Held across both search and insertion, so two threads defining one name get the same object.
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(fullName);
    if (it != r.classes.end()) return *it->second;
    auto info = std::make_unique<ClassInfo>(std::string(fullName));
    // Taken before the move below empties info; the object itself stays where it is on the heap.
    ClassInfo& result = *info;
    r.classes.emplace(std::string(fullName), std::move(info));
    return result;
}

const ClassInfo* ClassRegistry::resolve(std::string_view fullName) {
    // find takes and releases the lock itself; locking here too would deadlock, as std::mutex is
    // not recursive.
    const ClassInfo* info = find(fullName);
    return info && info->listed ? info : nullptr;
}

const ClassInfo* ClassRegistry::find(std::string_view fullName) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(fullName);
    return it == r.classes.end() ? nullptr : it->second.get();
}

std::vector<const ClassInfo*> ClassRegistry::all() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<const ClassInfo*> result;
    // The map is ordered, so the classes come out sorted by name.
    for (auto& [name, info] : r.classes) result.push_back(info.get());
    return result;
}
