#pragma once
// The title screen, the first screen of the game and the one the main menu
// returns to. Its first visit in a run finishes the start-up (caches, the
// first mod folder, controls, the save slot, settings, scores, the week
// progress, presence), shows the flashing-lights warning on the first start,
// then plays the intro: sprite-font lines on the beat of the menu music,
// ending in the title picture. Later visits show the picture at once.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MusicBeatState.h"
#include "core/Value.h"
#include "flixel/group/FlxTypedGroup.h"

class ColorSwap;
class FlxSprite;

class TitleState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    using KeyList = std::shared_ptr<std::vector<int>>;
    // The volume keys; every creation hands these same lists to the sound tray.
    static KeyList muteKeys;
    static KeyList volumeDownKeys;
    static KeyList volumeUpKeys;
    // The intro has been built once in this run.
    static bool initialized;
    // The title has been left for the main menu once; the intro lines never run again.
    static bool closedState;
    // A jingle variant of the intro skip is due (only scripts set it).
    static bool playJingle;
    // The newest version text the outdated notice names (nothing sets it).
    static std::string updateVersion;

    // One code word of the save field "vexelDevsEasterEgg" and what its skip does.
    struct Jingle {
        const char* codeWord;
        // The sound below sounds/ that plays.
        const char* sound;
        // Seconds of the white flash when the intro layer goes.
        double flashSeconds;
        // False: the layer goes after `delaySeconds` and the sound is not waited for.
        bool waitsForSound;
        double delaySeconds;
    };
    // In the order they are tested.
    static const std::array<Jingle, 4> JINGLES;
    // The three names of the intro's credit beat.
    static const std::array<const char*, 3> CREDIT_NAMES;

    Ref<FlxSprite> blackScreen;
    Ref<FlxGroup> credGroup;
    Ref<FlxGroup> textGroup;
    Ref<FlxSprite> rcSpr;
    std::vector<std::string> curWacky;
    bool mustUpdate = false;
    // The title layout record (null when the file is missing or broken).
    Value titleJSON;
    Ref<FlxSprite> logoBl;
    Ref<FlxSprite> gfDance;
    bool danceLeft = false;
    Ref<FlxSprite> titleText;
    Ref<ColorSwap> swagShader;
    bool transitioning = false;
    int sickBeats = 0;
    bool skippedIntro = false;

    void create() override;
    void update(double elapsed) override;
    // A press before the intro is built has nothing to skip or confirm.
    bool readyForKeys() const override { return introBuilt_; }
    void beatHit() override;
    Ref<FlxState> newInstance() const override;

    void startIntro();
    void skipIntro();
    // Every line of the intro text file, each split on "--".
    static std::vector<std::vector<std::string>> getIntroTextShit();
    // The lines of an intro text, each split on "--".
    static std::vector<std::vector<std::string>> parseIntroText(std::string_view text);
    void createCoolText(const std::vector<std::string>& lines, double offset = 0);
    void addMoreText(const std::string& text, double offset = 0);
    void deleteCoolText();

    // The layout's number under key, 0 when absent or not a number.
    double layoutNumber(const char* key) const;
    // The layout's background image key; empty for the black background.
    std::string layoutBackground() const;

    // Restores every static to its start value (tests).
    static void resetForTests();

private:
    void confirm();
    void removeIntroLayer(double flashSeconds);
    void restartMenuMusic();
    void playJingleFor(const Jingle& jingle);

    // startIntro has built this visit's picture: confirm presses count from then on.
    bool introBuilt_ = false;
};
