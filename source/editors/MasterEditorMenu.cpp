/*
 * Drives the editor menu from two wrapped indices, one into the editor labels and one into the mod
 * folders. Key presses change an index first, and the rows are then laid out again from it each
 * frame, so drawing follows the selection with no state of its own. Changing the folder also
 * writes Paths::currentModDirectory, which is how the choice outlives this state. Opening an
 * editor goes by the label's text, and returnFromEditor is the static way back, building a new
 * menu and starting the music again.
 */
#include "editors/MasterEditorMenu.h"

#include "Alphabet.h"
#include "Character.h"
#include "DiscordClient.h"
#include "FreeplayState.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "WeekData.h"
#include "core/ClassBuilder.h"
#include "core/StringTools.h"
#include "editors/CharacterEditorState.h"
#include "editors/ChartingState.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/DialogueEditorState.h"
#include "editors/MenuCharacterEditorState.h"
#include "editors/WeekEditorState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"

REFLECT_CLASS(MasterEditorMenu, "editors.MasterEditorMenu", MusicBeatState) {
    c.field("options", &MasterEditorMenu::options);
    c.field("grpTexts", &MasterEditorMenu::grpTexts);
    c.field("directories", &MasterEditorMenu::directories);
    c.field("curSelected", &MasterEditorMenu::curSelected);
    c.field("curDirectory", &MasterEditorMenu::curDirectory);
    c.field("directoryTxt", &MasterEditorMenu::directoryTxt);
    // The trailing {0} gives a call by name the same default change as the C++ declaration.
    c.method("changeSelection", &MasterEditorMenu::changeSelection, {0});
    c.method("changeDirectory", &MasterEditorMenu::changeDirectory, {0});
    c.staticMethod("returnFromEditor", [] { MasterEditorMenu::returnFromEditor(); });
}

namespace {

constexpr double FOOTER_HEIGHT = 42;
constexpr double DIMMED = 0.6;

// index + change, wrapping past either end of a list of count entries.
int wrapped(int index, int change, int count) {
    // An empty list yields 0, which is not a valid index then, so a caller that indexes with the
    // result needs at least one entry.
    if (count <= 0) return 0;
    index += change;
    // An overshoot lands on the far end and is not carried on: with 6 entries, 5 + 1 gives 0 and 0
    // - 1 gives 5, but 4 + 3 also gives 0, not 1.
    if (index < 0) index = count - 1;
    if (index >= count) index = 0;
    return index;
}

}  // namespace

Ref<FlxState> MasterEditorMenu::newInstance() const { return makeRef<MasterEditorMenu>(); }

void MasterEditorMenu::returnFromEditor() {
    MusicBeatState::switchState(makeRef<MasterEditorMenu>());
    if (FlxG::sound) FlxG::sound->playMusic(Paths::music("freakyMenu"));
}

void MasterEditorMenu::create() {
    if (FlxG::camera) FlxG::camera->bgColor = 0xFF000000;
    DiscordClient::changePresence("Editors Main Menu", std::nullopt);

    auto bg = makeRef<FlxSprite>(0, 0, Paths::image("menuDesat"));
    bg->scrollFactor->set(0, 0);
    bg->setColor(0xFF353535);
    add(bg);

    grpTexts = makeRef<FlxTypedGroup<Alphabet>>();
    add(grpTexts);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const double index = static_cast<double>(i);
        // Rows start 70 pixels apart, at 30, 100, 170 and so on; targetY is set to the same index
        // until placeRows makes it relative to the selection.
        auto row = makeRef<Alphabet>(0, 30 + 70 * index, options[i], true, false);
        row->isMenuItem = true;
        row->targetY = index;
        grpTexts->add(row);
    }

    auto footer = makeRef<FlxSprite>(0, FlxG::height - FOOTER_HEIGHT);
    footer->makeGraphic(FlxG::width, static_cast<int>(FOOTER_HEIGHT), 0xFF000000);
    footer->setAlpha(0.6);
    add(footer);

    // The text hangs from the strip's own position, so moving the strip moves both; on a screen
    // 720 high the strip starts at 678 and the text at 682.
    directoryTxt = makeRef<FlxText>(footer->x, footer->y + 4, FlxG::width, "", 32);
    directoryTxt->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, "center", FlxTextBorderStyle::NONE);
    directoryTxt->scrollFactor->set(0, 0);
    add(directoryTxt);

    // Entry 0 is already the null one, so the first folder found gets index 1.
    for (std::string& folder : Paths::getModDirectories()) directories.emplace_back(std::move(folder));
    // The null entry stands for "no folder" and never matches a name, not even "".
    for (std::size_t i = 0; i < directories.size(); ++i) {
        // The folder in use must be found before changeDirectory runs, because that call writes
        // the folder at curDirectory back to Paths. With no match the index stays 0, the null
        // entry.
        if (directories[i] && *directories[i] == Paths::currentModDirectory) {
            curDirectory = static_cast<int>(i);
            break;
        }
    }

    // A change of 0 keeps both indices but still runs the rest: the folder is applied, its line is
    // written and the scroll sound plays.
    changeDirectory();
    changeSelection();
    placeRows();

    if (FlxG::mouse) FlxG::mouse->visible = false;
    MusicBeatState::create();
}

void MasterEditorMenu::update(double elapsed) {
    // Each check on its own: several may act in one frame.
    if (Ref<Controls> input = controls()) {
        if (input->UI_UP_P()) changeSelection(-1);
        if (input->UI_DOWN_P()) changeSelection(1);
        if (input->UI_LEFT_P()) changeDirectory(-1);
        if (input->UI_RIGHT_P()) changeDirectory(1);
        if (input->BACK()) MusicBeatState::switchState(makeRef<MainMenuState>());
        // Tested after the direction keys, so a row chosen in this same frame is the one that
        // opens.
        if (input->ACCEPT()) {
            openSelected();
            if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->setVolume(0);
            FreeplayState::destroyFreeplayVocals();
        }
    }
    placeRows();
    MusicBeatState::update(elapsed);
}

void MasterEditorMenu::openSelected() {
    // options is reachable by name and may have been changed, so the index is checked here; a
    // label that matches no branch opens nothing.
    if (curSelected < 0 || curSelected >= static_cast<int>(options.size())) return;
    const std::string& label = options[static_cast<std::size_t>(curSelected)];
    auto throughLoading = [](const Ref<FlxState>& editor) {
        MusicBeatState::switchState(LoadingState::getNextState(editor, false));
    };
    if (label == "Week Editor") MusicBeatState::switchState(makeRef<WeekEditorState>());
    else if (label == "Menu Character Editor") MusicBeatState::switchState(makeRef<MenuCharacterEditorState>());
    else if (label == "Dialogue Editor") throughLoading(makeRef<DialogueEditorState>());
    else if (label == "Dialogue Portrait Editor") throughLoading(makeRef<DialogueCharacterEditorState>());
    else if (label == "Character Editor")
        throughLoading(makeRef<CharacterEditorState>(Character::DEFAULT_CHARACTER, false));
    else if (label == "Chart Editor") throughLoading(makeRef<ChartingState>());
}

void MasterEditorMenu::placeRows() {
    if (!grpTexts) return;
    int index = 0;
    for (const auto& row : grpTexts->members) {
        if (row) {
            // The chosen row gets 0 and the others their signed distance: with row 2 chosen the
            // six rows get -2, -1, 0, 1, 2 and 3. These are whole numbers, so the exact comparison
            // below holds.
            row->targetY = index - curSelected;
            row->setAlpha(row->targetY == 0 ? 1.0 : DIMMED);
        }
        // Counted for null members too, so that a row's index stays in step with its label in
        // options.
        ++index;
    }
}

void MasterEditorMenu::changeSelection(int change) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound("scrollMenu"), 0.4);
    curSelected = wrapped(curSelected, change, static_cast<int>(options.size()));
}

void MasterEditorMenu::changeDirectory(int change) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound("scrollMenu"), 0.4);
    curDirectory = wrapped(curDirectory, change, static_cast<int>(directories.size()));

    // Called before the assignment below, so the folder chosen here is the last one written. For
    // the null entry or an empty name nothing is written afterwards, and the folder stays as this
    // call leaves it.
    WeekData::setDirectoryFromWeek();
    const std::optional<std::string>& folder = directories[static_cast<std::size_t>(curDirectory)];
    std::string line = NO_FOLDER_TEXT;
    if (folder && !folder->empty()) {
        Paths::currentModDirectory = *folder;
        line = "< Loaded Mod Directory: " + *folder + " >";
    }
    if (directoryTxt) directoryTxt->setText(StringTools::toUpperCase(line));
}
