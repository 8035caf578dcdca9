// The songs and weeks of the default pack. Menus, charts, music and icons are
// all made from this one table.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace contentgen {

struct SongSpec {
    std::string name;        // display name, as charts spell it
    std::string folder;      // path form: lower case, blanks as "-"
    double bpm = 120;
    int sections = 24;       // 16 steps each
    std::string player1 = "bf";
    std::string player2 = "dad";
    std::string gfVersion;   // "" = key left out (chosen by stage)
    std::string stage;       // "" = key left out (chosen by song name)
    std::string icon = "dad";
    Color color = rgb(0x9271FD);
    bool needsVoices = true;
    double speed = 2.0;
    int root = 57;           // MIDI note of the key's tonic
    bool minor = true;
    std::vector<std::string> features;  // extra chart content, by name
    std::vector<std::string> difficulties;  // from the song's first week

    bool has(const std::string& feature) const;
};

struct WeekSpec {
    std::string file;
    std::vector<std::string> songs;  // song names
    std::string storyName;
    std::string weekName;
    std::string background;  // menubackgrounds/menu_<background>
    std::string difficulties;  // as written in the week file
    std::string characters[3] = {"dad", "bf", "gf"};
    Color freeplayColor = rgb(0x9271FD);
    bool startUnlocked = true;
    std::string weekBefore;
    bool hiddenUntilUnlocked = false;
    bool hideFreeplay = false;
    bool hideStoryMode = false;
};

const std::vector<SongSpec>& songCatalogue();
const std::vector<WeekSpec>& weekCatalogue();
const SongSpec* findSong(const std::string& name);

// Difficulty names of a week's text ("" → Easy, Normal, Hard).
std::vector<std::string> splitDifficulties(const std::string& text);
// "" for Normal, "-" + path form otherwise.
std::string difficultySuffix(const std::string& difficulty);
std::string pathForm(const std::string& name);

}  // namespace contentgen
