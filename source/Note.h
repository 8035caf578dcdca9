#pragma once
// One scrolling note of a chart, or one piece of a held note. Knows its
// lane, time and hold length, loads its skin and animations, stretches hold
// bodies to the tempo and scroll speed, applies its note type, takes its
// colour shift from the settings and decides each frame whether it can be
// hit, was missed or (for the opponent) has been played.
//
// Lanes below 0 are the chart editor's event markers: they get no skin, no
// colour shift and no note type.
#include <string>
#include <vector>

#include "flixel/FlxSprite.h"

class ColorSwap;

class Note : public FlxSprite {
public:
    REFLECTED_CLASS()

    static constexpr double swagWidth = 160 * 0.7;
    static constexpr int PURP_NOTE = 0;
    static constexpr int BLUE_NOTE = 1;
    static constexpr int GREEN_NOTE = 2;
    static constexpr int RED_NOTE = 3;

    double strumTime = 0;
    bool mustPress = false;
    int noteData = 0;
    bool canBeHit = false;
    bool tooLate = false;
    bool wasGoodHit = false;
    bool ignoreNote = false;
    bool hitByOpponent = false;
    bool noteWasHit = false;
    // The note made just before this one (a hold piece's previous piece or
    // head). Empty means the note itself; read it through getPrevNote().
    Ref<Note> prevNote;
    double sustainLength = 0;
    bool isSustainNote = false;
    // Written through set_noteType.
    std::string noteType;
    std::string eventName;
    int eventLength = 0;
    std::string eventVal1;
    std::string eventVal2;
    Ref<ColorSwap> colorSwap;
    bool inEditor = false;
    bool gfNote = false;
    double earlyHitMult = 0.5;
    bool noteSplashDisabled = false;
    // Empty: the splash takes the chart's sheet.
    std::string noteSplashTexture;
    double noteSplashHue = 0;
    double noteSplashSat = 0;
    double noteSplashBrt = 0;
    double offsetX = 0;
    double offsetY = 0;
    double offsetAngle = 0;
    double multAlpha = 1;
    bool copyX = true;
    bool copyY = true;
    bool copyAngle = true;
    bool copyAlpha = true;
    double hitHealth = 0.023;
    double missHealth = 0.0475;
    std::string rating = "unknown";
    double ratingMod = 0;
    bool ratingDisabled = false;
    // Written through set_texture.
    std::string texture;
    bool noAnimation = false;
    bool hitCausesMiss = false;
    double distance = 2000;
    bool hitsoundDisabled = false;
    double lastNoteOffsetXForPixelAutoAdjusting = 0;
    double lastNoteScaleToo = 1;
    double originalHeightForCalcs = 6;

    Note(double strumTime, int noteData, const Ref<Note>& prevNote = nullptr, bool sustainNote = false,
         bool inEditor = false);
    // Lets go of the notes before it one at a time: a song's notes form one
    // chain, far too long to release recursively.
    ~Note() override;

    Ref<Note> getPrevNote();

    void reloadNote(const std::string& prefix = "", const std::string& texture = "", const std::string& suffix = "");
    void loadNoteAnims();
    void loadPixelNoteAnims();
    std::string set_noteType(const std::string& value);
    std::string set_texture(const std::string& value);

    void update(double elapsed) override;

    // Hold pieces that follow a head of this length: floor(length / step)
    // plus one when that is 1 or more, else none.
    static int holdPieceCount(double sustainLength, double stepCrochet);
    // The pieces of a head's hold as the gameplay state and the test play make
    // them: piece k at the head's time + step * k + step / speed (speed
    // floored by Song::floorScrollSpeed and rounded to 2 decimals), each with
    // the previous piece, the head's side, singer and type. The head keeps
    // its own fields. pieceCount, when not
    // negative, replaces holdPieceCount of the head's length (a chart's
    // budget may cut a hold short).
    static std::vector<Ref<Note>> makeHoldChain(const Ref<Note>& head, double rowTime, double stepCrochet,
                                                double songSpeed, int pieceCount = -1);

    // The colour name of a direction ("purple", "blue", "green", "red"),
    // empty outside 0-3.
    static std::string colourName(int direction);
    // The setting ClientPrefs.arrowHSV of a lane's direction (degrees and
    // per cent) written into a colour shift (fractions).
    static void applyLaneShift(ColorSwap& swap, int lane);

private:
    // The skin image key the chart asks for (its "arrowSkin", else NOTE_assets).
    static std::string chartSkin();
    void applyHoldPieceLayout(Note* previous);
};
