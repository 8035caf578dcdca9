/*
 * Shows a song's intro dialogue in a pixel-style box, one typed line at a time. The constructor
 * builds the sprites for three known songs, and update() then moves through the flags in order:
 * dialogueOpened when the opening animation ends, dialogueStarted with the first line,
 * dialogueEnded whenever a line is fully typed, and isEnding after the last one. The front of
 * dialogueList is the line on show. Timer and typing callbacks reach the box through a life_ link
 * and do nothing once it is gone or destroyed.
 */
#include "DialogueBox.h"

#include <algorithm>

#include "Paths.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "ScriptCallback.h"
#include "core/ClassBuilder.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/addons/text/FlxTypeText.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxTimer.h"

namespace {

constexpr double kBackdropTop = 0.7;
constexpr const char* kFont = "Pixel Arial 11 Bold";

bool hasFrames(const Ref<FlxSprite>& sprite) { return sprite->frames && sprite->numFrames() > 0; }

// Plays the music of an intro silently and brings it up to 0.8 in 1 s.
void playMusic(const std::string& name) {
    if (!FlxG::sound) return;
    if (Ref<FlxSound> music = FlxG::sound->playMusic(Paths::music(name), 0)) music->fadeIn(1, 0, 0.8);
}

void playClick() {
    if (FlxG::sound) FlxG::sound->play(Paths::sound("clickText"), 0.8);
}

}  // namespace

// For ":dad:Hello" the tag is "dad" and the text starts at index 5, giving "Hello". With a single
// colon, as in ":dad", everything after it is the tag and the text is empty.
DialogueBox::SplitLine DialogueBox::splitLine(const std::string& line) {
    // ":tag:text": the tag is the second piece between colons; the text
    // starts after it (the first character is skipped whatever it is).
    SplitLine split;
    const std::size_t first = line.find(':');
    if (first != std::string::npos) {
        const std::size_t second = line.find(':', first + 1);
        split.tag = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    // The tag's length plus two can exceed the line, and substr() throws for a start past the end.
    // An empty line would start at 2, so the minimum brings it back to 0.
    const std::size_t start = std::min(line.size(), split.tag.size() + 2);
    split.text = StringTools::trim(line.substr(start));
    return split;
}

// For a song without art it returns early, leaving the portraits, the hand and both texts null.
// Other methods must therefore check these before use. The order of the add() calls is the drawing
// order, with the backdrop at the very back.
DialogueBox::DialogueBox(bool /*talkingRight*/, const std::vector<std::string>& lines)
    : FlxTypedSpriteGroup<FlxSprite>(0, 0) {
    song_ = Paths::formatToSongPath(PlayState::SONG.getString("song"));

    if (song_ == "senpai") playMusic("Lunchbox");
    else if (song_ == "thorns") playMusic("LunchboxScary");

    bgFade = makeRef<FlxSprite>(-200, -200);
    bgFade->makeGraphic(toInt32(FlxG::width * 1.3), toInt32(FlxG::height * 1.3), 0xFFB3DFD8);
    bgFade->scrollFactor->set(0, 0);
    bgFade->setAlpha(0);
    add(bgFade);

    // The backdrop fades in from construction on, whether or not the box
    // is on the screen yet.
    auto link = life_.link();
    auto fadeIn = makeRef<FlxTimer>();
    // Five steps of 0.14, one every 0.83 s, bring the backdrop to 0.7 after about 4.2 s. The
    // minimum stops rounding from taking it past that value.
    fadeIn->start(0.83, [link](const Ref<FlxTimer>&) {
        DialogueBox* self = link.get();
        if (!self || self->destroyed() || !self->bgFade) return;
        self->bgFade->setAlpha(std::min(self->bgFade->alpha() + kBackdropTop / 5, kBackdropTop));
    }, 5);
    timers_.push_back(fadeIn);

    // Created before the song is examined because update() reads the box's animation for every
    // song, even when the box is never added to the group.
    box = makeRef<FlxSprite>(-20, 45);
    dialogueList = SharedList<std::string>();
    for (const std::string& line : lines) dialogueList.push_back(line);
    // Keeps at least one entry, since the front of the list is read as the current line.
    if (dialogueList.empty()) dialogueList.push_back("");

    if (song_ == "senpai") {
        buildBox("weeb/pixelUI/dialogueBox-pixel", "Text Box Appear", "Text Box Appear instance 1", 4);
    } else if (song_ == "roses") {
        if (FlxG::sound) FlxG::sound->play(Paths::sound("ANGRY_TEXT_BOX"));
        buildBox("weeb/pixelUI/dialogueBox-senpaiMad", "SENPAI ANGRY IMPACT SPEECH",
                 "SENPAI ANGRY IMPACT SPEECH instance 1", 4);
    } else if (song_ == "thorns") {
        buildBox("weeb/pixelUI/dialogueBox-evil", "Spirit Textbox spawn", "Spirit Textbox spawn instance 1", 11);
        auto face = makeRef<FlxSprite>(320, 170);
        if (Ref<FlxGraphic> graphic = Paths::image("weeb/spiritFaceForward")) face->loadGraphic(graphic);
        face->setGraphicSize(toInt32(face->width * 6));
        add(face);
    } else {
        // No art for this song: the box never opens.
        return;
    }

    auto portrait = [this](double x, const std::string& sheet, const std::string& prefix) {
        auto sprite = makeRef<FlxSprite>(x, 40);
        if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas(sheet)) sprite->setFrames(frames);
        sprite->animation->addByPrefix("enter", prefix, 24, false);
        pixelScale(sprite);
        sprite->scrollFactor->set(0, 0);
        add(sprite);
        // Both portraits start hidden; startDialogue() takes a hidden portrait as the sign that
        // its speaker has just come in.
        sprite->visible = false;
        return sprite;
    };
    portraitLeft = portrait(-20, "weeb/senpaiPortrait", "Senpai Portrait Enter");
    portraitRight = portrait(0, "weeb/bfPortrait", "Boyfriend portrait enter");

    box->animation->play("normalOpen");
    pixelScale(box);
    add(box);
    // Centring uses the width, so it has to follow pixelScale(), which updates the hitbox.
    box->screenCenter(FlxAxes::X);
    portraitLeft->screenCenter(FlxAxes::X);

    handSelect = makeRef<FlxSprite>(1042, 590);
    if (Ref<FlxGraphic> graphic = Paths::image("weeb/pixelUI/hand_textbox")) handSelect->loadGraphic(graphic);
    pixelScale(handSelect);
    handSelect->visible = false;
    add(handSelect);

    const int textWidth = toInt32(FlxG::width * 0.6);
    // Sits two pixels right of and below swagDialogue and is added before it, so it shows behind
    // the typed text as its shadow. update() copies the text across.
    dropText = makeRef<FlxText>(242, 502, textWidth, "", 32);
    dropText->setFont(kFont);
    dropText->setColor(0xFFD89494);
    add(dropText);

    swagDialogue = makeRef<FlxTypeText>(240, 500, textWidth, "", 32);
    swagDialogue->setFont(kFont);
    swagDialogue->setColor(0xFF3F2021);
    if (FlxG::sound) swagDialogue->sounds = {FlxG::sound->load(Paths::sound("pixelText"), 0.6)};
    add(swagDialogue);
}

// Covers a box that is dropped without destroy(); after destroy() the list is already empty.
DialogueBox::~DialogueBox() {
    for (const Ref<FlxTimer>& timer : timers_) timer->cancel();
}

// The sheet has to be set before the animations, because prefixes and indices are matched against
// its frames. "normal" is the single frame the box rests on once it has opened.
void DialogueBox::buildBox(const std::string& sheet, const std::string& openPrefix, const std::string& restPrefix,
                           int restFrame) {
    if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas(sheet)) box->setFrames(frames);
    box->animation->addByPrefix("normalOpen", openPrefix, 24, false);
    box->animation->addByIndices("normal", restPrefix, {restFrame}, "", 24);
    // Without these frames the opening animation never finishes, so update() never starts the
    // dialogue and presses have no effect. The log line is the only sign of it.
    if (!hasFrames(box) || !box->animation->exists("normalOpen"))
        Log::trace("Dialogue box sheet " + sheet + " has no \"" + openPrefix + "\" frames: the box cannot open");
}

void DialogueBox::pixelScale(const Ref<FlxSprite>& sprite) const {
    sprite->setGraphicSize(toInt32(sprite->width * PlayState::daPixelZoom * 0.9));
    sprite->updateHitbox();
}

// ---- Lines ----

void DialogueBox::cleanDialog() {
    if (dialogueList.empty()) dialogueList.push_back("");
    SplitLine split = splitLine(dialogueList[0]);
    curCharacter = split.tag;
    dialogueList.erase(0);
    dialogueList.insert(0, split.text);
}

void DialogueBox::startDialogue() {
    cleanDialog();
    // Songs without art have no text or portraits, so everything below can rely on all of them
    // being present.
    if (!swagDialogue) return;
    swagDialogue->resetText(dialogueList[0]);
    // The handler is in place before the typing starts: a line with nothing
    // to type completes at once and then still waits for a press.
    auto link = life_.link();
    swagDialogue->completeCallback = [link] {
        DialogueBox* self = link.get();
        if (!self || self->destroyed()) return;
        if (self->handSelect) self->handSelect->visible = true;
        self->dialogueEnded = true;
    };
    // Both are reset before start(), because an empty line can complete at once. Resetting them
    // afterwards would wipe out that completion, and the box would wait for a line that had
    // already ended.
    if (handSelect) handSelect->visible = false;
    dialogueEnded = false;
    swagDialogue->start(0.04, true);

    if (curCharacter == "dad") {
        portraitRight->visible = false;
        // The entrance plays only if the portrait was hidden, so several lines in a row from one
        // speaker do not replay it. A tag other than "dad" or "bf" leaves both portraits as they
        // are.
        if (!portraitLeft->visible) {
            if (song_ == "senpai") portraitLeft->visible = true;
            portraitLeft->animation->play("enter");
        }
    } else if (curCharacter == "bf") {
        portraitLeft->visible = false;
        if (!portraitRight->visible) {
            portraitRight->visible = true;
            portraitRight->animation->play("enter");
        }
    }
    // Runs for the first line too, after the text and portraits are set up.
    if (nextDialogueThing) nextDialogueThing();
}

// ---- The frame ----

bool DialogueBox::acceptPressed() const {
    return PlayerSettings::player1 && PlayerSettings::player1->controls && PlayerSettings::player1->controls->ACCEPT();
}

void DialogueBox::update(double elapsed) {
    if (song_ == "roses" && portraitLeft) portraitLeft->visible = false;
    if (song_ == "thorns" && portraitLeft) {
        portraitLeft->visible = false;
        swagDialogue->setColor(0xFFFFFFFF);
        dropText->setColor(0xFF000000);
    }
    if (dropText && swagDialogue) dropText->setText(swagDialogue->text());

    // Playing "normal" changes the current animation's name, so this branch is not entered again.
    // The first line starts in this same update, through the check below.
    if (box->animation->curAnim && box->animation->curAnim->name == "normalOpen" && box->animation->curAnim->finished) {
        box->animation->play("normal");
        dialogueOpened = true;
    }
    if (dialogueOpened && !dialogueStarted) {
        startDialogue();
        dialogueStarted = true;
    }

    if (acceptPressed()) {
        if (dialogueEnded) {
            // The line on show is still in the list, so a size of 1 means it was the last. With
            // more, the front is removed and startDialogue() reads the next one.
            const bool secondLine = dialogueList.size() > 1;
            if (!secondLine && !dialogueList.empty()) {
                // Presses during the fade-out end here; a second beginClosing() would start
                // another pair of timers and run finishThing twice.
                if (!isEnding) beginClosing();
            } else {
                if (!dialogueList.empty()) dialogueList.erase(0);
                startDialogue();
                playClick();
            }
        } else if (dialogueStarted) {
            // A press during typing only completes the line. dialogueEnded is then set by the
            // completion handler, so moving on takes another press.
            playClick();
            if (swagDialogue) swagDialogue->skip();
            if (skipDialogueThing) skipDialogueThing();
        }
    }
    FlxTypedSpriteGroup<FlxSprite>::update(elapsed);
}

void DialogueBox::beginClosing() {
    isEnding = true;
    playClick();
    // Only these two songs had music started by the constructor; for "roses" whatever is playing
    // is left alone.
    if ((song_ == "senpai" || song_ == "thorns") && FlxG::sound && FlxG::sound->music)
        FlxG::sound->music->fadeOut(1.5, 0);

    auto link = life_.link();
    auto fade = makeRef<FlxTimer>();
    // Five steps of 0.2 s take the box and text from full to zero in one second, and the backdrop
    // down by 0.14 a step. The second timer ends everything half a second later.
    fade->start(0.2, [link](const Ref<FlxTimer>&) {
        DialogueBox* self = link.get();
        if (!self || self->destroyed()) return;
        auto lower = [](const Ref<FlxSprite>& sprite, double by) {
            if (sprite) sprite->setAlpha(sprite->alpha() - by);
        };
        lower(self->box, 0.2);
        lower(self->bgFade, kBackdropTop / 5);
        if (self->portraitLeft) self->portraitLeft->visible = false;
        if (self->portraitRight) self->portraitRight->visible = false;
        lower(self->swagDialogue, 0.2);
        lower(self->handSelect, 0.2);
        if (self->dropText && self->swagDialogue) self->dropText->setAlpha(self->swagDialogue->alpha());
    }, 5);
    auto done = makeRef<FlxTimer>();
    done->start(1.5, [link](const Ref<FlxTimer>&) {
        DialogueBox* self = link.get();
        if (!self || self->destroyed()) return;
        // finishThing may release the last outside reference to the box. This handle keeps it
        // alive until kill() has returned.
        Ref<Object> keep = self->weak_from_this().lock();
        // Called through a copy because destroy() clears finishThing, and the callback may well
        // destroy the box while it is running.
        if (Callback finish = self->finishThing) finish();
        self->kill();
    });
    // Stored so that destroy() and the destructor can cancel them along with the backdrop's timer.
    timers_.push_back(fade);
    timers_.push_back(done);
}

void DialogueBox::destroy() {
    if (destroyed()) return;
    for (const Ref<FlxTimer>& timer : timers_) timer->cancel();
    timers_.clear();
    // Clearing the callbacks releases whatever they captured, which could otherwise stay alive as
    // long as the box object does.
    finishThing = nullptr;
    nextDialogueThing = nullptr;
    skipDialogueThing = nullptr;
    FlxTypedSpriteGroup<FlxSprite>::destroy();
}

// ---- Reflection ----

REFLECT_CLASS(DialogueBox, "DialogueBox", FlxSpriteGroupBase) {
    c.noFactory();
    c.field("box", &DialogueBox::box);
    c.field("curCharacter", &DialogueBox::curCharacter);
    c.field("dialogueList", &DialogueBox::dialogueList);
    c.field("swagDialogue", &DialogueBox::swagDialogue);
    c.field("dropText", &DialogueBox::dropText);
    ScriptCallback::reflect(c, "finishThing", &DialogueBox::finishThing);
    ScriptCallback::reflect(c, "nextDialogueThing", &DialogueBox::nextDialogueThing);
    ScriptCallback::reflect(c, "skipDialogueThing", &DialogueBox::skipDialogueThing);
    c.field("portraitLeft", &DialogueBox::portraitLeft);
    c.field("portraitRight", &DialogueBox::portraitRight);
    c.field("handSelect", &DialogueBox::handSelect);
    c.field("bgFade", &DialogueBox::bgFade);
    c.field("dialogueOpened", &DialogueBox::dialogueOpened);
    c.field("dialogueStarted", &DialogueBox::dialogueStarted);
    c.field("dialogueEnded", &DialogueBox::dialogueEnded);
    c.field("isEnding", &DialogueBox::isEnding);
    // Scripts can call these two directly and at any time, even with an emptied list or for a song
    // without art, which is why both check for that themselves.
    c.method("cleanDialog", &DialogueBox::cleanDialog);
    c.method("startDialogue", &DialogueBox::startDialogue);
}
