#pragma once
// Root of every object that game code, scripts or reflection can hold.
#include <string>

#include "core/Ref.h"

class ClassInfo;

// In the public section of a class registered for reflection (see
// core/ClassBuilder.h): declares its reflection info.
#define REFLECTED_CLASS()                      \
    static const ClassInfo* staticClassInfo(); \
    const ClassInfo* classInfo() const override { return staticClassInfo(); }

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // The class this object reports to reflection; null for unregistered
    // classes. Registered classes override it with REFLECTED_CLASS().
    virtual const ClassInfo* classInfo() const { return nullptr; }
    // The root has no reflection info of its own (REFLECT_CLASS bases end here).
    static const ClassInfo* staticClassInfo() { return nullptr; }

    // True once the object was destroyed: reads by name still give its last
    // values, calls by name do nothing.
    virtual bool isDestroyed() const { return false; }

    // The text form (Std.string): the class name unless a class says more.
    virtual std::string toString() const;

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
