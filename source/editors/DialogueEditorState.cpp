/*
 * Runs a screen that edits a dialogue file line by line and previews the current line with its
 * portrait, bubble and typed text. The edited data lives in dialogueFile, and curSelected picks
 * the line that the panel and the keys change. changeText is the hub: stepping, inserting,
 * removing and loading all end there, and it fills the widgets from the line before rebuilding the
 * preview from those widgets. Edits go the other way, from a widget event or key through
 * setLineKey into the line. The widgets, labels and default line must therefore exist before the
 * first changeText, which also creates the text that update reads each frame.
 */
#include "editors/DialogueEditorState.h"

#include <cmath>

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "DialogueBoxVexel.h"
#include "DialogueCharacter.h"
#include "DiscordClient.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/Math.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "editors/MasterEditorMenu.h"
#include "editors/TextEntryGuard.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "flixel/util/FlxColor.h"
#include "render/TextRenderer.h"

std::string DialogueEditorState::DEFAULT_TEXT = "coolswag";
double DialogueEditorState::DEFAULT_SPEED = 0.05;
std::string DialogueEditorState::DEFAULT_BUBBLETYPE = "normal";

REFLECT_CLASS(DialogueEditorState, "editors.DialogueEditorState", MusicBeatState) {
    c.staticField("DEFAULT_TEXT", &DialogueEditorState::DEFAULT_TEXT);
    c.staticField("DEFAULT_SPEED", &DialogueEditorState::DEFAULT_SPEED);
    c.staticField("DEFAULT_BUBBLETYPE", &DialogueEditorState::DEFAULT_BUBBLETYPE);
    c.field("character", &DialogueEditorState::character);
    c.field("box", &DialogueEditorState::box);
    c.field("daText", &DialogueEditorState::daText);
    c.field("selectedText", &DialogueEditorState::selectedText);
    c.field("animText", &DialogueEditorState::animText);
    c.field("defaultLine", &DialogueEditorState::defaultLine);
    c.field("dialogueFile", &DialogueEditorState::dialogueFile);
    c.field("UI_box", &DialogueEditorState::UI_box);
    c.field("characterInputText", &DialogueEditorState::characterInputText);
    c.field("lineInputText", &DialogueEditorState::lineInputText);
    c.field("angryCheckbox", &DialogueEditorState::angryCheckbox);
    c.field("speedStepper", &DialogueEditorState::speedStepper);
    c.field("soundInputText", &DialogueEditorState::soundInputText);
    c.field("curSelected", &DialogueEditorState::curSelected);
    c.field("curAnim", &DialogueEditorState::curAnim);
    c.field("transitioning", &DialogueEditorState::transitioning);
    c.method("changeText", &DialogueEditorState::changeText, {0});
    c.method("characterAnimSpeed", &DialogueEditorState::characterAnimSpeed);
    c.method("reloadCharacter", &DialogueEditorState::reloadCharacter);
    // Scripts pass a plain value here. Anything that is not a number, including the default empty
    // Value, becomes "no interval", so reloadText falls back to DEFAULT_SPEED. A passed 0 stays 0
    // and shows the text at once.
    c.method("reloadText", [](DialogueEditorState& editor, const Value& interval) {
        editor.reloadText(interval.isNumber() ? std::optional<double>(interval.toFloat()) : std::nullopt);
    }, {Value()});
    c.method("updateTextBox", &DialogueEditorState::updateTextBox);
    c.method("copyDefaultLine", &DialogueEditorState::copyDefaultLine);
    c.method("saveDialogue", &DialogueEditorState::saveDialogue);
    c.method("loadDialogue", &DialogueEditorState::loadDialogue);
}

namespace {

constexpr double kTextSize = 0.7;
constexpr double kBubbleFrameRate = 24;
constexpr double kPanelWidth = 250;
constexpr double kPanelHeight = 210;
// Shortest interval that still types; anything below shows the text at once.
constexpr double kShortestInterval = 0.001;

// Pairs the name updateTextBox plays with the frame-name prefix looked up in the speech bubble
// sheet. The names are matched as text there, so a name changed here must change in updateTextBox
// too.
struct BubbleAnimation {
    const char* name;
    const char* prefix;
};
constexpr BubbleAnimation kBubbleAnimations[] = {
    {"normal", "speech bubble normal"},
    {"angry", "AHH speech bubble"},
    {"center", "speech bubble middle"},
    {"center-angry", "AHH Speech Bubble middle"},
};

// A file needs a non-empty "dialogue" list to be taken, which keeps the editor from loading a file
// with no line to select. Loading and isDialogueFile share this table, so both apply the same
// test.
constexpr EditorFileDialog::RequiredKey kRequiredKeys[] = {{"dialogue", EditorFileDialog::Holds::NonEmptyList}};

bool justPressed(int key) { return FlxG::keys && FlxG::keys->justPressed(key); }

// A line may be held as a record or as a map, and setLineKey writes to both kinds. Other values in
// the list count as no line.
bool isLine(const Value& entry) { return entry.isRecord() || entry.isMap(); }

// index + step, wrapping past either end of count entries.
int wrapped(int index, int step, int count) {
    // Wraps to the opposite end instead of taking a remainder, which suits steps of one. A step of
    // 0 also repairs a stale index: with 3 lines left, index 3 becomes 0 while index 2 stays. An
    // empty list gives 0.
    if (count <= 0) return 0;
    index += step;
    if (index < 0) return count - 1;
    if (index >= count) return 0;
    return index;
}

// A typing interval as the preview uses it: a number below the shortest
// interval (or none) shows the text at once.
double typingInterval(double interval) { return std::isnan(interval) || interval < kShortestInterval ? 0 : interval; }

// Labels start 10 pixels from the left and are 20 narrower than the screen, leaving the same
// margin on the right. The zero scroll factor keeps them in place if the camera moves.
Ref<FlxText> makeLabel(double y, int size) {
    auto text = makeRef<FlxText>(10, y, FlxG::width - 20, "", size);
    text->setFormat(Paths::font("vcr.ttf"), size, 0xFFFFFFFF, "left", FlxTextBorderStyle::OUTLINE, 0xFF000000);
    text->scrollFactor->set(0, 0);
    return text;
}

}  // namespace

// Starts with a new default dialogue, since create builds dialogueFile afresh; edits held by this
// instance are not passed on.
Ref<FlxState> DialogueEditorState::newInstance() const { return makeRef<DialogueEditorState>(); }

// ---- The line model ----

Value DialogueEditorState::copyDefaultLine() const {
    // Builds a new record on each call, so two added lines never share one and editing one leaves
    // the other alone. Keys missing from defaultLine fall back to the constants, while the sound
    // starts empty whatever defaultLine holds.
    return Value(ValueRecord::make({{"sound", ""},
                                    {"speed", defaultLine.getFloat("speed", DEFAULT_SPEED)},
                                    {"portrait", defaultLine.getString("portrait", DialogueCharacter::DEFAULT_CHARACTER)},
                                    {"boxState", defaultLine.getString("boxState", DEFAULT_BUBBLETYPE)},
                                    {"expression", defaultLine.getString("expression", "talk")},
                                    {"text", defaultLine.getString("text", DEFAULT_TEXT)}}));
}

// Gives the list that edits are made in, never null. An existing list is returned as it is, even
// when empty; removeLine is what refills a list it has emptied.
ArrayRef DialogueEditorState::lines() {
    ArrayRef list = dialogueFile.get("dialogue").asArray();
    if (list) return list;
    // Never without a line while the screen runs.
    list = ValueArray::make({copyDefaultLine()});
    // With a record, only its "dialogue" key is replaced and the other keys stay. Anything else is
    // replaced whole by a new record holding the one default line.
    if (RecordRef record = dialogueFile.asRecord()) record->set("dialogue", Value(list));
    else dialogueFile = Value(ValueRecord::make({{"dialogue", Value(list)}}));
    return list;
}

// Clamps a negative index only. The upper bound rests on changeText having wrapped curSelected, so
// code that shortens the list must call changeText before reading the current line.
Value DialogueEditorState::currentLine() { return lines()->at(static_cast<std::size_t>(std::max(curSelected, 0))); }

// Writes one key of the selected line and leaves its other keys as they were. This is the way
// panel and expression edits reach the file data.
void DialogueEditorState::setLineKey(const std::string& key, Value value) {
    ArrayRef list = lines();
    const auto index = static_cast<std::size_t>(std::max(curSelected, 0));
    Value line = list->at(index);
    // An entry that is neither record nor map cannot hold keys, so an empty record takes its place
    // in the list before the key is written. Without this the edit would be dropped.
    if (!isLine(line)) {
        line = Value(ValueRecord::make());
        list->set(index, line);
    }
    if (RecordRef record = line.asRecord()) record->set(key, std::move(value));
    else if (MapRef map = line.asMap()) map->set(Value(key), std::move(value));
}

// ---- Building the screen ----

void DialogueEditorState::create() {
    persistentUpdate = true;
    persistentDraw = true;
    if (FlxG::camera) FlxG::camera->bgColor = FlxColor::fromHSL(0, 0, 0.5);

    // Must come before dialogueFile is built, because copyDefaultLine reads its values from here.
    defaultLine = Value(ValueRecord::make({{"sound", ""},
                                           {"speed", DEFAULT_SPEED},
                                           {"portrait", DialogueCharacter::DEFAULT_CHARACTER},
                                           {"boxState", DEFAULT_BUBBLETYPE},
                                           {"expression", "talk"},
                                           {"text", DEFAULT_TEXT}}));
    dialogueFile = Value(ValueRecord::make({{"dialogue", Value(ValueArray::make({copyDefaultLine()}))}}));

    character = makeRef<DialogueCharacter>();
    character->scrollFactor->set(0, 0);
    add(character);

    // Added after the portrait, so the bubble is drawn over it.
    box = makeRef<FlxSprite>(70, 370);
    box->setFrames(Paths::getSparrowAtlas("speech_bubble"));
    box->scrollFactor->set(0, 0);
    box->antialiasing = ClientPrefs::globalAntialiasing;
    for (const BubbleAnimation& anim : kBubbleAnimations)
        box->animation->addByPrefix(anim.name, anim.prefix, kBubbleFrameRate, true);
    box->animation->play("normal", true);
    // Shrinks the bubble to nine tenths of its width, cut to a whole pixel: 601 gives 540.
    // updateHitbox then brings the sprite's size and offset in line with the new scale.
    box->setGraphicSize(toInt32(0.9 * box->width));
    box->updateHitbox();
    add(box);

    addEditorBox();

    if (FlxG::mouse) FlxG::mouse->visible = true;

    auto help = makeLabel(10, 16);
    help->setText("Press O to remove the current dialogue line, Press P to add another line after the current one.");
    add(help);
    selectedText = makeLabel(32, 24);
    add(selectedText);
    animText = makeLabel(62, 24);
    add(animText);

    // A step of 0 selects the first line and builds the whole preview, including daText. It has to
    // follow the panel and both labels, since changeText writes to all of them without a null
    // check.
    changeText(0);
    MusicBeatState::create();
}

void DialogueEditorState::addEditorBox() {
    UI_box = makeRef<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Dialogue Line", "Dialogue Line"}}, true);
    UI_box->resize(kPanelWidth, kPanelHeight);
    // Keeps the panel 10 pixels off the right edge; on a screen 1280 wide its x is 1280 - 250 - 10
    // = 1020.
    UI_box->setX(FlxG::width - kPanelWidth - 10);
    UI_box->setY(10);
    UI_box->scrollFactor->set(0, 0);
    UI_box->setAlpha(0.8);
    addDialogueLineUI();
    add(UI_box);
}

void DialogueEditorState::addDialogueLineUI() {
    auto page = makeRef<FlxUI>(nullptr, nullptr);
    // Has to match the tab name given to UI_box, which is how the tab menu knows the tab this page
    // belongs to.
    page->name = "Dialogue Line";

    characterInputText = makeRef<FlxUIInputText>(10, 20, 80, DialogueCharacter::DEFAULT_CHARACTER, 8);
    // Fields in this list are handed to the key guard in update. A text field left out would let
    // typed letters such as A or O act as editor shortcuts.
    blockPressWhileTypingOn.push_back(characterInputText);

    // Steps by 0.005 between 0 and 0.5 with three decimals. At 0 the preview shows the text
    // without typing.
    speedStepper = makeRef<FlxUINumericStepper>(10, characterInputText->y + 40, 0.005, DEFAULT_SPEED, 0, 0.5, 3);

    angryCheckbox = makeRef<FlxUICheckBox>(speedStepper->x + 120, speedStepper->y, "", "", "Angry Textbox", 200);
    // The checkbox belongs to this state, so a strong reference in its callback would make the two
    // keep each other alive. The weak one is locked per call, and nothing happens once the state
    // is gone.
    angryCheckbox->callback = [weak = weakSelf<DialogueEditorState>()] {
        if (Ref<DialogueEditorState> self = weak.lock()) self->onAngryToggled();
    };

    soundInputText = makeRef<FlxUIInputText>(10, speedStepper->y + 40, 150, "", 8);
    blockPressWhileTypingOn.push_back(soundInputText);

    lineInputText = makeRef<FlxUIInputText>(10, soundInputText->y + 35, 200, DEFAULT_TEXT, 8);
    blockPressWhileTypingOn.push_back(lineInputText);

    auto weak = weakSelf<DialogueEditorState>();
    auto loadButton = makeRef<FlxButton>(20, lineInputText->y + 25, "Load Dialogue", [weak] {
        if (Ref<DialogueEditorState> self = weak.lock()) self->loadDialogue();
    });
    auto saveButton = makeRef<FlxButton>(loadButton->x + 120, loadButton->y, "Save Dialogue", [weak] {
        if (Ref<DialogueEditorState> self = weak.lock()) self->saveDialogue();
    });

    // Each label sits 18 pixels above its widget.
    page->add(makeRef<FlxText>(10, speedStepper->y - 18, 0, "Interval/Speed (ms):"));
    page->add(makeRef<FlxText>(10, characterInputText->y - 18, 0, "Character:"));
    page->add(makeRef<FlxText>(10, soundInputText->y - 18, 0, "Sound file name:"));
    page->add(makeRef<FlxText>(10, lineInputText->y - 18, 0, "Text:"));
    page->add(characterInputText);
    page->add(angryCheckbox);
    page->add(speedStepper);
    page->add(soundInputText);
    page->add(lineInputText);
    page->add(loadButton);
    page->add(saveButton);
    UI_box->addGroup(page);
}

// ---- The preview ----

const std::string* DialogueEditorState::expressionAt(int index) const {
    // Looks up a name in the portrait's current animation list, or gives null when the index is
    // outside it. The pointer goes into that list, so it must not be kept across a
    // reloadCharacterJson.
    const auto& animations = character->jsonFile.animations;
    if (index < 0 || index >= static_cast<int>(animations.size())) return nullptr;
    return &animations[static_cast<std::size_t>(index)].anim;
}

void DialogueEditorState::writeAnimLabel() {
    const std::string* anim = expressionAt(curAnim);
    if (!anim) {
        animText->setText("ERROR! NO ANIMATIONS FOUND");
        return;
    }
    // The index counts from 0 and the label from 1: index 2 of 5 entries reads "(3 / 5)".
    animText->setText("Animation: " + *anim + " (" + std::to_string(curAnim + 1) + " / " +
                      std::to_string(character->jsonFile.animations.size()) + ") - Press W or S to scroll");
}

void DialogueEditorState::writeLineLabel() {
    selectedText->setText("Line: (" + std::to_string(curSelected + 1) + " / " + std::to_string(lines()->size()) +
                          ") - Press A or D to scroll");
}

// Moves by step and shows the line it lands on; 0 refreshes the current one. The order matters:
// the fields are set first because reloadText, updateTextBox and characterAnimSpeed read them
// instead of the line.
void DialogueEditorState::changeText(int step) {
    curSelected = wrapped(curSelected, step, static_cast<int>(lines()->size()));

    const Value line = currentLine();
    characterInputText->setText(line.getString("portrait"));
    lineInputText->setText(line.getString("text"));
    // Only the exact text "angry" ticks the box; a missing or different bubble state shows as
    // normal.
    angryCheckbox->setChecked(line.getString("boxState") == "angry");
    const Value& speed = line.get("speed");
    speedStepper->setValue(speed.isNumber() ? speed.toFloat() : 0);

    // Reset before the portrait changes, as an index from the previous portrait may lie past the
    // end of the new one's list.
    curAnim = 0;
    character->reloadCharacterJson(characterInputText->text());
    // Runs before updateTextBox so that the portrait is rebuilt first; the bubble then takes its
    // side from the same, newly read portrait file.
    reloadCharacter();
    updateTextBox();
    reloadText(speed.isNumber() ? std::optional<double>(speed.toFloat()) : std::nullopt);

    const auto& animations = character->jsonFile.animations;
    if (!animations.empty()) {
        const Value& expression = line.get("expression");
        // Finds the entry with the line's expression name and stops at the first match. A missing,
        // non-text or unknown expression leaves entry 0 showing, and the line itself is not
        // rewritten.
        for (std::size_t i = 0; expression.isString() && i < animations.size(); ++i)
            if (animations[i].anim == expression.asString()) {
                curAnim = static_cast<int>(i);
                break;
            }
        // The second argument asks for the idle version, so the portrait talks while the text is
        // still typing and rests once it is finished.
        character->playAnim(animations[static_cast<std::size_t>(curAnim)].anim, daText->finishedText);
        writeAnimLabel();
    } else {
        animText->setText("ERROR! NO ANIMATIONS FOUND");
    }

    characterAnimSpeed();
    writeLineLabel();
}

// Ties the portrait's frame rate to the typing speed in the stepper. It changes just the animation
// now playing, so it has to run after playAnim has chosen one.
void DialogueEditorState::characterAnimSpeed() {
    if (!character->animation->curAnim) return;
    character->animation->curAnim->setFrameRate(DialogueBoxVexel::portraitFrameRate(speedStepper->value()));
}

// Rebuilds the sprite from character->jsonFile, which the caller must already have read with
// reloadCharacterJson. Frames come first, then animations, size and finally position, as each step
// uses the result of the one before.
void DialogueEditorState::reloadCharacter() {
    const DialogueCharacterFileRecord& file = character->jsonFile;
    character->setFrames(file.image.empty() ? nullptr : Paths::getSparrowAtlas("dialogue/" + file.image));
    character->reloadAnimations();

    // From the sheet's own size, as the game sizes a new portrait.
    character->scale->set(1, 1);
    character->setGraphicSize(toInt32(file.scale * (character->width * DialogueCharacter::DEFAULT_SCALE)));
    // Must precede the placement below, which uses the scaled width for the center and right
    // sides.
    character->updateHitbox();

    double x = DialogueBoxVexel::LEFT_CHAR_X;
    double y = DialogueBoxVexel::DEFAULT_CHAR_Y;
    // Left is the fallback for any other side name. On a screen 1280 wide, a portrait 400 wide
    // starts at 640 - 200 = 440 when centered, and at 880 plus RIGHT_CHAR_X on the right. The
    // file's own position is then added as an offset.
    if (file.dialogue_pos == "center") {
        x = FlxG::width * 0.5;
        x -= character->width * 0.5;
    } else if (file.dialogue_pos == "right") {
        x = FlxG::width - character->width + DialogueBoxVexel::RIGHT_CHAR_X;
    }
    character->x = x + file.position[0];
    character->y = y + file.position[1];

    character->playAnim();
    characterAnimSpeed();

    if (!character->animation->curAnim) {
        animText->setText("ERROR! NO ANIMATIONS FOUND");
        return;
    }
    writeAnimLabel();
}

// Replaces the preview text with a new one built from the text and sound fields. No interval means
// DEFAULT_SPEED; NaN or a value below 0.001 becomes 0.
void DialogueEditorState::reloadText(std::optional<double> interval) {
    if (daText) {
        // The typing timer is stopped first so that it cannot fire on a destroyed text. The text
        // then leaves the state before destroy, so the state does not update or draw it
        // afterwards.
        daText->killTheTimer();
        daText->kill();
        remove(daText, true);
        daText->destroy();
        daText = nullptr;
    }

    const double speed = typingInterval(interval.value_or(DEFAULT_SPEED));
    const std::string& typed = lineInputText->text();
    Alphabet::setDialogueSound(soundInputText->text());
    // An empty field is built as a single space, while typed itself stays empty so that
    // presenceState can still report it as empty.
    daText = makeRef<Alphabet>(DialogueBoxVexel::DEFAULT_TEXT_X, DialogueBoxVexel::DEFAULT_TEXT_Y,
                               typed.empty() ? std::string(" ") : typed, false, true, speed, kTextSize);
    add(daText);

    // Restarts the talking animation when the text will really type. With an interval of 0 the
    // portrait keeps what it is playing.
    if (speed > 0) {
        if (const std::string* anim = expressionAt(curAnim)) character->playAnim(*anim);
        characterAnimSpeed();
    }

    DiscordClient::changePresence("Dialogue Editor", presenceState(typed));
}

void DialogueEditorState::updateTextBox() {
    // The same sprite serves every line, so the flip left by an earlier left-side portrait is
    // cleared first. An angry line gives "angry" flipped on the left, "angry" unflipped on the
    // right and "center-angry" in the middle.
    box->flipX = false;
    const bool angry = angryCheckbox->checked();
    const std::string& side = character->jsonFile.dialogue_pos;
    std::string anim = angry ? "angry" : "normal";
    if (side == "center") {
        anim = angry ? "center-angry" : "center";
    } else if (side == "left") {
        box->flipX = true;
    }
    box->animation->play(anim, true);
    DialogueBoxVexel::updateBoxOffsets(box);
}

std::string DialogueEditorState::presenceState(const std::string& text) {
    if (text.empty()) return "(Empty)";
    // Counts characters, not bytes: "é" takes two bytes in UTF-8 but counts as one. Short texts
    // are padded because Discord does not accept a state of a single character, so "a" is sent
    // with two spaces after it.
    const std::size_t characters = TextRenderer::decodeUtf8(text).size();
    return characters <= 2 ? text + "  " : text;
}

// ---- The panel ----

void DialogueEditorState::onAngryToggled() {
    updateTextBox();
    setLineKey("boxState", angryCheckbox->checked() ? "angry" : "normal");
}

void DialogueEditorState::getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                                   const std::vector<Value>& params) {
    (void)data;
    (void)params;
    // Events are told apart by kind and then by the widget that sent them. Each branch refreshes
    // the preview and stores the value under the matching key of the current line.
    if (id == FlxUIInputText::CHANGE_EVENT && refCast<FlxUIInputText>(sender)) {
        if (sender == characterInputText) {
            const std::string name = characterInputText->text();
            character->reloadCharacterJson(name);
            reloadCharacter();
            updateTextBox();
            if (!character->jsonFile.animations.empty()) {
                // Goes back to the first entry, as the old index belonged to the previous
                // portrait. The animation and label are then set again, because reloadCharacter
                // ran with the old index.
                curAnim = 0;
                if (const std::string* anim = expressionAt(curAnim)) {
                    character->playAnim(*anim, daText->finishedText);
                    writeAnimLabel();
                } else {
                    animText->setText("ERROR! NO ANIMATIONS FOUND");
                }
                characterAnimSpeed();
            }
            setLineKey("portrait", name);
        } else if (sender == lineInputText) {
            // Interval 0 shows the whole text after each edit; otherwise every keystroke would
            // start the typing over.
            reloadText(0);
            setLineKey("text", lineInputText->text());
        } else if (sender == soundInputText) {
            setLineKey("sound", soundInputText->text());
            reloadText(0);
        }
    } else if (id == FlxUINumericStepper::CHANGE_EVENT && sender == speedStepper) {
        const double value = speedStepper->value();
        reloadText(value);
        // Stores the interval as the preview uses it, so a value too short to type is saved as 0.
        setLineKey("speed", typingInterval(value));
    }
}

// ---- The frame ----

bool DialogueEditorState::enterInField(FlxUIInputText& field) {
    // Only the line text takes Enter this way; for other fields it returns false and changes
    // nothing.
    if (&field != lineInputText.get()) return false;
    const int caret = field.caretIndex();
    // Adds two characters, a backslash and an n, not a real line break. That is why the caret
    // moves on by 2.
    field.setText(field.text() + "\\n");
    field.setCaretIndex(caret + 2);
    return true;
}

void DialogueEditorState::changeExpression(int step) {
    const auto& animations = character->jsonFile.animations;
    if (animations.empty()) return;
    // The step is negated, so W (1) goes up the list and S (-1) down. With 5 entries, W on entry 0
    // lands on entry 4.
    curAnim = wrapped(curAnim, -step, static_cast<int>(animations.size()));
    const std::string name = animations[static_cast<std::size_t>(curAnim)].anim;
    // The name is played and stored in the line only if the portrait has such an expression. The
    // index and label move on either way, so stepping does not get stuck on an entry it cannot
    // play.
    if (character->expression(name)) {
        character->playAnim(name, daText->finishedText);
        setLineKey("expression", name);
    }
    writeAnimLabel();
}

void DialogueEditorState::removeLine() {
    ArrayRef list = lines();
    if (curSelected >= 0 && curSelected < static_cast<int>(list->size()))
        list->items.erase(list->items.begin() + curSelected);
    // Removing the last remaining line puts a default one in its place, as changeText goes on to
    // read a line at curSelected.
    if (list->empty()) {
        if (RecordRef record = dialogueFile.asRecord())
            record->set("dialogue", Value(ValueArray::make({copyDefaultLine()})));
        else list->push(copyDefaultLine());
    }
    // The index stays, so the line after the removed one is shown. If the removed line was at the
    // end, the index is past the list and wraps to the first: index 2 with 2 lines left becomes 0.
    changeText(0);
}

void DialogueEditorState::insertLine() {
    ArrayRef list = lines();
    // The new line goes right after the current one, and the clamp keeps the insertion point
    // within the list. changeText(1) then steps onto it.
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(curSelected + 1, 0, static_cast<int>(list->size())));
    list->items.insert(list->items.begin() + at, copyDefaultLine());
    changeText(1);
}

void DialogueEditorState::update(double elapsed) {
    // Once the editor is being left, only the base update runs, so no key can edit or leave a
    // second time.
    if (transitioning) {
        MusicBeatState::update(elapsed);
        return;
    }

    // The talking loop repeats until the text is typed, then settles idle.
    if (Ref<FlxAnimation> current = character->animation->curAnim) {
        if (!daText->finishedText) {
            if (current->finished) current->restart();
        } else if (character->animationIsLoop() && current->finished) {
            // Waiting for finished lets the talking loop end its cycle before the idle animation
            // takes over.
            character->playAnim(current->name, true);
        }
    }

    // Checked after the portrait's animation, so the preview keeps moving while a field is edited.
    // While typing, the base update still runs but the shortcuts below are skipped.
    const bool typing = TextEntryGuard::blocksKeys(
        *this, {.inputTexts = blockPressWhileTypingOn,
                .pastes = true,
                .onEnter = [this](FlxUIInputText& field) { return enterInField(field); }});
    if (typing) {
        MusicBeatState::update(elapsed);
        return;
    }

    // Replays the line at the stepper's current interval, without changing the stored line.
    if (justPressed(FlxKey::SPACE)) reloadText(speedStepper->value());
    if (justPressed(FlxKey::ESCAPE)) {
        MasterEditorMenu::returnFromEditor();
        transitioning = true;
    }

    // W and S step the expression, D and A the line.
    if (justPressed(FlxKey::W)) changeExpression(1);
    if (justPressed(FlxKey::D)) changeText(1);
    if (justPressed(FlxKey::S)) changeExpression(-1);
    if (justPressed(FlxKey::A)) changeText(-1);

    if (justPressed(FlxKey::O)) removeLine();
    else if (justPressed(FlxKey::P)) insertLine();

    MusicBeatState::update(elapsed);
}

// ---- Files ----

void DialogueEditorState::saveDialogue() {
    // Writes the whole dialogueFile, not just the selected line. The three callbacks are for
    // completion, cancelling and failure, and each ends the request held in _file.
    dialog_.save(_file, dialogueFile, "dialogue.json",
                 {EditorFileDialog::bind(*this, &DialogueEditorState::onSaveComplete),
                  EditorFileDialog::bind(*this, &DialogueEditorState::onSaveCancel),
                  EditorFileDialog::bind(*this, &DialogueEditorState::onSaveError)});
}

void DialogueEditorState::loadDialogue() {
    dialog_.load(_file, {EditorFileDialog::bind(*this, &DialogueEditorState::onLoadComplete),
                         EditorFileDialog::bind(*this, &DialogueEditorState::onLoadCancel),
                         EditorFileDialog::bind(*this, &DialogueEditorState::onLoadError)});
}

void DialogueEditorState::onSaveComplete(const Event&) { dialog_.endSave(_file); }
void DialogueEditorState::onSaveCancel(const Event&) { dialog_.endSave(_file); }
void DialogueEditorState::onSaveError(const Event&) { dialog_.failSave(_file); }

void DialogueEditorState::onLoadComplete(const Event&) {
    // Yields a value only when a file was read and has the required keys. Otherwise the dialogue
    // being edited stays as it was.
    if (std::optional<Value> loaded = dialog_.takeLoaded(_file, kRequiredKeys)) adopt(std::move(*loaded));
}

bool DialogueEditorState::isDialogueFile(const Value& record) {
    return EditorFileDialog::hasRequiredKeys(record, kRequiredKeys);
}

void DialogueEditorState::adopt(Value record) {
    dialogueFile = std::move(record);
    // curSelected is kept if the new file is long enough. At index 7, a file of 3 lines opens on
    // its first line, while at index 1 it opens on its second.
    changeText(0);
}

void DialogueEditorState::onLoadCancel(const Event&) { dialog_.cancelLoad(_file); }
void DialogueEditorState::onLoadError(const Event&) { dialog_.failLoad(_file); }
