#pragma once
// The always visible row of a drop-down list: a box, the chosen entry's
// label in black, and the mark button at the right end whose hit box spans
// the whole row (a click anywhere on the row opens or closes the list).
#include "flixel/addons/ui/FlxUIGroup.h"

class FlxUISpriteButton;
class FlxUIText;

class FlxUIDropDownHeader : public FlxUIGroup {
public:
    REFLECTED_CLASS()

    static constexpr const char* BOX_IMAGE = "flixel/flixel-ui/img/box.png";
    static constexpr const char* MARK_IMAGE = "flixel/flixel-ui/img/dropdown_mark.png";
    static constexpr const char* BUTTON_IMAGE = "flixel/flixel-ui/img/button_thin.png";

    Ref<FlxSprite> background;
    Ref<FlxUIText> text;
    Ref<FlxUISpriteButton> button;

    // Children given are used as they are but for their place and size.
    explicit FlxUIDropDownHeader(int width = 120, Ref<FlxSprite> background = nullptr, Ref<FlxUIText> text = nullptr,
                                 Ref<FlxUISpriteButton> button = nullptr);

    void destroy() override;
};
