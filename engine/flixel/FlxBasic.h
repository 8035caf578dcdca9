#pragma once
// The base of everything that lives in a state: flags, update, draw, destroy.
#include "core/Object.h"

class FlxBasic : public Object {
public:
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

private:
    bool destroyed_ = false;
};
