/*
 * Builds one label per gameplay modifier, ties it to a check box or a value text, then lets the
 * player edit the selected row. On an update the selection moves first, then curOption goes to
 * OptionRowInput, which reports back through hooks for the texts, the boxes and the hold time.
 * Edits land in ClientPrefs::gameplaySettings at once through the rows, so BACK only has to write
 * the settings out. A row's label, box and text share its position in optionsArray, so that array
 * must keep its order once the rows are built.
 */
#include "GameplayChangersSubstate.h"

#include "Alphabet.h"
#include "AttachedText.h"
#include "CheckboxThingie.h"
#include "ClientPrefs.h"
#include "GameplayOption.h"
#include "core/ClassBuilder.h"
#include "options/OptionRowInput.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"

namespace {

// These labels double as lookup keys: the hooks in handleRow and resetRows find the two linked
// rows by them, so the rows must be created with the same constants.
constexpr const char* SCROLL_TYPE = "Scroll Type";
constexpr const char* SCROLL_SPEED = "Scroll Speed";

}  // namespace

REFLECT_CLASS(GameplayChangersSubstate, "GameplayChangersSubstate", MusicBeatSubstate) {
    c.field("curOption", &GameplayChangersSubstate::curOption);
    c.field("curSelected", &GameplayChangersSubstate::curSelected);
    c.field("optionsArray", &GameplayChangersSubstate::optionsArray);
    c.field("grpOptions", &GameplayChangersSubstate::grpOptions);
    c.field("checkboxGroup", &GameplayChangersSubstate::checkboxGroup);
    c.field("grpTexts", &GameplayChangersSubstate::grpTexts);
    c.field("nextAccept", &GameplayChangersSubstate::nextAccept);
    c.field("holdTime", &GameplayChangersSubstate::holdTime);
    c.field("holdValue", &GameplayChangersSubstate::holdValue);
    c.method("getOptions", &GameplayChangersSubstate::getOptions);
    c.method("getOptionByName", &GameplayChangersSubstate::getOptionByName);
    c.method("changeSelection", &GameplayChangersSubstate::changeSelection, {0});
    c.method("updateTextFrom", &GameplayChangersSubstate::updateTextFrom);
    c.method("reloadCheckboxes", &GameplayChangersSubstate::reloadCheckboxes);
    c.method("clearHold", &GameplayChangersSubstate::clearHold);
}

GameplayChangersSubstate::GameplayChangersSubstate() {
    auto background = makeRef<FlxSprite>();
    background->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
    background->setAlpha(0.6);
    add(background);

    // The three groups must exist before buildRow and changeSelection, which dereference them.
    // They are added after the background so that they draw over it.
    grpOptions = makeRef<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    grpTexts = makeRef<FlxTypedGroup<AttachedText>>();
    add(grpTexts);
    checkboxGroup = makeRef<FlxTypedGroup<CheckboxThingie>>();
    add(checkboxGroup);

    getOptions();
    for (std::size_t i = 0; i < optionsArray.size(); ++i) buildRow(static_cast<int>(i), optionsArray[i]);

    // Sets curOption for the first time; until it is set, handleRow returns without doing
    // anything.
    changeSelection(0);
    reloadCheckboxes();
}

// Appends without clearing, so a second call would double the rows.
void GameplayChangersSubstate::getOptions() {
    optionsArray.push_back(makeRef<GameplayOption>(SCROLL_TYPE, "scrolltype", "string", "multiplicative",
                                                   std::vector<std::string>{"multiplicative", "constant"}));

    auto speed = makeRef<GameplayOption>(SCROLL_SPEED, "scrollspeed", "float", 1);
    speed->scrollSpeed = 1.5;
    speed->minValue = 0.5;
    speed->changeValue = 0.1;
    // Reads the scroll type through back(), so that row must be the last one pushed at this point.
    // Without the clamp, merely opening the overlay does not lower a stored speed: a 4 under
    // "multiplicative" stays 4 here.
    applyScrollType(*speed, OptionRow::valueToText(optionsArray.back()->getValue()), false);
    optionsArray.push_back(speed);

    auto gain = makeRef<GameplayOption>("Health Gain Multiplier", "healthgain", "float", 1);
    gain->scrollSpeed = 2.5;
    gain->minValue = 0;
    gain->maxValue = 5;
    gain->changeValue = 0.1;
    gain->displayFormat = "%vX";
    optionsArray.push_back(gain);

    auto loss = makeRef<GameplayOption>("Health Loss Multiplier", "healthloss", "float", 1);
    loss->scrollSpeed = 2.5;
    loss->minValue = 0.5;
    loss->maxValue = 5;
    loss->changeValue = 0.1;
    loss->displayFormat = "%vX";
    optionsArray.push_back(loss);

    optionsArray.push_back(makeRef<GameplayOption>("Instakill on Miss", "instakill", "bool", false));
    optionsArray.push_back(makeRef<GameplayOption>("Practice Mode", "practice", "bool", false));
    optionsArray.push_back(makeRef<GameplayOption>("Botplay", "botplay", "bool", false));
}

// The index sets the label's start height (row 3 at y 210) and its targetY, and becomes the ID of
// the box or text, linking it back to optionsArray.
void GameplayChangersSubstate::buildRow(int index, const Ref<GameplayOption>& option) {
    auto label = makeRef<Alphabet>(0, 70 * index, option->name, true, false, 0.05, 0.8);
    label->isMenuItem = true;
    label->setX(label->x + 300);
    label->xAdd = 120;
    label->targetY = index;
    grpOptions->add(label);

    if (option->get_type() == "bool") {
        auto box = makeRef<CheckboxThingie>(label->x - 105, label->y, option->getValue() == Value(true));
        box->sprTracker = label;
        box->offsetY = -60;
        box->ID = index;
        checkboxGroup->add(box);
        // Makes room for the box: the label's xAdd goes from 120 to 200.
        label->xAdd += 80;
    } else {
        auto value = makeRef<AttachedText>(OptionRow::valueToText(option->getValue()), label->getWidth() + 80, 0,
                                           true, 0.8);
        value->sprTracker = label;
        value->copyAlpha = true;
        value->ID = index;
        grpTexts->add(value);
        option->setChild(value);
    }
    updateTextFrom(option);
}

Ref<GameplayOption> GameplayChangersSubstate::getOptionByName(const std::string& name) const {
    for (const auto& option : optionsArray)
        if (option && option->name == name) return option;
    return nullptr;
}

void GameplayChangersSubstate::changeSelection(int change) {
    // A null result means nothing was selected; curOption then stays as it was and no sound plays.
    Ref<GameplayOption> selected =
        OptionRowInput::select(optionsArray, curSelected, change, *grpOptions, *grpTexts, holdTime, holdValue);
    if (!selected) return;
    curOption = selected;
    OptionRowInput::playSound("scrollMenu");
}

void GameplayChangersSubstate::updateTextFrom(const Ref<GameplayOption>& option) {
    if (option) option->set_text(option->valueText());
}

void GameplayChangersSubstate::reloadCheckboxes() { OptionRowInput::reloadCheckboxes(*checkboxGroup, optionsArray); }

void GameplayChangersSubstate::clearHold() { OptionRowInput::clearHold(holdTime); }

void GameplayChangersSubstate::applyScrollType(GameplayOption& speed, const std::string& scrollType,
                                               bool clampToMax) {
    if (scrollType == "constant") {
        speed.displayFormat = "%v";
        speed.maxValue = 6;
    } else {
        speed.displayFormat = "%vX";
        speed.maxValue = 3;
        // Lowers a speed that was legal under "constant": a stored 5 becomes 3, while 2.5 is kept.
        // The number check keeps toFloat away from values of another kind.
        if (clampToMax && speed.getValue().isNumber() && speed.getValue().toFloat() > 3) speed.setValue(3);
    }
    // Comes last so that the text is made from the new format and the lowered value.
    speed.set_text(speed.valueText());
}

void GameplayChangersSubstate::update(double elapsed) {
    Ref<Controls> input = controls();
    if (input) {
        if (input->get_UI_UP_P()) changeSelection(-1);
        if (input->get_UI_DOWN_P()) changeSelection(1);
        if (input->get_BACK()) {
            // The rest of the frame still runs.
            close();
            ClientPrefs::saveSettings();
            OptionRowInput::playSound("cancelMenu");
        }
        // The count is tested before it is lowered, so a start value of 5 skips five updates and
        // the sixth is the first to handle the row. Selection and BACK above do not wait for it.
        if (nextAccept <= 0) {
            handleRow(elapsed);
            if (input->get_RESET()) resetRows();
        }
    }
    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}

void GameplayChangersSubstate::handleRow(double elapsed) {
    Ref<Controls> input = controls();
    if (!curOption || !input) return;
    OptionRowInput::Hooks hooks;
    // Changing the scroll type moves the limits of another row, so the speed row is adjusted right
    // after the press, this time with the clamp.
    hooks.afterPress = [this](OptionRow& row) {
        if (row.name != SCROLL_TYPE) return;
        if (Ref<GameplayOption> speed = getOptionByName(SCROLL_SPEED))
            applyScrollType(*speed, OptionRow::valueToText(row.getValue()), true);
    };
    hooks.updateText = [](OptionRow& row) { row.set_text(row.valueText()); };
    hooks.reloadCheckboxes = [this] { reloadCheckboxes(); };
    hooks.clearHold = [this] { clearHold(); };
    OptionRowInput::run(*curOption, *input, elapsed, holdTime, holdValue, hooks);
}

void GameplayChangersSubstate::resetRows() {
    OptionRowInput::resetRows(optionsArray, [this] { reloadCheckboxes(); }, [](OptionRow& row) {
        // The downcast holds because optionsArray contains only GameplayOption rows.
        if (row.name == SCROLL_SPEED) applyScrollType(static_cast<GameplayOption&>(row), "", true);
    });
}

void GameplayChangersSubstate::destroy() {
    // A repeated call must stop here, before the rows are released again.
    if (destroyed()) return;
    curOption = nullptr;
    OptionRowInput::releaseRows(optionsArray);
    MusicBeatSubstate::destroy();
}
