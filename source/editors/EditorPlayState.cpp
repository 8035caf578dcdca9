/*
 * Plays the editor's chart from a chosen time; ESC or the instrumental's end leads to a new
 * ChartingState. Notes wait in unspawnNotes sorted by time, move into notes as their time nears,
 * and are taken out by removeNote when hit or off screen. update sets Conductor::songPosition
 * first, since spawning and placing read it, then steps the notes, handles held keys and refreshes
 * the texts. Key events come through onKeyPress and onKeyRelease, and controller input is fed into
 * the same two. The instrumental leads: stepHit pulls the clock and the voices back to it.
 */
#include "editors/EditorPlayState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "ChartBudget.h"
#include "ChartNoteRows.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "LoadingState.h"
#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "core/ClassBuilder.h"
#include "editors/ChartingState.h"
#include "editors/EditorLua.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/FlxInputState.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxMath.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/math/FlxRect.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxColor.h"
#include "flixel/util/FlxSort.h"
#include "flixel/util/FlxTimer.h"
#include "openfl/Event.h"
#include "openfl/Stage.h"

namespace {

// Notes spawn this long before their time (longer on slow charts).
constexpr double SPAWN_WINDOW_MS = 1500;
// Pixels a note travels per ms of song time at speed 1.
constexpr double PIXELS_PER_MS = 0.45;

// Without loaded binds copyKey is handed null, so create can still fill four entries in keysArray,
// in lane order.
ArrayRef boundKeys(const char* action) {
    return ClientPrefs::copyKey(ClientPrefs::keyBinds ? ClientPrefs::keyBinds->get(action).asArray() : nullptr);
}

// Empty when the sprite has no running animation. Callers rely on that: an empty name does not end
// in "end" and is not "confirm", so such a sprite counts as a hold body or an unlit receptor.
std::string currentAnim(const FlxSprite& sprite) {
    return sprite.animation && sprite.animation->curAnim ? sprite.animation->curAnim->name : std::string();
}

// A HUD text: white with a black outline, fixed on screen.
Ref<FlxText> hudText(double x, double y, double width, const std::string& text, int size, double border,
                     const std::string& alignment) {
    auto t = makeRef<FlxText>(x, y, width, text, size);
    t->setFormat(Paths::font("vcr.ttf"), size, 0xFFFFFFFF, alignment, FlxTextBorderStyle::OUTLINE, 0xFF000000);
    t->scrollFactor->set(0, 0);
    t->setBorderSize(border);
    return t;
}

// The rating of a hit by its timing difference, in quarters of the hit
// window (each bound belongs to the better rating).
std::string ratingFor(double difference, double window) {
    // With a window of 160 ms the bounds are 40, 80 and 120: a hit 40 ms off is still the best
    // rating, 41 ms the second, and anything beyond 120 the last, even outside the window.
    if (difference <= window * 0.25) return "sick";
    if (difference <= window * 0.5) return "good";
    if (difference <= window * 0.75) return "bad";
    return "shit";
}

// Counters a script may have set to anything: one more or one less stops at
// the ends of the range.
int stepped(int value, int by) {
    // The sum is made in 64 bits because int overflow is undefined: 2147483647 plus 1 becomes
    // 2147483648 there and is clamped back to 2147483647.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(value) + by, INT32_MIN, INT32_MAX));
}

// The receptor lane of a note's lane value (a script may write any).
int laneIndex(int noteData) { return static_cast<int>(std::llabs(static_cast<long long>(noteData)) % 4); }

// Without a random generator both helpers give the lower bound, so the pop-ups still move, just
// without variation.
int randomInt(int min, int max) { return FlxG::random ? FlxG::random->int_(min, max) : min; }
double randomFloat(double min, double max) { return FlxG::random ? FlxG::random->float_(min, max) : min; }

// Gives null for a group that is not there and for a lane outside its members, and a slot may
// itself be null. Callers must test the result. The index is the position in the group, not the
// receptor's ID.
Ref<StrumNote> receptorOfLane(const Ref<FlxTypedGroup<StrumNote>>& strums, int lane) {
    if (!strums || lane < 0 || static_cast<std::size_t>(lane) >= strums->members.size()) return nullptr;
    return strums->members[static_cast<std::size_t>(lane)];
}

}  // namespace

// Weak, so this static does not keep a left test play alive; lock it before use.
WeakRef<EditorPlayState> EditorPlayState::instance;

// The strings are the names by which members are reached at run time. Renaming a C++ member does
// not change them, and changing a string breaks whoever looks the member up by it. The braces
// after a method hold the defaults for arguments left out, such as direction 0 for noteMiss.
REFLECT_CLASS(EditorPlayState, "editors.EditorPlayState", MusicBeatState) {
    c.staticField("instance", &EditorPlayState::instance);
    c.field("strumLine", &EditorPlayState::strumLine);
    c.field("comboGroup", &EditorPlayState::comboGroup);
    c.field("strumLineNotes", &EditorPlayState::strumLineNotes);
    c.field("opponentStrums", &EditorPlayState::opponentStrums);
    c.field("playerStrums", &EditorPlayState::playerStrums);
    c.field("grpNoteSplashes", &EditorPlayState::grpNoteSplashes);
    c.field("notes", &EditorPlayState::notes);
    c.field("unspawnNotes", &EditorPlayState::unspawnNotes);
    c.field("generatedMusic", &EditorPlayState::generatedMusic);
    c.field("vocals", &EditorPlayState::vocals);
    c.field("startOffset", &EditorPlayState::startOffset);
    c.field("startPos", &EditorPlayState::startPos);
    c.field("scoreTxt", &EditorPlayState::scoreTxt);
    c.field("stepTxt", &EditorPlayState::stepTxt);
    c.field("beatTxt", &EditorPlayState::beatTxt);
    c.field("timerToStart", &EditorPlayState::timerToStart);
    c.field("noteTypeMap", &EditorPlayState::noteTypeMap);
    c.field("keysArray", &EditorPlayState::keysArray);
    c.field("songHits", &EditorPlayState::songHits);
    c.field("songMisses", &EditorPlayState::songMisses);
    c.field("startingSong", &EditorPlayState::startingSong);
    c.field("combo", &EditorPlayState::combo);
    c.field("COMBO_X", &EditorPlayState::COMBO_X);
    c.field("COMBO_Y", &EditorPlayState::COMBO_Y);
    c.method("generateStaticArrows", &EditorPlayState::generateStaticArrows);
    c.method("generateSong", &EditorPlayState::generateSong);
    c.method("startSong", &EditorPlayState::startSong);
    c.method("endSong", &EditorPlayState::endSong);
    // sortByShit is static while a registered method gets an object, so the lambda takes the state
    // and ignores it.
    c.method("sortByShit", [](EditorPlayState&, Ref<Note> a, Ref<Note> b) { return EditorPlayState::sortByShit(a, b); });
    c.method("sayGo", &EditorPlayState::sayGo);
    c.method("getKeyFromEvent", &EditorPlayState::getKeyFromEvent);
    c.method("keyShit", &EditorPlayState::keyShit);
    c.method("goodNoteHit", &EditorPlayState::goodNoteHit);
    c.method("noteMiss", &EditorPlayState::noteMiss, {0});
    c.method("StrumPlayAnim", &EditorPlayState::StrumPlayAnim);
    c.method("spawnNoteSplashOnNote", &EditorPlayState::spawnNoteSplashOnNote);
    c.method("spawnNoteSplash", &EditorPlayState::spawnNoteSplash, {Ref<Note>()});
    c.method("popUpScore", &EditorPlayState::popUpScore);
    c.method("resyncVocals", &EditorPlayState::resyncVocals);
}

EditorPlayState::EditorPlayState(double startPos) : startPos(startPos) {
    Conductor::songPosition = startPos - startOffset;
    startOffset = Conductor::crochet;
    // The lead-in lasts one beat, and update derives the clock from this timer. With a crochet of
    // 500 and a startPos of 8000 the clock climbs from 7500 to 8000 before the music starts.
    timerToStart = startOffset;
}

EditorPlayState::~EditorPlayState() = default;

// The order matters. strumLine must exist before the receptors, which take its y, and vocals
// before generateSong, which pauses and mutes it. What is added later draws on top, so the combo
// group lies under the receptors and the notes lie over the splashes.
void EditorPlayState::create() {
    instance = self<EditorPlayState>();
    addBackground();
    keysArray = ValueArray::make(
        {boundKeys("note_left"), boundKeys("note_down"), boundKeys("note_up"), boundKeys("note_right")});

    // Not added to the state, so it is not drawn; generateStaticArrows reads its y as the height
    // of the receptors.
    strumLine = makeRef<FlxSprite>(ClientPrefs::middleScroll ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X,
                                   ClientPrefs::downScroll ? FlxG::height - 150 : 50);
    strumLine->makeGraphic(FlxG::width, 10);
    strumLine->scrollFactor->set(0, 0);

    comboGroup = makeRef<FlxTypedGroup<FlxSprite>>();
    add(comboGroup);
    strumLineNotes = makeRef<FlxTypedGroup<StrumNote>>();
    opponentStrums = makeRef<FlxTypedGroup<StrumNote>>();
    playerStrums = makeRef<FlxTypedGroup<StrumNote>>();
    add(strumLineNotes);
    generateStaticArrows(0);
    generateStaticArrows(1);

    grpNoteSplashes = makeRef<FlxTypedGroup<NoteSplash>>();
    add(grpNoteSplashes);
    auto splash = makeRef<NoteSplash>(100, 100, 0);
    grpNoteSplashes->add(splash);
    splash->setAlpha(0);

    // Made even for a chart without voices, which then leaves it with nothing loaded, so the
    // volume and play calls elsewhere have an object to act on.
    vocals = makeRef<FlxSound>();
    const std::string song = PlayState::SONG.getString("song");
    if (PlayState::SONG.getBool("needsVoices")) vocals->loadEmbedded(Paths::voices(Paths::formatToSongPath(song)));
    if (FlxG::sound && FlxG::sound->list) FlxG::sound->list->add(vocals);

    generateSong(song);
    // Must follow generateSong, which collects the note types in noteTypeMap. This call walks that
    // map and then drops it.
    startNoteTypeScripts();
    addHudTexts();

    if (FlxG::mouse) FlxG::mouse->visible = false;
    // Comes after the receptors, the notes and keysArray are in place, because the key handlers
    // use all three.
    addKeyListeners();
    MusicBeatState::create();
}

void EditorPlayState::addBackground() {
    auto background = makeRef<FlxSprite>(0, 0, Paths::image("menuDesat"));
    background->scrollFactor->set(0, 0);
    if (FlxG::random) {
        const int hue = FlxG::random->int_(0, 359);
        const double saturation = FlxG::random->float_(0, 0.8);
        const double brightness = FlxG::random->float_(0.3, 1);
        background->setColor(FlxColor::fromHSB(hue, saturation, brightness));
    }
    add(background);
}

void EditorPlayState::addHudTexts() {
    scoreTxt = hudText(0, FlxG::height - 50, FlxG::width, "Hits: 0 | Misses: 0", 20, 1.25, "center");
    // hideHud hides the score line here and the rating pictures and combo digits later; the beat
    // and step texts stay visible.
    scoreTxt->visible = !ClientPrefs::hideHud;
    add(scoreTxt);
    beatTxt = hudText(10, 610, FlxG::width, "Beat: 0", 20, 1.25, "center");
    add(beatTxt);
    stepTxt = hudText(10, 640, FlxG::width, "Step: 0", 20, 1.25, "center");
    add(stepTxt);
    add(hudText(10, FlxG::height - 24, 0, "Press ESC to Go Back to Chart Editor", 16, 2, "left"));
    // These must match the texts written just above. refreshHud rewrites a text only when its
    // value differs from the one remembered here.
    shownHits_ = shownMisses_ = shownBeat_ = shownStep_ = 0;
}

// The listeners get a weak reference, so being registered does not keep the state alive; destroy
// takes them off again.
void EditorPlayState::addKeyListeners() { keyListeners_.add(weakSelf<EditorPlayState>()); }

void EditorPlayState::removeKeyListeners() { keyListeners_.remove(); }

void EditorPlayState::generateStaticArrows(int player) {
    const bool middle = ClientPrefs::middleScroll;
    for (int lane = 0; lane < 4; ++lane) {
        auto arrow = makeRef<StrumNote>(middle ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X,
                                        strumLine ? strumLine->y : 0, lane, player);
        arrow->setAlpha(player == 0 && middle ? 0.35 : 1);
        if (player == 1) {
            playerStrums->add(arrow);
        } else {
            // In middle scroll the opponent's receptors split into two pairs. At a screen width of
            // 1280, lanes 0 and 1 move by 310 and lanes 2 and 3 by 310 + 640 + 25 = 975. placeNote
            // repeats these numbers for the notes, so change both together.
            if (middle) {
                arrow->x += 310;
                if (lane > 1) arrow->x += FlxG::width / 2.0 + 25;
            }
            opponentStrums->add(arrow);
        }
        // Both sides go in here, the opponent's four first because create asks for player 0 before
        // player 1. StrumPlayAnim counts on that: index 0 to 3 of this group means the opponent's
        // lanes.
        strumLineNotes->add(arrow);
        arrow->postAddedToGroup();
    }
}

void EditorPlayState::placeNote(const Ref<Note>& note) const {
    // This is a starting place. While a note has copyX set and its receptor exists, followReceptor
    // overwrites x on every step, so the shift lasts only for notes that do not follow one.
    if (note->mustPress) {
        note->x += FlxG::width / 2.0;
    } else if (ClientPrefs::middleScroll) {
        note->x += 310;
        if (note->noteData > 1) note->x += FlxG::width / 2.0 + 25;
    }
}

void EditorPlayState::generateSong(const std::string& song) {
    const Value chart = PlayState::SONG;
    if (FlxG::sound) {
        // Loaded at volume 0, not looped, and paused at once: it stays silent through the lead-in
        // until startSong seeks, plays and raises the volume.
        Ref<FlxSound> music = FlxG::sound->playMusic(Paths::inst(Paths::formatToSongPath(song)), 0, false);
        if (music) {
            music->pause();
            // The global sound object holds this callback, so a strong reference would keep the
            // state alive through it. The callback does nothing once the state is gone or
            // destroyed.
            WeakRef<EditorPlayState> self = weakSelf<EditorPlayState>();
            music->onComplete = [self] {
                if (auto state = self.lock(); state && !state->destroyed()) state->endSong();
            };
        }
    }
    if (vocals) {
        vocals->pause();
        vocals->setVolume(0);
    }
    // A chart without a tempo keeps the one the chart editor left set.
    if (const double bpm = chart.getFloat("bpm", Conductor::bpm); Song::isTempo(bpm)) Conductor::changeBPM(bpm);

    notes = makeRef<FlxTypedGroup<Note>>();
    add(notes);
    if (!noteTypeMap) noteTypeMap = ValueMap::make();

    Ref<FlxSound> music = FlxG::sound ? FlxG::sound->music : nullptr;
    const double musicLength = music ? music->length() : 0;
    ChartNoteRows::Options rows;
    // Event rows have lane -1; rows before the start time are not played.
    rows.takesLane = [](double lane) { return lane > -1; };
    // Rows are cut at startPos itself, not at the earlier point where the lead-in clock begins, so
    // the first beat of the test play brings no notes of its own to hit.
    rows.fromTime = startPos;
    rows.songSpeed = chartSpeed();
    rows.song = song;
    // Without an instrumental, or with one of length 0, the end of the chart's last note stands in
    // for the length of the song.
    rows.songEnd = musicLength > 0 ? musicLength : ChartBudget::lastNoteEnd(chart);
    // Gives a new note its place and records its type. The map serves as a set: the stored true is
    // not read, and the keys later decide which scripts are started. Hold pieces are left out of
    // the record.
    rows.place = [this](const Ref<Note>& note) {
        placeNote(note);
        if (!note->isSustainNote && !noteTypeMap->has(note->noteType)) noteTypeMap->set(note->noteType, true);
    };
    ChartNoteRows::append(chart, unspawnNotes, rows);

    // Equal times keep their chart order (the sort is stable).
    ChartNoteRows::sortByTime(unspawnNotes);
    // Set last, when notes exists and unspawnNotes is sorted. The note walk, the key handling and
    // the sort in beatHit all wait for it.
    generatedMusic = true;
}

int EditorPlayState::sortByShit(const Ref<Note>& a, const Ref<Note>& b) { return PlayState::sortByShit(a, b); }

// Called by update when the lead-in runs out. Clearing startingSong first makes update advance the
// clock by elapsed time from the next frame on and keeps this from running again.
void EditorPlayState::startSong() {
    startingSong = false;
    if (Ref<FlxSound> music = FlxG::sound ? FlxG::sound->music : nullptr) {
        music->setTime(startPos);
        music->play();
        music->setVolume(1);
    }
    if (vocals) {
        vocals->setVolume(1);
        vocals->setTime(startPos);
        vocals->play();
    }
}

void EditorPlayState::sayGo() {
    auto go = makeRef<FlxSprite>();
    go->loadGraphic(Paths::image("go"));
    go->scrollFactor->set(0, 0);
    go->updateHitbox();
    go->screenCenter();
    go->y += 100;
    go->antialiasing = ClientPrefs::globalAntialiasing;
    add(go);
    WeakRef<EditorPlayState> self = weakSelf<EditorPlayState>();
    TweenOptions fade;
    fade.ease = FlxEase::cubeInOut;
    // The tween's callback holds the sprite strongly, so it lives until the fade ends, but the
    // state weakly. The sprite is taken out of the state before it is destroyed, so the state does
    // not go on updating a dead object.
    fade.onComplete = [self, go](const Ref<FlxTween>&) {
        if (auto state = self.lock()) state->remove(go, true);
        go->destroy();
    };
    // crochet is in milliseconds and tweens take seconds: a beat of 500 fades over 0.5 s.
    FlxTween::tween(go, {{"alpha", 0.0}}, Conductor::crochet / 1000, fade);
    if (FlxG::sound) FlxG::sound->play(Paths::sound("introGo"), 0.6);
}

void EditorPlayState::endSong() { returnToEditor(); }

void EditorPlayState::returnToEditor() {
    // ESC and the instrumental's end can both come in one frame: the second
    // would open a wipe over a screen that is already being left, whose end
    // would switch again. Both mean the same new editor, so one is made.
    if (returning_) return;
    returning_ = true;
    LoadingState::loadAndSwitchState(makeRef<ChartingState>());
}

double EditorPlayState::chartSpeed() {
    // A speed that is no finite number (a huge one in the file) plays as 1.
    const double speed = PlayState::SONG.getFloat("speed", 1);
    return std::isfinite(speed) ? speed : 1;
}

double EditorPlayState::roundedSpeed() {
    return FlxMath::roundDecimal(Song::floorScrollSpeed(chartSpeed()), 2);
}

// Tells whether there is an instrumental to keep time by, not whether it is running: a paused one
// is returned too. Null means that callers must stay on the frame clock.
Ref<FlxSound> EditorPlayState::playingTrack() {
    Ref<FlxSound> music = FlxG::sound ? FlxG::sound->music : nullptr;
    return music && music->length() > 0 ? music : nullptr;
}

// ---- the frame ----

void EditorPlayState::update(double elapsed) {
    if (FlxG::keys && FlxG::keys->justPressed(FlxKey::ESCAPE)) {
        if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->pause();
        if (vocals) vocals->pause();
        // The rest of the frame still runs; the switch happens after it.
        returnToEditor();
    }

    if (startingSong) {
        timerToStart -= elapsed * 1000;
        // Taken from the timer instead of being added up, so the clock meets startPos exactly when
        // the timer reaches 0. If the last frame overshoots to -6, the clock stands at startPos +
        // 6.
        Conductor::songPosition = startPos - timerToStart;
        if (timerToStart < 0) startSong();
    } else {
        // Between corrections the clock runs on frame time alone, which moves the notes smoothly;
        // stepHit resyncs it when it has drifted from the music.
        Conductor::songPosition += elapsed * 1000;
    }
    const double speed = roundedSpeed();
    spawnNotes(speed);
    if (generatedMusic && notes) {
        // Length of a beat in ms at the song's own tempo, 500 at 120 BPM. It is not
        // Conductor::crochet; followReceptor uses it to place hold ends.
        const double fakeCrochet = 60 / Song::tempoOf(PlayState::SONG) * 1000;
        // A copy: the step kills, removes and destroys notes as it goes.
        noteWalk_.clear();
        for (const Ref<Note>& note : notes->members) noteWalk_.push_back(note);
        for (const Ref<Note>& note : noteWalk_) {
            // Checked again for each note, because stepping an earlier one may have removed this
            // one: leaveScreen takes a note's duplicates along.
            if (!note || !note->alive || !note->exists || note->destroyed() || !notes->contains(note)) continue;
            stepNote(note, speed, fakeCrochet);
        }
        // Drops the references so that removed notes are not kept alive until the next frame. The
        // vector keeps its storage, so refilling it rarely allocates.
        noteWalk_.clear();
    }
    keyShit();
    refreshHud();
    MusicBeatState::update(elapsed);
}

void EditorPlayState::spawnNotes(double speed) {
    if (!notes || unspawnNotes.empty()) return;
    // Slow notes cover less distance in the same time and would appear in mid-screen, so the
    // window grows: at speed 0.5 it is 1500 / 0.5 = 3000 ms. Above speed 1 it stays at 1500.
    const double window = speed < 1 ? SPAWN_WINDOW_MS / speed : SPAWN_WINDOW_MS;
    // Looking at the front alone is enough because the list is sorted by time. An unsorted list
    // would hold back notes that are already due, and a null entry at the front ends the loop.
    while (!unspawnNotes.empty() && unspawnNotes[0] && unspawnNotes[0]->strumTime - Conductor::songPosition < window) {
        // The newest note goes to the front, so it draws below older ones.
        notes->insert(0, unspawnNotes[0]);
        unspawnNotes.erase(0);
    }
}

void EditorPlayState::stepNote(const Ref<Note>& note, double speed, double fakeCrochet) {
    // A script may have removed the receptor: the note is then neither
    // placed nor clipped, and is hit or leaves as any other.
    if (Ref<StrumNote> strum = receptorOfLane(note->mustPress ? playerStrums : opponentStrums, note->noteData)) {
        followReceptor(note, *strum, speed, fakeCrochet);
        clipHold(note, *strum);
    }
    // hitByOpponent makes this happen once per note. Hold pieces stay in the list after the hit
    // and would otherwise light the receptor again in each frame.
    if (!note->mustPress && note->wasGoodHit && !note->hitByOpponent && !note->ignoreNote) {
        opponentHit(note);
        // opponentHit destroys a note that is no hold piece, so its position must not be read
        // below.
        if (note->destroyed()) return;
    }
    // A note is gone when the whole sprite is past the edge: its top below the bottom edge in
    // downscroll, its bottom above the top edge otherwise.
    const bool gone = ClientPrefs::downScroll ? note->y > FlxG::height : note->y < -note->height;
    if (gone) leaveScreen(note);
}

void EditorPlayState::followReceptor(const Ref<Note>& note, const StrumNote& strum, double speed,
                                     double fakeCrochet) const {
    const double strumX = strum.x + note->offsetX;
    const double strumY = strum.y + note->offsetY;
    // Negative before the note's time. At speed 2 and 1000 ms early it is 0.45 * -1000 * 2 = -900,
    // which puts the note 900 pixels below the receptor, or above it in downscroll. At its time it
    // is 0 and the two meet.
    const double travelled = PIXELS_PER_MS * (Conductor::songPosition - note->strumTime) * speed;
    if (note->copyX) note->x = strumX;
    if (!note->copyY) return;
    if (!ClientPrefs::downScroll) {
        note->y = strumY - travelled;
        return;
    }
    note->y = strumY + travelled;
    if (!note->isSustainNote) return;
    // Shift for the hold's end piece in downscroll. At speed 1 and a beat of 400 ms the lines give
    // +15.75, about -15.33 and, outside pixel stages, -19: some 18.6 pixels up in all.
    if (currentAnim(*note).ends_with("end")) {
        note->y += 10.5 * (fakeCrochet / 400) * 1.5 * speed + 46 * (speed - 1);
        note->y -= 46 * (1 - fakeCrochet / 600) * speed;
        note->y += PlayState::isPixelStage ? 8 : -19;
    }
    note->y += Note::swagWidth / 2 - 60.5 * (speed - 1);
    // Zero at speed 1 and at a tempo of 100. At speed 2 and tempo 150 it adds 27.5 * 0.5 * 1 =
    // 13.75 pixels, while the line above takes off 60.5.
    note->y += 27.5 * (Song::tempoOf(PlayState::SONG) / 100 - 1) * (speed - 1);
}

// Cuts off the part of a hold piece that has passed the middle of the receptor, so the hold seems
// to be consumed there. Player pieces are cut only once they, or the note before them, were hit; a
// missed hold slides through whole.
void EditorPlayState::clipHold(const Ref<Note>& note, const StrumNote& strum) const {
    if (!note->copyY || !note->isSustainNote) return;
    if (!(note->mustPress || !note->ignoreNote)) return;
    const bool previousHit = note->prevNote && note->prevNote->wasGoodHit && !note->canBeHit;
    if (!(!note->mustPress || note->wasGoodHit || previousHit)) return;
    // The scale is a divisor below, so a piece scaled to nothing is left alone.
    if (note->scale->x == 0 || note->scale->y == 0) return;
    const double center = strum.y + note->offsetY + Note::swagWidth / 2;
    // One rectangle per note, set again each frame (no frame allocates).
    auto clip = [&note](double x, double y, double width, double height) {
        if (!note->clipRect) note->clipRect = makeRef<FlxRect>();
        note->clipRect->set(x, y, width, height);
    };
    if (ClientPrefs::downScroll) {
        if (note->y - note->offset->y * note->scale->y + note->height >= center) {
            // The clip rectangle is in unscaled frame pixels, hence the division. With center 100,
            // y 80 and scale 2, h is 10, and the last 10 rows of the frame are kept.
            const double h = (center - note->y) / note->scale->y;
            clip(0, note->frameHeight - h, note->frameWidth, h);
        }
    } else if (note->y + note->offset->y * note->scale->y <= center) {
        // The other direction: with the same numbers r is 10, so the first 10 rows are dropped. A
        // piece 60 pixels high has 60 / 2 - 10 = 20 rows left.
        const double r = (center - note->y) / note->scale->y;
        clip(0, r, note->width / note->scale->x, note->height / note->scale->y - r);
    }
}

void EditorPlayState::opponentHit(const Ref<Note>& note) {
    // Brings the voices back if an earlier miss by the player muted them.
    if (PlayState::SONG.getBool("needsVoices") && vocals) vocals->setVolume(1);
    const bool holdBody = note->isSustainNote && !currentAnim(*note).ends_with("end");
    StrumPlayAnim(true, laneIndex(note->noteData), holdBody ? 0.3 : 0.15);
    note->hitByOpponent = true;
    // Hold pieces stay so that clipHold can shorten them as they pass; leaveScreen removes them
    // later.
    if (!note->isSustainNote) removeNote(note);
}

void EditorPlayState::leaveScreen(const Ref<Note>& note) {
    // Covers player notes that were missed. Hit hold pieces and the opponent's notes skip this
    // block and are just removed.
    if (note->mustPress && (note->tooLate || !note->wasGoodHit)) {
        // Its duplicates (same lane and kind, under 10 ms apart) go with it.
        for (std::size_t i = 0; i < notes->members.size(); ++i) {
            Ref<Note> other = notes->members[i];
            if (!other || other == note || !other->alive || other->destroyed()) continue;
            // Duplicates go without being counted, so three stacked notes that were missed make
            // one miss. The bound is strict: notes exactly 10 ms apart are separate and count
            // separately.
            if (other->noteData == note->noteData && other->isSustainNote == note->isSustainNote &&
                std::abs(note->strumTime - other->strumTime) < 10) {
                removeNote(other);
                // At index 0 the unsigned value wraps around, and the loop's ++i brings it back to
                // 0, so the note that moved into the slot is looked at too.
                --i;  // the removal closed the gap
            }
        }
        // Notes marked ignoreNote may pass unhit at no cost. This miss leaves the combo alone and
        // plays no sound, unlike noteMiss.
        if (!note->ignoreNote) {
            songMisses = stepped(songMisses, 1);
            if (vocals) vocals->setVolume(0);
        }
    }
    note->active = false;
    note->visible = false;
    removeNote(note);
}

// Removal closes the gap in the list, so index loops must step back after it. Pass a reference
// held outside notes->members: one to the list's own slot would name a different note, or none, by
// the time destroy runs.
void EditorPlayState::removeNote(const Ref<Note>& note) {
    note->kill();
    if (notes) notes->remove(note, true);
    note->destroy();
}

void EditorPlayState::refreshHud() {
    if (scoreTxt && (songHits != shownHits_ || songMisses != shownMisses_)) {
        scoreTxt->setText("Hits: " + std::to_string(songHits) + " | Misses: " + std::to_string(songMisses));
        shownHits_ = songHits;
        shownMisses_ = songMisses;
    }
    if (beatTxt && curBeat != shownBeat_) {
        beatTxt->setText("Beat: " + std::to_string(curBeat));
        shownBeat_ = curBeat;
    }
    if (stepTxt && curStep != shownStep_) {
        stepTxt->setText("Step: " + std::to_string(curStep));
        shownStep_ = curStep;
    }
}

void EditorPlayState::stepHit() {
    MusicBeatState::stepHit();
    Ref<FlxSound> music = playingTrack();
    // Small differences are tolerated, as seeking at each step would be heard; only a drift of
    // more than 20 ms is corrected. Without an instrumental there is nothing to compare with.
    if (music && std::abs(music->time() - Conductor::songPosition) > 20) resyncVocals();
}

void EditorPlayState::beatHit() {
    MusicBeatState::beatHit();
    if (!generatedMusic || !notes) return;
    // Puts notes that are due later first in the list, so they draw under those nearer the
    // receptors. They stand lower in upscroll (larger y) and higher in downscroll (smaller y),
    // hence the two orders. spawnNotes inserts at the front to the same effect.
    const int order = ClientPrefs::downScroll ? FlxSort::ASCENDING : FlxSort::DESCENDING;
    notes->sort([order](const Ref<Note>& a, const Ref<Note>& b) { return FlxSort::byY(order, a, b); });
}

void EditorPlayState::resyncVocals() {
    if (vocals) vocals->pause();
    Ref<FlxSound> music = FlxG::sound ? FlxG::sound->music : nullptr;
    if (music) music->play();
    // Without an instrumental the frame clock is the song's time.
    if (playingTrack()) Conductor::songPosition = music->time();
    if (vocals) {
        // Must come after the clock has been set from the instrumental, so that voices, notes and
        // music share one time.
        vocals->setTime(Conductor::songPosition);
        vocals->play();
    }
}

void EditorPlayState::onFocusLost() {
    if (vocals) vocals->pause();
    MusicBeatState::onFocusLost();
}

void EditorPlayState::onFocus() {
    if (vocals) vocals->play();
    MusicBeatState::onFocus();
}

void EditorPlayState::destroy() {
    if (destroyed()) return;
    if (Ref<FlxSound> music = FlxG::sound ? FlxG::sound->music : nullptr) {
        // The music object is shared through FlxG and may outlast this state, so its callback is
        // cleared before the stop and the end of the song no longer leads here.
        music->onComplete = nullptr;
        music->stop();
    }
    if (vocals) {
        vocals->stop();
        vocals->destroy();
    }
    removeKeyListeners();
    // The screen switch clears the timers without their callbacks.
    for (const auto& host : luaHosts_) host->stop();
    luaHosts_.clear();
    MusicBeatState::destroy();
}

void EditorPlayState::startNoteTypeScripts() {
    // The map is dropped at the end of this method, so a second call finds null and starts no
    // script twice.
    if (!noteTypeMap) return;
    // A copy: a script may change the map while it is being walked.
    const auto types = noteTypeMap->entries();
    for (const auto& [type, used] : types) {
        std::string path = Paths::modFolders("custom_notetypes/" + type.toString() + ".lua");
        // Most types need no script; one without a file is passed over.
        if (!Paths::existsOnDisk(path)) continue;
        auto host = std::make_shared<EditorLua>(path);
        // Listed so that destroy can stop a host whose timer has not fired yet.
        luaHosts_.push_back(host);
        WeakRef<EditorPlayState> owner = self<EditorPlayState>();
        // The timer shares ownership of the host, so the host outlives even the state until it is
        // stopped. The state is held weakly and is only needed to take the host off its list.
        makeRef<FlxTimer>()->start(0.1, [owner, host](const Ref<FlxTimer>&) {
            host->stop();
            if (auto state = owner.lock()) {
                auto& hosts = state->luaHosts_;
                hosts.erase(std::remove(hosts.begin(), hosts.end(), host), hosts.end());
            }
        });
    }
    noteTypeMap->clear();
    noteTypeMap = nullptr;
}

// ---- the keys ----

int EditorPlayState::getKeyFromEvent(int key) const { return PlayState::laneOfKey(keysArray, key); }

void EditorPlayState::onKeyPress(const KeyboardEvent& event) {
    const int key = event.keyCode;
    // Negative for a key that is bound to no lane.
    const int lane = getKeyFromEvent(key);
    if (lane < 0) return;
    // Repeats of a held key are no new presses.
    if (!ClientPrefs::controllerMode && !(FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED)))
        return;

    if (generatedMusic && notes) {
        // Judged against the instrumental at the moment of the press (during
        // the lead-in it stands silent where it was, not at the lead-in clock).
        const double frameClock = Conductor::songPosition;
        if (Ref<FlxSound> music = playingTrack()) Conductor::songPosition = music->time();
        bool anyHittable = false;
        // The clock set above is what the choice of candidates and popUpScore's rating work with,
        // so it is put back only after the hits are handled. Restoring it earlier would rate
        // against the frame clock.
        const std::vector<Ref<Note>> candidates = PlayState::pressCandidates(notes, lane, anyHittable);
        if (candidates.empty()) {
            // With ghost tapping an empty press is never a miss.
            if (!ClientPrefs::ghostTapping) noteMiss(lane);
        } else {
            PlayState::hitStackedCandidates(candidates, [this](const Ref<Note>& note) { goodNoteHit(note); });
        }
        Conductor::songPosition = frameClock;
    }

    // A hit just above has set "confirm", which must not be replaced by "pressed". Setting
    // resetAnim to 0 drops a pending time so the pose lasts until the release.
    if (Ref<StrumNote> strum = receptorOfLane(playerStrums, lane); strum && currentAnim(*strum) != "confirm") {
        strum->playAnim("pressed");
        strum->resetAnim = 0;
    }
}

void EditorPlayState::onKeyRelease(const KeyboardEvent& event) {
    const int lane = getKeyFromEvent(event.keyCode);
    if (lane < 0) return;
    if (Ref<StrumNote> strum = receptorOfLane(playerStrums, lane)) {
        strum->playAnim("static");
        strum->resetAnim = 0;
    }
}

void EditorPlayState::keyShit() {
    Ref<Controls> keys = controls();
    const bool held[4] = {keys && keys->NOTE_LEFT(), keys && keys->NOTE_DOWN(), keys && keys->NOTE_UP(),
                          keys && keys->NOTE_RIGHT()};

    // In controller mode the note actions stand for the keys.
    auto sendLanes = [this](const bool (&lanes)[4], const char* type, bool down) {
        // Turns lane flags into key events built from keysArray, so controller and keyboard share
        // the same two handlers.
        StageKeyListeners::sendLanes(lanes, keysArray, type, [this, down](const KeyboardEvent& key) {
            if (down) onKeyPress(key);
            else onKeyRelease(key);
        });
    };
    if (ClientPrefs::controllerMode && keys) {
        const bool pressed[4] = {keys->NOTE_LEFT_P(), keys->NOTE_DOWN_P(), keys->NOTE_UP_P(), keys->NOTE_RIGHT_P()};
        sendLanes(pressed, EventType::KEY_DOWN, true);
    }

    if (generatedMusic && notes && (held[0] || held[1] || held[2] || held[3])) {
        // By index: a hit hold piece stays in the list.
        for (std::size_t i = 0; i < notes->members.size(); ++i) {
            Ref<Note> note = notes->members[i];
            if (!note || !note->alive || !note->exists || note->destroyed()) continue;
            // Hold pieces need no new press, only the held key. noteData is checked against 0 to 3
            // first because it indexes held, and wasGoodHit keeps a piece from being hit again in
            // later frames.
            if (note->isSustainNote && note->noteData >= 0 && note->noteData < 4 && held[note->noteData] &&
                note->canBeHit && note->mustPress && !note->tooLate && !note->wasGoodHit)
                goodNoteHit(note);
        }
    }

    if (ClientPrefs::controllerMode && keys) {
        const bool released[4] = {keys->NOTE_LEFT_R(), keys->NOTE_DOWN_R(), keys->NOTE_UP_R(), keys->NOTE_RIGHT_R()};
        // Releases go last, so a lane pressed and let go within one frame is first judged and then
        // returned to "static".
        sendLanes(released, EventType::KEY_UP, false);
    }
}

void EditorPlayState::goodNoteHit(const Ref<Note>& note) {
    // The flag is set before a note is removed, so a second call for the same note counts nothing.
    if (!note || note->wasGoodHit) return;
    if (note->noteType == "Hurt Note") {
        // A miss for the combo and the voices, but not for the count.
        noteMiss(note->noteData);
        // Takes back the one that noteMiss added: 5 misses become 6 and then 5 again, while the
        // combo stays at 0.
        songMisses = stepped(songMisses, -1);
        if (!note->isSustainNote && !note->noteSplashDisabled) spawnNoteSplashOnNote(note);
        note->wasGoodHit = true;
        if (vocals) vocals->setVolume(0);
        if (!note->isSustainNote) removeNote(note);
        return;
    }

    // Hold pieces count neither as hits nor in the combo.
    if (!note->isSustainNote) {
        // Must run before the combo is raised, as it shows the old value, and before removeNote,
        // as it reads the note.
        popUpScore(note);
        combo = std::min(stepped(combo, 1), MAX_COMBO);
        songHits = stepped(songHits, 1);
    }
    // The receptor stays lit until its key is released.
    const long long lane = std::llabs(static_cast<long long>(note->noteData));
    if (playerStrums) {
        // Matched by ID, not by position, and without wrapping the lane: a note with lane 5 lights
        // nothing here.
        playerStrums->forEach([lane](const Ref<StrumNote>& strum) {
            if (strum->ID == lane) strum->playAnim("confirm", true);
        });
    }
    note->wasGoodHit = true;
    if (vocals) vocals->setVolume(1);
    if (!note->isSustainNote) removeNote(note);
}

void EditorPlayState::noteMiss(int /*direction*/) {
    songMisses = stepped(songMisses, 1);
    combo = 0;
    if (FlxG::sound && FlxG::random) {
        const int which = FlxG::random->int_(1, 3);
        FlxG::sound->play(Paths::sound("missnote" + std::to_string(which)), FlxG::random->float_(0.1, 0.2));
    }
    // The voices stay muted until the next hit by either side sets the volume back to 1.
    if (vocals) vocals->setVolume(0);
}

void EditorPlayState::StrumPlayAnim(bool isDad, int id, double time) {
    Ref<StrumNote> strum = receptorOfLane(isDad ? strumLineNotes : playerStrums, id);
    if (!strum) return;
    strum->playAnim("confirm", true);
    strum->resetAnim = time;
}

// Ignores the splash's own position: it appears at the player's receptor, so a lane without one
// gives no splash.
void EditorPlayState::spawnNoteSplashOnNote(const Ref<Note>& note) {
    if (!ClientPrefs::noteSplashes || !note) return;
    if (Ref<StrumNote> strum = receptorOfLane(playerStrums, note->noteData))
        spawnNoteSplash(strum->x, strum->y, note->noteData, note);
}

void EditorPlayState::spawnNoteSplash(double x, double y, int data, const Ref<Note>& note) {
    NoteSplash::spawnInto(grpNoteSplashes, x, y, data, note);
}

// ---- the pop-ups ----

Ref<FlxSprite> EditorPlayState::popUpPicture(const std::string& key) const {
    // On a pixel stage "good" becomes "pixelUI/good-pixel"; the digits go through the same rule.
    const std::string name = PlayState::isPixelStage ? "pixelUI/" + key + "-pixel" : key;
    auto picture = makeRef<FlxSprite>();
    picture->loadGraphic(Paths::image(name));
    picture->scrollFactor->set(0, 0);
    picture->screenCenter();
    return picture;
}

void EditorPlayState::popUpScore(const Ref<Note>& note) {
    if (!note) return;
    // Offset included, early and late count alike: a note at 1000 hit at 1030 with an offset of 10
    // is |1000 - 1030 + 10| = 20 ms off.
    const double difference = std::abs(note->strumTime - Conductor::songPosition + ClientPrefs::ratingOffset);
    if (vocals) vocals->setVolume(1);

    const std::string rating = ratingFor(difference, Conductor::safeZoneOffset);
    if (rating == "sick" && !note->noteSplashDisabled) spawnNoteSplashOnNote(note);
    const bool shown = !ClientPrefs::hideHud;

    Ref<FlxSprite> picture = popUpPicture(rating);
    picture->x = COMBO_X - 40;
    picture->y -= 60;
    picture->acceleration->y = 550;
    // Negative y is upward: the picture jumps up, and the acceleration then pulls it back down.
    picture->velocity->y = -randomInt(140, 175);
    picture->velocity->x = -randomInt(0, 10);
    picture->visible = shown;
    picture->x += ClientPrefs::comboOffsetAt(0);
    picture->y -= ClientPrefs::comboOffsetAt(1);
    if (comboGroup) comboGroup->add(picture);
    if (PlayState::isPixelStage) {
        picture->setGraphicSize(toInt32(picture->width * PlayState::daPixelZoom * 0.85));
    } else {
        picture->setGraphicSize(toInt32(picture->width * 0.7));
        picture->antialiasing = ClientPrefs::globalAntialiasing;
    }
    // Needed after setGraphicSize, so that the hitbox follows the new scale.
    picture->updateHitbox();

    // The combo before this hit: shown from 10 on, and at 0; three digits,
    // four from 1000 on.
    if (combo >= 10 || combo == 0) {
        std::vector<int> digits;
        if (combo >= 1000) digits.push_back(combo / 1000 % 10);
        digits.push_back(combo / 100 % 10);
        digits.push_back(combo / 10 % 10);
        digits.push_back(combo % 10);
        for (std::size_t i = 0; i < digits.size(); ++i) addComboDigit(digits[i], i, shown);
    }

    WeakRef<EditorPlayState> self = weakSelf<EditorPlayState>();
    TweenOptions fade;
    // Milliseconds to seconds: with a beat of 500 the picture stands for 0.5 s, then fades in 0.2
    // s. The digits wait twice as long.
    fade.startDelay = Conductor::crochet * 0.001;
    fade.onComplete = [self, picture](const Ref<FlxTween>&) {
        if (auto state = self.lock(); state && state->comboGroup) state->comboGroup->remove(picture, true);
        picture->destroy();
    };
    FlxTween::tween(picture, {{"alpha", 0.0}}, 0.2, fade);
}

void EditorPlayState::addComboDigit(int digit, std::size_t index, bool shown) {
    Ref<FlxSprite> number = popUpPicture("num" + std::to_string(digit));
    // Digits stand 43 pixels apart: index 0 at COMBO_X - 90, index 1 at -47, index 2 at -4, before
    // the user's offset.
    number->x = COMBO_X + 43.0 * static_cast<double>(index) - 90;
    number->y += 80;
    number->x += ClientPrefs::comboOffsetAt(2);
    number->y -= ClientPrefs::comboOffsetAt(3);
    if (PlayState::isPixelStage) {
        number->setGraphicSize(toInt32(number->width * PlayState::daPixelZoom));
    } else {
        number->antialiasing = ClientPrefs::globalAntialiasing;
        number->setGraphicSize(toInt32(number->width * 0.5));
    }
    number->updateHitbox();
    number->acceleration->y = randomInt(200, 300);
    number->velocity->y = -randomInt(140, 160);
    number->velocity->x = randomFloat(-5, 5);
    number->visible = shown;
    // Behind the receptors.
    insert(indexOf(strumLineNotes), number);

    WeakRef<EditorPlayState> self = weakSelf<EditorPlayState>();
    TweenOptions fade;
    fade.startDelay = Conductor::crochet * 0.002;
    // The digit was inserted into the state itself, not into comboGroup, so it is removed from
    // there.
    fade.onComplete = [self, number](const Ref<FlxTween>&) {
        if (auto state = self.lock()) state->remove(number, true);
        number->destroy();
    };
    FlxTween::tween(number, {{"alpha", 0.0}}, 0.2, fade);
}
