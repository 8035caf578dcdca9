#pragma once
// A speaker's portrait in the speech-bubble dialogue, built from its file
// images/dialogue/<name>.json: a Sparrow sheet, a screen side, an offset, a
// scale and its expressions. Every expression has a talking animation (named
// after it) and an idle one (its name + "-IDLE"), each with its own offset.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "flixel/FlxSprite.h"

// One expression of a portrait file.
struct DialogueAnimRecord {
    std::string anim;
    // Frame prefix of the talking animation; empty or equal to idle_name:
    // the expression has only its idle form.
    std::string loop_name;
    std::array<double, 2> loop_offsets{0, 0};
    std::string idle_name;
    std::array<double, 2> idle_offsets{0, 0};

    // Missing or mistyped fields read as "" and 0.
    static DialogueAnimRecord fromValue(const Value& record);
    Value toValue() const;
    bool hasTalkingForm() const { return !loop_name.empty() && loop_name != idle_name; }
};

// A portrait file.
struct DialogueCharacterFileRecord {
    std::string image;
    // "left", "center" or "right"; anything else stays where it is put.
    std::string dialogue_pos;
    bool no_antialiasing = false;
    std::array<double, 2> position{0, 0};
    // 0 when missing: the sheet's own size.
    double scale = 0;
    std::vector<DialogueAnimRecord> animations;

    static DialogueCharacterFileRecord fromValue(const Value& record);
    Value toValue() const;
};

class DialogueCharacter : public FlxSprite {
public:
    REFLECTED_CLASS()

    static std::string IDLE_SUFFIX;
    static std::string DEFAULT_CHARACTER;
    static double DEFAULT_SCALE;

    // The file the portrait was made from (an empty record when no file of
    // the name, nor the default's, could be read).
    DialogueCharacterFileRecord jsonFile;
    // Expression name -> its record (a later record of a name wins).
    std::map<std::string, DialogueAnimRecord> dialogueAnimations;
    // Rest position: an x for "left" and "right" portraits, a y for "center" ones.
    double startingPos = 0;
    // Talking animations loop (the editors' previews).
    bool isGhost = false;
    // The requested name, kept even when the default file stood in.
    std::string curCharacter = "bf";

    explicit DialogueCharacter(double x = 0, double y = 0, const std::optional<std::string>& character = std::nullopt);

    // Reads the portrait's file: the mod folders, then the base assets, then
    // the default portrait's base file. Frames and animations stay as they are.
    void reloadCharacterJson(const std::string& character);
    // The file reloadCharacterJson reads, as parsed (key order and unknown
    // keys kept); null when no file of the name, nor the default's, can be read.
    static Value readCharacterFile(const std::string& character);
    // Registers the animations of jsonFile and rebuilds the expression map.
    void reloadAnimations();
    // Plays an expression, talking or idle, with its offset. An unknown (or
    // null) name plays a random expression of the file.
    void playAnim(const std::optional<std::string>& animName = std::nullopt, bool playIdle = false);
    // Whether the current animation is a talking one.
    bool animationIsLoop() const;

    // The mapped record of an expression, or null.
    const DialogueAnimRecord* expression(const std::string& name) const;
    // Name of the current animation ("" when none).
    std::string currentAnimName() const;
};
