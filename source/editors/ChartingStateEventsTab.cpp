// The Events tab: the event the event column places and the events of the
// selected event entry.
#include <cmath>
#include <set>

#include "FlxUIDropDownHeader.h"
#include "FlxUIDropDownMenuCustom.h"
#include "Paths.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "editors/ChartingState.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"

namespace {

constexpr int kButtonLabelSize = 12;
// The label sits centred over its button: this button keeps its label as wide
// as itself, so a square button needs no sideways shift (the shift of -30
// centres a label 80 wide over a button 20 wide) and none downwards.
constexpr double kLabelShiftX = 0;
constexpr double kLabelShiftY = 0;

// A square-ish button of the tab, sized like `like` (its own height when
// null), label at size 12 and white when coloured.
Ref<FlxButton> eventButton(double x, double y, const std::string& label, const Ref<FlxButton>& like,
                           std::function<void()> action) {
    // Created at the default size first, because with no `like` both width and height are taken
    // from the new button's own height, which makes it square.
    auto button = makeRef<FlxButton>(x, y, label, std::move(action));
    const int width = toInt32(like ? like->width : button->height);
    const int height = toInt32(like ? like->height : button->height);
    button->setGraphicSize(width, height);
    // `setGraphicSize` changes only the scale. Without this call `width` and `height` would keep
    // the old size, and the next button, placed by adding this one's `width`, would land in the
    // wrong spot.
    button->updateHitbox();
    if (button->label) button->label->setSize(kButtonLabelSize);
    return button;
}

// Tints the button and then sets its label to white, since the label has a colour of its own.
// Buttons that are not passed through here keep their default colours.
void paint(const Ref<FlxButton>& button, unsigned int colour) {
    button->setColor(colour);
    if (button->label) button->label->setColor(0xFFFFFFFF);
}

}  // namespace

// Fills `eventStuff` before any widget is made, because a row's index there is also its id in the
// drop-down: `chooseEvent` turns the id back into that index. Reordering or removing rows after
// the drop-down is built would make ids point at the wrong event.
void ChartingState::addEventsUI() {
    auto page = makeRef<FlxUI>();
    page->name = "Events";

    // Custom events are kept apart from one another only: a file named like
    // a built-in event is a row of its own.
    std::set<std::string> taken;
    // `customFiles` lists the common mods folder before the current mod's folder, so of two files
    // with the same name the common one gives the row.
    for (const auto& [name, path] : customFiles("custom_events", ".txt")) {
        // `customFiles` has cut the ending off, so it is put back for the comparison. The name
        // test comes first, so a readme is skipped without entering `taken`.
        if (name + ".txt" == "readme.txt" || !taken.insert(name).second) continue;
        std::optional<std::string> description = Paths::readTextOnDisk(path);
        // A file that can't be read still gets its row, with an empty description, so the event
        // can be chosen all the same.
        if (!description) Log::trace("Could not read the custom event " + path);
        eventStuff.push_back({name, description.value_or("")});
    }

    descText = makeRef<FlxText>(20, 200, 0, eventStuff.empty() ? std::string() : eventStuff[0][0]);

    std::vector<std::string> names;
    names.reserve(eventStuff.size());
    for (const EventRow& row : eventStuff) names.push_back(row[0]);

    page->add(makeRef<FlxText>(20, 30, 0, "Event:"));
    eventDropDown = makeRef<FlxUIDropDownMenuCustom>(20, 50, FlxUIDropDownMenuCustom::makeStrIdLabelArray(names, true),
                                                     [this](const std::string& id) { chooseEvent(id); });
    blockPressWhileScrolling.push_back(eventDropDown);

    page->add(makeRef<FlxText>(20, 90, 0, "Value 1:"));
    value1InputText = makeRef<FlxUIInputText>(20, 110, 100, "");
    blockPressWhileTypingOn.push_back(value1InputText);

    page->add(makeRef<FlxText>(20, 130, 0, "Value 2:"));
    value2InputText = makeRef<FlxUIInputText>(20, 150, 100, "");
    blockPressWhileTypingOn.push_back(value2InputText);

    // The list is as wide as its header's box, as its rows are.
    const Ref<FlxUIDropDownHeader>& header = eventDropDown->header;
    // Without a header box the width of the whole drop-down is used. The "-" button starts 10 to
    // the right of that edge.
    const double listWidth = header && header->background ? header->background->width : eventDropDown->getWidth();
    auto remove = eventButton(eventDropDown->x + listWidth + 10, eventDropDown->y, "-", nullptr,
                              [this] { removeEvent(); });
    paint(remove, 0xFFFF0000);
    setAllLabelsOffset(remove, kLabelShiftX, kLabelShiftY);
    page->add(remove);

    // From here on each button takes its position and size from the one before it, so moving or
    // resizing "-" carries the whole row along.
    auto add = eventButton(remove->x + remove->width + 10, remove->y, "+", remove, [this] { addEvent(); });
    paint(add, 0xFF008000);
    setAllLabelsOffset(add, kLabelShiftX, kLabelShiftY);
    page->add(add);

    auto previous =
        eventButton(add->x + add->width + 20, add->y, "<", add, [this] { changeEventSelected(-1); });
    setAllLabelsOffset(previous, kLabelShiftX, kLabelShiftY);
    page->add(previous);

    auto next = eventButton(previous->x + previous->width + 10, previous->y, ">", previous,
                            [this] { changeEventSelected(1); });
    setAllLabelsOffset(next, kLabelShiftX, kLabelShiftY);
    page->add(next);

    // The field starts 100 left of "+" and its width follows the button row. With buttons 20 wide,
    // `next` lies 40 + 30 = 70 right of `add`, so the field is 70 + 186 = 256 wide.
    selectedEventText = makeRef<FlxText>(add->x - 100, add->y + add->height + 6, (next->x - add->x) + 186,
                                         "Selected Event: None");
    selectedEventText->setAlignment("center");

    page->add(selectedEventText);
    page->add(descText);
    page->add(value1InputText);
    page->add(value2InputText);
    // Last, so that its open list lies over the other widgets.
    page->add(eventDropDown);
    UI_box->addGroup(page);
}

// An event entry is [time, [[name, value 1, value 2], ...]], and this gives its element 1. The
// result is null when nothing is selected or when a note is. It is the chart's own list, not a
// copy, so what `addEvent` and `removeEvent` do to it changes the chart.
ArrayRef ChartingState::selectedEventList() const {
    if (!curSelectedNote || isNoteEntry(Value(curSelectedNote))) return nullptr;
    return curSelectedNote->at(1).asArray();
}

// Writes the chosen name into the shown event and leaves its two values as they are. An id that is
// not a number counts as row 0, and a row outside `eventStuff` changes nothing. The description is
// updated even when no entry is selected.
void ChartingState::chooseEvent(const std::string& id) {
    const int row = Std::parseInt(id).value_or(0);
    if (row < 0 || static_cast<std::size_t>(row) >= eventStuff.size()) return;
    if (descText) descText->setText(eventStuff[static_cast<std::size_t>(row)][1]);
    if (!curSelectedNote) return;
    if (ArrayRef list = selectedEventList()) {
        // The index is raised to 0 just for the lookup. With `curEventSelected` at -1 the test on
        // the next line still fails, so event 0 is not renamed by mistake.
        ArrayRef shown = list->at(static_cast<std::size_t>(std::max(0, curEventSelected))).asArray();
        if (shown && curEventSelected >= 0) shown->set(0, Value(eventStuff[static_cast<std::size_t>(row)][0]));
    }
    updateGrid();
}

// Moves the selection by `change` and wraps at both ends. With 3 events, going forward from index
// 2 gives 3, which wraps to 0 and shows "1 / 3"; going back from 0 gives -1, which wraps to 2 and
// shows "3 / 3". With a note or nothing selected the index returns to 0.
void ChartingState::changeEventSelected(int change) {
    if (curSelectedNote && !isNoteEntry(Value(curSelectedNote))) {
        const auto count = static_cast<long long>(curSelectedNote->at(1).size());
        // Added as 64-bit, so a large index plus `change` can't overflow before the range is
        // checked.
        long long shown = static_cast<long long>(curEventSelected) + change;
        if (shown < 0) shown = count - 1;
        else if (shown >= count) shown = 0;
        // -1 is a legal result: stepping back in an empty list gives count - 1 = -1.
        // `updateNoteUI` and `chooseEvent` both test for it before using the index.
        curEventSelected = static_cast<int>(std::max(-1LL, std::min<long long>(shown, INT32_MAX)));
        if (selectedEventText)
            selectedEventText->setText("Selected Event: " + std::to_string(shown + 1) + " / " + std::to_string(count));
    } else {
        curEventSelected = 0;
        if (selectedEventText) selectedEventText->setText("Selected Event: None");
    }
    updateNoteUI();
}

// Removes the shown event, or the whole entry when it holds fewer than two, so that no entry
// without events stays behind. Then the selection moves one back: with 3 events and index 2 shown,
// 2 remain and index 1 is shown. Removing index 0 keeps index 0, which is now the event that
// followed.
void ChartingState::removeEvent() {
    ArrayRef list = selectedEventList();
    if (!curSelectedNote || isNoteEntry(Value(curSelectedNote))) return;
    if (!list || list->size() < 2) {
        if (ArrayRef all = events()) all->remove(Value(curSelectedNote));
        // Cleared so that `changeEventSelected` below takes its "None" branch instead of showing
        // an entry that has left the chart.
        curSelectedNote = nullptr;
    } else if (curEventSelected >= 0 && static_cast<std::size_t>(curEventSelected) < list->size()) {
        list->items.erase(list->items.begin() + curEventSelected);
    }
    --curEventSelected;
    if (curEventSelected < 0) {
        curEventSelected = 0;
    } else if (curSelectedNote && list && static_cast<std::size_t>(curEventSelected) >= list->size()) {
        curEventSelected = static_cast<int>(list->size()) - 1;
    }
    changeEventSelected();
    updateGrid();
}

// Appends a blank event to the selected event entry; with a note or nothing selected it does
// nothing. The push must come before the step: from the last of 2 events, index 1 moves to 2,
// which exists only once the list holds 3, and would otherwise wrap to 0.
void ChartingState::addEvent() {
    ArrayRef list = selectedEventList();
    if (!list) return;
    list->push(Value(ValueArray::make({Value(""), Value(""), Value("")})));
    changeEventSelected(1);
    updateGrid();
}
