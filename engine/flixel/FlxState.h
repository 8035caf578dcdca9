#pragma once
// A screen: a group of members with at most one open overlay (substate).
#include "flixel/group/FlxTypedGroup.h"

class FlxSubState;

class FlxState : public FlxTypedGroup<FlxBasic> {
public:
    REFLECTED_CLASS()

    bool persistentUpdate = false;
    bool persistentDraw = true;
    bool destroySubStates = true;
    // The open overlay, or null.
    Ref<FlxSubState> subState;

    FlxState() = default;
    ~FlxState() override = default;

    // Runs once, when the state (or overlay) becomes current.
    virtual void create() {}

    virtual void onFocus() {}
    virtual void onFocusLost() {}

    // Requests: applied at the start of this state's next tryUpdate.
    virtual void openSubState(const Ref<FlxSubState>& sub);
    virtual void closeSubState();

    // Asked before a switch away from this state; false refuses it.
    virtual bool switchTo(const Ref<FlxState>& next) {
        (void)next;
        return true;
    }

    // A fresh instance of this state's class, for resetState; null when the
    // class has no factory.
    virtual Ref<FlxState> newInstance() const { return nullptr; }

    // Applies a pending overlay request, updates (when allowed), then the overlay.
    void tryUpdate(double elapsed);

    void draw() override;
    void destroy() override;

    // Applies a pending overlay request now.
    void resetSubState();

    bool created() const { return created_; }
    // Runs create() the first time only.
    void ensureCreated();

private:
    Ref<FlxSubState> requestedSubState_;
    bool requestPending_ = false;
    bool created_ = false;
};
