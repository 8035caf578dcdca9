#pragma once
// Root of every object that game code, scripts or reflection can hold.
#include "core/Ref.h"

class ClassInfo;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // The class this object reports to reflection; null for unregistered classes.
    virtual const ClassInfo* classInfo() const { return nullptr; }

    // A handle to this object (it must already be owned by a Ref).
    template <class T = Object>
    Ref<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    template <class T = Object>
    WeakRef<T> weakSelf() {
        return self<T>();
    }
};
