#pragma once
// A clickable sprite with a text label and three looks (normal, highlight,
// pressed). A left press over the button followed by the release still over
// it runs onClick at the release.
#include <array>
#include <functional>
#include <string>

#include "flixel/FlxSprite.h"

class FlxText;

class FlxButton : public FlxSprite {
public:
    static constexpr int NORMAL = 0;
    static constexpr int HIGHLIGHT = 1;
    static constexpr int PRESSED = 2;

    Ref<FlxText> label;
    std::array<Ref<FlxPoint>, 3> labelOffsets;
    std::array<double, 3> labelAlphas = {0.8, 1.0, 0.5};
    int status = NORMAL;
    std::function<void()> onClick;
    std::function<void()> onUp;
    std::function<void()> onDown;
    std::function<void()> onOver;
    std::function<void()> onOut;

    FlxButton(double x = 0, double y = 0, const std::string& text = "", std::function<void()> onClick = nullptr);

    std::string text() const;
    void setText(const std::string& text);

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

    // True when the pointer is over the button in any of its cameras.
    bool pointerOver() const;

protected:
    // Puts the label over the button for the current status.
    void placeLabel();
    // How far the label sits below the button's top before its offsets: a
    // plain button centres its one-line label in a taller button.
    virtual double labelDrop() const;
    // A finished click: onUp, then onClick.
    virtual void clicked();
    void setStatus(int next);

private:
    bool pressedHere_ = false;
};
