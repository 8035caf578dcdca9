#pragma once
// The base of everything that lives in a state: flags, update, draw, destroy.
#include <memory>
#include <vector>

#include "core/Object.h"

class FlxCamera;

class FlxBasic : public Object {
public:
    REFLECTED_CLASS()

    int ID = -1;
    bool active = true;
    bool visible = true;
    bool exists = true;
    bool alive = true;

    ~FlxBasic() override = default;

    virtual void update(double elapsed) { (void)elapsed; }
    virtual void draw() {}

    // Marks the object dead and frees what it holds; idempotent. The memory
    // stays valid while any Ref remains, so late reads are harmless.
    virtual void destroy();

    virtual void kill();
    virtual void revive();

    bool destroyed() const { return destroyed_; }
    bool isDestroyed() const override { return destroyed_; }

    // The object's own camera list, or null: then the list of the group
    // drawing it applies, else the list of the group that holds it (at any
    // time, not only while drawing), else FlxCamera::defaultCameras.
    const std::vector<Ref<FlxCamera>>* ownCameras() const { return cameras_.get(); }
    virtual void setCameras(const std::vector<Ref<FlxCamera>>& cameras);
    virtual void clearCameras() { cameras_.reset(); }
    // The cameras this object draws into and is hit-tested against now.
    std::vector<Ref<FlxCamera>> getCameras() const { return cameraList(); }
    // The same list without a copy (valid until the lists change).
    const std::vector<Ref<FlxCamera>>& cameraList() const;
    // The first effective camera; setting it makes the list [camera].
    Ref<FlxCamera> getCamera() const;
    void setCamera(const Ref<FlxCamera>& camera) { setCameras({camera}); }

    // The group that holds this object for its camera list (the last one that
    // added it); set by groups.
    void setContainer(WeakRef<Object> group) { container_ = std::move(group); }
    bool containerIs(const Object* group) const;
    // True when this object is ancestor itself or sits, at any depth, in the
    // chain of groups that hold it up to ancestor.
    bool isWithin(const Object* ancestor) const;

private:
    // The camera list that applies when the object has none of its own.
    const std::vector<Ref<FlxCamera>>* fallbackCameras() const;

    bool destroyed_ = false;
    WeakRef<Object> container_;
    // Made when the object gets cameras of its own (most take their group's).
    std::unique_ptr<std::vector<Ref<FlxCamera>>> cameras_;
};
