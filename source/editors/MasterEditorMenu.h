#pragma once
// The editor menu: six editors as sprite-font rows and, on a strip at the
// foot of the screen, the mod folder the editors read first. UP and DOWN
// choose an editor, LEFT and RIGHT the mod folder, ACCEPT opens the editor
// with the menu music silenced, BACK returns to the main menu.
#include <optional>
#include <string>
#include <vector>

#include "MusicBeatState.h"
#include "flixel/group/FlxTypedGroup.h"

class Alphabet;
class FlxText;

class MasterEditorMenu : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // The rows, in display order; ACCEPT compares the selected one with these.
    std::vector<std::string> options{"Week Editor",      "Menu Character Editor", "Dialogue Editor",
                                     "Dialogue Portrait Editor", "Character Editor", "Chart Editor"};
    Ref<FlxTypedGroup<Alphabet>> grpTexts;
    // No mod folder (nothing), then the folders found under "mods/".
    std::vector<std::optional<std::string>> directories{std::nullopt};
    int curSelected = 0;
    int curDirectory = 0;
    Ref<FlxText> directoryTxt;

    MasterEditorMenu(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr)
        : MusicBeatState(std::move(transIn), std::move(transOut)) {}

    void create() override;
    void update(double elapsed) override;
    Ref<FlxState> newInstance() const override;

    void changeSelection(int change = 0);
    void changeDirectory(int change = 0);

    // The way back from an editor: a new editor menu, with the menu music
    // started again at its defaults.
    static void returnFromEditor();

    static constexpr const char* NO_FOLDER_TEXT = "< No Mod Directory Loaded >";

private:
    void openSelected();
    void placeRows();
};
