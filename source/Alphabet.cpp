/*
 * Turns a string into glyph sprites, either all at once in addText or one character per step in
 * timerCheck, which a timer drives. Both ways split the text into characters, sort each into a
 * glyph set with classify and create the sprite through makeGlyph. They share lastSprite, which
 * marks where the next glyph starts, and consecutiveSpaces, a gap saved up until a glyph spends
 * it; typing also keeps loopNum, xPos, yMulti and curRow between steps. changeText removes the
 * listed glyphs and goes through build again, as the constructor did.
 */
#include "Alphabet.h"

#include <algorithm>
#include <cmath>

#include "Paths.h"
#include "ScriptList.h"
#include "core/ClassBuilder.h"
#include "core/StringTools.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "openfl/media/Sound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxTimer.h"

Ref<Sound> Alphabet::soundDialog;

namespace {

// The glyph set a character is drawn from; None means no sprite is made for it.
enum class CharClass { None, Digit, Symbol, Letter };

// The first matching set wins, in the order digits, symbols, letters. Only the letter test lowers
// the case, so "A" is looked up as "a" while makeGlyph still hands "A" on to the glyph.
CharClass classify(const std::string& ch) {
    // Answered before the searches, because a substring search normally finds an empty string in
    // any text.
    if (ch.empty()) return CharClass::None;
    if (StringTools::contains(AlphaCharacter::numbers, ch)) return CharClass::Digit;
    if (StringTools::contains(AlphaCharacter::symbols, ch)) return CharClass::Symbol;
    if (StringTools::contains(AlphaCharacter::alphabet, StringTools::toLowerCase(ch))) return CharClass::Letter;
    return CharClass::None;
}

}  // namespace

// text and _finalText start out equal. The size and style members are set in the initialiser list
// because build, run from the body, already creates glyphs with them.
Alphabet::Alphabet(double x, double y, const std::string& newText, bool bold, bool isTyped, double speed,
                   double size)
    : FlxTypedSpriteGroup<FlxSprite>(x, y), textSize(size), text(newText), _finalText(newText), isBold(bold),
      typed(isTyped) {
    build(speed);
}

// After destroy() there is nothing left to cancel here, as killTheTimer has already cleared
// typeTimer.
Alphabet::~Alphabet() {
    if (typeTimer) typeTimer->cancel();
}

// An empty text is finished at once, with no glyph, timer or sound. changeText with an empty
// string therefore ends here too, after its reset.
void Alphabet::build(double speed) {
    if (text.empty()) {
        finishedText = true;
        return;
    }
    if (typed) startTypedText(speed);
    else addText();
}

// Splits by code point rather than by byte, so an accented letter stored in two bytes stays one
// entry and loopNum counts characters.
void Alphabet::doSplitWords() {
    splitWords.clear();
    for (char32_t cp : StringTools::codePoints(_finalText)) splitWords.push_back(StringTools::fromCodePoint(cp));
}

// A bold "_" gives null because both callers treat it as a space. They filter the same cases
// before calling, so they use the result without a null check.
Ref<AlphaCharacter> Alphabet::makeGlyph(const std::string& ch, double gx, double gy, int glyphRow) {
    CharClass kind = classify(ch);
    if (kind == CharClass::None || (isBold && ch == "_")) return nullptr;
    auto glyph = makeRef<AlphaCharacter>(gx, gy, textSize);
    // The row has to be known before the glyph is filled, since plain glyphs are placed by it.
    glyph->row = glyphRow;
    switch (kind) {
        case CharClass::Digit: isBold ? glyph->createBoldNumber(ch) : glyph->createNumber(ch); break;
        case CharClass::Symbol: isBold ? glyph->createBoldSymbol(ch) : glyph->createSymbol(ch); break;
        default: isBold ? glyph->createBoldLetter(ch) : glyph->createLetter(ch); break;
    }
    return glyph;
}

// Lays the whole text on one line, each glyph starting at the right edge of the one before. In a
// group at x 100, after a glyph at x 150 that is 40 wide, the next starts at (150 - 100) + 40 =
// 90; two spaces at textSize 1 add 80 and make it 170.
void Alphabet::addText() {
    doSplitWords();
    sync();  // glyph positions below are in the group's own coordinates
    for (const std::string& ch : splitWords) {
        // A space makes no sprite; it is counted, and the next drawn glyph turns the count into a
        // gap. Characters without a glyph leave the count as it is.
        if (ch == " " || (isBold && ch == "_")) ++consecutiveSpaces;
        CharClass kind = classify(ch);
        if (kind == CharClass::None || (isBold && ch == "_")) continue;

        double gx = 0;
        // Sprites in the group hold positions that include the group's own x, so that x is taken
        // off again to get a local position.
        if (lastSprite) gx = (lastSprite->x - x) + lastSprite->width;
        if (consecutiveSpaces > 0) gx += 40 * consecutiveSpaces * textSize;
        consecutiveSpaces = 0;

        Ref<AlphaCharacter> glyph = makeGlyph(ch, gx, 0, 0);
        add(glyph);
        lettersArray.push_back(glyph);
        lastSprite = glyph;
    }
}

// Copies text into _finalText first, so typing uses whatever text holds at the time of the call.
void Alphabet::startTypedText(double speed) {
    _finalText = text;
    doSplitWords();
    if (!soundDialog) setDialogueSound();

    // With no delay the steps run in a loop right here. They get a null timer, which keeps them
    // silent, and one typing sound is played at the end for the whole text.
    if (speed <= 0) {
        // Every step consumes at least one character, so this ends.
        while (!finishedText) timerCheck(nullptr);
        playTypingSound();
        return;
    }

    startTypingTimer(speed);
}

// Typing waits 0.1 seconds and then ticks every speed seconds. The second timer is started with 0
// loops, meaning endless, so timerCheck has to end it. Both callbacks hold a link instead of a
// bare pointer, because a timer can fire after the text is gone.
void Alphabet::startTypingTimer(double speed) {
    auto link = life_.link();
    typeTimer = makeRef<FlxTimer>();
    typeTimer->start(0.1, [link, speed](const Ref<FlxTimer>&) {
        Alphabet* self = link.get();
        if (!self || self->destroyed()) return;
        // typeTimer now refers to the ticking timer instead of the waiting one, so killTheTimer
        // stops typing in either phase.
        self->typeTimer = makeRef<FlxTimer>();
        self->typeTimer->start(speed, [link](const Ref<FlxTimer>& tick) {
            Alphabet* me = link.get();
            if (me && !me->destroyed()) me->timerCheck(tick);
        }, 0);
    });
}

// Stops this text's previous sound first, so that quick typing does not pile sounds up.
void Alphabet::playTypingSound() {
    if (dialogueSound) dialogueSound->stop();
    if (FlxG::sound && soundDialog) dialogueSound = FlxG::sound->play(soundDialog);
}

// One typing step: take a line break if one is due, draw the character at loopNum, then move on. A
// step may use up several characters. With "a", "\", "n", "b" and loopNum 1, the break moves
// loopNum to 3, "b" is drawn on the new row, and loopNum 4 equals the count, so the text is
// finished.
void Alphabet::timerCheck(const Ref<FlxTimer>& timer) {
    const int count = static_cast<int>(splitWords.size());
    // Gives an empty string outside the list. That string is static because a reference to it is
    // returned.
    auto at = [&](int i) -> const std::string& {
        static const std::string none;
        return i >= 0 && i < count ? splitWords[static_cast<std::size_t>(i)] : none;
    };

    bool lineBreak = false;
    // The break is a backslash followed by the letter "n", two separate characters of the text,
    // not a newline character.
    if (loopNum <= count - 2 && at(loopNum) == "\\" && at(loopNum + 1) == "n") {
        loopNum += 2;
        if (timer) timer->loops -= 2;
        lineBreak = true;
    } else if (xPos >= FlxG::width * 0.65 && at(loopNum) == " ") {
        // Long lines wrap only at a space, once xPos has reached 65% of the screen width, which is
        // 832 on a width of 1280. The space is skipped, so it does not indent the new row.
        loopNum += 1;
        if (timer) timer->loops -= 1;
        lineBreak = true;
    }
    if (lineBreak) {
        yMulti += 1;
        curRow += 1;
        // Tells the next glyph to start at 0 instead of adding the width of the last glyph of the
        // row above.
        xPosResetted = true;
        xPos = 0;
        // Tested for equality so that the whole text shifts once, on reaching its third row, and
        // not again on later rows.
        if (curRow == 2) setY(y + LONG_TEXT_ADD);
    }

    // A break at the very end of the text can already have moved loopNum up to the count.
    if (loopNum < count) {
        const std::string& ch = at(loopNum);
        if (ch == " " || (isBold && ch == "_")) ++consecutiveSpaces;
        CharClass kind = classify(ch);
        if (kind != CharClass::None && !(isBold && ch == "_")) {
            if (lastSprite && !xPosResetted) {
                // Refreshes the width before it is used to advance. After a glyph 40 wide at xPos
                // 0, the next one goes to 43, or to 63 with one space between them at textSize 1.
                lastSprite->updateHitbox();
                xPos += lastSprite->width + 3;
            } else {
                xPosResetted = false;
            }
            // A typed space is 20 wide, half the 40 that addText uses.
            if (consecutiveSpaces > 0) xPos += 20 * consecutiveSpaces * textSize;
            consecutiveSpaces = 0;

            sync();
            Ref<AlphaCharacter> glyph = makeGlyph(ch, xPos, 55 * yMulti, curRow);
            // The indent of 90 is given to the sprite and kept out of xPos, so it does not add up
            // from glyph to glyph.
            glyph->setX(glyph->x + 90);
            if (timer) playTypingSound();
            add(glyph);
            lastSprite = glyph;
        }
    }

    loopNum += 1;
    // The last step stops the endless timer itself. The member is cleared first, so typeTimer
    // never refers to a destroyed timer.
    if (loopNum >= count) {
        if (timer) {
            typeTimer = nullptr;
            timer->cancel();
            timer->destroy();
        }
        finishedText = true;
    }
}

// A newTypingSpeed of -1 keeps the stored speed; another value replaces it for later calls as
// well.
void Alphabet::changeText(const std::string& newText, double newTypingSpeed) {
    const std::size_t listed = lettersArray.size();
    for (std::size_t i = 0; i < listed && !lettersArray.empty(); ++i) {
        Ref<AlphaCharacter> first = lettersArray.front();
        lettersArray.erase(lettersArray.begin());
        if (!first) continue;
        first->destroy();
        remove(first, true);
    }
    lettersArray.clear();
    splitWords.clear();
    loopNum = 0;
    xPos = 0;
    curRow = 0;
    consecutiveSpaces = 0;
    xPosResetted = false;
    finishedText = false;
    // Without this the new text would start at the right edge of a destroyed glyph.
    lastSprite = nullptr;

    // The text is built with the group at x 0 and then moved back, so glyphs made during this call
    // shift along with it.
    const double rememberedX = x;
    setX(0);
    _finalText = newText;
    text = newText;
    if (newTypingSpeed != -1) typingSpeed = newTypingSpeed;
    build(typingSpeed);
    setX(rememberedX);
}

// Calling it again does nothing, because the pointer is cleared at the end.
void Alphabet::killTheTimer() {
    if (typeTimer) {
        typeTimer->cancel();
        typeTimer->destroy();
    }
    typeTimer = nullptr;
}

void Alphabet::update(double elapsed) {
    if (isMenuItem) {
        double scaledY = targetY * 1.3;
        // The share of the remaining distance covered in this frame: 0.16 at 60 frames per second.
        // The upper limit of 1 keeps a frame longer than about 0.1 seconds from overshooting the
        // target.
        double t = std::clamp(elapsed * 9.6, 0.0, 1.0);
        // With targetY 1, yMult 120, yAdd 0 and a screen height of 720, the item heads for 156 +
        // 345.6 = 501.6.
        setY(y + (scaledY * yMult + FlxG::height * 0.48 + yAdd - y) * t);
        // An x that is not fixed eases as well, towards 20 pixels further right per row: 90 for
        // targetY 0 and 110 for targetY 1, plus xAdd.
        if (forceX == -std::numeric_limits<double>::infinity()) setX(x + (targetY * 20 + 90 + xAdd - x) * t);
        else setX(forceX);
    }
    FlxTypedSpriteGroup<FlxSprite>::update(elapsed);
}

void Alphabet::destroy() {
    // A second call must not tear the group down again.
    if (destroyed()) return;
    // The typing timer must not outlive the text.
    killTheTimer();
    if (dialogueSound) dialogueSound = nullptr;
    lastSprite = nullptr;
    lettersArray.clear();
    FlxTypedSpriteGroup<FlxSprite>::destroy();
}

void Alphabet::setDialogueSound(const std::string& name) {
    std::string key = StringTools::trim(name);
    // A name without a sound file falls back to the base typing sound
    // (Paths::sound itself never gives null: it would give a silent sound).
    if (key.empty() || !Paths::fileExists("sounds/" + key + "." + std::string(Paths::SOUND_EXT), Paths::AssetType::SOUND))
        key = "dialogue";
    // Replaces the sound for all texts. One that is typing picks it up with its next glyph, since
    // playTypingSound reads soundDialog each time.
    soundDialog = Paths::sound(key);
}

// ---- Reflection ----

REFLECT_CLASS(Alphabet, "Alphabet", FlxSpriteGroupBase) {
    c.noFactory();
    c.field("delay", &Alphabet::delay);
    c.field("paused", &Alphabet::paused);
    c.field("forceX", &Alphabet::forceX);
    c.field("targetY", &Alphabet::targetY);
    c.field("yMult", &Alphabet::yMult);
    c.field("xAdd", &Alphabet::xAdd);
    c.field("yAdd", &Alphabet::yAdd);
    c.field("isMenuItem", &Alphabet::isMenuItem);
    c.field("textSize", &Alphabet::textSize);
    c.field("text", &Alphabet::text);
    c.field("_finalText", &Alphabet::_finalText);
    c.field("yMulti", &Alphabet::yMulti);
    c.field("lastSprite", &Alphabet::lastSprite);
    c.field("xPosResetted", &Alphabet::xPosResetted);
    c.field("splitWords", &Alphabet::splitWords);
    c.field("isBold", &Alphabet::isBold);
    c.property("lettersArray", [](Alphabet& text) { return ValueTraits<std::vector<Ref<AlphaCharacter>>>::toValue(text.lettersArray); },
               [](Alphabet& text, const Value& v) {
        text.lettersArray = ScriptList::fromValue<Ref<AlphaCharacter>>(v, "lettersArray");
    });
    c.field("finishedText", &Alphabet::finishedText);
    c.field("typed", &Alphabet::typed);
    c.field("typingSpeed", &Alphabet::typingSpeed);
    c.field("loopNum", &Alphabet::loopNum);
    c.field("xPos", &Alphabet::xPos);
    c.field("curRow", &Alphabet::curRow);
    c.field("dialogueSound", &Alphabet::dialogueSound);
    c.field("consecutiveSpaces", &Alphabet::consecutiveSpaces);
    c.field("typeTimer", &Alphabet::typeTimer);
    c.field("LONG_TEXT_ADD", &Alphabet::LONG_TEXT_ADD);
    c.method("addText", &Alphabet::addText);
    c.method("doSplitWords", &Alphabet::doSplitWords);
    c.method("startTypedText", &Alphabet::startTypedText);
    // Called by a script without an argument, this gets a null timer and does one silent step.
    c.method("timerCheck", &Alphabet::timerCheck, {Value()});
    c.method("changeText", &Alphabet::changeText, {-1.0});
    c.method("killTheTimer", &Alphabet::killTheTimer);
    c.staticField("soundDialog", &Alphabet::soundDialog);
    c.staticMethod("setDialogueSound", [](const std::string& name) { Alphabet::setDialogueSound(name); }, {""});
}
