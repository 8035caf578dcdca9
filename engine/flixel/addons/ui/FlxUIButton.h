#pragma once
// A button whose three looks (normal, highlight, pressed) are 9-sliced from
// images to any size, with a label colour per look; a click also reaches
// the state as "click_button" unless broadcastToFlxUI is off.
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "flixel/ui/FlxButton.h"

class FlxUIText;

class FlxUIButton : public FlxButton {
public:
    static constexpr const char* CLICK_EVENT = "click_button";

    std::string name;
    // Label colours per look (unset: the label keeps its colour).
    std::optional<unsigned int> up_color;
    std::optional<unsigned int> over_color;
    std::optional<unsigned int> down_color;
    bool broadcastToFlxUI = true;
    // True: the button draws but does no pointer work of its own (its owner does).
    bool skipButtonUpdate = false;
    std::vector<Value> params;

    FlxUIButton(double x = 0, double y = 0, const std::string& label = "", std::function<void()> onClick = nullptr);

    // The label as the widget text it is.
    Ref<FlxUIText> uiLabel() const;

    // Rebuilds the three looks at the new size and centres the label.
    void resize(double width, double height);
    // graphics: one image id per look, or one id whose image holds the three
    // looks stacked (each srcW × srcH, or a third of its height); empty ids
    // use the engine's face. slices: a [x1, y1, x2, y2] grid per look (or one
    // for all). resizeRatio and isToggle are accepted for the interface.
    void loadGraphicSlice9(const std::vector<std::string>& graphics, double width, double height,
                           const std::vector<std::vector<int>>& slices, bool tile = false, double resizeRatio = -1,
                           bool isToggle = false, int srcW = 0, int srcH = 0);
    // Centres the label in the button for every look.
    void autoCenterLabel();

    void update(double elapsed) override;
    void draw() override;

protected:
    // The label offsets centre the label already (autoCenterLabel).
    double labelDrop() const override { return 0; }
    void clicked() override;

private:
    void applyLabelColor();

    std::vector<std::string> graphics_;
    std::vector<std::vector<int>> slices_;
    bool tile_ = false;
    int srcW_ = 0, srcH_ = 0;
};

// A button with a sprite as its label, drawn centred over it.
class FlxUISpriteButton : public FlxUIButton {
public:
    Ref<FlxSprite> labelSprite;

    FlxUISpriteButton(double x = 0, double y = 0, const Ref<FlxSprite>& labelSprite = nullptr,
                      std::function<void()> onClick = nullptr);

    void draw() override;
    void destroy() override;
};
