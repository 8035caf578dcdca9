#pragma once
// The speech-bubble dialogue that mods attach to a song: a JSON list of
// lines, a portrait per speaker that slides in from its side, a bubble that
// opens toward the speaker, each line typed at its own speed with its own
// letter sound. ACCEPT completes a typing line, starts the next one or, on
// the last, closes the scene; once it has faded out the box calls
// finishThing once and kills itself.
//
// The dialogue file is kept as parsed ({"dialogue": [line, ...]}, shared with
// the scripts); its lines are read through typed accessors and the defaults
// of "text", "boxState" and "speed" are written back into a line as it starts.
#include <functional>
#include <optional>
#include <string>

#include "core/SharedList.h"
#include "core/Value.h"
#include "flixel/group/FlxSpriteGroup.h"

class Alphabet;
class DialogueCharacter;

class DialogueBoxVexel : public FlxTypedSpriteGroup<FlxSprite> {
public:
    REFLECTED_CLASS()

    using Callback = std::function<void()>;

    // Position statics, read at each use (scripts and the editors change them).
    static double LEFT_CHAR_X;
    static double RIGHT_CHAR_X;
    static double DEFAULT_CHAR_Y;
    static int DEFAULT_TEXT_X;
    static int DEFAULT_TEXT_Y;

    Ref<Alphabet> dialogue;
    Value dialogueList;
    Callback finishThing;
    Callback nextDialogueThing;
    Callback skipDialogueThing;
    Ref<FlxSprite> bgFade;
    Ref<FlxSprite> box;
    std::string textToType;
    SharedList<Ref<DialogueCharacter>> arrayCharacters;
    int currentText = 0;
    double offsetPos = -600;
    SharedList<std::string> textBoxTypes{"normal", "angry"};
    std::string curCharacter;
    bool dialogueStarted = false;
    bool dialogueEnded = false;
    int scrollSpeed = 4500;
    Ref<Alphabet> daText;
    bool ignoreThisFrame = true;
    // Index in arrayCharacters of the current speaker; -1 before the first
    // line and while a line without a portrait is shown.
    int lastCharacter = -1;
    std::string lastBoxType;

    // Builds the scene and starts the first line; a non-empty song names the
    // music that fades in.
    explicit DialogueBoxVexel(const Value& dialogueList = Value(), const std::optional<std::string>& song = std::nullopt);
    ~DialogueBoxVexel() override;

    void update(double elapsed) override;
    void destroy() override;

    // One portrait per distinct speaker of the file, placed by its side.
    void spawnCharacters();
    // Starts the line at currentText (entries that are no line are passed over).
    void startNextDialog();

    // The dialogue file at path: the file on disk, else the asset text;
    // null when it cannot be read or is no JSON object.
    static Value parseDialogue(const std::string& path);
    // The bubble's hitbox and drawing offset for its current animation.
    static void updateBoxOffsets(const Ref<FlxSprite>& box);

    // The portrait animation rate for a typing interval: 24 at 0.05 s,
    // faster for quicker lines, within 12..48.
    static double portraitFrameRate(double speed);

private:
    // The entries of the "dialogue" list (null when it is none).
    ArrayRef lines() const;
    // Whether a line record stands at index or after it.
    bool lineRemainsFrom(int index) const;
    Ref<DialogueCharacter> speaker() const;
    std::string speakerPosition(int index) const;

    Ref<Alphabet> makeText(const std::string& text, double speed);
    void dropText();
    void dropSprite(Ref<FlxSprite>& sprite);

    void updateRunning(double elapsed);
    void updateClosing(double elapsed);
    void onAccept();
    void skipTyping();
    void beginClose();
    void animateSpeaker();
    void settleBubble();
    void slidePortraits(double elapsed);
    void finish();

    // A line has been started (the first one opens the bubble even without
    // a speaker).
    bool lineShown_ = false;
    bool finished_ = false;
};
