/*
 * Builds the box, mark and label once, then turns a mouse press and release over them into a
 * toggle. update() keeps the press in pressedHere_ until the release, and a completed click goes
 * through setChecked(), callback and FlxUI::event in that order. The mark's visibility is derived
 * again in both update() and draw().
 */
#include "flixel/addons/ui/FlxUICheckBox.h"

#include <algorithm>
#include <cmath>

#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIAssets.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/input/FlxMouse.h"
#include "openfl/display/BitmapData.h"

namespace {
constexpr double LABEL_GAP = 4;
constexpr double MAX_LABEL_WIDTH = 4096;
}  // namespace

FlxUICheckBox::FlxUICheckBox(double x, double y, const std::string& boxId, const std::string& checkId,
                             const std::string& label, double labelWidth, const std::vector<Value>& params,
                             std::function<void()> callback)
    : FlxUIGroup(x, y), callback(std::move(callback)), params(params) {
    box = makeRef<FlxSprite>();
    box->loadGraphic(FlxUIAssets::bitmap(boxId.empty() ? FlxUIAssets::IMG_CHECK_BOX : boxId)->clone());
    mark = makeRef<FlxSprite>();
    mark->loadGraphic(FlxUIAssets::bitmap(checkId.empty() ? FlxUIAssets::IMG_CHECK_MARK : checkId)->clone());
    // The mark sits centred on the box.
    mark->setPosition(std::round((box->width - mark->width) / 2), std::round((box->height - mark->height) / 2));
    // A width below 1 falls back to 100, and 5000 is cut to 4096.
    const double wrap = labelWidth >= 1 ? std::min(labelWidth, MAX_LABEL_WIDTH) : 100;
    label_ = makeRef<FlxUIText>(box->width + LABEL_GAP, 0, wrap, label, 8);
    label_->setColor(0xFF000000);
    // A box 16 high and a label 12 high give y 2; a label taller than the box starts at 0, not
    // above it.
    label_->y = std::max(0.0, std::round((box->height - label_->height) / 2));
    add(box);
    add(mark);
    add(label_);
    showMark();
}

void FlxUICheckBox::setChecked(bool value) {
    checked_ = value;
    showMark();
}

void FlxUICheckBox::showMark() {
    if (mark) mark->visible = visible && checked_;
}

bool FlxUICheckBox::pointerOverParts() const {
    return (box && FlxUI::pointerOver(*box)) || (label_ && FlxUI::pointerOver(*label_));
}

void FlxUICheckBox::update(double elapsed) {
    FlxUIGroup::update(elapsed);
    showMark();
    if (!FlxG::mouse || !visible || destroyed()) return;
    if (FlxG::mouse->justPressed()) {
        pressedHere_ = !FlxUI::pressBlocked(*this) && pointerOverParts();
        return;
    }
    if (!FlxG::mouse->justReleased()) return;
    // Press and release must both land on the box or label, so dragging on or off does not toggle.
    const bool click = pressedHere_ && !FlxUI::pressBlocked(*this) && pointerOverParts();
    pressedHere_ = false;
    if (!click) return;
    Ref<Object> keep = weak_from_this().lock();
    setChecked(!checked_);
    if (callback) {
        // destroy() clears callback, so a copy is run in case the callback destroys this box.
        auto copy = callback;
        copy();
    }
    // checked_ is read after callback, so a state that callback sets is the one sent.
    if (broadcastToFlxUI && !destroyed()) FlxUI::event(CLICK_EVENT, keep, Value(checked_), params);
}

void FlxUICheckBox::draw() {
    sync();
    showMark();
    FlxUIGroup::draw();
}

void FlxUICheckBox::destroy() {
    if (destroyed()) return;
    callback = nullptr;
    FlxUIGroup::destroy();
}
