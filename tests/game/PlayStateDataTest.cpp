// The play state's statics and instance fields by name: start values, name
// order, conversions of writes, the songSpeed property and the methods.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "Character.h"
#include "PlayState.h"
#include "PlayStateHosts.h"
#include "WiggleEffect.h"
#include "core/ClassInfo.h"
#include "core/Reflect.h"
#include "core/ScriptError.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/NumTween.h"

namespace {

// Splits on whitespace through operator>>, so the newlines and indentation inside the raw string
// lists below disappear and only the order of the names counts. Blank text gives an empty vector.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The script interface's field names in declaration order.
const char* const kFieldNames = R"(
    modchartTweens modchartSprites modchartTimers modchartSounds modchartTexts modchartSaves isCameraOnForcedPos
    boyfriendMap dadMap gfMap BF_X BF_Y DAD_X DAD_Y GF_X GF_Y songSpeedTween songSpeed songSpeedType noteKillOffset
    boyfriendGroup dadGroup gfGroup vocals dad gf boyfriend notes unspawnNotes eventNotes strumLine camFollow
    camFollowPos strumLineNotes opponentStrums playerStrums grpNoteSplashes camZooming curSong gfSpeed health combo
    healthBarBG healthBar songPercent timeBarBG timeBar sicks goods bads shits generatedMusic endingSong startingSong
    updateTime healthGain healthLoss instakillOnMiss cpuControlled practiceMode botplaySine botplayTxt sleepypumpy
    subs tvborder gameboyborder balck white lines line poisonGroup iconP1 iconP2 camHUD camGame camOther cameraSpeed
    dialogue dialogueJson halloweenBG halloweenWhite phillyCityLights phillyTrain blammedLightsBlack
    blammedLightsBlackTween phillyCityLightsEvent phillyCityLightsEventTween trainSound limoKillingState limo
    limoMetalPole limoLight limoCorpse limoCorpseTwo bgLimo grpLimoParticles grpLimoDancers fastCar upperBoppers
    bottomBoppers santa heyTimer bgGirls wiggleShit bgGhouls songScore songHits songMisses scoreTxt timeTxt
    scoreTxtTween alreadyMoving defaultCamZoom singAnimations inCutscene skipCountdown songLength
    boyfriendCameraOffset opponentCameraOffset girlfriendCameraOffset storyDifficultyText detailsText
    detailsPausedText keysPressed boyfriendIdleTime boyfriendIdled luaArray luaDebugGroup introSoundsSuffix
    debugKeysChart debugKeysCharacter keysArray dialogueCount vexelDialogue startTimer finishTimer countdownReady
    countdownSet countdownGo previousFrameTime lastReportedPlayheadPosition songTime debugNum noteTypeMap
    eventPushedMap skipArrowStartTween paused startedCountdown canPause limoSpeed isDead cameraTwn transitioning
    achievementObj totalPlayed totalNotesHit showCombo showRating fastCarCanDrive carTimer trainMoving
    trainFrameTiming trainCars trainFinishing trainCooldown startedMoving preventLuaRemove lastStepHit
    lightningStrikeBeat lightningOffset lastBeatHit closeLuas ratingName ratingPercent ratingFC curLight
    curLightEvent)";

// Compared as a whole with what staticFieldNames() returns, so a swapped pair fails just as a
// missing name does. The static method cancelMusicFadeTween can also be read by name but is not
// part of this list.
const char* const kStaticNames = R"(
    STRUM_X STRUM_X_MIDDLESCROLL ratingStuff curStage isPixelStage SONG isStoryMode storyWeek storyPlaylist
    storyDifficulty prevCamFollow prevCamFollowPos changedDifficulty chartingMode campaignScore campaignMisses
    seenCutscene deathCounter daPixelZoom instance startOnTime)";

// Gives each test a fresh state, reachable in two ways: state is the typed reference and target
// wraps the same object for reflection. A write by name through target can therefore be checked on
// the C++ member through state, and the other way round.
class PlayStateDataTest : public ::testing::Test {
protected:
    // The order matters: services come up and the class statics are reset before the instance is
    // built, so construction and the start-value checks do not see what an earlier test wrote.
    void SetUp() override {
        Log::setEcho(false);
        FlxG::initServices();
        PlayState::resetForTests();
        state = makeRef<PlayState>();
        target = Value(state);
    }
    // The fixture still holds state and target while these resets run; gtest destroys the fixture
    // object, and with it both references, after TearDown returns.
    void TearDown() override {
        PlayState::resetForTests();
        FlxG::resetGlobals();
    }

    const ClassInfo* cls() const { return Type::resolveClass("PlayState"); }
    // Reads through the property path, which also resolves base screen fields such as curBeat and
    // bound methods, not just the fields the class declares itself.
    Value get(const std::string& name) const { return Reflect::getProperty(target, name); }

    Ref<PlayState> state;
    Value target;
};

TEST_F(PlayStateDataTest, EnumeratesTheFieldsInDeclarationOrderAndTheStatics) {
    ASSERT_NE(cls(), nullptr);
    std::vector<std::string> own;
    for (const FieldInfo& f : cls()->fields) own.push_back(f.name);
    EXPECT_EQ(own, words(kFieldNames));
    // Pins the count in addition to the names because 177 is reused below as the offset where the
    // base screen's names begin.
    EXPECT_EQ(own.size(), 177u);
    EXPECT_EQ(cls()->staticFieldNames(), words(kStaticNames));
    // The base screen's names follow the class's own.
    std::vector<std::string> all = Reflect::fields(target);
    // Fatal on purpose: the three-iterator std::equal below walks the whole of own and would read
    // past the end of a shorter list.
    ASSERT_GT(all.size(), own.size());
    EXPECT_TRUE(std::equal(own.begin(), own.end(), all.begin()));
    // Searching from offset 177 makes the position part of the check: curBeat has to appear behind
    // the class's own names, not among them.
    EXPECT_NE(std::find(all.begin() + 177, all.end(), "curBeat"), all.end());
}

// Walks the reflected field list instead of a fixed one. Fields named in special must match their
// listed value; the rest are judged by their declared type, so a newly added field is tested for a
// neutral start without a change here.
TEST_F(PlayStateDataTest, AConstructedStateReportsEveryStartValue) {
    // The fields that do not start at zero, false, "", null or an empty list.
    const std::vector<std::pair<std::string, Value>> special = {
        {"BF_X", 770},           {"BF_Y", 100},           {"DAD_X", 100},          {"DAD_Y", 100},
        {"GF_X", 400},           {"GF_Y", 130},           {"songSpeed", 1},        {"songSpeedType", "multiplicative"},
        {"noteKillOffset", 350}, {"gfSpeed", 1},          {"health", 1},           {"updateTime", true},
        {"healthGain", 1},       {"healthLoss", 1},       {"cameraSpeed", 1},      {"defaultCamZoom", 1.05},
        {"canPause", true},      {"showCombo", true},     {"showRating", true},    {"fastCarCanDrive", true},
        {"trainCars", 8},        {"lastStepHit", -1},     {"lightningOffset", 8},  {"lastBeatHit", -1},
        {"ratingName", "?"},
    };
    // Lists and objects that start null rather than empty.
    const std::vector<std::string> nullLists = {"boyfriendCameraOffset", "opponentCameraOffset",
                                                "girlfriendCameraOffset", "debugKeysChart", "debugKeysCharacter",
                                                "keysArray"};
    for (const FieldInfo& f : cls()->fields) {
        SCOPED_TRACE(f.name);
        Value v = get(f.name);
        auto it = std::find_if(special.begin(), special.end(), [&](const auto& e) { return e.first == f.name; });
        // A listed field is settled here and skips the type rules. For example lastStepHit is an
        // Int that starts at -1 and would fail the zero check in the switch.
        if (it != special.end()) {
            EXPECT_TRUE(v == it->second) << v.toString();
            continue;
        }
        bool startsNull = std::find(nullLists.begin(), nullLists.end(), f.name) != nullLists.end();
        // The type comes from the reflection table, so this also ties the type declared there to
        // the kind of value a read returns.
        switch (f.type) {
            case FieldType::Bool: EXPECT_TRUE(v.isBool() && !v.asBool()); break;
            case FieldType::Int: EXPECT_TRUE(v.isInt() && v.asInt() == 0); break;
            // Asks for a number rather than a float, so the test does not fix which numeric kind a
            // zero in a Float field reads as.
            case FieldType::Float: EXPECT_TRUE(v.isNumber() && v.asFloat() == 0); break;
            case FieldType::String:
                // ratingFC is the one string expected to start null instead of empty. It also
                // keeps a null written to it, while curSong turns null into an empty string, as
                // the conversion test shows.
                if (f.name == "ratingFC") EXPECT_TRUE(v.isNull());
                else EXPECT_TRUE(v.isString() && v.asString().empty());
                break;
            case FieldType::Map: EXPECT_TRUE(v.isMap() && v.size() == 0); break;
            case FieldType::Array:
                // Three outcomes for lists: the six names in nullLists read null, singAnimations
                // and dialogue are checked here just for being arrays because their contents are
                // compared after the loop, and the others must be empty arrays.
                if (startsNull) EXPECT_TRUE(v.isNull());
                else if (f.name == "singAnimations" || f.name == "dialogue") EXPECT_TRUE(v.isArray());
                else EXPECT_TRUE(v.isArray() && v.size() == 0);
                break;
            case FieldType::Object:
                // The wave effect exists as soon as the state is constructed, while the other
                // object fields stay null at this point.
                if (f.name == "wiggleShit") EXPECT_TRUE(v.isObject());
                else EXPECT_TRUE(v.isNull());
                break;
            default: EXPECT_TRUE(v.isNull()); break;
        }
    }
    EXPECT_EQ(get("singAnimations").toString(), "[singLEFT,singDOWN,singUP,singRIGHT]");
    EXPECT_EQ(get("dialogue").toString(), "[blah blah blah,coolswag]");

    // Every instance has containers and a wave effect of its own.
    auto other = makeRef<PlayState>();
    // These compare identity, not contents: both containers are empty, so a comparison by contents
    // would find them equal and could not reveal a container shared between two instances.
    EXPECT_NE(other->modchartTweens, state->modchartTweens);
    EXPECT_NE(other->eventNotes.array(), state->eventNotes.array());
    EXPECT_NE(other->unspawnNotes.array(), state->unspawnNotes.array());
    EXPECT_NE(other->wiggleShit, state->wiggleShit);
    // Changes the first entry in one instance and reads it in the other. If the default list were
    // shared, other would report singLEFT-alt as well.
    state->singAnimations.set(0, "singLEFT-alt");
    EXPECT_EQ(other->singAnimations[0], "singLEFT");
    EXPECT_EQ(state->transIn, nullptr);
    EXPECT_EQ(state->transOut, nullptr);
}

TEST_F(PlayStateDataTest, TheConstructorKeepsItsTransitions) {
    // Two separate objects are passed, so swapping the constructor's arguments would fail both
    // checks.
    auto in = makeRef<TransitionData>(TransitionType::FADE, 0xFF000000u, 0.5);
    auto out = makeRef<TransitionData>();
    auto made = makeRef<PlayState>(in, out);
    EXPECT_EQ(made->transIn, in);
    EXPECT_EQ(made->transOut, out);
}

// Runs the cases in order on one state, writing by name and reading back by name. A value that
// does not fit the field's type raises no error; it is converted, clamped or replaced by a neutral
// value.
TEST_F(PlayStateDataTest, WritesByNameConvertToTheFieldsType) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto sprite = makeRef<FlxSprite>();
    auto text = makeRef<FlxText>();
    auto camera = makeRef<FlxCamera>();
    struct Case {
        std::string field;
        Value written;
        Value expected;
    };
    // Order adds meaning, since a row starts from what the previous one left. combo holds 12
    // before NaN is written, so reading 0 proves a real write; sleepypumpy holds a text before a
    // sprite turns it into null. Integers truncate toward zero, so -3.7 gives -3 where rounding
    // down would give -4, and 1e12 stops at 2147483647. modchartTweens starts as an empty map, so
    // null after writing 3 means the map was replaced.
    const std::vector<Case> cases = {
        {"combo", 3.7, 3},
        {"combo", -3.7, -3},
        {"combo", "12", 12},
        {"combo", nan, 0},
        {"combo", 1e12, std::numeric_limits<std::int32_t>::max()},
        {"combo", Value(), 0},
        {"debugNum", 7, 7},
        {"health", "0.5", 0.5},
        {"health", true, 1},
        {"canPause", 0, false},
        {"canPause", "true", true},
        {"curSong", 5, "5"},
        {"curSong", Value(), ""},
        {"ratingFC", "FC", "FC"},
        {"ratingFC", Value(), Value()},
        {"dad", sprite, Value()},
        {"camHUD", sprite, Value()},
        {"camHUD", camera, camera},
        {"strumLine", sprite, sprite},
        {"sleepypumpy", text, text},
        {"sleepypumpy", sprite, Value()},
        {"modchartTweens", 3, Value()},
        {"boyfriendCameraOffset", "x", Value()},
        {"dialogueJson", "anything", "anything"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + " <- " + c.written.toString());
        EXPECT_NO_THROW(Reflect::setProperty(target, c.field, c.written));
        Value read = get(c.field);
        EXPECT_TRUE(read == c.expected) << read.toString();
        // Checks null separately from equality, so a neutral value such as 0 or an empty string
        // cannot pass for null, or null for one of them, whatever the equality operator accepts.
        EXPECT_EQ(read.isNull(), c.expected.isNull());
    }
    // A list field takes a list converted entry by entry; anything else empties it.
    Reflect::setProperty(target, "singAnimations", Value(ValueArray::make({"a", 2})));
    EXPECT_EQ(state->singAnimations.snapshot(), (std::vector<std::string>{"a", "2"}));
    Reflect::setProperty(target, "unspawnNotes", "x");
    EXPECT_TRUE(state->unspawnNotes.empty());
}

TEST_F(PlayStateDataTest, UndeclaredNamesGoToTheBaseScreenThenToTheReflectionLayer) {
    state->curBeat = 4;
    EXPECT_EQ(get("curBeat").asInt(), 4);
    // Base screen fields convert like the class's own: 9.9 written to the integer curStep is
    // stored as 9.
    Reflect::setProperty(target, "curStep", 9.9);
    EXPECT_EQ(state->curStep, 9);
    // Reading and writing an unknown name differ: the read quietly gives null, while the write
    // below throws.
    EXPECT_TRUE(get("noSuchField").isNull());
    // Uses try and catch instead of EXPECT_THROW because the message text is checked too. FAIL
    // covers the case where nothing is thrown.
    try {
        Reflect::setProperty(target, "noSuchField", 1);
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid field:noSuchField");
    }
}

TEST_F(PlayStateDataTest, SongSpeedRunsItsSetterOnlyThroughThePropertyPath) {
    // setField stores the number without running the setter, so the speed becomes 2 while
    // noteKillOffset keeps the 350 that belongs to speed 1.
    Reflect::setField(target, "songSpeed", 2);
    EXPECT_EQ(state->songSpeed, 2);
    EXPECT_EQ(state->noteKillOffset, 350);

    // A plain member assignment also bypasses the setter. It puts the speed back to 1, matching
    // the untouched offset, so the change to 175 (350 / 2) can come only from the setProperty
    // call.
    state->songSpeed = 1;
    Reflect::setProperty(target, "songSpeed", 2);
    EXPECT_EQ(state->songSpeed, 2);
    EXPECT_EQ(state->noteKillOffset, 175);

    // Speeds near 0 keep 0.01 of their sign (0 and -0 both give +0.01); a
    // speed that is no number is refused.
    const std::vector<std::pair<double, double>> floors = {
        {0, 0.01}, {-0.0, 0.01}, {0.004, 0.01}, {-0.001, -0.01}, {-2, -2}, {0.01, 0.01}};
    // The offset follows the stored speed, not the written one: writing 0.004 stores 0.01 and
    // gives 35000, writing -0.001 stores -0.01 and gives -35000, and -2 passes unchanged and gives
    // -175.
    for (auto [written, stored] : floors) {
        SCOPED_TRACE(written);
        Reflect::setProperty(target, "songSpeed", written);
        EXPECT_EQ(state->songSpeed, stored);
        EXPECT_DOUBLE_EQ(state->noteKillOffset, 350 / stored);
    }
    // Sets a known good speed first, so a refusal can be seen as the speed staying at 3 and the
    // offset at 350 / 3.
    state->set_songSpeed(3);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        // The setter returns the speed in force after the call, so for a refused value it returns
        // the kept 3 and not the argument.
        EXPECT_EQ(state->set_songSpeed(bad), 3);
        EXPECT_EQ(state->songSpeed, 3);
        EXPECT_DOUBLE_EQ(state->noteKillOffset, 350.0 / 3);
    }

    // The engine's tweens write by name, so a tween of songSpeed runs the setter.
    FlxTween::tween(state, {{"songSpeed", 1.0}}, 1);
    FlxTweenManager::global().update(2);
    EXPECT_EQ(state->songSpeed, 1);
    EXPECT_EQ(state->noteKillOffset, 350);
}

TEST_F(PlayStateDataTest, StaticsReadAndWriteByNameThroughTheClass) {
    const ClassInfo* play = cls();
    struct Case {
        std::string name;
        Value start;
        Value written;
        Value expected;
    };
    // Statics follow the same conversions as instance fields: 50.9 truncates to 50, the text -300
    // is parsed to a number, and a sprite written to instance reads back as null because it is not
    // a play state. SONG keeps the string it is given. The null start of instance also shows that
    // constructing a state, as SetUp does, does not register it there.
    const std::vector<Case> cases = {
        {"STRUM_X", 42, 50.9, 50},
        {"STRUM_X_MIDDLESCROLL", -278, "-300", -300},
        {"daPixelZoom", 6, 3.5, 3.5},
        {"storyDifficulty", 1, 2, 2},
        {"storyWeek", 0, 3, 3},
        {"curStage", "", "mall", "mall"},
        {"isPixelStage", false, 1, true},
        {"deathCounter", 0, 2.5, 2},
        {"startOnTime", 0, "1500", 1500},
        {"SONG", Value(), "chart", "chart"},
        {"instance", Value(), makeRef<FlxSprite>(), Value()},
        {"prevCamFollow", Value(), makeRef<FlxSprite>(), Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Depends on the reset in SetUp, since statics outlive a single test and this loop
        // overwrites them.
        EXPECT_TRUE(Reflect::getStatic(play, c.name) == c.start);
        Reflect::setStatic(play, c.name, c.written);
        EXPECT_TRUE(Reflect::getStatic(play, c.name) == c.expected);
    }
    // Written by name, read by every note and receptor.
    EXPECT_EQ(PlayState::STRUM_X, 50);
    EXPECT_EQ(PlayState::daPixelZoom, 3.5);
    EXPECT_EQ(Reflect::getStatic(play, "storyPlaylist").toString(), "[]");
    // A static method reads as a callable through the same lookup as the static fields.
    EXPECT_TRUE(Reflect::getStatic(play, "cancelMusicFadeTween").isFunction());
}

TEST_F(PlayStateDataTest, TheRatingTableHoldsTenRowsWithTheLastTwoThresholdsAsInts) {
    Value table = Reflect::getStatic(cls(), "ratingStuff");
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table.at(0).toString(), "[You Suck!,0.2]");
    EXPECT_EQ(table.at(4).toString(), "[Meh,0.69]");
    // Checks the numeric kind and not just the value, since comparing amounts alone would not tell
    // an int threshold from a float one. Each row is a name followed by its threshold.
    EXPECT_TRUE(table.at(7).at(1).isFloat());
    EXPECT_TRUE(table.at(8).at(1).isInt());
    EXPECT_TRUE(table.at(9).at(1).isInt());
    EXPECT_EQ(table.at(9).at(0).asString(), "Perfect!!");
    // The table is live: an edit made through the value is what the game reads.
    table.asArray()->push(ValueArray::make({"Beyond", 1}));
    EXPECT_EQ(PlayState::ratingStuff->size(), 11u);
}

TEST_F(PlayStateDataTest, CancelMusicFadeTweenStopsTheFadeAndClearsIt) {
    EXPECT_NO_THROW(PlayState::cancelMusicFadeTween());  // no music: nothing to cancel
    FlxG::sound->music = makeRef<FlxSound>();
    // The callback captures this flag by reference, which works because the tween manager is
    // updated while the flag is still in scope.
    bool completed = false;
    TweenOptions options;
    options.onComplete = [&](const Ref<FlxTween>&) { completed = true; };
    FlxG::sound->music->fadeTween = FlxTween::num(0, 1, 1, options);
    // Goes through reflection with the class itself as the target, covering the route by name; the
    // calls at the start and end of the test use C++ directly.
    Reflect::callMethod(Value(cls()), "cancelMusicFadeTween");
    EXPECT_EQ(FlxG::sound->music->fadeTween, nullptr);
    // Advances 2 seconds, beyond the fade's 1 second. A tween that had merely lost its reference
    // would finish here and set the flag, so this separates a cancelled fade from a cleared field.
    FlxTweenManager::global().update(2);
    EXPECT_FALSE(completed);
    EXPECT_NO_THROW(PlayState::cancelMusicFadeTween());  // music without a fade
}

TEST_F(PlayStateDataTest, EveryMethodReadsAsACallableBoundToTheState) {
    // Every method the play screen has, the overridden screen operations included.
    for (const char* name :
         {"create", "update", "destroy", "beatHit", "stepHit", "openSubState", "closeSubState", "onFocus",
          "onFocusLost", "generateSong", "generateStaticArrows", "startCharacterPos", "startCharacterLua",
          "reloadHealthBarColors", "addCharacterToList", "moveCameraSection", "moveCamera", "snapCamFollowToPos",
          "tweenCamIn", "tweenStrumLineNotes", "callOnLuas", "setOnLuas", "removeLua", "addTextToDebug",
          "RecalculateRating", "StrumPlayAnim", "getControl", "set_songSpeed", "clearNotesBefore", "KillNotes",
          "sortByShit", "startCountdown", "startSong", "resyncVocals", "skipDialogue", "startNextDialogue",
          "onSongComplete", "goodNoteHit", "noteMiss", "noteMissPress", "opponentNoteHit", "spawnNoteSplashOnNote",
          "spawnNoteSplash", "popUpScore", "onKeyPress", "onKeyRelease", "getKeyFromEvent", "keyShit", "finishSong",
          "endSong", "doDeathCheck", "checkForAchievement", "startAchievement", "achievementEnd", "checkEventNote",
          "triggerEventNote", "eventNoteEarlyTrigger", "sortByTime", "trainStart", "fastCarDrive", "resetFastCar",
          "resetLimoKill", "lightningStrikeShit", "tvLineSpawn", "spawnRandomImages", "startDialogue", "startAndEnd",
          "startVideo", "schoolIntro"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(get(name).isFunction());
    }
    EXPECT_FALSE(Reflect::fields(target).empty());
    // Methods can be read by name but must not show up when fields are enumerated;
    // RecalculateRating stands as the sample.
    for (const std::string& field : Reflect::fields(target)) EXPECT_NE(field, "RecalculateRating");

    // Arguments convert to the parameter types.
    const Value speed[] = {"4"};
    // The text 4 is converted to a number before the setter runs, and the setter's return value
    // comes back to the caller. With no argument the number is 0, which the setter then raises to
    // its floor of 0.01.
    EXPECT_EQ(Reflect::callMethod(target, "set_songSpeed", speed).asFloat(), 4);
    EXPECT_EQ(Reflect::callMethod(target, "set_songSpeed").asFloat(), 0.01);  // missing number: 0
    // Sprites are not notes, so the comparison has nothing to order by and reports 0, meaning
    // equal, instead of failing.
    const Value notNotes[] = {makeRef<FlxSprite>(), makeRef<FlxSprite>()};
    EXPECT_EQ(Reflect::callMethod(target, "sortByShit", notNotes).asInt(), 0);
    const Value missingControl[] = {"NO_SUCH_CONTROL"};
    EXPECT_FALSE(Reflect::callMethod(target, "getControl", missingControl).asBool());
    // A key code that matches no binding gives -1, so a caller has to check for that before using
    // the result as an index.
    const Value noKey[] = {-1};
    EXPECT_EQ(Reflect::callMethod(target, "getKeyFromEvent", noKey).asInt(), -1);

    // String arguments keep null.
    std::vector<std::string> log;
    auto host = makeRef<RecordingHost>("a", log);
    // Adding the host straight to the list is enough for triggerEventNote to reach it, with no
    // script file to load.
    state->luaArray.push_back(host);
    // Passes one value as an explicit null and leaves the next one out. The host must receive
    // three arguments, the name followed by two nulls, so a missing string and a null one look the
    // same to a script and neither becomes an empty string.
    const Value event[] = {"Custom", Value()};
    Reflect::callMethod(target, "triggerEventNote", event);
    // Fatal because the next line binds references into the first recorded call.
    ASSERT_EQ(host->calls.size(), 1u);
    const auto& [name, args] = host->calls[0];
    EXPECT_EQ(name, "onEvent");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0].asString(), "Custom");
    EXPECT_TRUE(args[1].isNull());
    EXPECT_TRUE(args[2].isNull());

    // The host list reads as handles that write back to the same hosts.
    Value hosts = get("luaArray");
    ASSERT_EQ(hosts.size(), 1u);
    // Writes back a list holding one handle and the number 3. The handle resolves to the host it
    // was read from, and the 3 is dropped because it is no host, which leaves a single entry.
    Reflect::setProperty(target, "luaArray", Value(ValueArray::make({hosts.at(0), 3})));
    ASSERT_EQ(state->luaArray.size(), 1u);
    EXPECT_EQ(state->luaArray[0], host);
    // Uses the handle read before the list was rewritten: it still identifies the host, so
    // removeLua finds it and empties the list.
    const Value removed[] = {hosts.at(0)};
    Reflect::callMethod(target, "removeLua", removed);
    EXPECT_TRUE(state->luaArray.empty());
}

}  // namespace
