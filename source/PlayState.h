#pragma once
// The screen on which one song is played: its statics (shared with the
// menus, the editors, the overlays, the notes and the scripts), its instance
// fields (the names scripts read and write) and its operations.
//
// The fields are declared once, in the lists below, which also give the
// by-name table (PlayState.cpp): the two can never drift apart. The methods
// live in several source files by concern: PlayState.cpp (data and by-name
// table), PlayStateCreate.cpp (creation, destruction, script hosts),
// PlayStateChart.cpp (chart to notes, receptor rows), PlayStateCharacters.cpp
// (placement, character scripts, preloading), PlayStateCamera.cpp (camera
// target and tweens),
// PlayStateScripts.cpp (script dispatch and debug lines),
// PlayStateJudgement.cpp (rating, receptors, input), PlayStateSongFlow.cpp
// (notes, scroll speed, music), PlayStateEvents.cpp (chart events),
// PlayStateHud.cpp (the HUD's objects), PlayStateScriptLoading.cpp (where
// creation loads its scripts), PlayStateStages.cpp (built-in scenery),
// PlayStateCountdown.cpp (countdown and song start) and PlayStateInput.cpp
// (key input).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MusicBeatState.h"
#include "ScriptHostList.h"
#include "StageKeyListeners.h"
#include "core/SharedList.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/group/FlxTypedGroup.h"

class AchievementObject;
class AttachedSprite;
class BGSprite;
class BackgroundDancer;
class BackgroundGirls;
class Boyfriend;
class Character;
class DebugLuaText;
class DialogueBox;
class DialogueBoxVexel;
class FlxBar;
class FlxCamera;
class FlxObject;
class FlxPoint;
class FlxSound;
class FlxText;
class FlxTimer;
class FlxTween;
class HealthIcon;
class ModchartSprite;
class Note;
class NoteSplash;
class StrumNote;
class WiggleEffect;
struct KeyboardEvent;

// The chart's notes not yet on screen, in time order (live by name).
using NoteList = SharedList<Ref<Note>>;
// Pending chart events, in firing order: records with "strumTime", "event",
// "value1" and "value2" (live by name).
using EventNoteList = SharedList<RecordRef>;
// A String that may be null.
using NullableString = std::optional<std::string>;

// The statics: S(type, name, initial value).
#define PLAYSTATE_STATICS(S)                              \
    S(int, STRUM_X, 42)                                   \
    S(int, STRUM_X_MIDDLESCROLL, -278)                    \
    S(ArrayRef, ratingStuff, defaultRatingStuff())        \
    S(std::string, curStage, "")                          \
    S(bool, isPixelStage, false)                          \
    S(Value, SONG, Value())                               \
    S(bool, isStoryMode, false)                           \
    S(int, storyWeek, 0)                                  \
    S(SharedList<std::string>, storyPlaylist, {})        \
    S(int, storyDifficulty, 1)                            \
    S(Ref<FlxPoint>, prevCamFollow, nullptr)              \
    S(Ref<FlxObject>, prevCamFollowPos, nullptr)          \
    S(bool, changedDifficulty, false)                     \
    S(bool, chartingMode, false)                          \
    S(int, campaignScore, 0)                              \
    S(int, campaignMisses, 0)                             \
    S(bool, seenCutscene, false)                          \
    S(int, deathCounter, 0)                               \
    S(double, daPixelZoom, 6)                             \
    S(WeakRef<PlayState>, instance, {})                   \
    S(double, startOnTime, 0)

// The instance fields in declaration order (the order of name enumeration):
// F(type, name, initial value) for a plain field, P(type, name, initial
// value, setter) for a property whose by-name writes run the setter.
#define PLAYSTATE_FIELDS(F, P)                                                        \
    F(MapRef, modchartTweens, ValueMap::make())                                       \
    F(MapRef, modchartSprites, ValueMap::make())                                      \
    F(MapRef, modchartTimers, ValueMap::make())                                       \
    F(MapRef, modchartSounds, ValueMap::make())                                       \
    F(MapRef, modchartTexts, ValueMap::make())                                        \
    F(MapRef, modchartSaves, ValueMap::make())                                        \
    F(bool, isCameraOnForcedPos, false)                                               \
    F(MapRef, boyfriendMap, ValueMap::make())                                         \
    F(MapRef, dadMap, ValueMap::make())                                               \
    F(MapRef, gfMap, ValueMap::make())                                                \
    F(double, BF_X, 770)                                                              \
    F(double, BF_Y, 100)                                                              \
    F(double, DAD_X, 100)                                                             \
    F(double, DAD_Y, 100)                                                             \
    F(double, GF_X, 400)                                                              \
    F(double, GF_Y, 130)                                                              \
    F(Ref<FlxTween>, songSpeedTween, nullptr)                                         \
    P(double, songSpeed, 1, set_songSpeed)                                            \
    F(std::string, songSpeedType, "multiplicative")                                   \
    F(double, noteKillOffset, 350)                                                    \
    F(Ref<FlxSpriteGroup>, boyfriendGroup, nullptr)                                   \
    F(Ref<FlxSpriteGroup>, dadGroup, nullptr)                                         \
    F(Ref<FlxSpriteGroup>, gfGroup, nullptr)                                          \
    F(Ref<FlxSound>, vocals, nullptr)                                                 \
    F(Ref<Character>, dad, nullptr)                                                   \
    F(Ref<Character>, gf, nullptr)                                                    \
    F(Ref<Boyfriend>, boyfriend, nullptr)                                             \
    F(Ref<FlxTypedGroup<Note>>, notes, nullptr)                                       \
    F(NoteList, unspawnNotes, {})                                                     \
    F(EventNoteList, eventNotes, {})                                  \
    F(Ref<FlxSprite>, strumLine, nullptr)                                             \
    F(Ref<FlxPoint>, camFollow, nullptr)                                              \
    F(Ref<FlxObject>, camFollowPos, nullptr)                                          \
    F(Ref<FlxTypedGroup<StrumNote>>, strumLineNotes, nullptr)                         \
    F(Ref<FlxTypedGroup<StrumNote>>, opponentStrums, nullptr)                         \
    F(Ref<FlxTypedGroup<StrumNote>>, playerStrums, nullptr)                           \
    F(Ref<FlxTypedGroup<NoteSplash>>, grpNoteSplashes, nullptr)                       \
    F(bool, camZooming, false)                                                        \
    F(std::string, curSong, "")                                                       \
    F(int, gfSpeed, 1)                                                                \
    F(double, health, 1)                                                              \
    F(int, combo, 0)                                                                  \
    F(Ref<AttachedSprite>, healthBarBG, nullptr)                                      \
    F(Ref<FlxBar>, healthBar, nullptr)                                                \
    F(double, songPercent, 0)                                                         \
    F(Ref<AttachedSprite>, timeBarBG, nullptr)                                        \
    F(Ref<FlxBar>, timeBar, nullptr)                                                  \
    F(int, sicks, 0)                                                                  \
    F(int, goods, 0)                                                                  \
    F(int, bads, 0)                                                                   \
    F(int, shits, 0)                                                                  \
    F(bool, generatedMusic, false)                                                    \
    F(bool, endingSong, false)                                                        \
    F(bool, startingSong, false)                                                      \
    F(bool, updateTime, true)                                                         \
    F(double, healthGain, 1)                                                          \
    F(double, healthLoss, 1)                                                          \
    F(bool, instakillOnMiss, false)                                                   \
    F(bool, cpuControlled, false)                                                     \
    F(bool, practiceMode, false)                                                      \
    F(double, botplaySine, 0)                                                         \
    F(Ref<FlxText>, botplayTxt, nullptr)                                              \
    F(Ref<FlxText>, sleepypumpy, nullptr)                                             \
    F(Ref<FlxText>, subs, nullptr)                                                    \
    F(Ref<FlxSprite>, tvborder, nullptr)                                              \
    F(Ref<FlxSprite>, gameboyborder, nullptr)                                         \
    F(Ref<FlxSprite>, balck, nullptr)                                                 \
    F(Ref<FlxSprite>, white, nullptr)                                                 \
    F(Ref<FlxSprite>, lines, nullptr)                                                 \
    F(Ref<FlxSprite>, line, nullptr)                                                  \
    F(Ref<FlxTypedGroup<FlxSprite>>, poisonGroup, nullptr)                            \
    F(Ref<HealthIcon>, iconP1, nullptr)                                               \
    F(Ref<HealthIcon>, iconP2, nullptr)                                               \
    F(Ref<FlxCamera>, camHUD, nullptr)                                                \
    F(Ref<FlxCamera>, camGame, nullptr)                                               \
    F(Ref<FlxCamera>, camOther, nullptr)                                              \
    F(double, cameraSpeed, 1)                                                         \
    F(SharedList<std::string>, dialogue, defaultDialogue())                          \
    F(Value, dialogueJson, Value())                                                   \
    F(Ref<BGSprite>, halloweenBG, nullptr)                                            \
    F(Ref<BGSprite>, halloweenWhite, nullptr)                                         \
    F(Ref<FlxTypedGroup<BGSprite>>, phillyCityLights, nullptr)                        \
    F(Ref<BGSprite>, phillyTrain, nullptr)                                            \
    F(Ref<ModchartSprite>, blammedLightsBlack, nullptr)                               \
    F(Ref<FlxTween>, blammedLightsBlackTween, nullptr)                                \
    F(Ref<FlxTypedGroup<BGSprite>>, phillyCityLightsEvent, nullptr)                   \
    F(Ref<FlxTween>, phillyCityLightsEventTween, nullptr)                             \
    F(Ref<FlxSound>, trainSound, nullptr)                                             \
    F(int, limoKillingState, 0)                                                       \
    F(Ref<BGSprite>, limo, nullptr)                                                   \
    F(Ref<BGSprite>, limoMetalPole, nullptr)                                          \
    F(Ref<BGSprite>, limoLight, nullptr)                                              \
    F(Ref<BGSprite>, limoCorpse, nullptr)                                             \
    F(Ref<BGSprite>, limoCorpseTwo, nullptr)                                          \
    F(Ref<BGSprite>, bgLimo, nullptr)                                                 \
    F(Ref<FlxTypedGroup<BGSprite>>, grpLimoParticles, nullptr)                        \
    F(Ref<FlxTypedGroup<BackgroundDancer>>, grpLimoDancers, nullptr)                  \
    F(Ref<BGSprite>, fastCar, nullptr)                                                \
    F(Ref<BGSprite>, upperBoppers, nullptr)                                           \
    F(Ref<BGSprite>, bottomBoppers, nullptr)                                          \
    F(Ref<BGSprite>, santa, nullptr)                                                  \
    F(double, heyTimer, 0)                                                            \
    F(Ref<BackgroundGirls>, bgGirls, nullptr)                                         \
    F(Ref<WiggleEffect>, wiggleShit, makeWiggleEffect())                              \
    F(Ref<BGSprite>, bgGhouls, nullptr)                                               \
    F(int, songScore, 0)                                                              \
    F(int, songHits, 0)                                                               \
    F(int, songMisses, 0)                                                             \
    F(Ref<FlxText>, scoreTxt, nullptr)                                                \
    F(Ref<FlxText>, timeTxt, nullptr)                                                 \
    F(Ref<FlxTween>, scoreTxtTween, nullptr)                                          \
    F(bool, alreadyMoving, false)                                                     \
    F(double, defaultCamZoom, 1.05)                                                   \
    F(SharedList<std::string>, singAnimations, defaultSingAnimations())              \
    F(bool, inCutscene, false)                                                        \
    F(bool, skipCountdown, false)                                                     \
    F(double, songLength, 0)                                                          \
    F(ArrayRef, boyfriendCameraOffset, nullptr)                                       \
    F(ArrayRef, opponentCameraOffset, nullptr)                                        \
    F(ArrayRef, girlfriendCameraOffset, nullptr)                                      \
    F(std::string, storyDifficultyText, "")                                           \
    F(std::string, detailsText, "")                                                   \
    F(std::string, detailsPausedText, "")                                             \
    F(SharedList<bool>, keysPressed, {})                                             \
    F(double, boyfriendIdleTime, 0)                                                   \
    F(bool, boyfriendIdled, false)                                                    \
    F(ScriptHostList, luaArray, {})                                                   \
    F(Ref<FlxTypedGroup<DebugLuaText>>, luaDebugGroup, nullptr)                       \
    F(std::string, introSoundsSuffix, "")                                             \
    F(ArrayRef, debugKeysChart, nullptr)                                              \
    F(ArrayRef, debugKeysCharacter, nullptr)                                          \
    F(ArrayRef, keysArray, nullptr)                                                   \
    F(int, dialogueCount, 0)                                                          \
    /* The JSON dialogue box while it is open. */                                    \
    F(Ref<DialogueBoxVexel>, vexelDialogue, nullptr)                                  \
    F(Ref<FlxTimer>, startTimer, nullptr)                                             \
    F(Ref<FlxTimer>, finishTimer, nullptr)                                            \
    F(Ref<FlxSprite>, countdownReady, nullptr)                                        \
    F(Ref<FlxSprite>, countdownSet, nullptr)                                          \
    F(Ref<FlxSprite>, countdownGo, nullptr)                                           \
    F(int, previousFrameTime, 0)                                                      \
    F(int, lastReportedPlayheadPosition, 0)                                           \
    F(double, songTime, 0)                                                            \
    F(int, debugNum, 0)                                                               \
    F(MapRef, noteTypeMap, ValueMap::make())                                          \
    F(MapRef, eventPushedMap, ValueMap::make())                                       \
    F(bool, skipArrowStartTween, false)                                               \
    F(bool, paused, false)                                                            \
    F(bool, startedCountdown, false)                                                  \
    F(bool, canPause, true)                                                           \
    F(double, limoSpeed, 0)                                                           \
    F(bool, isDead, false)                                                            \
    F(Ref<FlxTween>, cameraTwn, nullptr)                                              \
    F(bool, transitioning, false)                                                     \
    F(Ref<AchievementObject>, achievementObj, nullptr)                                \
    F(int, totalPlayed, 0)                                                            \
    F(double, totalNotesHit, 0)                                                       \
    F(bool, showCombo, true)                                                          \
    F(bool, showRating, true)                                                         \
    F(bool, fastCarCanDrive, true)                                                    \
    F(Ref<FlxTimer>, carTimer, nullptr)                                               \
    F(bool, trainMoving, false)                                                       \
    F(double, trainFrameTiming, 0)                                                    \
    F(int, trainCars, 8)                                                              \
    F(bool, trainFinishing, false)                                                    \
    F(int, trainCooldown, 0)                                                          \
    F(bool, startedMoving, false)                                                     \
    F(bool, preventLuaRemove, false)                                                  \
    F(int, lastStepHit, -1)                                                           \
    F(int, lightningStrikeBeat, 0)                                                    \
    F(int, lightningOffset, 8)                                                        \
    F(int, lastBeatHit, -1)                                                           \
    F(ScriptHostList, closeLuas, {})                                                  \
    F(std::string, ratingName, "?")                                                   \
    F(double, ratingPercent, 0)                                                       \
    F(NullableString, ratingFC, std::nullopt)                                         \
    F(int, curLight, 0)                                                               \
    F(int, curLightEvent, 0)

class PlayState : public MusicBeatState {
public:
    REFLECTED_CLASS()

#define PLAYSTATE_DECLARE_STATIC(type, name, init) static type name;
    PLAYSTATE_STATICS(PLAYSTATE_DECLARE_STATIC)
#undef PLAYSTATE_DECLARE_STATIC

#define PLAYSTATE_DECLARE_FIELD(type, name, init) type name = init;
#define PLAYSTATE_DECLARE_PROPERTY(type, name, init, setter) type name = init;
    PLAYSTATE_FIELDS(PLAYSTATE_DECLARE_FIELD, PLAYSTATE_DECLARE_PROPERTY)
#undef PLAYSTATE_DECLARE_FIELD
#undef PLAYSTATE_DECLARE_PROPERTY

    // The two transitions go to the base screen unchanged. Nothing is loaded
    // or shown before create.
    PlayState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr);
    ~PlayState() override;

    // ---- creation and destruction (PlayStateCreate.cpp) ----
    void create() override;
    void destroy() override;
    // The one place the play state makes its script hosts: a host for the
    // script at path, appended to luaArray once its constructor has returned.
    Ref<TambleLua> makeLuaHost(const std::string& path);
    // Hosts a script took out of luaArray ("removeLuaScript"): they get no
    // events and are stopped, without "onDestroy", when the state ends.
    ScriptHostList detachedLuas;

    // ---- scene pieces creation calls into ----
    // The scenery of the built-in stage ids (nothing for the others, whose
    // scenery comes from their stage script) (PlayStateStages.cpp).
    void buildStageScenery();
    // Puts the limousine stage's passing car back to its start.
    void resetFastCar();
    // The stage's key listeners and the per-frame held keys (PlayStateInput.cpp).
    void onKeyPress(const KeyboardEvent& event);
    void onKeyRelease(const KeyboardEvent& event);
    void keyShit();
    // The lane bound to a key code (the lower lane when two share it), else -1.
    int getKeyFromEvent(int key) const;
    // The lane search of a press, shared with the chart editor's test play.
    // laneOfKey: the first lane of keysArray (lists of key codes) that holds
    // the key, else -1 (also for -1).
    static int laneOfKey(const ArrayRef& keysArray, int key);
    // The live player heads of the lane that can be hit now, earliest first
    // (notes of one time keep their group order); anyHittable becomes true
    // when a player head of any lane can be hit.
    static std::vector<Ref<Note>> pressCandidates(const Ref<FlxTypedGroup<Note>>& notes, int lane, bool& anyHittable);
    // One press hits the first candidate and each next one that lies under
    // 1 ms from every note this press has hit; the first that does not ends
    // it. Hit notes are remembered by time (hitting destroys them); a
    // candidate destroyed meanwhile is passed over.
    static void hitStackedCandidates(const std::vector<Ref<Note>>& candidates,
                                     const std::function<void(const Ref<Note>&)>& hit);
    // The built-in stages' per-frame effects and the poison note's pictures
    // (PlayStateStageEffects.cpp, PlayStateSongEffects.cpp).
    void updateStageEffects(double elapsed);
    void spawnRandomImages();
    // The built-in stages' beat effects and the mod's songs' step tables
    // (PlayStateStageEffects.cpp, PlayStateSongEffects.cpp).
    void stageBeatEffects();
    void songStepEffects();

    // ---- beats and steps (PlayStateBeats.cpp) ----
    void beatHit() override;
    void stepHit() override;

    // ---- countdown and song start (PlayStateCountdown.cpp) ----
    // Builds the receptor rows, puts the clock five beats before zero and
    // ticks the countdown; a script's Function_Stop holds it back. A second
    // call only tells the scripts.
    void startCountdown();
    // The instrumental and the vocals start; the time bar fades in.
    void startSong();
    // Seeks both tracks and the clock (never before 0).
    void setSongTime(double time);
    // Pulls the vocals and the clock back to the instrumental.
    void resyncVocals();
    void skipDialogue();
    void startNextDialogue();
    // The instrumental's end.
    void onSongComplete();

    // ---- the frame (PlayStateUpdate.cpp) ----
    void update(double elapsed) override;

    // ---- pausing (PlayStatePause.cpp) ----
    // Closing an overlay while paused resumes the song: the vocals back in
    // step (unless still counting in), every frozen timer and tween running,
    // "onResume" and the presence.
    void closeSubState() override;
    // Freezes (false) or thaws (true) the song's timers and tweens: the
    // countdown and song-end timers while unfinished, the speed, light and
    // car ones, the characters' colour tweens and the scripts' tweens and timers.
    void setSongObjectsActive(bool active);

    // ---- notes hit and missed (PlayStateNotes.cpp) ----
    void goodNoteHit(const Ref<Note>& note);
    void noteMiss(const Ref<Note>& daNote);
    // A press that hit nothing, counted as a miss.
    void noteMissPress(int direction = 1);
    void opponentNoteHit(const Ref<Note>& note);
    void spawnNoteSplashOnNote(const Ref<Note>& note);
    void spawnNoteSplash(double x, double y, int data, const Ref<Note>& note = nullptr);
    // The judged hit: score, rating and combo pop-up (PlayStateScore.cpp).
    void popUpScore(const Ref<Note>& note);

    // ---- the song's end (PlayStateSongEnd.cpp) ----
    // Stops the tracks and ends the song, after the note offset unless ignoreNoteOffset.
    void finishSong(bool ignoreNoteOffset = false);
    void endSong();
    // Opens the game-over overlay when health is gone (or, with skipHealthCheck,
    // on any miss under instant kill); true when it did.
    bool doDeathCheck(bool skipHealthCheck = false);
    // While paused, freezes the tracks, the countdown and finish timers and
    // every tween and timer of the scene and the scripts; then opens sub.
    void openSubState(const Ref<FlxSubState>& sub) override;
    // Leaves for the chart editor with the song's chart (charting mode on).
    void openChartEditor();
    // Leaves for the character editor with the opponent, to come back here.
    void openCharacterEditor();
    // Presence follows the window's focus while the song runs.
    void onFocus() override;
    void onFocusLost() override;

    // ---- achievements (PlayStateAchievements.cpp) ----
    // The achievements tested when a song ends, in order.
    static const std::vector<std::string>& songEndAchievements();
    // Unlocks the first listed achievement whose condition holds now and
    // returns its tag; nothing in charting mode or under bot play.
    std::optional<std::string> checkForAchievement(const std::vector<std::string>& names);
    // Shows the pop-up of an unlocked achievement on camOther.
    void startAchievement(const std::string& tag);
    // The pop-up has faded: an ended song goes on ending.
    void achievementEnd();

    // ---- the chart (PlayStateChart.cpp) ----
    // Turns the chart in SONG (the argument is not read) and the song's
    // events file into unspawnNotes and eventNotes, both in time order, and
    // lists the song's two tracks.
    void generateSong(const std::string& dataPath);
    // One row of four receptors: player 0 the opponent's, 1 the player's.
    void generateStaticArrows(int player);

    // ---- characters (PlayStateCharacters.cpp) ----
    // Moves a character by its file's offsets; with gfCheck an opponent that
    // is a girlfriend character first takes her place.
    void startCharacterPos(const Ref<Character>& character, bool gfCheck = false);
    // Starts characters/<name>.lua (mods first) unless it runs already.
    void startCharacterLua(const std::string& name);
    // The health bar in the opponent's and the player's colours.
    void reloadHealthBarColors();
    // Loads a character for a later change, hidden: type 0 player, 1
    // opponent, 2 girlfriend (only while there is one).
    void addCharacterToList(const std::string& name, int type);

    // ---- camera (PlayStateCamera.cpp) ----
    // Points the camera target at the singer of chart section sec and tells
    // the scripts ("onMoveCamera").
    void moveCameraSection(int sec = 0);
    void moveCamera(bool isDad);
    void snapCamFollowToPos(double x, double y);
    // The zoom-in of the tutorial song.
    void tweenCamIn();
    // Tweens the main camera's zoom; defaultCamZoom takes the zoom at once.
    void tweenCamera(double zoom, double time, const EaseFunction& ease = FlxEase::linear);
    // The receptor rows' spin and slide to the left.
    void tweenStrumLineNotes();

    // ---- scripts (PlayStateScripts.cpp) ----
    // Calls the event on every listed host and returns the last result that
    // differs from Function_Continue (null counts as different); then stops
    // and drops the hosts that asked to close.
    Value callOnLuas(const std::string& event, const std::vector<Value>& args = {});
    // callOnLuas with the four arguments of a note event (its index in the
    // note group, its lane, type and whether it is a hold piece), in a kept
    // list instead of a new one for each hit.
    Value callNoteEvent(const std::string& event, int index, const Value& lane, const std::string& noteType,
                        bool isSustainNote);
    // Sets the global on every listed host.
    void setOnLuas(const std::string& variable, const Value& arg);
    // Drops the host from luaArray unless preventLuaRemove is set.
    void removeLua(const Ref<TambleLua>& lua);
    // A line at the top of the debug lines on camOther; older lines move down.
    void addTextToDebug(const std::string& text);

    // ---- rating and receptors (PlayStateJudgement.cpp) ----
    // Recomputes accuracy, rating name and full-combo label and publishes
    // them with the score, misses and hits to the scripts.
    void RecalculateRating();
    // The confirm flash of one receptor: member id of strumLineNotes (isDad)
    // or of playerStrums, back to static after time seconds.
    void StrumPlayAnim(bool isDad, int id, double time);
    // The player's control of that name as a truth value (false when missing).
    bool getControl(const std::string& key);

    // ---- notes, speed and music (PlayStateSongFlow.cpp) ----
    // Setter of songSpeed: rescales the hold bodies once the chart is
    // generated, stores the speed and the matching noteKillOffset.
    double set_songSpeed(double value);
    // Removes every note, spawned or not, that starts less than 500 ms after time.
    void clearNotesBefore(double time);
    // Removes every spawned note and empties unspawnNotes and eventNotes.
    void KillNotes();
    // Ascending strumTime order of notes (-1, 0, 1).
    static int sortByShit(const Ref<Note>& a, const Ref<Note>& b);
    // Cancels and clears the fade tween of the playing music.
    static void cancelMusicFadeTween();

    // ---- chart events (PlayStateEvents.cpp) ----
    // Fires every pending event whose time has come, in list order.
    void checkEventNote();
    // Runs one event, then reports it to the scripts ("onEvent").
    void triggerEventNote(const NullableString& eventName, const NullableString& value1,
                          const NullableString& value2);
    // Milliseconds an event fires before its chart time: a script's
    // "eventEarlyTrigger" answer when it is a number other than 0, else 280
    // for "Kill Henchmen" and 0 for the rest.
    double eventNoteEarlyTrigger(const RecordRef& event);
    // Prepares what an event will need ("Change Character" preloads) and
    // notes its name in eventPushedMap.
    void eventPushed(const RecordRef& event);
    // Ascending "strumTime" order of event records (-1, 0, 1).
    static int sortByTime(const Value& a, const Value& b);

    // ---- built-in stages (PlayStateStages.cpp: scenery;
    // PlayStateStageEffects.cpp: what moves it; PlayStateSongEffects.cpp) ----
    // The philly train: a run starts (its sound from the start unless it
    // plays), one 1/24 s step of it, and its end.
    void trainStart();
    void updateTrainPos();
    void trainReset();
    // The limo stage's car: it passes, then parks two seconds later.
    void fastCarDrive();
    // The limo stage's henchmen run into the pole (state 0 only, not in low
    // quality, with violence on); counts the kill.
    void killHenchmen();
    // Puts the pole, its light and the two corpses back out of sight.
    void resetLimoKill();
    // The spooky stage's thunder, flash and scare.
    void lightningStrikeShit();
    // The ashenmoor stage's scan line runs up the screen over 8 s.
    void tvLineSpawn();

    // ---- dialogue and the story intros (PlayStateDialogue.cpp) ----
    // Opens the JSON dialogue box on the HUD camera (nothing while one is
    // open); its close goes on with the countdown, or with the song's end
    // when the song has ended. A file without lines goes on at once.
    void startDialogue(const Value& dialogueFile, const NullableString& song = std::nullopt);
    // Goes on with the song: its end once it has ended, else the countdown.
    void startAndEnd();
    // The song's text dialogue box with the play state's callbacks, on the
    // HUD camera; for a song without its art the box never opens.
    Ref<DialogueBox> makeDialogueBox();
    // In story mode a song started for the first time plays its built-in
    // intro ("monster", "winter-horrorland", the school songs with the
    // box); every other start counts in at once.
    void startIntro(const Ref<DialogueBox>& dialogueBox);
    // The school songs' cover fades out in 0.3 s steps, then the box is
    // added ("thorns" first shows its red cover and exploding sprite);
    // without a box the countdown starts.
    void schoolIntro(const Ref<DialogueBox>& dialogueBox);
    // "monster": a white flash, the camera on the opponent, thunder and two
    // scared faces. "winter-horrorland": the lights come on over a close
    // view, then the camera eases back to the stage's zoom.
    void monsterIntro();
    void winterIntro();

    // ---- video cutscenes (PlayStateVideo.cpp) ----
    // Plays videos/<name>.mp4 (the mod folders first, then the base assets)
    // full-height over a black backdrop on the HUD camera; when the clip ends
    // or fails the song goes on (startAndEnd, decided then). A clip found
    // nowhere goes on at once.
    void startVideo(const std::string& name);

    // Restores the statics to their start values (tests).
    static void resetForTests();

protected:
    // Makes the host object for a script path (tests put recording hosts in).
    virtual Ref<TambleLua> newLuaHost(const std::string& path);

private:
    // Creation steps (PlayStateCreate.cpp).
    bool haveChart();
    void readStageFile();
    void addLightsOutOverlay();
    void createCharacters();
    Ref<FlxPoint> startCameraPoint() const;
    void readDialogueFiles();
    void setUpCamera(const Ref<FlxPoint>& camPos);
    void precacheSounds();
    void addKeyListeners();
    void removeKeyListeners();
    // The HUD (PlayStateHud.cpp): the time bar, the rest, their cameras.
    void createTimeBar();
    void createHealthBarAndTexts();
    void createOverlayImages();
    void assignHudCameras();
    // Script load points (PlayStateScriptLoading.cpp).
    void loadScriptFolders(const std::vector<std::string>& folders);
    // The script file of a relative key: the mod path, else "assets/" + key.
    static std::optional<std::string> findNamedScript(const std::string& key);
    void loadNamedScript(const std::string& key);
    void loadGlobalScripts();
    void loadStageScript();
    void loadNoteTypeAndEventScripts();
    void loadSongFolderScripts();

    // The frame's steps (PlayStateUpdate.cpp).
    // The pause key opens the pause overlay (PlayStatePause.cpp); only once the
    // countdown was already running when the frame began.
    void handlePauseKey(bool countdownRunningAtFrameStart);
    void followCamera(double elapsed);
    void updateScoreText();
    // The argument list of the frame's script events: the frame's seconds.
    const std::vector<Value>& frameArgs(double elapsed);
    void updateIcons(double elapsed);
    void advanceSongClock();
    void spawnNotes();
    void notePass();
    void followReceptor(const Ref<Note>& note, double fakeCrochet);
    void clipSustain(const Ref<Note>& note, const Ref<StrumNote>& strum);
    // The countdown's tick (PlayStateCountdown.cpp).
    void countdownTick(int loopsLeft, int counter);
    Ref<FlxSprite> countdownPicture(const std::string& key, bool pixel);
    // Kills, takes out of notes and destroys a note.
    void removeNote(const Ref<Note>& note);
    // Notes in drawing order by y (PlayStateBeats.cpp).
    void sortNotesForDrawing();
    // Beats between the girlfriend's dances: gfSpeed x her own period,
    // saturated (a script may write any gfSpeed); 0 without a girlfriend.
    int gfDancePeriod() const;
    // The rating pop-up (PlayStateScore.cpp).
    Ref<FlxSprite> popUpPicture(const std::string& key);
    void showPopUp(const std::string& ratingName);
    // Key input (PlayStateInput.cpp).
    Ref<StrumNote> playerStrum(int lane) const;
    void hitNotesOfLane(int lane, bool& canMiss);
    // The achievement for singing with a key held (PlayStateAchievements.cpp).
    void checkOversinging();
    // The two ways on from a finished story song (PlayStateSongEnd.cpp).
    void goToNextStorySong();
    void finishWeek(bool validScore);

    void pushChartEvents(const Value& entries);
    void placeChartNote(const Ref<Note>& note) const;
    void tweenCameraZoomForTutorial(double zoom);

    static ArrayRef defaultRatingStuff();
    static SharedList<std::string> defaultDialogue();
    static SharedList<std::string> defaultSingAnimations();
    static Ref<WiggleEffect> makeWiggleEffect();

    // The stage key listeners, when creation added them (removed on this
    // flag, whatever controller mode says by then).
    // The stage file hides the girlfriend.
    bool hideGirlfriend_ = false;
    // Creation built a song's scene (it leaves for the menu when there is no chart).
    bool sceneBuilt_ = false;
    // The time of the chart's last note or event: the song's end when its
    // instrumental is missing or cannot be played.
    double chartEndTime_ = 0;
    // The song has no instrumental that plays: the song clock runs on the
    // frame time alone, and its end comes from that clock.
    bool noInstrumental_ = false;
    bool endedOnClock_ = false;
    StageKeyListeners keyListeners_;
    // Kept between frames so that a steady frame allocates nothing: the score
    // line is built into the same text, the note pass walks a copy of the
    // notes made in the same vector, the per-frame script events reuse their
    // argument list.
    std::string scoreTextBuffer_;
    std::vector<Ref<Note>> notePassWalk_;
    std::vector<Value> frameEventArgs_;
    // Clip rectangles of removed hold pieces, for the next ones clipped.
    static constexpr std::size_t kMaxSpareClipRects = 64;
    std::vector<Ref<FlxRect>> spareClipRects_;
    // The kept argument list of callNoteEvent (a nested event makes its own).
    std::vector<Value> noteEventArgs_;
    // The copy of luaArray a script pass walks, kept for the next pass.
    ScriptHostList hostWalk_;
    ScriptHostList takeHostWalk();
    void giveBackHostWalk(ScriptHostList hosts);
};
