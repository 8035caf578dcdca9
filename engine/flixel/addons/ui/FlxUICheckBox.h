#pragma once
// A box with a check mark and a label to its right (wrapping at labelWidth).
// A click on the box or the label toggles `checked`, runs callback, then
// sends "click_check_box" with the new state. Setting checked by code does
// neither.
#include <functional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "flixel/addons/ui/FlxUIGroup.h"

class FlxUIText;

class FlxUICheckBox : public FlxUIGroup {
public:
    static constexpr const char* CLICK_EVENT = "click_check_box";

    std::function<void()> callback;
    std::vector<Value> params;
    Ref<FlxSprite> box;
    Ref<FlxSprite> mark;

    // box and check: image ids ("" for the engine's own).
    FlxUICheckBox(double x = 0, double y = 0, const std::string& box = "", const std::string& check = "",
                  const std::string& label = "", double labelWidth = 100, const std::vector<Value>& params = {},
                  std::function<void()> callback = nullptr);

    bool checked() const { return checked_; }
    void setChecked(bool checked);
    // The label's text object (editors match boxes by getLabel()->text()).
    const Ref<FlxUIText>& getLabel() const { return label_; }

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

private:
    bool pointerOverParts() const;
    void showMark();

    Ref<FlxUIText> label_;
    bool checked_ = false;
    bool pressedHere_ = false;
};
