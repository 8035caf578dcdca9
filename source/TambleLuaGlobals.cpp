// The globals a host publishes once its script has loaded: fixed starting
// values, values read from the game at that moment, and copies of the
// settings, in this order. The play state rewrites some of them later.
#include <string>

#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "WeekData.h"
#include "core/ClassInfo.h"
#include "core/Reflect.h"
#include "core/StringTools.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"

namespace {

// The main menu's version text, trimmed (read by name: the menu is built
// apart from the scripts); null while there is none.
Value engineVersion() {
    // Both names are looked up as text at run time, so renaming the class or the field would still
    // compile and only show up here as a null version. The string check also turns a value of
    // another type into null, so trim only ever receives text.
    Value version = Reflect::getStatic(ClassRegistry::resolve("MainMenuState"), "vexelEngineVersion");
    return version.isString() ? Value(StringTools::trim(version.asString())) : Value();
}

// The entry at index, or null outside the list.
Value entry(const std::vector<std::string>& list, int index) {
    // With three entries, indexes 0 to 2 give their text while -1 and 3 give null; an empty list
    // gives null for every index. The callers pass the stored difficulty and week numbers without
    // checking them first.
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? Value(list[static_cast<std::size_t>(index)])
                                                                        : Value();
}

}  // namespace

// load calls this after the script's main chunk has run and before registerCallbacks and
// "onCreate". Top-level script code therefore cannot read these values yet, and a global it gave
// one of these names is overwritten: a script that sets score = 5 at its top finds 0 in
// "onCreate". An exception thrown here is logged by load and skips registerCallbacks, yet
// "onCreate" is still sent.
void TambleLua::publishGlobals() {
    // Bound by reference, so no copy of the song is made and each get below reads it by key at
    // that moment.
    const Value& song = PlayState::SONG;
    // Held until the function returns, so the play state stays alive across all the reads through
    // fromState. Without one, only the values that go through fromState become null; those from
    // static fields are published as usual.
    Ref<PlayState> state = PlayState::instance.lock();
    // A field of the running play state, or null without one.
    auto fromState = [&](auto read) { return state ? Value(read(*state)) : Value(); };
    // The tests run left to right, so length() is called only when both the sound front end and
    // its music exist; otherwise the length is 0. It is read once, so music loaded later does not
    // change songLength by itself.
    double songLength = FlxG::sound && FlxG::sound->music ? FlxG::sound->music->length() : 0;

    set("Function_Stop", Value(Function_Stop));
    set("Function_Continue", Value(Function_Continue));
    set("luaDebugMode", Value(false));
    set("luaDeprecatedWarnings", Value(true));
    set("inChartEditor", Value(false));

    set("curBpm", Value(Conductor::bpm));
    set("bpm", song.get("bpm"));
    set("scrollSpeed", song.get("speed"));
    set("crochet", Value(Conductor::crochet));
    set("stepCrochet", Value(Conductor::stepCrochet));
    set("songLength", Value(songLength));
    set("songName", song.get("song"));
    set("startedCountdown", Value(false));

    set("isStoryMode", Value(PlayState::isStoryMode));
    set("difficulty", Value(PlayState::storyDifficulty));
    set("difficultyName", entry(CoolUtil::difficulties, PlayState::storyDifficulty));
    set("weekRaw", Value(PlayState::storyWeek));
    set("week", entry(WeekData::weeksList, PlayState::storyWeek));
    set("seenCutscene", Value(PlayState::seenCutscene));
    set("require", Value(false));

    set("cameraX", Value(0));
    set("cameraY", Value(0));
    set("screenWidth", Value(FlxG::width));
    set("screenHeight", Value(FlxG::height));

    set("curBeat", Value(0));
    set("curStep", Value(0));
    set("score", Value(0));
    set("misses", Value(0));
    set("hits", Value(0));
    set("rating", Value(0));
    set("ratingName", Value(""));
    set("ratingFC", Value(""));
    set("version", engineVersion());

    set("inGameOver", Value(false));
    set("mustHitSection", Value(false));
    set("altAnim", Value(false));
    set("gfSection", Value(false));

    set("healthGainMult", fromState([](PlayState& s) { return s.healthGain; }));
    set("healthLossMult", fromState([](PlayState& s) { return s.healthLoss; }));
    set("instakillOnMiss", fromState([](PlayState& s) { return s.instakillOnMiss; }));
    set("botPlay", fromState([](PlayState& s) { return s.cpuControlled; }));
    set("practice", fromState([](PlayState& s) { return s.practiceMode; }));

    // Makes sixteen globals, four for each lane, so that a script reading one early gets the
    // number 0 and not nil.
    for (int lane = 0; lane < 4; ++lane) {
        // The suffix counts from zero: lane 2 gives defaultPlayerStrumX2, and a script loop over
        // the lanes runs from 0 to 3.
        std::string n = std::to_string(lane);
        set("defaultPlayerStrumX" + n, Value(0));
        set("defaultPlayerStrumY" + n, Value(0));
        set("defaultOpponentStrumX" + n, Value(0));
        set("defaultOpponentStrumY" + n, Value(0));
    }

    set("defaultBoyfriendX", fromState([](PlayState& s) { return s.BF_X; }));
    set("defaultBoyfriendY", fromState([](PlayState& s) { return s.BF_Y; }));
    set("defaultOpponentX", fromState([](PlayState& s) { return s.DAD_X; }));
    set("defaultOpponentY", fromState([](PlayState& s) { return s.DAD_Y; }));
    set("defaultGirlfriendX", fromState([](PlayState& s) { return s.GF_X; }));
    set("defaultGirlfriendY", fromState([](PlayState& s) { return s.GF_Y; }));

    set("boyfriendName", song.get("player1"));
    set("dadName", song.get("player2"));
    set("gfName", song.get("player3"));

    set("downscroll", Value(ClientPrefs::downScroll));
    set("middlescroll", Value(ClientPrefs::middleScroll));
    set("framerate", Value(ClientPrefs::framerate));
    set("ghostTapping", Value(ClientPrefs::ghostTapping));
    set("hideHud", Value(ClientPrefs::hideHud));
    set("timeBarType", Value(ClientPrefs::timeBarType));
    set("scoreZoom", Value(ClientPrefs::scoreZoom));
    set("cameraZoomOnBeat", Value(ClientPrefs::camZooms));
    set("flashingLights", Value(ClientPrefs::flashing));
    set("noteOffset", Value(ClientPrefs::noteOffset));
    set("healthBarAlpha", Value(ClientPrefs::healthBarAlpha));
    set("noResetButton", Value(ClientPrefs::noReset));
    set("lowQuality", Value(ClientPrefs::lowQuality));
    set("buildTarget", Value("windows"));
}
