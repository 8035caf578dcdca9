/*
 * Builds the fixed tables of songs and weeks and hands them out as shared, read-only lists. Each
 * list is built on first use and kept until the program ends, so references and pointers into it
 * stay valid. Weeks name their songs by exact display name, and the song list reads the week list
 * to fill in difficulties; the week list must not call back into the song list. Where several
 * weeks share a song, the order of the weeks decides which one counts.
 */
#include "Catalogue.h"

#include <algorithm>
#include <cctype>

namespace contentgen {

// An exact, case-sensitive match, so a misspelt feature is not reported but simply counts as
// absent.
bool SongSpec::has(const std::string& feature) const {
    return std::find(features.begin(), features.end(), feature) != features.end();
}

// Turns a display name into the form used for folders: "Winter Horrorland" becomes
// "winter-horrorland". Other punctuation is kept.
std::string pathForm(const std::string& name) {
    std::string out;
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (char c : name) out += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string> splitDifficulties(const std::string& text) {
    std::vector<std::string> out;
    std::string part;
    // The added comma closes the last part, which would otherwise be lost when the loop ends.
    for (char c : text + ",") {
        if (c == ',') {
            // Skips empty parts, so doubled or trailing commas do no harm.
            if (!part.empty()) out.push_back(part);
            part.clear();
        } else if (c != ' ') {
            part += c;
        }
    }
    // Ensures that the result is never empty, which songCatalogue relies on.
    if (out.empty()) out = {"Easy", "Normal", "Hard"};
    return out;
}

// "Normal" has no suffix, while "Hard" gives "-hard". The comparison is case-sensitive, so
// "normal" would give "-normal".
std::string difficultySuffix(const std::string& difficulty) {
    return difficulty == "Normal" ? "" : "-" + pathForm(difficulty);
}

namespace {
std::vector<SongSpec> buildSongs() {
    // Sets what every song needs and derives the folder from the name, so renaming a song moves
    // its folder too. Fields that a block below does not assign keep their SongSpec defaults.
    auto song = [](std::string name, double bpm, int sections) {
        SongSpec spec;
        spec.name = name;
        spec.folder = pathForm(name);
        spec.bpm = bpm;
        spec.sections = sections;
        return spec;
    };
    std::vector<SongSpec> songs;

    SongSpec tutorial = song("Tutorial", 100, 24);
    tutorial.player2 = "gf";
    tutorial.gfVersion = "gf";
    tutorial.stage = "stage";
    tutorial.icon = "gf";
    tutorial.color = rgb(0xA5004D);
    tutorial.speed = 1.6;
    tutorial.root = 60;
    tutorial.minor = false;
    // push_back stores a copy, so anything assigned to the local spec after this would not reach
    // the list. The same holds for each block below.
    songs.push_back(tutorial);

    SongSpec daybreak = song("Daybreak", 120, 32);
    daybreak.gfVersion = "gf";
    daybreak.stage = "stage";
    daybreak.color = rgb(0xAF66CE);
    daybreak.root = 62;
    daybreak.minor = false;
    // These strings are looked up through SongSpec::has, so the spelling here must match the text
    // asked for there exactly.
    daybreak.features = {"dialogue", "noteTypes", "events", "changeBPM", "altAnim", "gfSection"};
    songs.push_back(daybreak);

    SongSpec monster = song("Monster", 95, 28);
    monster.gfVersion = "gf";
    monster.color = rgb(0xD57E00);
    monster.root = 52;
    songs.push_back(monster);

    SongSpec overpass = song("Overpass", 150, 40);
    overpass.gfVersion = "gf";
    overpass.stage = "philly";
    overpass.color = rgb(0xB7D855);
    overpass.root = 55;
    overpass.features = {"blammed"};
    songs.push_back(overpass);

    SongSpec freeway = song("Freeway", 140, 36);
    freeway.stage = "limo";
    freeway.color = rgb(0xD8558E);
    freeway.root = 58;
    freeway.features = {"henchmen", "changeCharacter"};
    songs.push_back(freeway);

    SongSpec eggnog = song("Eggnog", 150, 36);
    eggnog.color = rgb(0xF3FF6E);
    eggnog.root = 60;
    eggnog.minor = false;
    eggnog.features = {"hey"};
    songs.push_back(eggnog);

    // The only two-word name before the step-table songs; its folder becomes "winter-horrorland",
    // while weeks must still list it with the space and capitals.
    SongSpec winter = song("Winter Horrorland", 160, 40);
    winter.color = rgb(0xF3FF6E);
    winter.root = 50;
    songs.push_back(winter);

    SongSpec senpai = song("Senpai", 144, 36);
    senpai.player1 = "bf-pixel";
    senpai.player2 = "senpai";
    senpai.icon = "senpai";
    senpai.color = rgb(0xFFAA6F);
    senpai.root = 64;
    senpai.minor = false;
    songs.push_back(senpai);

    SongSpec roses = song("Roses", 120, 32);
    roses.player1 = "bf-pixel";
    roses.player2 = "senpai";
    roses.icon = "senpai";
    roses.color = rgb(0xFFAA6F);
    roses.root = 57;
    roses.features = {"bgFreaks", "hurtNotes"};
    songs.push_back(roses);

    SongSpec thorns = song("Thorns", 190, 48);
    thorns.player1 = "bf-pixel";
    thorns.player2 = "spirit";
    thorns.icon = "spirit";
    thorns.color = rgb(0xFF3C6E);
    thorns.root = 53;
    thorns.features = {"ghouls"};
    songs.push_back(thorns);

    // The step tables of the next three songs run to fixed steps: the
    // lengths below cover them (ablaze 1729, his fault 1424, hammertime 1265).
    SongSpec ablaze = song("Ablaze", 300, 110);
    // At 16 steps a section, 110 sections make 1760 steps, which covers the 1729 named above with
    // less than two sections to spare.
    ablaze.gfVersion = "gf";
    ablaze.stage = "ashenmoor";
    ablaze.color = rgb(0xF6B604);
    ablaze.root = 52;
    ablaze.speed = 2.6;
    songs.push_back(ablaze);

    // By the same count 90 sections make 1440 steps against 1424: taking away two sections would
    // cut the table short.
    SongSpec fault = song("His Fault", 200, 90);
    fault.gfVersion = "gf";
    fault.stage = "dancingguy";
    fault.color = rgb(0xF6B604);
    fault.root = 55;
    songs.push_back(fault);

    // 80 sections make 1280 steps against 1265, so there is no full section to spare here.
    SongSpec hammer = song("Hammertime", 190, 80);
    hammer.gfVersion = "gf";
    hammer.stage = "jumperr";
    hammer.color = rgb(0xF6B604);
    hammer.root = 57;
    songs.push_back(hammer);

    SongSpec test = song("Test", 150, 24);
    test.gfVersion = "gf";
    test.stage = "stage";
    test.icon = "bf-pixel";
    test.color = rgb(0x7BD6F6);
    test.root = 60;
    test.minor = false;
    songs.push_back(test);

    SongSpec pulse = song("Pulse", 220, 110);
    pulse.gfVersion = "gf";
    pulse.stage = "heartbass";
    pulse.color = rgb(0xE03A8C);
    pulse.root = 54;
    pulse.features = {"poison", "video"};
    songs.push_back(pulse);

    SongSpec copyright = song("Copyright", 130, 16);
    copyright.gfVersion = "gf";
    copyright.stage = "copyright";
    copyright.color = rgb(0x4B7BFF);
    // The only song in the list that turns voices off.
    copyright.needsVoices = false;
    songs.push_back(copyright);

    SongSpec inferno = song("Inferno", 170, 16);
    inferno.gfVersion = "gf";
    inferno.stage = "inferno";
    inferno.color = rgb(0xFF5A1F);
    inferno.root = 51;
    songs.push_back(inferno);

    SongSpec victim = song("Victim", 110, 16);
    victim.gfVersion = "gf";
    victim.stage = "victim";
    victim.color = rgb(0x6A6A8A);
    victim.root = 49;
    songs.push_back(victim);
    return songs;
}

std::vector<WeekSpec> buildWeeks() {
    std::vector<WeekSpec> weeks;
    // Takes the fields that every week sets; the rest keep their WeekSpec defaults unless assigned
    // before the push_back.
    auto week = [](std::string file, std::vector<std::string> songs, std::string story, std::string name,
                   std::string background) {
        WeekSpec spec;
        spec.file = file;
        spec.songs = songs;
        spec.storyName = story;
        spec.weekName = name;
        spec.background = background;
        return spec;
    };
    WeekSpec tutorial = week("tutorial", {"Tutorial"}, "Learning the Ropes", "Tutorial", "stage");
    // Blanks the first character slot only; the other slots keep their defaults.
    tutorial.characters[0] = "";
    tutorial.freeplayColor = rgb(0xA5004D);
    weeks.push_back(tutorial);
    WeekSpec w1 = week("week1", {"Daybreak"}, "First Light", "Week 1", "stage");
    // weekBefore holds the file name of another week, not its title. From here to week7 each entry
    // names the one before it, so renaming a file means changing the next link as well.
    w1.weekBefore = "tutorial";
    weeks.push_back(w1);
    WeekSpec w2 = week("week2", {"Monster"}, "Hollow Hill", "Week 2", "halloween");
    w2.weekBefore = "week1";
    weeks.push_back(w2);
    WeekSpec w3 = week("week3", {"Overpass"}, "City Lights", "Week 3", "philly");
    // Parsed by splitDifficulties. Overpass first appears in this week, so it ends up with these
    // four, Expert included.
    w3.difficulties = "Easy,Normal,Hard,Expert";
    w3.weekBefore = "week2";
    weeks.push_back(w3);
    WeekSpec w4 = week("week4", {"Freeway"}, "Sunset Drive", "Week 4", "limo");
    w4.weekBefore = "week3";
    weeks.push_back(w4);
    WeekSpec w5 = week("week5", {"Eggnog", "Winter Horrorland"}, "Frost Market", "Week 5", "christmas");
    w5.weekBefore = "week4";
    weeks.push_back(w5);
    WeekSpec w6 = week("week6", {"Senpai", "Roses", "Thorns"}, "Pixel Schoolyard", "Week 6", "school");
    w6.characters[0] = "senpai";
    w6.weekBefore = "week5";
    weeks.push_back(w6);
    WeekSpec w7 = week("week7", {"Ablaze", "His Fault", "Hammertime"}, "Ashen Frontier", "Week 7", "ashen");
    w7.difficulties = "Normal,Hard";
    w7.weekBefore = "week6";
    weeks.push_back(w7);
    WeekSpec extras = week("extras", {"Test", "Pulse", "Copyright", "Inferno", "Victim"}, "Extras", "Extras", "stage");
    // The five songs here are in no earlier week, so Normal is the one difficulty they get.
    extras.difficulties = "Normal";
    extras.hideStoryMode = true;
    weeks.push_back(extras);
    // Reuses a song from an earlier week. As it stands after "tutorial", that week still decides
    // the difficulties of Tutorial; moved ahead of it, this entry would.
    WeekSpec locked = week("locked-demo", {"Tutorial"}, "Locked Demo", "Locked Demo", "stage");
    locked.startUnlocked = false;
    locked.weekBefore = "week1";
    weeks.push_back(locked);
    // Daybreak likewise keeps the difficulties of week1, which comes earlier in the list.
    WeekSpec hidden = week("hidden-demo", {"Daybreak"}, "Hidden Demo", "Hidden Demo", "stage");
    hidden.startUnlocked = false;
    hidden.weekBefore = "week2";
    hidden.hiddenUntilUnlocked = true;
    hidden.hideFreeplay = true;
    weeks.push_back(hidden);
    return weeks;
}
}  // namespace

const std::vector<WeekSpec>& weekCatalogue() {
    // A function-local static is built once, on the first call, even if several threads arrive
    // together.
    static const std::vector<WeekSpec> weeks = buildWeeks();
    return weeks;
}

const std::vector<SongSpec>& songCatalogue() {
    // The lambda lets the list be completed before it becomes const. It calls weekCatalogue, which
    // builds the weeks first if nobody has asked for them yet.
    static const std::vector<SongSpec> songs = [] {
        std::vector<SongSpec> list = buildSongs();
        // Each song's difficulties are those of the first week that has it.
        for (auto& song : list) {
            for (const auto& week : weekCatalogue()) {
                // Compares display names exactly; a week that spells a song differently is passed
                // over without any message.
                if (std::find(week.songs.begin(), week.songs.end(), song.name) == week.songs.end()) continue;
                song.difficulties = splitDifficulties(week.difficulties);
                // Stops at the first match, so later weeks cannot override it.
                break;
            }
            // splitDifficulties never returns an empty list, so this applies only to a song that
            // no week contains.
            if (song.difficulties.empty()) song.difficulties = {"Easy", "Normal", "Hard"};
        }
        return list;
    }();
    return songs;
}

// Looks up by exact display name, not by folder: "Senpai" is found and "senpai" is not. The
// pointer leads into the static list, so it stays valid and must not be deleted; callers have to
// check for nullptr.
const SongSpec* findSong(const std::string& name) {
    for (const auto& song : songCatalogue())
        if (song.name == name) return &song;
    return nullptr;
}

}  // namespace contentgen
