// The chart turned into notes and events, the receptor rows, character
// placement and preloading, and the camera target, on a running play state in
// a private game folder (the content pack's assets, a mods folder of its own).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Note.h"
#include "Paths.h"
#include "PlayState.h"
#include "PlayStateFolder.h"
#include "PlayStateHosts.h"
#include "StrumNote.h"
#include "TraceCapture.h"
#include "core/Trace.h"
#include "editors/ChartingState.h"
#include <limits>
#include "core/ValueRecord.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/ui/FlxBar.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace {

namespace fs = std::filesystem;

// Wraps the values in one list, the shape of a chart row. Rows nest, so an event row can hold
// further rows as its list of sub-events.
Value row(std::initializer_list<Value> values) { return Value(ValueArray::make(values)); }

// All three fields are set here. A test that needs a section with fields left out builds the
// record by hand, as the camera test does for its fourth section.
Value section(bool mustHit, bool gfSection, std::initializer_list<Value> rows) {
    return Value(ValueRecord::make({{"mustHitSection", mustHit},
                                    {"gfSection", gfSection},
                                    {"sectionNotes", ValueArray::make(rows)}}));
}

// Each test gets a play state that was really created and then emptied, so a test puts back just
// the characters, hosts and sections it needs. The state object is made with the fixture, but it
// runs only from SetUp on.
class PlayStateChartTest : public PlayStateFolderTest {
protected:
    PlayStateChartTest() : PlayStateFolderTest("playstate-chart") {}

    void SetUp() override {
        PlayStateFolderTest::SetUp();
        // The chart must be in place before startPlayState, since creation reads PlayState::SONG
        // and turns to the tutorial when it is null. The figures are used below: 100 beats a
        // minute make a beat of 600 ms and a step of 150 ms, and speed 2.5 turns a step into 60
        // ms.
        PlayState::SONG = Value(ValueRecord::make({{"song", "Fixture Song"}, {"bpm", 100}, {"speed", 2.5},
                                                   {"needsVoices", true}, {"notes", ValueArray::make()},
                                                   {"events", ValueArray::make()}}));
        startPlayState(state);
        // Creation built the scene of an empty song; these tests start from
        // a bare state with the clock at 0.
        state->gf = nullptr;
        state->dad = nullptr;
        state->boyfriend = nullptr;
        // With the list emptied, the hosts a test pushes are the only ones that answer, and a
        // count of luaArray starts at 0.
        state->luaArray.clear();
        // Creation ends by dropping both name maps. Generating a song and pushing events fill
        // them, so the tests that read them need new ones.
        state->noteTypeMap = ValueMap::make();
        state->eventPushedMap = ValueMap::make();
        // Events due at or before the clock fire while the song is generated, so the event test
        // depends on this value.
        Conductor::songPosition = 0;
        // What creation sets up before these operations run.
        state->strumLine = makeRef<FlxSprite>(PlayState::STRUM_X, 50);
        // The receptors stand in two lists each: all eight in strumLineNotes, and four in the
        // group of their side.
        state->strumLineNotes = makeRef<FlxTypedGroup<StrumNote>>();
        state->opponentStrums = makeRef<FlxTypedGroup<StrumNote>>();
        state->playerStrums = makeRef<FlxTypedGroup<StrumNote>>();
        state->camFollow = makeRef<FlxPoint>();
        state->camFollowPos = makeRef<FlxObject>();
    }

    Value chart() const { return PlayState::SONG; }
    // Changes the record that PlayState::SONG holds, so it also works after SetUp. Call it before
    // generateSong or moveCameraSection, which read the sections.
    void setSections(std::initializer_list<Value> sections) {
        PlayState::SONG.asRecord()->set("notes", ValueArray::make(sections));
    }
    // Leaves out the sustain pieces but keeps the order of unspawnNotes, so comparing the result
    // with a list also checks the sorting.
    std::vector<Ref<Note>> heads() const {
        std::vector<Ref<Note>> out;
        for (const auto& n : state->unspawnNotes)
            if (!n->isSustainNote) out.push_back(n);
        return out;
    }

    Ref<PlayState> state = makeRef<PlayState>();
    std::vector<std::string> log;
};

// One chart covers the row rules: which side and lane a row means, how a hold is cut into pieces,
// how a type is read, and what happens to rows with missing or odd values.
TEST_F(PlayStateChartTest, TheChartBecomesTimeOrderedNotesWithTheirPieces) {
    // A row is time, lane, hold length and type. Lanes 0 to 3 belong to the side mustHitSection
    // names and 4 to 7 to the other side, so lane 5 in a player section is the opponent's lane 1.
    setSections({
        section(true, true,
                {row({0, 0, 0}),                  // player, girlfriend sings
                 row({100, 5, 0, "Hurt Note"}),   // other side: opponent lane 1, not the girlfriend's
                 row({200, 2, 149}),              // shorter than a step: no piece
                 row({300, 3, 450, 2.5}),         // three steps: four pieces; type index 2
                 row({400, -1, 0}), row({500})}),  // no lane: no note
        section(false, false, {row({50, 1, 0, 9}), row({"soon", 2, "long"})}),
    });
    state->generateSong("fixture-song");

    EXPECT_TRUE(state->generatedMusic);
    EXPECT_EQ(state->curSong, "Fixture Song");
    EXPECT_DOUBLE_EQ(state->songSpeed, 2.5);
    // 60000 / 100 is 600 ms for a beat, and a quarter of that is the step.
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 150);
    ASSERT_NE(state->vocals, nullptr);
    ASSERT_NE(state->notes, nullptr);
    EXPECT_TRUE(state->contains(state->notes));

    struct Head {
        double time;
        int lane;
        bool mustPress, gfNote;
        std::string type;
    };
    // Six of the eight rows give a head. The time "soon" reads as 0 and the length "long" as no
    // hold, so that row ties with the very first one and comes after it, as in the chart. Type 9
    // names nothing and reads as an empty type.
    const std::vector<Head> expected = {
        {0, 0, true, true, ""},   {0, 2, false, false, ""},     {50, 1, false, false, ""},
        {100, 1, false, false, "Hurt Note"}, {200, 2, true, true, ""}, {300, 3, true, true, "Hey!"},
    };
    auto found = heads();
    // Stops the test on a wrong count, because the loop below indexes both lists.
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i]->strumTime, expected[i].time);
        EXPECT_EQ(found[i]->noteData, expected[i].lane);
        EXPECT_EQ(found[i]->mustPress, expected[i].mustPress);
        EXPECT_EQ(found[i]->gfNote, expected[i].gfNote);
        EXPECT_EQ(found[i]->noteType, expected[i].type);
        // A scroll factor of 0 keeps a note in place on its camera however far that camera
        // scrolls.
        EXPECT_EQ(found[i]->scrollFactor->x, 0);
    }
    // Only the hold of 450 ms gives pieces: 450 / 150 is 3 whole steps, and one more piece is
    // added. The hold of 149 ms has 0 whole steps and gets none.
    ASSERT_EQ(state->unspawnNotes.size(), expected.size() + 4);
    std::vector<Ref<Note>> pieces;
    for (const auto& n : state->unspawnNotes)
        if (n->isSustainNote) pieces.push_back(n);
    ASSERT_EQ(pieces.size(), 4u);
    // Piece i stands at the head's time plus i steps plus one step divided by the speed. The first
    // is at 300 + 0 + 60 = 360 and the last at 300 + 450 + 60 = 810.
    EXPECT_DOUBLE_EQ(pieces[0]->strumTime, 300 + 150 / 2.5);
    EXPECT_DOUBLE_EQ(pieces[3]->strumTime, 300 + 450 + 150 / 2.5);
    // A piece takes its type and side from its head. Without that, the tail of a typed hold would
    // act as a plain note.
    for (const auto& p : pieces) {
        EXPECT_EQ(p->noteType, "Hey!");
        EXPECT_TRUE(p->mustPress);
    }
    // Starts below the smallest time, 0, so the first note passes. Equal times are allowed, as two
    // heads share time 0.
    double previous = -1;
    for (const auto& n : state->unspawnNotes) {
        EXPECT_GE(n->strumTime, previous);
        previous = n->strumTime;
    }
    // The player's side stands half a screen right of the opponent's.
    Ref<Note> playerLane2 = found[4], opponentLane2 = found[1];
    // Both heads are in lane 2, so the lane's own offset cancels out and only the distance between
    // the sides is left.
    EXPECT_DOUBLE_EQ(playerLane2->x - opponentLane2->x, FlxG::width / 2.0);

    std::vector<std::string> types;
    for (const Value& key : state->noteTypeMap->keys()) types.push_back(key.asString());
    // Each type is listed once, in the order of its first use, although four heads have the empty
    // type. Creation goes by these names to load the note type scripts.
    EXPECT_EQ(types, (std::vector<std::string>{"", "Hurt Note", "Hey!"}));
}

// Events come from two places, go through the player's offset and the early trigger, and end in
// one sorted list. Malformed entries are passed over without stopping the rest.
TEST_F(PlayStateChartTest, EventsFromTheEventsFileAndTheChartInTimeOrder) {
    // Must exist before generateSong, which logs the entries it skips.
    TraceCapture trace;
    // The file is looked up under the song's folder name. It repeats the "Same" event of the chart
    // on purpose: nothing is merged, so that event is expected twice. It also lists 1000 before
    // 400, which only sorting puts right.
    write("mods/data/fixture-song/events.json",
          R"({"song": {"events": [[1000, [["Same", "1", "2"]]], [400, [["Early", "", ""]]]]}})");
    // Three entries are malformed: a text where an event row belongs, a text where the list of
    // sub-events belongs, and a number among the sub-events. The last must not cost its neighbour
    // "Kill Henchmen" its place.
    Value events = Value(ValueArray::make({
        row({1000, row({row({"Same", "1", "2"}), row({"Two"}), row({"Three", 5, Value()})})}),
        Value("not an event"),
        row({700, Value("not a list")}),
        row({2000, row({Value(3), row({"Kill Henchmen", "", ""})})}),
    }));
    PlayState::SONG.asRecord()->set("events", events);
    // The offset is added to each event's time, so 1000 becomes 1020.
    ClientPrefs::noteOffset = 20;
    auto host = makeRef<RecordingHost>("h", log);
    // The answer to eventEarlyTrigger is how many milliseconds sooner the event is due. The event
    // name is compared first, so args.at(0), which throws on an empty list, is not reached for
    // other calls.
    host->answer = [](RecordingHost&, const std::string& event, const std::vector<Value>& args) {
        return event == "eventEarlyTrigger" && args.at(0).asString() == "Early" ? Value(500) : Value(0);
    };
    // The host has to be listed before the song is generated, because the early trigger is asked
    // during generation.
    state->luaArray.push_back(host);
    state->generateSong("fixture-song");

    struct Event {
        double time;
        std::string name;
        Value value1, value2;
    };
    // "Early" is due at 400 + 20 - 500 = -80. "Kill Henchmen" is due at 2020 - 280 = 1740 although
    // the host answered 0, so a 0 leaves the built-in lead time in force. A value that is absent
    // stays null, and the number 5 becomes the text "5".
    const std::vector<Event> expected = {
        {400 + 20 - 500, "Early", "", ""}, {1020, "Same", "1", "2"},   {1020, "Same", "1", "2"},
        {1020, "Two", Value(), Value()},   {1020, "Three", "5", Value()}, {2020 - 280, "Kill Henchmen", "", ""},
    };
    // The first one was due at once and fired while the song was generated.
    ASSERT_EQ(host->calls.back().first, "onEvent");
    EXPECT_EQ(host->calls.back().second.at(0).asString(), "Early");
    // The fired event has left the list, so entry i of the expected events is found at i - 1.
    ASSERT_EQ(state->eventNotes.size(), expected.size() - 1);
    for (std::size_t i = 1; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        RecordRef record = state->eventNotes[i - 1];
        EXPECT_DOUBLE_EQ(record->get("strumTime").asFloat(), expected[i].time);
        EXPECT_EQ(record->get("event").asString(), expected[i].name);
        EXPECT_TRUE(record->get("value1") == expected[i].value1);
        // Null is checked apart from equality, so a missing value and an empty text cannot be
        // taken for each other whatever == makes of them.
        EXPECT_EQ(record->get("value1").isNull(), expected[i].value1.isNull());
        EXPECT_TRUE(record->get("value2") == expected[i].value2);
        EXPECT_EQ(record->get("value2").isNull(), expected[i].value2.isNull());
    }
    EXPECT_TRUE(trace.contains("not an event"));
    EXPECT_TRUE(trace.contains("not a list"));
    // The map keeps the name of "Early" too, though that event has already fired and gone. Scripts
    // for events are loaded by these names.
    for (const char* name : {"Early", "Same", "Two", "Three", "Kill Henchmen"})
        EXPECT_TRUE(state->eventPushedMap->has(name)) << name;
}

// Lays out both rows for each mix of scroll setting, stage and mode, then steps the clock to watch
// the fade.
TEST_F(PlayStateChartTest, ReceptorRowsStandAtTheirPlacesAndFadeInOneAfterAnother) {
    struct Case {
        std::string name;
        bool middleScroll, storyMode;
        std::string stage;
        double base;               // x the row is laid out from
        double shiftLow, shiftHigh;  // the opponent's extra x for lanes 0-1 and 2-3
        double opponentAlpha;
    };
    const double half = FlxG::width / 2.0;
    // Middle scroll worked out for the opponent: lane 0 stands at -278 + 50 + 310 = 82, and lanes
    // 2 and 3 move on by half a screen and 25 more, so the player's row fits between the pairs.
    // The stage "dancingguy" takes the same base but leaves the opponent's row whole and fully
    // visible.
    const std::vector<Case> cases = {
        {"normal", false, false, "stage", 42, 0, 0, 1},
        {"middle scroll", true, false, "stage", -278, 310, 310 + half + 25, 0.35},
        {"dancingguy", false, false, "dancingguy", -278, 0, 0, 1},
        {"story", false, true, "stage", 42, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three settings are static and written on every pass, so no case inherits a value
        // from the one before.
        ClientPrefs::middleScroll = c.middleScroll;
        PlayState::isStoryMode = c.storyMode;
        PlayState::curStage = c.stage;
        state->strumLineNotes->clear();
        state->opponentStrums->clear();
        state->playerStrums->clear();
        // The opponent's row must come first: the checks below read strumLineNotes as lanes 0 to 3
        // of the opponent, then 0 to 3 of the player.
        state->generateStaticArrows(0);
        state->generateStaticArrows(1);
        ASSERT_EQ(state->strumLineNotes->size(), 8);
        for (int lane = 0; lane < 4; ++lane) {
            Ref<StrumNote> opponent = state->opponentStrums->members[lane];
            Ref<StrumNote> player = state->playerStrums->members[lane];
            EXPECT_EQ(state->strumLineNotes->members[lane], opponent);
            EXPECT_EQ(state->strumLineNotes->members[4 + lane], player);
            double laneX = c.base + 50 + Note::swagWidth * lane;
            EXPECT_DOUBLE_EQ(opponent->x, laneX + (lane < 2 ? c.shiftLow : c.shiftHigh));
            EXPECT_DOUBLE_EQ(player->x, laneX + half);
            EXPECT_EQ(player->y, 50);
            EXPECT_EQ(opponent->downScroll, ClientPrefs::downScroll);
            if (c.storyMode) {
                // In story mode the receptors have their final alpha at once, with no fade to wait
                // for.
                EXPECT_EQ(opponent->alpha(), c.opponentAlpha);
                EXPECT_EQ(player->alpha(), 1);
            } else {
                EXPECT_EQ(opponent->alpha(), 0);
            }
        }
        if (!c.storyMode) {
            // Lane i starts after 0.5 + 0.2 i s and takes 1 s.
            driver->step(36);  // 0.6 s
            EXPECT_GT(state->playerStrums->members[0]->alpha(), 0);
            EXPECT_EQ(state->playerStrums->members[1]->alpha(), 0);
            // The last lane starts at 1.1 s and is done at 2.1 s, so all four have settled by now
            // and no fade runs on into the next case.
            driver->step(120);  // 2.6 s
            for (int lane = 0; lane < 4; ++lane) {
                EXPECT_NEAR(state->opponentStrums->members[lane]->alpha(), c.opponentAlpha, 1e-9);
                EXPECT_NEAR(state->playerStrums->members[lane]->alpha(), 1, 1e-9);
            }
        }
    }
}

TEST_F(PlayStateChartTest, CharactersArePlacedFromTheirFilesAndTheStage) {
    // With the second argument true, a girlfriend character in the opponent's role takes the
    // girlfriend's place, scroll factor and dance period.
    auto opponentGf = makeRef<Character>(0, 0, "gf");
    state->startCharacterPos(opponentGf, true);
    EXPECT_EQ(opponentGf->x, state->GF_X + opponentGf->positionArray[0]);
    EXPECT_EQ(opponentGf->y, state->GF_Y + opponentGf->positionArray[1]);
    EXPECT_EQ(opponentGf->scrollFactor->x, 0.95);
    EXPECT_EQ(opponentGf->danceEveryNumBeats, 2);

    // Without that argument even a girlfriend character stays where it was made and only gains the
    // offsets from its file. The dance period is saved first to show that the call leaves it
    // alone.
    auto kept = makeRef<Character>(30, 40, "gf");
    int beats = kept->danceEveryNumBeats;
    state->startCharacterPos(kept);
    EXPECT_EQ(kept->x, 30 + kept->positionArray[0]);
    EXPECT_EQ(kept->y, 40 + kept->positionArray[1]);
    EXPECT_EQ(kept->scrollFactor->x, 1);
    EXPECT_EQ(kept->danceEveryNumBeats, beats);

    auto dad = makeRef<Character>(0, 0, "dad");
    state->startCharacterPos(dad, true);  // not a girlfriend: only its own offsets
    EXPECT_EQ(dad->x, dad->positionArray[0]);
    // A null character is ignored, so a caller need not check for a stage without one.
    EXPECT_NO_THROW(state->startCharacterPos(nullptr));
}

TEST_F(PlayStateChartTest, ACharacterScriptLoadsOnceAndPreloadedCharactersWaitHidden) {
    write("mods/characters/dad.lua", "-- opponent script\n");
    state->startCharacterLua("dad");
    // The second call finds the script's path among the loaded hosts and adds nothing. Otherwise
    // every event would reach the script twice.
    state->startCharacterLua("dad");
    ASSERT_EQ(state->luaArray.size(), 1u);
    EXPECT_EQ(state->luaArray[0]->scriptName, "mods/characters/dad.lua");
    state->startCharacterLua("bf");  // no script anywhere: nothing
    // A name that climbs out of the characters folder adds no host either.
    state->startCharacterLua("../../outside");
    EXPECT_EQ(state->luaArray.size(), 1u);

    // New groups, so the lengths below count only what this test adds.
    state->boyfriendGroup = makeRef<FlxSpriteGroup>();
    state->dadGroup = makeRef<FlxSpriteGroup>();
    state->gfGroup = makeRef<FlxSpriteGroup>();
    // The number is the role: 0 for the player, 1 for the opponent, 2 for the girlfriend. Each
    // role has its own map and group.
    state->addCharacterToList("bf", 0);
    state->addCharacterToList("dad", 1);
    state->addCharacterToList("gf", 2);  // no girlfriend on this stage: nothing
    state->addCharacterToList("dad", 1);  // already there: nothing
    state->addCharacterToList("dad", 3);  // no such role: nothing
    EXPECT_EQ(state->boyfriendMap->size(), 1u);
    EXPECT_EQ(state->dadMap->size(), 1u);
    EXPECT_EQ(state->gfMap->size(), 0u);
    EXPECT_EQ(state->dadGroup->length(), 1);
    auto player = state->boyfriendMap->get("bf").asObject<Boyfriend>();
    ASSERT_NE(player, nullptr);
    // The alpha is tiny but not 0, since Flixel does not draw a sprite at alpha 0. The tolerance
    // is far smaller than the value, so a plain 0 would fail here.
    EXPECT_NEAR(player->alpha(), 0.00001, 1e-12);
    EXPECT_TRUE(state->boyfriendGroup->members().contains(player));
    EXPECT_EQ(state->luaArray.size(), 1u);  // dad's script was loaded already

    // Once a girlfriend stands on the stage, role 2 is accepted and the same kind of call fills
    // her map.
    state->gf = makeRef<Character>(0, 0, "gf");
    state->addCharacterToList("gf-car", 2);
    auto girlfriend = state->gfMap->get("gf-car").asObject<Character>();
    ASSERT_NE(girlfriend, nullptr);
    EXPECT_TRUE(state->gfGroup->members().contains(girlfriend));
    EXPECT_NEAR(girlfriend->alpha(), 0.00001, 1e-12);
}

TEST_F(PlayStateChartTest, TheCameraTargetFollowsTheSingerOfEachSection) {
    // In order: the opponent's section, the player's, a girlfriend section that is also marked for
    // the player, and one without either field.
    setSections({section(false, false, {}), section(true, false, {}), section(true, true, {}),
                 Value(ValueRecord::make({{"sectionNotes", ValueArray::make()}}))});
    state->dad = makeRef<Character>(100, 100, "dad");
    state->boyfriend = makeRef<Boyfriend>(770, 100, "bf");
    state->boyfriendCameraOffset = ValueArray::make({0, -40});
    // One entry on purpose: the missing y counts as 0, so the opponent's y below has no offset.
    state->opponentCameraOffset = ValueArray::make({10});
    auto host = makeRef<RecordingHost>("h", log);
    state->luaArray.push_back(host);
    // No frame is stepped in this test, so the characters stay put and these midpoints hold to the
    // end.
    Ref<FlxPoint> dadMid = state->dad->getMidpoint(), bfMid = state->boyfriend->getMidpoint();

    state->moveCameraSection(0);
    // The opponent's target is the midpoint moved by 150 right and 100 up, plus the stage's
    // offset. The character's own camera position has no term here, as it is zero in these files.
    EXPECT_DOUBLE_EQ(state->camFollow->x, dadMid->x + 150 + 10);
    EXPECT_DOUBLE_EQ(state->camFollow->y, dadMid->y - 100);
    state->moveCameraSection(1);
    EXPECT_DOUBLE_EQ(state->camFollow->x, bfMid->x - 100);
    EXPECT_DOUBLE_EQ(state->camFollow->y, bfMid->y - 100 - 40);
    state->moveCameraSection(2);  // a girlfriend section without a girlfriend: by mustHitSection
    state->moveCameraSection(3);  // no fields: the opponent's
    state->moveCameraSection(9);  // no such section: nothing
    std::vector<std::string> targets;
    // Five moves were asked for but four calls are expected, because the section that does not
    // exist must not reach the scripts.
    for (const auto& [event, args] : host->calls) {
        EXPECT_EQ(event, "onMoveCamera");
        targets.push_back(args.at(0).asString());
    }
    EXPECT_EQ(targets, (std::vector<std::string>{"dad", "boyfriend", "boyfriend", "dad"}));

    // The character files' camera positions: mirrored for the player only.
    state->dad->cameraPosition = {50, 0};
    state->boyfriend->cameraPosition = {50, 0};
    // True aims at the opponent and false at the player. The same 50 is added for the first and
    // subtracted for the second.
    state->moveCamera(true);
    EXPECT_DOUBLE_EQ(state->camFollow->x, dadMid->x + 150 + 50 + 10);
    state->moveCamera(false);
    EXPECT_DOUBLE_EQ(state->camFollow->x, bfMid->x - 100 - 50);

    state->gf = makeRef<Character>(400, 130, "gf");
    state->gf->cameraPosition = {50, 0};
    state->girlfriendCameraOffset = ValueArray::make({0, 5});
    host->calls.clear();
    // The same section as before, but now there is a girlfriend, so gfSection wins over
    // mustHitSection. Her target is her midpoint with no fixed shift, plus the two offsets.
    state->moveCameraSection(2);
    Ref<FlxPoint> gfMid = state->gf->getMidpoint();
    EXPECT_DOUBLE_EQ(state->camFollow->x, gfMid->x + 50);
    EXPECT_DOUBLE_EQ(state->camFollow->y, gfMid->y + 5);
    ASSERT_EQ(host->calls.size(), 1u);
    EXPECT_EQ(host->calls[0].second.at(0).asString(), "gf");

    // Sets the target and the object that trails it together, so the camera jumps instead of
    // gliding. One coordinate of each is checked.
    state->snapCamFollowToPos(12, 34);
    EXPECT_EQ(state->camFollow->x, 12);
    EXPECT_EQ(state->camFollowPos->y, 34);
}

TEST_F(PlayStateChartTest, TutorialZoomsAndCameraTweens) {
    // The song's name is what turns on the zoom with each aim: 1.3 for the opponent and 1 for the
    // player.
    PlayState::SONG.asRecord()->set("song", "Tutorial");
    setSections({section(false, false, {}), section(true, false, {})});
    // The beats of the running clock neither ease the zoom nor aim the camera.
    state->camZooming = false;
    state->isCameraOnForcedPos = true;
    Conductor::changeBPM(100);  // a beat is 0.6 s
    state->dad = makeRef<Character>(100, 100, "dad");
    state->boyfriend = makeRef<Boyfriend>(770, 100, "bf");
    Ref<FlxCamera> camera = FlxG::camera;
    ASSERT_NE(camera, nullptr);
    state->moveCameraSection(0);
    ASSERT_NE(state->cameraTwn, nullptr);
    // Kept to compare by identity: the aim at the player comes while this zoom is running and must
    // leave it in place, so the zoom still ends at 1.3.
    Ref<FlxTween> first = state->cameraTwn;
    state->moveCameraSection(1);  // the running zoom is not replaced
    EXPECT_EQ(state->cameraTwn, first);
    driver->step(40);
    EXPECT_NEAR(camera->zoom, 1.3, 1e-9);
    // The finished tween clears the field. If it stayed set, the next aim would take the zoom as
    // still running and never go back to 1.
    EXPECT_EQ(state->cameraTwn, nullptr);
    state->moveCameraSection(1);
    driver->step(40);
    EXPECT_NEAR(camera->zoom, 1, 1e-9);

    // The default zoom changes at once, while the camera takes 2 s to get there. After 60 frames
    // it is halfway from 1, near 0.95, and after 140 it has arrived.
    state->tweenCamera(0.9, 2, FlxEase::linear);
    EXPECT_EQ(state->defaultCamZoom, 0.9);
    driver->step(60);
    EXPECT_GT(camera->zoom, 0.9);
    driver->step(80);
    EXPECT_NEAR(camera->zoom, 0.9, 1e-9);

    state->generateStaticArrows(0);
    state->generateStaticArrows(1);
    // 200 frames are over 3 s, longer than the 2.1 s the rows take to fade in, so the places are
    // read at rest.
    driver->step(200);
    double playerX = state->playerStrums->members[0]->x, opponentX = state->opponentStrums->members[0]->x;
    // Each call moves the rows on from where they stand, so the second waits until the first is
    // done. Two calls shift the player's row by -556 and the opponent's by -1400.
    state->tweenStrumLineNotes();
    driver->step(40);
    state->tweenStrumLineNotes();
    driver->step(40);
    EXPECT_NEAR(state->playerStrums->members[0]->x, playerX - 2 * 278, 1e-6);
    EXPECT_NEAR(state->opponentStrums->members[0]->x, opponentX - 2 * 700, 1e-6);
    EXPECT_NEAR(state->strumLineNotes->members[3]->angle, 360, 1e-6);
}

}  // namespace

namespace {

// A text is taken as it is, and a number is cut to its integer part, so 5.9 reads entry 5. What is
// neither, or has no entry, gives the empty type. NaN needs its own test, since converting it to
// an integer is undefined in C++.
TEST(ChartNoteTypes, ANumericTypeIndexesTheListAtItsIntegerPart) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<Value, std::string>> cases = {
        {"Custom", "Custom"}, {0, ""},   {1, "Alt Animation"}, {2.5, "Hey!"}, {3, "Hurt Note"},
        {5.9, "No Animation"}, {6, ""}, {-1, ""},             {nan, ""},     {Value(), ""},
        {true, ""},
    };
    for (const auto& [entry, type] : cases) EXPECT_EQ(ChartingState::noteTypeOf(entry), type) << entry.toString();
}

}  // namespace

namespace {

// The girlfriend must exist first, since role 2 is ignored on a stage without one. Upper and lower
// case count as the same, and the empty text means the player.
TEST_F(PlayStateChartTest, ChangeCharacterEventsPreloadIntoTheMapTheirTextNames) {
    // The precache reads "1" as the girlfriend and "0" as the opponent.
    state->gf = makeRef<Character>(0, 0, "gf");
    // The second part is a pointer to a member, so one loop can look into whichever of the three
    // maps the text should choose.
    const std::vector<std::pair<std::string, MapRef PlayState::*>> cases = {
        {"1", &PlayState::gfMap},         {"GF", &PlayState::gfMap},       {"girlfriend", &PlayState::gfMap},
        {"0", &PlayState::dadMap},        {"Dad", &PlayState::dadMap},     {"opponent", &PlayState::dadMap},
        {"bf", &PlayState::boyfriendMap}, {"", &PlayState::boyfriendMap},
    };
    for (const auto& [which, map] : cases) {
        SCOPED_TRACE(which);
        // Emptied on every pass, as "dad" left over from the pass before would count as already
        // loaded and spoil the total.
        state->boyfriendMap->clear();
        state->dadMap->clear();
        state->gfMap->clear();
        state->eventPushed(ValueRecord::make({{"strumTime", 0}, {"event", "Change Character"},
                                              {"value1", which}, {"value2", "dad"}}));
        EXPECT_TRUE(((*state).*map)->has("dad"));
        // A total of 1 shows that no other map received the character as well.
        EXPECT_EQ(state->boyfriendMap->size() + state->dadMap->size() + state->gfMap->size(), 1u);
    }
    EXPECT_TRUE(state->eventPushedMap->has("Change Character"));
    // A role number other than 0 to 2 loads nothing.
    state->boyfriendMap->clear();
    state->dadMap->clear();
    state->gfMap->clear();
    state->eventPushed(ValueRecord::make({{"event", "Change Character"}, {"value1", "7"}, {"value2", "dad"}}));
    EXPECT_EQ(state->boyfriendMap->size() + state->dadMap->size() + state->gfMap->size(), 0u);
}

// Reads the colours back from the drawn bar, so both the clamping of the numbers and the choice of
// side are covered.
TEST_F(PlayStateChartTest, TheHealthBarTakesTheOpponentsAndThePlayersColours) {
    state->healthBar = makeRef<FlxBar>(0, 0, FlxBarFillDirection::LEFT_TO_RIGHT, 100, 10);
    // Half full on a bar 100 pixels wide, so x = 10 lies in the filled half and x = 90 in the
    // empty one.
    state->healthBar->setValue(50);
    EXPECT_NO_THROW(state->reloadHealthBarColors());  // no characters yet: nothing
    state->dad = makeRef<Character>(0, 0, "dad");
    state->boyfriend = makeRef<Boyfriend>(0, 0, "bf");
    // 175, 102 and 206 are AF, 66 and CE in hexadecimal, as seen in the last check.
    state->dad->healthColorArray = {175, 102, 206};
    // 300 is cut to 255, -4 is raised to 0 and the missing blue counts as 0, which makes pure red.
    state->boyfriend->healthColorArray = {300, -4};  // out of range and short
    state->reloadHealthBarColors();
    Ref<BitmapData> pixels = state->healthBar->pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->getPixel32(10, 5), 0xFFFF0000u);  // the filled side: the player's
    EXPECT_EQ(pixels->getPixel32(90, 5), 0xFFAF66CEu);  // the empty side: the opponent's
}

}  // namespace
