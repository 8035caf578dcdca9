/*
 * Lays out and runs a settings page: build turns optionsArray into a column of labels, each with a
 * checkbox or a value text, and update turns key presses into moves and edits. The row index ties
 * the parts together: labels start with it in targetY, boxes and value texts keep it in ID.
 * Moving, editing and resetting rows is left to OptionRowInput, which is handed the page's hold
 * state and hooks back into the page. A row added after build joins optionsArray but gets no
 * label.
 */
#include "options/BaseOptionsMenu.h"

#include <cmath>

#include "Alphabet.h"
#include "AttachedText.h"
#include "Character.h"
#include "CheckboxThingie.h"
#include "ClientPrefs.h"
#include "DiscordClient.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "options/OptionsBackground.h"
#include "core/Std.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "options/Option.h"
#include "options/OptionRowInput.h"

// The strings are the names reflection knows the members by, separate from the C++ names. The {0}
// repeats the default of change in the header, so keep the two equal.
REFLECT_CLASS(BaseOptionsMenu, "options.BaseOptionsMenu", MusicBeatSubstate) {
    c.noFactory();
    c.field("curOption", &BaseOptionsMenu::curOption);
    c.field("curSelected", &BaseOptionsMenu::curSelected);
    c.field("optionsArray", &BaseOptionsMenu::optionsArray);
    c.field("grpOptions", &BaseOptionsMenu::grpOptions);
    c.field("checkboxGroup", &BaseOptionsMenu::checkboxGroup);
    c.field("grpTexts", &BaseOptionsMenu::grpTexts);
    c.field("boyfriend", &BaseOptionsMenu::boyfriend);
    c.field("descBox", &BaseOptionsMenu::descBox);
    c.field("descText", &BaseOptionsMenu::descText);
    c.field("title", &BaseOptionsMenu::title);
    c.field("rpcTitle", &BaseOptionsMenu::rpcTitle);
    c.field("nextAccept", &BaseOptionsMenu::nextAccept);
    c.field("holdTime", &BaseOptionsMenu::holdTime);
    c.field("holdValue", &BaseOptionsMenu::holdValue);
    c.method("addOption", &BaseOptionsMenu::addOption);
    c.method("changeSelection", &BaseOptionsMenu::changeSelection, {0});
    c.method("updateTextFrom", &BaseOptionsMenu::updateTextFrom);
    c.method("reloadCheckboxes", &BaseOptionsMenu::reloadCheckboxes);
    c.method("reloadBoyfriend", &BaseOptionsMenu::reloadBoyfriend);
    c.method("clearHold", &BaseOptionsMenu::clearHold);
}

// Members are added from back to front. The groups must exist before buildRow fills them, and
// descText and descBox before changeSelection(0) writes to them.
void BaseOptionsMenu::build() {
    if (!title) title = "Options";
    if (!rpcTitle) rpcTitle = "Options Menu";
    DiscordClient::changePresence(*rpcTitle, std::nullopt);

    add(OptionsBackground::make());

    grpOptions = makeRef<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    grpTexts = makeRef<FlxTypedGroup<AttachedText>>();
    add(grpTexts);
    checkboxGroup = makeRef<FlxTypedGroup<CheckboxThingie>>();
    add(checkboxGroup);

    descBox = makeRef<FlxSprite>();
    // One black pixel, which changeSelection stretches to fit the description.
    descBox->makeGraphic(1, 1, 0xFF000000);
    descBox->setAlpha(0.6);
    add(descBox);

    auto titleText = makeRef<Alphabet>(0, 0, *title, true, false, 0.05, 0.6);
    titleText->setX(titleText->x + 60);
    titleText->setY(titleText->y + 40);
    titleText->setAlpha(0.4);
    add(titleText);

    descText = makeRef<FlxText>(50, 600, 1180, "", 32);
    descText->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, "center", FlxTextBorderStyle::OUTLINE, 0xFF000000);
    descText->scrollFactor->set(0, 0);
    descText->setBorderSize(2.4);
    add(descText);

    for (std::size_t i = 0; i < optionsArray.size(); ++i) buildRow(static_cast<int>(i), optionsArray[i]);

    changeSelection(0);
    reloadCheckboxes();
}

void BaseOptionsMenu::buildRow(int index, const Ref<Option>& option) {
    auto label = makeRef<Alphabet>(0, 70 * index, option->name, false, false);
    label->isMenuItem = true;
    label->setX(label->x + 300);
    label->xAdd = 200;
    label->targetY = index;
    grpOptions->add(label);

    // The option's type decides the row's shape. A box starts ticked only if the value equals
    // true.
    if (option->get_type() == "bool") {
        auto box = makeRef<CheckboxThingie>(label->x - 105, label->y, option->getValue() == Value(true));
        box->sprTracker = label;
        box->ID = index;
        checkboxGroup->add(box);
    } else {
        // A value row sits 80 further left than a bool row, so its xAdd falls from 200 to 120.
        label->setX(label->x - 80);
        label->xAdd -= 80;
        auto value = makeRef<AttachedText>(OptionRow::valueToText(option->getValue()), label->getWidth() + 80);
        value->sprTracker = label;
        value->copyAlpha = true;
        value->ID = index;
        grpTexts->add(value);
        option->setChild(value);
    }
    // Only the first row that asks for the preview creates it, still hidden; changeSelection then
    // shows or hides it for the selected row.
    if (option->showBoyfriend && !boyfriend) reloadBoyfriend();
    updateTextFrom(option);
}

// Null options are dropped here, because buildRow uses its option unchecked.
void BaseOptionsMenu::addOption(const Ref<Option>& option) {
    if (option) optionsArray.push_back(option);
}

void BaseOptionsMenu::changeSelection(int change) {
    Ref<Option> selected =
        OptionRowInput::select(optionsArray, curSelected, change, *grpOptions, *grpTexts, holdTime, holdValue);
    // With no row selected, the description, preview and curOption stay as they were.
    if (!selected) return;

    descText->setText(selected->description);
    descText->screenCenter(FlxAxes::Y);
    // The text is centred afresh before the shift, so repeated moves don't add up. The box then
    // frames it: a text 1180 wide and 40 high gets a box of 1200 by 65.
    descText->y += 270;
    descBox->setPosition(descText->x - 10, descText->y - 10);
    descBox->setGraphicSize(toInt32(descText->getWidth() + 20), toInt32(descText->getHeight() + 25));
    descBox->updateHitbox();

    if (boyfriend) boyfriend->visible = selected->showBoyfriend;
    curOption = selected;
    OptionRowInput::playSound("scrollMenu");
}

void BaseOptionsMenu::updateTextFrom(const Ref<Option>& option) {
    if (option) option->set_text(option->valueText());
}

void BaseOptionsMenu::reloadCheckboxes() { OptionRowInput::reloadCheckboxes(*checkboxGroup, optionsArray); }

// Replaces the preview, taking the old one out of the page before destroying it. The new one
// inherits its visibility, or starts hidden if there was none.
void BaseOptionsMenu::reloadBoyfriend() {
    bool wasVisible = false;
    if (boyfriend) {
        wasVisible = boyfriend->visible;
        boyfriend->kill();
        remove(boyfriend, false);
        boyfriend->destroy();
    }
    boyfriend = makeRef<Character>(840, 170, "bf", true);
    boyfriend->setGraphicSize(toInt32(boyfriend->width * 0.75));
    boyfriend->updateHitbox();
    boyfriend->dance();
    // Index 1 is just after the background, so the preview is drawn behind the rows although it is
    // created after them.
    insert(1, boyfriend);
    boyfriend->visible = wasVisible;
}

void BaseOptionsMenu::clearHold() { OptionRowInput::clearHold(holdTime); }

void BaseOptionsMenu::update(double elapsed) {
    Ref<Controls> input = controls();
    if (input) {
        if (input->get_UI_UP_P()) changeSelection(-1);
        if (input->get_UI_DOWN_P()) changeSelection(1);
        if (input->get_BACK()) {
            // The rest of the frame still runs.
            close();
            OptionRowInput::playSound("cancelMenu");
        }
        // nextAccept drops by one per update, so from 5 the first five updates skip this block and
        // the sixth runs it. Moving and BACK don't wait. A move made above has already changed
        // curOption, so the edit applies to the new row.
        if (nextAccept <= 0 && curOption) {
            OptionRowInput::Hooks hooks;
            hooks.updateText = [](OptionRow& row) { row.set_text(row.valueText()); };
            hooks.reloadCheckboxes = [this] { reloadCheckboxes(); };
            hooks.clearHold = [this] { clearHold(); };
            OptionRowInput::run(*curOption, *input, elapsed, holdTime, holdValue, hooks);
            if (input->get_RESET()) resetRows();
        }
    }
    if (boyfriend && boyfriend->animation && boyfriend->animation->curAnim && boyfriend->animation->curAnim->finished)
        boyfriend->dance();
    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}

// Passes the whole page's rows, not just the selected one.
void BaseOptionsMenu::resetRows() {
    OptionRowInput::resetRows(optionsArray, [this] { reloadCheckboxes(); });
}

void BaseOptionsMenu::destroy() {
    if (destroyed()) return;
    // Clearing curOption also makes update skip its editing block.
    curOption = nullptr;
    OptionRowInput::releaseRows(optionsArray);
    boyfriend = nullptr;
    MusicBeatSubstate::destroy();
}
