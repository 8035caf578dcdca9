#pragma once
// The stage's key-down and key-up listeners of a screen that plays notes
// (the song and the chart editor's test play): each key event goes to the
// screen's onKeyPress or onKeyRelease while the screen lives. None are added
// in controller mode, where the note actions stand for the keys.
#include <functional>
#include <optional>

#include "core/Ref.h"
#include "core/ValueArray.h"
#include "openfl/Event.h"

class StageKeyListeners {
public:
    using Handler = std::function<void(const KeyboardEvent&)>;

    // Adds both listeners unless controller mode is on or there is no stage.
    template <class Screen>
    void add(const WeakRef<Screen>& screen) {
        add([screen](const KeyboardEvent& key) { if (auto s = screen.lock()) s->onKeyPress(key); },
            [screen](const KeyboardEvent& key) { if (auto s = screen.lock()) s->onKeyRelease(key); });
    }
    void add(Handler onPress, Handler onRelease);
    // Takes both off the stage; nothing when they were not added.
    void remove();

    // In controller mode the note actions stand for the keys: for each lane
    // set in lanes, a key event of type with the lane's first bound key code
    // in keysArray goes to handler (a lane without a key cannot be pressed).
    template <class KeyHandler>
    static void sendLanes(const bool (&lanes)[4], const ArrayRef& keysArray, const char* type,
                          const KeyHandler& handler) {
        for (int lane = 0; lane < 4; ++lane) {
            if (!lanes[lane]) continue;
            const std::optional<int> code = firstKeyOfLane(keysArray, lane);
            if (!code) continue;
            KeyboardEvent synthetic(type, *code, -1);
            synthetic.cancelable = true;
            handler(synthetic);
        }
    }

private:
    // The first key code bound to a lane, if it has one.
    static std::optional<int> firstKeyOfLane(const ArrayRef& keysArray, int lane);

    ListenerId down_ = 0;
    ListenerId up_ = 0;
    bool added_ = false;
};
