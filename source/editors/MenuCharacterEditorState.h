#pragma once
// The menu character editor: edits one menu-character file
// (images/menucharacters/<name>.json) on the story menu's yellow band. Three
// slots stand there (opponent, boyfriend, girlfriend); the chosen one shows
// the edited record, the other two their own characters. Two panels edit the
// record, the arrow keys move its offset, SPACE plays the boyfriend's
// confirm animation, and the record is loaded and saved through the editors'
// shared file dialogs. ESCAPE returns to the editor menu.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "MusicBeatState.h"
#include "core/Value.h"
#include "editors/EditorFileDialog.h"
#include "flixel/group/FlxTypedGroup.h"

class FileReference;
class FlxText;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class MenuCharacter;

class MenuCharacterEditorState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // Slot 0 opponent, 1 boyfriend, 2 girlfriend.
    Ref<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
    // The edited record; null until create.
    Value characterFile;
    Ref<FlxText> txtOffsets;
    std::vector<std::string> defaultCharacters;
    // The slot that shows the record.
    int curTypeSelected = 0;

    Ref<FlxUITabMenu> UI_typebox;
    Ref<FlxUITabMenu> UI_mainbox;
    Ref<FlxUICheckBox> opponentCheckbox;
    Ref<FlxUICheckBox> boyfriendCheckbox;
    Ref<FlxUICheckBox> girlfriendCheckbox;
    Ref<FlxUIInputText> imageInputText;
    Ref<FlxUIInputText> idleInputText;
    Ref<FlxUIInputText> confirmInputText;
    Ref<FlxText> confirmDescText;
    Ref<FlxUINumericStepper> scaleStepper;
    Ref<FlxUICheckBox> flipXCheckbox;
    std::vector<Ref<FlxUIInputText>> blockPressWhileTypingOn;
    // The dialog that is open now; null while none is.
    Ref<FileReference> _file;

    MenuCharacterEditorState();

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                  const std::vector<Value>& params) override;
    Ref<FlxState> newInstance() const override;

    // A new record: the opponent of the first week, unflipped at scale 1.
    static Value newCharacterFile();
    // The file name the save dialog proposes for an image name:
    // "Week Seven_Tank Man" gives "tankman.json".
    static std::string suggestedFileName(std::string_view imageName);

    // What a loaded file must hold: both prefixes, as texts.
    static std::span<const EditorFileDialog::RequiredKey> requiredKeys();
    // The offset text of a record: its two position entries as read, "[x,y]".
    static std::string offsetText(const Value& record);
    // Adds step to entry 0 or 1 of the record's `position`, writing a whole
    // pair; whole numbers stay whole and saturate.
    static void movePosition(Value& record, std::size_t entry, int step);

    void updateCharTypeBox();
    void updateCharacters();
    // Builds the chosen slot from the record.
    void reloadSelectedCharacter();
    // The chosen slot's offset and the offset text from the record.
    void updateOffset();

    void addEditorBox();
    void addTypeUI();
    void addCharacterUI();

    void loadCharacter();
    void onLoadComplete(const Event& event);
    void onLoadCancel(const Event& event);
    void onLoadError(const Event& event);
    void saveCharacter();
    void onSaveComplete(const Event& event);
    void onSaveCancel(const Event& event);
    void onSaveError(const Event& event);

private:
    Ref<MenuCharacter> selectedSlot() const;
    // movePosition on the edited record, then updateOffset.
    void nudgeOffset(std::size_t entry, int step);
    void chooseSlot(int slot);
    // The "Flip X" box was clicked: the chosen slot and the record follow it.
    void flipFromCheckbox();
    // A widget callback that does nothing once the editor is gone.
    std::function<void()> whileAlive(std::function<void(MenuCharacterEditorState&)> action);
    void sendPresence() const;
    std::string recordText(std::string_view key) const;

    EditorFileDialog dialog_;
    bool leaving_ = false;
};
