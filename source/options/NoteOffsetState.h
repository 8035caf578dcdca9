#pragma once
// The delay and combo calibration screen over a small copy of the default
// stage with a looping 128 BPM track. Combo mode moves the rating and the
// combo number (keys or mouse drag) and sets ClientPrefs::comboOffset; delay
// mode sets ClientPrefs::noteOffset (0 to 500 ms), which shifts this
// screen's own beat until it matches the music. ACCEPT switches the mode,
// BACK returns to the options menu.
#include <optional>

#include "MusicBeatState.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/group/FlxTypedGroup.h"

class Alphabet;
class Character;
class FlxBar;
class FlxCamera;
class FlxPoint;
class FlxSprite;
class FlxText;
class FlxTween;

class NoteOffsetState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    Ref<Character> boyfriend;
    Ref<Character> gf;
    Ref<FlxCamera> camHUD;
    Ref<FlxCamera> camGame;
    Ref<FlxCamera> camOther;
    // Never shown: its x anchors the rating and the combo number.
    Ref<FlxText> coolText;
    Ref<FlxSprite> rating;
    Ref<FlxTypedSpriteGroup<FlxSprite>> comboNums;
    Ref<FlxTypedGroup<FlxText>> dumbTexts;
    // The delay shown by the bar and edited in delay mode, ms.
    double barPercent = 0;
    int delayMin = 0;
    int delayMax = 500;
    Ref<FlxSprite> timeBarBG;
    Ref<FlxBar> timeBar;
    Ref<FlxText> timeTxt;
    Ref<Alphabet> beatText;
    Ref<FlxTween> beatTween;
    Ref<FlxText> changeModeText;
    double holdTime = 0;
    bool onComboMenu = true;
    // While dragging: true the combo number, false the rating.
    std::optional<bool> holdingObjectType;
    Ref<FlxPoint> startMousePos;
    Ref<FlxPoint> startComboOffset;
    Ref<FlxTween> zoomTween;
    int lastBeatHit = -1;

    NoteOffsetState();

    void create() override;
    void update(double elapsed) override;
    void beatHit() override;
    void createTexts();
    void reloadTexts();
    void repositionCombo();
    void updateMode();
    void updateNoteDelay();
    Ref<FlxState> newInstance() const override;

private:
    void buildStage();
    void buildCombo();
    void buildDelayBar();
    void updateComboKeys(int step);
    void updateComboMouse();
    void updateDelayKeys(double elapsed);
    void leave();
    static int offsetAt(int index);
    static void setOffset(int index, int value);
};
