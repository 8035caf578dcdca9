#pragma once
// The dialogue portrait editor: one portrait file (images/dialogue/<name>.json)
// shown as the speech-bubble dialogue shows it, on its side of the screen
// beside the bubble of that side, with a sample text typing. Two tinted copies
// (the ghosts, red for the talking animation, blue for the idle one) line up
// the two animations of an entry. Two tab boxes edit the side, the sheet, the
// position, the scale, the smoothing and the entries, and load and save the
// file.
//
// The file is edited as read: `record` holds it with its key order and any
// keys the game does not know, and every change writes there first. The
// portrait and the ghosts take a typed copy of it (`jsonFile`) after each
// change, which is what they draw from.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MusicBeatState.h"
#include "core/Value.h"
#include "editors/EditorFileDialog.h"
#include "flixel/group/FlxSpriteGroup.h"

class Alphabet;
class DialogueCharacter;
class FileReference;
class FlxCamera;
class FlxText;
class FlxUICheckBox;
class FlxUIDropDownMenuCustom;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;

class DialogueCharacterEditorState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // Key help of the "Character" and "Character Type" tabs, and of "Animations".
    static std::string TIP_TEXT_MAIN;
    static std::string TIP_TEXT_OFFSET;
    // The sample text of the preview.
    static std::string DEFAULT_TEXT;

    Ref<FlxSprite> box;
    Ref<Alphabet> daText;
    Ref<FlxText> tipText;
    Ref<FlxText> offsetLoopText;
    Ref<FlxText> offsetIdleText;
    Ref<FlxText> animText;
    Ref<FlxCamera> camGame;
    Ref<FlxCamera> camOther;
    Ref<FlxSpriteGroup> mainGroup;
    Ref<FlxSpriteGroup> hudGroup;
    Ref<DialogueCharacter> character;
    Ref<DialogueCharacter> ghostLoop;
    Ref<DialogueCharacter> ghostIdle;
    int curAnim = 0;
    Ref<FlxUITabMenu> UI_typebox;
    Ref<FlxUITabMenu> UI_mainbox;
    Ref<FlxUICheckBox> leftCheckbox;
    Ref<FlxUICheckBox> centerCheckbox;
    Ref<FlxUICheckBox> rightCheckbox;
    std::optional<std::string> curSelectedAnim;
    std::vector<std::string> animationArray;
    Ref<FlxUIDropDownMenuCustom> animationDropDown;
    Ref<FlxUIInputText> animationInputText;
    Ref<FlxUIInputText> loopInputText;
    Ref<FlxUIInputText> idleInputText;
    Ref<FlxUIInputText> imageInputText;
    Ref<FlxUINumericStepper> scaleStepper;
    Ref<FlxUINumericStepper> xStepper;
    Ref<FlxUINumericStepper> yStepper;
    std::vector<Ref<FlxUIInputText>> blockPressWhileTypingOn;
    int currentGhosts = 0;
    std::string lastTab = "Character";
    bool transitioning = false;
    Ref<FileReference> _file;

    // The portrait file as read (a record), edited in place.
    Value record;

    DialogueCharacterEditorState() = default;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                  const std::vector<Value>& params) override;
    Ref<FlxState> newInstance() const override;

    // The preview.
    void reloadCharacter();
    void reloadText();
    void updateTextBox();
    void updateCharTypeBox();

    // The tab boxes.
    void addEditorBox();
    void addTypeUI();
    void addCharacterUI();
    void addAnimationsUI();
    void reloadAnimationsDropDown();

    // The animation list.
    void selectAnimation(const std::string& id);
    void addOrUpdateAnimation();
    void removeAnimation();

    // The file.
    void loadCharacter();
    void saveCharacter();
    void onLoadComplete(const Event& event);
    // Whether a chosen file is taken: a record with a text "dialogue_pos".
    static bool isPortraitFile(const Value& file);
    // Takes a chosen portrait file as the edited record (the view, the tab
    // and the smoothing box stay as they are).
    void adopt(Value chosen);
    void onLoadCancel(const Event& event);
    void onLoadError(const Event& event);
    void onSaveComplete(const Event& event);
    void onSaveCancel(const Event& event);
    void onSaveError(const Event& event);

    // The name the save dialog proposes for an image field's text.
    static std::string suggestedFileName(const std::string& imageField);
    // "Animation: <anim> (n / count) - Press W or S to scroll", or the
    // error line when the file has no entries.
    std::string animationLine() const;

private:
    // The record's "animations" list (null when it has none).
    ArrayRef animationEntries() const;
    // The typed copy of the record into the portrait and both ghosts.
    void shareRecord();
    // New animations for the three sprites from the record, each going on
    // with what it showed when that still exists.
    void rebuildAnimations();
    void playOnGhosts(const std::string& anim);
    void showOffsets(const std::string& anim);
    // Sets one of the two numbers of "position", making the pair whole.
    void setPosition(std::size_t index, double value);
    void takeSide(const std::string& side);
    template <class Fn>
    std::function<void()> whileAlive(Fn fn);

    // The frame's steps.
    static bool justPressed(int key);
    static bool held(int key);
    void followTheText();
    void moveView(double distance);
    void zoomView(double elapsed);
    void nudgeOffsets(int step);
    void showGhosts(int mode);
    void enterTab(const std::string& tab);
    void stepAnimations();
    // index wrapped into the entries (0 when there are none).
    int wrappedEntry(int index) const;
    // The portrait plays entry index, when there is one of its name.
    void playEntry(int index, bool idle);
    // The record's entry the portrait maps anim to (null: none).
    RecordRef entryRecord(const std::string& anim) const;
    // The entry's offset pair as two integers, made whole in the record.
    static ArrayRef wholePair(ValueRecord& entry, const char* key);

    EditorFileDialog dialog_;
};
