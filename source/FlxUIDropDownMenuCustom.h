#pragma once
// The editors' drop-down list: a header showing the chosen entry and, while
// open, one row per entry under (or over) it. An open list scrolls one entry
// a frame with the mouse wheel and UP/DOWN, so that lists longer than the
// screen stay usable: the entries before the scroll position move out of
// sight and the rest stack from the header on. Choosing an entry closes the
// list and reports its id to the callback and, as "click_dropdown", to the
// state. A press outside the widget closes the list; hiding the widget
// neither opens nor closes it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FlxUIDropDownMenuDropDirection.h"
#include "core/LifeLink.h"
#include "core/Value.h"
#include "flixel/addons/ui/FlxUIGroup.h"

class FlxUI9SliceSprite;
class FlxUIButton;
class FlxUIDropDownHeader;
class StrNameLabel;

class FlxUIDropDownMenuCustom : public FlxUIGroup {
public:
    REFLECTED_CLASS()

    static constexpr const char* CLICK_EVENT = "click_dropdown";

    using Entries = std::vector<Ref<StrNameLabel>>;
    using Callback = std::function<void(const std::string&)>;

    int currentScroll = 0;
    bool canScroll = true;
    Ref<FlxUIDropDownHeader> header;
    std::vector<Ref<FlxUIButton>> list;
    Ref<FlxUI9SliceSprite> dropPanel;
    Callback callback;

    // dataList: the entries (null: buttonList's ready buttons are taken
    // instead); uiControlCallback is accepted and not used.
    FlxUIDropDownMenuCustom(double x = 0, double y = 0, std::optional<Entries> dataList = std::nullopt,
                            Callback callback = nullptr, Ref<FlxUIDropDownHeader> header = nullptr,
                            Ref<FlxUI9SliceSprite> dropPanel = nullptr,
                            std::optional<std::vector<Ref<FlxUIButton>>> buttonList = std::nullopt,
                            std::function<void()> uiControlCallback = nullptr);

    // Entry i: label strings[i], id strings[i] or (useIndexId) i in decimals.
    static Entries makeStrIdLabelArray(const std::vector<std::string>& strings, bool useIndexId = false);

    // Replaces the entries and selects the first, without the callback. An
    // empty list keeps the selection and the header text as they were.
    void setData(const Entries& dataList);
    void selectSomething(const std::string& name, const std::string& label);

    const std::string& get_selectedId() const { return _selectedId; }
    const std::string& get_selectedLabel() const { return _selectedLabel; }
    // Select the first entry with that id (or label); one no entry has
    // changes nothing.
    const std::string& set_selectedId(const std::string& id);
    const std::string& set_selectedLabel(const std::string& label);

    bool get_skipButtonUpdate() const { return skipButtonUpdate_; }
    bool set_skipButtonUpdate(bool skip);
    const std::vector<Value>& get_params() const { return params_; }
    const std::vector<Value>& set_params(std::vector<Value> params);
    FlxUIDropDownMenuDropDirection get_dropDirection() const { return dropDirection_; }
    FlxUIDropDownMenuDropDirection set_dropDirection(FlxUIDropDownMenuDropDirection direction);

    void showList(bool open);
    bool isOpen() const;
    void onDropdown();
    void onClickItem(int i);

    Ref<FlxUIButton> getBtnById(const std::string& id) const;
    Ref<FlxUIButton> getBtnByIndex(int i) const;
    void changeLabelById(const std::string& id, const std::string& label);
    void changeLabelByIndex(int i, const std::string& label);

    double getPanelHeight() const;
    bool exceedsHeight() const;
    bool dropsUp() const;
    void updateButtonPositions();

    // Shows or hides the widget, keeping the list open or closed.
    void set_visible(bool shown);

    // Moving or filling the widget passes the group's state on to its
    // members: a visibility written to the field is taken in first.
    void setX(double value) override;
    void setY(double value) override;

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

    std::string _selectedId;
    std::string _selectedLabel;

private:
    Ref<FlxUIButton> makeListButton(int i, const std::string& label, const std::string& id);
    double rowWidth() const;
    double rowHeight() const;
    void resizePanel();
    // A visibility written to the field directly is applied as set_visible does.
    void keepListThroughVisibility();
    bool pointerOverWidget() const;
    void scrollBy(int step);

    bool skipButtonUpdate_ = false;
    std::vector<Value> params_;
    FlxUIDropDownMenuDropDirection dropDirection_ = FlxUIDropDownMenuDropDirection::Down;
    bool shownAs_ = true;
    LifeLink<FlxUIDropDownMenuCustom> life_{this};
};
