#include "FlxUIDropDownHeader.h"

#include "core/ClassBuilder.h"
#include "flixel/addons/ui/FlxUI9SliceSprite.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/math/FlxPoint.h"

REFLECT_CLASS(FlxUIDropDownHeader, "FlxUIDropDownHeader", FlxSpriteGroupBase) {
    c.field("background", &FlxUIDropDownHeader::background);
    c.field("text", &FlxUIDropDownHeader::text);
    c.field("button", &FlxUIDropDownHeader::button);
}

namespace {

constexpr double ROW_HEIGHT = 20;

Ref<FlxUISpriteButton> makeMarkButton() {
    auto mark = makeRef<FlxSprite>(0, 0, FlxUIDropDownHeader::MARK_IMAGE);
    auto button = makeRef<FlxUISpriteButton>(0, 0, mark);
    button->loadGraphicSlice9({FlxUIDropDownHeader::BUTTON_IMAGE}, 80, 20, {{6, 6, 11, 11}}, false, -1, false, 18,
                              18);
    return button;
}

}  // namespace

FlxUIDropDownHeader::FlxUIDropDownHeader(int width, Ref<FlxSprite> givenBackground, Ref<FlxUIText> givenText,
                                         Ref<FlxUISpriteButton> givenButton)
    : FlxUIGroup(0, 0),
      background(std::move(givenBackground)),
      text(std::move(givenText)),
      button(std::move(givenButton)) {
    if (!background)
        background = makeRef<FlxUI9SliceSprite>(0, 0, BOX_IMAGE, Rectangle(0, 0, width, ROW_HEIGHT),
                                                std::vector<int>{1, 1, 14, 14});
    if (!button) button = makeMarkButton();

    // A square mark at the right end of the box...
    const double side = background->getHeight();
    button->resize(side, side);
    button->setX(background->x + background->getWidth() - button->getWidth());

    // ...whose hit box covers the whole row, its face drawn back at the end.
    button->width = width;
    button->offset->x -= width - button->frameWidth;
    button->setX(offset->x);
    // The sprite button centres its mark over the hit box: moving the mark by
    // half the face's shift puts it back over the face.
    if (button->labelSprite) button->labelSprite->offset->x += button->offset->x / 2;

    if (!text) text = makeRef<FlxUIText>(0, 0, static_cast<int>(background->getWidth()));
    text->setPosition(2, 4);
    text->setColor(0xFF000000);

    add(background);
    add(button);
    add(text);
}

void FlxUIDropDownHeader::destroy() {
    if (destroyed()) return;
    FlxUIGroup::destroy();
    if (background) background->destroy();
    if (text) text->destroy();
    if (button) button->destroy();
    background = nullptr;
    text = nullptr;
    button = nullptr;
}
