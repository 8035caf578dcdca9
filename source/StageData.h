#pragma once
// Stage files (stages/<id>.json) and the choice of a song's stage.
#include <array>
#include <optional>
#include <string>

#include "core/Value.h"

// One parsed stage file. Keys that are absent or of the wrong kind keep the
// values of the fallback record below; a position list that is short or
// holds something else reads those entries as 0.
struct StageFile {
    std::string directory;
    double defaultZoom = 0.9;
    bool isPixelStage = false;
    std::array<double, 2> boyfriend{770, 100};
    std::array<double, 2> girlfriend{400, 130};
    std::array<double, 2> opponent{100, 100};
    bool hide_girlfriend = false;
    std::array<double, 2> camera_boyfriend{0, 0};
    std::array<double, 2> camera_opponent{0, 0};
    std::array<double, 2> camera_girlfriend{0, 0};
    // Absent: the gameplay state keeps its own follow speed.
    std::optional<double> camera_speed;

    static StageFile fromValue(const Value& record);
    // The record as scripts read it, with the file's key names.
    Value toValue() const;
};

class StageData {
public:
    // Asset directory of the stage the next gameplay screen will use; empty
    // or unset means none. LoadingState takes it and clears it.
    static std::optional<std::string> forceNextDirectory;

    // The stage file of the current mod folder, else "mods/", else the base
    // assets; no value when none exists or it is not valid JSON.
    static std::optional<StageFile> getStageFile(const std::string& stage);

    // The song's stage: the chart's "stage" when it is a non-empty text, else
    // the built-in song table for its "song", else "stage".
    static std::string chooseStage(const Value& chart);
    // The built-in song table (song name in any case, spaces or dashes).
    static std::string stageForSong(const std::string& song);

    // Records the chosen stage's directory in forceNextDirectory (empty when
    // the stage has no file).
    static void loadDirectory(const Value& chart);
};
