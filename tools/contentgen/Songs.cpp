// Songs: charts per difficulty, events files, instrumentals and voices
// composed from the same notes, week files and song scripts.
#include <algorithm>
#include <array>
#include <cmath>

#include "Audio.h"
#include "Catalogue.h"
#include "Content.h"
#include "Json.h"
#include "Music.h"
#include "Pack.h"

namespace contentgen {

namespace {

// Composes the songs of the catalogue and writes their charts, event lists, instrumentals and
// voices, plus the week files and two song scripts. planSong turns a SongSpec into a SongPlan of
// timed sections and notes, and the chart, instrumental and voice writers each build that plan for
// themselves. They agree because the plan depends on nothing but the spec and a seed taken from
// the song folder. Charts then filter the notes by difficulty, while the audio turns the same
// times into tones. Plan times are in milliseconds and audio times in seconds, so the audio
// writers divide by 1000.
struct SectionPlan {
    double start = 0;  // ms
    double bpm = 120;
    // True when it is the player's turn to sing.
    bool mustHit = false;
    // Set just on the section where the tempo switches, while bpm is filled in for every section.
    bool changeBpm = false;
    bool gfSection = false;
    bool altAnim = false;
    // A step is a quarter of a beat: 60000 / bpm / 4. At 120 bpm that is 125 ms, and a section of
    // 16 steps lasts 2000 ms. The tempo must not be zero.
    double stepMs() const { return 15000.0 / bpm; }
};

struct MelodyNote {
    double time = 0;     // ms
    int direction = 0;   // 0 left, 1 down, 2 up, 3 right
    double sustain = 0;  // ms
    bool player = false;
    int level = 0;       // 0 beat, 1 eighth, 2 sixteenth, 3 expert fill
    // Index into SongPlan::sections. Charts use it to group the notes and voices to find the
    // chord.
    int section = 0;
    std::string type;    // note type, "" for none
    bool voiced = true;  // hurt and poison notes are not sung
};

// Sections follow each other without gaps, and planSong leaves the notes sorted by time.
struct SongPlan {
    std::vector<SectionPlan> sections;
    std::vector<MelodyNote> notes;
    // End of the last section. The audio files run 1.5 seconds longer.
    double endMs = 0;
};

// Compares exact names, and any other name counts as the hardest level, 3, which includes the
// expert fills.
int levelOf(const std::string& difficulty) {
    if (difficulty == "Easy") return 0;
    if (difficulty == "Normal") return 1;
    if (difficulty == "Hard") return 2;
    return 3;
}

// The hardest level the song offers, or 0 when it lists no difficulties.
int maxLevel(const SongSpec& song) {
    int level = 0;
    for (const auto& d : song.difficulties) level = std::max(level, levelOf(d));
    return level;
}

// Has to give the same result on each call for one song, as charts and audio are made from
// separate calls. The order and number of random draws are part of that result: one draw added or
// moved changes every note after it, in the charts and the voices alike.
SongPlan planSong(const SongSpec& song) {
    SongPlan plan;
    double t = 0;
    for (int s = 0; s < song.sections; ++s) {
        SectionPlan section;
        section.start = t;
        section.bpm = song.bpm;
        // Even sections belong to the opponent and odd ones to the player. addAvoidable counts on
        // this when it visits odd sections.
        section.mustHit = s % 2 == 1;
        // Sections 16 to 19 run 12 bpm faster. The flag is set at 16 for the new tempo and at 20
        // for the return to the old one.
        if (song.has("changeBPM") && s >= 16 && s < 20) section.bpm = song.bpm + 12;
        if (song.has("changeBPM") && (s == 16 || s == 20)) section.changeBpm = true;
        if (song.has("gfSection") && s == 10) section.gfSection = true;
        if (song.has("altAnim") && s == 6) section.altAnim = true;
        plan.sections.push_back(section);
        // Adding up the real lengths keeps later sections in time after a tempo change. A section
        // at 120 bpm takes 2000 ms, but at 132 about 1818 ms.
        t += section.stepMs() * 16;
    }
    plan.endMs = t;

    Random random(hashString(song.folder));
    // Fast songs keep to beats and eighths so the charts stay playable.
    float pBeat = 0.85f, pEighth = song.bpm >= 250 ? 0.2f : song.bpm >= 170 ? 0.4f : 0.55f;
    // From 170 bpm on, sixteenths come just as expert fills, which have their own chance below.
    float pSixteenth = song.bpm >= 170 ? 0.f : 0.2f;
    int previous = 0;
    for (size_t s = 0; s < plan.sections.size(); ++s) {
        const SectionPlan& section = plan.sections[s];
        double step = section.stepMs();
        // Last step covered by a held note. It can start afresh in each section because a hold
        // begins at step 8 at the latest and lasts four steps at most, so none reaches the next
        // section.
        int busyUntil = -1;
        for (int k = 0; k < 16; ++k) {
            // Of the 16 steps, 4 are beats, 4 are eighths between them and 8 are sixteenths.
            int level = k % 4 == 0 ? 0 : k % 2 == 0 ? 1 : 2;
            float p = level == 0 ? pBeat : level == 1 ? pEighth : pSixteenth;
            bool expertFill = false;
            // The step on which a hold ends is skipped as well, so a hold from step 4 with length
            // 3 also blocks step 7. Skipped steps use no random draws.
            if (k <= busyUntil) continue;
            // A sixteenth that fails its first chance gets a second one of 20 percent as an expert
            // fill. With a first chance of 0.2 that makes 16 percent of the sixteenths fills.
            if (!random.chance(p)) {
                if (level == 2 && random.chance(0.2f)) expertFill = true;
                else continue;
            }
            if (k >= 14 && random.chance(0.5f)) continue;  // breathe before the turn
            MelodyNote note;
            note.time = section.start + k * step;
            note.direction = random.range(0, 3);
            // Repeated directions are moved on in 60 percent of cases. Adding 1 to 3 before the
            // modulo can't land on the same direction again.
            if (note.direction == previous && random.chance(0.6f)) note.direction = (note.direction + random.range(1, 3)) % 4;
            previous = note.direction;
            // Notes go just to the side whose turn it is, so the lanes in chartFor come out as 0
            // to 3.
            note.player = section.mustHit;
            note.level = expertFill ? 3 : level;
            note.section = static_cast<int>(s);
            // In effect steps 0, 4 and 8. Ending the choice there leaves room for the longest hold
            // within the section.
            if (level == 0 && k <= 10 && random.chance(0.22f)) {
                int length = random.range(2, 4);
                note.sustain = step * length;
                busyUntil = k + length;
            }
            plan.notes.push_back(note);
        }
    }

    // Special note types.
    auto mark = [&](int every, const std::string& type, bool playerSide) {
        int seen = 0;
        for (auto& note : plan.notes) {
            // Counts plain beats and eighths of one side. Notes that already have a type are
            // passed over, so a later call can't overwrite an earlier one, and its count runs over
            // the notes still left.
            if (note.player != playerSide || !note.type.empty() || note.level > 1) continue;
            if (++seen % every == 0) note.type = type;
        }
    };
    if (song.has("noteTypes")) {
        mark(9, "Alt Animation", false);
        mark(11, "GF Sing", false);
        mark(13, "No Animation", true);
        mark(17, "Hey!", true);
    }
    auto addAvoidable = [&](const std::string& type, int every) {
        // Extra notes on free eighths of the player's sections.
        std::vector<MelodyNote> extra;
        for (size_t s = 1; s < plan.sections.size(); s += 2) {
            // Together with the odd steps of the loop, every = 5 picks sections 1, 11, 21 and so
            // on, and every = 3 picks 1, 7, 13 and so on.
            if (s % every != 1) continue;
            const SectionPlan& section = plan.sections[s];
            // Step 6 of the section, an eighth between the second and the third beat.
            double time = section.start + 6 * section.stepMs();
            bool taken = false;
            for (const auto& note : plan.notes)
                if (std::fabs(note.time - time) < 1 || (note.time <= time && note.time + note.sustain >= time)) taken = true;
            // The place counts as taken when a note starts within 1 ms of it or a held note covers
            // it, its end included. Notes of all levels are checked, so the extra note collides in
            // no difficulty.
            if (taken) continue;
            MelodyNote note;
            note.time = time;
            // Goes through the four directions as the sections go on: section 1 gives 0, 7 gives 3
            // and 13 gives 2.
            note.direction = static_cast<int>(s / 2) % 4;
            note.player = true;
            note.level = 1;
            note.section = static_cast<int>(s);
            note.type = type;
            // Keeps the note out of the voice track, since writeVoices skips it.
            note.voiced = false;
            extra.push_back(note);
        }
        plan.notes.insert(plan.notes.end(), extra.begin(), extra.end());
    };
    if (song.has("noteTypes") || song.has("hurtNotes")) addAvoidable("Hurt Note", 5);
    // Runs after the hurt notes have been added to the plan. Both types aim at section 1, and the
    // check for a free place then lets just the first one in.
    if (song.has("poison")) addAvoidable("Poison Note", 3);
    // The extra notes were put at the end of the list and have to be moved to their times. The
    // stable sort keeps notes of equal time in their order, so the plan stays the same on each
    // run.
    std::stable_sort(plan.notes.begin(), plan.notes.end(),
                     [](const MelodyNote& a, const MelodyNote& b) { return a.time < b.time; });
    return plan;
}

// Builds one entry of the form [time, [[name, value1, value2], ...]], so several events can share
// one time.
Json eventEntry(double time, std::initializer_list<std::array<const char*, 3>> events) {
    Json list = Json::array();
    for (const auto& e : events) list.push(Json::array({Json(e[0]), Json(e[1]), Json(e[2])}));
    return Json::array({Json(time), list});
}

// Adds the events feature by feature, so the list as a whole is not in order of time when a song
// has several of them. The result is the same for all difficulties.
Json songEvents(const SongSpec& song, const SongPlan& plan) {
    Json events = Json::array();
    // Start time of a section. Numbers past the end give the last section, so in a short song the
    // late events gather at its start. The plan needs at least one section, as the size is reduced
    // by one here.
    auto at = [&](int section) { return plan.sections[std::min<size_t>(section, plan.sections.size() - 1)].start; };
    if (song.has("events")) {
        events.push(eventEntry(at(2), {{"Add Camera Zoom", "0.03", "0.05"}}));
        events.push(eventEntry(at(4), {{"Play Animation", "hey", "bf"}, {"Set GF Speed", "2", ""}}));
        events.push(eventEntry(at(8), {{"Camera Follow Pos", "600", "400"}}));
        events.push(eventEntry(at(9), {{"Camera Follow Pos", "", ""}}));
        events.push(eventEntry(at(12), {{"Alt Idle Animation", "dad", "-alt"}}));
        events.push(eventEntry(at(14), {{"Alt Idle Animation", "dad", ""}, {"Screen Shake", "0.2, 0.01", "0.2, 0.005"}}));
        events.push(eventEntry(at(22), {{"Change Scroll Speed", "1.2", "1"}}));
        events.push(eventEntry(at(26), {{"Change Scroll Speed", "1", "1"}, {"Set GF Speed", "1", ""}}));
        events.push(eventEntry(at(30), {{"Hey!", "BF", "0.6"}}));
    }
    if (song.has("hey")) {
        // Sections 7, 15, 23 and so on, which are odd and so the player's. The loops in this
        // function stop at the section count and don't rely on the clamp in at().
        for (int s = 7; s < song.sections; s += 8) events.push(eventEntry(at(s), {{"Hey!", "", ""}}));
    }
    if (song.has("henchmen")) {
        for (int s = 6; s < song.sections; s += 10) events.push(eventEntry(at(s), {{"Kill Henchmen", "", ""}}));
    }
    if (song.has("changeCharacter")) {
        events.push(eventEntry(at(12), {{"Change Character", "dad", "gf"}}));
        events.push(eventEntry(at(20), {{"Change Character", "dad", "dad"}}));
    }
    if (song.has("bgFreaks")) {
        events.push(eventEntry(at(16), {{"BG Freaks Expression", "", ""}}));
    }
    if (song.has("ghouls")) {
        for (int s = 8; s < song.sections; s += 12) events.push(eventEntry(at(s), {{"Trigger BG Ghouls", "", ""}}));
    }
    return events;
}

// Turns the plan into one chart. Notes harder than level are left out, but sections are written
// even when empty, so section numbers and tempo changes stay the same in all difficulties.
Json chartFor(const SongSpec& song, const SongPlan& plan, int level, const Json& events) {
    Json sections = Json::array();
    for (size_t s = 0; s < plan.sections.size(); ++s) {
        const SectionPlan& section = plan.sections[s];
        Json rows = Json::array();
        for (const auto& note : plan.notes) {
            if (note.section != static_cast<int>(s)) continue;
            // Typed notes pass at any level, so the special notes are in the easy chart too.
            if (note.level > level && note.type.empty()) continue;
            // In a must-hit section lanes 0-3 are the player's; otherwise the opponent's.
            int lane = note.direction + (note.player == section.mustHit ? 0 : 4);
            // Start times keep three decimals of a millisecond, while hold lengths are rounded to
            // whole ones.
            Json row = Json::array({Json(std::round(note.time * 1000) / 1000), Json(lane), Json(std::round(note.sustain))});
            // The type is a fourth element, present just for typed notes.
            if (!note.type.empty()) row.push(note.type);
            rows.push(row);
        }
        sections.push(Json::object()
                          .set("sectionNotes", rows)
                          .set("lengthInSteps", 16)
                          .set("typeOfSection", 0)
                          .set("mustHitSection", section.mustHit)
                          .set("gfSection", section.gfSection)
                          .set("bpm", section.bpm)
                          .set("changeBPM", section.changeBpm)
                          .set("altAnim", section.altAnim));
    }
    // The scroll speed depends on the level: 0.1 below the song's speed for Easy, equal for
    // Normal, 0.1 above for Hard and 0.2 above for the level after it.
    Json record = Json::object()
                      .set("song", song.name)
                      .set("notes", sections)
                      .set("events", events)
                      .set("bpm", song.bpm)
                      .set("needsVoices", song.needsVoices)
                      .set("speed", song.speed + 0.1 * (level - 1))
                      .set("player1", song.player1)
                      .set("player2", song.player2);
    // An empty gfVersion or stage is left out of the chart instead of being written as an empty
    // text.
    if (!song.gfVersion.empty()) record.set("gfVersion", song.gfVersion);
    if (!song.stage.empty()) record.set("stage", song.stage);
    record.set("arrowSkin", "").set("splashSkin", "").set("validScore", true);
    return Json::object().set("song", record);
}

// Plans the song once and writes one chart per difficulty from it, so the difficulties differ in
// which notes they keep and in speed, not in timing.
void writeCharts(Pack& pack, const SongSpec& song) {
    SongPlan plan = planSong(song);
    Json events = songEvents(song, plan);
    for (const auto& difficulty : song.difficulties) {
        std::string path = "assets/data/" + song.folder + "/" + song.folder + difficultySuffix(difficulty) + ".json";
        pack.writeJson(path, chartFor(song, plan, levelOf(difficulty), events));
    }
    if (song.has("blammed")) {
        // Light colours 1-6 then off, from the events file only.
        Json lights = Json::array();
        // Every fourth section from 4 on. The colour counts 1 to 7 and starts over, and the modulo
        // below turns 7 into 0, the off value: section 24 gets 6, section 28 gets 0 and section 32
        // gets 1.
        for (int s = 4, colour = 1; s < song.sections; s += 4, colour = colour % 7 + 1) {
            const char* value[] = {"0", "1", "2", "3", "4", "5", "6"};
            lights.push(eventEntry(plan.sections[static_cast<size_t>(s)].start, {{"Blammed Lights", value[colour % 7], ""}}));
        }
        // Has the shape of a chart but no sections with notes, as it is there for the events.
        Json record = Json::object()
                          .set("song", song.name)
                          .set("notes", Json::array())
                          .set("events", lights)
                          .set("bpm", song.bpm)
                          .set("needsVoices", song.needsVoices)
                          .set("speed", song.speed)
                          .set("player1", song.player1)
                          .set("player2", song.player2)
                          .set("gfVersion", song.gfVersion)
                          .set("stage", song.stage)
                          .set("player3", nullptr)
                          .set("arrowSkin", "")
                          .set("splashSkin", "")
                          .set("validScore", false);
        pack.writeJson("assets/data/" + song.folder + "/events.json", Json::object().set("song", record));
    }
}

Key keyOf(const SongSpec& song) { return Key{song.root, song.minor}; }

void writeInstrumental(Pack& pack, const SongSpec& song) {
    SongPlan plan = planSong(song);
    // The extra time holds the closing chord, which starts at the end of the plan and lasts one
    // second. writeVoices uses the same sum, so both tracks have the same length.
    double seconds = plan.endMs / 1000 + 1.5;
    Track track(seconds);
    BedStyle style;
    // Songs from 150 to 199 bpm get both the stronger bed and the arpeggio. From 200 on the
    // arpeggio is dropped.
    style.intensity = song.bpm >= 150 ? 2 : 1;
    style.arpeggio = song.bpm < 200;
    for (size_t s = 0; s < plan.sections.size(); ++s) {
        const SectionPlan& section = plan.sections[s];
        BedStyle sectionStyle = style;
        // Bars are sections: the chord follows the section index.
        Key key = keyOf(song);
        // Uses the section's own tempo and start, so the bed follows tempo changes. The section
        // index is added to the seed to vary the bars and is also passed for the chord.
        // writeVoices picks its chord by the same index, which keeps singers and backing in
        // harmony.
        addBed(track, section.bpm, section.start / 1000, section.stepMs() * 16 / 1000, key, sectionStyle,
               hashString(song.folder) + static_cast<uint32_t>(s), static_cast<int>(s));
    }
    // A closing chord.
    Key key = keyOf(song);
    // Three tones of the chord of section 0, so the song ends on the chord it began with.
    for (int n = 0; n < 3; ++n) {
        Tone tone;
        tone.start = plan.endMs / 1000;
        tone.length = 1.0;
        tone.frequency = noteFrequency(key.chordTone(0, n));
        tone.wave = Wave::Triangle;
        tone.gain = 0.12f;
        tone.envelope = {0.01, 0.3, 0.6, 0.4};
        addTone(track, tone);
    }
    track.resize(seconds);
    // Has to wait until all tones are mixed in, since it sets the level of the finished track.
    track.normalise(0.8f);
    pack.writeOgg("assets/songs/" + song.folder + "/Inst.ogg", track, AssetType::Music);
}

// The singers: the opponent on a saw, the player on a square, each note at a
// chord tone picked by its direction.
void writeVoices(Pack& pack, const SongSpec& song) {
    SongPlan plan = planSong(song);
    double seconds = plan.endMs / 1000 + 1.5;
    Track track(seconds);
    Key key = keyOf(song);
    int level = maxLevel(song);
    // Maps left, down, up, right to chord tone indexes. Up gets 3 and right gets 2, so the numbers
    // are not in the order of the directions.
    const int toneOfDirection[4] = {0, 1, 3, 2};
    for (const auto& note : plan.notes) {
        // One voice file serves all difficulties, so it holds the notes up to the hardest level on
        // offer. Fills that no chart of the song shows are not sung.
        if (!note.voiced || note.level > level) continue;
        const SectionPlan& section = plan.sections[static_cast<size_t>(note.section)];
        Tone tone;
        tone.start = note.time / 1000;
        // Short notes sound for 1.6 steps, 200 ms at 120 bpm. A hold lasts two steps or more, so
        // its own length wins.
        tone.length = std::max(note.sustain, section.stepMs() * 1.6) / 1000;
        // The player sings 12 semitones, one octave, above the opponent's range.
        tone.frequency = noteFrequency(key.chordTone(note.section, toneOfDirection[note.direction]) + (note.player ? 12 : 0));
        tone.wave = note.player ? Wave::Square : Wave::Saw;
        tone.brightness = note.player ? 0.25f : 0.18f;
        tone.vibrato = note.sustain > 0 ? 0.3 : 0;
        tone.envelope = {0.01, 0.08, 0.75, 0.06};
        tone.gain = 0.3f;
        // Puts the player right of the middle and the opponent left by the same amount.
        tone.pan = note.player ? 0.35f : -0.35f;
        addTone(track, tone);
    }
    track.resize(seconds);
    track.normalise(0.8f);
    pack.writeOgg("assets/songs/" + song.folder + "/Voices.ogg", track, AssetType::Music);
}

void writeWeeks(Pack& pack) {
    std::string list;
    for (const auto& week : weekCatalogue()) {
        Json songs = Json::array();
        for (const auto& name : week.songs) {
            const SongSpec* song = findSong(name);
            // A week may name a song that is not in the catalogue. findSong then gives null, and
            // the entry gets this colour and the face icon.
            Color c = song ? song->color : rgb(0x9271FD);
            songs.push(Json::array({Json(name), Json(song ? song->icon : std::string("face")), Json::rgb(c.r, c.g, c.b)}));
        }
        Json file = Json::object()
                        .set("songs", songs)
                        .set("hiddenUntilUnlocked", week.hiddenUntilUnlocked)
                        .set("hideFreeplay", week.hideFreeplay)
                        .set("weekBackground", week.background)
                        .set("difficulties", week.difficulties)
                        .set("weekCharacters", Json::array({Json(week.characters[0]), Json(week.characters[1]),
                                                            Json(week.characters[2])}))
                        .set("storyName", week.storyName)
                        .set("weekName", week.weekName)
                        .set("freeplayColor", Json::rgb(week.freeplayColor.r, week.freeplayColor.g, week.freeplayColor.b))
                        .set("hideStoryMode", week.hideStoryMode)
                        .set("weekBefore", week.weekBefore)
                        .set("startUnlocked", week.startUnlocked);
        pack.writeJson("assets/weeks/" + week.file + ".json", file);
        // Gathers the file names in catalogue order, one per line, for the week list written after
        // the loop.
        list += week.file + "\n";
    }
    pack.writeText("assets/weeks/weekList.txt", list);
}

void writeSongScripts(Pack& pack) {
    // The script's flag is set before the countdown is stopped, so the next onStartCountdown call
    // passes through instead of opening the dialogue again. The clip script below works in the
    // same way.
    pack.writeText("assets/data/daybreak/script.lua",
                   "-- In story mode, shows the song's dialogue once before the countdown.\n"
                   "local dialogueShown = false\n"
                   "\n"
                   "function onStartCountdown()\n"
                   "\tif isStoryMode and not seenCutscene and not dialogueShown then\n"
                   "\t\tdialogueShown = true\n"
                   "\t\tstartDialogue('dialogue', 'breakfast')\n"
                   "\t\treturn Function_Stop\n"
                   "\tend\n"
                   "\treturn Function_Continue\n"
                   "end\n");
    pack.writeText("assets/data/pulse/script.lua",
                   "-- In story mode, plays the intro clip once before the countdown.\n"
                   "local clipShown = false\n"
                   "\n"
                   "function onStartCountdown()\n"
                   "\tif isStoryMode and not seenCutscene and not clipShown then\n"
                   "\t\tclipShown = true\n"
                   "\t\tstartVideo('moor-intro')\n"
                   "\t\treturn Function_Stop\n"
                   "\tend\n"
                   "\treturn Function_Continue\n"
                   "end\n");
}

}  // namespace

void addSongJobs(std::vector<Job>& jobs) {
    for (const auto& song : songCatalogue()) {
        // The jobs keep this pointer and not a copy, so the catalogue has to stay in place until
        // they have run.
        const SongSpec* spec = &song;
        jobs.push_back({"instrumental " + song.name, [spec](Pack& pack) { writeInstrumental(pack, *spec); }});
        // The charts carry the same needsVoices flag, so a song without a voice file says so in
        // its chart.
        if (song.needsVoices)
            jobs.push_back({"voices " + song.name, [spec](Pack& pack) { writeVoices(pack, *spec); }});
        jobs.push_back({"charts " + song.name, [spec](Pack& pack) { writeCharts(pack, *spec); }});
    }
    jobs.push_back({"weeks", writeWeeks});
    jobs.push_back({"song scripts", writeSongScripts});
}

}  // namespace contentgen
