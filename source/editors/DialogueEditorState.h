#pragma once
// The dialogue editor: one line of a dialogue file at a time, shown the way
// the game's speech-bubble dialogue shows it (the speaker's portrait, the
// bubble of its side, the text typed at the line's speed), with a panel that
// edits the line. A and D choose the line, W and S the expression, P adds a
// line after the current one and O removes it; SPACE types the text again and
// ESCAPE goes back to the editor menu. Files go through the save and open
// dialogs as tab-indented JSON.
//
// The edited file is kept as it was read: every line is read through typed
// accessors (a missing or mistyped key shows its default), a key is written
// into a line only when a widget changes it, and keys the editor does not
// know stay in the file.
#include <optional>
#include <string>
#include <vector>

#include "MusicBeatState.h"
#include "core/Value.h"
#include "editors/EditorFileDialog.h"

class Alphabet;
class DialogueCharacter;
class FileReference;
class FlxSprite;
class FlxText;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;

class DialogueEditorState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    static std::string DEFAULT_TEXT;
    static double DEFAULT_SPEED;
    static std::string DEFAULT_BUBBLETYPE;

    Ref<DialogueCharacter> character;
    Ref<FlxSprite> box;
    Ref<Alphabet> daText;
    Ref<FlxText> selectedText;
    Ref<FlxText> animText;
    // The template of new lines, and the edited file {"dialogue": [line, ...]}.
    Value defaultLine;
    Value dialogueFile;
    Ref<FlxUITabMenu> UI_box;
    Ref<FlxUIInputText> characterInputText;
    Ref<FlxUIInputText> lineInputText;
    Ref<FlxUICheckBox> angryCheckbox;
    Ref<FlxUINumericStepper> speedStepper;
    Ref<FlxUIInputText> soundInputText;
    int curSelected = 0;
    int curAnim = 0;
    std::vector<Ref<FlxUIInputText>> blockPressWhileTypingOn;
    // Set once by ESCAPE: from then on only the base frame runs.
    bool transitioning = false;
    // The dialog that is open now (null while none is).
    Ref<FileReference> _file;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                  const std::vector<Value>& params) override;
    Ref<FlxState> newInstance() const override;

    // Moves the current line by step (wrapping) and shows it.
    void changeText(int step = 0);
    // The portrait's animation rate from the speed field.
    void characterAnimSpeed();
    // Frames, size and place of the portrait from its file.
    void reloadCharacter();
    // A new typed text from the Text field; no interval means 0.05 s.
    void reloadText(std::optional<double> interval = std::nullopt);
    // The bubble of the portrait's side, angry or not as the box is checked.
    void updateTextBox();
    // A new line with the template's values and no sound.
    Value copyDefaultLine() const;

    void addEditorBox();
    void addDialogueLineUI();

    void saveDialogue();
    void loadDialogue();
    void onSaveComplete(const Event& event);
    void onSaveCancel(const Event& event);
    void onSaveError(const Event& event);
    void onLoadComplete(const Event& event);
    void onLoadCancel(const Event& event);
    void onLoadError(const Event& event);

    // Whether a read record is a dialogue file the editor takes: a non-empty
    // "dialogue" list (its entries are not looked at).
    static bool isDialogueFile(const Value& record);
    // Takes a read file as the edited one and shows it, on the same line
    // number when the file has that line.
    void adopt(Value record);

    // The presence state for a text: "(Empty)" for none, a text of one or
    // two characters padded with two blanks.
    static std::string presenceState(const std::string& text);

private:
    // The list of lines (made anew when the file holds none).
    ArrayRef lines();
    // The current entry as read (anything, even no object at all).
    Value currentLine();
    // Writes key into the current line; an entry that is no object becomes
    // one holding only that key.
    void setLineKey(const std::string& key, Value value);
    // The label of the expression at curAnim, or the error line.
    void writeAnimLabel();
    void writeLineLabel();
    // The expression at curAnim when it is an index of the portrait's list.
    const std::string* expressionAt(int index) const;
    void onAngryToggled();
    // ENTER in the Text field writes a line break ("\n") and keeps typing.
    bool enterInField(FlxUIInputText& field);
    void changeExpression(int step);
    void removeLine();
    void insertLine();

    EditorFileDialog dialog_;
};
