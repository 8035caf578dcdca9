// The character editor's "Settings" and "Character" pages, its widget
// events, and the list of characters it offers.
#include <algorithm>
#include <cmath>
#include <set>

#include "Character.h"
#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "FlxUIDropDownMenuCustom.h"
#include "HealthIcon.h"
#include "Paths.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "editors/CharacterEditorState.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "flixel/util/FlxColor.h"
#include "sys/FileSystem.h"

namespace {

// A page label: a plain text 18 pixels above the widget at (x, widgetY).
Ref<FlxText> labelAbove(double x, double widgetY, const std::string& text) {
    return makeRef<FlxText>(x, widgetY - 18, 0, text);
}

// Entry i of a list the file may have left short: 0 when missing.
template <class List>
double entryOr0(const List& list, std::size_t i) {
    return i < list.size() ? static_cast<double>(list[i]) : 0.0;
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int roundHalfUp(double value) { return toInt32(std::floor(value + 0.5)); }

}  // namespace

void CharacterEditorState::addSettingsUI() {
    auto page = makeRef<FlxUI>();
    page->name = "Settings";

    charDropDown = makeRef<FlxUIDropDownMenuCustom>(
        10, 30, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true),
        [this](const std::string& id) { chooseCharacter(id); });
    charDropDown->set_selectedLabel(daAnim);
    // Replaces the single blank entry with the characters found on disk and selects daAnim again.
    reloadCharacterDropDown();

    check_player = makeRef<FlxUICheckBox>(10, 60, "", "", "Playable Character", 100, std::vector<Value>{},
                                          [this] { togglePlayer(); });
    // A name starting with "bf" is taken to be a playable character; chooseCharacter applies the
    // same rule, so the two have to agree.
    check_player->setChecked(StringTools::startsWith(daAnim, "bf"));

    auto reloadCharacter = makeRef<FlxButton>(140, 20, "Reload Char", [this] {
        // loadChar takes the opposite of the box: a ticked "Playable Character" passes false.
        loadChar(!check_player->checked());
        reloadCharacterDropDown();
    });
    auto templateCharacter = makeRef<FlxButton>(140, 50, "Load Template", [this] { loadTemplate(); });
    templateCharacter->setColor(0xFFFF0000);
    if (templateCharacter->label) templateCharacter->label->setColor(0xFFFFFFFF);

    page->add(labelAbove(charDropDown->x, charDropDown->y, "Character:"));
    page->add(check_player);
    page->add(reloadCharacter);
    page->add(charDropDown);
    page->add(templateCharacter);
    UI_box->addGroup(page);
}

// Builds the page from the character's present fields, so char_ must exist by now. Places are
// chained from widget to widget: the left column runs at y 30, 65, 110 and 150, and the colour
// steppers share y 190 with the save button.
void CharacterEditorState::addCharacterUI() {
    auto page = makeRef<FlxUI>();
    page->name = "Character";

    imageInputText = makeRef<FlxUIInputText>(15, 30, 200, "characters/BOYFRIEND", 8);
    auto reloadImage = makeRef<FlxButton>(imageInputText->x + 210, imageInputText->y - 3, "Reload Image",
                                          [this] { reloadImagePressed(); });
    auto decideIconColor =
        makeRef<FlxButton>(reloadImage->x, reloadImage->y + 30, "Get Icon Color", [this] { takeIconColor(); });
    healthIconInputText =
        makeRef<FlxUIInputText>(15, imageInputText->y + 35, 75, leHealthIcon ? leHealthIcon->getCharacter() : "", 8);
    // After the place come the step, the starting value, the lowest and highest value and the
    // number of decimals: here steps of 0.1 from 4, between 0 and 999.
    singDurationStepper = makeRef<FlxUINumericStepper>(15, healthIconInputText->y + 45, 0.1, 4, 0, 999, 1);
    scaleStepper = makeRef<FlxUINumericStepper>(15, singDurationStepper->y + 40, 0.1, 1, 0.05, 10, 1);

    flipXCheckBox = makeRef<FlxUICheckBox>(singDurationStepper->x + 80, singDurationStepper->y, "", "", "Flip X", 50,
                                           std::vector<Value>{}, [this] { toggleFlipX(); });
    // Recovers the file's own flip from the two live flags, as flipX is the file's flip turned
    // over for a playable character. With flipX false and isPlayer true the box is ticked.
    flipXCheckBox->setChecked(char_->flipX != char_->isPlayer);
    noAntialiasingCheckBox = makeRef<FlxUICheckBox>(flipXCheckBox->x, flipXCheckBox->y + 40, "", "",
                                                    "No Antialiasing", 80, std::vector<Value>{},
                                                    [this] { toggleAntialiasing(); });
    noAntialiasingCheckBox->setChecked(char_->noAntialiasing);

    positionXStepper = makeRef<FlxUINumericStepper>(flipXCheckBox->x + 110, flipXCheckBox->y, 10,
                                                    char_->positionArray[0], -9000, 9000, 0);
    positionYStepper = makeRef<FlxUINumericStepper>(positionXStepper->x + 60, positionXStepper->y, 10,
                                                    char_->positionArray[1], -9000, 9000, 0);
    positionCameraXStepper = makeRef<FlxUINumericStepper>(positionXStepper->x, positionXStepper->y + 40, 10,
                                                          char_->cameraPosition[0], -9000, 9000, 0);
    positionCameraYStepper = makeRef<FlxUINumericStepper>(positionYStepper->x, positionYStepper->y + 40, 10,
                                                          char_->cameraPosition[1], -9000, 9000, 0);

    auto saveCharacterButton =
        makeRef<FlxButton>(reloadImage->x, noAntialiasingCheckBox->y + 40, "Save Character", [this] { saveCharacter(); });
    // The file may hold fewer than three colours, so the steppers read through entryOr0: [161]
    // starts them at 161, 0 and 0.
    const std::vector<int>& colors = char_->healthColorArray;
    healthColorStepperR = makeRef<FlxUINumericStepper>(singDurationStepper->x, saveCharacterButton->y, 20,
                                                       entryOr0(colors, 0), 0, 255, 0);
    healthColorStepperG = makeRef<FlxUINumericStepper>(singDurationStepper->x + 65, saveCharacterButton->y, 20,
                                                       entryOr0(colors, 1), 0, 255, 0);
    healthColorStepperB = makeRef<FlxUINumericStepper>(singDurationStepper->x + 130, saveCharacterButton->y, 20,
                                                       entryOr0(colors, 2), 0, 255, 0);

    page->add(labelAbove(15, imageInputText->y, "Image file name:"));
    page->add(labelAbove(15, healthIconInputText->y, "Health icon name:"));
    page->add(labelAbove(15, singDurationStepper->y, "Sing Animation length:"));
    page->add(labelAbove(15, scaleStepper->y, "Scale:"));
    page->add(labelAbove(positionXStepper->x, positionXStepper->y, "Character X/Y:"));
    page->add(labelAbove(positionCameraXStepper->x, positionCameraXStepper->y, "Camera X/Y:"));
    page->add(labelAbove(healthColorStepperR->x, healthColorStepperR->y, "Health bar R/G/B:"));
    // The list is typed as sprites so that fields, buttons, boxes and steppers can be added in one
    // loop, in the order given.
    for (const Ref<FlxSprite>& widget : std::vector<Ref<FlxSprite>>{
             imageInputText, reloadImage, decideIconColor, healthIconInputText, singDurationStepper, scaleStepper,
             flipXCheckBox, noAntialiasingCheckBox, positionXStepper, positionYStepper, positionCameraXStepper,
             positionCameraYStepper, healthColorStepperR, healthColorStepperG, healthColorStepperB,
             saveCharacterButton})
        page->add(widget);
    UI_characterbox->addGroup(page);
}

// ---- Callbacks ------------------------------------------------------------------

void CharacterEditorState::chooseCharacter(const std::string& id) {
    const std::optional<std::int32_t> index = Std::parseInt(id);
    if (!index || *index < 0 || *index >= static_cast<int>(characterList.size())) return;
    // Set before the calls that follow, since the box and the selected label are derived from it.
    // The index is used up here too, because the last call builds characterList anew.
    daAnim = characterList[static_cast<std::size_t>(*index)];
    check_player->setChecked(StringTools::startsWith(daAnim, "bf"));
    loadChar(!check_player->checked());
    updatePresence();
    reloadCharacterDropDown();
}

// Turns both flags over together, which keeps flipX equal to the file's flip turned over for a
// playable character; originalFlipX, the value that is saved, stays untouched.
void CharacterEditorState::togglePlayer() {
    char_->isPlayer = !char_->isPlayer;
    char_->flipX = !char_->flipX;
    updatePointerPos();
    reloadBGs();
    ghostChar->flipX = char_->flipX;
}

// Forces a restart of whatever the character is playing, used after its image has been reloaded;
// without a current animation it does nothing.
void CharacterEditorState::playCurrentAgain() {
    if (char_->animation && char_->animation->curAnim) char_->playAnim(char_->animation->curAnim->name, true);
}

void CharacterEditorState::reloadImagePressed() {
    // The image name has to be stored before the reload so that the character already carries the
    // typed one.
    char_->imageFile = imageInputText->text();
    reloadCharacterImage();
    playCurrentAgain();
}

// Takes the health bar colour from the icon's dominant colour and puts its three channels into the
// steppers.
void CharacterEditorState::takeIconColor() {
    const FlxColor color = CoolUtil::dominantColor(leHealthIcon);
    healthColorStepperR->setValue(color.red());
    healthColorStepperG->setValue(color.green());
    healthColorStepperB->setValue(color.blue());
    // The change event is passed to getEvent by hand, so the colours follow the path of a typed
    // value: setHealthColorEntry stores each one and tints the bar.
    for (const Ref<FlxUINumericStepper>& stepper : {healthColorStepperR, healthColorStepperG, healthColorStepperB})
        getEvent(FlxUINumericStepper::CHANGE_EVENT, stepper, Value(), {});
}

void CharacterEditorState::toggleFlipX() {
    char_->originalFlipX = !char_->originalFlipX;
    // The shown flip is worked out afresh from the stored one: a file flip of true on a playable
    // character gives false. The ghost takes the result, so both face the same way.
    char_->flipX = char_->originalFlipX;
    if (char_->isPlayer) char_->flipX = !char_->flipX;
    ghostChar->flipX = char_->flipX;
}

void CharacterEditorState::toggleAntialiasing() {
    // Smoothing needs both the box unticked and the user's preference on. The box alone goes into
    // noAntialiasing, so the preference does not leak into the saved file.
    char_->antialiasing = !noAntialiasingCheckBox->checked() && ClientPrefs::globalAntialiasing;
    char_->noAntialiasing = noAntialiasingCheckBox->checked();
    ghostChar->antialiasing = char_->antialiasing;
}

void CharacterEditorState::applyScale(double scale) {
    reloadCharacterImage();
    char_->jsonScale = scale;
    char_->setGraphicSize(toInt32(char_->width * scale));
    // setGraphicSize changes the drawn scale only, so the hitbox has to be brought up to date
    // before the pointer is placed again.
    char_->updateHitbox();
    reloadGhost();
    updatePointerPos();
    playCurrentAgain();
}

// ---- Widget events ----------------------------------------------------------------

void CharacterEditorState::getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                                    const std::vector<Value>& params) {
    (void)data;
    (void)params;
    // Widget events can do nothing useful without a character, and the branches below use char_
    // unchecked.
    if (!char_) return;
    if (id == FlxUIInputText::CHANGE_EVENT) {
        Ref<FlxUIInputText> input = refCast<FlxUIInputText>(sender);
        if (!input) return;
        // input is not null here, so a field that has not been created yet cannot match. Text
        // typed in other fields is ignored and read later, when a button is pressed.
        if (input == healthIconInputText) {
            leHealthIcon->changeIcon(input->text());
            char_->healthIcon = input->text();
            updatePresence();
        } else if (input == imageInputText) {
            // Only the name is stored while typing; the image itself is loaded when "Reload Image"
            // is pressed.
            char_->imageFile = input->text();
        }
        return;
    }
    if (id != FlxUINumericStepper::CHANGE_EVENT) return;
    Ref<FlxUINumericStepper> stepper = refCast<FlxUINumericStepper>(sender);
    if (!stepper) return;
    const double value = stepper->value();
    if (stepper == scaleStepper) {
        applyScale(value);
    } else if (stepper == positionXStepper) {
        // The list keeps the plain number for the file, while the sprite gets the shifted one: 50
        // is stored as 50 and shown at OFFSET_X + 150. Y has no such shift.
        char_->positionArray[0] = value;
        char_->x = value + OFFSET_X + 100;
        updatePointerPos();
    } else if (stepper == singDurationStepper) {
        char_->singDuration = value;
    } else if (stepper == positionYStepper) {
        char_->positionArray[1] = value;
        char_->y = value;
        updatePointerPos();
    } else if (stepper == positionCameraXStepper) {
        char_->cameraPosition[0] = value;
        updatePointerPos();
    } else if (stepper == positionCameraYStepper) {
        char_->cameraPosition[1] = value;
        updatePointerPos();
    } else if (stepper == healthColorStepperR) {
        setHealthColorEntry(0, value);
    } else if (stepper == healthColorStepperG) {
        setHealthColorEntry(1, value);
    } else if (stepper == healthColorStepperB) {
        setHealthColorEntry(2, value);
    }
}

void CharacterEditorState::setHealthColorEntry(std::size_t index, double value) {
    std::vector<int>& colors = char_->healthColorArray;
    // A short list is padded with zeros so the channel has a place: setting index 2 in an empty
    // list gives [0, 0, value].
    if (colors.size() <= index) colors.resize(index + 1, 0);
    colors[index] = roundHalfUp(value);
    tintHealthBar();
}

void CharacterEditorState::tintHealthBar() {
    if (!healthBarBG) return;
    const std::vector<int>& colors = char_->healthColorArray;
    // The clamp applies to the tint alone: an entry of 300 from a file is drawn as 255 and stays
    // 300 in the list.
    auto channel = [&](std::size_t i) { return std::clamp(toInt32(entryOr0(colors, i)), 0, 255); };
    healthBarBG->setColor(FlxColor::fromRGB(channel(0), channel(1), channel(2)));
}

// ---- Refreshing the widgets --------------------------------------------------------

void CharacterEditorState::reloadCharacterDropDown() {
    characterList.clear();
    std::set<std::string> taken;
    // The order decides where a name shared by several folders first appears: the general mods
    // folder, then the current mod's, then the game's own assets.
    const std::string folders[] = {"mods/characters/", "mods/" + Paths::currentModDirectory + "/characters/",
                                   "assets/characters/"};
    for (const std::string& folder : folders) {
        const std::optional<std::string> confined = Paths::confine(folder);
        // A folder that confine turns down or that is not on disk is skipped, so its absence just
        // makes the list shorter.
        if (!confined || !Paths::isFolderOnDisk(*confined)) continue;
        for (const std::string& entry : FileSystem::readDirectory(*confined)) {
            // A folder whose name ends in ".json" is passed over as well, since it cannot be a
            // character file.
            if (!StringTools::endsWith(entry, ".json") || Paths::isFolderOnDisk(*confined + "/" + entry)) continue;
            // Cuts the 5 characters of ".json": "bf.json" is listed as "bf".
            const std::string name = entry.substr(0, entry.size() - 5);
            // insert reports false for a name already taken, so a character present in two folders
            // is listed once.
            if (taken.insert(name).second) characterList.push_back(name);
        }
    }
    // Tested after the scan, so characterList is up to date even while the menu does not exist.
    if (!charDropDown) return;
    // The list is never given no entries: an empty one keeps the old ones.
    charDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(
        characterList.empty() ? std::vector<std::string>{""} : characterList, true));
    // Selected again by name, because a new scan can move the character to another position.
    charDropDown->set_selectedLabel(daAnim);
}

// Copies the character's fields into the widgets, the opposite direction to getEvent. Whoever
// replaces the character's data calls this afterwards, or the page keeps showing the old values.
void CharacterEditorState::reloadCharacterOptions() {
    // addCharacterUI creates the page's fields together, so testing imageInputText stands for the
    // other widgets used below.
    if (!UI_characterbox || !imageInputText || !char_) return;
    imageInputText->setText(char_->imageFile);
    healthIconInputText->setText(char_->healthIcon.value_or(""));
    singDurationStepper->setValue(char_->singDuration);
    scaleStepper->setValue(char_->jsonScale);
    // Shows the file's flip, not flipX, which is turned over for a playable character.
    flipXCheckBox->setChecked(char_->originalFlipX);
    noAntialiasingCheckBox->setChecked(char_->noAntialiasing);
    resetHealthBarColor();
    // Reads the field filled a few steps above, so a character without an icon passes an empty
    // name.
    leHealthIcon->changeIcon(healthIconInputText->text());
    positionXStepper->setValue(char_->positionArray[0]);
    positionYStepper->setValue(char_->positionArray[1]);
    positionCameraXStepper->setValue(char_->cameraPosition[0]);
    positionCameraYStepper->setValue(char_->cameraPosition[1]);
    reloadAnimationDropDown();
    updatePresence();
}

void CharacterEditorState::resetHealthBarColor() {
    const std::vector<int>& colors = char_->healthColorArray;
    // The three steppers are created together, so one test covers them. The tint below runs either
    // way, since the bar does not depend on the page.
    if (healthColorStepperR) {
        healthColorStepperR->setValue(entryOr0(colors, 0));
        healthColorStepperG->setValue(entryOr0(colors, 1));
        healthColorStepperB->setValue(entryOr0(colors, 2));
    }
    tintHealthBar();
}
