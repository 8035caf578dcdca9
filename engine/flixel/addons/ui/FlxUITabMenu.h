#pragma once
// A row of tab buttons over a back panel; each tab shows the page (an FlxUI)
// whose name is the tab's name, placed below the tab row. Pages of other
// tabs are hidden and inactive; a page whose name matches no tab stays
// hidden. It opens on the first tab; a click on a tab selects it. Selecting
// by code sends nothing.
#include <string>
#include <vector>

#include "flixel/addons/ui/FlxUIGroup.h"

class FlxUI;
class FlxUIButton;

class FlxUITabMenu : public FlxUIGroup {
public:
    // Height of the tab row; pages start below it.
    static constexpr double TAB_HEIGHT = 20;

    struct Tab {
        std::string name;
        std::string label;
    };

    // backSprite: the panel (null: the engine's 9-sliced back).
    FlxUITabMenu(const Ref<FlxSprite>& backSprite = nullptr, const std::vector<Tab>& tabs = {},
                 bool stretchTabs = true);

    // The panel below the tab row becomes width × height; tabs are laid out again.
    void resize(double width, double height);
    void addGroup(const Ref<FlxUI>& page);

    int selected_tab() const { return selected_; }
    // An index out of range is ignored.
    void set_selected_tab(int index);
    std::string selected_tab_id() const;
    // A name no tab has is ignored.
    void set_selected_tab_id(const std::string& name);
    void showTabId(const std::string& name) { set_selected_tab_id(name); }

    const std::vector<Ref<FlxUIButton>>& tabButtons() const { return buttons_; }
    const Ref<FlxSprite>& backSprite() const { return back_; }

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

private:
    void layoutTabs();
    void showSelected();

    std::vector<Tab> tabs_;
    std::vector<Ref<FlxUIButton>> buttons_;
    std::vector<Ref<FlxUI>> pages_;
    Ref<FlxSprite> back_;
    bool stretchTabs_ = true;
    int selected_ = 0;
    double panelWidth_ = 200;
    double panelHeight_ = 200;
};
