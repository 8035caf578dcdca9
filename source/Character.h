#pragma once
// A singing, dancing stage character built from characters/<name>.json: its
// sheet, animations with offsets, scale, placement and camera offsets, icon,
// health-bar colour and how long a sung note is held.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "InsertionOrderedMap.h"
#include "core/Value.h"
#include "flixel/FlxSprite.h"

class FlxTween;

// One entry of a character file's "animations" list.
struct CharacterAnimRecord {
    std::string anim;
    std::string name;
    int fps = 0;
    bool loop = false;
    std::vector<int> indices;
    std::vector<double> offsets;

    static CharacterAnimRecord fromValue(const Value& record);
    // The record as scripts read it: "anim", "name", "fps", "loop",
    // "indices" and "offsets".
    Value toValue() const;
};

class Character : public FlxSprite {
public:
    REFLECTED_CLASS()
    // Loaded in place of a character that has no (usable) file.
    static std::string DEFAULT_CHARACTER;
    // Sheet of the built-in record used when even the default file is missing.
    static constexpr const char* PLACEHOLDER_IMAGE = "characters/BOYFRIEND";

    // Offsets by animation name, in the order they were set (the file's order).
    InsertionOrderedMap<std::string, std::array<double, 2>> animOffsets;
    bool debugMode = false;
    bool isPlayer = false;
    std::string curCharacter = "bf";
    Ref<FlxTween> colorTween;
    double holdTimer = 0;
    double heyTimer = 0;
    bool specialAnim = false;
    std::vector<Value> animationNotes;
    bool stunned = false;
    double singDuration = 4;
    std::string idleSuffix;
    bool danceIdle = false;
    // The file's "healthicon"; no value when the file names none (the icon
    // lookup then shows the face).
    std::optional<std::string> healthIcon = "face";
    std::vector<CharacterAnimRecord> animationsArray;
    // The file's animation records as they were read (key order and keys
    // the game does not use kept), for the editor that writes them back;
    // animationsArray is the typed copy of them.
    std::vector<Value> animationRecords;
    std::array<double, 2> positionArray{0, 0};
    std::array<double, 2> cameraPosition{0, 0};
    bool hasMissAnimations = false;
    std::string imageFile;
    double jsonScale = 1;
    bool noAntialiasing = false;
    bool originalFlipX = false;
    std::vector<int> healthColorArray{255, 0, 0};
    bool danced = false;
    int danceEveryNumBeats = 2;
    bool settingCharacterUp = true;

    Character(double x, double y, const std::string& character = "bf", bool isPlayer = false);

    void addOffset(const std::string& name, double x = 0, double y = 0);
    void quickAnimAdd(const std::string& name, const std::string& prefix);
    void playAnim(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
    void dance();
    void recalculateDanceIdle();
    void update(double elapsed) override;

    // The record of the character file that the constructor reads for a
    // name: the mod copy, else the base file, else the default character's,
    // else the built-in placeholder record. Never null.
    static Value loadCharacterFile(const std::string& character);

    // Takes the frames of a sheet key: a texture-atlas export (a folder with
    // "Animation.json") first, else a packer sheet (".txt"), else a Sparrow
    // sheet. A sheet that cannot be read leaves the sprite without frames
    // (and, as every frame change, without animations).
    void loadFrames(const std::string& image);
    // Adds the animation of a record: by frame indices when it lists any,
    // else every frame of its prefix.
    void addAnimation(const CharacterAnimRecord& anim);

protected:
    // Name of the current animation, empty when none plays.
    std::string currentAnimName() const;
    bool currentAnimFinished() const;

private:
    void loadTextureAtlas(const std::string& image);
};
