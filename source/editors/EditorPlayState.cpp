#include "editors/EditorPlayState.h"

#include <algorithm>
#include <cmath>

#include "ChartBudget.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "LoadingState.h"
#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "core/ClassBuilder.h"
#include "core/StableSort.h"
#include "editors/ChartingState.h"
#include "editors/ChartingStateStatics.h"
#include "editors/EditorLua.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxMath.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxColor.h"
#include "flixel/util/FlxTimer.h"

namespace {

// Notes spawn this long before their time (longer on slow charts).
constexpr double SPAWN_WINDOW_MS = 1500;
// Pixels a note travels per ms of song time at speed 1.
constexpr double PIXELS_PER_MS = 0.45;

// A number of a chart row; anything else reads as 0.
double rowNumber(const Value& v) { return v.isNumber() ? v.asFloat() : 0; }

ArrayRef boundKeys(const char* action) {
    return ClientPrefs::copyKey(ClientPrefs::keyBinds ? ClientPrefs::keyBinds->get(action).asArray() : nullptr);
}

std::string currentAnim(const FlxSprite& sprite) {
    return sprite.animation && sprite.animation->curAnim ? sprite.animation->curAnim->name : std::string();
}

Ref<StrumNote> receptorOfLane(const Ref<FlxTypedGroup<StrumNote>>& strums, int lane) {
    if (!strums || lane < 0 || static_cast<std::size_t>(lane) >= strums->members.size()) return nullptr;
    return strums->members[static_cast<std::size_t>(lane)];
}

}  // namespace

WeakRef<EditorPlayState> EditorPlayState::instance;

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
    c.method("sortByShit", [](EditorPlayState&, Ref<Note> a, Ref<Note> b) { return PlayState::sortByShit(a, b); });
}

EditorPlayState::EditorPlayState(double startPos) : startPos(startPos) {
    Conductor::songPosition = startPos - startOffset;
    startOffset = Conductor::crochet;
    timerToStart = startOffset;
}

EditorPlayState::~EditorPlayState() = default;

void EditorPlayState::create() {
    instance = self<EditorPlayState>();
    addBackground();
    keysArray = ValueArray::make(
        {boundKeys("note_left"), boundKeys("note_down"), boundKeys("note_up"), boundKeys("note_right")});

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

    vocals = makeRef<FlxSound>();
    const std::string song = PlayState::SONG.getString("song");
    if (PlayState::SONG.getBool("needsVoices")) vocals->loadEmbedded(Paths::voices(Paths::formatToSongPath(song)));
    if (FlxG::sound && FlxG::sound->list) FlxG::sound->list->add(vocals);

    generateSong(song);
    startNoteTypeScripts();

    if (FlxG::mouse) FlxG::mouse->visible = false;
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

void EditorPlayState::generateStaticArrows(int player) {
    const bool middle = ClientPrefs::middleScroll;
    for (int lane = 0; lane < 4; ++lane) {
        auto arrow = makeRef<StrumNote>(middle ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X,
                                        strumLine ? strumLine->y : 0, lane, player);
        arrow->setAlpha(player == 0 && middle ? 0.35 : 1);
        if (player == 1) {
            playerStrums->add(arrow);
        } else {
            if (middle) {
                arrow->x += 310;
                if (lane > 1) arrow->x += FlxG::width / 2.0 + 25;
            }
            opponentStrums->add(arrow);
        }
        strumLineNotes->add(arrow);
        arrow->postAddedToGroup();
    }
}

void EditorPlayState::placeNote(const Ref<Note>& note) const {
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
        Ref<FlxSound> music = FlxG::sound->playMusic(Paths::inst(Paths::formatToSongPath(song)), 0, false);
        if (music) {
            music->pause();
            WeakRef<EditorPlayState> self = weakSelf<EditorPlayState>();
            music->onComplete = [self] {
                if (auto state = self.lock()) state->endSong();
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

    const double speed = chart.getFloat("speed", 1);
    Ref<FlxSound> music = FlxG::sound ? FlxG::sound->music : nullptr;
    const double musicLength = music ? music->length() : 0;
    ChartBudget budget(song, musicLength > 0 ? musicLength : ChartBudget::lastNoteEnd(chart), Conductor::stepCrochet);
    const Value& sections = chart.get("notes");
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const Value& section = sections.at(s);
        const bool mustHit = section.getBool("mustHitSection");
        const Value& rows = section.get("sectionNotes");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const Value& row = rows.at(r);
            const Value& laneValue = row.at(1);
            // Event rows have lane -1; rows before the start time are not played.
            if (!laneValue.isNumber() || !(laneValue.asFloat() > -1)) continue;
            const double time = rowNumber(row.at(0));
            if (!(time >= startPos)) continue;
            if (!budget.takeNote()) break;
            const double rawLane = laneValue.asFloat();

            auto head = makeRef<Note>(time, toInt32(std::fmod(rawLane, 4)), unspawnNotes.back());
            head->mustPress = rawLane > 3 ? !mustHit : mustHit;
            head->sustainLength = rowNumber(row.at(2));
            const Value& type = row.at(3);
            head->set_noteType(type.isString() ? type.asString() : ChartingStateStatics::noteTypeOf(type));
            head->scrollFactor->set(0, 0);
            unspawnNotes.push_back(head);

            const int pieces = budget.takeHoldPieces(time, head->sustainLength);
            for (const Ref<Note>& piece : Note::makeHoldChain(head, time, Conductor::stepCrochet, speed, pieces)) {
                unspawnNotes.push_back(piece);
                placeNote(piece);
            }
            placeNote(head);
            if (!noteTypeMap->has(head->noteType)) noteTypeMap->set(head->noteType, true);
        }
    }

    // Equal times keep their chart order (the sort is stable).
    std::vector<Ref<Note>> sorted = unspawnNotes.snapshot();
    stableMergeSort(sorted, [](const Ref<Note>& a, const Ref<Note>& b) { return PlayState::sortByShit(a, b) < 0; });
    unspawnNotes.clear();
    unspawnNotes.reserve(sorted.size());
    for (const auto& note : sorted) unspawnNotes.push_back(note);
    generatedMusic = true;
}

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

void EditorPlayState::endSong() { LoadingState::loadAndSwitchState(makeRef<ChartingState>()); }

double EditorPlayState::roundedSpeed() { return FlxMath::roundDecimal(PlayState::SONG.getFloat("speed", 1), 2); }

void EditorPlayState::update(double elapsed) {
    if (startingSong) {
        timerToStart -= elapsed * 1000;
        Conductor::songPosition = startPos - timerToStart;
        if (timerToStart < 0) startSong();
    } else {
        Conductor::songPosition += elapsed * 1000;
    }
    const double speed = roundedSpeed();
    spawnNotes(speed);
    if (generatedMusic && notes) {
        const double bpm = PlayState::SONG.getFloat("bpm", 0);
        const double fakeCrochet = bpm != 0 ? 60 / bpm * 1000 : 0;
        // Following a receptor never changes the list: no copy needed.
        for (const Ref<Note>& note : notes->members)
            if (note && note->alive && !note->destroyed()) followReceptor(note, speed, fakeCrochet);
    }
    MusicBeatState::update(elapsed);
}

void EditorPlayState::spawnNotes(double speed) {
    if (!notes) return;
    const double window = speed < 1 ? SPAWN_WINDOW_MS / speed : SPAWN_WINDOW_MS;
    while (!unspawnNotes.empty() && unspawnNotes[0] && unspawnNotes[0]->strumTime - Conductor::songPosition < window) {
        // The newest note goes to the front, so it draws below older ones.
        notes->insert(0, unspawnNotes[0]);
        unspawnNotes.erase(0);
    }
}

void EditorPlayState::followReceptor(const Ref<Note>& note, double speed, double fakeCrochet) const {
    Ref<StrumNote> strum = receptorOfLane(note->mustPress ? playerStrums : opponentStrums, note->noteData);
    if (!strum) return;  // no receptor for this lane: the note stays where it is
    const double strumX = strum->x + note->offsetX;
    const double strumY = strum->y + note->offsetY;
    const double travelled = PIXELS_PER_MS * (Conductor::songPosition - note->strumTime) * speed;
    if (note->copyX) note->x = strumX;
    if (!note->copyY) return;
    if (!ClientPrefs::downScroll) {
        note->y = strumY - travelled;
        return;
    }
    note->y = strumY + travelled;
    if (!note->isSustainNote) return;
    if (currentAnim(*note).ends_with("end")) {
        note->y += 10.5 * (fakeCrochet / 400) * 1.5 * speed + 46 * (speed - 1);
        note->y -= 46 * (1 - fakeCrochet / 600) * speed;
        note->y += PlayState::isPixelStage ? 8 : -19;
    }
    note->y += Note::swagWidth / 2 - 60.5 * (speed - 1);
    note->y += 27.5 * (PlayState::SONG.getFloat("bpm", 0) / 100 - 1) * (speed - 1);
}

void EditorPlayState::destroy() {
    if (destroyed()) return;
    if (Ref<FlxSound> music = FlxG::sound ? FlxG::sound->music : nullptr) music->stop();
    if (vocals) {
        vocals->stop();
        vocals->destroy();
    }
    // The screen switch clears the timers without their callbacks.
    for (const auto& host : luaHosts_) host->stop();
    luaHosts_.clear();
    MusicBeatState::destroy();
}

void EditorPlayState::startNoteTypeScripts() {
    if (!noteTypeMap) return;
    // A copy: a script may change the map while it is being walked.
    const auto types = noteTypeMap->entries();
    for (const auto& [type, used] : types) {
        std::string path = Paths::modFolders("custom_notetypes/" + type.toString() + ".lua");
        if (!Paths::existsOnDisk(path)) continue;
        auto host = std::make_shared<EditorLua>(path);
        luaHosts_.push_back(host);
        WeakRef<EditorPlayState> owner = self<EditorPlayState>();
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
