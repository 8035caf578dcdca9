#pragma once
// A one-line text field: a box with a 1-pixel border, the text and, while it
// has the focus, a blinking caret. A left press inside it takes the focus
// (caret at the nearest character boundary), a press anywhere else ends it.
// With the focus, typed text goes in at the caret and the editing keys act on
// every key-down, auto-repeat included; every edit runs callback and sends
// "change_input_text". Text set by code sends nothing. Characters typed while
// CONTROL is held are not inserted. Text wider than the field is clipped to
// it and scrolls to keep the caret in view.
#include <functional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "flixel/FlxSprite.h"

class FlxText;
struct FlxUITypedInput;

class FlxUIInputText : public FlxSprite {
public:
    static constexpr const char* CHANGE_EVENT = "change_input_text";
    // The action callback is given.
    static constexpr const char* INPUT_ACTION = "input";
    static constexpr const char* BACKSPACE_ACTION = "backspace";
    static constexpr const char* DELETE_ACTION = "delete";
    static constexpr const char* ENTER_ACTION = "enter";

    std::string name;
    // Most characters the text may hold (0: no limit).
    int maxLength = 0;
    // fn(text, action) after every edit, and on ENTER.
    std::function<void(const std::string&, const std::string&)> callback;
    // False: edits run callback but send no event (a stepper's own field).
    bool broadcastToFlxUI = true;
    std::vector<Value> params;

    FlxUIInputText(double x = 0, double y = 0, double width = 150, const std::string& text = "", int size = 8,
                   unsigned int textColor = 0xFF000000, unsigned int backgroundColor = 0xFFFFFFFF);

    const std::string& text() const { return text_; }
    // Replaces the text (control characters dropped, cut to maxLength); the
    // caret stays where it was, or at the end when beyond it.
    void setText(const std::string& text);
    bool hasFocus() const;
    void setHasFocus(bool focus);
    // In characters, 0..length.
    int caretIndex() const { return caret_; }
    void setCaretIndex(int index);
    int length() const { return static_cast<int>(chars_.size()); }

    // The text as drawn (tests and measuring).
    const Ref<FlxText>& textDisplay() const { return display_; }
    // The caret's left edge in world pixels, and how far the text is scrolled.
    double caretX() const;
    double scrollOffset() const { return scroll_; }

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

private:
    void buildBox();
    void apply(const FlxUITypedInput& input);
    // Inserts at the caret; false when nothing went in.
    bool insert(const std::u32string& typed);
    void edited(const char* action);
    void refreshText();
    void keepCaretInView();
    void placeParts();
    int nearestStop(double localX) const;

    std::u32string chars_;
    std::string text_;
    int caret_ = 0;
    double scroll_ = 0;
    double blink_ = 0;
    int size_ = 8;
    unsigned int textColor_ = 0xFF000000;
    unsigned int backgroundColor_ = 0xFFFFFFFF;
    Ref<FlxText> display_;
    Ref<FlxSprite> caretSprite_;
    std::vector<double> stops_;
    std::vector<FlxUITypedInput> reading_;
    double builtWidth_ = 0;
};
