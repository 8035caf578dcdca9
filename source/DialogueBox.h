#pragma once
// The pixel-art dialogue box of the school songs, fed by a song's text
// dialogue (one ":tag:text" line each, tags "dad" and "bf"): a backdrop that
// fades in, a box that opens, the opponent's portrait on the left and the
// player's on the right, a typewriter text over a shadow copy of itself and
// a "continue" hand. ACCEPT skips the typing or goes to the next line; after
// the last one the box fades out and calls finishThing 1.5 s later.
//
// Every song gets one (the play state makes it at creation); only
// "senpai", "roses" and "thorns" have the art to open, and only their
// intros put it on the screen.
#include <functional>
#include <string>
#include <vector>

#include "core/LifeLink.h"
#include "core/SharedList.h"
#include "flixel/group/FlxSpriteGroup.h"

class FlxText;
class FlxTimer;
class FlxTypeText;

class DialogueBox : public FlxTypedSpriteGroup<FlxSprite> {
public:
    REFLECTED_CLASS()

    using Callback = std::function<void()>;

    Ref<FlxSprite> box;
    std::string curCharacter;
    SharedList<std::string> dialogueList;
    Ref<FlxTypeText> swagDialogue;
    Ref<FlxText> dropText;
    Callback finishThing;
    Callback nextDialogueThing;
    Callback skipDialogueThing;
    Ref<FlxSprite> portraitLeft;
    Ref<FlxSprite> portraitRight;
    Ref<FlxSprite> handSelect;
    Ref<FlxSprite> bgFade;
    bool dialogueOpened = false;
    bool dialogueStarted = false;
    bool dialogueEnded = false;
    bool isEnding = false;

    // The look comes from the song of PlayState.SONG; talkingRight is not
    // read. An empty list is one empty line.
    explicit DialogueBox(bool talkingRight = true, const std::vector<std::string>& dialogueList = {});
    ~DialogueBox() override;

    void update(double elapsed) override;
    void destroy() override;

    // Entry 0 becomes its text; curCharacter its speaker tag ("" without one).
    void cleanDialog();
    // Types entry 0 and brings in its speaker's portrait.
    void startDialogue();

    // The speaker tag and text of one ":tag:text" line.
    struct SplitLine {
        std::string tag;
        std::string text;
    };
    static SplitLine splitLine(const std::string& line);

private:
    // The song in lower case with "-" for spaces.
    std::string song_;

    void buildBox(const std::string& sheet, const std::string& openPrefix, const std::string& restPrefix, int restFrame);
    void pixelScale(const Ref<FlxSprite>& sprite) const;
    void beginClosing();
    bool acceptPressed() const;

    std::vector<Ref<FlxTimer>> timers_;
    LifeLink<DialogueBox> life_{this};
};
