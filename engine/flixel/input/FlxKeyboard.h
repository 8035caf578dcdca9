#pragma once
// FlxG.keys: the state of every key by the engine's key codes (FlxKey).
#include <array>
#include <cstdint>
#include <vector>

#include "core/Object.h"
#include "flixel/input/FlxInputState.h"
#include "flixel/input/FlxKeyList.h"

class FlxKeyboard : public Object {
public:
    REFLECTED_CLASS()
    using State = FlxInputState;
    static constexpr int KEY_COUNT = 512;

    // False: every query answers false (events are still tracked).
    bool enabled = true;
    // Keys whose default browser action would be suppressed; stored only.
    std::vector<int> preventDefaultKeys;

    // Queries by code or by name: pressed(FlxKey::A), justPressed("ENTER").
    const FlxKeyList pressed{*this, FlxInputState::PRESSED};
    const FlxKeyList justPressed{*this, FlxInputState::JUST_PRESSED};
    const FlxKeyList justReleased{*this, FlxInputState::JUST_RELEASED};
    const FlxKeyList released{*this, FlxInputState::RELEASED};

    // An operating-system key event (auto-repeat downs leave the state alone).
    void handleKey(int code, bool down, bool repeat);
    // End of a step: just-pressed becomes pressed, just-released becomes released.
    void advance();
    // Focus loss: every held key reports just-released in the next step.
    void releaseAll();
    // Every key up at once, without just-released reports.
    void reset();

    // The raw state of a key (RELEASED for codes without a key).
    State state(int code) const;
    // Inclusive meanings (see FlxInputState.h); ANY asks every key.
    bool checkStatus(int code, FlxInputState asked) const;

    // Codes of -1 in the list are ignored.
    bool anyPressed(const std::vector<int>& codes) const;
    bool anyJustPressed(const std::vector<int>& codes) const;
    bool anyJustReleased(const std::vector<int>& codes) const;

    // The code of the matching key whose event came first, or -1.
    int firstPressed() const;
    int firstJustPressed() const;
    int firstJustReleased() const;

private:
    bool anyIn(const std::vector<int>& codes, FlxInputState asked) const;
    int firstIn(FlxInputState asked) const;

    std::array<InputButton, KEY_COUNT> keys_{};
    // Serial number of each key's last state change: orders "first" queries.
    std::array<std::uint64_t, KEY_COUNT> changedAt_{};
    std::uint64_t serial_ = 0;
};
