#pragma once
// Display-layer events and listener lists.
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Event {
    std::string type;
    bool bubbles = false;
    bool cancelable = false;
    Event() = default;
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}
    virtual ~Event() = default;
};

struct KeyboardEvent : Event {
    int keyCode = -1;     // the engine's key code (FlxKey)
    int charCode = 0;     // the character produced, 0 when none
    bool ctrlKey = false;
    bool shiftKey = false;
    bool altKey = false;
    KeyboardEvent() = default;
    KeyboardEvent(std::string type, int keyCode, int charCode = 0)
        : Event(std::move(type), true, false), keyCode(keyCode), charCode(charCode) {}
};

struct FullScreenEvent : Event {
    bool fullScreen = false;
    bool interactive = false;
};

// Text form of the event type names.
namespace EventType {
inline constexpr const char* RESIZE = "resize";
inline constexpr const char* FULL_SCREEN = "fullScreen";
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* KEY_UP = "keyUp";
inline constexpr const char* ACTIVATE = "activate";
inline constexpr const char* DEACTIVATE = "deactivate";
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
// File dialogs (FileReference).
inline constexpr const char* SELECT = "select";
inline constexpr const char* CANCEL = "cancel";
inline constexpr const char* COMPLETE = "complete";
inline constexpr const char* IO_ERROR = "ioError";
}  // namespace EventType

using ListenerId = int;

// Listeners of one dispatcher. Dispatch walks a snapshot: a listener removed
// earlier in the same dispatch is not called; one added is called next time.
class EventDispatcher {
public:
    using Listener = std::function<void(const Event&)>;

    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(const std::string& type, Listener listener, bool useCapture = false,
                                int priority = 0);
    void removeEventListener(const std::string& type, ListenerId id);
    bool hasEventListener(const std::string& type) const;
    void dispatchEvent(const Event& event);
    void removeAllListeners();

private:
    struct Entry {
        ListenerId id;
        std::string type;
        int priority;
        Listener listener;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 1;
};
