// The end of a song, the death check, and how the play state behaves when it
// is covered by an overlay, left for an editor, destroyed (PlayStateCreate.cpp)
// or loses the window's focus.
#include <cmath>

#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "CustomFadeTransition.h"
#include "DiscordClient.h"
#include "FreeplayState.h"
#include "GameOverSubstate.h"
#include "HealthIcon.h"
#include "Highscore.h"
#include "LoadingState.h"
#include "Note.h"
#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "StoryMenuState.h"
#include "TambleLua.h"
#include "WeekData.h"
#include "core/Trace.h"
#include "editors/CharacterEditorState.h"
#include "editors/ChartingState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/ui/FlxBar.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxSave.h"
#include "flixel/util/FlxTimer.h"
#include "AttachedSprite.h"

namespace {

// Takes a song from its last note to the next screen and handles interruptions of play. finishSong
// silences the tracks and reaches endSong at once or after the note offset. endSong charges
// unplayed notes, may stop for death, an achievement or a script, saves the score, then goes on to
// the chart editor, the next story song, the story menu or freeplay. transitioning, set after a
// story or freeplay exit, turns later runs away. doDeathCheck must raise paused before
// openSubState, which freezes the song only when it finds that flag.
bool isStop(const Value& result) { return result == Value(TambleLua::Function_Stop); }

void stopMusic() {
    if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->stop();
}

void playMenuMusic() {
    if (FlxG::sound) FlxG::sound->playMusic(Paths::music("freakyMenu"));
}

// The wipe into a menu draws on no camera when the switch skips it.
void wipeCameraForMenus() {
    if (FlxTransitionableState::skipNextTransIn) CustomFadeTransition::nextCamera = nullptr;
}

}  // namespace

void PlayState::finishSong(bool ignoreNoteOffset) {
    updateTime = false;
    if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->setVolume(0);
    if (vocals) {
        vocals->setVolume(0);
        vocals->pause();
    }
    // Without a positive offset there is nothing to wait for; ignoreNoteOffset lets a caller skip
    // the wait as well.
    if (ClientPrefs::noteOffset <= 0 || ignoreNoteOffset) {
        endSong();
        return;
    }
    WeakRef<PlayState> self = weakSelf<PlayState>();
    // The offset is in milliseconds and the timer takes seconds: 250 waits 0.25. Keeping the timer
    // in finishTimer lets a pause freeze it.
    finishTimer = makeRef<FlxTimer>()->start(ClientPrefs::noteOffset / 1000.0, [self](const Ref<FlxTimer>&) {
        if (auto state = self.lock()) state->endSong();
    });
}

void PlayState::endSong() {
    // Notes left unplayed before the end cost health: a song ended early can
    // still end in death.
    if (!startingSong) {
        // Notes within the safe zone of the end are spared: a length of 100000 and a zone of 166
        // charge only notes before 99834.
        const double end = songLength - Conductor::safeZoneOffset;
        auto penalise = [&](const Ref<Note>& note) {
            // With healthLoss at 1, ten such notes cost 0.5 health.
            if (note && note->strumTime < end) health -= 0.05 * healthLoss;
        };
        if (notes)
            for (const Ref<Note>& note : notes->members.snapshot()) penalise(note);
        // Notes not yet spawned count too, otherwise skipping ahead to the end would cost almost
        // nothing.
        for (const Ref<Note>& note : unspawnNotes.snapshot()) penalise(note);
        // On death the method leaves before any end-of-song field is touched, so the game over
        // screen takes over from a song that hasn't ended.
        if (doDeathCheck()) return;
    }

    if (timeBarBG) timeBarBG->visible = false;
    if (timeBar) timeBar->visible = false;
    if (timeTxt) timeTxt->visible = false;
    // From here on handlePauseKey ignores the pause key.
    canPause = false;
    endingSong = true;
    camZooming = false;
    inCutscene = false;
    updateTime = false;
    deathCounter = 0;
    seenCutscene = false;

    // An achievement pop-up first; its end brings the song back here.
    if (achievementObj) return;
    // A new achievement ends this run early; the score is saved and the screen switched only on a
    // later run.
    if (auto tag = checkForAchievement(songEndAchievements())) {
        startAchievement(*tag);
        return;
    }

    // The call stands first in the condition, so scripts hear onEndSong even when transitioning
    // then ends the run.
    if (isStop(callOnLuas("onEndSong", {})) || transitioning) return;

    // Only a real boolean true counts; a missing field or another type means the score isn't
    // saved.
    const bool validScore = SONG.get("validScore").isBool() && SONG.get("validScore").asBool();
    if (validScore) {
        // NaN would otherwise go into the saved scores; it is stored as 0.
        const double percent = std::isnan(ratingPercent) ? 0 : ratingPercent;
        Highscore::saveScore(SONG.getString("song"), songScore, storyDifficulty, percent);
    }

    if (chartingMode) {
        openChartEditor();
        return;
    }

    if (isStoryMode) {
        campaignScore += songScore;
        campaignMisses += songMisses;
        // Drops the song just played, so the front of the list is the next one; an empty list
        // means the week is over.
        if (!storyPlaylist.empty()) storyPlaylist.erase(0);
        if (!storyPlaylist.empty()) goToNextStorySong();
        else finishWeek(validScore);
    } else {
        Log::trace("WENT BACK TO FREEPLAY??");
        cancelMusicFadeTween();
        wipeCameraForMenus();
        MusicBeatState::switchState(makeRef<FreeplayState>());
        playMenuMusic();
        changedDifficulty = false;
    }
    transitioning = true;
}

// The playlist must not be empty, because its front is read without a check.
void PlayState::goToNextStorySong() {
    const std::string difficulty = CoolUtil::getDifficultyFilePath();
    const std::string next = Paths::formatToSongPath(storyPlaylist.front());
    Log::trace("LOADING NEXT SONG");
    Log::trace(next + difficulty);

    const bool lightsOut = Paths::formatToSongPath(SONG.getString("song")) == "eggnog";
    if (lightsOut) {
        const double zoom = FlxG::camera ? FlxG::camera->zoom : 1;
        // At a width of 1280 and zoom 1 the black picture starts at -1280 and is 3840 wide,
        // covering the view and one more screen on either side.
        auto blackout = makeRef<FlxSprite>(-FlxG::width * zoom, -FlxG::height * zoom);
        blackout->makeGraphic(FlxG::width * 3, FlxG::height * 3, 0xFF000000);
        // A scroll factor of 0 pins it to the view, so camera movement can't uncover an edge.
        blackout->scrollFactor->set(0, 0);
        add(blackout);
        if (camHUD) camHUD->visible = false;
        if (FlxG::sound) FlxG::sound->play(Paths::sound("Lights_Shut_off"));
    }

    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    // The next song's creation makes its own camera objects at these positions.
    prevCamFollow = camFollow;
    prevCamFollowPos = camFollowPos;

    // Loaded into a local first, so SONG still holds the current song if this fails.
    Value chart = Song::loadFromJson(next + difficulty, next);
    if (chart.isNull()) {
        // The week cannot go on: back to the story menu, nothing saved for it.
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
        // The camera positions stored above are meant for a following play state, so they are
        // dropped along with the transition flags.
        prevCamFollow = nullptr;
        prevCamFollowPos = nullptr;
        Log::trace("The chart of the next song (" + next + difficulty + ") cannot be loaded: back to the story menu");
        playMenuMusic();
        cancelMusicFadeTween();
        MusicBeatState::switchState(makeRef<StoryMenuState>());
        changedDifficulty = false;
        return;
    }
    SONG = chart;
    stopMusic();

    // The lambda captures nothing, so the delayed call below doesn't depend on this state still
    // being there.
    auto switchToNext = [] {
        cancelMusicFadeTween();
        LoadingState::loadAndSwitchState(makeRef<PlayState>());
    };
    if (!lightsOut) {
        switchToNext();
        return;
    }
    // Holds the black screen for 1.5 seconds before the next song loads.
    makeRef<FlxTimer>()->start(1.5, [switchToNext](const Ref<FlxTimer>&) { switchToNext(); });
}

void PlayState::finishWeek(bool validScore) {
    playMenuMusic();
    cancelMusicFadeTween();
    wipeCameraForMenus();
    MusicBeatState::switchState(makeRef<StoryMenuState>());

    // With either help switched on, neither the week's completion nor its score is recorded,
    // though the menu still opens.
    const bool usedHelp = ClientPrefs::getGameplaySetting("practice", false).toBool() ||
                          ClientPrefs::getGameplaySetting("botplay", false).toBool();
    if (!usedHelp) {
        // A storyWeek outside the list marks no week; the score and the save below go ahead
        // regardless.
        if (storyWeek >= 0 && static_cast<std::size_t>(storyWeek) < WeekData::weeksList.size()) {
            if (!StoryMenuState::weekCompleted) StoryMenuState::weekCompleted = ValueMap::make();
            StoryMenuState::weekCompleted->set(WeekData::weeksList[static_cast<std::size_t>(storyWeek)], true);
        }
        // The score needs a valid chart, but the completion mark above doesn't.
        if (validScore) Highscore::saveWeekScore(WeekData::getWeekFileName(), campaignScore, storyDifficulty);
        if (FlxG::save && FlxG::save->data) {
            FlxG::save->data->set("weekCompleted", Value(StoryMenuState::weekCompleted));
            // Setting the value changes only the save data in memory; flush writes it out.
            FlxG::save->flush();
        }
    }
    changedDifficulty = false;
}

// Returns true only when the game over screen has been opened. skipHealthCheck kills with health
// left only if instakillOnMiss is set; otherwise health must have reached 0.
bool PlayState::doDeathCheck(bool skipHealthCheck) {
    const bool dying = (skipHealthCheck && instakillOnMiss) || health <= 0;
    if (!dying || practiceMode || isDead) return false;
    // A script's veto leaves isDead false, so the next check asks the scripts again.
    if (isStop(callOnLuas("onGameOver", {}))) return false;

    if (boyfriend) boyfriend->stunned = true;
    ++deathCounter;
    paused = true;
    if (vocals) vocals->stop();
    stopMusic();
    // Unlike a pause, the state is neither updated nor drawn beneath this overlay.
    persistentUpdate = false;
    persistentDraw = false;

    double x = 0, y = 0;
    if (boyfriend) {
        Ref<FlxPoint> screen = boyfriend->getScreenPosition();
        // Takes the character's own offset back out: screen x 800 with an offset of 30 passes on
        // 770.
        x = screen->x - boyfriend->positionArray[0];
        y = screen->y - boyfriend->positionArray[1];
    }
    openSubState(makeRef<GameOverSubstate>(x, y, camFollowPos ? camFollowPos->x : 0, camFollowPos ? camFollowPos->y : 0));

    DiscordClient::changePresence("Game Over - " + detailsText,
                                  SONG.getString("song") + " (" + storyDifficultyText + ")",
                                  iconP2 ? std::optional<std::string>(iconP2->getCharacter()) : std::nullopt);
    // Set so that later checks return early and can't open a second game over screen.
    isDead = true;
    return true;
}

// The music may already be paused by handlePauseKey; pausing here as well covers callers that only
// set the flag.
void PlayState::openSubState(const Ref<FlxSubState>& sub) {
    if (paused) {
        if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->pause();
        if (vocals) vocals->pause();
        setSongObjectsActive(false);
    }
    MusicBeatState::openSubState(sub);
}

void PlayState::openChartEditor() {
    persistentUpdate = false;
    paused = true;
    cancelMusicFadeTween();
    MusicBeatState::switchState(makeRef<ChartingState>());
    // From now on endSong leads back to the chart editor instead of a menu or the next story song.
    chartingMode = true;
    DiscordClient::changePresence("Chart Editor", std::nullopt, std::nullopt, true);
}

void PlayState::openCharacterEditor() {
    persistentUpdate = false;
    paused = true;
    cancelMusicFadeTween();
    MusicBeatState::switchState(makeRef<CharacterEditorState>(SONG.getString("player2"), true));
}

void PlayState::onFocus() {
    // A paused or dead state keeps the presence text it already has.
    if (health > 0 && !paused) {
        const std::string state = SONG.getString("song") + " (" + storyDifficultyText + ")";
        const auto icon = iconP2 ? std::optional<std::string>(iconP2->getCharacter()) : std::nullopt;
        // The time left is sent only once the position is above 0; before that the presence has no
        // countdown.
        if (Conductor::songPosition > 0)
            DiscordClient::changePresence(detailsText, state, icon, true,
                                          songLength - Conductor::songPosition - ClientPrefs::noteOffset);
        else
            DiscordClient::changePresence(detailsText, state, icon);
    }
    MusicBeatState::onFocus();
}

void PlayState::onFocusLost() {
    // Only the presence text changes here; paused is left alone, so onFocus can later restore the
    // playing text.
    if (health > 0 && !paused)
        DiscordClient::changePresence(detailsPausedText, SONG.getString("song") + " (" + storyDifficultyText + ")",
                                      iconP2 ? std::optional<std::string>(iconP2->getCharacter()) : std::nullopt);
    MusicBeatState::onFocusLost();
}
