#pragma once
// A link to an object that callbacks can hold from the object's constructor
// on, before any Ref owns it (a WeakRef cannot be made there yet). The object
// keeps a LifeLink<Self> member; callbacks capture link() and call get(),
// which gives null once the object is gone.
#include <memory>

template <class T>
class LifeLink {
public:
    class Handle {
    public:
        T* get() const { return cell_ ? *cell_ : nullptr; }

    private:
        friend class LifeLink;
        explicit Handle(std::shared_ptr<T*> cell) : cell_(std::move(cell)) {}
        std::shared_ptr<T*> cell_;
    };

    explicit LifeLink(T* object) : cell_(std::make_shared<T*>(object)) {}
    ~LifeLink() { *cell_ = nullptr; }
    LifeLink(const LifeLink&) = delete;
    LifeLink& operator=(const LifeLink&) = delete;

    Handle link() const { return Handle(cell_); }

private:
    std::shared_ptr<T*> cell_;
};
