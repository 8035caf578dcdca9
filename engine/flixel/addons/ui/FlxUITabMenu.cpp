/*
 * Lays tab buttons over a back panel and shows the pages that carry the selected tab's name.
 * Clicks and code both end in set_selected_tab, which stores selected_; showSelected turns that
 * index into page flags and button faces. This pass runs again around each update and before each
 * draw, because buttons and the menu's own flags may change in between. Tab sizes follow the panel
 * through layoutTabs.
 */
#include "flixel/addons/ui/FlxUITabMenu.h"

#include <algorithm>
#include <cmath>

#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUI9SliceSprite.h"
#include "flixel/addons/ui/FlxUIAssets.h"
#include "flixel/addons/ui/FlxUIButton.h"

namespace {
constexpr double TAB_WIDTH = 80;
// Tabs beyond this many are not made (the list comes from code or data).
constexpr std::size_t MAX_TABS = 64;
}  // namespace

FlxUITabMenu::FlxUITabMenu(const Ref<FlxSprite>& backSprite, const std::vector<Tab>& tabs, bool stretchTabs)
    : tabs_(tabs.begin(), tabs.begin() + static_cast<std::ptrdiff_t>(std::min(tabs.size(), MAX_TABS))),
      stretchTabs_(stretchTabs) {
    back_ = backSprite ? backSprite
                       : makeRef<FlxUI9SliceSprite>(0, TAB_HEIGHT, FlxUIAssets::IMG_TAB_BACK,
                                                    Rectangle(0, 0, panelWidth_, panelHeight_),
                                                    std::vector<int>{2, 2, 14, 14});
    back_->setPosition(0, TAB_HEIGHT);
    add(back_);
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        auto button = makeRef<FlxUIButton>(0, 0, tabs_[i].label);
        button->broadcastToFlxUI = false;
        button->name = tabs_[i].name;
        const int index = static_cast<int>(i);
        // A strong reference would let the button own itself through its own onClick, and it would
        // not be freed.
        WeakRef<FlxUIButton> weakButton = button;
        // Selecting needs the menu, which has no handle while it is made:
        // the click goes through the button's container chain instead.
        button->onClick = [this, weakButton, index] {
            if (Ref<FlxUIButton> clickedTab = weakButton.lock(); clickedTab && clickedTab->isWithin(this))
                set_selected_tab(index);
        };
        buttons_.push_back(button);
        add(button);
    }
    // The graphics are loaded first, since showSelected then picks a frame on each button.
    layoutTabs();
    showSelected();
}

void FlxUITabMenu::layoutTabs() {
    if (buttons_.empty()) return;
    const double count = static_cast<double>(buttons_.size());
    // Stretched tabs get whole pixels and the last one takes the rest: three tabs on a panel of
    // 200 are 66, 66 and 68 wide.
    const double each = stretchTabs_ ? std::floor(panelWidth_ / count) : TAB_WIDTH;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const bool last = i + 1 == buttons_.size();
        const double w = stretchTabs_ && last ? panelWidth_ - each * (count - 1) : each;
        // With more tabs than pixels the share is 0, so a width of at least 1 is asked for.
        buttons_[i]->loadGraphicSlice9({FlxUIAssets::IMG_TAB}, std::max(1.0, w), TAB_HEIGHT, {{5, 5, 75, 15}},
                                       false, -1, false, 80, 20);
        buttons_[i]->setPosition(x + each * static_cast<double>(i), y);
    }
}

void FlxUITabMenu::resize(double w, double h) {
    // NaN fails the comparison too and becomes 1, like sizes below 1.
    panelWidth_ = w >= 1 ? w : 1;
    panelHeight_ = h >= 1 ? h : 1;
    if (auto slice = std::dynamic_pointer_cast<FlxUI9SliceSprite>(back_)) {
        slice->resize(panelWidth_, panelHeight_);
    } else if (back_) {
        // Another kind of sprite is scaled instead of sliced, and its hitbox must then be brought
        // to the new size.
        back_->setGraphicSize(static_cast<int>(panelWidth_), static_cast<int>(panelHeight_));
        back_->updateHitbox();
    }
    layoutTabs();
}

void FlxUITabMenu::addGroup(const Ref<FlxUI>& page) {
    // A page that is already in the list is ignored, so it is not added to the group twice.
    if (!page || std::find(pages_.begin(), pages_.end(), page) != pages_.end()) return;
    // Page coordinates start at the panel's top-left, below the tab row.
    page->setPosition(0, TAB_HEIGHT);
    pages_.push_back(page);
    add(page);
    // Hides a page of an unselected tab at once, not only at the next update.
    showSelected();
}

void FlxUITabMenu::set_selected_tab(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
    selected_ = index;
    showSelected();
}

std::string FlxUITabMenu::selected_tab_id() const {
    return selected_ >= 0 && selected_ < static_cast<int>(tabs_.size()) ? tabs_[static_cast<std::size_t>(selected_)].name
                                                                       : std::string();
}

void FlxUITabMenu::set_selected_tab_id(const std::string& name) {
    // When names repeat, the first tab wins.
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].name == name) {
            set_selected_tab(static_cast<int>(i));
            return;
        }
}

void FlxUITabMenu::showSelected() {
    const bool valid = selected_ >= 0 && selected_ < static_cast<int>(tabs_.size());
    // Stays null when there are no tabs, and then no page matches.
    const std::string* shown = valid ? &tabs_[static_cast<std::size_t>(selected_)].name : nullptr;
    for (const Ref<FlxUI>& page : pages_) {
        if (!page) continue;
        const bool on = shown && page->name == *shown;
        // The menu's own flags are mixed in, so a hidden or inactive menu does not switch its
        // selected page back on.
        page->visible = visible && on;
        page->active = active && on;
        page->sync();
    }
    // The selected tab keeps its lit face.
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // The index decides before the button's status does. A tab held down but not yet selected
        // gets the normal face, so two tabs do not look selected.
        const int look = static_cast<int>(i) == selected_ ? FlxUIButton::PRESSED
                         : buttons_[i]->status == FlxUIButton::HIGHLIGHT ? FlxUIButton::HIGHLIGHT
                                                                         : FlxUIButton::NORMAL;
        buttons_[i]->showFrame(look);
    }
}

void FlxUITabMenu::update(double elapsed) {
    sync();
    showSelected();
    FlxUIGroup::update(elapsed);
    // A click handled in the update may have destroyed the menu. If not, this pass brings up the
    // newly selected page without waiting for the next update.
    if (!destroyed()) showSelected();
}

void FlxUITabMenu::draw() {
    sync();
    showSelected();
    FlxUIGroup::draw();
}

void FlxUITabMenu::destroy() {
    if (destroyed()) return;
    // The callbacks hold a raw pointer to the menu, and buttons can outlive it through references
    // taken from tabButtons, so they are cleared before the list is dropped.
    for (const Ref<FlxUIButton>& button : buttons_)
        if (button) button->onClick = nullptr;
    buttons_.clear();
    pages_.clear();
    FlxUIGroup::destroy();
}
