// The editor's frame: the song clock tied to the instrumental, the strum line
// and its receptors on the music position, the view turning with the music,
// the mouse on the grid, the editor's keys unless a field or an open list has
// the input, the position read-out, the pass over the drawn notes and the
// metronome.
#include <cmath>

#include "Conductor.h"
#include "LoadingState.h"
#include "Note.h"
#include "Paths.h"
#include "PlayState.h"
#include "StageData.h"
#include "StrumNote.h"
#include "core/Std.h"
#include "core/ValueRecord.h"
#include "editors/ChartingState.h"
#include "editors/EditorPlayState.h"
#include "editors/MasterEditorMenu.h"
#include "editors/TextEntryGuard.h"
#include "AttachedSprite.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxMath.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"

namespace {

bool justPressed(int key) { return FlxG::keys && FlxG::keys->justPressed(key); }
bool held(int key) { return FlxG::keys && FlxG::keys->pressed(key); }

// W and S move the music this many ms a second.
constexpr double kScrollSpeed = 700;
// A wheel step moves the music this much of a step.
constexpr double kWheelStep = 0.8;
// The view turns back once the strum line is this far above the grid.
constexpr double kTurnBackAbove = -10;
// The vortex snap glides to its target in this time.
constexpr double kSnapTweenSeconds = 0.1;
// Receptors while the music stands still.
constexpr double kIdleReceptorAlpha = 0.35;
// The note-type index SHIFT places in vortex mode.
constexpr int kHurtNoteType = 3;
constexpr int kNumberKeys[8] = {FlxKey::ONE, FlxKey::TWO,   FlxKey::THREE, FlxKey::FOUR,
                                FlxKey::FIVE, FlxKey::SIX, FlxKey::SEVEN, FlxKey::EIGHT};

}  // namespace

void ChartingState::update(double elapsed) {
    curStep = recalculateSteps();
    keepMusicInBounds();
    Conductor::songPosition = musicTime();
    takeSongTitle();
    placeStrumLine();
    if (FlxG::mouse) FlxG::mouse->visible = true;
    if (!ticked(disableAutoScrolling)) followMusic();

    handleGridMouse();

    const bool blocked = TextEntryGuard::blocksKeys(
        *this, {blockPressWhileTypingOn, blockPressWhileTypingOnStepper, blockPressWhileScrolling});
    if (!blocked && !runCommands()) return;

    frameTail();
    updateInfoText();
    std::array<bool, 4> soundPlayed{};
    if (curRenderedNotes) {
        // By index: the pass changes no group, the size is read at each step.
        for (int i = 0; i < curRenderedNotes->size(); ++i) {
            Ref<Note> note = curRenderedNotes->members[static_cast<std::size_t>(i)];
            if (note && note->alive && note->exists) playbackPass(note, elapsed, soundPlayed);
        }
    }
    tickMetronome();
    lastConductorPos = Conductor::songPosition;
    MusicBeatState::update(elapsed);
}

double ChartingState::musicTime() const {
    Ref<FlxSound> song = music();
    // Music without a track holds no position: the strum line stays at the
    // shown section's start, so the view does not follow it back to 0.
    if (!song || !(song->length() > 0)) return sectionStartTime();
    return song->time();
}

void ChartingState::keepMusicInBounds() {
    Ref<FlxSound> song = music();
    if (!song) return;
    if (song->time() < 0) {
        song->pause();
        song->setTime(0);
    } else if (song->time() > song->length()) {
        song->pause();
        song->setTime(0);
        changeSection();
    }
}

void ChartingState::takeSongTitle() {
    if (!UI_songTitle || !_song.isRecord()) return;
    const std::string& title = UI_songTitle->text();
    const Value& stored = _song.get("song");
    if (!stored.isString() || stored.asString() != title) _song.asRecord()->set("song", title);
}

double ChartingState::strumLineY() const {
    const double zoom = currentZoom();
    const double span = Conductor::stepCrochet * sectionSpanSteps(sectionAt(curSection));
    // The remainder applies to the zoom alone; it is the zoom itself unless a
    // section is shorter than the zoom factor in ms. One that comes out 0 or
    // not a number leaves the zoom as it is.
    double divisor = std::fmod(zoom, span);
    if (!(divisor != 0) || !std::isfinite(divisor)) divisor = zoom;
    return getYfromStrum((Conductor::songPosition - sectionStartTime()) / divisor, true);
}

void ChartingState::placeStrumLine() {
    if (!strumLine) return;
    strumLine->y = strumLineY();
    if (strumLineNotes) {
        for (int i = 0; i < strumLineNotes->size(); ++i)
            if (Ref<StrumNote> receptor = strumLineNotes->members[static_cast<std::size_t>(i)])
                receptor->y = strumLine->y;
    }
    if (camPos) camPos->y = strumLine->y;
}

void ChartingState::followMusic() {
    if (!strumLine || !gridBG) return;
    if (std::ceil(strumLine->y) >= gridBG->height / 2) {
        ArrayRef list = sections();
        if (!list || static_cast<std::size_t>(curSection) + 1 >= list->size()) addSection();
        changeSection(curSection + 1, false);
    } else if (strumLine->y < kTurnBackAbove) {
        changeSection(curSection - 1, false);
    }
}

bool ChartingState::runCommands() {
    Ref<FlxSound> song = music();
    const double sustainStep = Conductor::stepCrochet;

    if (justPressed(FlxKey::ESCAPE)) {
        autosaveSong();
        // The music keeps playing into the test play, which starts it anew.
        LoadingState::loadAndSwitchState(makeRef<EditorPlayState>(sectionStartTime()));
    }
    if (justPressed(FlxKey::ENTER)) {
        autosaveSong();
        if (FlxG::mouse) FlxG::mouse->visible = false;
        PlayState::SONG = _song;
        if (song) song->stop();
        if (vocals) vocals->stop();
        StageData::loadDirectory(_song);
        LoadingState::loadAndSwitchState(makeRef<PlayState>());
    }
    // The hold of a selected note (not an event entry), a step at a time.
    const bool noteSelected = curSelectedNote && isNoteEntry(Value(curSelectedNote));
    if (justPressed(FlxKey::E) && noteSelected) changeNoteSustain(sustainStep);
    if (justPressed(FlxKey::Q) && noteSelected) changeNoteSustain(-sustainStep);
    if (justPressed(FlxKey::BACKSPACE)) {
        MasterEditorMenu::returnFromEditor();
        if (FlxG::mouse) FlxG::mouse->visible = false;
        return false;
    }
    if (justPressed(FlxKey::Z) && held(FlxKey::CONTROL)) undo();
    if (justPressed(FlxKey::Z) && !held(FlxKey::CONTROL) && curZoom > 0) {
        --curZoom;
        updateZoom();
    }
    if (justPressed(FlxKey::X) && curZoom < static_cast<int>(zoomList.size()) - 1) {
        ++curZoom;
        updateZoom();
    }
    if (justPressed(FlxKey::TAB) && UI_box) {
        const int count = static_cast<int>(UI_box->tabButtons().size());
        if (count > 0) {
            const int change = held(FlxKey::SHIFT) ? -1 : 1;
            UI_box->set_selected_tab(((UI_box->selected_tab() + change) % count + count) % count);
        }
    }
    if (justPressed(FlxKey::SPACE)) togglePlayback();
    if (justPressed(FlxKey::R)) resetSection(held(FlxKey::SHIFT));

    const int wheel = FlxG::mouse ? FlxG::mouse->wheel : 0;
    if (wheel != 0 && song) {
        song->pause();
        seekMusic(song->time() - wheel * sustainStep * kWheelStep);
    }
    if ((held(FlxKey::W) || held(FlxKey::S)) && song) {
        song->pause();
        const double speed = held(FlxKey::CONTROL) ? 0.25 : held(FlxKey::SHIFT) ? 4 : 1;
        const double distance = FlxG::elapsed * kScrollSpeed * speed;
        seekMusic(song->time() + (held(FlxKey::W) ? -distance : distance));
    }
    if (vortex) vortexKeys();

    const int sectionStep = held(FlxKey::SHIFT) ? 4 : 1;
    if (justPressed(FlxKey::D) || (justPressed(FlxKey::RIGHT) && !vortex)) changeSection(curSection + sectionStep);
    if (justPressed(FlxKey::A) || (justPressed(FlxKey::LEFT) && !vortex)) {
        ArrayRef list = sections();
        if (curSection <= 0)
            changeSection(list && !list->empty() ? static_cast<int>(list->size()) - 1 : 0);
        else
            changeSection(curSection - sectionStep);
    }
    return true;
}

void ChartingState::seekMusic(double time) {
    Ref<FlxSound> song = music();
    if (song) song->setTime(time);
    if (vocals) {
        vocals->pause();
        vocals->setTime(musicTime());
    }
}

void ChartingState::togglePlayback() {
    Ref<FlxSound> song = music();
    if (song && song->playing()) {
        song->pause();
        if (vocals) vocals->pause();
        return;
    }
    if (vocals) {
        vocals->play();
        vocals->pause();
        vocals->setTime(musicTime());
        vocals->play();
    }
    if (song) song->play();
}

void ChartingState::vortexKeys() {
    // ONE to EIGHT toggle a note of their lane at the strum line; SHIFT
    // places hurt notes.
    const int style = held(FlxKey::SHIFT) ? kHurtNoteType : currentType;
    for (int lane = 0; lane < 8; ++lane)
        if (justPressed(kNumberKeys[lane])) doANoteThing(Conductor::songPosition, lane, style);

    const int lastQuant = static_cast<int>(quants.size()) - 1;
    if (justPressed(FlxKey::LEFT) && curQuant > 0) --curQuant;
    if (justPressed(FlxKey::RIGHT) && curQuant < lastQuant) ++curQuant;
    if (curQuant < 0 || curQuant > lastQuant) curQuant = std::max(0, std::min(curQuant, lastQuant));
    if (quant && quant->animation) quant->animation->play("q", true, false, curQuant);

    if (!(justPressed(FlxKey::UP) || justPressed(FlxKey::DOWN))) return;
    Ref<FlxSound> song = music();
    if (song) song->pause();
    updateCurStep();
    const double snap = quants.empty() ? 4 : quants[static_cast<std::size_t>(curQuant)];
    std::optional<double> target = snapTarget(held(FlxKey::UP), snap);
    if (vocals) {
        vocals->pause();
        vocals->setTime(musicTime());
    }
    if (!target) return;
    if (song) {
        // A snap still gliding from an earlier press gives way to this one.
        FlxTween::cancelTweensOf(song, {"time"});
        TweenOptions options;
        options.ease = FlxEase::circOut;
        FlxTween::tween(song, {{"time", *target}}, kSnapTweenSeconds, options);
    }
    stretchSelectedHold(*target);
}

std::optional<double> ChartingState::snapTarget(bool up, double snap) {
    const double start = sectionStartTime();
    const double stepLength = snap * Conductor::stepCrochet;
    const int count = snap > 0 ? toInt32(32 / snap) : 0;
    const double now = musicTime();
    auto at = [&](int k) { return start + k * stepLength; };
    std::optional<double> found;
    if (up) {
        for (int k = count - 1; k >= 0 && !found; --k)
            if (std::ceil(now) >= std::ceil(at(k))) found = at(k);
    } else {
        for (int k = 0; k < count && !found; ++k)
            if (std::floor(at(k)) >= std::floor(now)) found = at(k);
    }
    // No snap time fits: the music stays where it is.
    if (!found) return std::nullopt;
    if (Ref<FlxSound> song = music()) song->setTime(*found);
    return musicTime() + (up ? -stepLength : stepLength);
}

void ChartingState::stretchSelectedHold(double target) {
    if (!curSelectedNote) return;
    bool anyHeld = false;
    for (int lane = 0; lane < 8; ++lane) {
        if (!held(kNumberKeys[lane])) continue;
        anyHeld = true;
        const Value& entryLane = curSelectedNote->at(1);
        if (!entryLane.isNumber() || entryLane.asFloat() != lane) continue;
        const Value& time = curSelectedNote->at(0);
        const double start = time.isNumber() ? std::trunc(time.asFloat()) : 0;
        if (curSelectedNote->size() < 3) continue;
        curSelectedNote->set(2, target - start - Conductor::stepCrochet);
    }
    if (!anyHeld) return;
    updateGrid();
    updateNoteUI();
}

void ChartingState::frameTail() {
    if (_song.isRecord()) {
        const Value& bpm = _song.get("bpm");
        if (!bpm.isNumber() || bpm.asFloat() != tempBpm) _song.asRecord()->set("bpm", tempBpm);
    }
    if (quant) quant->visible = vortex;
    if (strumLineNotes) strumLineNotes->visible = vortex;
    keepMusicInBounds();
    Conductor::songPosition = musicTime();
    placeStrumLine();
    Ref<FlxSound> song = music();
    const double alpha = song && song->playing() ? 1 : kIdleReceptorAlpha;
    if (!strumLineNotes) return;
    for (int i = 0; i < strumLineNotes->size(); ++i)
        if (Ref<StrumNote> receptor = strumLineNotes->members[static_cast<std::size_t>(i)]) receptor->setAlpha(alpha);
}

void ChartingState::updateInfoText() {
    if (!bpmTxt) return;
    Ref<FlxSound> song = music();
    const double position = FlxMath::roundDecimal(Conductor::songPosition / 1000, 2);
    const double length = FlxMath::roundDecimal((song ? song->length() : 0) / 1000, 2);
    const InfoShown now{position, length, curSection, curBeat, curStep};
    // Rebuilt only when a number changed.
    if (infoShown_ && *infoShown_ == now) return;
    infoShown_ = now;
    bpmTxt->setText(Std::string(position) + " / " + Std::string(length) + "\nSection: " + std::to_string(curSection) +
                    "\n\nBeat: " + std::to_string(curBeat) + "\n\nStep: " + std::to_string(curStep));
}

void ChartingState::tickMetronome() {
    if (!ticked(metronome) || lastConductorPos == Conductor::songPosition || !metronomeStepper) return;
    const double bpm = metronomeStepper->value();
    if (!(bpm > 0)) return;
    const double interval = 60 / bpm;
    const double offset = metronomeOffsetStepper ? metronomeOffsetStepper->value() : 0;
    const double now = std::floor((Conductor::songPosition + offset) / interval / 1000);
    const double before = std::floor((lastConductorPos + offset) / interval / 1000);
    if (now != before && FlxG::sound) FlxG::sound->play(Paths::sound("Metronome_Tick"), 1);
}
