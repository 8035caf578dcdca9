/*
 * Runs a drop-down list whose rows are buttons kept in entry order. A click on the header reaches
 * onDropdown, which flips showList; a click on a row reaches onClickItem, which stores the
 * selection, closes the list and then reports the id. The panel's visible flag is the open state
 * that isOpen reads. Positions are worked out from the header's background and currentScroll by
 * updateButtonPositions, so it has to run after a change to the rows, the direction or the scroll
 * position. Moves, updates and draws first pass through keepListThroughVisibility, which separates
 * the widget's own visibility from the list being open.
 */
#include "FlxUIDropDownMenuCustom.h"

#include <algorithm>

#include "FlxUIDropDownHeader.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUI9SliceSprite.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/addons/ui/StrNameLabel.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxPoint.h"

// Members whose setter does more than store are registered as properties, so a write by name also
// selects or repositions. currentScroll is a plain field: writing it moves no row until
// updateButtonPositions runs.
REFLECT_CLASS(FlxUIDropDownMenuCustom, "FlxUIDropDownMenuCustom", FlxSpriteGroupBase) {
    c.property("skipButtonUpdate", &FlxUIDropDownMenuCustom::get_skipButtonUpdate,
               &FlxUIDropDownMenuCustom::set_skipButtonUpdate);
    c.property("selectedId", &FlxUIDropDownMenuCustom::get_selectedId, &FlxUIDropDownMenuCustom::set_selectedId);
    c.property("selectedLabel", &FlxUIDropDownMenuCustom::get_selectedLabel,
               &FlxUIDropDownMenuCustom::set_selectedLabel);
    c.field("currentScroll", &FlxUIDropDownMenuCustom::currentScroll);
    c.field("canScroll", &FlxUIDropDownMenuCustom::canScroll);
    c.field("header", &FlxUIDropDownMenuCustom::header);
    c.field("list", &FlxUIDropDownMenuCustom::list);
    c.field("dropPanel", &FlxUIDropDownMenuCustom::dropPanel);
    c.property("params", &FlxUIDropDownMenuCustom::get_params, &FlxUIDropDownMenuCustom::set_params);
    c.property("dropDirection", &FlxUIDropDownMenuCustom::get_dropDirection,
               &FlxUIDropDownMenuCustom::set_dropDirection);
    c.method("setData", &FlxUIDropDownMenuCustom::setData);
    c.method("selectSomething", &FlxUIDropDownMenuCustom::selectSomething);
    c.method("showList", &FlxUIDropDownMenuCustom::showList);
    c.method("getBtnById", &FlxUIDropDownMenuCustom::getBtnById);
    c.method("getBtnByIndex", &FlxUIDropDownMenuCustom::getBtnByIndex);
    c.method("changeLabelById", &FlxUIDropDownMenuCustom::changeLabelById);
    c.method("changeLabelByIndex", &FlxUIDropDownMenuCustom::changeLabelByIndex);
    c.method("getPanelHeight", &FlxUIDropDownMenuCustom::getPanelHeight);
    c.method("exceedsHeight", &FlxUIDropDownMenuCustom::exceedsHeight);
    c.method("dropsUp", &FlxUIDropDownMenuCustom::dropsUp);
    c.method("updateButtonPositions", &FlxUIDropDownMenuCustom::updateButtonPositions);
}

namespace {

constexpr const char* INVISIBLE_FACE = "flixel/flixel-ui/img/invis.png";
constexpr const char* HIGHLIGHT_FACE = "flixel/flixel-ui/img/hilight.png";
// Far above the screen, where a row scrolled past is neither seen nor hit although its visible
// flag still says that the list is open.
constexpr double OUT_OF_SIGHT = -99999;

std::string labelOf(const FlxUIButton& button) { return button.label ? button.label->text() : std::string(); }

}  // namespace

// The header is settled first because rowWidth and rowHeight, which size the panel and the rows,
// read its background. The children are added as panel, rows, header, and a group draws in that
// order, so the header ends up on top.
FlxUIDropDownMenuCustom::FlxUIDropDownMenuCustom(double x, double y, std::optional<Entries> dataList,
                                                 Callback callback, Ref<FlxUIDropDownHeader> givenHeader,
                                                 Ref<FlxUI9SliceSprite> givenPanel,
                                                 std::optional<std::vector<Ref<FlxUIButton>>> buttonList,
                                                 std::function<void()> uiControlCallback)
    : FlxUIGroup(x, y), header(std::move(givenHeader)), dropPanel(std::move(givenPanel)), callback(std::move(callback)) {
    (void)uiControlCallback;
    if (!header) header = makeRef<FlxUIDropDownHeader>();
    if (!dropPanel)
        dropPanel = makeRef<FlxUI9SliceSprite>(0, 0, FlxUIDropDownHeader::BOX_IMAGE,
                                               Rectangle(0, 0, rowWidth(), rowHeight()), std::vector<int>{1, 1, 14, 14});

    if (dataList) {
        for (std::size_t i = 0; i < dataList->size(); ++i) {
            // A null entry still gets a row, with an empty label and id, so that row i keeps
            // standing for entry i.
            const Ref<StrNameLabel>& entry = (*dataList)[i];
            list.push_back(makeListButton(static_cast<int>(i), entry ? entry->label : "", entry ? entry->name : ""));
        }
        if (!dataList->empty() && dataList->front())
            selectSomething(dataList->front()->name, dataList->front()->label);
    } else if (buttonList) {
        // Ready buttons keep their own faces and onUp; only their size and x are set here. Nulls
        // are left out, so a later button can have a lower index in list than in buttonList.
        for (const Ref<FlxUIButton>& button : *buttonList) {
            if (!button) continue;
            button->resize(rowWidth(), rowHeight());
            button->setX(1);
            list.push_back(button);
        }
    }

    // Done before the adds: a Flixel sprite group shifts a member by the group's own x and y when
    // it is added, so these are positions relative to the widget.
    updateButtonPositions();
    resizePanel();
    dropPanel->visible = false;
    add(dropPanel);
    for (const Ref<FlxUIButton>& button : list) {
        add(button);
        button->visible = false;
    }
    if (header->button)
        header->button->onUp = [link = life_.link()] {
            if (FlxUIDropDownMenuCustom* self = link.get()) self->onDropdown();
        };
    add(header);
}

// For {"a", "b"} the ids are "a" and "b", or "0" and "1" with useIndexId. Repeated strings give
// repeated ids, of which getBtnById finds just the first; index ids avoid that.
FlxUIDropDownMenuCustom::Entries FlxUIDropDownMenuCustom::makeStrIdLabelArray(const std::vector<std::string>& strings,
                                                                               bool useIndexId) {
    Entries entries;
    entries.reserve(strings.size());
    for (std::size_t i = 0; i < strings.size(); ++i)
        entries.push_back(makeRef<StrNameLabel>(useIndexId ? std::to_string(i) : strings[i], strings[i]));
    return entries;
}

// Without a header or background, as after destroy, both sizes are 0 instead of a null access.
double FlxUIDropDownMenuCustom::rowWidth() const {
    return header && header->background ? header->background->getWidth() : 0;
}
double FlxUIDropDownMenuCustom::rowHeight() const {
    return header && header->background ? header->background->getHeight() : 0;
}

// The click handler captures the row's position, not its id, because setData gives a kept button a
// new id and label. A row must therefore stay at the index it was made with, which is why setData
// drops rows from the back.
Ref<FlxUIButton> FlxUIDropDownMenuCustom::makeListButton(int i, const std::string& label, const std::string& id) {
    auto button = makeRef<FlxUIButton>(0, 0, label);
    // The button posts no click event of its own; onClickItem posts one for the whole widget.
    button->broadcastToFlxUI = false;
    button->onUp = [link = life_.link(), i] {
        if (FlxUIDropDownMenuCustom* self = link.get()) self->onClickItem(i);
    };
    button->name = id;

    const double width = static_cast<int>(rowWidth()), height = static_cast<int>(rowHeight());
    button->loadGraphicSlice9({INVISIBLE_FACE, HIGHLIGHT_FACE, HIGHLIGHT_FACE}, width, height, {{1, 1, 3, 3}}, false);
    // The label does not sink when pressed.
    button->labelOffsets[FlxButton::PRESSED]->y -= 1;
    // The text is black over the invisible idle face and white over the highlight face used for
    // hover and press.
    button->up_color = 0xFF000000;
    button->over_color = 0xFFFFFFFF;
    button->down_color = 0xFFFFFFFF;

    // Two narrower than the header and set at x 1, a row leaves one pixel of the panel free on
    // both sides: under a header 120 wide it is 118 wide and spans 1 to 119.
    button->resize(rowWidth() - 2, rowHeight() - 1);
    if (button->label) button->label->setAlignment("left");
    button->autoCenterLabel();
    button->setX(1);
    for (const Ref<FlxPoint>& labelOffset : button->labelOffsets)
        if (labelOffset) labelOffset->x += 2;
    return button;
}

// Kept rows are rewritten in place, missing ones are made and surplus ones destroyed. Going from
// five entries to three renames rows 0 to 2 and destroys row 4, then row 3; going back makes rows
// 3 and 4 anew.
void FlxUIDropDownMenuCustom::setData(const Entries& dataList) {
    // Adding rows hands the group's visibility to every member: a list
    // filled while its page is hidden must not show open once the page is.
    keepListThroughVisibility();
    for (std::size_t i = 0; i < dataList.size(); ++i) {
        const std::string label = dataList[i] ? dataList[i]->label : "";
        const std::string id = dataList[i] ? dataList[i]->name : "";
        if (i < list.size() && list[i]) {
            list[i]->setText(label);
            list[i]->name = id;
            continue;
        }
        Ref<FlxUIButton> button = makeListButton(static_cast<int>(i), label, id);
        list.push_back(button);
        add(button);
        button->visible = false;
    }
    while (list.size() > dataList.size()) {
        // This handle keeps the button alive through remove and destroy after the list has let go
        // of it.
        Ref<FlxUIButton> surplus = list.back();
        list.pop_back();
        if (!surplus) continue;
        surplus->visible = false;
        surplus->active = false;
        remove(surplus, true);
        surplus->destroy();
    }
    if (!dataList.empty() && dataList.front()) selectSomething(dataList.front()->name, dataList.front()->label);
    // The panel's height follows the number of entries, and for a list that opens upwards so does
    // its top, so both are worked out again.
    resizePanel();
    updateButtonPositions();
}

// The header text, the id and the label change together here, so the selecting methods go through
// it. It neither checks that an entry has this id nor runs the callback.
void FlxUIDropDownMenuCustom::selectSomething(const std::string& name, const std::string& label) {
    if (header && header->text) header->text->setText(label);
    _selectedId = name;
    _selectedLabel = label;
}

const std::string& FlxUIDropDownMenuCustom::set_selectedId(const std::string& id) {
    if (id == _selectedId) return _selectedId;
    // The label is the row's current text, so one altered by changeLabelById is taken over. For an
    // unknown id the old selection is returned, which tells the caller that nothing was chosen.
    if (Ref<FlxUIButton> button = getBtnById(id)) selectSomething(id, labelOf(*button));
    return _selectedId;
}

const std::string& FlxUIDropDownMenuCustom::set_selectedLabel(const std::string& label) {
    if (label == _selectedLabel) return _selectedLabel;
    for (const Ref<FlxUIButton>& button : list) {
        if (button && labelOf(*button) == label) {
            selectSomething(button->name, label);
            break;
        }
    }
    return _selectedLabel;
}

// Passed on to the header's button alone; the rows are not touched.
bool FlxUIDropDownMenuCustom::set_skipButtonUpdate(bool skip) {
    skipButtonUpdate_ = skip;
    if (header && header->button) header->button->skipButtonUpdate = skip;
    return skip;
}

const std::vector<Value>& FlxUIDropDownMenuCustom::set_params(std::vector<Value> params) {
    params_ = std::move(params);
    return params_;
}

FlxUIDropDownMenuDropDirection FlxUIDropDownMenuCustom::set_dropDirection(FlxUIDropDownMenuDropDirection direction) {
    dropDirection_ = direction;
    updateButtonPositions();
    return direction;
}

bool FlxUIDropDownMenuCustom::isOpen() const { return dropPanel && dropPanel->visible; }

// Closed rows are made inactive as well as invisible, so they get no updates and take no clicks.
void FlxUIDropDownMenuCustom::showList(bool open) {
    for (const Ref<FlxUIButton>& button : list) {
        if (!button) continue;
        button->visible = open;
        button->active = open;
    }
    if (dropPanel) dropPanel->visible = open;
    // Opening and closing both go back to the top, so a list opens at its first entry.
    if (currentScroll != 0) {
        currentScroll = 0;
        updateButtonPositions();
    }
    // An open list claims the UI focus for itself and gives it back on closing; destroy does the
    // same for a list that is still open.
    FlxUI::forceFocus(open, self<FlxUIDropDownMenuCustom>());
}

void FlxUIDropDownMenuCustom::onDropdown() { showList(!isOpen()); }

void FlxUIDropDownMenuCustom::onClickItem(int i) {
    Ref<FlxUIButton> button = getBtnByIndex(i);
    if (!button) return;
    // The callback may replace the entries or drop this widget: hold both.
    Ref<FlxUIDropDownMenuCustom> keep = self<FlxUIDropDownMenuCustom>();
    // The id is copied and the list closed before the callback runs: the callback finds the new
    // selection in place, and may rename or destroy the row without changing the id reported
    // below.
    const std::string id = button->name;
    selectSomething(id, labelOf(*button));
    showList(false);
    if (callback) {
        // Calling a copy keeps the function alive if it destroys this widget, since destroy clears
        // the callback member.
        Callback call = callback;
        call(id);
    }
    if (broadcastToFlxUI) FlxUI::event(CLICK_EVENT, keep, Value(id), params_);
}

Ref<FlxUIButton> FlxUIDropDownMenuCustom::getBtnById(const std::string& id) const {
    for (const Ref<FlxUIButton>& button : list)
        if (button && button->name == id) return button;
    return nullptr;
}

Ref<FlxUIButton> FlxUIDropDownMenuCustom::getBtnByIndex(int i) const {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(i)];
}

// Just the row's text changes. The header and the stored label keep the old wording until the row
// is clicked again.
void FlxUIDropDownMenuCustom::changeLabelById(const std::string& id, const std::string& label) {
    Ref<FlxUIButton> button = getBtnById(id);
    if (button && button->label) button->setText(label);
}

void FlxUIDropDownMenuCustom::changeLabelByIndex(int i, const std::string& label) {
    Ref<FlxUIButton> button = getBtnByIndex(i);
    if (button && button->label) button->setText(label);
}

// Every slot in list counts, scrolled past or not, so the panel keeps its height while its rows
// move.
double FlxUIDropDownMenuCustom::getPanelHeight() const { return static_cast<double>(list.size()) * rowHeight(); }

// The header's own row is counted too. With y 600, rows 20 high and a screen of 720, five entries
// end exactly at 720 and fit; a sixth gives 740 and exceeds it.
bool FlxUIDropDownMenuCustom::exceedsHeight() const { return y + getPanelHeight() + rowHeight() > FlxG::height; }

bool FlxUIDropDownMenuCustom::dropsUp() const {
    return dropDirection_ == FlxUIDropDownMenuDropDirection::Up ||
           (dropDirection_ == FlxUIDropDownMenuDropDirection::Automatic && exceedsHeight());
}

void FlxUIDropDownMenuCustom::resizePanel() {
    if (dropPanel) dropPanel->resize(rowWidth(), getPanelHeight());
}

// With the header at y 100, rows 20 high, five entries and currentScroll 2, a list opening
// downwards puts rows 0 and 1 out of sight and rows 2, 3 and 4 at 120, 140 and 160. Opening
// upwards, the panel starts at 100 - 100 = 0 and row 2 is at 0.
void FlxUIDropDownMenuCustom::updateButtonPositions() {
    if (!dropPanel || !header || !header->background) return;
    const double h = rowHeight();
    double panelY = header->background->y;
    panelY += dropsUp() ? -getPanelHeight() : h;
    dropPanel->setY(panelY);
    double rowY = panelY;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        if (static_cast<int>(i) < currentScroll) {
            list[i]->setY(OUT_OF_SIGHT);
        } else {
            list[i]->setY(rowY);
            // Moves on for placed rows only, so the first entry in view takes the panel's top.
            rowY += h;
        }
    }
}

void FlxUIDropDownMenuCustom::setX(double value) {
    keepListThroughVisibility();
    FlxUIGroup::setX(value);
}

void FlxUIDropDownMenuCustom::setY(double value) {
    keepListThroughVisibility();
    FlxUIGroup::setY(value);
}

void FlxUIDropDownMenuCustom::set_visible(bool shown) {
    visible = shown;
    keepListThroughVisibility();
}

void FlxUIDropDownMenuCustom::keepListThroughVisibility() {
    // shownAs_ is the visibility last handed to the members. Comparing against it is how a direct
    // write to the field gets noticed on the next move, fill, update or draw.
    if (visible == shownAs_) return;
    shownAs_ = visible;
    const bool panelShown = dropPanel && dropPanel->visible;
    // The sprite group hands the new visibility to every member...
    std::vector<char> rowsShown;
    rowsShown.reserve(list.size());
    for (const Ref<FlxUIButton>& button : list) rowsShown.push_back(button && button->visible);
    sync();
    // ...then the list gets its own back.
    if (dropPanel) dropPanel->visible = panelShown;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->visible = rowsShown[i] != 0;
}

// The header counts as part of the widget: if a press on it closed the list in update, the release
// would reach onDropdown and open it again.
bool FlxUIDropDownMenuCustom::pointerOverWidget() const {
    if (header) {
        for (const Ref<FlxSprite>& part : {header->background, Ref<FlxSprite>(header->button)})
            if (part && FlxUI::pointerOver(*part)) return true;
    }
    if (dropPanel && dropPanel->visible && FlxUI::pointerOver(*dropPanel)) return true;
    for (const Ref<FlxUIButton>& button : list)
        if (button && button->visible && FlxUI::pointerOver(*button)) return true;
    return false;
}

void FlxUIDropDownMenuCustom::scrollBy(int step) {
    const int last = static_cast<int>(list.size()) - 1;
    // With eight entries the position stays within 0 to 7, so the last entry always remains in
    // view. The inner max keeps the bounds in order for an empty list, where last is -1.
    currentScroll = std::clamp(currentScroll + step, 0, std::max(0, last));
    updateButtonPositions();
}

void FlxUIDropDownMenuCustom::update(double elapsed) {
    keepListThroughVisibility();
    // Row handlers run inside the group's update and may drop this widget; the handle keeps it
    // until the end of the method. If it was destroyed there, the panel is null and isOpen ends
    // the update.
    Ref<FlxUIDropDownMenuCustom> keep = self<FlxUIDropDownMenuCustom>();
    FlxUIGroup::update(elapsed);
    if (!isOpen()) return;

    if (list.size() > 1 && canScroll) {
        // Only the wheel's sign is used, and up wins when both directions come in one frame.
        const int wheel = FlxG::mouse ? FlxG::mouse->wheel : 0;
        const bool up = wheel > 0 || (FlxG::keys && FlxG::keys->justPressed(FlxKey::UP));
        const bool down = wheel < 0 || (FlxG::keys && FlxG::keys->justPressed(FlxKey::DOWN));
        if (up) scrollBy(-1);
        else if (down) scrollBy(1);
    }
    if (FlxG::mouse && FlxG::mouse->justPressed() && !pointerOverWidget()) showList(false);
}

void FlxUIDropDownMenuCustom::draw() {
    keepListThroughVisibility();
    FlxUIGroup::draw();
}

void FlxUIDropDownMenuCustom::destroy() {
    if (destroyed()) return;
    // A list destroyed while open no longer holds the mouse for itself.
    if (isOpen()) FlxUI::forceFocus(false, self<FlxUIDropDownMenuCustom>());
    FlxUIGroup::destroy();
    if (dropPanel) dropPanel->destroy();
    for (const Ref<FlxUIButton>& button : list)
        if (button) button->destroy();
    dropPanel = nullptr;
    list.clear();
    header = nullptr;
    callback = nullptr;
}
