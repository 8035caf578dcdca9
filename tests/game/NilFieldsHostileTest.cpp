// A hostile global script writes nil to one object field of the play state
// (each field in turn) as soon as it loads and again at every point of the
// song's start where creation fills fields in. The song must still be
// created, count in, play under bot play, run every chart event, take
// misses, pause and resume, die and end: a null field makes the step that
// needs it do nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "PlayState.h"
#include "ScriptedSongFixture.h"
#include "flixel/input/FlxKey.h"

namespace {

struct NilField {
    const char* name;
    // A song on whose stage the field is used (most fields: any stage).
    const char* song = "tutorial";
    // Written through setPropertyFromClass (a static of the class).
    bool isStatic = false;
};

std::vector<NilField> nilFields() {
    std::vector<NilField> fields;
    for (const char* name :
         {"modchartTweens", "modchartSprites", "modchartTimers", "modchartSounds", "modchartTexts", "modchartSaves",
          "boyfriendMap", "dadMap", "gfMap", "songSpeedTween", "boyfriendGroup", "dadGroup", "gfGroup", "vocals",
          "dad", "gf", "boyfriend", "notes", "strumLine", "camFollow", "camFollowPos", "strumLineNotes",
          "opponentStrums", "playerStrums", "grpNoteSplashes", "healthBarBG", "healthBar", "timeBarBG", "timeBar",
          "botplayTxt", "subs", "poisonGroup", "iconP1", "iconP2", "camHUD", "camGame", "camOther", "wiggleShit",
          "scoreTxt", "timeTxt", "scoreTxtTween", "boyfriendCameraOffset", "opponentCameraOffset",
          "girlfriendCameraOffset", "luaDebugGroup", "debugKeysChart", "debugKeysCharacter", "keysArray",
          "vexelDialogue", "startTimer", "finishTimer", "countdownReady", "countdownSet", "countdownGo",
          "noteTypeMap", "eventPushedMap", "cameraTwn", "achievementObj", "blammedLightsBlack",
          "blammedLightsBlackTween", "unspawnNotes", "eventNotes", "dialogueJson", "luaArray"})
        fields.push_back({name});
    for (const char* name : {"halloweenBG", "halloweenWhite"}) fields.push_back({name, "monster"});
    for (const char* name : {"phillyCityLights", "phillyTrain", "phillyCityLightsEvent", "phillyCityLightsEventTween",
                             "trainSound", "blammedLightsBlack"})
        fields.push_back({name, "overpass"});
    for (const char* name : {"limo", "limoMetalPole", "limoLight", "limoCorpse", "limoCorpseTwo", "bgLimo",
                             "grpLimoParticles", "grpLimoDancers", "fastCar", "carTimer"})
        fields.push_back({name, "freeway"});
    for (const char* name : {"upperBoppers", "bottomBoppers", "santa"}) fields.push_back({name, "eggnog"});
    fields.push_back({"bgGirls", "roses"});
    fields.push_back({"bgGhouls", "thorns"});
    for (const char* name : {"lines", "line", "tvborder"}) fields.push_back({name, "ablaze"});
    for (const char* name : {"balck", "white", "subs"}) fields.push_back({name, "hammertime"});
    for (const char* name : {"gameboyborder", "lines", "line"}) fields.push_back({name, "his-fault"});
    for (const char* name : {"ratingStuff", "SONG", "prevCamFollow", "prevCamFollowPos", "instance"})
        fields.push_back({name, "tutorial", true});
    return fields;
}

std::string caseName(const ::testing::TestParamInfo<NilField>& info) {
    std::string name = std::string(info.param.name) + "_" + info.param.song;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Every event the chart editor offers, with values that make it act.
const std::vector<std::vector<std::string>>& everyEvent() {
    static const std::vector<std::vector<std::string>> events = {
        {"Hey!", "", "0.6"},
        {"Set GF Speed", "2", ""},
        {"Blammed Lights", "3", ""},
        {"Blammed Lights", "0", ""},
        {"Kill Henchmen", "", ""},
        {"Add Camera Zoom", "0.05", "0.05"},
        {"BG Freaks Expression", "", ""},
        {"Trigger BG Ghouls", "", ""},
        {"Play Animation", "singUP", "bf"},
        {"Play Animation", "singUP", "dad"},
        {"Camera Follow Pos", "100", "100"},
        {"Camera Follow Pos", "", ""},
        {"Alt Idle Animation", "bf", "-alt"},
        {"Screen Shake", "0.2, 0.01", "0.2, 0.01"},
        {"Change Character", "bf", "bf-car"},
        {"Change Character", "dad", "spooky"},
        {"Change Character", "gf", "gf-car"},
        {"Change Scroll Speed", "1.5", "0.5"},
    };
    return events;
}

class NilFieldsHostileTest : public ScriptedSongFixture, public ::testing::WithParamInterface<NilField> {
protected:
    void step(int count, double seconds) { driver->step(count, seconds); }
    bool stepUntilSeconds(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) driver->step(1, 0.05);
        return done();
    }
};

TEST_P(NilFieldsHostileTest, ANilWrittenByAScriptMakesTheStepsThatNeedItDoNothing) {
    const NilField& field = GetParam();
    const std::string write = field.isStatic ? "setPropertyFromClass('PlayState', '" + std::string(field.name) + "', nil)"
                                             : "setProperty('" + std::string(field.name) + "', nil)";
    script("nilwrite", "local function clear() " + write +
                           " end\n"
                           "function onCreate() clear() end\n"
                           "function onCreatePost() clear() end\n"
                           "function onCountdownStarted() clear() end\n"
                           "function onSongStart()\n"
                           "  clear()\n"
                           "  -- What scripts make goes into the maps a nil write may have cleared.\n"
                           "  makeLuaSprite('nilSprite', '', 0, 0) addLuaSprite('nilSprite')\n"
                           "  makeAnimatedLuaSprite('nilAnimated', '', 0, 0) addLuaSprite('nilAnimated')\n"
                           "  makeLuaText('nilText', 'text', 100, 0, 0) addLuaText('nilText')\n"
                           "  initSaveData('nilSave') setDataFromSave('nilSave', 'key', 1)\n"
                           "  runTimer('nilTimer', 0.1) playSound('hitsound', 0, 'nilSound')\n"
                           "  doTweenX('nilTween', 'boyfriend', 10, 0.1) cameraShake('game', 0.01, 0.1)\n"
                           "end\n");
    ClientPrefs::gameplaySettings->set("botplay", true);
    play(field.song, false, false, TestDriver::defaultConfig());
    // A cleared script list drops the writer itself (it is still stopped at the end).
    if (std::string(field.name) != "luaArray") ASSERT_TRUE(host("nilwrite")) << "the script did not load";

    // The countdown, then a few seconds of the song under bot play.
    ASSERT_TRUE(stepUntilSeconds([&] { return !state->startingSong; }, 200)) << "the song never started";
    step(80, 0.05);

    for (const auto& event : everyEvent()) state->triggerEventNote(event[0], event[1], event[2]);
    for (int lane = 0; lane < 4; ++lane) state->noteMissPress(lane);
    step(20, 0.05);

    // Pause and resume.
    driver->keyDown(FlxKey::ENTER);
    step(1, FRAME);
    driver->keyUp(FlxKey::ENTER);
    step(2, FRAME);
    accept();
    step(20, 0.05);

    // A death, then the song's end.
    state->health = -1;
    step(10, 0.05);
    state->endSong();
    step(40, 0.05);
}

INSTANTIATE_TEST_SUITE_P(EveryObjectField, NilFieldsHostileTest, ::testing::ValuesIn(nilFields()), caseName);

}  // namespace
