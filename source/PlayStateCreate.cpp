// The play state's creation, destruction and the making of its script hosts.
//
// Creation builds the whole scene of a song in one fixed order; scripts rely
// on it, since each sees exactly the objects that exist when it loads.
#include "BGSprite.h"
#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "CustomFadeTransition.h"
#include "DebugLuaText.h"
#include "DialogueBox.h"
#include "DialogueBoxVexel.h"
#include "DiscordClient.h"
#include "GameOverSubstate.h"
#include "HealthIcon.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "ModchartSprite.h"
#include "NoteSplash.h"
#include "Paths.h"
#include "PauseSubState.h"
#include "PlayState.h"
#include "Song.h"
#include "StageData.h"
#include "WeekData.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/addons/effects/FlxTrail.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRect.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxTimer.h"
#include "openfl/Event.h"
#include "openfl/Stage.h"

namespace {

ArrayRef boundKeys(const char* action) {
    return ClientPrefs::copyKey(ClientPrefs::keyBinds ? ClientPrefs::keyBinds->get(action).asArray() : nullptr);
}

ArrayRef pairOf(const std::array<double, 2>& values) { return ValueArray::make({values[0], values[1]}); }

// Writes one key of the chart record (a record or a text-keyed map).
void setChartKey(const std::string& key, const Value& value) {
    if (auto record = PlayState::SONG.asRecord()) record->set(key, value);
    else if (auto map = PlayState::SONG.asMap()) map->set(key, value);
}

}  // namespace

bool PlayState::haveChart() {
    if (SONG.isNull()) SONG = Song::loadFromJson("tutorial", "tutorial");
    if (!SONG.isNull()) return true;
    // No chart to be had: back to the main menu instead of an empty song.
    Log::trace("No chart to play, and the tutorial chart cannot be loaded: back to the main menu");
    if (FlxG::sound) FlxG::sound->playMusic(Paths::music("freakyMenu"));
    MusicBeatState::switchState(makeRef<MainMenuState>());
    return false;
}

void PlayState::readStageFile() {
    const StageFile stage = StageData::getStageFile(curStage).value_or(StageFile{});
    defaultCamZoom = stage.defaultZoom;
    isPixelStage = stage.isPixelStage;
    BF_X = stage.boyfriend[0];
    BF_Y = stage.boyfriend[1];
    GF_X = stage.girlfriend[0];
    GF_Y = stage.girlfriend[1];
    DAD_X = stage.opponent[0];
    DAD_Y = stage.opponent[1];
    if (stage.camera_speed) cameraSpeed = *stage.camera_speed;
    boyfriendCameraOffset = pairOf(stage.camera_boyfriend);
    opponentCameraOffset = pairOf(stage.camera_opponent);
    girlfriendCameraOffset = pairOf(stage.camera_girlfriend);
    hideGirlfriend_ = stage.hide_girlfriend;
}

void PlayState::addLightsOutOverlay() {
    // A script may have cleared the sprite map: then there is no overlay.
    if (!modchartSprites) return;
    if (!modchartSprites->has("blammedLightsBlack")) {
        auto black = makeRef<ModchartSprite>(FlxG::width * -0.5, FlxG::height * -0.5);
        black->makeGraphic(FlxG::width * 2, FlxG::height * 2, 0xFF000000);
        // Below the lowest of the three character groups.
        int position = indexOf(gfGroup);
        if (indexOf(boyfriendGroup) < position) position = indexOf(boyfriendGroup);
        else if (indexOf(dadGroup) < position) position = indexOf(dadGroup);
        insert(position, black);
        black->wasAdded = true;
        modchartSprites->set("blammedLightsBlack", black);
        blammedLightsBlack = black;
        if (curStage == "philly" && phillyCityLightsEvent) insert(indexOf(black) + 1, phillyCityLightsEvent);
    }
    // A script's sprite under that tag takes the overlay's place.
    blammedLightsBlack = modchartSprites->get("blammedLightsBlack").asObject<ModchartSprite>();
    if (blammedLightsBlack) blammedLightsBlack->setAlpha(0);
}

void PlayState::createCharacters() {
    std::string gfVersion = SONG.getString("gfVersion");
    if (gfVersion.empty()) {
        gfVersion = LoadingState::girlfriendForStage(curStage);
        setChartKey("gfVersion", gfVersion);
    }

    if (!hideGirlfriend_) {
        gf = makeRef<Character>(0, 0, gfVersion);
        startCharacterPos(gf);
        gf->scrollFactor->set(0.95, 0.95);
        if (gfGroup) gfGroup->add(gf);
        startCharacterLua(gf->curCharacter);
    }

    dad = makeRef<Character>(0, 0, SONG.getString("player2", "dad"));
    startCharacterPos(dad, true);
    if (dadGroup) dadGroup->add(dad);
    startCharacterLua(dad->curCharacter);

    boyfriend = makeRef<Boyfriend>(0, 0, SONG.getString("player1", "bf"));
    startCharacterPos(boyfriend);
    if (boyfriendGroup) boyfriendGroup->add(boyfriend);
    startCharacterLua(boyfriend->curCharacter);
}

Ref<FlxPoint> PlayState::startCameraPoint() const {
    auto camPos = makeRef<FlxPoint>(0, 0);
    if (girlfriendCameraOffset)
        camPos->set(girlfriendCameraOffset->at(0).toFloat(), girlfriendCameraOffset->at(1).toFloat());
    if (gf) {
        Ref<FlxPoint> mid = gf->getGraphicMidpoint();
        camPos->x += mid->x + gf->cameraPosition[0];
        camPos->y += mid->y + gf->cameraPosition[1];
    }
    return camPos;
}

void PlayState::readDialogueFiles() {
    const std::string songName = Paths::formatToSongPath(SONG.getString("song"));
    // Only the asset libraries are searched here; mods start their dialogue
    // from their scripts.
    const std::string json = Paths::getPath("data/" + songName + "/dialogue.json", AssetType::TEXT);
    if (Paths::assetExists(json, AssetType::TEXT)) dialogueJson = DialogueBoxVexel::parseDialogue(Paths::idToFile(json));
    const std::string text = Paths::getPath("data/" + songName + "/" + songName + "Dialogue.txt", AssetType::TEXT);
    if (Paths::assetExists(text, AssetType::TEXT)) {
        std::vector<std::string> lines = CoolUtil::coolTextFile(Paths::idToFile(text));
        dialogue.clear();
        for (auto& line : lines) dialogue.push_back(std::move(line));
    }
}

void PlayState::setUpCamera(const Ref<FlxPoint>& camPos) {
    camFollow = makeRef<FlxPoint>(0, 0);
    camFollowPos = makeRef<FlxObject>(0, 0, 1, 1);
    snapCamFollowToPos(camPos->x, camPos->y);
    // The camera of the previous story song carries over (as new objects at
    // its positions, since that song's state is gone).
    if (prevCamFollow) {
        camFollow = makeRef<FlxPoint>(prevCamFollow->x, prevCamFollow->y);
        prevCamFollow = nullptr;
    }
    if (prevCamFollowPos) {
        camFollowPos = makeRef<FlxObject>(prevCamFollowPos->x, prevCamFollowPos->y, 1, 1);
        prevCamFollowPos = nullptr;
    }
    add(camFollowPos);
    if (Ref<FlxCamera> camera = FlxG::camera) {
        camera->follow(camFollowPos, FlxCameraFollowStyle::LOCKON, 1);
        camera->zoom = defaultCamZoom;
        camera->focusOn(camFollow->x, camFollow->y);
    }
    if (FlxG::worldBounds) FlxG::worldBounds->set(0, 0, FlxG::width, FlxG::height);
    // From here on the engine steps by the measured frame time.
    FlxG::fixedTimestep = false;
    moveCameraSection(0);
}

void PlayState::precacheSounds() {
    if (ClientPrefs::hitsoundVolume > 0) CoolUtil::precacheSound("hitsound");
    for (const char* miss : {"missnote1", "missnote2", "missnote3"}) CoolUtil::precacheSound(miss);
    if (PauseSubState::songName) CoolUtil::precacheMusic(*PauseSubState::songName);
    else if (ClientPrefs::pauseMusic != "None") CoolUtil::precacheMusic(Paths::formatToSongPath(ClientPrefs::pauseMusic));
}

void PlayState::addKeyListeners() { keyListeners_.add(weakSelf<PlayState>()); }

void PlayState::removeKeyListeners() { keyListeners_.remove(); }

void PlayState::create() {
    Paths::clearStoredMemory();
    instance = self<PlayState>();

    // Keys.
    debugKeysChart = boundKeys("debug_1");
    debugKeysCharacter = boundKeys("debug_2");
    PauseSubState::songName = std::nullopt;
    keysArray = ValueArray::make(
        {boundKeys("note_left"), boundKeys("note_down"), boundKeys("note_up"), boundKeys("note_right")});
    keysPressed.clear();
    for (std::size_t i = 0; i < keysArray->size(); ++i) keysPressed.push_back(false);

    if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->stop();

    // Gameplay modifiers.
    healthGain = ClientPrefs::getGameplaySetting("healthgain", 1).toFloat();
    healthLoss = ClientPrefs::getGameplaySetting("healthloss", 1).toFloat();
    instakillOnMiss = ClientPrefs::getGameplaySetting("instakill", false).toBool();
    practiceMode = ClientPrefs::getGameplaySetting("practice", false).toBool();
    cpuControlled = ClientPrefs::getGameplaySetting("botplay", false).toBool();

    // Three cameras: the scene, the HUD above it and, on top, the debug lines
    // and the wipe between screens. Objects without cameras of their own draw
    // on the scene camera only.
    camGame = makeRef<FlxCamera>();
    camHUD = makeRef<FlxCamera>();
    camOther = makeRef<FlxCamera>();
    camHUD->bgColor &= 0x00FFFFFFu;
    camOther->bgColor &= 0x00FFFFFFu;
    FlxG::cameras->reset(camGame);
    FlxG::cameras->add(camHUD);
    FlxG::cameras->add(camOther);
    grpNoteSplashes = makeRef<FlxTypedGroup<NoteSplash>>();
    FlxCamera::defaultCameras = {camGame};
    CustomFadeTransition::nextCamera = camOther;
    persistentUpdate = true;
    persistentDraw = true;

    // The chart and the song clock.
    if (!haveChart()) return;
    Conductor::mapBPMChanges(SONG);
    Conductor::changeBPM(Song::tempoOf(SONG));

    // Presence texts.
    const int difficulty = storyDifficulty;
    storyDifficultyText = difficulty >= 0 && static_cast<std::size_t>(difficulty) < CoolUtil::difficulties.size()
                              ? CoolUtil::difficulties[static_cast<std::size_t>(difficulty)]
                              : std::string();
    if (isStoryMode) {
        Ref<WeekData> week = WeekData::getCurrentWeek();
        detailsText = "Story Mode: " + (week ? week->weekName : std::string());
    } else {
        detailsText = "Freeplay";
    }
    detailsPausedText = "Paused - " + detailsText;

    GameOverSubstate::resetVariables();

    // The characters' sheets and the notes decode on worker threads while
    // the stage is built (already under way when the song list read them ahead).
    LoadingState::prefetchSongPictures(SONG);

    // The stage and its file.
    curStage = StageData::chooseStage(SONG);
    readStageFile();
    boyfriendGroup = makeRef<FlxSpriteGroup>(BF_X, BF_Y);
    dadGroup = makeRef<FlxSpriteGroup>(DAD_X, DAD_Y);
    gfGroup = makeRef<FlxSpriteGroup>(GF_X, GF_Y);
    buildStageScenery();
    if (isPixelStage) introSoundsSuffix = "-pixel";

    // Draw order of the characters and the stage pieces between them.
    add(gfGroup);
    if (curStage == "limo" && limo) add(limo);
    add(dadGroup);
    add(boyfriendGroup);
    if (curStage == "spooky" && halloweenWhite) add(halloweenWhite);

    luaDebugGroup = makeRef<FlxTypedGroup<DebugLuaText>>();
    luaDebugGroup->setCameras({camOther});
    add(luaDebugGroup);

    loadGlobalScripts();
    loadStageScript();
    addLightsOutOverlay();

    createCharacters();
    Ref<FlxPoint> camPos = startCameraPoint();
    if (dad && dad->curCharacter.starts_with("gf")) {
        // The opponent is a girlfriend character: it takes her place.
        dad->setPosition(GF_X, GF_Y);
        if (gf) gf->visible = false;
    }
    if (curStage == "limo" && fastCar) {
        resetFastCar();
        insert(indexOf(gfGroup) - 1, fastCar);
    }
    if (curStage == "schoolEvil") {
        auto trail = makeRef<FlxTrail>(dad, nullptr, 4, 24, 0.3, 0.069);
        insert(indexOf(dadGroup) - 1, trail);
    }

    readDialogueFiles();
    Ref<DialogueBox> dialogueBox = makeDialogueBox();
    Conductor::songPosition = -5000;

    // The strum line anchor: only its position is used.
    const bool middle = ClientPrefs::middleScroll || curStage == "dancingguy";
    strumLine = makeRef<FlxSprite>(middle ? STRUM_X_MIDDLESCROLL : STRUM_X, 50);
    strumLine->makeGraphic(FlxG::width, 10);
    if (ClientPrefs::downScroll) strumLine->y = FlxG::height - 150;
    strumLine->scrollFactor->set(0, 0);

    createTimeBar();
    generateSong(SONG.getString("song"));
    loadNoteTypeAndEventScripts();
    setUpCamera(camPos);
    createHealthBarAndTexts();
    startingSong = true;
    loadSongFolderScripts();

    startIntro(dialogueBox);

    RecalculateRating();
    precacheSounds();
    DiscordClient::changePresence(detailsText,
                                  SONG.getString("song") + " (" + storyDifficultyText + ")",
                                  iconP2 ? std::optional<std::string>(iconP2->getCharacter()) : std::nullopt);
    addKeyListeners();
    Conductor::safeZoneOffset = ClientPrefs::safeFrames / 60 * 1000;
    callOnLuas("onCreatePost", {});
    sceneBuilt_ = true;

    MusicBeatState::create();
    Paths::clearUnusedMemory();
    CustomFadeTransition::nextCamera = camOther;
}

void PlayState::destroy() {
    if (destroyed()) return;
    // Scripts hear of the end directly, then stop; none is removed meanwhile.
    preventLuaRemove = true;
    ScriptHostList hosts = luaArray;
    for (const auto& host : hosts) {
        host->call("onDestroy", {});
        host->stop();
    }
    luaArray.clear();
    for (const auto& host : detachedLuas) host->stop();
    detachedLuas.clear();
    removeKeyListeners();

    // What scripts started dies with the state (a script may have set a map to nil).
    if (modchartTweens)
        for (const auto& [tag, tween] : modchartTweens->entries())
            if (auto t = tween.asObject<FlxTween>()) t->cancel();
    if (modchartTimers)
        for (const auto& [tag, timer] : modchartTimers->entries())
            if (auto t = timer.asObject<FlxTimer>()) t->cancel();
    if (modchartSounds)
        for (const auto& [tag, sound] : modchartSounds->entries())
            if (auto s = sound.asObject<FlxSound>()) s->stop();

    if (instance.lock().get() == this) instance.reset();
    MusicBeatState::destroy();
}

Ref<TambleLua> PlayState::newLuaHost(const std::string& path) { return makeRef<TambleLua>(path); }

Ref<TambleLua> PlayState::makeLuaHost(const std::string& path) {
    auto host = newLuaHost(path);
    luaArray.push_back(host);
    // A script that closed itself while loading leaves after the next event.
    if (host && host->gonnaClose) closeLuas.push_back(host);
    return host;
}
