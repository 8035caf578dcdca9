/*
 * Builds a confirmation overlay and runs the chosen action. The constructor makes the two buttons,
 * and create adds them to a panel drawn bar by bar, or confirms at once when goAnyway is set. Both
 * buttons and the immediate confirmation go through choose, which runs the action and then closes.
 * Since the button callbacks hold a plain pointer to the overlay, they are cut off on destroy and
 * again in the destructor.
 */
#include "Prompt.h"

#include <array>

#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "openfl/display/BitmapData.h"
#include "openfl/geom/Rectangle.h"

namespace {

constexpr unsigned int PANEL_GREY = 0xFF999999;
constexpr unsigned int PANEL_BLACK = 0xFF000000;

// One bar of a rounded corner, drawn for the top-left corner. yFlipped is
// measured from the bottom edge (H - yFlipped) for the lower corners.
struct CornerBar {
    int x, y, width, height, yFlipped;
};
// Each bar ends at x 11 (1 + 10, 8 + 3), so it reaches the panel's body beside a 10-pixel corner.
// yFlipped is y + height: rows 8 to 10 mirror to h - 11 up to h - 9. Change the two together.
constexpr std::array<CornerBar, 7> CORNER_BARS = {{
    {1, 8, 10, 3, 11},
    {2, 6, 9, 2, 8},
    {3, 5, 8, 1, 6},
    {4, 4, 7, 1, 5},
    {5, 3, 6, 1, 4},
    {6, 2, 5, 1, 3},
    {8, 1, 3, 1, 2},
}};

// An empty action reads as null in scripts. Otherwise the function value keeps its own copy of the
// action, so it still works after the field is replaced.
Value actionToValue(const Prompt::Action& action) {
    if (!action) return Value();
    return Value::function([action](std::span<const Value>) {
        action();
        return Value();
    });
}

// Assigning anything but a function clears the action; what a script function returns is dropped.
Prompt::Action valueToAction(const Value& value) {
    if (!value.isFunction()) return nullptr;
    return [value] { value.call(); };
}

}  // namespace

REFLECT_CLASS(Prompt, "Prompt", MusicBeatSubstate) {
    c.field("selected", &Prompt::selected);
    c.property(
        "okc", [](Prompt& p) { return actionToValue(p.okc); },
        [](Prompt& p, const Value& v) { p.okc = valueToAction(v); });
    c.property(
        "cancelc", [](Prompt& p) { return actionToValue(p.cancelc); },
        [](Prompt& p, const Value& v) { p.cancelc = valueToAction(v); });
    c.field("theText", &Prompt::theText);
    c.field("goAnyway", &Prompt::goAnyway);
    c.field("panel", &Prompt::panel);
    c.field("panelbg", &Prompt::panelbg);
    c.field("buttonAccept", &Prompt::buttonAccept);
    c.field("buttonNo", &Prompt::buttonNo);
    c.field("cornerSize", &Prompt::cornerSize);
    c.method("makeSelectorGraphic", &Prompt::makeSelectorGraphic);
    c.method("drawCircleCornerOnSelector", &Prompt::drawCircleCornerOnSelector);
}

Prompt::Prompt(const std::string& promptText, int defaultSelected, Action okCallback, Action cancelCallback,
               bool acceptOnDefault, const std::string& option1, const std::string& option2)
    : selected(defaultSelected),
      okc(std::move(okCallback)),
      cancelc(std::move(cancelCallback)),
      theText(promptText),
      goAnyway(acceptOnDefault) {
    // The buttons belong to this overlay and are disconnected when it is
    // destroyed or freed, so their callbacks never outlive it.
    buttonAccept = makeRef<FlxButton>(0, 0, option1, [this] { choose(okc); });
    // The callback reads cancelc at the click, so an action assigned after construction is the one
    // that runs.
    buttonNo = makeRef<FlxButton>(0, 0, option2, [this] { choose(cancelc); });
}

Prompt::~Prompt() { disconnectButtons(); }

void Prompt::disconnectButtons() {
    if (buttonAccept) buttonAccept->onClick = nullptr;
    if (buttonNo) buttonNo->onClick = nullptr;
}

// Ignored once the overlay is destroyed. The action runs while the overlay is still open; closing
// comes last, with or without an action.
void Prompt::choose(const Action& action) {
    if (destroyed()) return;
    // The action may replace okc/cancelc; run a copy.
    if (action) {
        Action run = action;
        run();
    }
    close();
}

void Prompt::create() {
    MusicBeatSubstate::create();
    // Leaves before the panels are made, so panel and panelbg stay null in this case.
    if (goAnyway) {
        choose(okc);
        return;
    }

    panel = makeRef<FlxSprite>(0, 0);
    panelbg = makeRef<FlxSprite>(0, 0);
    makeSelectorGraphic(panel, 300, 150, PANEL_GREY);
    // Both panels are centred, so the larger black one shows as an edge of 1 pixel left and right
    // and 7.5 above and below. It must be added first to lie behind the grey one.
    makeSelectorGraphic(panelbg, 302, 165, PANEL_BLACK);
    for (const Ref<FlxSprite>& sprite : {panel, panelbg}) {
        sprite->scrollFactor->set(0, 0);
        sprite->screenCenter();
    }
    add(panelbg);
    add(panel);
    add(buttonAccept);
    add(buttonNo);

    auto question = makeRef<FlxText>(buttonNo->width * 2, panel->y, 300, theText, 16);
    question->setAlignment("center");
    add(question);
    question->screenCenter();

    buttonAccept->screenCenter();
    buttonNo->screenCenter();
    // Moves the centred buttons apart by equal amounts: at a width of 80 each shifts 53.3 pixels,
    // leaving a gap of about 26.7 between them.
    const double shift = buttonNo->width / 1.5;
    buttonAccept->x -= shift;
    buttonNo->x += shift;
    buttonAccept->y = panel->y + panel->height - 30;
    buttonNo->y = panel->y + panel->height - 30;

    // Everything stays on the screen under a scrolled camera (the chart
    // editor's follows its strum line): the buttons are hit where they show.
    question->scrollFactor->set(0, 0);
    buttonAccept->scrollFactor->set(0, 0);
    buttonNo->scrollFactor->set(0, 0);
}

// A repeated call does nothing. Dropping the actions also releases whatever they captured, script
// functions included.
void Prompt::destroy() {
    if (destroyed()) return;
    disconnectButtons();
    okc = nullptr;
    cancelc = nullptr;
    MusicBeatSubstate::destroy();
}

void Prompt::makeSelectorGraphic(const Ref<FlxSprite>& sprite, int width, int height, unsigned int color) {
    if (!sprite) return;
    // The last argument asks for a bitmap of its own; the corners are cut into the pixels, which
    // would otherwise show on other sprites sharing the graphic.
    sprite->makeGraphic(width, height, color, true);
    Ref<BitmapData> bitmap = sprite->pixels();
    if (!bitmap) return;
    const int s = cornerSize;
    struct Corner {
        int x, y;
        bool flipX, flipY;
    };
    const std::array<Corner, 4> corners = {{
        {0, 0, false, false},
        {width - s, 0, true, false},
        {0, height - s, false, true},
        {width - s, height - s, true, true},
    }};
    for (const Corner& corner : corners) {
        // The square is made transparent first, so what the bars leave uncovered shows the
        // background as the rounding.
        bitmap->fillRect(Rectangle(corner.x, corner.y, s, s), 0x00000000);
        drawCircleCornerOnSelector(sprite, corner.flipX, corner.flipY, color);
    }
}

void Prompt::drawCircleCornerOnSelector(const Ref<FlxSprite>& sprite, bool flipX, bool flipY, unsigned int color) {
    if (!sprite) return;
    Ref<BitmapData> bitmap = sprite->pixels();
    if (!bitmap) return;
    const int w = static_cast<int>(sprite->width);
    const int h = static_cast<int>(sprite->height);
    for (const CornerBar& bar : CORNER_BARS) {
        // On the right, bars start at the inner edge of the corner square: with a width of 300
        // that is 290, where a 10-wide bar runs to 299 and a 3-wide one to 292.
        const int x = flipX ? w - cornerSize : bar.x;
        const int y = flipY ? h - bar.yFlipped : bar.y;
        bitmap->fillRect(Rectangle(x, y, bar.width, bar.height), color);
    }
}
