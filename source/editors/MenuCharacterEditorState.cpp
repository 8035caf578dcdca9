/*
 * Edits one menu character record and previews it on one of three character slots. The record,
 * characterFile, is the shared state: text fields, the stepper, the checkbox and the arrow keys
 * write into it, and reloadSelectedCharacter and updateOffset draw the chosen slot from it.
 * Choosing another slot keeps the record and shows it there instead. Loading replaces the record
 * and then refreshes the widgets from it, while saving hands the same record to the file dialog.
 * create must set the record before it builds the panels, since the fields take their first texts
 * from it.
 */
#include "editors/MenuCharacterEditorState.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "DiscordClient.h"
#include "MenuCharacter.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "editors/MasterEditorMenu.h"
#include "editors/TextEntryGuard.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "openfl/net/FileReference.h"

// The names here are what calls and field reads by name use, so renaming a member in C++ must
// leave its string as it is.
REFLECT_CLASS(MenuCharacterEditorState, "editors.MenuCharacterEditorState", MusicBeatState) {
    using M = MenuCharacterEditorState;
    c.field("grpWeekCharacters", &M::grpWeekCharacters);
    c.field("characterFile", &M::characterFile);
    c.field("txtOffsets", &M::txtOffsets);
    c.field("defaultCharacters", &M::defaultCharacters);
    c.field("curTypeSelected", &M::curTypeSelected);
    c.field("UI_typebox", &M::UI_typebox);
    c.field("UI_mainbox", &M::UI_mainbox);
    c.field("opponentCheckbox", &M::opponentCheckbox);
    c.field("boyfriendCheckbox", &M::boyfriendCheckbox);
    c.field("girlfriendCheckbox", &M::girlfriendCheckbox);
    c.field("imageInputText", &M::imageInputText);
    c.field("idleInputText", &M::idleInputText);
    c.field("confirmInputText", &M::confirmInputText);
    c.field("confirmDescText", &M::confirmDescText);
    c.field("scaleStepper", &M::scaleStepper);
    c.field("flipXCheckbox", &M::flipXCheckbox);
    c.field("_file", &M::_file);
    c.method("reloadSelectedCharacter", &M::reloadSelectedCharacter);
    c.method("updateOffset", &M::updateOffset);
    c.method("updateCharTypeBox", &M::updateCharTypeBox);
    c.method("updateCharacters", &M::updateCharacters);
    c.method("loadCharacter", &M::loadCharacter);
    c.method("saveCharacter", &M::saveCharacter);
}

using M = MenuCharacterEditorState;

namespace {

// The order is shared with the three checkboxes and the numbers given to chooseSlot: 0, 1 and 2.
// BOYFRIEND_SLOT is the index of "bf" in this list.
const std::vector<std::string> DEFAULT_CHARACTERS = {"dad", "bf", "gf"};
constexpr int BOYFRIEND_SLOT = 1;
constexpr unsigned int BAND_COLOR = 0xFFF9CF51;
// The band covers y from 56 to 442, which leaves the offset text above it and the buttons and
// panels below.
constexpr double BAND_Y = 56;
constexpr int BAND_HEIGHT = 386;
constexpr double SLOT_DROP = 70;
constexpr double UNCHOSEN_ALPHA = 0.2;
constexpr double PANEL_HEIGHT = 180;
constexpr double PANEL_MARGIN = 50;
constexpr double MIN_SCALE = 0.1;
constexpr double MAX_SCALE = 30;

// The one check a loaded file must pass: both prefixes present as texts.
constexpr EditorFileDialog::RequiredKey REQUIRED_KEYS[] = {
    {"idle_anim", EditorFileDialog::Holds::String},
    {"confirm_anim", EditorFileDialog::Holds::String},
};

std::string textOf(const Value& record, std::string_view key) {
    // A key that holds something other than a text reads as an empty string, so a loaded file with
    // a number for its image does not fail here.
    const Value& v = record.get(key);
    return v.isString() ? v.asString() : std::string();
}

// An entry of `position` moved by step: whole numbers stay whole (and
// saturate), a fractional one read from a file stays fractional.
Value moved(const Value& entry, int step) {
    // The sum is made in 64 bits, so it cannot overflow before it is narrowed: 5 moved by -10
    // gives the integer -5, while 2.5 moved by 10 gives 12.5.
    if (entry.isInt()) return Value(toInt32(static_cast<std::int64_t>(entry.asInt()) + step));
    return Value(entry.asFloat() + step);
}

// A label 18 pixels above its field, as every panel has them; dark, as the
// widgets' own labels are, to read on the light panel.
Ref<FlxText> panelLabel(double x, double y, const std::string& text) {
    // A width of 0 lets the text size its own field, so a long label stays on one line.
    auto label = makeRef<FlxText>(x, y, 0, text);
    label->setColor(0xFF000000);
    return label;
}

}  // namespace

// Each editor gets its own copy of the list, so a change made to the field by name does not reach
// the constant.
MenuCharacterEditorState::MenuCharacterEditorState() : defaultCharacters(DEFAULT_CHARACTERS) {}

// Wraps a widget's callback so that it holds the editor weakly. The editor owns the widgets and
// the widgets own their callbacks, so a strong reference would form a cycle that keeps the editor
// alive after it is left. The lock keeps it alive for the length of one action, and a callback
// that comes later does nothing.
std::function<void()> MenuCharacterEditorState::whileAlive(std::function<void(MenuCharacterEditorState&)> action) {
    WeakRef<MenuCharacterEditorState> weak = weakSelf<MenuCharacterEditorState>();
    return [weak, action = std::move(action)] {
        if (Ref<MenuCharacterEditorState> self = weak.lock()) action(*self);
    };
}

Ref<FlxState> MenuCharacterEditorState::newInstance() const { return makeRef<MenuCharacterEditorState>(); }

// Builds a new record and a new position array on every call, so two editors never share one. The
// keys are the ones that the widgets and the preview read later.
Value MenuCharacterEditorState::newCharacterFile() {
    return Value(ValueRecord::make({
        {"idle_anim", "M Dad Idle"},
        {"image", "Menu_Dad"},
        {"position", Value(ValueArray::make({0, 0}))},
        {"flipX", false},
        {"scale", 1},
        {"confirm_anim", "M Dad Idle"},
    }));
}

std::string MenuCharacterEditorState::suggestedFileName(std::string_view imageName) {
    const std::string trimmed = StringTools::trim(std::string(imageName));
    // Only what follows the last underscore is kept: "Menu_Dad" becomes "Dad", then "dad" and
    // "dad.json". A name without an underscore is used whole, and "Menu_Big Guy" ends as
    // "bigguy.json".
    const std::size_t cut = trimmed.rfind('_');
    std::string name = cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which bytes outside ASCII can be where char is signed.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    std::erase(name, ' ');
    // The dialog proposes only the last path segment, with no character a
    // file name may not hold.
    return EditorFileDialog::suggestedFileName(name + ".json");
}

std::string MenuCharacterEditorState::recordText(std::string_view key) const { return textOf(characterFile, key); }

void MenuCharacterEditorState::sendPresence() const {
    DiscordClient::changePresence("Menu Character Editor", "Editting: " + recordText("image"));
}

void MenuCharacterEditorState::create() {
    // Comes first because the presence text and the input fields below read the record.
    characterFile = newCharacterFile();
    sendPresence();

    grpWeekCharacters = makeRef<FlxTypedGroup<MenuCharacter>>();
    for (std::size_t i = 0; i < defaultCharacters.size() && i < 3; ++i) {
        // The slots stand a quarter of the screen width apart: at a width of 1280 their x values
        // are 170, 490 and 810.
        auto slot = makeRef<MenuCharacter>(FlxG::width * 0.25 * static_cast<double>(i + 1) - 150,
                                           defaultCharacters[i]);
        slot->y += SLOT_DROP;
        slot->setAlpha(UNCHOSEN_ALPHA);
        grpWeekCharacters->add(slot);
    }

    auto band = makeRef<FlxSprite>(0, BAND_Y);
    band->makeGraphic(FlxG::width, BAND_HEIGHT, BAND_COLOR);
    add(band);
    // Added after the band, since members draw in the order they were added and the band would
    // otherwise cover the characters.
    add(grpWeekCharacters);

    txtOffsets = makeRef<FlxText>(20, 10, 0, "[0, 0]", 32);
    txtOffsets->setFormat("VCR OSD Mono", 32, 0xFFFFFFFF, "center", FlxTextBorderStyle::NONE);
    txtOffsets->setAlpha(0.7);
    add(txtOffsets);

    auto help = makeRef<FlxText>(0, 540, FlxG::width,
                                 "Arrow Keys - Change Offset (Hold shift for 10x speed)\n"
                                 "\t\t\t\n"
                                 "Space - Play \"Start Press\" animation (Boyfriend Character Type)",
                                 16);
    help->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, "center", FlxTextBorderStyle::NONE);
    help->scrollFactor->set(0, 0);
    add(help);

    addEditorBox();
    // The editor menu hides the pointer, so it has to be shown again for the panels.
    if (FlxG::mouse) FlxG::mouse->visible = true;
    // Needs the slots, the checkboxes and the offset text to exist. It ticks the first box, loads
    // the record into the preview and replaces the offset text's starting value.
    updateCharTypeBox();
    MusicBeatState::create();
}

void MenuCharacterEditorState::addEditorBox() {
    UI_typebox = makeRef<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Character Type", "Character Type"}},
                                       true);
    UI_typebox->resize(120, PANEL_HEIGHT);
    // Placed from the bottom edge: on a screen 720 high both panels start at 490, which is 180 of
    // height and 50 of margin up.
    UI_typebox->setPosition(100, FlxG::height - PANEL_HEIGHT - PANEL_MARGIN);
    UI_typebox->scrollFactor->set(0, 0);
    addTypeUI();
    add(UI_typebox);

    UI_mainbox =
        makeRef<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Character", "Character"}}, true);
    UI_mainbox->resize(240, PANEL_HEIGHT);
    UI_mainbox->setPosition(FlxG::width - 240 - 100, FlxG::height - PANEL_HEIGHT - PANEL_MARGIN);
    UI_mainbox->scrollFactor->set(0, 0);
    addCharacterUI();
    add(UI_mainbox);

    auto loadButton = makeRef<FlxUIButton>(0, 480, "Load Character", whileAlive([](M& e) { e.loadCharacter(); }));
    // Both buttons are centred and then moved 60 pixels to either side, so their positions stay
    // 120 apart at any screen width.
    loadButton->screenCenter(FlxAxes::X);
    loadButton->x -= 60;
    add(loadButton);

    auto saveButton = makeRef<FlxUIButton>(0, 480, "Save Character", whileAlive([](M& e) { e.saveCharacter(); }));
    saveButton->screenCenter(FlxAxes::X);
    saveButton->x += 60;
    add(saveButton);
}

void MenuCharacterEditorState::addTypeUI() {
    auto page = makeRef<FlxUI>();
    // The page's name must equal the name of its tab, as the tab menu pairs a group with a tab by
    // name; the Character page follows the same rule.
    page->name = "Character Type";

    // A click always chooses its slot: updateCharTypeBox ticks exactly that box again.
    opponentCheckbox =
        makeRef<FlxUICheckBox>(10, 20, "", "", "Opponent", 100, std::vector<Value>{}, whileAlive([](M& e) { e.chooseSlot(0); }));
    boyfriendCheckbox = makeRef<FlxUICheckBox>(10, opponentCheckbox->y + 40, "", "", "Boyfriend", 100,
                                               std::vector<Value>{}, whileAlive([](M& e) { e.chooseSlot(1); }));
    girlfriendCheckbox = makeRef<FlxUICheckBox>(10, boyfriendCheckbox->y + 40, "", "", "Girlfriend", 100,
                                                std::vector<Value>{}, whileAlive([](M& e) { e.chooseSlot(2); }));

    page->add(opponentCheckbox);
    page->add(boyfriendCheckbox);
    page->add(girlfriendCheckbox);
    UI_typebox->addGroup(page);
}

void MenuCharacterEditorState::addCharacterUI() {
    auto page = makeRef<FlxUI>();
    page->name = "Character";

    // Each field takes its y from the one above, giving 20, 55 and 90 and then 120 for the
    // checkbox, so moving the first one moves the whole column.
    imageInputText = makeRef<FlxUIInputText>(10, 20, 80, recordText("image"), 8);
    // Fields in this list hold back the editor's keys while they are typed in. A new text field
    // has to join it, or SPACE and the arrows would act on the preview during typing.
    blockPressWhileTypingOn.push_back(imageInputText);
    idleInputText = makeRef<FlxUIInputText>(10, imageInputText->y + 35, 100, recordText("idle_anim"), 8);
    blockPressWhileTypingOn.push_back(idleInputText);
    confirmInputText = makeRef<FlxUIInputText>(10, idleInputText->y + 35, 100, recordText("confirm_anim"), 8);
    blockPressWhileTypingOn.push_back(confirmInputText);

    flipXCheckbox = makeRef<FlxUICheckBox>(10, confirmInputText->y + 30, "", "", "Flip X", 100, std::vector<Value>{},
                                           whileAlive([](M& e) { e.flipFromCheckbox(); }));

    auto reloadButton = makeRef<FlxUIButton>(140, flipXCheckbox->y, "Reload Char", whileAlive([](M& e) { e.reloadSelectedCharacter(); }));
    // Steps by 0.05 from 1, kept between 0.1 and 30 and shown with two decimals.
    scaleStepper = makeRef<FlxUINumericStepper>(140, imageInputText->y, 0.05, 1, MIN_SCALE, MAX_SCALE, 2);
    // Kept as a member, unlike the other labels, because it is shown and hidden together with its
    // field when the slot changes.
    confirmDescText = panelLabel(10, confirmInputText->y - 18, "Start Press animation on the .XML:");

    page->add(panelLabel(10, imageInputText->y - 18, "Image file name:"));
    page->add(panelLabel(10, idleInputText->y - 18, "Idle animation on the .XML:"));
    page->add(panelLabel(scaleStepper->x, scaleStepper->y - 18, "Scale:"));
    page->add(flipXCheckbox);
    page->add(reloadButton);
    page->add(confirmDescText);
    page->add(imageInputText);
    page->add(idleInputText);
    page->add(confirmInputText);
    page->add(scaleStepper);
    UI_mainbox->addGroup(page);
}

// Sets the flip on the sprite and in the record, so the preview follows at once without loading
// the sheet again. The record's value is what a later reload and a save use.
void MenuCharacterEditorState::flipFromCheckbox() {
    const bool flipped = flipXCheckbox && flipXCheckbox->checked();
    if (Ref<MenuCharacter> slot = selectedSlot()) slot->flipX = flipped;
    if (characterFile.isRecord()) characterFile.asRecord()->set("flipX", flipped);
}

void MenuCharacterEditorState::chooseSlot(int slot) {
    // The index is stored unchecked; the methods that use it test its range.
    curTypeSelected = slot;
    updateCharTypeBox();
}

void MenuCharacterEditorState::updateCharTypeBox() {
    const Ref<FlxUICheckBox> boxes[] = {opponentCheckbox, boyfriendCheckbox, girlfriendCheckbox};
    // All boxes are cleared before one is ticked, which makes three separate checkboxes behave as
    // one choice. An index outside 0 to 2 leaves them all clear.
    for (const auto& box : boxes)
        if (box) box->setChecked(false);
    if (curTypeSelected >= 0 && curTypeSelected < 3 && boxes[curTypeSelected])
        boxes[curTypeSelected]->setChecked(true);
    updateCharacters();
}

void MenuCharacterEditorState::updateCharacters() {
    if (grpWeekCharacters) {
        // The shorter of the two lists sets the count, as defaultCharacters can be changed by
        // name.
        const std::size_t count = std::min(grpWeekCharacters->members.size(), defaultCharacters.size());
        for (std::size_t i = 0; i < count; ++i)
            if (const auto& slot = grpWeekCharacters->members[i]) slot->changeCharacter(defaultCharacters[i]);
    }
    // Has to follow the loop, so that the edited record and not the default character is what the
    // chosen slot ends up with.
    reloadSelectedCharacter();
}

Ref<MenuCharacter> MenuCharacterEditorState::selectedSlot() const {
    // The negative test comes before the cast, which would turn -1 into a huge index. A null
    // result means there is no such slot, and callers then leave the preview alone.
    if (!grpWeekCharacters || curTypeSelected < 0) return nullptr;
    const auto index = static_cast<std::size_t>(curTypeSelected);
    return index < grpWeekCharacters->members.size() ? grpWeekCharacters->members[index] : nullptr;
}

// Rebuilds the chosen slot from the record alone: sheet, animations, flip, scale and offset. Texts
// typed since the last reload therefore show up now, whichever control asked for the reload.
void MenuCharacterEditorState::reloadSelectedCharacter() {
    Ref<MenuCharacter> slot = selectedSlot();
    if (!slot) return;
    slot->setAlpha(1);
    // A missing or refused sheet leaves the slot without frames.
    slot->setFrames(Paths::getSparrowAtlas("menucharacters/" + recordText("image")));
    // Animations are added after setFrames because new frames discard the sprite's old animations,
    // and the prefixes are looked up in the new sheet.
    slot->animation->addByPrefix("idle", recordText("idle_anim"), 24, true);
    // Only the boyfriend slot gets a confirm animation. It does not loop, so it can finish, which
    // update relies on to return to idle.
    if (curTypeSelected == BOYFRIEND_SLOT) slot->animation->addByPrefix("confirm", recordText("confirm_anim"), 24, false);
    slot->flipX = MenuCharacter::readFlipX(characterFile);

    const double factor = MenuCharacter::readScale(characterFile);
    slot->scale->set(factor, factor);
    // Recomputes the hitbox for the new scale and also overwrites the sprite's offset, which is
    // why updateOffset has to run after it.
    slot->updateHitbox();
    slot->animation->play("idle");

    const bool boyfriend = curTypeSelected == BOYFRIEND_SLOT;
    if (confirmDescText) confirmDescText->visible = boyfriend;
    if (confirmInputText) confirmInputText->visible = boyfriend;
    updateOffset();
    sendPresence();
}

std::string MenuCharacterEditorState::offsetText(const Value& record) {
    // Both entries go through the same reader as the preview, so text and sprite agree. Whole
    // numbers print without a fraction, as in "[10,-3]".
    return "[" + Std::string(MenuCharacter::readPositionEntry(record, 0)) + "," +
           Std::string(MenuCharacter::readPositionEntry(record, 1)) + "]";
}

void MenuCharacterEditorState::movePosition(Value& record, std::size_t entry, int step) {
    // A record that is not one, or an entry other than 0 (x) and 1 (y), is left unchanged.
    if (!record.isRecord() || entry > 1) return;
    Value pair[2] = {MenuCharacter::readPositionEntry(record, 0), MenuCharacter::readPositionEntry(record, 1)};
    pair[entry] = moved(pair[entry], step);
    // Stores a new array of exactly two entries instead of editing the old one in place, so
    // further entries from a loaded file are dropped by the first move.
    record.asRecord()->set("position", Value(ValueArray::make({pair[0], pair[1]})));
}

// The returned view stays valid because the array behind it lives as long as the program.
std::span<const EditorFileDialog::RequiredKey> MenuCharacterEditorState::requiredKeys() { return REQUIRED_KEYS; }

// Applies the record's position to both the sprite and the text; without a chosen slot the text is
// still refreshed.
void MenuCharacterEditorState::updateOffset() {
    if (Ref<MenuCharacter> slot = selectedSlot())
        slot->offset->set(MenuCharacter::readPositionEntry(characterFile, 0).asFloat(),
                          MenuCharacter::readPositionEntry(characterFile, 1).asFloat());
    if (txtOffsets) txtOffsets->setText(offsetText(characterFile));
}

void MenuCharacterEditorState::nudgeOffset(std::size_t entry, int step) {
    movePosition(characterFile, entry, step);
    updateOffset();
}

void MenuCharacterEditorState::getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                                        const std::vector<Value>& params) {
    (void)data;
    (void)params;
    // The branches below write through asRecord, so nothing is handled unless the value is a
    // record.
    if (!characterFile.isRecord()) return;
    if (id == FlxUIInputText::CHANGE_EVENT) {
        auto field = refCast<FlxUIInputText>(sender);
        if (!field) return;
        // The preview takes the new text at the next reload.
        if (field == imageInputText) characterFile.asRecord()->set("image", field->text());
        else if (field == idleInputText) characterFile.asRecord()->set("idle_anim", field->text());
        else if (field == confirmInputText) characterFile.asRecord()->set("confirm_anim", field->text());
    } else if (id == FlxUINumericStepper::CHANGE_EVENT) {
        auto stepper = refCast<FlxUINumericStepper>(sender);
        // Steppers other than the scale one are ignored.
        if (!stepper || stepper != scaleStepper) return;
        characterFile.asRecord()->set("scale", stepper->value());
        // The scale needs a reload at once because the hitbox and offset depend on it. This also
        // brings any text typed before into the preview.
        reloadSelectedCharacter();
    }
}

void MenuCharacterEditorState::update(double elapsed) {
    // The scale stepper's own field takes typing too: it holds the keys back as the input texts do.
    const Ref<FlxUINumericStepper> steppers[] = {scaleStepper};
    const bool typing = TextEntryGuard::blocksKeys(*this, {blockPressWhileTypingOn, steppers});
    if (!typing) {
        if (!leaving_ && FlxG::keys->justPressed(FlxKey::ESCAPE)) {
            // Set before the switch is asked for, so a second ESC while this state is still
            // updating does not ask again.
            leaving_ = true;
            MasterEditorMenu::returnFromEditor();
        }

        const int step = FlxG::keys->pressed(FlxKey::SHIFT) ? 10 : 1;
        // The sprite's offset is subtracted from its position when drawn, so LEFT raises x and UP
        // raises y: with SHIFT held, LEFT takes [0,0] to [10,0] and the character moves 10 pixels
        // left.
        if (FlxG::keys->justPressed(FlxKey::LEFT)) nudgeOffset(0, step);
        if (FlxG::keys->justPressed(FlxKey::RIGHT)) nudgeOffset(0, -step);
        if (FlxG::keys->justPressed(FlxKey::UP)) nudgeOffset(1, step);
        if (FlxG::keys->justPressed(FlxKey::DOWN)) nudgeOffset(1, -step);

        // Limited to the boyfriend slot, the only one for which a reload adds the confirm
        // animation. The forced play restarts it when SPACE is pressed again midway.
        if (FlxG::keys->justPressed(FlxKey::SPACE) && curTypeSelected == BOYFRIEND_SLOT)
            if (Ref<MenuCharacter> boyfriend = selectedSlot()) boyfriend->animation->play("confirm", true);
    }

    // A finished confirm goes back to the idle loop, also while typing.
    if (grpWeekCharacters && grpWeekCharacters->members.size() > BOYFRIEND_SLOT) {
        // Looks at the boyfriend slot itself and not the selected one, so the return to idle does
        // not depend on the current choice.
        const Ref<MenuCharacter>& boyfriend = grpWeekCharacters->members[BOYFRIEND_SLOT];
        if (boyfriend && boyfriend->animation->name() == "confirm" && boyfriend->animation->finished())
            boyfriend->animation->play("idle", true);
    }

    MusicBeatState::update(elapsed);
}

void MenuCharacterEditorState::loadCharacter() {
    dialog_.load(_file, {EditorFileDialog::bind(*this, &MenuCharacterEditorState::onLoadComplete),
                         EditorFileDialog::bind(*this, &MenuCharacterEditorState::onLoadCancel),
                         EditorFileDialog::bind(*this, &MenuCharacterEditorState::onLoadError)});
}

void MenuCharacterEditorState::onLoadComplete(const Event&) {
    std::optional<Value> loaded = dialog_.takeLoaded(_file, requiredKeys());
    // When no record comes back, the current one and all widgets stay as they were.
    if (!loaded) return;
    // Taken whole: keys the editor does not know are written back on save.
    characterFile = std::move(*loaded);
    // The record is already replaced here, so the preview is built from the loaded values and the
    // widgets are then brought into line with them. The widgets are used without a test, so create
    // must have built them first.
    reloadSelectedCharacter();
    imageInputText->setText(recordText("image"));
    idleInputText->setText(recordText("idle_anim"));
    confirmInputText->setText(recordText("confirm_anim"));
    // Uses the same reader as the preview, so a file without a usable scale gives both the same
    // number.
    scaleStepper->setValue(MenuCharacter::readScale(characterFile));
    updateOffset();
    flipXCheckbox->setChecked(MenuCharacter::readFlipX(characterFile));
}

void MenuCharacterEditorState::onLoadCancel(const Event&) { dialog_.cancelLoad(_file); }

void MenuCharacterEditorState::onLoadError(const Event&) { dialog_.failLoad(_file); }

void MenuCharacterEditorState::saveCharacter() {
    // The name is suggested from the image field's text, while the content written is the record
    // itself. Without the field the name starts from an empty text and only ".json" is passed on.
    dialog_.save(_file, characterFile, suggestedFileName(imageInputText ? imageInputText->text() : ""),
                 {EditorFileDialog::bind(*this, &MenuCharacterEditorState::onSaveComplete),
                  EditorFileDialog::bind(*this, &MenuCharacterEditorState::onSaveCancel),
                  EditorFileDialog::bind(*this, &MenuCharacterEditorState::onSaveError)});
}

// Completing and cancelling end the dialog in the same way; only an error takes the failing path.
void MenuCharacterEditorState::onSaveComplete(const Event&) { dialog_.endSave(_file); }

void MenuCharacterEditorState::onSaveCancel(const Event&) { dialog_.endSave(_file); }

void MenuCharacterEditorState::onSaveError(const Event&) { dialog_.failSave(_file); }
