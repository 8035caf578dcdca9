#pragma once
// The character editor: one character file shown as the game builds it, on
// the regular or the pixel stage, with a translucent ghost that can hold a
// second animation, the camera point, the health bar and icon in the file's
// colour, the list of animation offsets and the help lines; two tab panels
// edit the file's fields and its animation records.
#include <string>
#include <vector>

#include "MusicBeatState.h"
#include "editors/EditorFileDialog.h"
#include "flixel/group/FlxTypedGroup.h"

class Character;
class FlxButton;
class FlxObject;
class FlxSprite;
class FlxText;
class FlxUICheckBox;
class FlxUIDropDownMenuCustom;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class HealthIcon;
class FlxCamera;
class FileReference;

class CharacterEditorState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // The character shifts the whole scene by this much to the right.
    static constexpr double OFFSET_X = 300;

    // Name of the edited character: "characters/<daAnim>.json" is loaded.
    std::string daAnim = "spooky";
    // Leaving goes back to a new gameplay screen instead of the editor menu.
    bool goToPlayState = true;
    // The template record's JSON text ("Load Template").
    std::string TemplateCharacter = TEMPLATE_CHARACTER;
    bool onPixelBG = false;
    // Index into the character's animation records of the one the keys act on.
    int curAnim = 0;
    std::vector<std::string> characterList;

    Ref<Character> char_;
    Ref<Character> ghostChar;
    Ref<FlxTypedGroup<Character>> charLayer;
    Ref<FlxTypedGroup<FlxSprite>> bgLayer;
    Ref<FlxTypedGroup<FlxText>> dumbTexts;
    Ref<FlxText> textAnim;
    Ref<FlxCamera> camEditor;
    Ref<FlxCamera> camHUD;
    Ref<FlxCamera> camMenu;
    Ref<FlxObject> camFollow;
    Ref<FlxSprite> cameraFollowPointer;
    Ref<FlxSprite> healthBarBG;
    Ref<HealthIcon> leHealthIcon;
    Ref<FlxButton> changeBGbutton;
    Ref<FlxUITabMenu> UI_box;
    Ref<FlxUITabMenu> UI_characterbox;

    // "Settings" page.
    Ref<FlxUIDropDownMenuCustom> charDropDown;
    Ref<FlxUICheckBox> check_player;
    // "Character" page.
    Ref<FlxUIInputText> imageInputText;
    Ref<FlxUIInputText> healthIconInputText;
    Ref<FlxUINumericStepper> singDurationStepper;
    Ref<FlxUINumericStepper> scaleStepper;
    Ref<FlxUICheckBox> flipXCheckBox;
    Ref<FlxUICheckBox> noAntialiasingCheckBox;
    Ref<FlxUINumericStepper> positionXStepper;
    Ref<FlxUINumericStepper> positionYStepper;
    Ref<FlxUINumericStepper> positionCameraXStepper;
    Ref<FlxUINumericStepper> positionCameraYStepper;
    Ref<FlxUINumericStepper> healthColorStepperR;
    Ref<FlxUINumericStepper> healthColorStepperG;
    Ref<FlxUINumericStepper> healthColorStepperB;
    // "Animations" page.
    Ref<FlxUIInputText> animationInputText;
    Ref<FlxUIInputText> animationNameInputText;
    Ref<FlxUIInputText> animationIndicesInputText;
    Ref<FlxUINumericStepper> animationNameFramerate;
    Ref<FlxUICheckBox> animationLoopCheckBox;
    Ref<FlxUIDropDownMenuCustom> ghostDropDown;
    Ref<FlxUIDropDownMenuCustom> animationDropDown;
    // The save dialog while one is open.
    Ref<FileReference> _file;

    static const char* const TEMPLATE_CHARACTER;

    explicit CharacterEditorState(std::string daAnim = "spooky", bool goToPlayState = true);
    Ref<FlxState> newInstance() const override;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                  const std::vector<Value>& params) override;

    // Rebuilds the character and the ghost from the file of daAnim.
    void loadChar(bool isDad, bool blahBlahBlah = true);
    void reloadCharacterImage();
    void reloadGhost();
    void reloadBGs();
    void updatePointerPos();
    void updatePresence();

    void addSettingsUI();
    void addCharacterUI();
    void addAnimationsUI();
    void reloadCharacterDropDown();
    void reloadCharacterOptions();
    void resetHealthBarColor();
    void reloadAnimationDropDown();
    // The first animation record named anim, or null.
    Value findAnimationByName(const std::string& anim) const;
    // Rebuilds the offsets list.
    void genBoyOffsets();

    // Writes the character file through the save dialog.
    void saveCharacter();
    void onSaveComplete(const Event& event);
    void onSaveCancel(const Event& event);
    void onSaveError(const Event& event);
    // Replaces the character's file values by the template record's.
    void loadTemplate();

private:
    // The character's animation records as read (and edited here).
    std::vector<Value>& records() const;
    // After an edit of the records: the character's typed copy follows.
    void syncTypedRecords() const;
    void addAnimationTo(Character& character, const Value& record) const;
    void chooseCharacter(const std::string& id);
    void togglePlayer();
    void reloadImagePressed();
    void takeIconColor();
    void toggleFlipX();
    void toggleAntialiasing();
    void chooseAnimation(const std::string& id);
    void chooseGhost(const std::string& id);
    void addOrUpdateAnimation();
    void removeAnimation();
    void applyScale(double scale);
    void setHealthColorEntry(std::size_t index, double value);
    void tintHealthBar();
    void playCurrentAgain();
    void showCurrentAnimName();
    void leave();
    void cameraKeys(double elapsed);
    void animationKeys();
    void moveOffset(int dx, int dy);
    void setOffsets(const std::string& anim, double x, double y);

    EditorFileDialog fileDialog_;
    // TemplateCharacter parsed, at its first use.
    Value templateRecord_;
};
