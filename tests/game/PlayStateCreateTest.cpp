// Switching to the play state builds the scene of a song in its fixed order:
// stage file, characters, scripts at their load points, the HUD, the camera.
#include <gtest/gtest.h>

#include "AttachedSprite.h"
#include "Boyfriend.h"
#include "Character.h"
#include "DialogueBoxVexel.h"
#include "HealthIcon.h"
#include "MainMenuState.h"
#include "ModchartSprite.h"
#include "PlaySceneFixture.h"
#include "Song.h"
#include "StrumNote.h"
#include "TraceCapture.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxBar.h"
#include "openfl/Event.h"
#include "openfl/Stage.h"

namespace {

class PlayStateCreateTest : public PlaySceneFixture {};

// Scripts are laid out in several folders with some names repeated, then the list of hosts and the
// log of calls are compared with one expected order.
TEST_F(PlayStateCreateTest, ScriptsLoadAtTheirPointsInOrderAndHearCreatePostOnce) {
    Paths::currentModDirectory = "fixmod";
    // Global scripts: a mod copy hides the later copies of the same name.
    write("mods/fixmod/scripts/one.lua", "");
    write("mods/scripts/one.lua", "");
    write("mods/scripts/two.lua", "");
    write("assets/scripts/two.lua", "");
    write("assets/scripts/three.lua", "");
    // Not a script by its ending, so it must not turn up in the list.
    write("mods/scripts/notes.txt", "");
    write("mods/fixmod/stages/fixstage.lua", "");
    // The same character as girlfriend and opponent loads its script once.
    write("mods/characters/twin.lua", "");
    write("assets/characters/bf.lua", "");
    write("mods/fixmod/characters/extra.lua", "");
    write("mods/fixmod/custom_notetypes/Fix Type.lua", "");
    // The mod's copy has the same name and hides this one, by the rule of the global scripts.
    write("assets/custom_notetypes/Fix Type.lua", "");
    write("assets/custom_events/Change Character.lua", "");
    write("mods/fixmod/data/fixture-song/song-one.lua", "");
    write("mods/data/fixture-song/song-one.lua", "");
    write("assets/data/fixture-song/song-two.lua", "");

    // The last two arguments are the opponent and the girlfriend, here the same character.
    PlayState::SONG = chart("Fixture Song", "fixstage", "twin", "twin");
    // A type named by a note in the chart is what makes its script load.
    auto rows = ValueArray::make({ValueArray::make({0, 1, 0, "Fix Type"})});
    PlayState::SONG.get("notes").at(0).asRecord()->set("sectionNotes", rows);
    // An event row is a time and a list of sub-events, each with a name and two values. This one
    // announces "extra" for the opponent, so that character and its script load while the chart is
    // read, ahead of the note type and event scripts.
    PlayState::SONG.asRecord()->set(
        "events", ValueArray::make({ValueArray::make({0, ValueArray::make({ValueArray::make(
                                                        {"Change Character", "dad", "extra"})})})}));
    // Everything above has to be written before this call, as creation looks through the folders
    // only here.
    start();

    const std::vector<std::string> order = {
        "mods/fixmod/scripts/one.lua",
        "mods/scripts/two.lua",
        "assets/scripts/three.lua",
        "mods/fixmod/stages/fixstage.lua",
        "mods/characters/twin.lua",  // girlfriend; the opponent's is the same file
        "assets/characters/bf.lua",
        "mods/fixmod/characters/extra.lua",  // preloaded by the chart's event
        "mods/fixmod/custom_notetypes/Fix Type.lua",
        "assets/custom_events/Change Character.lua",
        "mods/fixmod/data/fixture-song/song-one.lua",
        "assets/data/fixture-song/song-two.lua",
    };
    std::vector<std::string> created, posted, listed;
    for (const auto& path : order) {
        created.push_back(path + ":onCreate");
        posted.push_back(path + ":onCreatePost");
    }
    for (const auto& host : state->luaArray) listed.push_back(host->scriptName);
    EXPECT_EQ(listed, order);
    // The whole list is compared, so a script that ran twice or not at all would show as well as a
    // wrong order.
    EXPECT_EQ(logged("onCreate"), created);
    EXPECT_EQ(logged("onCreatePost"), posted);
    // Every host had its "onCreate" before any "onCreatePost".
    auto firstPost = std::find(log.begin(), log.end(), posted.front());
    // The ending ":onCreate" does not fit a line ending in ":onCreatePost", so the count finds
    // only a creation call that came too late.
    EXPECT_EQ(std::count_if(firstPost, log.end(), [](const std::string& l) { return l.ends_with(":onCreate"); }), 0);
    // The two name maps served their load point and are gone; an event
    // pushed later still prepares what it needs.
    EXPECT_EQ(state->noteTypeMap, nullptr);
    EXPECT_EQ(state->eventPushedMap, nullptr);
    // The name map is null by now, so pushing an event must manage without it. The value "bf"
    // sends the new character to the player's map.
    state->eventPushed(ValueRecord::make({{"event", "Change Character"}, {"value1", "bf"}, {"value2", "late"}}));
    EXPECT_TRUE(state->boyfriendMap->has("late"));
}

// No mod is chosen here. The three scripts still follow the fixed order: global, stage, song.
TEST_F(PlayStateCreateTest, WithoutAModFolderOnlyTheSharedFoldersAreScanned) {
    write("mods/scripts/shared.lua", "");
    write("mods/data/fixture-song/song.lua", "");
    write("mods/stages/stage.lua", "");
    start();
    std::vector<std::string> listed;
    for (const auto& host : state->luaArray) listed.push_back(host->scriptName);
    EXPECT_EQ(listed, (std::vector<std::string>{"mods/scripts/shared.lua", "mods/stages/stage.lua",
                                                "mods/data/fixture-song/song.lua"}));
}

// What the chart says on one side, what creation should settle on at the other. An empty stage or
// girlfriend means that the game chooses by the song.
struct StageCase {
    const char* name;
    const char* song;
    const char* stage;
    const char* player2;
    const char* gfVersion;
    std::string expectedStage, expectedGirlfriend;
    bool girlfriendShown;
};

TEST_F(PlayStateCreateTest, StageAndGirlfriendChoiceTable) {
    // A stage id without a file gets the fallback record: zoom 0.9, player
    // (770, 100), girlfriend (400, 130), opponent (100, 100).
    const std::vector<StageCase> cases = {
        {"empty stage, limousine song", "Satin Panties", "", "dad", "", "limo", "gf-car", true},
        {"empty stage, school song", "thorns", "", "dad", "", "schoolEvil", "gf-pixel", true},
        {"empty stage, other song", "Unknown Song", "", "dad", "", "stage", "gf", true},
        {"chart girlfriend kept", "Unknown Song", "nofile", "dad", "gf-car", "nofile", "gf-car", true},
        {"opponent is a girlfriend", "Unknown Song", "nofile", "gf", "", "nofile", "gf", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Each case gets a state and log of its own, and the driver is reset at the end of the
        // pass, so nothing of one scene is left in the next.
        state = makeRef<RecordingPlayState>(log);
        PlayState::SONG = chart(c.song, c.stage, c.player2, c.gfVersion);
        start();
        EXPECT_EQ(PlayState::curStage, c.expectedStage);
        // The girlfriend chosen is written back into the chart, so later readers of gfVersion get
        // a name and not an empty text.
        EXPECT_EQ(PlayState::SONG.getString("gfVersion"), c.expectedGirlfriend);
        if (c.expectedStage == "nofile") {
            EXPECT_DOUBLE_EQ(state->defaultCamZoom, 0.9);
            EXPECT_DOUBLE_EQ(state->boyfriendGroup->x, 770);
            EXPECT_DOUBLE_EQ(state->boyfriendGroup->y, 100);
            EXPECT_DOUBLE_EQ(state->gfGroup->x, 400);
            EXPECT_DOUBLE_EQ(state->gfGroup->y, 130);
            EXPECT_DOUBLE_EQ(state->dadGroup->x, 100);
            EXPECT_DOUBLE_EQ(state->dadGroup->y, 100);
        }
        ASSERT_NE(state->gf, nullptr);
        EXPECT_EQ(state->gf->curCharacter, c.expectedGirlfriend);
        // When the opponent is the girlfriend herself, the usual one is still created but not
        // shown, so there are not two on the stage.
        EXPECT_EQ(state->gf->visible, c.girlfriendShown);
        if (!c.girlfriendShown) {
            // The opponent stands in the girlfriend's place.
            EXPECT_DOUBLE_EQ(state->dad->x, state->GF_X);
            EXPECT_DOUBLE_EQ(state->dad->y, state->GF_Y);
        }
        // Creation ends with the countdown running and the song not yet playing.
        EXPECT_TRUE(state->startingSong);
        EXPECT_TRUE(state->startedCountdown);
        // The clock starts below 0 and the song begins at 0, so more than four beats are still to
        // come.
        EXPECT_LT(Conductor::songPosition, -Conductor::crochet * 4);
        driver.reset();
    }
}

// Creation reads the stage file before it places anyone. The girlfriend's list is one entry short
// on purpose, to cover the filling in of missing numbers.
TEST_F(PlayStateCreateTest, AStageFileSetsZoomPositionsAndCanHideTheGirlfriend) {
    write("mods/stages/hall.json", R"({"directory": "", "defaultZoom": 1.2, "isPixelStage": true,
        "boyfriend": [900, 50], "girlfriend": [300], "opponent": [10, 20], "hide_girlfriend": true,
        "camera_girlfriend": [40, 60], "camera_speed": 2})");
    // Written only to show that the script of a hidden girlfriend is not loaded.
    write("mods/characters/gf.lua", "");
    PlayState::SONG = chart("Fixture Song", "hall");
    double startX = 0, startY = 0;
    // The hook reads the position as creation leaves it. By the time start() returns, the camera
    // may have moved on toward the first section.
    state->afterCreate = [&](RecordingPlayState& s) {
        startX = s.camFollowPos->x;
        startY = s.camFollowPos->y;
    };
    start();
    EXPECT_DOUBLE_EQ(state->defaultCamZoom, 1.2);
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1.2);
    EXPECT_TRUE(PlayState::isPixelStage);
    EXPECT_EQ(state->introSoundsSuffix, "-pixel");
    EXPECT_DOUBLE_EQ(state->BF_X, 900);
    EXPECT_DOUBLE_EQ(state->GF_X, 300);
    EXPECT_DOUBLE_EQ(state->GF_Y, 0);  // a short list reads its missing entry as 0
    EXPECT_DOUBLE_EQ(state->DAD_Y, 20);
    EXPECT_DOUBLE_EQ(state->cameraSpeed, 2);
    // Here there is no girlfriend at all, unlike the case where she exists unseen. Code that uses
    // state->gf has to allow for null.
    EXPECT_EQ(state->gf, nullptr);
    EXPECT_TRUE(logged("onCreate").empty());  // no girlfriend script
    // The start camera point is the girlfriend offset alone; the first
    // section then aims at the opponent.
    EXPECT_EQ(state->girlfriendCameraOffset->at(0).toFloat(), 40);
    // The stage file names no camera offset for the player, yet the list has its two entries.
    EXPECT_EQ(state->boyfriendCameraOffset->size(), 2u);
    // With no girlfriend there is no midpoint to add, so 40 and 60 come through unchanged.
    EXPECT_DOUBLE_EQ(startX, 40);
    EXPECT_DOUBLE_EQ(startY, 60);
    Ref<FlxPoint> mid = state->dad->getMidpoint();
    EXPECT_DOUBLE_EQ(state->camFollow->x, mid->x + 150 + state->dad->cameraPosition[0]);
}

// A member with a higher index is drawn later and so on top. The positions are compared with each
// other, not with fixed numbers, since the stage's own sprites come before them.
TEST_F(PlayStateCreateTest, TheSceneIsInDrawOrderWithTheLightsOutOverlayBelowTheCharacters) {
    // Key listeners are only added when no controller is in use, and this test checks them.
    ClientPrefs::controllerMode = false;
    start();
    const int gf = state->indexOf(state->gfGroup);
    EXPECT_EQ(state->indexOf(state->dadGroup), gf + 1);
    EXPECT_EQ(state->indexOf(state->boyfriendGroup), gf + 2);
    ASSERT_NE(state->blammedLightsBlack, nullptr);
    // Directly below the girlfriend's group, the overlay darkens the stage but not the characters.
    EXPECT_EQ(state->indexOf(state->blammedLightsBlack), gf - 1);
    EXPECT_DOUBLE_EQ(state->blammedLightsBlack->alpha(), 0);
    EXPECT_TRUE(state->blammedLightsBlack->wasAdded);
    // Starting half a screen to the left and two screens wide, it reaches half a screen past both
    // edges. On a game 1280 wide that is from -640 to 1920.
    EXPECT_DOUBLE_EQ(state->blammedLightsBlack->x, FlxG::width * -0.5);
    EXPECT_EQ(state->blammedLightsBlack->width, FlxG::width * 2);
    // Listed under its tag like a script's sprite, so scripts can reach it by name.
    EXPECT_EQ(state->modchartSprites->get("blammedLightsBlack").asObject<ModchartSprite>(), state->blammedLightsBlack);
    EXPECT_LT(state->indexOf(state->luaDebugGroup), state->indexOf(state->notes));
    EXPECT_LT(state->indexOf(state->notes), state->indexOf(state->healthBarBG));
    EXPECT_EQ(state->strumLine->x, PlayState::STRUM_X);
    EXPECT_EQ(state->strumLine->y, 50);
    // The strum line only marks a position for the receptors and is not part of the drawn scene.
    EXPECT_FALSE(state->contains(state->strumLine));
    EXPECT_FALSE(FlxG::fixedTimestep);
    EXPECT_TRUE(FlxG::stage->hasEventListener(EventType::KEY_DOWN));
    EXPECT_TRUE(FlxG::stage->hasEventListener(EventType::KEY_UP));
    EXPECT_EQ(state->keysArray->size(), 4u);
    EXPECT_EQ(state->keysPressed.size(), 4u);
    EXPECT_FALSE(PauseSubState::songName.has_value());
    EXPECT_EQ(state->detailsText, "Freeplay");
    EXPECT_EQ(state->detailsPausedText, "Paused - Freeplay");
    // The list of difficulties may be short, so the second entry is read only if there is one.
    EXPECT_EQ(state->storyDifficultyText, CoolUtil::difficulties.size() > 1 ? CoolUtil::difficulties[1] : "");

    // Leaving the state takes its key listeners away.
    driver.reset();
    // The stage itself may be gone after the reset, so it is tested before it is asked.
    EXPECT_FALSE(FlxG::stage && FlxG::stage->hasEventListener(EventType::KEY_DOWN));
}

TEST_F(PlayStateCreateTest, ModesAndAScriptsOwnOverlay) {
    // A script's own sprite under the overlay's tag takes its place.
    Ref<ModchartSprite> own = makeRef<ModchartSprite>(5, 5);
    write("mods/scripts/overlay.lua", "");
    // The hook gives each host its answer as the host is made, which is before its onCreate. It
    // must be set before start(). The sprite is captured by value, so the lambda holds a reference
    // of its own.
    state->onHost = [this, own](RecordingHost& host) {
        host.answer = [this, own](RecordingHost&, const std::string& event, const std::vector<Value>&) {
            // By onCreate time the overlay's tag is taken, and creation uses the sprite it finds
            // there instead of making one.
            if (event == "onCreate") state->modchartSprites->set("blammedLightsBlack", own);
            return Value(TambleLua::Function_Continue);
        };
    };
    ClientPrefs::controllerMode = true;
    ClientPrefs::downScroll = true;
    ClientPrefs::gameplaySettings->set("botplay", true);
    ClientPrefs::gameplaySettings->set("healthgain", 2.5);
    PlayState::SONG = chart("Fixture Song", "dancingguy");
    start();
    EXPECT_EQ(state->blammedLightsBlack, own);
    EXPECT_DOUBLE_EQ(own->alpha(), 0);
    EXPECT_LT(state->indexOf(own), 0);  // the script decides where its sprite goes
    // This stage takes the middle scroll position by itself, without the player's setting.
    EXPECT_EQ(state->strumLine->x, PlayState::STRUM_X_MIDDLESCROLL);  // middle scroll off
    EXPECT_EQ(state->strumLine->y, FlxG::height - 150);
    EXPECT_FALSE(FlxG::stage->hasEventListener(EventType::KEY_DOWN));
    EXPECT_TRUE(state->cpuControlled);
    EXPECT_DOUBLE_EQ(state->healthGain, 2.5);
    // Not among the settings written above, so it keeps its default of 1.
    EXPECT_DOUBLE_EQ(state->healthLoss, 1);
    EXPECT_FALSE(state->practiceMode);
}

// The game over names are static and a script may change them during a song. Creation puts the
// defaults back, so the change does not reach the next song.
TEST_F(PlayStateCreateTest, EachSongStartsWithTheDefaultGameOverNamesAndCarriesTheStoryCamera) {
    GameOverSubstate::characterName = "bf-pixel-dead";
    GameOverSubstate::deathSoundName = "x";
    PlayState::prevCamFollow = makeRef<FlxPoint>(123, 456);
    // In story mode the camera's place is handed from song to song through these two statics. The
    // new state takes them over and clears them, so a later song cannot pick up an old position.
    PlayState::prevCamFollowPos = makeRef<FlxObject>(7, 8, 1, 1);
    PlayState::isStoryMode = true;
    double carriedX = 0;
    state->afterCreate = [&](RecordingPlayState& s) { carriedX = s.camFollowPos->x; };
    start();
    EXPECT_EQ(GameOverSubstate::characterName, "bf");
    EXPECT_EQ(GameOverSubstate::deathSoundName, "qvr_loss_sfx");
    EXPECT_EQ(GameOverSubstate::loopSoundName, "gameOver");
    EXPECT_EQ(GameOverSubstate::endSoundName, "gameOverEnd");
    EXPECT_EQ(PlayState::prevCamFollow, nullptr);
    EXPECT_EQ(PlayState::prevCamFollowPos, nullptr);
    EXPECT_DOUBLE_EQ(carriedX, 7);
    EXPECT_DOUBLE_EQ(state->camFollowPos->width, 1);
    EXPECT_TRUE(state->contains(state->camFollowPos));
    EXPECT_TRUE(PlayState::seenCutscene);
    // rfind with position 0 looks only at the start, so this tests for a prefix.
    EXPECT_EQ(state->detailsText.rfind("Story Mode: ", 0), 0u);
}

TEST_F(PlayStateCreateTest, WithNoChartAndNoTutorialTheGameGoesBackToTheMainMenu) {
    // Without a chart the game falls back to the tutorial, so that has to go too before nothing is
    // left to play.
    remove("assets/data/tutorial");
    PlayState::SONG = Value();
    TraceCapture trace;
    start();
    // One second of frames, enough for the switch of states to take place.
    driver->step(60);
    EXPECT_NE(dynamic_cast<MainMenuState*>(FlxG::state.get()), nullptr);
    EXPECT_TRUE(trace.contains("back to the main menu"));
    // Creation stopped before any character was made, so nothing may count on the player existing
    // after this exit.
    EXPECT_EQ(state->boyfriend, nullptr);
}

TEST_F(PlayStateCreateTest, WithNoChartTheTutorialIsPlayed) {
    PlayState::SONG = Value();
    start();
    // The fallback is written into PlayState::SONG itself. The name is formatted before it is
    // compared, so its capitals do not matter.
    EXPECT_EQ(Paths::formatToSongPath(PlayState::SONG.getString("song")), "tutorial");
    EXPECT_NE(state->boyfriend, nullptr);
}

TEST_F(PlayStateCreateTest, DialogueFilesAreReadOrLeftAlone) {
    write("mods/data/fixture-song/dialogue.json", R"({"dialogue": [{"text": "hi"}]})");
    // Cut off in the middle, so parsing fails.
    write("mods/data/fixture-song/broken.json", R"({"dialogue": [)");
    // Valid JSON, but a list where a record is needed. It must be refused just like a broken file.
    write("mods/data/fixture-song/list.json", "[1, 2]");
    Value read = DialogueBoxVexel::parseDialogue("mods/data/fixture-song/dialogue.json");
    EXPECT_EQ(read.get("dialogue").at(0).getString("text"), "hi");
    TraceCapture trace;
    // All four bad inputs give null and none throws, so a caller has only one outcome to check.
    EXPECT_TRUE(DialogueBoxVexel::parseDialogue("mods/data/fixture-song/broken.json").isNull());
    EXPECT_TRUE(DialogueBoxVexel::parseDialogue("mods/data/fixture-song/list.json").isNull());
    EXPECT_TRUE(DialogueBoxVexel::parseDialogue("mods/data/fixture-song/none.json").isNull());
    EXPECT_TRUE(DialogueBoxVexel::parseDialogue("../outside.json").isNull());
    EXPECT_TRUE(trace.contains("Rejected path: ../outside.json"));

    // Creation reads only the asset libraries: a mod's dialogue file is left
    // to its scripts.
    start();
    EXPECT_TRUE(state->dialogueJson.isNull());
    // With no dialogue file read, the built-in lines stay.
    EXPECT_EQ(state->dialogue.snapshot(), (std::vector<std::string>{"blah blah blah", "coolswag"}));
}

}  // namespace

namespace {

// Every song of the content pack builds its scene in free play without a
// line of trouble in the log.
TEST_F(PlayStateCreateTest, EveryContentPackSongIsCreatedWithoutTrouble) {
    // A song is a folder that holds a JSON file of the same name, so other folders are passed
    // over.
    std::vector<std::string> songs;
    for (const auto& entry : std::filesystem::directory_iterator(folder() / "assets/data"))
        if (entry.is_directory() && std::filesystem::exists(entry.path() / (entry.path().filename().string() + ".json")))
            songs.push_back(entry.path().filename().string());
    // The order of directory_iterator is unspecified. Sorting makes every run go through the songs
    // in the same order.
    std::sort(songs.begin(), songs.end());
    // An empty list would pass the loop without testing anything.
    ASSERT_GE(songs.size(), 5u);
    // Some words lack their first letter so that both spellings fit: "rror" is found in "Error"
    // and in "error".
    const std::vector<std::string> trouble = {"rror", "returning null", "Rejected path", "not found", "ould not",
                                              "annot", "missing", "Missing"};
    for (const auto& song : songs) {
        SCOPED_TRACE(song);
        // The driver lets go of the previous song's scene before its state is replaced and the
        // next chart is loaded.
        driver.reset();
        log.clear();
        state = makeRef<RecordingPlayState>(log);
        PlayState::SONG = Song::loadFromJson(song, song);
        ASSERT_FALSE(PlayState::SONG.isNull());
        // Opened after the chart is loaded, so the check covers the lines of creation and of the
        // two frames that follow it.
        TraceCapture trace;
        start();
        driver->step(2);
        EXPECT_NE(state->boyfriend, nullptr);
        for (const auto& line : trace.lines())
            for (const auto& word : trouble) EXPECT_EQ(line.find(word), std::string::npos) << line;
    }
}

}  // namespace
