/*
 * Runs a dialogue scene in two phases, driven frame by frame from update(). The constructor adds
 * backdrop, portraits and bubble in that order and then starts the first line, which needs both
 * the bubble and the portrait list. While dialogueEnded is false, ACCEPT steps through the lines:
 * currentText is the next entry to read and lastCharacter the portrait now speaking. beginClose()
 * switches to the closing phase, where box and bgFade turn null as they disappear; once both are
 * null, finish() removes the portraits and calls finishThing. Scripts can write most of this
 * state, hence the many null and range checks.
 */
#include "DialogueBoxVexel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "DialogueCharacter.h"
#include "Paths.h"
#include "PlayerSettings.h"
#include "ScriptCallback.h"
#include "core/ClassBuilder.h"
#include "core/Json.h"
#include "core/Std.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"

double DialogueBoxVexel::LEFT_CHAR_X = -60;
// Added to a right-aligned position, not an x of its own: on a screen 1280 wide, a portrait 400
// wide with no offset of its own rests at 1280 - 400 - 100 = 780.
double DialogueBoxVexel::RIGHT_CHAR_X = -100;
double DialogueBoxVexel::DEFAULT_CHAR_Y = 60;
int DialogueBoxVexel::DEFAULT_TEXT_X = 90;
int DialogueBoxVexel::DEFAULT_TEXT_Y = 430;

namespace {

constexpr double kDefaultSpeed = 0.05;
constexpr double kTextSize = 0.7;
// Serves both as the backdrop's highest alpha and as its change per second, so a full fade takes
// one second in either direction.
constexpr double kFadeTo = 0.5;
// Small enough to be invisible while the alpha still stays above zero.
constexpr double kHiddenAlpha = 0.00001;
constexpr std::array<const char*, 2> kPrefixes{"", "center-"};

struct BubbleAnimation {
    const char* name;
    const char* prefix;
    bool looped;
};
// The names follow a pattern that other methods rebuild from parts: "" or "center-", then the
// type, then "Open" for the opening. A new type needs all four rows here and an entry in
// textBoxTypes. The resting animations loop; the openings must not, since settleBubble() waits for
// them to finish.
constexpr std::array<BubbleAnimation, 8> kBubbleAnimations{{
    {"normal", "speech bubble normal", true},
    {"normalOpen", "Speech Bubble Normal Open", false},
    {"angry", "AHH speech bubble", true},
    {"angryOpen", "speech bubble loud open", false},
    {"center-normal", "speech bubble middle", true},
    {"center-normalOpen", "Speech Bubble Middle Open", false},
    {"center-angry", "AHH Speech Bubble middle", true},
    {"center-angryOpen", "speech bubble Middle loud open", false},
}};

bool isLine(const Value& entry) { return entry.isRecord() || entry.isMap(); }

// Changes the line inside the shared dialogue data, so scripts see the value too. A null line is
// neither record nor map and nothing is written.
void writeField(const Value& line, const std::string& key, Value value) {
    if (RecordRef record = line.asRecord()) record->set(key, std::move(value));
    else if (MapRef map = line.asMap()) map->set(Value(key), std::move(value));
}

// Gives an empty name when the sprite, its controller or its current animation is missing, so
// callers can compare names without checking first.
std::string animName(const Ref<FlxSprite>& sprite) {
    return sprite && sprite->animation && sprite->animation->curAnim ? sprite->animation->curAnim->name : std::string();
}

bool controlsAccept() {
    return PlayerSettings::player1 && PlayerSettings::player1->controls && PlayerSettings::player1->controls->ACCEPT();
}

}  // namespace

DialogueBoxVexel::DialogueBoxVexel(const Value& file, const std::optional<std::string>& song)
    : FlxTypedSpriteGroup<FlxSprite>(0, 0) {
    // The music starts at volume 0 and rises to 1 over two seconds.
    if (song && !song->empty() && FlxG::sound) {
        if (Ref<FlxSound> music = FlxG::sound->playMusic(Paths::music(*song), 0)) music->fadeIn(2, 0, 1);
    }

    bgFade = makeRef<FlxSprite>(-500, -500);
    bgFade->makeGraphic(FlxG::width * 2, FlxG::height * 2, 0xFFFFFFFF);
    bgFade->scrollFactor->set(0, 0);
    bgFade->visible = true;
    bgFade->setAlpha(0);
    add(bgFade);

    dialogueList = file;
    spawnCharacters();

    box = makeRef<FlxSprite>(70, 370);
    if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas("speech_bubble")) box->setFrames(frames);
    box->scrollFactor->set(0, 0);
    box->antialiasing = ClientPrefs::globalAntialiasing;
    for (const BubbleAnimation& anim : kBubbleAnimations)
        box->animation->addByPrefix(anim.name, anim.prefix, 24, anim.looped);
    box->animation->play("normal", true);
    box->visible = false;
    box->setGraphicSize(toInt32(box->width * 0.9));
    box->updateHitbox();
    add(box);

    // Comes last because it plays a bubble animation and looks up portraits. It runs before a
    // caller can set nextDialogueThing, so that callback is not called for the first line.
    startNextDialog();
}

DialogueBoxVexel::~DialogueBoxVexel() = default;

// ---- The file ----

Value DialogueBoxVexel::parseDialogue(const std::string& path) {
    std::optional<std::string> text = Paths::readTextOnDisk(path);
    if (!text) text = Paths::assetText(path);
    if (!text) return Value();
    Value record = Json::parseOrNull(*text, path);
    // The root of the file has to pass the same record-or-map test as a single line; a bare array
    // or string gives null.
    return isLine(record) ? record : Value();
}

ArrayRef DialogueBoxVexel::lines() const { return dialogueList.get("dialogue").asArray(); }

bool DialogueBoxVexel::lineRemainsFrom(int index) const {
    ArrayRef list = lines();
    // The index is raised to 0 first, since a negative int cast to size_t would become huge and
    // end the search at once.
    for (std::size_t i = static_cast<std::size_t>(std::max(index, 0)); list && i < list->size(); ++i)
        if (isLine(list->at(i))) return true;
    return false;
}

double DialogueBoxVexel::portraitFrameRate(double speed) {
    // Simplifies to 24 - 96 * (speed - 0.05): a speed of 0.1 gives 19.2 and 0 gives 28.8. The
    // lower limit of 12 is reached at 0.175.
    double rate = 24 - ((speed - kDefaultSpeed) / 5) * 480;
    // NaN has to be caught here because std::clamp would pass it through.
    if (std::isnan(rate)) return 24;
    return std::clamp(rate, 12.0, 48.0);
}

// ---- Portraits ----

void DialogueBoxVexel::spawnCharacters() {
    // Names are kept in order of first appearance, which fixes each portrait's index. Index 0
    // matters most: startNextDialog() falls back to it.
    std::vector<std::string> names;
    ArrayRef list = lines();
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        const Value& portrait = list->at(i).get("portrait");
        if (portrait.isString() && std::find(names.begin(), names.end(), portrait.asString()) == names.end())
            names.push_back(portrait.asString());
    }

    for (const std::string& name : names) {
        // This position is provisional; each of the branches below sets both x and y again.
        auto portrait = makeRef<DialogueCharacter>(LEFT_CHAR_X + offsetPos, DEFAULT_CHAR_Y, name);
        portrait->setGraphicSize(toInt32(portrait->width * DialogueCharacter::DEFAULT_SCALE * portrait->jsonFile.scale));
        // Brings width in line with the new scale; the center and right placements below compute
        // with it.
        portrait->updateHitbox();
        portrait->scrollFactor->set(0, 0);
        portrait->setAlpha(kHiddenAlpha);
        add(portrait);

        const std::array<double, 2>& position = portrait->jsonFile.position;
        const std::string& side = portrait->jsonFile.dialogue_pos;
        // A centered portrait waits below the screen and moves vertically, so its startingPos is a
        // y. For the other sides startingPos is an x.
        if (side == "center") {
            portrait->x = FlxG::width / 2.0 - portrait->width / 2 + position[0];
            portrait->y = FlxG::height + 50 + position[1];
            portrait->startingPos = DEFAULT_CHAR_Y + position[1];
        } else if (side == "right") {
            double rest = FlxG::width - portrait->width + RIGHT_CHAR_X + position[0];
            // offsetPos is negative, so subtracting it moves the portrait out to the right: with
            // -600, a rest of 780 starts at 1380. The left side adds it instead and starts 600 to
            // the left of its rest.
            portrait->x = rest - offsetPos;
            portrait->y = DEFAULT_CHAR_Y + position[1];
            portrait->startingPos = rest;
        } else {
            double rest = LEFT_CHAR_X + position[0];
            portrait->x = rest + offsetPos;
            portrait->y = DEFAULT_CHAR_Y + position[1];
            portrait->startingPos = rest;
        }
        arrayCharacters.push_back(portrait);
    }
}

std::string DialogueBoxVexel::speakerPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(arrayCharacters.size())) return "";
    Ref<DialogueCharacter> portrait = arrayCharacters[index];
    return portrait ? portrait->jsonFile.dialogue_pos : "";
}

Ref<DialogueCharacter> DialogueBoxVexel::speaker() const {
    // lastCharacter is -1 for a line without a portrait and can be written by scripts, so it is
    // checked against the list before use.
    if (lastCharacter < 0 || lastCharacter >= static_cast<int>(arrayCharacters.size())) return nullptr;
    return arrayCharacters[lastCharacter];
}

// ---- Lines ----

void DialogueBoxVexel::startNextDialog() {
    ArrayRef list = lines();
    while (list && currentText < static_cast<int>(list->size()) && !isLine(list->at(currentText))) ++currentText;
    // With no line left the box shows an empty line without a speaker, so it
    // still has a text and the next press closes it.
    const bool found = list && currentText < static_cast<int>(list->size());
    const Value line = found ? list->at(currentText) : Value();

    // An empty text becomes a single space, so there is something to build an Alphabet from. The
    // defaults are also passed to the getters below, because with no line left the writes have no
    // effect.
    if (!line.get("text").isString() || line.get("text").asString().empty()) writeField(line, "text", " ");
    if (!line.get("boxState").isString()) writeField(line, "boxState", "normal");
    if (!line.get("speed").isNumber() || std::isnan(line.get("speed").toFloat())) writeField(line, "speed", kDefaultSpeed);
    const std::string text = line.getString("text", " ");
    const std::string boxState = line.getString("boxState", "normal");
    const double speed = line.getFloat("speed", kDefaultSpeed);

    // An unknown boxState takes the first known type: with the default list, "shout" shows as
    // "normal" while "angry" is kept.
    const std::string fallbackType = textBoxTypes.empty() ? std::string("normal") : std::string(textBoxTypes[0]);
    std::string type = fallbackType;
    for (const std::string& known : textBoxTypes)
        if (known == boxState) type = boxState;

    if (box) box->visible = true;

    int speakerIndex = -1;
    const Value& portraitName = line.get("portrait");
    if (portraitName.isString()) {
        // A line that names a portrait which matches none gets the first portrait; only a line
        // without a name, or an empty portrait list, gives -1.
        speakerIndex = arrayCharacters.empty() ? -1 : 0;
        for (std::size_t i = 0; i < arrayCharacters.size(); ++i)
            if (arrayCharacters[i] && arrayCharacters[i]->curCharacter == portraitName.asString()) {
                speakerIndex = static_cast<int>(i);
                break;
            }
    }
    const std::string side = speakerPosition(speakerIndex);
    const std::string prefix = side == "center" ? "center-" : "";

    if (!box) {
        // A script took the bubble away: the line still shows.
    } else if (speakerIndex != lastCharacter || !lineShown_) {
        // Reached when the speaker changes, and for the first line through lineShown_: a first
        // line without a speaker has index -1, equal to the initial lastCharacter. A centered
        // speaker with type "angry" plays "center-angryOpen".
        box->animation->play(prefix + type + "Open", true);
        updateBoxOffsets(box);
        box->flipX = side == "left";
    } else if (type != lastBoxType) {
        // Same speaker but another type: the bubble switches straight to the resting animation
        // without opening again. If the type is also the same, the bubble is left alone.
        box->animation->play(prefix + type, true);
        updateBoxOffsets(box);
    }
    // Must be set before speaker() is called below, which reads it.
    lastCharacter = speakerIndex;
    lastBoxType = type;
    lineShown_ = true;

    dropText();
    textToType = text;
    // The sound is set on the Alphabet class, not on one text, so it is chosen before the text of
    // this line is created.
    Alphabet::setDialogueSound(line.getString("sound"));
    daText = makeText(textToType, speed);

    if (Ref<DialogueCharacter> portrait = speaker()) {
        const Value& expression = line.get("expression");
        portrait->playAnim(expression.isString() ? std::optional<std::string>(expression.asString()) : std::nullopt,
                           daText->finishedText);
        if (portrait->animation->curAnim) portrait->animation->curAnim->setFrameRate(portraitFrameRate(speed));
    }

    // Past the end currentText stays put, so the next ACCEPT finds no line left and closes the
    // box.
    if (found) ++currentText;
    // Called after the state is updated: a script that reads currentText here sees the entry after
    // the line being shown.
    if (nextDialogueThing) nextDialogueThing();
}

Ref<Alphabet> DialogueBoxVexel::makeText(const std::string& text, double speed) {
    auto typed = makeRef<Alphabet>(DEFAULT_TEXT_X, DEFAULT_TEXT_Y, text, false, true, speed, kTextSize);
    add(typed);
    return typed;
}

void DialogueBoxVexel::dropText() {
    if (!daText) return;
    // The typing timer is stopped first so that it cannot fire on a text that is being destroyed.
    daText->killTheTimer();
    daText->kill();
    remove(daText, true);
    daText->destroy();
    daText = nullptr;
}

// Takes the field by reference and nulls it, which updateClosing() reads as the sign that the
// sprite is gone. The sprite must not be null.
void DialogueBoxVexel::dropSprite(Ref<FlxSprite>& sprite) {
    sprite->kill();
    remove(sprite, true);
    sprite->destroy();
    sprite = nullptr;
}

// ---- The bubble ----

void DialogueBoxVexel::updateBoxOffsets(const Ref<FlxSprite>& box) {
    if (!box) return;
    box->centerOffsets();
    box->updateHitbox();
    const std::string name = animName(box);
    double ox = 10, oy = 0;
    // Tests only the start of the name, so "angry" and "angryOpen" share an offset while
    // "center-angry" falls to the next branch. An unflipped "angry" bubble ends at (50, 75), a
    // flipped one at (50, 65).
    if (name.rfind("angry", 0) == 0) {
        ox = 50;
        oy = 65;
    } else if (name.rfind("center-angry", 0) == 0) {
        ox = 50;
        oy = 30;
    }
    if (!box->flipX) oy += 10;
    box->offset->set(ox, oy);
}

void DialogueBoxVexel::settleBubble() {
    if (!box || !box->animation->curAnim || !box->animation->curAnim->finished) return;
    // The name is copied before anything is played, so the loops keep comparing with the animation
    // that finished: "center-normalOpen" leads to "center-normal".
    const std::string name = animName(box);
    for (const std::string& type : textBoxTypes)
        for (const char* prefix : kPrefixes)
            if (name == prefix + type || name == prefix + type + "Open") box->animation->play(prefix + type, true);
    updateBoxOffsets(box);
}

// ---- The frame ----

void DialogueBoxVexel::update(double elapsed) {
    if (finished_) return;
    // The first update only advances the children, so an ACCEPT press from the frame that created
    // the box does not skip its first line.
    if (ignoreThisFrame) {
        ignoreThisFrame = false;
        FlxTypedSpriteGroup<FlxSprite>::update(elapsed);
        return;
    }
    // finishThing may drop the owner's last handle on the box.
    Ref<Object> keep = weak_from_this().lock();
    if (!dialogueEnded) updateRunning(elapsed);
    else updateClosing(elapsed);
    // finished_ is read again because updateClosing() may have run finish(), after which the
    // children must not be updated.
    if (!finished_) FlxTypedSpriteGroup<FlxSprite>::update(elapsed);
}

void DialogueBoxVexel::updateRunning(double elapsed) {
    if (bgFade) bgFade->setAlpha(std::min(bgFade->alpha() + kFadeTo * elapsed, kFadeTo));
    if (controlsAccept()) onAccept();
    else animateSpeaker();
    settleBubble();
    slidePortraits(elapsed);
}

void DialogueBoxVexel::onAccept() {
    if (daText && !daText->finishedText) skipTyping();
    else if (lineRemainsFrom(currentText)) startNextDialog();
    else beginClose();
    if (FlxG::sound) FlxG::sound->play(Paths::sound("dialogueClose"));
}

void DialogueBoxVexel::skipTyping() {
    dropText();
    // Replaces the text with one typed at interval 0. currentText is untouched, so the following
    // press moves on to the next line.
    daText = makeText(textToType, 0.0);
    if (skipDialogueThing) skipDialogueThing();
}

void DialogueBoxVexel::beginClose() {
    dialogueEnded = true;
    const std::string name = animName(box);
    for (const std::string& type : textBoxTypes)
        for (const char* prefix : kPrefixes)
            if (box && (name == prefix + type || name == prefix + type + "Open"))
                box->animation->play(prefix + type + "Open", true);
    if (box && box->animation->curAnim) {
        Ref<FlxAnimation> closing = box->animation->curAnim;
        // The opening animation is put on its last frame and played backwards, so the bubble folds
        // up; updateClosing() waits for frame 0.
        closing->setCurFrame(closing->numFrames() - 1);
        closing->reverse();
    }
    dropText();
    updateBoxOffsets(box);
    if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->fadeOut(1, 0);
}

void DialogueBoxVexel::animateSpeaker() {
    Ref<DialogueCharacter> portrait = speaker();
    if (!portrait || !portrait->animation->curAnim) return;
    Ref<FlxAnimation> current = portrait->animation->curAnim;
    const bool typing = daText && !daText->finishedText;
    // While the text types, a finished animation is restarted to keep the speaker moving.
    // Afterwards the portrait is asked to play the same expression with its second argument true.
    if (typing) {
        if (current->finished) current->restart();
    } else if (current->finished && portrait->animationIsLoop()) {
        portrait->playAnim(current->name, true);
    }
}

void DialogueBoxVexel::slidePortraits(double elapsed) {
    // Every portrait moves once a line is shown; with a line without a
    // speaker they all leave.
    const double step = scrollSpeed * elapsed;
    for (std::size_t i = 0; i < arrayCharacters.size(); ++i) {
        Ref<DialogueCharacter> portrait = arrayCharacters[i];
        if (!portrait) continue;
        const bool speaking = static_cast<int>(i) == lastCharacter;
        const std::string& side = portrait->jsonFile.dialogue_pos;
        const double rest = portrait->startingPos;
        if (side == "left") {
            portrait->x = speaking ? std::min(portrait->x + step, rest) : std::max(portrait->x - step, rest + offsetPos);
        } else if (side == "center") {
            portrait->y = speaking ? std::max(portrait->y - step, rest) : std::min(portrait->y + step, rest + FlxG::height);
        } else if (side == "right") {
            portrait->x = speaking ? std::max(portrait->x - step, rest) : std::min(portrait->x + step, rest - offsetPos);
        }
        const double fade = 3 * elapsed;
        portrait->setAlpha(speaking ? std::min(portrait->alpha() + fade, 1.0)
                                    : std::max(portrait->alpha() - fade, kHiddenAlpha));
    }
}

void DialogueBoxVexel::updateClosing(double elapsed) {
    // A box without a current animation has nothing to play back and is dropped at once.
    if (box && (!box->animation->curAnim || box->animation->curAnim->curFrame() <= 0)) dropSprite(box);
    if (bgFade) {
        bgFade->setAlpha(bgFade->alpha() - kFadeTo * elapsed);
        if (bgFade->alpha() <= 0) dropSprite(bgFade);
    }
    const double step = scrollSpeed * elapsed;
    for (const Ref<DialogueCharacter>& portrait : arrayCharacters) {
        if (!portrait) continue;
        const std::string& side = portrait->jsonFile.dialogue_pos;
        if (side == "left") portrait->x -= step;
        else if (side == "center") portrait->y += step;
        else if (side == "right") portrait->x += step;
        // Far quicker than the backdrop: a fully visible portrait is gone in a tenth of a second,
        // without clamping, as finish() removes it later.
        portrait->setAlpha(portrait->alpha() - 10 * elapsed);
    }
    if (!box && !bgFade) finish();
}

void DialogueBoxVexel::finish() {
    // Walks a copy of the list, so changes to the list during the teardown do not disturb the
    // loop.
    for (Ref<DialogueCharacter> portrait : arrayCharacters.snapshot()) {
        if (!portrait) continue;
        portrait->kill();
        remove(portrait, true);
        portrait->destroy();
    }
    arrayCharacters.clear();
    // Set before the callback, so an update() made from inside it returns at once.
    finished_ = true;
    // Calls a local copy, because the callback may lead to destroy(), which clears finishThing
    // while the function is still running.
    if (Callback done = finishThing) done();
    kill();
}

void DialogueBoxVexel::destroy() {
    if (destroyed()) return;
    if (daText) daText->killTheTimer();
    // Clearing the callbacks releases whatever they captured, which may include a handle to this
    // box.
    finishThing = nullptr;
    nextDialogueThing = nullptr;
    skipDialogueThing = nullptr;
    FlxTypedSpriteGroup<FlxSprite>::destroy();
}

// ---- Reflection ----

REFLECT_CLASS(DialogueBoxVexel, "DialogueBoxVexel", FlxSpriteGroupBase) {
    c.noFactory();
    c.staticField("LEFT_CHAR_X", &DialogueBoxVexel::LEFT_CHAR_X);
    c.staticField("RIGHT_CHAR_X", &DialogueBoxVexel::RIGHT_CHAR_X);
    c.staticField("DEFAULT_CHAR_Y", &DialogueBoxVexel::DEFAULT_CHAR_Y);
    c.staticField("DEFAULT_TEXT_X", &DialogueBoxVexel::DEFAULT_TEXT_X);
    c.staticField("DEFAULT_TEXT_Y", &DialogueBoxVexel::DEFAULT_TEXT_Y);
    // These fields are open to scripts, while lineShown_ and finished_ stay internal. The names
    // are strings that scripts use, so renaming a member must not change them.
    c.field("dialogue", &DialogueBoxVexel::dialogue);
    c.field("dialogueList", &DialogueBoxVexel::dialogueList);
    ScriptCallback::reflect(c, "finishThing", &DialogueBoxVexel::finishThing);
    ScriptCallback::reflect(c, "nextDialogueThing", &DialogueBoxVexel::nextDialogueThing);
    ScriptCallback::reflect(c, "skipDialogueThing", &DialogueBoxVexel::skipDialogueThing);
    c.field("bgFade", &DialogueBoxVexel::bgFade);
    c.field("box", &DialogueBoxVexel::box);
    c.field("textToType", &DialogueBoxVexel::textToType);
    c.field("arrayCharacters", &DialogueBoxVexel::arrayCharacters);
    c.field("currentText", &DialogueBoxVexel::currentText);
    c.field("offsetPos", &DialogueBoxVexel::offsetPos);
    c.field("textBoxTypes", &DialogueBoxVexel::textBoxTypes);
    c.field("curCharacter", &DialogueBoxVexel::curCharacter);
    c.field("dialogueStarted", &DialogueBoxVexel::dialogueStarted);
    c.field("dialogueEnded", &DialogueBoxVexel::dialogueEnded);
    c.field("scrollSpeed", &DialogueBoxVexel::scrollSpeed);
    c.field("daText", &DialogueBoxVexel::daText);
    c.field("ignoreThisFrame", &DialogueBoxVexel::ignoreThisFrame);
    c.field("lastCharacter", &DialogueBoxVexel::lastCharacter);
    c.field("lastBoxType", &DialogueBoxVexel::lastBoxType);
    // Lets a script advance the dialogue without ACCEPT; past the last line this shows an empty
    // line instead of closing.
    c.method("startNextDialog", &DialogueBoxVexel::startNextDialog);
    c.method("spawnCharacters", &DialogueBoxVexel::spawnCharacters);
    c.staticMethod("parseDialogue", &DialogueBoxVexel::parseDialogue);
    c.staticMethod("updateBoxOffsets", &DialogueBoxVexel::updateBoxOffsets);
}
