#pragma once
// A page of widgets (a tab menu shows one page per tab), and the widget
// services every widget shares: events to the state, the forced focus of an
// open list, and the one text field that has the keyboard.
#include <string>
#include <vector>

#include "core/Value.h"
#include "flixel/addons/ui/FlxUIGroup.h"

class FlxObject;

// A key press or typed text that reached the focused text field.
struct FlxUITypedInput {
    bool isText = false;
    int key = -1;
    bool ctrl = false;
    bool shift = false;
    std::string text;
};

class FlxUI : public FlxUIGroup {
public:
    // data (a layout description) is not read; widgets are added by code.
    explicit FlxUI(const Ref<Object>& data = nullptr, const Ref<FlxUI>& parent = nullptr);

    // Delivers a widget event to FlxG.state's getEvent at once (nothing when
    // the state takes no widget events).
    static void event(const std::string& id, const Ref<Object>& sender, const Value& data = Value(),
                      const std::vector<Value>& params = {});

    // While a widget holds the forced focus, mouse presses reach only that
    // widget and what it holds; forceFocus(false, widget) releases it (a
    // release by another widget is ignored).
    static void forceFocus(bool on, const Ref<FlxBasic>& widget);
    static Ref<FlxBasic> forcedFocus();
    // True when another widget holds the forced focus.
    static bool pressBlocked(const FlxBasic& widget);

    // The text field that has the focus (null: none). Giving a field the
    // focus turns the operating system's text input on; ending it turns it off.
    static Ref<FlxBasic> textFocus();
    static void setTextFocus(const Ref<FlxBasic>& field);
    // Ends a focus whose field was destroyed or hidden.
    static void checkTextFocus();
    // Keys and text that came in for the focused field since it last read
    // them, in their order (the field empties it).
    static std::vector<FlxUITypedInput>& typedInput();
    // Hands input to the focused field directly (an overlay that keeps the
    // keyboard from the stage); nothing without a focused field.
    static void queueTypedInput(FlxUITypedInput input);

    // True when the pointer is over the object's hit box in one of its
    // cameras; worldX/worldY get the pointer there.
    static bool pointerOver(const FlxObject& object, double* worldX = nullptr, double* worldY = nullptr);
};
