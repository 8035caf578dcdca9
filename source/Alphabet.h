#pragma once
// The game's large display text: a sprite group of sprite-font glyphs.
// Built all at once, or typed one character per timer tick with a sound per
// glyph. A menu item eases every frame towards the row given by targetY.
#include <limits>
#include <string>
#include <vector>

#include "AlphaCharacter.h"
#include "core/LifeLink.h"
#include "flixel/group/FlxSpriteGroup.h"

class FlxSound;
class FlxTimer;
class Sound;

class Alphabet : public FlxTypedSpriteGroup<FlxSprite> {
public:
    REFLECTED_CLASS()

    double delay = 0.05;
    bool paused = false;
    // Menu item: fixed x; negative infinity means "not fixed".
    double forceX = -std::numeric_limits<double>::infinity();
    // Menu item: rows between this item and the selected one.
    double targetY = 0;
    double yMult = 120;
    double xAdd = 0;
    double yAdd = 0;
    bool isMenuItem = false;
    double textSize = 1;
    // Assigning it does not rebuild: use changeText.
    std::string text;
    std::string _finalText;
    double yMulti = 1;
    Ref<AlphaCharacter> lastSprite;
    bool xPosResetted = false;
    std::vector<std::string> splitWords;
    bool isBold = false;
    std::vector<Ref<AlphaCharacter>> lettersArray;
    bool finishedText = false;
    bool typed = false;
    double typingSpeed = 0.05;
    int loopNum = 0;
    double xPos = 0;
    int curRow = 0;
    Ref<FlxSound> dialogueSound;
    int consecutiveSpaces = 0;
    Ref<FlxTimer> typeTimer;
    double LONG_TEXT_ADD = -24;

    // The typing sound shared by every text; null until setDialogueSound.
    static Ref<Sound> soundDialog;

    explicit Alphabet(double x = 0, double y = 0, const std::string& text = "", bool bold = false, bool typed = false,
                      double typingSpeed = 0.05, double textSize = 1);
    // A text freed without destroy() stops its typing timer too.
    ~Alphabet() override;

    void addText();
    void doSplitWords();
    void startTypedText(double speed);
    void timerCheck(const Ref<FlxTimer>& timer = nullptr);
    void changeText(const std::string& newText, double newTypingSpeed = -1);
    void killTheTimer();
    void update(double elapsed) override;
    void destroy() override;

    static void setDialogueSound(const std::string& name = "");

private:
    // Builds the current text as the constructor does.
    void build(double speed);
    // A glyph of ch at (gx, gy) filled from its set; null when ch has no glyph.
    Ref<AlphaCharacter> makeGlyph(const std::string& ch, double gx, double gy, int glyphRow);
    void playTypingSound();
    void startTypingTimer(double speed);

    // What the typing timers hold: valid from the constructor on, null once
    // the text is gone.
    LifeLink<Alphabet> life_{this};
};
