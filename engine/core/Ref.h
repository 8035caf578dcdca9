#pragma once
// Reference-counted handles. Every object that game code or scripts can hold
// lives behind a Ref; back-links that would form cycles are WeakRefs.
#include <memory>
#include <utility>

template <class T>
using Ref = std::shared_ptr<T>;

template <class T>
using WeakRef = std::weak_ptr<T>;

template <class T, class... Args>
Ref<T> makeRef(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

template <class To, class From>
Ref<To> refCast(const Ref<From>& from) {
    return std::dynamic_pointer_cast<To>(from);
}
