/*
 * Shows a vertical list of category labels with a marker on each side of the selected one, and
 * turns key presses into a moved selection, an opened page or a return to the main menu. create()
 * builds the labels from the options list, update() reads the keys, and changeSelection() alone
 * moves the highlight and the markers. The selected index is static, so a new instance opens on
 * the category chosen last. Settings pages open on top of this state, while the calibration screen
 * replaces it.
 */
#include "options/OptionsState.h"

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "DiscordClient.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "options/OptionsBackground.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "options/ControlsSubState.h"
#include "options/GameplaySettingsSubState.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/NoteOffsetState.h"
#include "options/NotesSubState.h"
#include "options/VisualsUISubState.h"

int OptionsState::curSelected = 0;

REFLECT_CLASS(OptionsState, "options.OptionsState", MusicBeatState) {
    c.staticField("curSelected", &OptionsState::curSelected);
    c.field("options", &OptionsState::options);
    c.field("grpOptions", &OptionsState::grpOptions);
    c.field("selectorLeft", &OptionsState::selectorLeft);
    c.field("selectorRight", &OptionsState::selectorRight);
    c.method("changeSelection", &OptionsState::changeSelection, {0});
    c.method("openSelectedSubstate", &OptionsState::openSelectedSubstate);
}

OptionsState::OptionsState()
    : options{"Note Colors", "Controls", "Adjust Delay and Combo", "Graphics", "Visuals and UI", "Gameplay"} {}

Ref<FlxState> OptionsState::newInstance() const { return makeRef<OptionsState>(); }

void OptionsState::resetForTests() { curSelected = 0; }

void OptionsState::create() {
    DiscordClient::changePresence("Options Menu", std::nullopt);

    add(OptionsBackground::make());

    grpOptions = makeRef<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    const double count = static_cast<double>(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto label = makeRef<Alphabet>(0, 0, options[i], true, false);
        label->screenCenter();
        // Spreads the labels 100 pixels apart, evenly around the screen's middle. With 6 labels
        // the first is moved by (0 - 3) * 100 + 50 = -250 and the last by (5 - 3) * 100 + 50 =
        // 250.
        label->setY(label->y + (static_cast<double>(i) - count / 2) * 100 + 50);
        grpOptions->add(label);
    }

    selectorLeft = makeRef<Alphabet>(0, 0, ">", true, false);
    add(selectorLeft);
    selectorRight = makeRef<Alphabet>(0, 0, "<", true, false);
    add(selectorRight);

    // A change of 0 keeps the remembered category and only applies the highlight. The label group
    // and both selectors must exist by now, because changeSelection uses them without a null
    // check.
    changeSelection(0);
    ClientPrefs::saveSettings();
    MusicBeatState::create();
}

void OptionsState::changeSelection(int change) {
    const int count = static_cast<int>(options.size());
    // A step past either end lands on the opposite end: with 6 categories, 0 - 1 gives 5 and 5 + 1
    // gives 0.
    curSelected += change;
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;

    int index = 0;
    for (const auto& label : grpOptions->members) {
        if (!label) continue;
        // The signed distance from the selection, so exactly one label gets 0, turns opaque and
        // receives the markers.
        label->targetY = index - curSelected;
        label->setAlpha(0.6);
        if (label->targetY == 0) {
            label->setAlpha(1);
            selectorLeft->setPosition(label->x - 63, label->y);
            selectorRight->setPosition(label->x + label->getWidth() + 15, label->y);
        }
        ++index;
    }
    FlxG::sound->play(Paths::sound("scrollMenu"));
}

// The labels are compared as exact text, so renaming an entry in the constructor's list needs the
// same change here.
void OptionsState::openSelectedSubstate(const std::string& label) {
    if (label == "Note Colors") openSubState(makeRef<NotesSubState>());
    else if (label == "Controls") openSubState(makeRef<ControlsSubState>());
    else if (label == "Graphics") openSubState(makeRef<GraphicsSettingsSubState>());
    else if (label == "Visuals and UI") openSubState(makeRef<VisualsUISubState>());
    else if (label == "Gameplay") openSubState(makeRef<GameplaySettingsSubState>());
    else if (label == "Adjust Delay and Combo")
        MusicBeatState::switchState(LoadingState::getNextState(makeRef<NoteOffsetState>(), false));
}

void OptionsState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    Ref<Controls> input = controls();
    if (!input) return;
    if (input->get_UI_UP_P()) changeSelection(-1);
    if (input->get_UI_DOWN_P()) changeSelection(1);
    if (input->get_BACK()) {
        FlxG::sound->play(Paths::sound("cancelMenu"));
        MusicBeatState::switchState(makeRef<MainMenuState>());
    }
    if (input->get_ACCEPT()) openSelectedSubstate(options[static_cast<std::size_t>(curSelected)]);
}

void OptionsState::closeSubState() {
    MusicBeatState::closeSubState();
    ClientPrefs::saveSettings();
}
