/*
 * Renders a button's three looks into one stacked sheet and keeps a widget label centred on it.
 * loadGraphicSlice9 does the sizing for the constructor and resize alike: it remembers its inputs,
 * cuts each look with the nine-part renderer, then sets the frame, the size and the label offsets.
 * A click runs the normal handler first and then reports to the state. The sprite variant draws a
 * picture over a button whose label is empty.
 */
#include "flixel/addons/ui/FlxUIButton.h"

#include <algorithm>
#include <cmath>

#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUI9SliceSprite.h"
#include "flixel/addons/ui/FlxUIAssets.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "openfl/display/BitmapData.h"

namespace {

constexpr int DEFAULT_WIDTH = 80;
constexpr int DEFAULT_HEIGHT = 20;
// Leaves a 5-pixel edge on each side of an 80 × 20 face.
const std::vector<int> DEFAULT_SLICE = {5, 5, 75, 15};

}  // namespace

FlxUIButton::FlxUIButton(double x, double y, const std::string& text, std::function<void()> onClick)
    : FlxButton(x, y, text, std::move(onClick)) {
    // The label becomes widget text with the same look.
    auto ui = makeRef<FlxUIText>(0, 0, DEFAULT_WIDTH, text, 8);
    ui->setAlignment("center");
    // The old label's colour must be read before that label is destroyed below.
    ui->setColor(label ? label->color() : 0xFF333333);
    if (label) label->destroy();
    label = ui;
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

Ref<FlxUIText> FlxUIButton::uiLabel() const { return std::dynamic_pointer_cast<FlxUIText>(label); }

void FlxUIButton::resize(double w, double h) {
    loadGraphicSlice9(graphics_, w, h, slices_, tile_, -1, false, srcW_, srcH_);
}

void FlxUIButton::loadGraphicSlice9(const std::vector<std::string>& graphics, double w, double h,
                                    const std::vector<std::vector<int>>& slices, bool tile, double resizeRatio,
                                    bool isToggle, int srcW, int srcH) {
    (void)resizeRatio;
    (void)isToggle;
    // resize passes these same members back in; assigning a vector to itself leaves it unchanged.
    graphics_ = graphics;
    slices_ = slices;
    tile_ = tile;
    srcW_ = std::max(0, srcW);
    srcH_ = std::max(0, srcH);
    // A size below 1, or NaN, falls back to the default.
    if (!(w >= 1)) w = DEFAULT_WIDTH;
    if (!(h >= 1)) h = DEFAULT_HEIGHT;
    const int outW = static_cast<int>(std::min(std::floor(w), static_cast<double>(BitmapData::maxSide())));
    // Height gets a third of the side limit because the three looks are stacked in one bitmap of
    // outH × 3.
    const int outH = static_cast<int>(std::min(std::floor(h), static_cast<double>(BitmapData::maxSide() / 3)));

    // Which image and which part of it each look is cut from.
    auto lookSource = [&](int look, Ref<BitmapData>& image, Rectangle& area, std::vector<int>& slice) {
        std::vector<std::string> ids;
        for (const std::string& id : graphics)
            if (!id.empty()) ids.push_back(id);
        const bool engineFace = ids.empty();
        // Empty ids do not count. Three or more give each look its own image; one or two mean that
        // the first is a stack of faces, and a second is not read.
        const std::string id = engineFace ? FlxUIAssets::IMG_BUTTON
                                          : (ids.size() >= 3 ? ids[static_cast<std::size_t>(look)] : ids.front());
        image = FlxUIAssets::bitmap(id);
        area = image->rect();
        const bool stacked = engineFace || ids.size() < 3;
        if (stacked) {
            // Without a given height, an image counts as three faces when its height divides by 3
            // and exceeds half its width: 80 × 60 gives faces of 20, while 80 × 30 stays one face
            // of 30.
            int faceH = srcH_ > 0 ? srcH_ : (image->height() % 3 == 0 && image->height() > image->width() / 2
                                                 ? image->height() / 3
                                                 : image->height());
            int faceW = srcW_ > 0 ? srcW_ : image->width();
            // An image of fewer faces lends its last one to the later looks.
            const int faces = std::max(1, image->height() / std::max(1, faceH));
            area = Rectangle(0, std::min(look, faces - 1) * faceH, faceW, faceH);
        }
        // Grids follow the looks only when there are at least three; otherwise the first serves
        // them all.
        if (slices.size() >= 3)
            slice = slices[static_cast<std::size_t>(look)];
        else if (!slices.empty())
            slice = slices.front();
        else if (engineFace)
            slice = DEFAULT_SLICE;
        else
            slice = {};
    };

    auto sheet = makeRef<BitmapData>(outW, outH * 3, true, 0);
    for (int look = 0; look < 3; ++look) {
        Ref<BitmapData> image;
        Rectangle area;
        std::vector<int> slice;
        lookSource(look, image, area, slice);
        Ref<BitmapData> face = FlxUI9SliceSprite::render(*image, area, outW, outH, slice, tile);
        sheet->copyPixels(*face, face->rect(), Point(0, look * outH));
    }
    loadGraphic(sheet, true, outW, outH);
    // The sheet has just been replaced, so the frame for the current status is chosen again.
    showFrame(status);
    // The size must be set before autoCenterLabel, which reads it.
    width = outW;
    height = outH;
    autoCenterLabel();
}

void FlxUIButton::autoCenterLabel() {
    if (!label) return;
    // The width goes first, since new wrapping can change the label height that the next line
    // uses.
    if (label->fieldWidth() != width && width > 0) label->setFieldWidth(width);
    // A label 13 high in a button 20 high gives round(3.5) = 4, and 5 for the pressed look, which
    // moves the text down with the face.
    const double dy = std::round((height - label->height) / 2);
    for (std::size_t i = 0; i < labelOffsets.size(); ++i)
        labelOffsets[i] = makeRef<FlxPoint>(0, dy + (i == PRESSED ? 1 : 0));
}

void FlxUIButton::applyLabelColor() {
    if (!label) return;
    const std::optional<unsigned int>& wanted = status == PRESSED ? down_color
                                                : status == HIGHLIGHT ? over_color
                                                                      : up_color;
    // A look without a colour of its own changes nothing, so the label keeps the colour it last
    // had.
    if (wanted) label->setColor(*wanted);
}

void FlxUIButton::update(double elapsed) {
    if (skipButtonUpdate) {
        FlxSprite::update(elapsed);
    } else {
        FlxButton::update(elapsed);
    }
    // The update can run a click handler that destroys this button.
    if (!destroyed()) applyLabelColor();
}

void FlxUIButton::draw() {
    // Applied again because the status or the colours may have changed since the last update.
    applyLabelColor();
    FlxButton::draw();
}

void FlxUIButton::clicked() {
    // Holds the button while the handler runs, as that may drop the last other reference; the
    // event also needs it as sender. A button destroyed by its handler sends no event.
    Ref<Object> keep = weak_from_this().lock();
    FlxButton::clicked();
    if (broadcastToFlxUI && !destroyed()) FlxUI::event(CLICK_EVENT, keep, Value(), params);
}

FlxUISpriteButton::FlxUISpriteButton(double x, double y, const Ref<FlxSprite>& sprite, std::function<void()> onClick)
    : FlxUIButton(x, y, "", std::move(onClick)), labelSprite(sprite) {}

void FlxUISpriteButton::draw() {
    FlxUIButton::draw();
    if (!visible || !exists || !labelSprite || labelSprite->destroyed()) return;
    // The picture takes position, scroll factor, alpha and cameras from the button at each draw,
    // so values set on it directly are overwritten. A picture 15 wide on a button 80 wide sits at
    // round(32.5) = 33, and a press lowers it by a pixel.
    labelSprite->x = x + std::round((width - labelSprite->width) / 2);
    labelSprite->y = y + std::round((height - labelSprite->height) / 2) + (status == PRESSED ? 1 : 0);
    labelSprite->scrollFactor->set(scrollFactor->x, scrollFactor->y);
    labelSprite->setAlpha(alpha());
    if (const auto* own = ownCameras())
        labelSprite->setCameras(*own);
    else
        labelSprite->clearCameras();
    // Drawn after the button so that it lies on top of the face.
    labelSprite->draw();
}

void FlxUISpriteButton::destroy() {
    if (destroyed()) return;
    // The picture ends with the button, so one sprite should not be shared between buttons.
    if (labelSprite) labelSprite->destroy();
    FlxUIButton::destroy();
}
