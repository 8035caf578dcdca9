#pragma once
// The week editor's story page: the edited week as the story menu shows it
// (title picture, characters, background, track list, title) and a two-tab
// box for the week's story settings. Its "Freeplay" button hands the same
// week record to the song-list page, whose "Story Mode" button hands it back.
//
// The statics are shared by both pages: the week file's name, the pending
// dialog and the hand-over of a loaded week to whichever page is open.
#include <string>
#include <vector>

#include "MusicBeatState.h"
#include "core/Value.h"
#include "editors/EditorFileDialog.h"
#include "flixel/group/FlxTypedGroup.h"

class FileReference;
class FlxSprite;
class FlxText;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUITabMenu;
class MenuCharacter;
class MenuItem;

class WeekEditorState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    Ref<FlxText> txtWeekTitle;
    Ref<FlxSprite> bgSprite;
    Ref<FlxSprite> lock;
    Ref<FlxText> txtTracklist;
    Ref<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
    Ref<MenuItem> weekThing;
    Ref<FlxText> missingFileText;
    // The edited week record, shared with the song-list page.
    Value weekFile;
    Ref<FlxUITabMenu> UI_box;
    // The fields that take the text-entry guard, in the order they are made.
    std::vector<Ref<FlxUIInputText>> blockPressWhileTypingOn;
    Ref<FlxUIInputText> songsInputText;
    Ref<FlxUIInputText> backgroundInputText;
    Ref<FlxUIInputText> displayNameInputText;
    Ref<FlxUIInputText> weekNameInputText;
    Ref<FlxUIInputText> weekFileInputText;
    Ref<FlxUIInputText> opponentInputText;
    Ref<FlxUIInputText> boyfriendInputText;
    Ref<FlxUIInputText> girlfriendInputText;
    Ref<FlxUICheckBox> hideCheckbox;
    Ref<FlxUIInputText> weekBeforeInputText;
    Ref<FlxUIInputText> difficultiesInputText;
    Ref<FlxUICheckBox> lockedCheckbox;
    Ref<FlxUICheckBox> hiddenUntilUnlockCheckbox;

    // The week file's name without ".json" (suggested save name, title
    // picture, presence); reset only by a story page made without a week.
    static std::string weekFileName;
    // The week of the last successful load until the open page takes it.
    static Value loadedWeek;
    // Whether the last finished load failed (unreadable or without its keys).
    static bool loadError;
    // The pending open or save dialog of either page.
    static Ref<FileReference> _file;

    // Without a week: the template, and the file name back to "week1".
    explicit WeekEditorState(Value weekFile = Value());
    Ref<FlxState> newInstance() const override;

    void update(double elapsed) override;
    void create() override;
    void getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                  const std::vector<Value>& params) override;

    void addEditorBox();
    void addWeekUI();
    void addOtherUI();
    // Every widget and the whole preview from weekFile.
    void reloadAllShit();
    void reloadBG();
    void reloadWeekThing();
    void updateText();
    void recalculateStuffPosition();

    // The dialogs of both pages.
    static void loadWeek();
    static void onLoadComplete(const Event& event);
    static void onLoadCancel(const Event& event);
    static void onLoadError(const Event& event);
    static void saveWeek(const Value& weekFile);
    static void onSaveComplete(const Event& event);
    static void onSaveCancel(const Event& event);
    static void onSaveError(const Event& event);

    // The first week of the pending hand-over, taken from loadedWeek (which
    // is cleared); null when there is none. Only a record is handed over.
    static Value takeLoadedWeek();

    static void resetForTests();

    static constexpr unsigned int BAND_COLOR = 0xFFF9CF51;
    static constexpr unsigned int TRACKS_COLOR = 0xFFE55777;

private:
    void lockedChanged();

    // The listeners of _file.
    static EditorFileDialog fileDialog_;
    bool leaving_ = false;
};
