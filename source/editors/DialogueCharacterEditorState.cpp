/*
 * Edits a dialogue portrait's character file with a live preview: the portrait with a speech
 * bubble and sample text, and two tinted ghosts for lining up offsets. Widgets write into one
 * untyped record, which is also what gets saved. shareRecord turns it into the typed form the
 * three sprites use, so an edit counts only once shared, and a new sheet or animation needs
 * reloadCharacter or rebuildAnimations as well. Each frame update reads the keys unless a text
 * entry holds them, then lines up ghosts and bubble with the portrait. Loading replaces the whole
 * record and refills the widgets from it.
 */
#include "editors/DialogueCharacterEditorState.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "DialogueBoxVexel.h"
#include "DialogueCharacter.h"
#include "DiscordClient.h"
#include "FlxUIDropDownMenuCustom.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "editors/MasterEditorMenu.h"
#include "editors/TextEntryGuard.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/StrNameLabel.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "flixel/util/FlxColor.h"
#include "openfl/net/FileReference.h"

namespace {

// The separator is a newline, a tab and a newline, which leaves a blank-looking line between two
// tips.
std::string joinedLines(const std::vector<std::string>& lines) { return StringTools::join(lines, "\n\t\n"); }

constexpr const char* NO_ANIMATIONS_LINE = "ERROR! NO ANIMATIONS FOUND";
constexpr double SAMPLE_TEXT_SPEED = 0.05;
constexpr double SAMPLE_TEXT_SCALE = 0.7;
constexpr double BUBBLE_FRAME_RATE = 24;
constexpr double POSITION_LIMIT = 2000;
// The view keys: pixels per second, four times that with SHIFT.
constexpr double VIEW_SPEED = 300;
constexpr double FAST_VIEW_SPEED = 1200;
// Zoom stops at 1, so the view can shrink the scene but not magnify it.
constexpr double MIN_ZOOM = 0.1;
constexpr double MAX_ZOOM = 1;
constexpr double GHOST_ALPHA = 0.6;

// What a required key must be for a chosen file to be taken.
constexpr EditorFileDialog::RequiredKey REQUIRED_KEYS[] = {{"dialogue_pos", EditorFileDialog::Holds::String}};

std::string pairText(const std::array<double, 2>& pair) {
    return "[" + Std::string(pair[0]) + "," + Std::string(pair[1]) + "]";
}

// A drop-down id as an index: 0 when it reads as no integer.
int indexOfId(const std::string& id) {
    // The whole text must be a number: "3" gives 3, while "3a" gives 0 because parsing stops
    // before the end. "-1" does give -1, so the caller still has to check the range.
    int index = 0;
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), index);
    return error == std::errc() && end == id.data() + id.size() ? index : 0;
}

// A field width of 0 lets the label grow with its text.
Ref<FlxText> makeLabel(double x, double y, const std::string& text) { return makeRef<FlxText>(x, y, 0, text); }

}  // namespace

std::string DialogueCharacterEditorState::TIP_TEXT_MAIN =
    joinedLines({"JKLI - Move camera (Hold Shift to move 4x faster)", "Q/E - Zoom out/in", "R - Reset Camera",
                 "H - Toggle Speech Bubble", "Space - Reset text"});
std::string DialogueCharacterEditorState::TIP_TEXT_OFFSET =
    joinedLines({"JKLI - Move camera (Hold Shift to move 4x faster)", "Q/E - Zoom out/in", "R - Reset Camera",
                 "H - Toggle Ghosts", "WASD - Move Looping animation offset (Red)",
                 "Arrow Keys - Move Idle/Finished animation offset (Blue)", "Hold Shift to move offsets 10x faster"});
std::string DialogueCharacterEditorState::DEFAULT_TEXT = "Lorem ipsum dolor sit amet";

// The strings are the names by which members are found at run time. Renaming a C++ member should
// leave its string alone, or lookups under the old name fail.
REFLECT_CLASS(DialogueCharacterEditorState, "editors.DialogueCharacterEditorState", MusicBeatState) {
    c.staticField("TIP_TEXT_MAIN", &DialogueCharacterEditorState::TIP_TEXT_MAIN);
    c.staticField("TIP_TEXT_OFFSET", &DialogueCharacterEditorState::TIP_TEXT_OFFSET);
    c.staticField("DEFAULT_TEXT", &DialogueCharacterEditorState::DEFAULT_TEXT);
    c.field("box", &DialogueCharacterEditorState::box);
    c.field("daText", &DialogueCharacterEditorState::daText);
    c.field("tipText", &DialogueCharacterEditorState::tipText);
    c.field("offsetLoopText", &DialogueCharacterEditorState::offsetLoopText);
    c.field("offsetIdleText", &DialogueCharacterEditorState::offsetIdleText);
    c.field("animText", &DialogueCharacterEditorState::animText);
    c.field("camGame", &DialogueCharacterEditorState::camGame);
    c.field("camOther", &DialogueCharacterEditorState::camOther);
    c.field("mainGroup", &DialogueCharacterEditorState::mainGroup);
    c.field("hudGroup", &DialogueCharacterEditorState::hudGroup);
    c.field("character", &DialogueCharacterEditorState::character);
    c.field("ghostLoop", &DialogueCharacterEditorState::ghostLoop);
    c.field("ghostIdle", &DialogueCharacterEditorState::ghostIdle);
    c.field("curAnim", &DialogueCharacterEditorState::curAnim);
    c.field("curSelectedAnim", &DialogueCharacterEditorState::curSelectedAnim);
    c.field("animationArray", &DialogueCharacterEditorState::animationArray);
    c.field("currentGhosts", &DialogueCharacterEditorState::currentGhosts);
    c.field("lastTab", &DialogueCharacterEditorState::lastTab);
    c.field("transitioning", &DialogueCharacterEditorState::transitioning);
    c.method("reloadCharacter", &DialogueCharacterEditorState::reloadCharacter);
    c.method("reloadText", &DialogueCharacterEditorState::reloadText);
    c.method("updateTextBox", &DialogueCharacterEditorState::updateTextBox);
    c.method("updateCharTypeBox", &DialogueCharacterEditorState::updateCharTypeBox);
    c.method("reloadAnimationsDropDown", &DialogueCharacterEditorState::reloadAnimationsDropDown);
    c.method("loadCharacter", &DialogueCharacterEditorState::loadCharacter);
    c.method("saveCharacter", &DialogueCharacterEditorState::saveCharacter);
}

// The new state starts from scratch; nothing of the current record or view is carried over.
Ref<FlxState> DialogueCharacterEditorState::newInstance() const { return makeRef<DialogueCharacterEditorState>(); }

// Wraps a callback for a widget that this state itself holds. A strong reference would form a
// cycle and keep both alive, so the state is held weakly and locked only for the call. Once the
// state is gone the callback does nothing.
template <class Fn>
std::function<void()> DialogueCharacterEditorState::whileAlive(Fn fn) {
    WeakRef<DialogueCharacterEditorState> weak = weakSelf<DialogueCharacterEditorState>();
    return [weak, fn] {
        if (Ref<DialogueCharacterEditorState> self = weak.lock()) fn(*self);
    };
}

// ---- The screen ----

void DialogueCharacterEditorState::create() {
    Alphabet::setDialogueSound();
    persistentUpdate = true;
    persistentDraw = true;

    camGame = makeRef<FlxCamera>();
    camOther = makeRef<FlxCamera>();
    camGame->bgColor = FlxColor::fromHSL(0, 0, 0.5);
    // Clears the alpha byte and keeps the colour, so this upper camera is see-through and the
    // scene on camGame shows beneath it.
    camOther->bgColor &= 0x00FFFFFFu;
    FlxG::cameras->reset(camGame);
    FlxG::cameras->add(camOther);
    // Whatever sets no camera of its own lands on camOther and so ignores the zoom. animText
    // relies on this; the ghosts, groups and tab boxes must name camGame themselves.
    FlxCamera::defaultCameras = {camOther};

    mainGroup = makeRef<FlxSpriteGroup>();
    mainGroup->setCameras({camGame});
    hudGroup = makeRef<FlxSpriteGroup>();
    hudGroup->setCameras({camGame});
    add(mainGroup);
    add(hudGroup);

    character = makeRef<DialogueCharacter>();
    record = DialogueCharacter::readCharacterFile(DialogueCharacter::DEFAULT_CHARACTER);
    // Later code calls record.asRecord()->set without a check, so record has to hold a record from
    // here on, even if the default file can't be read.
    if (!record.isRecord()) record = Value(ValueRecord::make());
    mainGroup->add(character);

    // The ghosts are added to the state and not to mainGroup, so they can stay visible while the
    // group is faded out. They start at alpha 0 and appear when the Animations tab is entered.
    auto makeGhost = [this](unsigned int color) {
        auto ghost = makeRef<DialogueCharacter>();
        ghost->setAlpha(0);
        ghost->setColor(color);
        ghost->isGhost = true;
        ghost->jsonFile = character->jsonFile;
        ghost->setCameras({camGame});
        add(ghost);
        return ghost;
    };
    // Red stands for the looping animation and blue for the idle one, as the tip text says.
    ghostLoop = makeGhost(0xFFFF0000);
    ghostIdle = makeGhost(0xFF0000FF);

    box = makeRef<FlxSprite>(70, 370);
    box->setFrames(Paths::getSparrowAtlas("speech_bubble"));
    box->antialiasing = ClientPrefs::globalAntialiasing;
    box->animation->addByPrefix("normal", "speech bubble normal", BUBBLE_FRAME_RATE);
    box->animation->addByPrefix("center", "speech bubble middle", BUBBLE_FRAME_RATE);
    box->animation->play("normal", true);
    // Only a width is given, so the height follows in proportion. updateHitbox must come after it,
    // or width and height would still describe the unscaled bubble.
    box->setGraphicSize(toInt32(box->width * 0.9));
    box->updateHitbox();
    hudGroup->add(box);

    auto makeText = [this](double x, double y, double fieldWidth, const std::string& text, int size,
                           const std::string& alignment) {
        auto made = makeRef<FlxText>(x, y, fieldWidth, text, size);
        made->setFormat(Paths::font("vcr.ttf"), size, 0xFFFFFFFF, alignment, FlxTextBorderStyle::OUTLINE,
                        0xFF000000);
        // A scroll factor of 0 pins the text to the screen.
        made->scrollFactor->set(0, 0);
        add(made);
        return made;
    };
    tipText = makeText(10, 10, FlxG::width - 20, TIP_TEXT_MAIN, 16, "right");
    tipText->setCameras({camOther});
    offsetLoopText = makeText(10, 10, 0, "", 32, "left");
    offsetLoopText->setCameras({camOther});
    offsetLoopText->visible = false;
    offsetIdleText = makeText(10, 46, 0, "", 32, "left");
    offsetIdleText->setCameras({camOther});
    offsetIdleText->visible = false;
    animText = makeText(10, 22, FlxG::width - 20, "", 24, "left");

    // The order matters. reloadCharacter fills the typed record that the tab pages read for their
    // starting values, and updateCharTypeBox ticks checkboxes that exist only after addEditorBox.
    reloadCharacter();
    updateTextBox();
    reloadText();
    addEditorBox();
    if (FlxG::mouse) FlxG::mouse->visible = true;
    updateCharTypeBox();
    MusicBeatState::create();
}

void DialogueCharacterEditorState::update(double elapsed) {
    // After ESCAPE the switch to the menu is under way. Only the base update runs, so no key can
    // act or ask for a second switch.
    if (transitioning) {
        MusicBeatState::update(elapsed);
        return;
    }
    // Stands before the key check, so the portrait goes on talking while someone types in a field.
    followTheText();

    const Ref<FlxUIDropDownMenuCustom> dropDowns[] = {animationDropDown};
    // The guard is given the text fields and the drop-down so that letters meant for them don't
    // also pan, zoom or reset the view.
    const bool blocked =
        TextEntryGuard::blocksKeys(*this, {.inputTexts = blockPressWhileTypingOn, .dropDowns = dropDowns, .pastes = true});
    if (!blocked) {
        const std::string tab = UI_mainbox->selected_tab_id();
        if (tab == "Character" && justPressed(FlxKey::SPACE)) {
            // Replays the talking form and rebuilds the sample text, so mouth and typing start
            // together.
            playEntry(curAnim, false);
            updateTextBox();
            reloadText();
        }
        const bool fast = held(FlxKey::SHIFT);
        // Speed times elapsed keeps the motion independent of the frame rate: at 60 frames a
        // second 300 gives 5 pixels a frame, and 1200 with SHIFT gives 20.
        moveView(elapsed * (fast ? FAST_VIEW_SPEED : VIEW_SPEED));
        if (tab == "Animations") nudgeOffsets(fast ? 10 : 1);
        zoomView(elapsed);
        if (justPressed(FlxKey::H)) {
            // Steps through the ghost modes 0, 1, 2 and back to 0. On the other tab the same key
            // shows or hides the bubble.
            if (tab == "Animations") showGhosts((currentGhosts + 1) % 3);
            else hudGroup->visible = !hudGroup->visible;
        }
        if (justPressed(FlxKey::R)) {
            // Only zoom and mainGroup need resetting. The bubble takes its position from mainGroup
            // at the end of this method, and the ghosts take theirs from the portrait.
            camGame->zoom = 1;
            mainGroup->setPosition(0, 0);
            hudGroup->visible = true;
        }
        // A tab change is noticed by comparing with the tab last entered. It comes before
        // stepAnimations, so curAnim is back in range before W or S moves it.
        if (tab != lastTab) enterTab(tab);
        if (tab == "Character") stepAnimations();
        if (justPressed(FlxKey::ESCAPE)) {
            MasterEditorMenu::returnFromEditor();
            transitioning = true;
        }
    }

    // Ghosts and bubble are outside mainGroup and don't move with it, so their positions are
    // copied each frame, after the keys have moved the group and before the base update.
    for (const Ref<DialogueCharacter>& ghost : {ghostLoop, ghostIdle}) ghost->setPosition(character->x, character->y);
    hudGroup->setPosition(mainGroup->x, mainGroup->y);
    MusicBeatState::update(elapsed);
}

// Without a keyboard both helpers answer false, so callers need no check of their own.
bool DialogueCharacterEditorState::justPressed(int key) { return FlxG::keys && FlxG::keys->justPressed(key); }
bool DialogueCharacterEditorState::held(int key) { return FlxG::keys && FlxG::keys->pressed(key); }

void DialogueCharacterEditorState::followTheText() {
    // Talking animations do not loop: the portrait talks while the text
    // types and goes idle once it has finished.
    const Ref<FlxAnimation>& current = character->animation->curAnim;
    if (!current || !daText) return;
    if (daText->finishedText) {
        // The loop test keeps this from restarting the idle animation on each frame after the text
        // has finished.
        if (character->animationIsLoop()) character->playAnim(current->name, true);
    } else if (current->finished) {
        // The talking animation ran out before the text did, so it starts over.
        character->animation->reset();
    }
}

// The keys move the scene and not the camera, so the signs are reversed: J looks left by pushing
// the group right. Opposite keys held together cancel out.
void DialogueCharacterEditorState::moveView(double distance) {
    if (held(FlxKey::J)) mainGroup->setX(mainGroup->x + distance);
    if (held(FlxKey::I)) mainGroup->setY(mainGroup->y + distance);
    if (held(FlxKey::L)) mainGroup->setX(mainGroup->x - distance);
    if (held(FlxKey::K)) mainGroup->setY(mainGroup->y - distance);
}

void DialogueCharacterEditorState::zoomView(double elapsed) {
    // A reference, so the assignments below change the camera itself. Each step is a share of the
    // current zoom, which keeps the pace even: at 0.5 a step of 0.1 seconds goes to 0.45. The
    // clamp catches the last step, where 0.102 would otherwise fall to 0.0918 and is held at 0.1.
    double& zoom = camGame->zoom;
    if (held(FlxKey::Q) && zoom > MIN_ZOOM) zoom = std::max(MIN_ZOOM, zoom - zoom * elapsed);
    if (held(FlxKey::E) && zoom < MAX_ZOOM) zoom = std::min(MAX_ZOOM, zoom + zoom * elapsed);
}

void DialogueCharacterEditorState::nudgeOffsets(int step) {
    // The selected name can outlive its entry, for instance after a removal, so it is looked up
    // again before anything is changed.
    if (!curSelectedAnim || !character->expression(*curSelectedAnim)) return;
    struct Nudge {
        int key;
        const char* pair;
        std::size_t index;
        int sign;
    };
    // A sprite's offset is subtracted from its position when drawn. So left and up add to the
    // offset, and right and down take away.
    static constexpr Nudge NUDGES[] = {
        {FlxKey::A, "loop_offsets", 0, 1},    {FlxKey::W, "loop_offsets", 1, 1},
        {FlxKey::D, "loop_offsets", 0, -1},   {FlxKey::S, "loop_offsets", 1, -1},
        {FlxKey::LEFT, "idle_offsets", 0, 1}, {FlxKey::UP, "idle_offsets", 1, 1},
        {FlxKey::RIGHT, "idle_offsets", 0, -1}, {FlxKey::DOWN, "idle_offsets", 1, -1},
    };
    RecordRef entry = entryRecord(*curSelectedAnim);
    if (!entry) return;
    bool moved = false;
    for (const Nudge& nudge : NUDGES) {
        // Each key is tested on its own, so two pressed in the same frame both count. It is one
        // step per press, not a repeat while held.
        if (!justPressed(nudge.key)) continue;
        ArrayRef pair = wholePair(*entry, nudge.pair);
        // The sum is made in 64 bits so it can't overflow before toInt32 brings it back. With
        // SHIFT and A, -7 becomes 3.
        pair->set(nudge.index, toInt32(static_cast<std::int64_t>(pair->at(nudge.index).toInt()) + step * nudge.sign));
        moved = true;
    }
    if (!moved) return;
    // The numbers were written to the record only. Sharing refreshes the entries by name, which
    // showOffsets and the lookup below read.
    shareRecord();
    showOffsets(*curSelectedAnim);
    // Looked up after the share because shareRecord clears and refills the map; a pointer taken
    // before it would dangle.
    const DialogueAnimRecord* shown = character->expression(*curSelectedAnim);
    // Setting the offsets directly moves the ghosts without restarting their animations.
    ghostLoop->offset->set(shown->loop_offsets[0], shown->loop_offsets[1]);
    ghostIdle->offset->set(shown->idle_offsets[0], shown->idle_offsets[1]);
}

RecordRef DialogueCharacterEditorState::entryRecord(const std::string& anim) const {
    // The entry the portrait maps the name to: the last of that name.
    RecordRef found;
    if (ArrayRef entries = animationEntries())
        for (const Value& entry : *entries)
            if (entry.isRecord() && entry.getString("anim") == anim) found = entry.asRecord();
    return found;
}

// A well-formed pair is returned as it stands, so the caller's write lands in the record.
// Otherwise a new pair is built and stored first: [4] becomes [4, 0], and ["x", 7] becomes [0, 7].
// The old numbers are read before the new pair replaces them.
ArrayRef DialogueCharacterEditorState::wholePair(ValueRecord& entry, const char* key) {
    // Two integers, a missing number read as 0.
    ArrayRef pair = entry.get(key).asArray();
    if (pair && pair->size() >= 2 && pair->at(0).isNumber() && pair->at(1).isNumber()) return pair;
    const Value& old = entry.get(key);
    auto number = [&old](std::size_t i) { return old.at(i).isNumber() ? old.at(i).toInt() : 0; };
    pair = ValueArray::make({number(0), number(1)});
    entry.set(key, Value(pair));
    return pair;
}

void DialogueCharacterEditorState::showGhosts(int mode) {
    // Mode 0 shows both ghosts at 0.6, mode 1 only the idle one and mode 2 only the looping one. A
    // ghost shown alone is fully opaque.
    currentGhosts = mode;
    ghostLoop->visible = mode != 1;
    ghostIdle->visible = mode != 2;
    ghostLoop->setAlpha(mode == 2 ? 1 : GHOST_ALPHA);
    ghostIdle->setAlpha(mode == 1 ? 1 : GHOST_ALPHA);
}

void DialogueCharacterEditorState::enterTab(const std::string& tab) {
    const bool animations = tab == "Animations";
    // Faded by alpha and not by the visible flag, since H uses that flag for the bubble. The
    // user's choice thus survives a visit to the Animations tab.
    mainGroup->setAlpha(animations ? 0 : 1);
    hudGroup->setAlpha(animations ? 0 : 1);
    tipText->setText(animations ? TIP_TEXT_OFFSET : TIP_TEXT_MAIN);
    offsetLoopText->visible = animations;
    offsetIdleText->visible = animations;
    animText->visible = !animations;
    if (animations) {
        // Both ghosts again, also one a ghost mode had hidden.
        showGhosts(0);
    } else {
        for (const Ref<DialogueCharacter>& ghost : {ghostLoop, ghostIdle}) ghost->setAlpha(0);
        updateTextBox();
        reloadText();
        // Entries may have been removed on the other tab, so the index is brought into range
        // before it is played: 3 with three entries left becomes 0.
        curAnim = wrappedEntry(curAnim);
        playEntry(curAnim, false);
        animText->setText(animationLine());
    }
    // Until this is set, update would enter the tab again on each frame. Ghost mode 0 makes the
    // next H start from both ghosts shown.
    lastTab = tab;
    currentGhosts = 0;
}

// With four entries -1 gives 3 and 4 gives 0. With none the result is 0, which is no valid index
// either, so callers still have to allow for an empty list.
int DialogueCharacterEditorState::wrappedEntry(int index) const {
    const int count = static_cast<int>(character->jsonFile.animations.size());
    if (index < 0) return std::max(count - 1, 0);
    if (index >= count) return 0;
    return index;
}

void DialogueCharacterEditorState::playEntry(int index, bool idle) {
    const auto& animations = character->jsonFile.animations;
    // An index outside the list plays nothing. That covers the empty list, for which wrappedEntry
    // gives 0.
    if (index < 0 || static_cast<std::size_t>(index) >= animations.size()) return;
    const std::string& anim = animations[static_cast<std::size_t>(index)].anim;
    if (character->expression(anim)) character->playAnim(anim, idle);
}

void DialogueCharacterEditorState::stepAnimations() {
    const bool back = justPressed(FlxKey::W), forward = justPressed(FlxKey::S);
    if (!back && !forward) return;
    // W carries sign 1 and so goes back one, S carries -1 and goes forward. If both are pressed in
    // one frame they run in turn and end at the starting entry.
    for (const auto& [pressed, sign] : {std::pair{back, 1}, std::pair{forward, -1}}) {
        if (!pressed || character->jsonFile.animations.empty()) continue;
        curAnim = wrappedEntry(curAnim - sign);
        // Once the sample text has finished the idle form is played, since nobody is talking any
        // more.
        playEntry(curAnim, daText && daText->finishedText);
    }
    animText->setText(animationLine());
}

// ---- The preview ----

ArrayRef DialogueCharacterEditorState::animationEntries() const { return record.getArray("animations"); }

// Call this after each change to the record. The typed copy is parsed once and given to the
// portrait and both ghosts, so the three can't disagree on names or offsets.
void DialogueCharacterEditorState::shareRecord() {
    const DialogueCharacterFileRecord typed = DialogueCharacterFileRecord::fromValue(record);
    for (const Ref<DialogueCharacter>& sprite : {character, ghostLoop, ghostIdle}) {
        if (!sprite) continue;
        sprite->jsonFile = typed;
        // The entries by name follow the record at once (offsets and names);
        // the animations only when rebuilt.
        sprite->dialogueAnimations.clear();
        // A later entry of the same name overwrites an earlier one, which is why entryRecord looks
        // for the last match.
        for (const DialogueAnimRecord& entry : typed.animations) sprite->dialogueAnimations[entry.anim] = entry;
    }
}

// The full refresh, for a change of sheet, scale, side or position. It also goes back to the first
// animation, both for the selection and for curAnim, so a step on the scale or position stepper
// has that effect too.
void DialogueCharacterEditorState::reloadCharacter() {
    shareRecord();
    const DialogueCharacterFileRecord& file = character->jsonFile;
    for (const Ref<DialogueCharacter>& sprite : {character, ghostLoop, ghostIdle}) {
        // A sheet that is missing (or refused) leaves the sprite without frames.
        sprite->setFrames(Paths::getSparrowAtlas("dialogue/" + file.image));
        sprite->reloadAnimations();
        // From the sheet's own size: a scale of 0 (or none) keeps it.
        sprite->scale->set(1, 1);
        sprite->setGraphicSize(toInt32(sprite->width * DialogueCharacter::DEFAULT_SCALE * file.scale));
        sprite->updateHitbox();
    }

    // The left side is the starting case and also serves a side that is not recognised. The other
    // two need the portrait's scaled width, so this has to follow the loop above.
    double x = DialogueBoxVexel::LEFT_CHAR_X;
    double y = DialogueBoxVexel::DEFAULT_CHAR_Y;
    if (file.dialogue_pos == "center") {
        // Centred by half widths: on a screen 1280 wide, a portrait 400 wide starts at 640 - 200 =
        // 440, before the file's own offset is added.
        x = FlxG::width / 2.0;
        x -= character->width / 2;
    } else if (file.dialogue_pos == "right") {
        x = FlxG::width - character->width + DialogueBoxVexel::RIGHT_CHAR_X;
    }
    // Members of a sprite group hold screen positions, so the group's own position is added.
    // Without it a reload in a panned view would throw the portrait back.
    character->x = x + file.position[0] + mainGroup->x;
    character->y = y + file.position[1] + mainGroup->y;

    // With no entries the earlier selection stays set. nudgeOffsets copes with that by checking
    // that the name still exists.
    if (!file.animations.empty()) {
        const std::string& first = file.animations.front().anim;
        character->playAnim(first);
        curSelectedAnim = first;
        playOnGhosts(first);
        showOffsets(first);
    }
    curAnim = 0;
    animText->setText(animationLine());
    DiscordClient::changePresence("Dialogue Character Editor", "Editting: " + file.image);
}

// Both ghosts show the same entry; the second argument picks the idle form for the blue one.
void DialogueCharacterEditorState::playOnGhosts(const std::string& anim) {
    ghostLoop->playAnim(anim);
    ghostIdle->playAnim(anim, true);
}

// Reads the shared entries, so it must come after shareRecord. An unknown name leaves the old
// texts in place.
void DialogueCharacterEditorState::showOffsets(const std::string& anim) {
    const DialogueAnimRecord* entry = character->expression(anim);
    if (!entry) return;
    offsetLoopText->setText("Loop: " + pairText(entry->loop_offsets));
    offsetIdleText->setText("Idle: " + pairText(entry->idle_offsets));
}

std::string DialogueCharacterEditorState::animationLine() const {
    const auto& animations = character->jsonFile.animations;
    if (animations.empty()) return NO_ANIMATIONS_LINE;
    // An index out of range is shown as the first entry, but curAnim itself is not changed. The
    // number counts from 1: index 1 of three reads "(2 / 3)".
    const std::size_t shown = curAnim >= 0 && static_cast<std::size_t>(curAnim) < animations.size()
                                  ? static_cast<std::size_t>(curAnim)
                                  : 0;
    return "Animation: " + animations[shown].anim + " (" + std::to_string(shown + 1) + " / " +
           std::to_string(animations.size()) + ") - Press W or S to scroll";
}

void DialogueCharacterEditorState::reloadText() {
    // The timer is stopped first so that no late tick types into a destroyed text, and the group
    // lets go of it before destroy. Removing without a splice leaves a gap that the next add
    // fills, so the new text keeps its place in the drawing order.
    if (daText) {
        daText->killTheTimer();
        daText->kill();
        hudGroup->remove(daText, false);
        daText->destroy();
    }
    daText = makeRef<Alphabet>(0, 0, DEFAULT_TEXT, false, true, SAMPLE_TEXT_SPEED, SAMPLE_TEXT_SCALE);
    // The position is set before the add because the group then shifts a new member by its own
    // position. Set afterwards, the text would ignore a panned view.
    daText->x = DialogueBoxVexel::DEFAULT_TEXT_X;
    daText->y = DialogueBoxVexel::DEFAULT_TEXT_Y;
    hudGroup->add(daText);
}

// The bubble art serves left and right: "left" mirrors the normal animation, and "right" uses it
// as drawn. The flip is cleared first, since an earlier side may have set it.
void DialogueCharacterEditorState::updateTextBox() {
    box->flipX = false;
    std::string anim = "normal";
    const std::string side = record.getString("dialogue_pos");
    if (side == "center") anim = "center";
    else if (side == "left") box->flipX = true;
    box->animation->play(anim, true);
    DialogueBoxVexel::updateBoxOffsets(box);
}

void DialogueCharacterEditorState::updateCharTypeBox() {
    const std::string side = record.getString("dialogue_pos");
    // The three boxes act as one choice. All are set from the record, so clicking a ticked box
    // ticks it again, and a side that matches none leaves them all clear.
    leftCheckbox->setChecked(side == "left");
    centerCheckbox->setChecked(side == "center");
    rightCheckbox->setChecked(side == "right");
    // The side decides where the portrait stands, so it has to be placed again, and the bubble
    // follows.
    reloadCharacter();
    updateTextBox();
}

// ---- The tab boxes ----

void DialogueCharacterEditorState::addEditorBox() {
    auto makeBox = [this](const std::vector<FlxUITabMenu::Tab>& tabs, double width, double height, double x) {
        auto made = makeRef<FlxUITabMenu>(nullptr, tabs, true);
        made->resize(width, height);
        // Boxes are placed up from the bottom edge with 50 pixels to spare: on a screen 720 high,
        // a box of 250 starts at 420.
        made->setPosition(x, FlxG::height - height - 50);
        made->scrollFactor->set(0, 0);
        made->setCameras({camGame});
        return made;
    };
    UI_typebox = makeBox({{"Character Type", "Character Type"}}, 120, 180, 900);
    addTypeUI();
    add(UI_typebox);

    // 900 + 120 is the left edge of the type box plus its width, so the two boxes stand side by
    // side.
    UI_mainbox = makeBox({{"Animations", "Animations"}, {"Character", "Character"}}, 200, 250, 900 + 120);
    addAnimationsUI();
    addCharacterUI();
    add(UI_mainbox);
    UI_mainbox->showTabId("Character");
    // Records the tab just opened, so the first update doesn't take it for a tab change.
    lastTab = UI_mainbox->selected_tab_id();
}

void DialogueCharacterEditorState::takeSide(const std::string& side) {
    record.asRecord()->set("dialogue_pos", side);
    updateCharTypeBox();
}

void DialogueCharacterEditorState::addTypeUI() {
    auto page = makeRef<FlxUI>();
    page->name = "Character Type";
    // The page is captured by reference, which holds only because this helper is called within
    // this method and never stored. The click callback inside it captures just the side.
    auto sideBox = [this, &page](double y, const std::string& label, const std::string& side) {
        auto made = makeRef<FlxUICheckBox>(10, y, "", "", label, 100, std::vector<Value>{},
                                           whileAlive([side](DialogueCharacterEditorState& self) { self.takeSide(side); }));
        page->add(made);
        return made;
    };
    leftCheckbox = sideBox(20, "Left", "left");
    centerCheckbox = sideBox(leftCheckbox->y + 40, "Center", "center");
    rightCheckbox = sideBox(centerCheckbox->y + 40, "Right", "right");
    UI_typebox->addGroup(page);
}

void DialogueCharacterEditorState::addCharacterUI() {
    auto page = makeRef<FlxUI>();
    page->name = "Character";
    const DialogueCharacterFileRecord& file = character->jsonFile;
    // A stepper starts at its own default when the file has no value for it.
    const Value& position = record.get("position");
    auto positionAt = [&position](std::size_t i) { return position.at(i).isNumber() ? position.at(i).toFloat() : 0; };
    const Value& scale = record.get("scale");

    imageInputText = makeRef<FlxUIInputText>(10, 30, 80, file.image, 8);
    // A text field has to be listed here, or typing a "j" or "r" into it would pan or reset the
    // view.
    blockPressWhileTypingOn.push_back(imageInputText);
    // Each row is placed from the one above, so the column moves as a whole: the image field is at
    // 30, the steppers at 80 and 130, and the lower buttons at 190.
    xStepper = makeRef<FlxUINumericStepper>(10, imageInputText->y + 50, 10, positionAt(0), -POSITION_LIMIT,
                                            POSITION_LIMIT, 0);
    yStepper = makeRef<FlxUINumericStepper>(imageInputText->x + 80, xStepper->y, 10, positionAt(1), -POSITION_LIMIT,
                                            POSITION_LIMIT, 0);
    scaleStepper =
        makeRef<FlxUINumericStepper>(10, xStepper->y + 50, 0.05, scale.isNumber() ? scale.toFloat() : 1, 0.1, 10, 2);

    auto noAntialiasing = makeRef<FlxUICheckBox>(scaleStepper->x + 80, scaleStepper->y, "", "", "No Antialiasing", 100);
    noAntialiasing->setChecked(file.no_antialiasing);
    // The callback is stored in the checkbox itself, so a strong reference to the box would keep
    // it alive for good.
    WeakRef<FlxUICheckBox> weakBox = noAntialiasing;
    noAntialiasing->callback = whileAlive([weakBox](DialogueCharacterEditorState& self) {
        Ref<FlxUICheckBox> checkBox = weakBox.lock();
        if (!checkBox) return;
        self.record.asRecord()->set("no_antialiasing", checkBox->checked());
        self.shareRecord();
        // Sharing updates the data but not the drawing flag of the portrait, which is set here.
        // The sense is reversed: a ticked box means no smoothing.
        self.character->antialiasing = !checkBox->checked();
    });

    auto reload = makeRef<FlxButton>(10, scaleStepper->y + 60, "Reload Image",
                                     whileAlive([](DialogueCharacterEditorState& self) { self.reloadCharacter(); }));
    auto load = makeRef<FlxButton>(reload->x + 100, reload->y, "Load Character",
                                   whileAlive([](DialogueCharacterEditorState& self) { self.loadCharacter(); }));
    auto save = makeRef<FlxButton>(load->x, reload->y - 25, "Save Character",
                                   whileAlive([](DialogueCharacterEditorState& self) { self.saveCharacter(); }));

    page->add(makeLabel(10, imageInputText->y - 18, "Image file name:"));
    page->add(makeLabel(10, xStepper->y - 18, "Position Offset:"));
    page->add(makeLabel(10, scaleStepper->y - 18, "Scale:"));
    page->add(imageInputText);
    page->add(xStepper);
    page->add(yStepper);
    page->add(scaleStepper);
    page->add(noAntialiasing);
    page->add(reload);
    page->add(load);
    page->add(save);
    UI_mainbox->addGroup(page);
}

void DialogueCharacterEditorState::addAnimationsUI() {
    auto page = makeRef<FlxUI>();
    page->name = "Animations";

    // It starts with one blank label and is filled near the end of this method. The labels get
    // their index as id, which selectAnimation turns back into a list position.
    animationDropDown = makeRef<FlxUIDropDownMenuCustom>(
        10, 30, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true),
        [weak = weakSelf<DialogueCharacterEditorState>()](const std::string& id) {
            if (auto self = weak.lock()) self->selectAnimation(id);
        });
    animationInputText = makeRef<FlxUIInputText>(15, 85, 80, "", 8);
    loopInputText = makeRef<FlxUIInputText>(animationInputText->x, animationInputText->y + 35, 150, "", 8);
    idleInputText = makeRef<FlxUIInputText>(loopInputText->x, loopInputText->y + 40, 150, "", 8);
    blockPressWhileTypingOn.push_back(animationInputText);
    blockPressWhileTypingOn.push_back(loopInputText);
    blockPressWhileTypingOn.push_back(idleInputText);

    auto addUpdate =
        makeRef<FlxButton>(10, idleInputText->y + 30, "Add/Update",
                           whileAlive([](DialogueCharacterEditorState& self) { self.addOrUpdateAnimation(); }));
    auto remove = makeRef<FlxButton>(100, addUpdate->y, "Remove",
                                     whileAlive([](DialogueCharacterEditorState& self) { self.removeAnimation(); }));

    page->add(makeLabel(10, animationDropDown->y - 18, "Animations:"));
    page->add(makeLabel(15, animationInputText->y - 18, "Animation name:"));
    page->add(makeLabel(15, loopInputText->y - 18, "Loop name on .XML file:"));
    page->add(makeLabel(15, idleInputText->y - 18, "Idle/Finished name on .XML file:"));
    page->add(animationInputText);
    page->add(loopInputText);
    page->add(idleInputText);
    page->add(addUpdate);
    page->add(remove);
    // Added last so that the opened list is drawn over the fields and buttons below it.
    page->add(animationDropDown);
    reloadAnimationsDropDown();
    UI_mainbox->addGroup(page);
}

void DialogueCharacterEditorState::getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                                            const std::vector<Value>& params) {
    (void)data;
    (void)params;
    // Senders are told apart by address. The animation fields match nothing here, so their text
    // waits for Add/Update or Remove.
    const Object* from = sender.get();
    if (id == FlxUIInputText::CHANGE_EVENT && imageInputText && from == imageInputText.get()) {
        // Typing only stores the name. The sheet is fetched by a reload, so a half-typed name
        // loads nothing yet.
        record.asRecord()->set("image", imageInputText->text());
        shareRecord();
    } else if (id == FlxUINumericStepper::CHANGE_EVENT) {
        if (scaleStepper && from == scaleStepper.get()) record.asRecord()->set("scale", scaleStepper->value());
        else if (xStepper && from == xStepper.get()) setPosition(0, xStepper->value());
        else if (yStepper && from == yStepper.get()) setPosition(1, yStepper->value());
        else return;
        reloadCharacter();
    }
}

void DialogueCharacterEditorState::setPosition(std::size_t index, double value) {
    // A missing or short pair is replaced with the typed position, so the other axis keeps its
    // value: with [12, 40] in use, setting index 0 to 30 gives [30, 40]. The new array is stored
    // first and then written through the same handle.
    ArrayRef position = record.getArray("position");
    if (!position || position->size() < 2) {
        const std::array<double, 2> pair = character->jsonFile.position;
        position = ValueArray::make({pair[0], pair[1]});
        record.asRecord()->set("position", Value(position));
    }
    position->set(index, value);
}

// ---- The animation list ----

void DialogueCharacterEditorState::reloadAnimationsDropDown() {
    // Must keep the order of the drop-down, because its ids are indexes into this list. It reads
    // the typed entries, so the record has to be shared beforehand.
    animationArray.clear();
    for (const DialogueAnimRecord& entry : character->jsonFile.animations) animationArray.push_back(entry.anim);
    // One blank name stands in for an empty list, so the drop-down still has a label to show.
    if (animationArray.empty()) animationArray.emplace_back();
    animationDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(animationArray, true));
}

void DialogueCharacterEditorState::selectAnimation(const std::string& id) {
    const int index = indexOfId(id);
    if (index < 0 || static_cast<std::size_t>(index) >= animationArray.size()) return;
    const std::string name = animationArray[static_cast<std::size_t>(index)];
    const DialogueAnimRecord* entry = character->expression(name);
    // Covers a blank row with no entry behind it; the selection and the fields then stay as they
    // were.
    if (!entry) return;
    playOnGhosts(name);
    curSelectedAnim = name;
    showOffsets(name);
    animationInputText->setText(entry->anim);
    loopInputText->setText(entry->loop_name);
    idleInputText->setText(entry->idle_name);
}

// For a changed animation list on the same sheet. Unlike reloadCharacter it keeps position, scale
// and selection, and lets each sprite go on where it was.
void DialogueCharacterEditorState::rebuildAnimations() {
    shareRecord();
    const auto& animations = character->jsonFile.animations;
    for (const Ref<DialogueCharacter>& sprite : {character, ghostLoop, ghostIdle}) {
        // Name and frame are noted before the animations are destroyed, since both are lost with
        // them.
        const std::string shown = sprite->currentAnimName();
        const int frame = sprite->animation->curAnim ? sprite->animation->curAnim->curFrame() : 0;
        // Animations of removed entries go with them.
        sprite->animation->destroyAnimations();
        sprite->reloadAnimations();
        if (!shown.empty() && sprite->animation->exists(shown)) {
            // Forced to play, forwards, from the noted frame: a sprite on frame 5 continues at 5
            // and does not jump to the start.
            sprite->animation->play(shown, true, false, frame);
        } else if (!animations.empty()) {
            // The shown animation no longer exists, so the first entry takes its place, in the
            // idle form for the blue ghost.
            sprite->playAnim(animations.front().anim, sprite == ghostIdle);
        } else {
            // With nothing left to play, the sprite rests on the sheet's first frame.
            sprite->animation->showFrame(0);
        }
    }
}

void DialogueCharacterEditorState::addOrUpdateAnimation() {
    const std::string name = StringTools::trim(animationInputText->text());
    ArrayRef entries = animationEntries();
    // A known name means an update: only the two sheet names change, and the offsets already
    // worked out are kept.
    if (character->expression(name) && entries) {
        for (const Value& entry : *entries) {
            RecordRef fields = entry.asRecord();
            if (!fields || StringTools::trim(entry.getString("anim")) != name) continue;
            fields->set("loop_name", loopInputText->text());
            fields->set("idle_name", idleInputText->text());
            break;
        }
        rebuildAnimations();
        // Only the selected entry is on the ghosts, so an update to another one leaves them alone.
        if (curSelectedAnim == name) playOnGhosts(name);
        return;
    }

    if (!entries) {
        entries = ValueArray::make();
        // The new list is attached to the record before the push below, which reaches the record
        // through the shared handle.
        record.asRecord()->set("animations", Value(entries));
    }
    // A new entry starts with zero offsets in both pairs, ready to be nudged.
    entries->push(Value(ValueRecord::make({{"loop_name", loopInputText->text()},
                                           {"idle_offsets", Value(ValueArray::make({0, 0}))},
                                           {"idle_name", idleInputText->text()},
                                           {"anim", name},
                                           {"loop_offsets", Value(ValueArray::make({0, 0}))}})));
    // The label is noted before the list is refilled and put back afterwards, so adding an entry
    // doesn't change the selection. The rebuild has to come first because the drop-down is filled
    // from the typed entries it shares.
    const std::string selected = animationDropDown->get_selectedLabel();
    rebuildAnimations();
    reloadAnimationsDropDown();
    animationDropDown->set_selectedLabel(selected);
}

void DialogueCharacterEditorState::removeAnimation() {
    ArrayRef entries = animationEntries();
    if (!entries) return;
    const std::string name = StringTools::trim(animationInputText->text());
    // The list's size serves as "not found", as no entry can have that index.
    std::size_t found = entries->size();
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const Value& entry = entries->at(i);
        if (entry.isRecord() && StringTools::trim(entry.getString("anim")) == name) {
            found = i;
            break;
        }
    }
    if (found == entries->size()) return;

    // Copied out before the erase, after which this position holds another entry or none.
    const std::string removed = StringTools::trim(entries->at(found).getString("anim"));
    const std::string selected = animationDropDown->get_selectedLabel();
    entries->items.erase(entries->items.begin() + static_cast<std::ptrdiff_t>(found));
    rebuildAnimations();
    reloadAnimationsDropDown();
    const auto& animations = character->jsonFile.animations;
    // If the removed entry was the one chosen in the drop-down, the ghosts move on to the first
    // that remains. With an empty list the rebuild has already left them on a still frame.
    if (!animations.empty() && removed == selected) playOnGhosts(animations.front().anim);
    animationDropDown->set_selectedLabel(selected);
    animationInputText->setText("");
    loopInputText->setText("");
    idleInputText->setText("");
}

// ---- The file ----

void DialogueCharacterEditorState::loadCharacter() {
    // Only opens the dialog. The outcome arrives later in one of the three handlers, and the
    // record is untouched until then.
    dialog_.load(_file, {EditorFileDialog::bind(*this, &DialogueCharacterEditorState::onLoadComplete),
                         EditorFileDialog::bind(*this, &DialogueCharacterEditorState::onLoadCancel),
                         EditorFileDialog::bind(*this, &DialogueCharacterEditorState::onLoadError)});
}

void DialogueCharacterEditorState::onLoadComplete(const Event&) {
    // No value comes back for a file that was not taken, and the current character then stays. The
    // required key ensures that adopt receives a record with a text side.
    if (std::optional<Value> loaded = dialog_.takeLoaded(_file, REQUIRED_KEYS)) adopt(std::move(*loaded));
}

bool DialogueCharacterEditorState::isPortraitFile(const Value& file) {
    return EditorFileDialog::hasRequiredKeys(file, REQUIRED_KEYS);
}

// The record is replaced first, and reloadCharacter then shares it, because the drop-down and the
// fields below read the typed form. The sample text restarts so the new portrait talks from the
// beginning.
void DialogueCharacterEditorState::adopt(Value chosen) {
    record = std::move(chosen);
    reloadCharacter();
    reloadAnimationsDropDown();
    updateCharTypeBox();
    updateTextBox();
    reloadText();

    const DialogueCharacterFileRecord& file = character->jsonFile;
    imageInputText->setText(file.image);
    // Read from the raw record so that a file without a scale shows 1, the same start value as in
    // addCharacterUI.
    const Value& scale = record.get("scale");
    scaleStepper->setValue(scale.isNumber() ? scale.toFloat() : 1);
    xStepper->setValue(file.position[0]);
    yStepper->setValue(file.position[1]);
}

void DialogueCharacterEditorState::onLoadCancel(const Event&) { dialog_.cancelLoad(_file); }
void DialogueCharacterEditorState::onLoadError(const Event&) { dialog_.failLoad(_file); }

// Takes the part before the first underscore, in lower case and without spaces: " My Hero_Talk "
// gives "myhero.json". Without an underscore the whole name is used.
std::string DialogueCharacterEditorState::suggestedFileName(const std::string& imageField) {
    const std::string trimmed = StringTools::trim(imageField);
    const std::string firstPart = trimmed.substr(0, trimmed.find('_'));
    return StringTools::replace(StringTools::toLowerCase(firstPart), " ", "") + ".json";
}

// Hands over the untyped record, so keys this editor has no widget for are passed along as well.
// The suggested name comes from the image field as it reads now.
void DialogueCharacterEditorState::saveCharacter() {
    dialog_.save(_file, record, suggestedFileName(imageInputText->text()),
                 {EditorFileDialog::bind(*this, &DialogueCharacterEditorState::onSaveComplete),
                  EditorFileDialog::bind(*this, &DialogueCharacterEditorState::onSaveCancel),
                  EditorFileDialog::bind(*this, &DialogueCharacterEditorState::onSaveError)});
}

// A finished and a cancelled save end alike; only an error takes the other path.
void DialogueCharacterEditorState::onSaveComplete(const Event&) { dialog_.endSave(_file); }
void DialogueCharacterEditorState::onSaveCancel(const Event&) { dialog_.endSave(_file); }
void DialogueCharacterEditorState::onSaveError(const Event&) { dialog_.failSave(_file); }
