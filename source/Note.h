#pragma once
// One scrolling note of a chart, or one piece of a held note. Knows its
// lane, time and hold length, loads its skin and animations, stretches hold
// bodies to the tempo and scroll speed, applies its note type, takes its
// colour shift from the settings and decides each frame whether it can be
// hit, was missed or (for the opponent) has been played.
//
// Lanes below 0 are the chart editor's event markers: they get no skin, no
// colour shift and no note type.
#include <memory>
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
    double sustainLength = 0;
    // The note made just before this one (a hold piece's previous piece or
    // head). Empty means the note itself; read it through getPrevNote().
    Ref<Note> prevNote;
    int noteData = 0;
    bool mustPress = false;
    bool canBeHit = false;
    bool tooLate = false;
    bool wasGoodHit = false;
    bool ignoreNote = false;
    bool hitByOpponent = false;
    bool noteWasHit = false;
    bool isSustainNote = false;
    bool inEditor = false;
    bool gfNote = false;
    bool noteSplashDisabled = false;
    bool copyX = true;
    bool copyY = true;
    bool copyAngle = true;
    bool copyAlpha = true;
    bool ratingDisabled = false;
    bool noAnimation = false;
    bool hitCausesMiss = false;
    bool hitsoundDisabled = false;
    // Written through set_noteType.
    std::string noteType;
    double earlyHitMult = 0.5;
    double offsetX = 0;
    double offsetY = 0;
    double multAlpha = 1;
    std::string rating = "unknown";
    double ratingMod = 0;
    double distance = 2000;

    // Fields that nearly every note of a song keeps at their defaults (an
    // event marker's texts, a skin, splash, colours or health of its own, the
    // pixel stage's layout): they live in a block made on the first write of
    // another value, so most notes carry none. Scripts reach them by name as
    // fields.
    struct RareFields {
        std::string eventName;
        int eventLength = 0;
        std::string eventVal1;
        std::string eventVal2;
        // Empty: the splash takes the chart's sheet.
        std::string noteSplashTexture;
        double noteSplashHue = 0;
        double noteSplashSat = 0;
        double noteSplashBrt = 0;
        double hitHealth = 0.023;
        double missHealth = 0.0475;
        // Written through set_texture.
        std::string texture;
        double offsetAngle = 0;
        double lastNoteOffsetXForPixelAutoAdjusting = 0;
        double lastNoteScaleToo = 1;
        double originalHeightForCalcs = 6;
        // The note's own colour shift once made (see colorSwap()); set once
        // it was made or written by name (a null written stays).
        Ref<ColorSwap> colorSwap;
        bool colorSwapSet = false;
    };
    const RareFields& rare() const { return rare_ ? *rare_ : defaultRareFields(); }
    // Writing a default into a note without the block leaves it without one.
    template <class T>
    void setRare(T RareFields::*field, T value) {
        if (!rare_ && value == defaultRareFields().*field) return;
        if (!rare_) rare_ = std::make_unique<RareFields>();
        (*rare_).*field = std::move(value);
    }
    const std::string& eventName() const { return rare().eventName; }
    int eventLength() const { return rare().eventLength; }
    const std::string& eventVal1() const { return rare().eventVal1; }
    const std::string& eventVal2() const { return rare().eventVal2; }
    const std::string& noteSplashTexture() const { return rare().noteSplashTexture; }
    double noteSplashHue() const { return rare().noteSplashHue; }
    double noteSplashSat() const { return rare().noteSplashSat; }
    double noteSplashBrt() const { return rare().noteSplashBrt; }
    double hitHealth() const { return rare().hitHealth; }
    double missHealth() const { return rare().missHealth; }
    const std::string& texture() const { return rare().texture; }
    double offsetAngle() const { return rare().offsetAngle; }
    double lastNoteOffsetXForPixelAutoAdjusting() const { return rare().lastNoteOffsetXForPixelAutoAdjusting; }
    double originalHeightForCalcs() const { return rare().originalHeightForCalcs; }

    // The note's colour shift (null for event markers), made on first use,
    // by name too: until then a lane note draws with the colour shader of
    // the starting values, which every such note shares.
    const Ref<ColorSwap>& colorSwap();
    void setColorSwap(const Ref<ColorSwap>& swap);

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
    static const RareFields& defaultRareFields();
    void applyHoldPieceLayout(Note* previous);
    // The lane's colour shift from the settings, written into the note's own
    // shift only when it has one or the values differ from the start.
    void applyLaneColours();

    std::unique_ptr<RareFields> rare_;
};
