/*
 * Turns the mouse state into a button status and callbacks, and draws a text label over the frame
 * for that status. Each update handles a press, a release, a held press or a hover change, in that
 * order, and pressedHere_ carries a press over to the later release. The label is positioned in
 * draw, just before it is drawn, so it follows the button's latest position, alpha and cameras.
 */
#include "flixel/ui/FlxButton.h"

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"

namespace {

constexpr int WIDTH = 80;
constexpr int HEIGHT = 20;

// The default look: three frames of 80×20 stacked top to bottom.
Ref<BitmapData> defaultLook() {
    auto bitmap = makeRef<BitmapData>(WIDTH, HEIGHT * 3, true, 0);
    // In the order NORMAL, HIGHLIGHT, PRESSED, because setStatus uses the status as the frame
    // index.
    const unsigned int faces[3] = {0xFFD8D8D8, 0xFFF0F0F0, 0xFFA8A8A8};
    for (int i = 0; i < 3; ++i) {
        bitmap->fillRect(Rectangle(0, i * HEIGHT, WIDTH, HEIGHT), 0xFF505050);
        // Inset by one pixel so the darker fill remains as an outline: the third frame covers rows
        // 40 to 59, its face rows 41 to 58.
        bitmap->fillRect(Rectangle(1, i * HEIGHT + 1, WIDTH - 2, HEIGHT - 2), faces[i]);
    }
    return bitmap;
}

}  // namespace

FlxButton::FlxButton(double x, double y, const std::string& text, std::function<void()> onClick)
    : FlxSprite(x, y), onClick(std::move(onClick)) {
    Ref<FlxGraphic> look;
    // Buttons share one default graphic under this key; it is built only when the lookup yields
    // nothing.
    if (FlxG::bitmap) look = FlxG::bitmap->get("engine:button");
    if (!look) {
        look = FlxGraphic::fromBitmapData(defaultLook(), false, "engine:button");
        if (look) look->persist = true;
    }
    loadGraphic(look, true, WIDTH, HEIGHT);
    // Indexed by status; the pressed label sits one pixel lower than the others.
    labelOffsets = {makeRef<FlxPoint>(0, 3), makeRef<FlxPoint>(0, 3), makeRef<FlxPoint>(0, 4)};
    label = makeRef<FlxText>(0, 0, WIDTH, text, 8);
    label->setAlignment("center");
    label->setColor(0xFF333333);
    placeLabel();
}

std::string FlxButton::text() const { return label ? label->text() : std::string(); }

void FlxButton::setText(const std::string& text) {
    if (label) label->setText(text);
}

bool FlxButton::pointerOver() const {
    if (!FlxG::mouse) return false;
    for (const Ref<FlxCamera>& camera : getCameras()) {
        if (!camera || !camera->canDraw()) continue;
        // The same screen point can be a different world point in each camera, so the test is
        // repeated per camera with the button's own scroll factor.
        Ref<FlxPoint> p = camera->gameToWorld(FlxG::mouse->screenX, FlxG::mouse->screenY, scrollFactor->x,
                                              scrollFactor->y);
        if (overlapsPoint(p->x, p->y)) return true;
    }
    return false;
}

void FlxButton::setStatus(int next) {
    status = next;
    showFrame(next);
}

void FlxButton::update(double elapsed) {
    FlxSprite::update(elapsed);
    if (!FlxG::mouse || !visible) return;
    // While another widget holds the forced focus (an open list) the pointer
    // does not reach this button.
    const bool over = !FlxUI::pressBlocked(*this) && pointerOver();
    // Callbacks may destroy the button; read nothing after them.
    auto run = [](const std::function<void()>& fn) {
        if (fn) {
            // Running a copy keeps the function alive even if it clears or replaces the member it
            // came from, as destroy does.
            auto copy = fn;
            copy();
        }
    };
    if (over && FlxG::mouse->justPressed()) {
        pressedHere_ = true;
        setStatus(PRESSED);
        run(onDown);
        return;
    }
    if (FlxG::mouse->justReleased()) {
        // A click needs both the press and the release here; a press begun elsewhere and dragged
        // onto the button does not count. The flag and status are reset before clicked(), so
        // callbacks see the finished state.
        bool click = pressedHere_ && over;
        pressedHere_ = false;
        setStatus(over ? HIGHLIGHT : NORMAL);
        if (click) clicked();
        return;
    }
    // While a press that began here is held, hover changes are ignored: the pressed look stays and
    // neither onOver nor onOut runs, even with the pointer outside.
    if (pressedHere_ && FlxG::mouse->pressed()) return;
    if (over && status == NORMAL) {
        setStatus(HIGHLIGHT);
        run(onOver);
    } else if (!over && status != NORMAL) {
        setStatus(NORMAL);
        run(onOut);
    }
}

void FlxButton::clicked() {
    // The button is kept alive through its callbacks, which may destroy it.
    Ref<Object> keep = weak_from_this().lock();
    if (onUp) {
        auto copy = onUp;
        copy();
    }
    // onUp may have destroyed the button, in which case onClick must not run.
    if (onClick && !destroyed()) {
        auto copy = onClick;
        copy();
    }
}

// Half the extra height: a 40-pixel button lowers its label by 10.
double FlxButton::labelDrop() const { return (height - HEIGHT) / 2; }

void FlxButton::placeLabel() {
    if (!label) return;
    if (label->fieldWidth() != width && width > 0) label->setFieldWidth(width);
    // status is a public field, so it is clamped before indexing the three-entry arrays.
    const Ref<FlxPoint>& shift = labelOffsets[static_cast<std::size_t>(std::clamp(status, 0, 2))];
    label->x = x + (shift ? shift->x : 0);
    label->y = y + (shift ? shift->y : 0) + labelDrop();
    // The two alphas multiply: a button at 0.5 in NORMAL, with the default 0.8, draws its label at
    // 0.4.
    label->setAlpha(alpha() * labelAlphas[static_cast<std::size_t>(std::clamp(status, 0, 2))]);
    label->scrollFactor->set(scrollFactor->x, scrollFactor->y);
    if (const auto* own = ownCameras())
        label->setCameras(*own);
    else
        label->clearCameras();
}

void FlxButton::draw() {
    FlxSprite::draw();
    if (!visible || !exists || !label) return;
    placeLabel();
    label->draw();
}

void FlxButton::destroy() {
    if (destroyed()) return;
    // Dropping the callbacks also releases whatever they captured.
    onClick = onUp = onDown = onOver = onOut = nullptr;
    if (label) label->destroy();
    FlxSprite::destroy();
}
