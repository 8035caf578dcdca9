#pragma once
// The week editor's song-list page: the edited week's songs as the song list
// shows them (sprite-font rows with their icons over the tinted background)
// and one tab for the selected song's icon and colour and the week's
// "hideFreeplay" flag. Its rows are built once; a loaded week is shown on a
// new page. Loading, saving and the file name are the story page's statics.
#include <string>
#include <vector>

#include "MusicBeatState.h"
#include "core/Value.h"
#include "flixel/group/FlxTypedGroup.h"

class Alphabet;
class FlxSprite;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class HealthIcon;

class WeekEditorFreeplayState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // The edited week record, shared with the story page.
    Value weekFile;
    Ref<FlxSprite> bg;
    Ref<FlxTypedGroup<Alphabet>> grpSongs;
    std::vector<Ref<HealthIcon>> iconArray;
    int curSelected = 0;
    Ref<FlxUITabMenu> UI_box;
    Ref<FlxUINumericStepper> bgColorStepperR;
    Ref<FlxUINumericStepper> bgColorStepperG;
    Ref<FlxUINumericStepper> bgColorStepperB;
    Ref<FlxUIInputText> iconInputText;

    // Without a week: the template (the file name stays as it is).
    explicit WeekEditorFreeplayState(Value weekFile = Value());
    Ref<FlxState> newInstance() const override;

    void update(double elapsed) override;
    void create() override;
    void getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                  const std::vector<Value>& params) override;

    void addEditorBox();
    void addFreeplayUI();
    // Moves the selection by step (wrapping) and shows that song's values.
    void changeSelection(int step = 0);
    // The steppers' colour into the selected song, and the tint.
    void updateBG();

    // "Copy Color" and "Paste Color".
    void copyColor();
    void pasteColor();
    // The pasted pieces as the steppers take them: each read as an integer
    // (none reads 0), above 255 gives 255, a negative value its size; fewer
    // than three pieces give nothing.
    static std::vector<double> pastedColor(const std::string& clipboardText);

private:
    bool hasRows() const;
    bool leaving_ = false;
};
